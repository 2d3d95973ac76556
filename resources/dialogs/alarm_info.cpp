// The demo's alarm viewer.
#include "resources/dialogs/alarm_info_ids.h"
#include "resources/dialogs/template_tables.h"
#include "resources/resource_ids.h"
#include "ui/dialog_result.h"

namespace res::tables {

const ui::DialogTemplate &AlarmInfo() {
    using enum ui::ControlKind;
    using namespace res::alarm_info;
    // Constructed on the first call and kept for the rest of the run, so later calls return the
    // same object. The list is 335 wide at x 7 in the 349-wide dialog, leaving 7 units on each
    // side.
    static const ui::DialogTemplate dialog{
        IDD_ALARM_INFO,
        ui::DialogStyle::Popup,
        "报警信息查看",
        "宋体",
        9,
        349,
        310,
        {
            {IDC_ALARM_LIST, ListViewReport, "", 7, 7, 335, 237, ui::kBorder | ui::kShowSelAlways},
            {IDC_CENTRE_LIST, DropDownList, "", 29, 270, 89, 33},
            {IDC_CLEAR, PushButton, "清除", 191, 268, 50, 14},
            {IDC_BACK, PushButton, "返回", 259, 268, 50, 14},
        }};
    return dialog;
}

} // namespace res::tables
