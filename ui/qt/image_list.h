// An image list: a strip of equal square images cut apart, with one key
// colour made transparent.
#pragma once

#include <QIcon>
#include <QImage>
#include <QRgb>

#include <vector>

namespace ui {

class ImageList {
public:
    // Cuts `strip` into images `size` pixels wide and high, left to right.
    ImageList(const QImage &strip, int size, QRgb keyColour);

    int Count() const { return static_cast<int>(m_images.size()); }
    // With the key colour turned transparent.
    const QImage &Image(int index) const { return m_images.at(static_cast<std::size_t>(index)); }
    QIcon Icon(int index) const;

private:
    std::vector<QImage> m_images;
};

} // namespace ui
