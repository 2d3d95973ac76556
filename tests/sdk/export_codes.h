// What every export answers to a refused call, before the kit starts and
// after: one table for the Linux and the Windows tests, codes written out.
#pragma once

#include <cstdint>

#include "zalAlarmHost.h"

namespace exportcodes {

// A handle value the kit never gave out. Before init its hello, set and get give -2. After init
// they give -3. Destroying it gives -1 both times. Handle 0 gives -1 everywhere except destroy
// after init, which gives -3.
constexpr DeviceHandle kStranger = 0x1234;

// One table row: a name streamed with a failed expectation, the call to make and the code it must
// return.
struct Call {
    const char *name;
    // Holds the rows' lambdas, which capture nothing and so convert to a plain function pointer.
    int32_t (*run)();
    int32_t expected;
};

// Passes a null parameter buffer of length 0, so the rows vary only the handle and the type.
inline int32_t Set(DeviceHandle h, int32_t type) { return zalAlarmHostSetPara(h, type, nullptr, 0); }
// The same for reading: null input and output buffers, both of length 0.
inline int32_t Get(DeviceHandle h, int32_t type) { return zalAlarmHostGetPara(h, type, nullptr, 0, nullptr, 0); }
// A record buffer for the takes; its contents do not matter.
inline AlarmRcvInfo *Record() {
    // Static, so the pointer stays valid after the call and every row shares one record.
    static AlarmRcvInfo record;
    return &record;
}

// With the receiver disabled, as it is in both tables.
inline const Call kBeforeInit[] = {
    {"create with null address",
     [] {
         // Left uninitialised: with a null address the row expects -3.
         DeviceHandle h;
         return qmrCreate(nullptr, 1, &h);
     },
     -3},
    {"create with null out", [] { return qmrCreate("127.0.0.1", 1, nullptr); }, -3},
    {"destroy 0", [] { return qmrDestory(0); }, -1},
    {"destroy stranger", [] { return qmrDestory(kStranger); }, -1},
    {"hello 0", [] { return qmrHello(0); }, -1},
    {"hello stranger", [] { return qmrHello(kStranger); }, -2},
    {"set null handle", [] { return Set(0, PARA_ARM); }, -1},
    {"set 0x0FFF", [] { return Set(kStranger, 0x0FFF); }, -1},
    {"set 0x1011", [] { return Set(kStranger, 0x1011); }, -1},
    {"set negative type", [] { return Set(kStranger, -1); }, -1},
    {"set valid", [] { return Set(kStranger, PARA_ARM); }, -2},
    {"get null handle", [] { return Get(0, PARA_STATE); }, -1},
    {"get 0x1011", [] { return Get(kStranger, 0x1011); }, -1},
    {"get valid", [] { return Get(kStranger, PARA_STATE); }, -2},
    {"enable with null window", [] { return zalAlarmRcvEnable(2134, nullptr, 1225); }, -1},
    {"take into null", [] { return zalAlarmRcvInfoGet(nullptr); }, -1},
    {"take, receiver disabled", [] { return zalAlarmRcvInfoGet(Record()); }, -2},
    {"compact take into null", [] { return zalAlarmRcvInfoGetEx(nullptr, ALARM_RECORD_SIZE); }, -1},
    {"compact take, size below the head", [] { return zalAlarmRcvInfoGetEx(Record(), 37); }, -1},
    {"compact take, receiver disabled", [] { return zalAlarmRcvInfoGetEx(Record(), ALARM_HEAD_SIZE); }, -2},
    {"disable, receiver disabled", [] { return zalAlarmRcvDisable(); }, 0},
};

// After zalSdkInit the receiver is still disabled, so both takes still give -2. Only the handle
// codes move, from -2 to -3 for a stranger and from -1 to -3 for destroying handle 0.
inline const Call kAfterInit[] = {
    {"destroy 0", [] { return qmrDestory(0); }, -3},
    {"destroy stranger", [] { return qmrDestory(kStranger); }, -1},
    {"hello 0", [] { return qmrHello(0); }, -1},
    {"hello stranger", [] { return qmrHello(kStranger); }, -3},
    {"set null handle", [] { return Set(0, PARA_ARM); }, -1},
    {"set 0x1011 stranger", [] { return Set(kStranger, 0x1011); }, -1},
    {"set stranger", [] { return Set(kStranger, PARA_ARM); }, -3},
    {"get stranger", [] { return Get(kStranger, PARA_NETWORK); }, -3},
    {"take, receiver disabled", [] { return zalAlarmRcvInfoGet(Record()); }, -2},
    {"compact take, receiver disabled", [] { return zalAlarmRcvInfoGetEx(Record(), ALARM_RECORD_SIZE); }, -2},
};

} // namespace exportcodes
