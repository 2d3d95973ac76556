// Control ids of the demo's about box (res::IDD_ABOUTBOX).
#pragma once

namespace res::demo_about {

enum Id : int {
    IDC_ABOUT_ICON = 1011, // the label that shows the program icon
};

} // namespace res::demo_about
