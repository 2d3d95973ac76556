// The window of a ui::Dialog: a QDialog that hands OK, Cancel, the close
// box and posted messages to the dialog, and draws its gradient strip.
#pragma once

#include <QDialog>

#include <cstdint>

#include "ui/dialog.h"

namespace ui::qt {

class DialogWidget : public QDialog {
    Q_OBJECT
public:
    DialogWidget(Dialog::Native& native, QWidget* parent);

    Dialog::Native& Native() const { return m_native; }

    void accept() override;
    void reject() override;

    // Queues `message` for this window; safe from any thread.
    void PostFromAnyThread(std::uint32_t message);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    Dialog::Native& m_native;
};

} // namespace ui::qt
