// Carries the alarm receiver's notifications to the dialog's thread. The
// receive thread may not block and may not touch the dialog, so each
// notification is posted to the dialog as its message, which the dialog
// handles on its own thread (ui::Dialog::OnMessage).
#pragma once

#include <cstdint>

#include "zalAlarmHost.h"

namespace ui {
class Dialog;
}

class AlarmNotifier {
public:
    explicit AlarmNotifier(ui::Dialog &receiver);
    AlarmNotifier(const AlarmNotifier &)            = delete;
    AlarmNotifier &operator=(const AlarmNotifier &) = delete;

    // What zalAlarmRcvEnable takes as its window. The receiver keeps it until
    // zalAlarmRcvDisable returns, so this object must outlive that call.
    zalWindow Window();

private:
    ui::Dialog &m_receiver;
#ifndef _WIN32
    static void Post(void *context, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

    zalNotifyTarget m_target;
#endif
};
