// The title strip above a configuration page: a horizontal gradient from the
// application-workspace colour to the menu colour, with the text on it.
#pragma once

#include <windows.h>

#include <string_view>

namespace ui::win32 {

void PaintCaptionStripBackground(HDC dc, const RECT &strip);
void PaintCaptionStripText(HDC dc, const RECT &strip, std::wstring_view text);

} // namespace ui::win32
