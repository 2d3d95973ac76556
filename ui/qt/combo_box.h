// A drop-down list or combo box whose open list ends where its template
// says: the template's height covers the closed box and the list below it,
// and the list shows as many whole items as fit there. Enter in the edit
// part of a drop-down combo finishes the typed text and goes no further:
// it presses no default button.
#pragma once

#include <QComboBox>

namespace ui {

class ComboBox : public QComboBox {
    Q_OBJECT
public:
    // droppedHeight: pixels from the top of the closed box to the bottom of
    // the open list.
    ComboBox(int droppedHeight, QWidget *parent);

    int DroppedHeight() const { return m_droppedHeight; }

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_droppedHeight;
};

} // namespace ui
