// The look the dialog templates were drawn for: Qt's Windows style, which
// every Qt build carries. It draws tree lines and buttons, puts a group
// box's title on its frame and drops a list below its box with the height
// the template gives. Set per widget, so that a host program's own style
// stays as it is.
#pragma once

class QStyle;
class QWidget;

namespace ui {

// One instance per QApplication, deleted with it.
QStyle *ClassicStyle();

// Gives `widget` and every widget inside it the classic style.
void UseClassicStyle(QWidget *widget);

} // namespace ui
