/*
 * On Windows the receiver gets the dialog's native window directly. Elsewhere it gets a target
 * that points at this object, whose Post forwards each message number to the dialog.
 */
#include "demo/alarmnotifier.h"

#include "ui/dialog.h"

#ifdef _WIN32

AlarmNotifier::AlarmNotifier(ui::Dialog &receiver) : m_receiver(receiver) {}

// The receiver posts its window message straight to the dialog's window.
zalWindow AlarmNotifier::Window() { return m_receiver.NativeWindow(); }

#else

// m_target pairs Post with this, so each callback arrives with this object as its context.
AlarmNotifier::AlarmNotifier(ui::Dialog &receiver) : m_receiver(receiver), m_target{&AlarmNotifier::Post, this} {}

zalWindow AlarmNotifier::Window() { return &m_target; }

void AlarmNotifier::Post(void *context, std::uint32_t message, std::uintptr_t, std::intptr_t) {
    // Only the message number is forwarded; wParam and lParam are dropped.
    static_cast<AlarmNotifier *>(context)->m_receiver.Post(message);
}

#endif
