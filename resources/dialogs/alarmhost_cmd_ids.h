// Control ids of the command page (res::IDD_ALARMHOST_CMD).
#pragma once

namespace res::alarmhost_cmd {

// Values follow no layout order and leave gaps, with 1015-1018 and 1020 unused here. 1129 is also
// IDC_RELOAD on the network page and 1012 is IDC_REMOTE_PORT there. An id therefore names a
// control only together with its page.
enum Id : int {
    IDC_BYPASS         = 1011,
    IDC_RESET          = 1012,
    IDC_ALARM_CLEAR    = 1013,
    IDC_REBOOT         = 1014,
    IDC_ALARM_OUTPUT   = 1019,
    IDC_RELAY_STATE    = 1021,
    IDC_PROGRAM        = 1022,
    IDC_FACTORY_RESET  = 1129,
    IDC_BYPASS_TARGET  = 1162,
    IDC_ARM_TARGET     = 1163,
    IDC_DISARM_TARGET  = 1164,
    IDC_CLEAR_TARGET   = 1165,
    IDC_BYPASS_ZONE    = 1166,
    IDC_RESET_NETWORK  = 1167,
    IDC_OUTPUT_CHANNEL = 1168,
    IDC_OUTPUT_ACTION  = 1169,
    IDC_ARM            = 1538,
    IDC_DISARM         = 1539,
};

} // namespace res::alarmhost_cmd
