// Control ids of the demo's log-in dialog (res::IDD_DEMO_MAIN).
#pragma once

namespace res::demo_main {

enum Id : int {
    IDC_LOGIN          = 1000,
    IDC_LOGOUT         = 1001,
    IDC_CONFIG         = 1002,
    IDC_MODULE_ADDRESS = 1003,
    IDC_PORT           = 1004,
    IDC_ALARM_VIEW     = 1005,
};

} // namespace res::demo_main
