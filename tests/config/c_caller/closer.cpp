/*
 * Closes whatever modal dialog a Qt application shows, from code that runs inside that
 * application. Q_COREAPP_STARTUP_FUNCTION makes OnApplicationStarted run each time a
 * QCoreApplication is constructed. That function counts the application and starts a 10 ms polling
 * timer. When the timer finds an active modal widget, Close applies the action last given to
 * closer_arm. The C functions let a plain C caller choose that action before calling qmrConfig,
 * then read both counters afterwards.
 */
#include "closer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "ui/qt/control_identity.h"

namespace {

CloserAction g_action = CLOSE_WITH_OK;
int g_applications    = 0;
int g_closed          = 0;

void Close(QWidget *dialog) {
    switch (g_action) {
    case CLOSE_WITH_OK:
        for (QWidget *child : dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (ui::ControlId(child) == 1) qobject_cast<QAbstractButton *>(child)->click();
        }
        break;
    case CLOSE_WITH_CANCEL: {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dialog, &escape);
        break;
    }
    case CLOSE_WITH_CLOSE_BOX:
        dialog->close();
        break;
    }
    // Counts each call to Close, whichever branch ran, not a confirmed close.
    ++g_closed;
}

// Runs whenever a QCoreApplication is constructed, here inside qmrConfig.
void OnApplicationStarted() {
    ++g_applications;
    // Parenting the timer to the application instance ties its lifetime to that application, so
    // each new application gets a fresh timer.
    auto *timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            // Stopping before closing means each application closes only its first modal dialog;
            // later dialogs are left open.
            timer->stop();
            Close(dialog);
        }
    });
    timer->start();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(OnApplicationStarted)

extern "C" void closer_arm(enum CloserAction action) { g_action = action; }
extern "C" int closer_applications_seen(void) { return g_applications; }
extern "C" int closer_dialogs_closed(void) { return g_closed; }
