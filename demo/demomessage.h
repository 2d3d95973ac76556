// The demo's failure message: a fixed text in a box with the program's name
// as caption, the error icon and an OK button.
#pragma once

class QString;
class QWidget;

void ShowDemoError(QWidget* owner, const QString& text);
