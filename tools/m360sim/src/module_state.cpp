/*
 * Holds the simulated module's records and turns each command code with its payload into a
 * ModuleReply. HandleCommand dispatches by command. Setters copy a fixed-size record out of the
 * payload and refuse a short one with kStatusBadRecord. Getters answer with the record's raw
 * bytes. Commands that change state also return an event for the caller to report. FactoryDefaults
 * gives the starting records and is reused by the factory reset.
 */
#include "m360sim/module_state.h"

#include <cstring>
#include <iterator>

#include "frame_codec.h"

namespace m360sim {
namespace {

using namespace zal::frame;

// Valid 1-based ranges: host zones 1..16 and module zones 1..8 for bypass, and alarm-output
// channels 1..16.
constexpr int kHostZones   = 16;
constexpr int kModuleZones = 8;
constexpr int kRelays      = 16;

// Gives nullopt when the payload is shorter than the record, and ignores any extra bytes. Copying
// through memcpy reads the bytes without relying on the buffer's alignment.
template <typename Record> std::optional<Record> ReadRecord(std::span<const uint8_t> payload) {
    if (payload.size() < sizeof(Record)) return std::nullopt;
    Record r;
    std::memcpy(&r, payload.data(), sizeof r);
    return r;
}

template <typename Record> std::vector<uint8_t> Bytes(const Record &r) {
    const auto *p = reinterpret_cast<const uint8_t *>(&r);
    return {p, p + sizeof r};
}

ModuleReply Refused(uint16_t status) { return ModuleReply{true, status, {}, std::nullopt}; }
ModuleReply Done() { return ModuleReply{}; }
ModuleReply Done(ModuleEvent event) { return ModuleReply{true, 0, {}, event}; }
template <typename Record> ModuleReply Give(const Record &r) { return ModuleReply{true, 0, Bytes(r), std::nullopt}; }

// On a short payload the stored record stays as it was; otherwise the whole record is replaced at
// once.
template <typename Record> ModuleReply Store(Record &into, std::span<const uint8_t> payload) {
    auto r = ReadRecord<Record>(payload);
    if (!r) return Refused(kStatusBadRecord);
    into = *r;
    return Done();
}

bool ValidTarget(int32_t target) { return target == TARGET_ALARM_HOST || target == TARGET_M360; }

// Bit b lives in byte b/8 at position b%8, so bit 9 sets 0x02 in mask[1]. Bits are only ever set
// here, never cleared.
void SetBit(uint8_t *mask, int bit) { mask[bit / 8] = uint8_t(mask[bit / 8] | 1u << (bit % 8)); }

ModuleReply ArmOrDisarm(ModuleRecords &m, bool arm, std::span<const uint8_t> payload) {
    auto t = ReadRecord<TargetPara>(payload);
    if (!t || !ValidTarget(t->target)) return Refused(kStatusBadRecord);
    (t->target == TARGET_ALARM_HOST ? m.state.hostArmed : m.state.moduleArmed) = arm ? 1 : 0;
    return Done({arm ? ModuleEvent::Kind::Arm : ModuleEvent::Kind::Disarm});
}

ModuleReply Bypass(ModuleRecords &m, std::span<const uint8_t> payload) {
    auto b = ReadRecord<BypassPara>(payload);
    if (!b || !ValidTarget(b->target)) return Refused(kStatusBadRecord);
    // Host zones run to 16 over the hostBypass bytes, and module zones to 8 in the single
    // moduleBypass byte.
    const int zones = b->target == TARGET_ALARM_HOST ? kHostZones : kModuleZones;
    if (b->zone < 1 || b->zone > zones) return Refused(kStatusBadRecord);
    SetBit(b->target == TARGET_ALARM_HOST ? m.state.hostBypass : &m.state.moduleBypass, b->zone - 1);
    // Zone 3 is bit 2, so the reported mask is 1u << 2 = 4.
    return Done({ModuleEvent::Kind::Bypass, 1u << (b->zone - 1)});
}

ModuleReply AlarmClear(ModuleRecords &m, std::span<const uint8_t> payload) {
    auto t = ReadRecord<TargetPara>(payload);
    if (!t || !ValidTarget(t->target)) return Refused(kStatusBadRecord);
    // The host's alarms are a byte array cleared whole; the module's alarms are one field.
    if (t->target == TARGET_ALARM_HOST) {
        std::memset(m.state.hostAlarm, 0, sizeof m.state.hostAlarm);
    } else {
        m.state.moduleAlarm = 0;
    }
    return Done({ModuleEvent::Kind::AlarmClear});
}

// A reset of the panel clears what it latched: alarms and faults.
ModuleReply Reset(ModuleRecords &m) {
    // Arm state, bypasses and relays are left alone, and no event is reported.
    std::memset(m.state.hostAlarm, 0, sizeof m.state.hostAlarm);
    m.state.moduleAlarm = 0;
    std::memset(m.state.hostFault, 0, sizeof m.state.hostFault);
    return Done();
}

ModuleReply SetProgramming(ModuleRecords &m, bool on) {
    m.state.programming = on ? 1 : 0;
    if (on) return Done({ModuleEvent::Kind::ProgramEnter});
    return Done();
}

ModuleReply AlarmOutput(ModuleRecords &m, std::span<const uint8_t> payload) {
    auto o = ReadRecord<AlarmOutputPara>(payload);
    // Action 0 turns the relay off and 1 turns it on. Any other action, or a channel outside
    // 1..16, is refused.
    if (!o || o->channel < 1 || o->channel > kRelays || o->action > 1) return Refused(kStatusBadRecord);
    SetRelay(m.relays, o->channel, o->action == 1);
    // The event is reported for either action; channel 2 gives the mask 2.
    return Done({ModuleEvent::Kind::AlarmOutput, 1u << (o->channel - 1)});
}

// Everything but the firmware's version goes back to defaults; mode 1 keeps
// the network record so that the module stays reachable.
ModuleReply FactoryReset(ModuleRecords &m, std::span<const uint8_t> payload) {
    auto f = ReadRecord<FactoryResetPara>(payload);
    // Only modes 0 and 1 exist; anything else leaves the records untouched.
    if (!f || (f->resetMode != 0 && f->resetMode != 1)) return Refused(kStatusBadRecord);
    ModuleRecords fresh = FactoryDefaults();
    fresh.version       = std::move(m.version);
    if (f->resetMode == 1) fresh.network = m.network;
    // Arm, bypass, alarm and relay state all come back as FactoryDefaults leaves them.
    m = std::move(fresh);
    return Done();
}

} // namespace

ModuleRecords FactoryDefaults() {
    ModuleRecords m{};
    m.network = NetworkPara{{192, 168, 78, 170},
                            {255, 255, 255, 0},
                            {192, 168, 78, 1},
                            3721,
                            {0x02, 0x4D, 0x33, 0x36, 0x30, 0x01},
                            {192, 168, 78, 100},
                            2134};

    AlarmHostPara &a          = m.alarmHost;
    const uint8_t hostCode[6] = {1, 2, 3, 4, 5, 6};
    std::memcpy(a.hostCode, hostCode, sizeof hostCode);
    // The array is filled with the empty marker first, so bytes past the four-digit code stay
    // marked empty.
    std::memset(a.operationCode, OPERATION_CODE_EMPTY, sizeof a.operationCode);
    const uint8_t operationCode[4] = {1, 2, 3, 4};
    std::memcpy(a.operationCode, operationCode, sizeof operationCode);
    a.alarmLink      = 1;
    a.hostAddress    = 0;
    a.moduleAddress  = 1;
    a.inputNcMask    = 0;
    a.hostType       = HOST_CK;
    a.uploadInterval = 30;
    // Every zone is instant except index 7, the eighth zone, which is 24-hour.
    std::memset(a.zoneType, ZONE_INSTANT, sizeof a.zoneType);
    a.zoneType[7]    = ZONE_24H;
    a.delayTime      = 30;
    a.buzzerEnable   = 1;
    a.mode           = 0;
    a.faultUpload    = 1;
    a.outputDelay[0] = 180; // siren on terminal 1

    m.serial = SerialPara{2, 3, 3, 0, 1}; // RS485, 9600 bit/s, 8N1
    // Drops the text's terminating null, so the version payload holds only the characters.
    m.version.assign(std::begin(kDefaultVersionText), std::end(kDefaultVersionText) - 1);
    return m;
}

ModuleReply HandleCommand(ModuleRecords &m, uint32_t command, std::span<const uint8_t> payload) {
    switch (command) {
    case CMD_ARM:
        return ArmOrDisarm(m, true, payload);
    case CMD_DISARM:
        return ArmOrDisarm(m, false, payload);
    case CMD_BYPASS:
        return Bypass(m, payload);
    case CMD_RESET:
        return Reset(m);
    case CMD_PROGRAM_ENTER:
        return SetProgramming(m, true);
    case CMD_PROGRAM_DATA:
        // Programming data is only checked for length and then discarded.
        return payload.size() < sizeof(ProgramDataPara) ? Refused(kStatusBadRecord) : Done();
    case CMD_PROGRAM_EXIT:
        return SetProgramming(m, false);
    case CMD_ALARM_CLEAR:
        return AlarmClear(m, payload);
    case CMD_SET_NETWORK:
        return Store(m.network, payload);
    case CMD_SET_ALARMHOST:
        return Store(m.alarmHost, payload);
    case CMD_SET_SERIAL:
        return Store(m.serial, payload);
    case CMD_GET_NETWORK:
        return Give(m.network);
    case CMD_GET_ALARMHOST:
        return Give(m.alarmHost);
    case CMD_GET_SERIAL:
        return Give(m.serial);
    case CMD_GET_STATE:
        return Give(m.state);
    case CMD_GET_RELAY_STATE:
        return Give(m.relays);
    case CMD_GET_VERSION:
        // The version is answered as the stored bytes as they are, not as a fixed-size record.
        return ModuleReply{true, 0, m.version, std::nullopt};
    case CMD_FACTORY_RESET:
        return FactoryReset(m, payload);
    case CMD_ALARM_OUTPUT:
        return AlarmOutput(m, payload);
    case CMD_REBOOT:
    case CMD_KEEPALIVE:
    case CMD_LOGIN:
        return Done();
    case CMD_LOGOUT:
        // Logout answers with the first field false and with no status, payload or event.
        return ModuleReply{false, 0, {}, std::nullopt};
    default:
        return Refused(kStatusUnknownCommand);
    }
}

bool RelayOn(const RelayStatePara &relays, int k) {
    // mask[0] is the high byte, so relay 1 is bit 0 of mask[1] and relay 9 is bit 0 of mask[0]. k
    // is taken as 1..16 without a check.
    const unsigned mask = unsigned(relays.mask[0]) << 8 | relays.mask[1];
    return (mask >> (k - 1) & 1u) != 0;
}

void SetRelay(RelayStatePara &relays, int k, bool on) {
    unsigned mask  = unsigned(relays.mask[0]) << 8 | relays.mask[1];
    // Example: with mask bytes {0x00, 0x00}, turning relay 2 on gives 0x0002, stored as mask[1] =
    // 0x02. Turning it off clears only that bit.
    mask           = on ? mask | 1u << (k - 1) : mask & ~(1u << (k - 1));
    relays.mask[0] = uint8_t(mask >> 8);
    relays.mask[1] = uint8_t(mask);
}

} // namespace m360sim
