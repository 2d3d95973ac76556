// The bitmap resources, found by their identifier (resource_ids.h).
#pragma once

#include <QImage>

namespace res {

// A null image for an identifier that has no bitmap.
QImage Bitmap(int id);

} // namespace res
