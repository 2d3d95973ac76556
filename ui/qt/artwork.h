// The program's artwork for the Qt dialogs: resources/ puts each picture
// among the Qt resources as :/zal/bitmaps/<id> or :/zal/icons/<id>, the
// identifier being the one the Windows build gives its resource.
#pragma once

#include <QIcon>
#include <QImage>

namespace ui::qt {

// Null for an identifier that has no picture.
QImage Bitmap(int id);
QIcon Icon(int id);

} // namespace ui::qt
