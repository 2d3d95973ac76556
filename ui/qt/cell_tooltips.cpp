/*
 * Decides for each cell whether its display text is cut short, by comparing what the view's
 * delegate says it needs with the cell's visual rectangle. The delegate shows the whole text as a
 * tooltip only in that case, and lets every other help event pass to the base class.
 */
#include "ui/qt/cell_tooltips.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

namespace ui {

QString CutCellText(const QAbstractItemView &view, const QModelIndex &index) {
    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect cell   = view.visualRect(index);
    // An empty text, or an index with no valid rectangle in the view, never gets a tooltip.
    if (text.isEmpty() || !cell.isValid()) return {};
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font        = view.font();
    option.fontMetrics = view.fontMetrics();
    option.rect        = cell;
    // What the cell would need to show the text whole, margins included.
    const QSize needed = view.itemDelegateForIndex(index)->sizeHint(option, index);
    return needed.width() > cell.width() ? text : QString();
}

bool CellToolTipDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) {
    if (event->type() != QEvent::ToolTip || view == nullptr)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = CutCellText(*view, index);
    // Hides a tooltip still showing from a neighbouring cut cell; returning false leaves the event
    // unhandled.
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return false;
    }
    // With the cell's rectangle given, the tooltip goes away once the pointer leaves that cell.
    QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
    return true;
}

} // namespace ui
