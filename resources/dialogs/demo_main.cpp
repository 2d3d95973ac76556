// The demo's log-in dialog.
#include "resources/dialogs/demo_main_ids.h"
#include "resources/dialogs/template_tables.h"
#include "resources/resource_ids.h"

namespace res::tables {

// Returns the log-in dialog's template: an IPv4 address field and a port field for the module,
// four action buttons and a version label.
const ui::DialogTemplate &DemoMain() {
    using enum ui::ControlKind;
    using namespace res::demo_main;
    // Built once on the first call and returned by reference afterwards. The port edit is created
    // disabled. The log-in, configuration, alarm-view and log-out buttons run from top to bottom,
    // and each right-aligned static label sits just left of the field it names.
    static const ui::DialogTemplate dialog{IDD_DEMO_MAIN,
                                           ui::DialogStyle::Popup,
                                           "zalAlarmHostDemo",
                                           "MS Shell Dlg",
                                           8,
                                           181,
                                           203,
                                           {
                                               {IDC_MODULE_ADDRESS, Ipv4Address, "", 54, 37, 99, 12},
                                               {ui::kStaticId, StaticRight, "登录IP", 20, 38, 32, 11},
                                               {IDC_PORT, Edit, "", 54, 65, 45, 12, ui::kDisabled},
                                               {ui::kStaticId, StaticRight, "端口号", 22, 67, 30, 13},
                                               {IDC_LOGIN, PushButton, "登陆", 54, 96, 57, 13},
                                               {IDC_CONFIG, PushButton, "配置", 54, 120, 58, 14},
                                               {IDC_ALARM_VIEW, PushButton, "报警查看", 53, 144, 58, 12},
                                               {IDC_LOGOUT, PushButton, "注销", 53, 164, 58, 12},
                                               {ui::kStaticId, StaticLeft, "V1.00B07", 7, 179, 81, 17},
                                           }};
    return dialog;
}

} // namespace res::tables
