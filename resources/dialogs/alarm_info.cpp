// 103: the demo's alarm viewer.
#include "resources/dialogs/template_tables.h"

namespace res::tables {

const ui::DialogTemplate& AlarmInfo()
{
    using enum ui::ControlKind;
    static const ui::DialogTemplate dialog{
        103, ui::DialogStyle::Popup, "报警信息查看", "宋体", 9, 349, 310,
        {
            {1006, ListViewReport, "", 7, 7, 335, 237, ui::kBorder | ui::kShowSelAlways},
            {1007, DropDownList, "", 29, 270, 89, 33},
            {1009, PushButton, "清除", 191, 268, 50, 14},
            {1010, PushButton, "返回", 259, 268, 50, 14},
        }};
    return dialog;
}

} // namespace res::tables
