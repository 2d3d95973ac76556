// Caption of the library's plain message boxes, which carry no caption of
// their own: the application title, the library's name.
#pragma once

inline constexpr char kAppTitle[] = "qmrConfig";
