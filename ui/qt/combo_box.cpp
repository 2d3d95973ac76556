#include "ui/qt/combo_box.h"

#include <QAbstractItemView>
#include <QKeyEvent>

#include <algorithm>

namespace ui {

ComboBox::ComboBox(int droppedHeight, QWidget *parent) : QComboBox(parent), m_droppedHeight(droppedHeight) {}

void ComboBox::showPopup() {
    // The items' height is known only once the list holds items in this
    // style and font; at least one item shows, as on Windows.
    const int itemHeight = count() > 0 ? view()->sizeHintForRow(0) : 0;
    if (itemHeight > 0) {
        const int frame = 2 * view()->frameWidth();
        setMaxVisibleItems(std::max(1, (m_droppedHeight - height() - frame) / itemHeight));
    }
    QComboBox::showPopup();
}

void ComboBox::keyPressEvent(QKeyEvent *event) {
    QComboBox::keyPressEvent(event);
    if (isEditable() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) event->accept();
}

} // namespace ui
