// 1168: the serial page.
#include "resources/dialogs/template_tables.h"

namespace res::tables {

const ui::DialogTemplate& Serial()
{
    using enum ui::ControlKind;
    static const ui::DialogTemplate dialog{
        1168, ui::DialogStyle::Child, "", "MS Shell Dlg", 8, 340, 227,
        {
            {1537, GroupBox, "串口", 7, 7, 333, 220},
            {1532, StaticRight, "串口类型", 106, 28, 47, 12},
            {1163, DropDownList, "", 165, 26, 55, 70, ui::kDisabled},
            {1533, StaticRight, "波特率", 106, 56, 47, 12},
            {1164, DropDownList, "", 165, 54, 55, 70},
            {1534, StaticRight, "数据位", 106, 84, 47, 12},
            {1165, DropDownList, "", 165, 83, 55, 70, ui::kDisabled},
            {1535, StaticRight, "奇偶校验", 106, 112, 47, 12},
            {1166, DropDownList, "", 165, 111, 55, 70, ui::kDisabled},
            {1536, StaticRight, "停止位", 106, 140, 47, 12},
            {1167, DropDownList, "", 165, 137, 55, 70, ui::kDisabled},
            {1128, PushButton, "保存", 124, 182, 43, 12},
            {1129, PushButton, "恢复", 186, 182, 43, 12},
        }};
    return dialog;
}

} // namespace res::tables
