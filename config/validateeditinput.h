// The check the pages run on every change of a numeric edit box: only the
// allowed characters, and optionally no leading zero and a value in range.
#pragma once

#include <QString>

class QLineEdit;

// TRUE when every character of `text` occurs in `allowed`; TRUE for "".
bool IsAllowedText(const QString& text, const QString& allowed);

// TRUE when the edit's text is acceptable. A refused text is replaced by
// `last` (the last valid text), by `zeroText` (leading zero) or by `max`
// (too large); a text below `min` stays but is refused. A null edit (no
// window yet) is accepted.
bool ValidateEditInput(QLineEdit* edit, QString allowed, QString& last, int max, int min, bool checkRange,
                       bool rejectLeadingZero, QString zeroText);
