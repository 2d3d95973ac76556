// Programming mode, eight data bytes.
#include "resources/dialogs/program_data_ids.h"
#include "resources/dialogs/template_tables.h"
#include "resources/resource_ids.h"
#include "ui/dialog_result.h"

#include <array>

namespace res::tables {

const ui::DialogTemplate &ProgramData() {
    using enum ui::ControlKind;
    using namespace res::program_data;
    // Built by a lambda on the first call, because the eight byte boxes are appended in a loop
    // between the header label and the buttons.
    static const ui::DialogTemplate dialog = [] {
        ui::DialogTemplate d{IDD_PROGRAM_DATA,
                             ui::DialogStyle::Popup,
                             "Dialog",
                             "MS Shell Dlg",
                             8,
                             268,
                             110,
                             {{ui::kStaticId, StaticLeft, "十进制0-255", 112, 14, 54, 9}}};
        constexpr std::array<int, 8> boxX{17, 47, 77, 107, 137, 167, 197, 227};
        // Box i gets id IDC_FIRST_BYTE + i, so ids 1011 to 1018 follow the record's byte order;
        // the last two boxes (i = 6 and 7) sit one unit lower, at y 29.
        for (std::size_t i = 0; i < boxX.size(); ++i)
            d.controls.push_back({IDC_FIRST_BYTE + static_cast<int>(i), Edit, "", boxX[i], i < 6 ? 28 : 29, 21, 12});
        // The send button and OK and Cancel are added after the boxes, so they follow them in the
        // control list.
        d.controls.insert(d.controls.end(), {
                                                {IDC_SEND_DATA, PushButton, "发送数据", 100, 51, 80, 15},
                                                {ui::kIdOk, DefPushButton, "确定", 81, 77, 50, 14},
                                                {ui::kIdCancel, PushButton, "取消", 137, 77, 50, 14},
                                            });
        return d;
    }();
    return dialog;
}

} // namespace res::tables
