// A dialog as it looks now, without the frame (as the offscreen Linux
// pictures), with the windows that float over it (a dropped list) whole
// where they are, saved as a 24-bit BMP file. scripts/screenshots.sh turns
// the files into PNG.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace shots {

// False when a window cannot be read or the file not written.
bool SaveWindows(HWND dialog, const std::vector<HWND> &floating, const std::wstring &path);

} // namespace shots
