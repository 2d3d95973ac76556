#include "dispatch.h"

#include "frame_codec.h"
#include "zalAlarmHost.h"

namespace zal {
namespace {

using namespace frame;

struct Entry {
    Route set;
    Route get;
};

constexpr Route kNo{Payload::NoExchange, 0};
constexpr Route Rec(uint32_t command) { return {Payload::Record, command}; }
constexpr Route Bare(uint32_t command) { return {Payload::None, command}; }
// A read carries no payload; its reply fills the caller's record, of exactly
// the record's size, or any length for the version text.
constexpr Route Read(uint32_t command, size_t record) { return {Payload::None, command, record}; }

constexpr Entry kTable[] = {
    /* PARA_ARM           */ {Rec(CMD_ARM), kNo},
    /* PARA_DISARM        */ {Rec(CMD_DISARM), kNo},
    /* PARA_BYPASS        */ {Rec(CMD_BYPASS), kNo},
    /* PARA_RESET         */ {Bare(CMD_RESET), kNo},
    /* PARA_PROGRAM_ENTER */ {Bare(CMD_PROGRAM_ENTER), kNo},
    /* PARA_PROGRAM_DATA  */ {Rec(CMD_PROGRAM_DATA), kNo},
    /* PARA_PROGRAM_EXIT  */ {Bare(CMD_PROGRAM_EXIT), kNo},
    /* PARA_ALARM_CLEAR   */ {Rec(CMD_ALARM_CLEAR), kNo},
    /* PARA_NETWORK       */ {Rec(CMD_SET_NETWORK), Read(CMD_GET_NETWORK, sizeof(NetworkPara))},
    /* PARA_ALARMHOST     */ {Rec(CMD_SET_ALARMHOST), Read(CMD_GET_ALARMHOST, sizeof(AlarmHostPara))},
    /* PARA_SERIAL        */ {Rec(CMD_SET_SERIAL), Read(CMD_GET_SERIAL, sizeof(SerialPara))},
    /* PARA_STATE         */ {kNo, Read(CMD_GET_STATE, sizeof(AlarmHostStatePara))},
    /* PARA_FACTORY_RESET */ {Rec(CMD_FACTORY_RESET), kNo},
    /* PARA_ALARM_OUTPUT  */ {Rec(CMD_ALARM_OUTPUT), kNo},
    /* PARA_REBOOT        */ {Bare(CMD_REBOOT), kNo},
    /* PARA_VERSION       */ {kNo, Read(CMD_GET_VERSION, kSomeRecord)},
    /* PARA_RELAY_STATE   */ {kNo, Read(CMD_GET_RELAY_STATE, sizeof(RelayStatePara))},
};
static_assert(sizeof kTable / sizeof kTable[0] == PARA_RELAY_STATE - PARA_ARM + 1);

} // namespace

Route SetRoute(int32_t type) { return kTable[type - kFirstType].set; }
Route GetRoute(int32_t type) { return kTable[type - kFirstType].get; }

} // namespace zal
