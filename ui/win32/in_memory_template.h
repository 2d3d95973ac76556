// A dialog template table written out as the DLGTEMPLATEEX that
// CreateDialogIndirectParamW and DialogBoxIndirectParamW read: dialog units,
// numeric identifiers and the classic window classes, as a resource compiler
// would have written it.
#pragma once

#include <windows.h>

#include <vector>

#include "ui/dialog_template.h"

namespace ui::win32 {

// The window class and styles a control of this kind gets.
struct ControlClass {
    const wchar_t *name; // a predefined or common control class
    DWORD style;
    DWORD exStyle;
};
ControlClass ClassOf(const ControlTemplate &control);

class InMemoryTemplate {
public:
    explicit InMemoryTemplate(const DialogTemplate &dialog);

    const DLGTEMPLATE *Get() const { return reinterpret_cast<const DLGTEMPLATE *>(m_words.data()); }

private:
    std::vector<WORD> m_words; // DWORD-aligned by construction
};

} // namespace ui::win32
