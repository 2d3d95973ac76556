// Control ids of the programming dialog (res::IDD_PROGRAM_DATA).
#pragma once

namespace res::program_data {

enum Id : int {
    IDC_FIRST_BYTE = 1011, // 1011 to 1018, in the order of the record's bytes
    IDC_SEND_DATA  = 1569,
};

} // namespace res::program_data
