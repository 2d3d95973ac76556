// The relay states, one check box per channel.
#include "resources/dialogs/sel_channel_ids.h"
#include "resources/dialogs/template_tables.h"
#include "resources/resource_ids.h"
#include "ui/dialog_result.h"

#include <array>
#include <string>

namespace res::tables {

const ui::DialogTemplate &SelChannel() {
    using enum ui::ControlKind;
    using namespace res::sel_channel;
    // Built once by a lambda: all sixteen labels come first, then all sixteen check boxes, then OK
    // and Cancel.
    static const ui::DialogTemplate dialog = [] {
        ui::DialogTemplate d{IDD_SEL_CHANNEL, ui::DialogStyle::Popup, "通道", "MS Shell Dlg", 8, 332, 58, {}};
        // labelX and boxX each hold one x per channel; both loops index them with n up to 15, so
        // each must keep exactly sixteen entries.
        constexpr std::array<int, 16> labelX{21, 39, 59, 77, 95, 113, 131, 147, 155, 181, 199, 215, 237, 253, 271, 287};
        constexpr std::array<int, 16> boxX{19, 37, 55, 77, 95, 113, 131, 147, 161, 179, 197, 215, 237, 255, 271, 289};
        // Label n gets id IDC_FIRST_LABEL + n and the text n + 1, so channel 1's label is id 1207
        // showing "1".
        for (int n = 0; n < 16; ++n) {
            // The label of channel 9 alone is centred.
            d.controls.push_back({IDC_FIRST_LABEL + n, n == 8 ? StaticCenter : StaticLeft, std::to_string(n + 1),
                                  labelX[static_cast<std::size_t>(n)], 11, 10, 8});
        }
        // Box n gets IDC_FIRST_CHANNEL + n; for example channel 16 is 1019 + 15 = 1034.
        for (int n = 0; n < 16; ++n)
            d.controls.push_back({IDC_FIRST_CHANNEL + n, CheckBox, "", boxX[static_cast<std::size_t>(n)], 24, 12, 10});
        d.controls.push_back({ui::kIdOk, DefPushButton, "确定", 121, 36, 50, 14});
        d.controls.push_back({ui::kIdCancel, PushButton, "取消", 181, 36, 50, 14});
        return d;
    }();
    return dialog;
}

} // namespace res::tables
