// One alarm row of the viewer with every text whole, for reports that
// the list's columns cut short.
#include "resources/dialogs/alarm_detail_ids.h"
#include "resources/dialogs/template_tables.h"
#include "resources/resource_ids.h"
#include "ui/dialog_result.h"

namespace res::tables {

const ui::DialogTemplate &AlarmDetail() {
    using enum ui::ControlKind;
    using namespace res::alarm_detail;
    static const ui::DialogTemplate dialog{
        IDD_ALARM_DETAIL,
        ui::DialogStyle::Popup,
        "报警详情",
        "宋体",
        9,
        300,
        200,
        {
            {IDC_ALARM_DETAIL_TEXT, Edit, "", 7, 7, 286, 165, ui::kMultiLine | ui::kReadOnly},
            {ui::kIdOk, DefPushButton, "关闭", 243, 179, 50, 14},
        }};
    return dialog;
}

} // namespace res::tables
