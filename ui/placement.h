// Where a window opens: centred over its owner (or the work area), as
// Windows places a message box and a centred dialog.
#pragma once

#include "ui/rect.h"

namespace ui {

// A window `width` x `height` centred over `owner`, moved as little as
// needed to lie inside `available` (a screen's work area).
Rect CentredOver(const Rect &owner, int width, int height, const Rect &available);

} // namespace ui
