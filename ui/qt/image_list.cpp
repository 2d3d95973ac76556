/*
 * Cuts a strip into square tiles from left to right, dropping any narrower remainder, and makes
 * every pixel that matches the key colour fully transparent; Icon wraps a tile as a QIcon.
 */
#include "ui/qt/image_list.h"

#include <QPixmap>

namespace ui {

ImageList::ImageList(const QImage &strip, int size, QRgb keyColour) {
    if (size <= 0) return;
    const QImage source = strip.convertToFormat(QImage::Format_ARGB32);
    // Converted opaque pixels carry full alpha, so the key gets it too, or no pixel could ever
    // match.
    const QRgb key      = keyColour | 0xFF000000u;
    for (int left = 0; left + size <= source.width(); left += size) {
        QImage image = source.copy(left, 0, size, qMin(size, source.height()));
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (line[x] == key) line[x] = qRgba(0, 0, 0, 0);
            }
        }
        m_images.push_back(std::move(image));
    }
}

QIcon ImageList::Icon(int index) const { return QIcon(QPixmap::fromImage(Image(index))); }

} // namespace ui
