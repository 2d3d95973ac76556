// The backend's half of ShowMessageBox: the toolkit's own box, shown modal
// to the owner's window. Each backend defines it.
#pragma once

#include "ui/message_box.h"

namespace ui {

// kIdOk, kIdCancel, kIdYes or kIdNo; a box closed otherwise answers as its
// Cancel or No button, or kIdOk when it has only OK.
int ShowToolkitMessageBox(const MessageBoxRequest &request);

} // namespace ui
