// The demo's failure message: a fixed text in a box with the program's name
// as caption, the error icon and an OK button.
#pragma once

#include <string>

namespace ui {
class Dialog;
}

void ShowDemoError(const ui::Dialog *owner, const std::string &text);
