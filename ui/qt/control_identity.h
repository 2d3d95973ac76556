// What the dialog code knows of a control besides its widget: the numeric
// identifier, the kind it was built as, the Windows class name of that kind,
// and its window text whatever widget carries it.
#pragma once

#include <QString>

#include "ui/dialog_template.h"

class QWidget;

namespace ui {

void SetControlIdentity(QWidget *control, int id, ControlKind kind);

// The control's identifier; 0 for a widget that is no template control,
// which is what Windows reports for a top-level dialog.
int ControlId(const QWidget *control);

// "Static", "Edit", "Button", "ComboBox", "SysTreeView32", "SysListView32"
// or "SysIPAddress32"; empty for other widgets.
QString WindowClassName(const QWidget *control);

// Caption of a window, text of a label, button, group box or edit box.
QString WindowText(const QWidget *control);
void SetWindowText(QWidget *control, const QString &text);

} // namespace ui
