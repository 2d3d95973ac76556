#include "ui/placement.h"

#include <algorithm>

namespace ui {

Rect CentredOver(const Rect &owner, int width, int height, const Rect &available) {
    const int x = owner.x + (owner.width - width) / 2;
    const int y = owner.y + (owner.height - height) / 2;
    // The left and top edges win over the right and bottom ones when the
    // window is larger than the work area: its caption stays reachable.
    return {std::max(available.x, std::min(x, available.Right() - width)),
            std::max(available.y, std::min(y, available.Bottom() - height)), width, height};
}

} // namespace ui
