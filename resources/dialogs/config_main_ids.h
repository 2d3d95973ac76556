// Control ids of the configuration dialog (res::IDD_CONFIG_MAIN).
#pragma once

namespace res::config_main {

enum Id : int {
    IDC_PAGE_TREE = 1000,
    IDC_HINT      = 1002,
};

} // namespace res::config_main
