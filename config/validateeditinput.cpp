/*
 * The Qt form of the numeric edit check. It tests a QLineEdit's text against the allowed
 * characters and puts back the last valid text, the leading-zero replacement or the maximum. It
 * keeps the caller's `last` current, and LeadingInteger gives the value for the range check.
 */
#include "config/validateeditinput.h"

#include <QLineEdit>

#include <climits>

namespace {

// The number made of the text's leading digits after an optional sign, 0
// when there are none; saturates instead of overflowing.
int LeadingInteger(const QString& text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // The loop admits only '0' to '9', so unicode() minus u'0' is the digit's value.
        value = value * 10 + (text[i].unicode() - u'0');
        // Checking after each digit keeps value at most INT_MAX before the next multiply, so the
        // long long never overflows.
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

} // namespace

bool IsAllowedText(const QString& text, const QString& allowed)
{
    // Compares UTF-16 code units, so a character outside the Basic Multilingual Plane is tested as
    // its two surrogate halves.
    for (const QChar c : text) {
        if (!allowed.contains(c))
            return false;
    }
    return true;
}

bool ValidateEditInput(QLineEdit* edit, QString allowed, QString& last, int max, int min, bool checkRange,
                       bool rejectLeadingZero, QString zeroText)
{
    if (edit == nullptr)
        return true;
    const QString text = edit->text();
    bool result = true;
    if (text.isEmpty()) {
        // An empty box is accepted and empties `last`, so a later refused character restores an
        // empty box.
        last.clear();
    } else if (!IsAllowedText(text, allowed)) {
        // `text` still holds the refused input, so the leading-zero check below still sees what
        // was typed.
        edit->setText(last);
        result = false;
    } else {
        last = text;
    }
    if (checkRange && !text.isEmpty()) {
        // This is tested on the typed text and returns at once, leaving `last` as set above.
        if (rejectLeadingZero && text.startsWith(u'0')) {
            edit->setText(zeroText);
            return false;
        }
        // Example: with max 255, "300" makes both `last` and the box "255".
        const int value = LeadingInteger(last);
        if (value > max) {
            last = QString::number(max);
            edit->setText(last);
            result = false;
        } else if (value < min) {
            // A value below min stays in the box and in `last`; only the result reports it.
            result = false;
        }
    }
    return result;
}
