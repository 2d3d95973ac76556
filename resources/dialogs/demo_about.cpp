// The demo's about box.
#include "resources/dialogs/demo_about_ids.h"
#include "resources/dialogs/template_tables.h"
#include "resources/resource_ids.h"
#include "ui/dialog_result.h"

namespace res::tables {

const ui::DialogTemplate &DemoAbout() {
    using enum ui::ControlKind;
    using namespace res::demo_about;
    // A function-local static, so the table is built on the first call and every later call
    // returns a reference to the same object; it holds an icon label, two text lines and the OK
    // button.
    static const ui::DialogTemplate dialog{
        IDD_ABOUTBOX,
        ui::DialogStyle::Popup,
        "关于 zalAlarmHostDemo",
        "MS Shell Dlg",
        8,
        170,
        62,
        {
            {IDC_ABOUT_ICON, StaticLeft, "", 14, 14, 21, 20},
            {ui::kStaticId, StaticLeft, "zalAlarmHostDemo V1.00B07", 42, 12, 120, 10},
            {ui::kStaticId, StaticLeft, "M360N 报警接口模块演示程序", 42, 24, 120, 10},
            {ui::kIdOk, DefPushButton, "确定", 113, 41, 50, 14},
        }};
    return dialog;
}

} // namespace res::tables
