/*
 * Paints a page's caption strip in two calls the caller makes in order: a two-colour horizontal
 * gradient across the strip, then one line of text over it. The text call saves and restores the
 * font, background mode and text colour it changes, so the caller's device context comes back as
 * it was.
 */
#include "ui/win32/caption_strip.h"

namespace ui::win32 {
namespace {

TRIVERTEX Vertex(LONG x, LONG y, COLORREF colour) {
    TRIVERTEX vertex{};
    vertex.x     = x;
    vertex.y     = y;
    // GradientFill takes 16-bit channels, so each 8-bit channel moves into the high byte: 0x80
    // becomes 0x8000.
    vertex.Red   = static_cast<COLOR16>(GetRValue(colour) << 8);
    vertex.Green = static_cast<COLOR16>(GetGValue(colour) << 8);
    vertex.Blue  = static_cast<COLOR16>(GetBValue(colour) << 8);
    vertex.Alpha = 0xFF00;
    return vertex;
}

} // namespace

void PaintCaptionStripBackground(HDC dc, const RECT &strip) {
    TRIVERTEX corners[2] = {Vertex(strip.left, strip.top, GetSysColor(COLOR_APPWORKSPACE)),
                            Vertex(strip.right, strip.bottom, GetSysColor(COLOR_MENU))};
    // One rectangle whose corners are vertex 0, the top left, and vertex 1, the bottom right.
    GRADIENT_RECT rect{0, 1};
    GradientFill(dc, corners, 2, &rect, 1, GRADIENT_FILL_RECT_H);
}

void PaintCaptionStripText(HDC dc, const RECT &strip, std::wstring_view text) {
    HGDIOBJ font          = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    const int mode        = SetBkMode(dc, TRANSPARENT);
    const COLORREF colour = SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
    RECT area             = strip;
    // A two-pixel inset keeps the text off the strip's left edge; it is vertically centred on one
    // line.
    area.left += 2;
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &area, DT_VCENTER | DT_SINGLELINE);
    SetTextColor(dc, colour);
    SetBkMode(dc, mode);
    SelectObject(dc, font);
}

} // namespace ui::win32
