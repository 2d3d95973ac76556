/*
 * Sends one record to the device with zalAlarmHostSetPara. On a nonzero result it shows the
 * caller's failure text in an error box titled "命令" over the owner.
 */
#include "config/sendcommand.h"

#include <QString>

#include "ui/qt/message_box.h"

void ReportCommandFailure(QWidget* owner, const char* failureText)
{
    ui::MessageBox(owner, QString::fromUtf8(failureText), QStringLiteral("命令"), ui::MessageIcon::Error);
}

bool SendCommand(QWidget* owner, DeviceHandle device, std::int32_t type, const void* record, std::int32_t size,
                 const char* failureText)
{
    // Only zero counts as success; any other result is reported and returns false.
    if (zalAlarmHostSetPara(device, type, record, size) == 0)
        return true;
    ReportCommandFailure(owner, failureText);
    return false;
}
