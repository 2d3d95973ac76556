// Alarm records for the tests: zeroed, on the heap (262182 bytes each), with
// helpers to place little-endian layouts in the data area.
#pragma once

#include <cstring>
#include <memory>

#include "zalAlarmHost.h"

inline std::unique_ptr<AlarmRcvInfo> NewRecord(std::uint8_t kind = ALARM_KIND_DATA13, std::uint32_t code = 0) {
    auto r  = std::make_unique<AlarmRcvInfo>();
    r->kind = kind;
    r->code = code;
    return r;
}

template <typename T> void PutData(AlarmRcvInfo &r, std::size_t offset, const T &value) {
    std::memcpy(r.data + offset, &value, sizeof value);
}
