#include "demo/alarmnotifier.h"

#include <QCoreApplication>

AlarmMessageEvent::AlarmMessageEvent(std::uint32_t message) : QEvent(EventType()), m_message(message) {}

QEvent::Type AlarmMessageEvent::EventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

AlarmNotifier::AlarmNotifier(QObject* receiver) : m_receiver(receiver), m_target{&AlarmNotifier::Post, this} {}

void AlarmNotifier::Post(void* context, std::uint32_t message, std::uintptr_t, std::intptr_t)
{
    // postEvent is safe from any thread and returns at once.
    QCoreApplication::postEvent(static_cast<AlarmNotifier*>(context)->m_receiver, new AlarmMessageEvent(message));
}
