// The toolkit's application for the length of a call or a program. An entry
// point of a library may be called from a program that runs none; one is
// then made here, and ended with the scope.
#pragma once

#include <memory>

namespace ui {

class ApplicationScope {
public:
    // For a library's entry point: uses the caller's application if it runs one.
    ApplicationScope();
    // For a program: takes the toolkit's own options out of the arguments.
    ApplicationScope(int &argc, char **argv);
    ~ApplicationScope();
    ApplicationScope(const ApplicationScope &)            = delete;
    ApplicationScope &operator=(const ApplicationScope &) = delete;

    // False when no window can be shown: the caller runs an application
    // without widgets, or there is no display.
    bool CanShowWidgets() const;

    struct Native;

private:
    std::unique_ptr<Native> m_native;
};

} // namespace ui
