// Every message box of the dialogs goes through ShowMessageBox, so that a
// test can put its own handler in place and read what would have been
// shown, without anything blocking.
#pragma once

#include <functional>
#include <string>

#include "ui/dialog_result.h"

namespace ui {

class Dialog;

enum class MessageIcon { None, Error, Warning, Information, Question };
enum class MessageButtons { Ok, OkCancel, YesNo };

struct MessageBoxRequest {
    const Dialog *owner = nullptr; // the box is modal to its window; null: none
    std::string text;              // UTF-8
    std::string caption;           // UTF-8
    MessageIcon icon       = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

// Returns kIdOk, kIdCancel, kIdYes or kIdNo.
using MessageBoxHandler = std::function<int(const MessageBoxRequest &)>;

// The toolkit's message box, centred over the owner's window, unless a
// handler is installed.
int ShowMessageBox(const Dialog *owner, const std::string &text, const std::string &caption,
                   MessageIcon icon = MessageIcon::None, MessageButtons buttons = MessageButtons::Ok);

// Installs `handler` (an empty one restores the real message box) and
// returns the one it replaces.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

} // namespace ui
