// The list view in report view: rows and columns under a header, cut cells
// whole in their tooltip. A double click reports the row it began on: rows
// that arrive between its two clicks move the list under the pointer, and
// the second click would otherwise land on another row than the one the
// user picked and sees highlighted.
#pragma once

#include <QPersistentModelIndex>
#include <QTreeWidget>

namespace ui::qt {

class ListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit ListView(QWidget *parent);

signals:
    // `row`: where the row under the first click of the double click is now.
    void RowDoubleClicked(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // Rows under the last two presses; they follow their rows as rows are
    // inserted or removed.
    QPersistentModelIndex m_earlierPress;
    QPersistentModelIndex m_lastPress;
};

} // namespace ui::qt
