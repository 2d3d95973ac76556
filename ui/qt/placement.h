// Where a Qt window opens: centred over its owner (or the screen), as
// Windows places a message box and a centred dialog (ui/placement.h).
#pragma once

class QWidget;

namespace ui {

// Moves the top-level `window` (not shown yet) to the centre of the window
// that holds `owner`, or of the screen when there is no owner.
void PlaceCentred(QWidget *window, const QWidget *owner);

} // namespace ui
