/*
 * Turns an artwork kind and identifier into a Qt resource path and loads it; Icon gives a null
 * icon when no such resource exists.
 */
#include "ui/qt/artwork.h"

#include <QFile>

namespace ui::qt {
namespace {

QString Path(const char *kind, int id) { return QStringLiteral(":/zal/%1/%2").arg(QLatin1String(kind)).arg(id); }

} // namespace

QImage Bitmap(int id) { return QImage(Path("bitmaps", id)); }

QIcon Icon(int id) {
    const QString path = Path("icons", id);
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

} // namespace ui::qt
