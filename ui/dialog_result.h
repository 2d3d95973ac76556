// End codes of dialogs and message boxes, numbered as the dialog code has
// always compared them (the values of IDOK, IDCANCEL, IDYES and IDNO).
#pragma once

namespace ui {

enum DialogResult : int { kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7 };

} // namespace ui
