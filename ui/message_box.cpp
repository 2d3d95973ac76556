/*
 * Routes every message box through one replaceable handler, kept in a function-local static; while
 * that handler is empty, the toolkit's own box is shown. SetMessageBoxHandler swaps the handler
 * and returns the previous one, so a caller can restore it.
 */
#include "ui/message_box.h"

#include "ui/toolkit_message_box.h"

namespace ui {
namespace {

MessageBoxHandler &CurrentHandler() {
    static MessageBoxHandler handler;
    return handler;
}

} // namespace

int ShowMessageBox(const Dialog *owner, const std::string &text, const std::string &caption, MessageIcon icon,
                   MessageButtons buttons) {
    const MessageBoxRequest request{owner, text, caption, icon, buttons};
    const MessageBoxHandler &handler = CurrentHandler();
    // An empty std::function tests false, so installing an empty handler brings back the toolkit's
    // box.
    return handler ? handler(request) : ShowToolkitMessageBox(request);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    MessageBoxHandler previous = std::move(CurrentHandler());
    CurrentHandler()           = std::move(handler);
    return previous;
}

} // namespace ui
