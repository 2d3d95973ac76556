// End codes of dialogs and message boxes, numbered as the dialog code has
// always compared them.
#pragma once

namespace ui {

enum DialogResult : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

} // namespace ui
