// How the command page and its programming dialog send a command and report
// a refusal: one message box with the command's failure text, the caption
// "命令" and the error icon; no retry.
#pragma once

#include <cstdint>

#include "zalAlarmHost.h"

namespace ui {
class Dialog;
}

void ReportCommandFailure(const ui::Dialog *owner, const char *failureText);

// True when the module accepted the command; a command without a record
// passes a null record and size 0.
bool SendCommand(const ui::Dialog *owner, DeviceHandle device, std::int32_t type, const void *record, std::int32_t size,
                 const char *failureText);

template <class Record>
bool SendCommand(const ui::Dialog *owner, DeviceHandle device, std::int32_t type, const Record &record,
                 const char *failureText) {
    return SendCommand(owner, device, type, &record, static_cast<std::int32_t>(sizeof record), failureText);
}
