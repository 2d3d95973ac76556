// The demo program: one modal main dialog; when it closes, the program ends.
#pragma once

#include "ui/application_scope.h"

class CzalAlarmHostDemoApp {
public:
    // Takes the toolkit's own options out of the arguments.
    CzalAlarmHostDemoApp(int &argc, char **argv);

    // Usage: zalAlarmHostDemo [module address]. Runs the main dialog and
    // returns the program's exit code.
    int InitInstance();

private:
    int &m_argc;
    char **m_argv;
    ui::ApplicationScope m_app;
};
