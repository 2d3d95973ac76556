/*
 * Opens a device on the loopback address at modulePort and sends arm, a bypass, an alarm output,
 * disarm and alarm clear, then closes the device. The results of the sends are ignored; only a
 * failed open returns false.
 */
#include "picture_session.h"

#include "zalAlarmHost.h"

namespace shots {

bool CauseAlarms(std::uint16_t modulePort) {
    DeviceHandle handle = 0;
    if (qmrCreate("127.0.0.1", static_cast<std::int32_t>(modulePort), &handle) != 0) return false;
    TargetPara host{0};
    BypassPara zone{0, 3};
    AlarmOutputPara output{2, 1};
    zalAlarmHostSetPara(handle, PARA_ARM, &host, sizeof host);
    zalAlarmHostSetPara(handle, PARA_BYPASS, &zone, sizeof zone);
    zalAlarmHostSetPara(handle, PARA_ALARM_OUTPUT, &output, sizeof output);
    zalAlarmHostSetPara(handle, PARA_DISARM, &host, sizeof host);
    zalAlarmHostSetPara(handle, PARA_ALARM_CLEAR, &host, sizeof host);
    qmrDestory(handle);
    return true;
}

} // namespace shots
