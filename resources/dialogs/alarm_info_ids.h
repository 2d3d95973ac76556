// Control ids of the demo's alarm viewer (res::IDD_ALARM_INFO).
#pragma once

namespace res::alarm_info {

enum Id : int {
    IDC_ALARM_LIST  = 1006,
    IDC_CENTRE_LIST = 1007,
    IDC_CLEAR       = 1009,
    IDC_BACK        = 1010,
};

} // namespace res::alarm_info
