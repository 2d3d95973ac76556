// Cells of a list that are too narrow for their text show the whole text as
// a tooltip, so that a column keeps its width and its texts stay readable.
#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

namespace ui {

// The whole text of the cell at `index` when the cell cuts it short, else
// an empty text.
QString CutCellText(const QAbstractItemView &view, const QModelIndex &index);

class CellToolTipDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
};

} // namespace ui
