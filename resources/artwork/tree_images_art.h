// Draws the tree's image strip (bitmap 1001): 27 images of 16 x 16 on the
// magenta key colour. The committed tree_images.bmp is its output.
#pragma once

#include <QImage>

namespace res::artwork {

inline constexpr int kTreeImageSize  = 16;
inline constexpr int kTreeImageCount = 27;
inline constexpr QRgb kKeyColour     = 0xFFFF00FF;

QImage DrawTreeImages();

} // namespace res::artwork
