// Control ids of the alarm host settings page (res::IDD_ALARMHOST_SET).
#pragma once

namespace res::alarmhost_set {

// These ids are scoped to this page; several values repeat ids of other pages, such as 1128 and
// 1129, which the serial page also uses for its save and reload buttons.
enum Id : int {
    IDC_HOST_CODE       = 1011,
    IDC_OPERATION_CODE  = 1012,
    IDC_HOST_ADDRESS    = 1013,
    IDC_MODULE_ADDRESS  = 1014,
    IDC_UPLOAD_TIME     = 1015,
    IDC_DELAY_TIME      = 1016,
    IDC_OUTPUT_DELAY    = 1017,
    IDC_FAULT_UPLOAD    = 1018,
    IDC_BUZZER          = 1019,
    IDC_ALARM_LINK      = 1020,
    IDC_SAVE            = 1128,
    IDC_RELOAD          = 1129,
    IDC_MODE            = 1162,
    IDC_HOST_TYPE       = 1163,
    IDC_ZONE_TYPE       = 1165,
    IDC_INPUT_TERMINAL  = 1166,
    IDC_DETECTOR_TYPE   = 1171,
    IDC_OUTPUT_TERMINAL = 1172,
};

} // namespace res::alarmhost_set
