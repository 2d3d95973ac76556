/*
 * Stores a control's template identifier and kind as dynamic Qt properties on its widget and reads
 * them back. The kind becomes a Windows class name through ui::WindowClassName. Window text is
 * read and written by trying widget types in a fixed order, and the first match decides whether
 * caption, label text, button text, group title or edit content is used.
 */
#include "ui/qt/control_identity.h"

#include "ui/control_class.h"

#include <QAbstractButton>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include <optional>

namespace ui {
namespace {

// SetControlIdentity is the only writer of these property names, so a widget without them was
// never given an identity.
constexpr const char *kIdProperty   = "zalControlId";
constexpr const char *kKindProperty = "zalControlKind";

std::optional<ControlKind> KindOf(const QWidget *control) {
    const QVariant kind = control->property(kKindProperty);
    // No property means no kind, and WindowClassName then returns an empty text.
    if (!kind.isValid()) return std::nullopt;
    return static_cast<ControlKind>(kind.toInt());
}

} // namespace

void SetControlIdentity(QWidget *control, int id, ControlKind kind) {
    control->setProperty(kIdProperty, id);
    control->setProperty(kKindProperty, static_cast<int>(kind));
}

int ControlId(const QWidget *control) {
    const QVariant id = control->property(kIdProperty);
    return id.isValid() ? id.toInt() : 0;
}

QString WindowClassName(const QWidget *control) {
    const std::optional<ControlKind> kind = KindOf(control);
    if (!kind) return {};
    return QString::fromUtf8(ui::WindowClassName(*kind));
}

QString WindowText(const QWidget *control) {
    // The window test comes first, so a top-level widget or a dialog uses its caption even when it
    // is also one of the widget types below.
    if (control->isWindow() || qobject_cast<const QDialog *>(control)) return control->windowTitle();
    if (const auto *label = qobject_cast<const QLabel *>(control)) return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(control)) return button->text();
    if (const auto *group = qobject_cast<const QGroupBox *>(control)) return group->title();
    if (const auto *edit = qobject_cast<const QLineEdit *>(control)) return edit->text();
    if (const auto *edit = qobject_cast<const QPlainTextEdit *>(control)) return edit->toPlainText();
    return {};
}

// Follows the same order as WindowText, so what is written here is what WindowText reads back; a
// widget of any other type is left unchanged.
void SetWindowText(QWidget *control, const QString &text) {
    if (control->isWindow() || qobject_cast<const QDialog *>(control))
        control->setWindowTitle(text);
    else if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(control))
        group->setTitle(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(text);
    else if (auto *edit = qobject_cast<QPlainTextEdit *>(control))
        edit->setPlainText(text);
}

} // namespace ui
