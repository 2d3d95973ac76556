#include "ui/application_scope.h"

#include <QApplication>

namespace ui {
namespace {

// QApplication keeps references to its arguments for its whole life.
int g_argc = 1;
char g_name[] = "zalDialogs";
char* g_argv[] = {g_name, nullptr};

} // namespace

ApplicationScope::ApplicationScope()
{
    if (QCoreApplication::instance() == nullptr)
        m_owned = std::make_unique<QApplication>(g_argc, g_argv);
    m_canShowWidgets = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

ApplicationScope::~ApplicationScope() = default;

} // namespace ui
