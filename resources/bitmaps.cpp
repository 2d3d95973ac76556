/*
 * Maps each bitmap identifier to its Qt resource path; other identifiers give a null image.
 */
#include "resources/bitmaps.h"

#include "resources/resource_ids.h"

namespace res {

QImage Bitmap(int id)
{
    switch (id) {
    case IDB_TREE_IMAGES: return QImage(QStringLiteral(":/zal/bitmaps/tree_images.bmp"));
    default: return {};
    }
}

} // namespace res
