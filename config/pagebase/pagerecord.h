// How a page reads and writes its record. A read goes into a scratch copy
// that replaces the page's working copy only when the read succeeds: a failed
// read must not leave zeros that a later save would send for every field the
// screen does not hold.
#pragma once

#include <cstdint>

#include "zalAlarmHost.h"

// `scratch` is what a short reply leaves in the bytes it does not cover.
template <class Record>
std::int32_t ReadPageRecord(DeviceHandle device, std::int32_t type, Record &record, Record scratch = Record{}) {
    const std::int32_t result = zalAlarmHostGetPara(device, type, nullptr, 0, &scratch, sizeof scratch);
    if (result == 0) record = scratch;
    return result;
}

template <class Record> std::int32_t WritePageRecord(DeviceHandle device, std::int32_t type, const Record &record) {
    return zalAlarmHostSetPara(device, type, &record, sizeof record);
}
