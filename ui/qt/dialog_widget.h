// The window of a ui::Dialog: a QDialog that hands OK, Cancel, the close
// box and posted messages to the dialog, and draws its gradient strip.
#pragma once

#include <QDialog>

#include <cstdint>

namespace ui::qt {

class DialogWindow;

class DialogWidget : public QDialog {
    Q_OBJECT
public:
    DialogWidget(DialogWindow &window, QWidget *parent);

    DialogWindow &Window() const { return m_window; }

    void accept() override;
    void reject() override;

    // Queues `message` for this window; safe from any thread.
    void PostFromAnyThread(std::uint32_t message);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void customEvent(QEvent *event) override;

private:
    DialogWindow &m_window;
};

} // namespace ui::qt
