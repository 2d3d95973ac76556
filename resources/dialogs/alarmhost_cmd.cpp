// 1169: the command page.
#include "resources/dialogs/template_tables.h"

namespace res::tables {

const ui::DialogTemplate& AlarmHostCmd()
{
    using enum ui::ControlKind;
    static const ui::DialogTemplate dialog{
        1169, ui::DialogStyle::Child, "", "MS Shell Dlg", 8, 352, 248,
        {
            {1163, DropDownList, "", 16, 24, 54, 92},
            {1538, PushButton, "布防", 73, 23, 34, 15},
            {1164, DropDownList, "", 16, 51, 54, 159},
            {1539, PushButton, "撤防", 73, 50, 34, 15},
            {1162, DropDownList, "", 16, 82, 54, 67},
            {ui::kStaticId, StaticRight, "通道", 71, 84, 20, 10},
            {1166, DropDownList, "", 95, 82, 28, 151},
            {1011, PushButton, "旁路", 126, 81, 34, 15},
            {1165, DropDownList, "", 16, 118, 54, 61},
            {1013, PushButton, "清除报警", 73, 117, 57, 14},
            {1167, CheckBox, "网络", 16, 146, 33, 12},
            {1129, PushButton, "恢复出厂值", 72, 146, 56, 13},
            {1168, DropDownList, "", 15, 173, 28, 88},
            {1169, DropDownList, "", 44, 173, 42, 74},
            {1019, PushButton, "控制报警输出", 86, 172, 80, 15},
            {1012, PushButton, "复位", 223, 22, 34, 15},
            {1014, PushButton, "M360重启", 223, 51, 46, 15},
            {1022, PushButton, "编程", 223, 80, 46, 15},
            {1021, PushButton, "继电器状态", 223, 111, 47, 12},
        }};
    return dialog;
}

} // namespace res::tables
