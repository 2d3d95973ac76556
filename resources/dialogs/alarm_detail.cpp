// 104: one alarm row of the viewer with every text whole, for reports that
// the list's columns cut short.
#include "resources/dialogs/template_tables.h"
#include "resources/resource_ids.h"

namespace res::tables {

const ui::DialogTemplate& AlarmDetail()
{
    using enum ui::ControlKind;
    static const ui::DialogTemplate dialog{
        104, ui::DialogStyle::Popup, "报警详情", "宋体", 9, 300, 200,
        {
            {IDC_ALARM_DETAIL_TEXT, Edit, "", 7, 7, 286, 165, ui::kMultiLine | ui::kReadOnly},
            {1, DefPushButton, "关闭", 243, 179, 50, 14},
        }};
    return dialog;
}

} // namespace res::tables
