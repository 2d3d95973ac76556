/*
 * Centres a Qt top-level window over the frame of its owner's window, or over the screen's
 * available area when there is no owner. It converts Qt rectangles to Rect and leaves the centring
 * to CentredOver, passing the available area as well.
 */
#include "ui/qt/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "ui/placement.h"

namespace ui {

void PlaceCentred(QWidget *window, const QWidget *owner) {
    const auto rect            = [](const QRect &r) { return Rect{r.x(), r.y(), r.width(), r.height()}; };
    const QWidget *ownerWindow = owner != nullptr ? owner->window() : nullptr;
    // The owner window's own screen supplies the available area, so a window opened on a second
    // monitor is placed within that monitor.
    QScreen *screen            = ownerWindow != nullptr ? ownerWindow->screen() : QGuiApplication::primaryScreen();
    const Rect available       = rect(screen->availableGeometry());
    const Rect over            = ownerWindow != nullptr ? rect(ownerWindow->frameGeometry()) : available;
    // move() places the frame; its size is known once the window exists.
    const QSize size  = window->frameGeometry().size();
    const Rect placed = CentredOver(over, size.width(), size.height(), available);
    window->move(placed.x, placed.y);
}

} // namespace ui
