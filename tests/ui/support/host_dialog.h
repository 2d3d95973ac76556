// A shown top-level dialog of a given size in pixels, to hold the child
// dialogs (pages) under test as the configuration dialog holds them.
#pragma once

#include <QTest>

#include "ui/dialog.h"
#include "ui/qt/dialog_native.h"
#include "ui/qt/dialog_widget.h"

class HostDialog : public ui::Dialog {
public:
    HostDialog(int width, int height) : ui::Dialog(Template(), nullptr) {
        Create();
        ui::qt::Widget(*this)->setFixedSize(width, height);
    }

    // Shows the dialog and waits until it is the active window.
    bool ShowActive() {
        QWidget *window = ui::qt::Widget(*this);
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window);
    }

private:
    static const ui::DialogTemplate &Template() {
        static const ui::DialogTemplate host{990, ui::DialogStyle::Popup, "", "MS Shell Dlg", 8, 100, 100, {}};
        return host;
    }
};
