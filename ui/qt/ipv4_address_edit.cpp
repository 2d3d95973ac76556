/*
 * Builds the address control from four frameless line edits of up to three digits, separated by
 * dot labels, and keeps it a single tab stop. The constructor wires each field: textEdited runs
 * OnFieldEdited, which caps the octet at 255 and moves on after a third digit, while textChanged
 * is passed on as Changed. An event filter on every field turns dot, space and a Backspace at a
 * field's start into moves between fields. focusNextPrevChild sends Tab and Shift+Tab past the
 * control. Address, SetAddress, Clear and IsBlank read or write all four fields in order.
 */
#include "ui/qt/ipv4_address_edit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace ui {

Ipv4AddressEdit::Ipv4AddressEdit(QWidget *parent) : QFrame(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(0);
    // One validator, owned by the control, is shared by all four fields and admits only zero to
    // three digits.
    auto *digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), this);
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            auto *dot = new QLabel(QStringLiteral("."), this);
            dot->setAlignment(Qt::AlignCenter);
            layout->addWidget(dot);
        }
        auto *field = new QLineEdit(this);
        field->setFrame(false);
        field->setAlignment(Qt::AlignCenter);
        field->setMaxLength(3);
        field->setValidator(digits);
        field->installEventFilter(this);
        // The first field is the control's one tab stop; the others take
        // focus by click, by typing on, or by the dot.
        field->setFocusPolicy(i == 0 ? Qt::StrongFocus : Qt::ClickFocus);
        // textEdited fires only for user edits, so text set by SetAddress is neither capped nor
        // advanced.
        connect(field, &QLineEdit::textEdited, this, [this, i] { OnFieldEdited(i); });
        connect(field, &QLineEdit::textChanged, this, &Ipv4AddressEdit::Changed);
        layout->addWidget(field, 1);
        m_fields[static_cast<std::size_t>(i)] = field;
    }
    // Focus given to the control itself lands in the first field.
    setFocusProxy(m_fields[0]);
}

Ipv4AddressEdit::Octets Ipv4AddressEdit::Address() const {
    Octets octets{};
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        octets[i] = static_cast<std::uint8_t>(m_fields[i]->text().toInt());
    return octets;
}

void Ipv4AddressEdit::SetAddress(const Octets &octets) {
    // Each field that changes emits Changed through textChanged, so one call can emit it up to
    // four times.
    for (std::size_t i = 0; i < m_fields.size(); ++i) m_fields[i]->setText(QString::number(octets[i]));
}

void Ipv4AddressEdit::Clear() {
    for (QLineEdit *field : m_fields) field->clear();
}

bool Ipv4AddressEdit::IsBlank() const {
    for (const QLineEdit *field : m_fields) {
        if (!field->text().isEmpty()) return false;
    }
    return true;
}

void Ipv4AddressEdit::OnFieldEdited(int index) {
    QLineEdit *field = m_fields[static_cast<std::size_t>(index)];
    // An octet above 255 is cut to 255 rather than refused keystroke by keystroke.
    if (field->text().toInt() > 255) field->setText(QStringLiteral("255"));
    // A third digit typed at the end moves to the next field with its text selected, so further
    // typing replaces it; the last field stays put.
    if (field->text().size() == 3 && field->cursorPosition() == 3 && index < 3) FocusField(index + 1, false);
}

void Ipv4AddressEdit::FocusField(int index, bool cursorAtEnd) {
    QLineEdit *field = m_fields[static_cast<std::size_t>(index)];
    field->setFocus();
    // Backspace arrives here with the cursor at the end, so it goes on deleting the previous
    // field's digits; forward moves select the field instead.
    if (cursorAtEnd)
        field->end(false);
    else
        field->selectAll();
}

bool Ipv4AddressEdit::focusNextPrevChild(bool next) {
    // The fields ask their parent where Tab goes: to the next tab stop
    // outside this control, searched from its last field on or from the
    // control back.
    QWidget *candidate = next ? m_fields[3]->nextInFocusChain() : previousInFocusChain();
    // The walk stops on reaching this control or one of its fields, so it never lands back inside
    // the control. It skips widgets in other windows, widgets without Tab focus, and disabled,
    // hidden or proxied widgets. If no candidate qualifies, QFrame's default takes over.
    while (candidate != nullptr && candidate != this && !isAncestorOf(candidate)) {
        if (candidate->window() == window() && (candidate->focusPolicy() & Qt::TabFocus) != 0 &&
            candidate->isEnabled() && candidate->isVisibleTo(window()) && candidate->focusProxy() == nullptr) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
    }
    return QFrame::focusNextPrevChild(next);
}

bool Ipv4AddressEdit::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress) return QFrame::eventFilter(watched, event);
    int index = 0;
    while (index < 4 && m_fields[static_cast<std::size_t>(index)] != watched) ++index;
    if (index == 4) return QFrame::eventFilter(watched, event);
    const QLineEdit *field = m_fields[static_cast<std::size_t>(index)];
    const auto *key        = static_cast<QKeyEvent *>(event);
    // Dot and space are always swallowed. They move on only from a non-empty field with nothing
    // selected.
    const bool separator   = key->key() == Qt::Key_Period || key->key() == Qt::Key_Space;
    if (separator) {
        if (!field->text().isEmpty() && !field->hasSelectedText() && index < 3) FocusField(index + 1, false);
        return true;
    }
    // Backspace at the start of a field moves to the previous one and is consumed, so nothing is
    // deleted by that keystroke.
    if (key->key() == Qt::Key_Backspace && field->cursorPosition() == 0 && !field->hasSelectedText() && index > 0) {
        FocusField(index - 1, true);
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace ui
