/*
 * Shows an error message with an OK button, titled "zalAlarmHostDemo", over the given owner.
 */
#include "demo/demomessage.h"

#include "ui/message_box.h"

void ShowDemoError(const ui::Dialog *owner, const std::string &text) {
    ui::ShowMessageBox(owner, text, "zalAlarmHostDemo", ui::MessageIcon::Error, ui::MessageButtons::Ok);
}
