/*
 * Sets up a QTreeWidget as a flat report list with multiple columns and a delegate that shows
 * cut-off cells whole in their tooltip. Each press records the row under the pointer, and the
 * previous one is kept too, so a double click can report the row where it began.
 */
#include "ui/qt/list_view.h"

#include <QHeaderView>
#include <QMouseEvent>

#include "ui/qt/cell_tooltips.h"

namespace ui::qt {

ListView::ListView(QWidget *parent) : QTreeWidget(parent) {
    setItemDelegate(new CellToolTipDelegate(this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setAllColumnsShowFocus(true);
    setUniformRowHeights(true);
    setColumnCount(0);
    header()->setStretchLastSection(false);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void ListView::mousePressEvent(QMouseEvent *event) {
    m_earlierPress = m_lastPress;
    m_lastPress    = QPersistentModelIndex(indexAt(event->position().toPoint()));
    QTreeWidget::mousePressEvent(event);
}

void ListView::mouseDoubleClickEvent(QMouseEvent *event) {
    // The window system delivers press, release, press, double click: the
    // double click began with the earlier of the two presses.
    const QModelIndex began =
        m_earlierPress.isValid() ? QModelIndex(m_earlierPress) : indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !began.isValid()) {
        QTreeWidget::mouseDoubleClickEvent(event);
        return;
    }
    // Column 0 selects the whole row, since all columns show focus.
    setCurrentIndex(began.siblingAtColumn(0));
    event->accept();
    emit RowDoubleClicked(began.row());
}

} // namespace ui::qt
