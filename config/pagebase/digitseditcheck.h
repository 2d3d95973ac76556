// Ties a numeric edit box of a page (or of a dialog of a page) to
// ValidateEditInput with the digits "0123456789" and the replacement "1" the
// pages use, and keeps the box's last valid text for the life of the library.
#pragma once

#include <string>

namespace ui {
class Dialog;
}

struct DigitsRule {
    bool checkRange        = false; // also refuse a leading zero (if asked) and values out of range
    int min                = 0;
    int max                = 0;
    bool rejectLeadingZero = false;
};

// The last valid text of one edit box, empty at first; it outlives the
// dialogs, so it survives closing and reopening the configuration dialog.
std::string &LastValidText(int templateId, int controlId);

// On every change of the edit box's text: ValidateEditInput, and when it
// refuses, focus on the box with its whole text selected.
void AttachDigitsCheck(ui::Dialog &dialog, int controlId, const DigitsRule &rule);
