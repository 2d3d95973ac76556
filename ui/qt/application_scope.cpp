#include "ui/qt/application_scope.h"

#include <QApplication>

namespace ui {
namespace {

// QApplication keeps references to its arguments for its whole life.
int g_argc = 1;
char g_name[] = "zalDialogs";
char* g_argv[] = {g_name, nullptr};

// QApplication ends the process when it finds no display to show windows
// on; a caller without one gets no dialog rather than that.
bool DisplayAvailable()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

} // namespace

ApplicationScope::ApplicationScope()
{
    if (QCoreApplication::instance() == nullptr) {
        if (!DisplayAvailable())
            return;
        m_owned = std::make_unique<QApplication>(g_argc, g_argv);
    }
    m_canShowWidgets = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

ApplicationScope::~ApplicationScope() = default;

} // namespace ui
