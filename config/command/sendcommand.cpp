/*
 * Sends a command record with zalAlarmHostSetPara and shows the failure box on any nonzero result.
 */
#include "config/command/sendcommand.h"

#include "ui/message_box.h"

void ReportCommandFailure(const ui::Dialog *owner, const char *failureText) {
    ui::ShowMessageBox(owner, failureText, "命令", ui::MessageIcon::Error);
}

bool SendCommand(const ui::Dialog *owner, DeviceHandle device, std::int32_t type, const void *record, std::int32_t size,
                 const char *failureText) {
    // Only a result of 0 counts as accepted.
    if (zalAlarmHostSetPara(device, type, record, size) == 0) return true;
    ReportCommandFailure(owner, failureText);
    return false;
}
