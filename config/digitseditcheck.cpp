/*
 * Checks each text change of a digit box through ValidateEditInput. When the check fails, focus
 * goes back to the box with its text selected.
 */
#include "config/digitseditcheck.h"

#include <QLineEdit>

#include <map>
#include <utility>

#include "config/validateeditinput.h"
#include "ui/qt/dialog.h"

QString& LastValidText(int templateId, int controlId)
{
    // The map is keyed by template and control, so an entry outlives any one dialog and is shared
    // by every dialog built from the same template. A key seen for the first time gets an empty
    // QString.
    static std::map<std::pair<int, int>, QString> texts;
    return texts[{templateId, controlId}];
}

void AttachDigitsCheck(ui::Dialog& dialog, int controlId, const DigitsRule& rule)
{
    auto* edit = dialog.Item<QLineEdit>(controlId);
    // A control that is not a line edit gets no check.
    if (edit == nullptr)
        return;
    const int templateId = dialog.Template().id;
    QObject::connect(edit, &QLineEdit::textChanged, &dialog, [edit, templateId, controlId, rule] {
        if (!ValidateEditInput(edit, QStringLiteral("0123456789"), LastValidText(templateId, controlId), rule.max,
                               rule.min, rule.checkRange, rule.rejectLeadingZero, QStringLiteral("1"))) {
            edit->setFocus();
            edit->selectAll();
        }
    });
}
