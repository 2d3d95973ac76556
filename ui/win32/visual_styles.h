// The dialogs use the common controls 6. A program gets them from its
// manifest; a DLL in a program without one must activate its own manifest
// around every window it creates and every message box it shows.
#pragma once

#include <windows.h>

namespace ui::win32 {

// The module (program or DLL) this code is linked into.
HINSTANCE ThisModule();

// Activates this module's manifest (resource 2) for its lifetime, when the
// module has one; registers the common control classes once.
class VisualStylesScope {
public:
    VisualStylesScope();
    ~VisualStylesScope();
    VisualStylesScope(const VisualStylesScope &)            = delete;
    VisualStylesScope &operator=(const VisualStylesScope &) = delete;

private:
    ULONG_PTR m_cookie = 0;
    bool m_active      = false;
};

} // namespace ui::win32
