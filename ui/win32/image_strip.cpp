/*
 * Loads this module's bitmap and icon resources in the forms the controls take: a masked image
 * list cut from one bitmap, or one icon at a given size.
 */
#include "ui/win32/image_strip.h"

#include "ui/win32/visual_styles.h"

namespace ui::win32 {

HIMAGELIST LoadImageStrip(int id, int size, COLORREF key) {
    auto *bitmap =
        static_cast<HBITMAP>(LoadImageW(ThisModule(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap) return nullptr;
    HIMAGELIST list = ImageList_Create(size, size, ILC_COLORDDB | ILC_MASK, 5, 5);
    if (list) ImageList_AddMasked(list, bitmap, key);
    // The image list keeps its own copy of the images, so the bitmap is freed whether or not the
    // list was made.
    DeleteObject(bitmap);
    return list;
}

HICON LoadIconResource(int id, int size) {
    return static_cast<HICON>(LoadImageW(ThisModule(), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0));
}

} // namespace ui::win32
