// Control ids of the relay state dialog (res::IDD_SEL_CHANNEL).
#pragma once

namespace res::sel_channel {

enum Id : int {
    IDC_FIRST_CHANNEL = 1019, // 1019 to 1034: the boxes of channels 1 to 16
    IDC_FIRST_LABEL   = 1207, // 1207 to 1222: the channel numbers above them
};

} // namespace res::sel_channel
