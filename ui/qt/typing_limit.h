// The character limit of a Windows edit box: it stops what the user types at
// `limit` characters, while a text the page puts there (a value read from the
// module) is shown whole, however long, so that it is never cut into another
// value. Qt's maxLength would cut it.
#pragma once

class QLineEdit;
class QString;

namespace ui {

void LimitTyping(QLineEdit *edit, int limit);

// Puts `text` into an edit box limited by LimitTyping, whole.
void SetTextWhole(QLineEdit *edit, const QString &text);

} // namespace ui
