// ui::ApplicationScope on Win32: there is no application object to make; a
// DLL's dialogs need its common controls 6 manifest active for the call.
#include "ui/application_scope.h"

#include "ui/win32/visual_styles.h"

namespace ui {

struct ApplicationScope::Native {
    win32::VisualStylesScope styles;
};

ApplicationScope::ApplicationScope() : m_native(std::make_unique<Native>()) {}

ApplicationScope::ApplicationScope(int &, char **) : m_native(std::make_unique<Native>()) {}

ApplicationScope::~ApplicationScope() = default;

bool ApplicationScope::CanShowWidgets() const { return true; }

} // namespace ui
