/*
 * Checks a numeric edit box's text on each change. IsAllowedText compares it, one UTF-8 character
 * at a time, with the allowed set. ValidateEditInput puts back the last valid text, the
 * leading-zero replacement or the maximum, and keeps the caller's `last` current. LeadingInteger
 * gives the value for the range check. The caller owns `last` and passes the same string on every
 * call.
 */
#include "config/pagebase/validateeditinput.h"

#include <climits>

#include "ui/dialog.h"

namespace {

// The number made of the text's leading digits after an optional sign, 0
// when there are none; saturates instead of overflowing.
int LeadingInteger(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Checking after each digit keeps value at most INT_MAX before the next multiply, so value
        // * 10 never overflows long long.
        if (value > INT_MAX) return negative ? INT_MIN : INT_MAX;
    }
    // Example: "-12x" gives -12, and "abc" gives 0.
    return static_cast<int>(negative ? -value : value);
}

} // namespace

bool IsAllowedText(std::string_view text, std::string_view allowed) {
    // Character by character: a UTF-8 character is its lead byte and the
    // continuation bytes after it.
    const auto characterAt = [](std::string_view s, std::size_t i) {
        std::size_t end = i + 1;
        while (end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) ++end;
        return s.substr(i, end - i);
    };
    for (std::size_t i = 0; i < text.size();) {
        const std::string_view c = characterAt(text, i);
        bool found               = false;
        for (std::size_t j = 0; j < allowed.size() && !found;) {
            const std::string_view a = characterAt(allowed, j);
            found                    = a == c;
            j += a.size();
        }
        if (!found) return false;
        i += c.size();
    }
    return true;
}

bool ValidateEditInput(ui::Dialog &dialog, int editId, std::string allowed, std::string &last, int max, int min,
                       bool checkRange, bool rejectLeadingZero, std::string zeroText) {
    if (!dialog.HasControl(editId)) return true;
    const std::string text = dialog.ItemText(editId);
    bool result            = true;
    // An empty box is accepted and empties `last`, so a later refused character restores an empty
    // box.
    if (text.empty()) {
        last.clear();
    } else if (!IsAllowedText(text, allowed)) {
        // The box is reset, but `text` still holds the refused input, so the checks below still
        // see what was typed.
        dialog.SetItemText(editId, last);
        result = false;
    } else {
        last = text;
    }
    if (checkRange && !text.empty()) {
        // This is tested on the typed text and returns at once, leaving `last` as set above.
        if (rejectLeadingZero && text.front() == '0') {
            dialog.SetItemText(editId, zeroText);
            return false;
        }
        // The range is read from `last`, so after a refused character it checks the restored text.
        const int value = LeadingInteger(last);
        if (value > max) {
            // Example: with max 65535, "70000" makes both the box and `last` "65535".
            last = std::to_string(max);
            dialog.SetItemText(editId, last);
            result = false;
        } else if (value < min) {
            // A value below min, such as "5" with min 10, stays in the box and in `last`, and only
            // the result reports it.
            result = false;
        }
    }
    return result;
}
