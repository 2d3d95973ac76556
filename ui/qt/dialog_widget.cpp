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

Qt::WindowFlags PopupFlags()
{
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowCloseButtonHint;
}

class PostedMessage : public QEvent {
public:
    explicit PostedMessage(std::uint32_t message) : QEvent(Type()), m_message(message) {}

    static QEvent::Type Type()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    std::uint32_t Message() const { return m_message; }

private:
    std::uint32_t m_message;
};

} // namespace

DialogWidget::DialogWidget(Dialog::Native& native, QWidget* parent) : QDialog(parent, PopupFlags()), m_native(native)
{
}

void DialogWidget::accept() { m_native.RunOk(); }

void DialogWidget::reject() { m_native.RunCancel(); }

void DialogWidget::PostFromAnyThread(std::uint32_t message)
{
    // postEvent is safe from any thread and returns at once.
    QCoreApplication::postEvent(this, new PostedMessage(message));
}

void DialogWidget::customEvent(QEvent* event)
{
    if (event->type() == PostedMessage::Type())
        m_native.Deliver(static_cast<PostedMessage*>(event)->Message());
}

void DialogWidget::keyPressEvent(QKeyEvent* event)
{
    // A child dialog leaves Enter and Escape to the dialog it sits in.
    if (m_native.owner.Template().style == DialogStyle::Child) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Linux windows have no system menu a program can extend: the first
    // window command also answers F1.
    if (event->key() == Qt::Key_F1 && !m_native.commands.empty()) {
        m_native.commands.front().run();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DialogWidget::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_native.commands.empty()) {
        QDialog::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    for (const Dialog::Native::Command& command : m_native.commands)
        menu.addAction(command.text, this, command.run);
    menu.exec(event->globalPos());
}

void DialogWidget::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    if (!m_native.strip)
        return;
    const QRect strip(m_native.strip->rect.x, m_native.strip->rect.y, m_native.strip->rect.width,
                      m_native.strip->rect.height);
    QPainter painter(this);
    QLinearGradient gradient(strip.topLeft(), strip.topRight());
    gradient.setColorAt(0.0, palette().color(QPalette::Dark));
    gradient.setColorAt(1.0, palette().color(QPalette::Window));
    painter.fillRect(strip, gradient);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(strip.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     m_native.strip->text);
}

} // namespace ui::qt
