// A rectangle in pixels (or dialog units where a function says so): left,
// top, width and height.
#pragma once

namespace ui {

struct Rect {
    int x      = 0;
    int y      = 0;
    int width  = 0;
    int height = 0;

    int Right() const { return x + width; }   // one past the last column
    int Bottom() const { return y + height; } // one past the last row
    bool operator==(const Rect &) const = default;
};

} // namespace ui
