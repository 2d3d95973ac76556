// How the Qt backend sizes its message boxes.
#pragma once

#include <QString>

class QFont;
class QStyle;

namespace ui {

// Width a message box needs to show `caption` whole in its title bar.
int MessageBoxCaptionWidth(const QString &caption, const QFont &font, const QStyle &style);

} // namespace ui
