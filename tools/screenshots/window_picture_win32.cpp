#include "window_picture_win32.h"

#include <cstdio>
#include <memory>
#include <type_traits>

namespace shots {
namespace {

struct DcDelete {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
struct ObjectDelete {
    void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};
struct FileClose {
    void operator()(std::FILE *file) const { std::fclose(file); }
};

// The part of the screen that a window's client area (`client`) or the
// whole window covers.
RECT ScreenRect(HWND window, bool client) {
    RECT r{};
    if (!client) {
        GetWindowRect(window, &r);
        return r;
    }
    GetClientRect(window, &r);
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT *>(&r), 2);
    return r;
}

// Copies the window to `canvas`, whose top left is `origin` on the screen.
// Read from the window's own device context once it has painted: what the
// window drew, whatever covers it on the screen.
bool DrawWindow(HDC canvas, POINT origin, HWND window, bool client) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const RECT r = ScreenRect(window, client);
    HDC dc       = client ? GetDC(window) : GetWindowDC(window);
    if (!dc) return false;
    const BOOL copied =
        BitBlt(canvas, r.left - origin.x, r.top - origin.y, r.right - r.left, r.bottom - r.top, dc, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
    return copied != FALSE;
}

} // namespace

bool SaveWindows(HWND dialog, const std::vector<HWND> &floating, const std::wstring &path) {
    RECT area = ScreenRect(dialog, true);
    for (HWND w : floating) {
        const RECT r = ScreenRect(w, false);
        UnionRect(&area, &area, &r);
    }
    const LONG width = area.right - area.left, height = area.bottom - area.top;
    BITMAPINFOHEADER header{};
    header.biSize        = sizeof header;
    header.biWidth       = width;
    header.biHeight      = height; // bottom row first, as a BMP file keeps them
    header.biPlanes      = 1;
    header.biBitCount    = 24;
    header.biCompression = BI_RGB;
    const DWORD stride   = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    header.biSizeImage   = stride * static_cast<DWORD>(height);

    const std::unique_ptr<std::remove_pointer_t<HDC>, DcDelete> canvas(CreateCompatibleDC(nullptr));
    void *bits = nullptr;
    const std::unique_ptr<std::remove_pointer_t<HBITMAP>, ObjectDelete> bitmap(
        CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO *>(&header), DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!canvas || !bitmap || width <= 0 || height <= 0) return false;
    const HGDIOBJ previous = SelectObject(canvas.get(), bitmap.get());
    // What no window covers (a list that reaches past the dialog) stays white.
    PatBlt(canvas.get(), 0, 0, width, height, WHITENESS);
    const POINT origin{area.left, area.top};
    bool drawn = DrawWindow(canvas.get(), origin, dialog, true);
    for (HWND w : floating) drawn = DrawWindow(canvas.get(), origin, w, false) && drawn;
    SelectObject(canvas.get(), previous);
    GdiFlush();
    if (!drawn) return false;

    BITMAPFILEHEADER file{};
    file.bfType    = 0x4D42; // "BM"
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize    = file.bfOffBits + header.biSizeImage;
    std::unique_ptr<std::FILE, FileClose> out(_wfopen(path.c_str(), L"wb"));
    const bool written = out && std::fwrite(&file, sizeof file, 1, out.get()) == 1 &&
                         std::fwrite(&header, sizeof header, 1, out.get()) == 1 &&
                         std::fwrite(bits, header.biSizeImage, 1, out.get()) == 1;
    return written && std::fclose(out.release()) == 0;
}

} // namespace shots
