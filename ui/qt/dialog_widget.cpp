#include "ui/qt/dialog_widget.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>

#include "ui/qt/dialog_native.h"

namespace ui::qt {
namespace {

Qt::WindowFlags PopupFlags() {
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowCloseButtonHint;
}

class PostedMessage : public QEvent {
public:
    explicit PostedMessage(std::uint32_t message) : QEvent(Type()), m_message(message) {}

    static QEvent::Type Type() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    std::uint32_t Message() const { return m_message; }

private:
    std::uint32_t m_message;
};

} // namespace

DialogWidget::DialogWidget(DialogWindow &window, QWidget *parent) : QDialog(parent, PopupFlags()), m_window(window) {}

// Enter without a default button, Escape and the close box: the commands
// OK and Cancel, as the Windows dialog manager sends them.
void DialogWidget::accept() { m_window.Command(kIdOk); }

void DialogWidget::reject() { m_window.Command(kIdCancel); }

void DialogWidget::PostFromAnyThread(std::uint32_t message) {
    // postEvent is safe from any thread and returns at once.
    QCoreApplication::postEvent(this, new PostedMessage(message));
}

void DialogWidget::customEvent(QEvent *event) {
    if (event->type() == PostedMessage::Type()) m_window.Deliver(static_cast<PostedMessage *>(event)->Message());
}

void DialogWidget::keyPressEvent(QKeyEvent *event) {
    // A child dialog leaves Enter and Escape to the dialog it sits in.
    if (m_window.Owner().Template().style == DialogStyle::Child) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Linux windows have no system menu a program can extend: the first
    // window command also answers F1.
    if (event->key() == Qt::Key_F1 && !m_window.CommandTexts().empty()) {
        m_window.RunCommand(0);
        return;
    }
    QDialog::keyPressEvent(event);
}

void DialogWidget::contextMenuEvent(QContextMenuEvent *event) {
    const std::vector<std::string> &texts = m_window.CommandTexts();
    if (texts.empty()) {
        QDialog::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    for (std::size_t i = 0; i < texts.size(); ++i)
        menu.addAction(QString::fromStdString(texts[i]), this, [this, i] { m_window.RunCommand(i); });
    menu.exec(event->globalPos());
}

void DialogWidget::paintEvent(QPaintEvent *event) {
    QDialog::paintEvent(event);
    const auto &stripRow = m_window.GradientStrip();
    if (!stripRow) return;
    const QRect strip(stripRow->rect.x, stripRow->rect.y, stripRow->rect.width, stripRow->rect.height);
    QPainter painter(this);
    QLinearGradient gradient(strip.topLeft(), strip.topRight());
    gradient.setColorAt(0.0, palette().color(QPalette::Dark));
    gradient.setColorAt(1.0, palette().color(QPalette::Window));
    painter.fillRect(strip, gradient);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(strip.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, stripRow->text);
}

} // namespace ui::qt
