// Bitmap and icon resources of this module as the controls take them.
#pragma once

#include <windows.h>
#include <commctrl.h>

namespace ui::win32 {

// The bitmap resource `id` cut into `size` x `size` images, `key` transparent;
// null when there is no such bitmap. The caller destroys the list.
HIMAGELIST LoadImageStrip(int id, int size, COLORREF key);

// The icon resource `id` scaled to `size` pixels, or null. The caller destroys it.
HICON LoadIconResource(int id, int size);

} // namespace ui::win32
