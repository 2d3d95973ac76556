#include "ui/qt/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace ui {

QPoint CentredOver(const QRect& owner, const QSize& size, const QRect& available)
{
    QPoint topLeft(owner.x() + (owner.width() - size.width()) / 2, owner.y() + (owner.height() - size.height()) / 2);
    // The left and top edges win over the right and bottom ones when the
    // window is larger than the work area: its caption stays reachable.
    topLeft.setX(std::max(available.left(), std::min(topLeft.x(), available.right() + 1 - size.width())));
    topLeft.setY(std::max(available.top(), std::min(topLeft.y(), available.bottom() + 1 - size.height())));
    return topLeft;
}

void PlaceCentred(QWidget* window, const QWidget* owner)
{
    const QWidget* ownerWindow = owner != nullptr ? owner->window() : nullptr;
    QScreen* screen = ownerWindow != nullptr ? ownerWindow->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    const QRect over = ownerWindow != nullptr ? ownerWindow->frameGeometry() : available;
    // move() places the frame; its size is known once the window exists.
    window->move(CentredOver(over, window->frameGeometry().size(), available));
}

} // namespace ui
