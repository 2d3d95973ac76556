// Control ids of the network page (res::IDD_ALARMHOST_NET).
#pragma once

namespace res::alarmhost_net {

enum Id : int {
    IDC_PORT          = 1011,
    IDC_REMOTE_PORT   = 1012,
    IDC_MAC_FIRST     = 1013, // to 1018, one box per byte
    IDC_SAVE          = 1128,
    IDC_RELOAD        = 1129,
    IDC_IP            = 1172,
    IDC_MASK          = 1173,
    IDC_GATEWAY       = 1174,
    IDC_REMOTE_IP     = 1175,
    IDC_NETWORK_GROUP = 1541,
};

} // namespace res::alarmhost_net
