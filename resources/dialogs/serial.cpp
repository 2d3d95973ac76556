// The serial page.
#include "resources/dialogs/serial_ids.h"
#include "resources/dialogs/template_tables.h"
#include "resources/resource_ids.h"

namespace res::tables {

// Returns the child page for the serial-port settings: one group box, five labelled drop-down
// lists, and save and reload buttons.
const ui::DialogTemplate &Serial() {
    using enum ui::ControlKind;
    using namespace res::serial;
    // Built once on the first call. The five label and list pairs use IDC_FIRST_LABEL + k and
    // IDC_FIRST_LIST + k for k from 0 to 4, in SerialPara field order: port type, baud rate, data
    // bits, parity, stop bits. Only the baud rate list (IDC_FIRST_LIST + 1) is created enabled;
    // the other four are disabled. The rows step about 28 units down, from y 26 to y 137, with
    // each label two units below its list.
    static const ui::DialogTemplate dialog{IDD_SERIAL,
                                           ui::DialogStyle::Child,
                                           "",
                                           "MS Shell Dlg",
                                           8,
                                           340,
                                           227,
                                           {
                                               {IDC_SERIAL_GROUP, GroupBox, "串口", 7, 7, 333, 220},
                                               {IDC_FIRST_LABEL, StaticRight, "串口类型", 106, 28, 47, 12},
                                               {IDC_FIRST_LIST, DropDownList, "", 165, 26, 55, 70, ui::kDisabled},
                                               {IDC_FIRST_LABEL + 1, StaticRight, "波特率", 106, 56, 47, 12},
                                               {IDC_FIRST_LIST + 1, DropDownList, "", 165, 54, 55, 70},
                                               {IDC_FIRST_LABEL + 2, StaticRight, "数据位", 106, 84, 47, 12},
                                               {IDC_FIRST_LIST + 2, DropDownList, "", 165, 83, 55, 70, ui::kDisabled},
                                               {IDC_FIRST_LABEL + 3, StaticRight, "奇偶校验", 106, 112, 47, 12},
                                               {IDC_FIRST_LIST + 3, DropDownList, "", 165, 111, 55, 70, ui::kDisabled},
                                               {IDC_FIRST_LABEL + 4, StaticRight, "停止位", 106, 140, 47, 12},
                                               {IDC_FIRST_LIST + 4, DropDownList, "", 165, 137, 55, 70, ui::kDisabled},
                                               {IDC_SAVE, PushButton, "保存", 124, 182, 43, 12},
                                               {IDC_RELOAD, PushButton, "恢复", 186, 182, 43, 12},
                                           }};
    return dialog;
}

} // namespace res::tables
