// Entry points of a widget library may be called from a program that runs
// no Qt application; for the length of such a call one is created here.
#pragma once

#include <memory>

class QApplication;

namespace ui {

class ApplicationScope {
public:
    ApplicationScope();
    ~ApplicationScope();
    ApplicationScope(const ApplicationScope&) = delete;
    ApplicationScope& operator=(const ApplicationScope&) = delete;

    // False when the caller runs a Qt application without widgets, or runs
    // none and there is no display: no window can be shown then.
    bool CanShowWidgets() const { return m_canShowWidgets; }

private:
    std::unique_ptr<QApplication> m_owned;
    bool m_canShowWidgets = false;
};

} // namespace ui
