#include "ui/application_scope.h"

#include <QApplication>

namespace ui {

struct ApplicationScope::Native {
    std::unique_ptr<QApplication> owned;
    bool canShowWidgets = false;
};

namespace {

// QApplication keeps references to its arguments for its whole life.
int g_argc     = 1;
char g_name[]  = "zalDialogs";
char *g_argv[] = {g_name, nullptr};

// QApplication ends the process when it finds no display to show windows
// on; a caller without one gets no dialog rather than that.
bool DisplayAvailable() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

bool WidgetsRun() { return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr; }

} // namespace

ApplicationScope::ApplicationScope() : m_native(std::make_unique<Native>()) {
    if (QCoreApplication::instance() == nullptr) {
        if (!DisplayAvailable()) return;
        m_native->owned = std::make_unique<QApplication>(g_argc, g_argv);
    }
    m_native->canShowWidgets = WidgetsRun();
}

ApplicationScope::ApplicationScope(int &argc, char **argv) : m_native(std::make_unique<Native>()) {
    m_native->owned          = std::make_unique<QApplication>(argc, argv);
    m_native->canShowWidgets = true;
}

ApplicationScope::~ApplicationScope() = default;

bool ApplicationScope::CanShowWidgets() const { return m_native->canShowWidgets; }

} // namespace ui
