// Draws the demo's program icon (icon 128): a red alarm beacon with its light
// on a blue tile. The committed demo_icon.png is its output.
#pragma once

#include <QImage>

namespace res::artwork {

inline constexpr int kDemoIconSize = 64;

// The icon at `size` x `size` pixels, transparent around the tile.
QImage DrawDemoIcon(int size = kDemoIconSize);

} // namespace res::artwork
