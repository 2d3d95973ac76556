/*
 * Keeps one last-valid text per template and control in a function-local static map, and ties an
 * edit box's change event to ValidateEditInput with that text.
 */
#include "config/pagebase/digitseditcheck.h"

#include <map>
#include <utility>

#include "config/pagebase/validateeditinput.h"
#include "ui/dialog.h"

std::string &LastValidText(int templateId, int controlId) {
    static std::map<std::pair<int, int>, std::string> texts;
    // operator[] creates an empty string the first time a pair is asked for, so a new box starts
    // with no last valid text.
    return texts[{templateId, controlId}];
}

void AttachDigitsCheck(ui::Dialog &dialog, int controlId, const DigitsRule &rule) {
    // A control the dialog lacks gets no handler at all.
    if (!dialog.HasControl(controlId)) return;
    const int templateId = dialog.Template().id;
    // The rule is captured by value, so the caller's DigitsRule need not outlive this call.
    dialog.On(controlId, ui::Event::Changed, [&dialog, templateId, controlId, rule] {
        if (!ValidateEditInput(dialog, controlId, "0123456789", LastValidText(templateId, controlId), rule.max,
                               rule.min, rule.checkRange, rule.rejectLeadingZero, "1")) {
            dialog.FocusItem(controlId);
            dialog.SelectAllText(controlId);
        }
    });
}
