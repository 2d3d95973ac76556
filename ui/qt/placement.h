// Where a window opens: centred over its owner (or the screen), as Windows
// places a message box and a centred dialog.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace ui {

// Top-left corner of a window of `size` centred over `owner`, moved as
// little as needed to lie inside `available` (a screen's work area).
QPoint CentredOver(const QRect& owner, const QSize& size, const QRect& available);

// Moves the top-level `window` (not shown yet) to the centre of the window
// that holds `owner`, or of the screen when there is no owner.
void PlaceCentred(QWidget* window, const QWidget* owner);

} // namespace ui
