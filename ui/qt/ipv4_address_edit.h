// An IPv4 address control: four octet fields with dots between them, read
// and written as four numbers, first octet first. Like the Windows control
// it is one tab stop: Tab enters its first field, and Tab or Shift+Tab in
// any field leaves the control.
#pragma once

#include <QFrame>

#include <array>

#include "ui/dialog.h"

class QLineEdit;

namespace ui {

class Ipv4AddressEdit : public QFrame {
    Q_OBJECT
public:
    using Octets = Ipv4Octets;

    explicit Ipv4AddressEdit(QWidget *parent = nullptr);

    // Blank fields read as 0.
    Octets Address() const;
    void SetAddress(const Octets &octets);
    void Clear();
    bool IsBlank() const;

signals:
    // A field's text changed, typed or set: each field's EN_CHANGE, passed on.
    void Changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void OnFieldEdited(int index);
    void FocusField(int index, bool cursorAtEnd);

    std::array<QLineEdit *, 4> m_fields{};
};

} // namespace ui
