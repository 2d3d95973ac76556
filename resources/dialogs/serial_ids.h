// Control ids of the serial page (res::IDD_SERIAL).
#pragma once

namespace res::serial {

enum Id : int {
    IDC_SAVE         = 1128,
    IDC_RELOAD       = 1129,
    IDC_FIRST_LIST   = 1163, // 1163 to 1167 in record order
    IDC_FIRST_LABEL  = 1532, // 1532 to 1536: the lists' labels, in the same order
    IDC_SERIAL_GROUP = 1537,
};

} // namespace res::serial
