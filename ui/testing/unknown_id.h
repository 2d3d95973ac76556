// A control identifier that the dialog's template lacks is a mistake of the
// code that names it. It is reported here: to the handler a test installs,
// or, in a build with ZAL_UI_STRICT_IDS (the test builds) and none
// installed, on stderr followed by an abort. Without either it is ignored.
#pragma once

#include <functional>

namespace ui {

class Dialog;

using UnknownIdHandler = std::function<void(const Dialog &dialog, int id)>;

// Installs `handler` (empty: none) and returns the one it replaces.
UnknownIdHandler SetUnknownIdHandler(UnknownIdHandler handler);

void ReportUnknownId(const Dialog &dialog, int id);

} // namespace ui
