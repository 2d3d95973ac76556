// Carries the alarm receiver's notifications to the user-interface thread.
// The receive thread may not block and may not touch widgets, so each post
// becomes a queued event for one object, handled on the thread that owns it.
#pragma once

#include <QEvent>

#include <cstdint>

#include "zalAlarmHost.h"

class QObject;

// One notification; it carries only the message number the receiver was
// enabled with.
class AlarmMessageEvent : public QEvent {
public:
    explicit AlarmMessageEvent(std::uint32_t message);

    static QEvent::Type EventType();
    std::uint32_t Message() const { return m_message; }

private:
    std::uint32_t m_message;
};

class AlarmNotifier {
public:
    explicit AlarmNotifier(QObject* receiver);
    AlarmNotifier(const AlarmNotifier&) = delete;
    AlarmNotifier& operator=(const AlarmNotifier&) = delete;

    // What zalAlarmRcvEnable takes as its window. The receiver keeps it until
    // zalAlarmRcvDisable returns, so this object must outlive that call.
    zalWindow Window() { return &m_target; }

private:
    static void Post(void* context, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

    QObject* m_receiver;
    zalNotifyTarget m_target;
};
