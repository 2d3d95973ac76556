// The check the pages run on every change of a numeric edit box: only the
// allowed characters, and optionally no leading zero and a value in range.
#pragma once

#include <string>
#include <string_view>

namespace ui {
class Dialog;
}

// TRUE when every character of `text` occurs in `allowed`; TRUE for "".
bool IsAllowedText(std::string_view text, std::string_view allowed);

// TRUE when the text of edit box `editId` of `dialog` is acceptable. A
// refused text is replaced by `last` (the last valid text), by `zeroText`
// (leading zero) or by `max` (too large); a text below `min` stays but is
// refused. An edit box without a window yet is accepted.
bool ValidateEditInput(ui::Dialog &dialog, int editId, std::string allowed, std::string &last, int max, int min,
                       bool checkRange, bool rejectLeadingZero, std::string zeroText);
