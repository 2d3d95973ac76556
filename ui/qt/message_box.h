// Every message box of the dialogs goes through MessageBox, so that a test
// can put its own handler in place and read what would have been shown.
#pragma once

#include <QString>

#include <functional>

#include "ui/qt/dialog_result.h"

class QFont;
class QStyle;
class QWidget;

namespace ui {

enum class MessageIcon { None, Error, Warning, Information, Question };
enum class MessageButtons { Ok, OkCancel, YesNo };

struct MessageBoxRequest {
    QWidget* owner = nullptr;
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

// Returns IDOK, IDCANCEL, IDYES or IDNO.
using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

int MessageBox(QWidget* owner, const QString& text, const QString& caption,
               MessageIcon icon = MessageIcon::None, MessageButtons buttons = MessageButtons::Ok);

// Width a message box needs to show `caption` whole in its title bar.
int MessageBoxCaptionWidth(const QString& caption, const QFont& font, const QStyle& style);

// Installs `handler` (an empty one restores the real message box) and
// returns the one it replaces.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

} // namespace ui
