// Records the module reports and never takes: state, version and relays.
#include "arguments.h"
#include "record_fields.h"
#include "records/relay_record.h"
#include "records/state_record.h"

namespace zal::tools {

namespace {

// A byte other than 0 or 1 shows as "unknown(N)".
constexpr NamedValue kYesNo[]      = {{"no", 0}, {"yes", 1}};
// Three known communication states, 0 to 2; anything else shows as "unknown(N)".
constexpr NamedValue kCommStates[] = {
    {"normal", 0}, {"no communication", 1}, {"the alarm host does not recognise the M360", 2}};

template <std::uint8_t AlarmHostStatePara::*Field> std::string YesNo(const AlarmHostStatePara &r) {
    return NameOf(r.*Field, kYesNo);
}

// The two-byte field is combined into one mask by HostZoneMask and then listed among zones 1 to
// kHostZones.
template <std::uint8_t (AlarmHostStatePara::*Field)[2]> std::string HostZoneList(const AlarmHostStatePara &r) {
    return NumberListText(zal::records::HostZoneMask(r.*Field), zal::records::kHostZones);
}

// The single byte is itself the mask, bit 0 for zone 1, listed among zones 1 to kModuleZones.
template <std::uint8_t AlarmHostStatePara::*Field> std::string ModuleZoneList(const AlarmHostStatePara &r) {
    return NumberListText(r.*Field, zal::records::kModuleZones);
}

// Every edit is null, so these fields can be shown but never set.
constexpr RecordField<AlarmHostStatePara> kStateFields[] = {
    {"host-armed", "", YesNo<&AlarmHostStatePara::hostArmed>, nullptr},
    {"module-armed", "", YesNo<&AlarmHostStatePara::moduleArmed>, nullptr},
    {"host-bypass", "", HostZoneList<&AlarmHostStatePara::hostBypass>, nullptr},
    {"module-bypass", "", ModuleZoneList<&AlarmHostStatePara::moduleBypass>, nullptr},
    {"host-alarm", "", HostZoneList<&AlarmHostStatePara::hostAlarm>, nullptr},
    {"module-alarm", "", ModuleZoneList<&AlarmHostStatePara::moduleAlarm>, nullptr},
    {"host-fault", "", HostZoneList<&AlarmHostStatePara::hostFault>, nullptr},
    {"programming", "", YesNo<&AlarmHostStatePara::programming>, nullptr},
    {"comm-state", "", [](const AlarmHostStatePara &r) { return NameOf(r.commState, kCommStates); }, nullptr},
};

// Single-byte text up to the first zero or the end of the field; bytes that
// are not printable ASCII are shown as \xNN.
std::string VersionText(const VersionPara &r) {
    // Printable ASCII (0x20 to 0x7E) is copied as it is and every other byte is escaped, so a byte
    // 0x07 shows as "\x07" and 0xff as "\xff"; the first zero byte ends the text.
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (char c : r.text) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0) break;
        if (b >= 0x20 && b < 0x7F) {
            out += c;
        } else {
            out += std::string("\\x") + kHex[b >> 4] + kHex[b & 0xF];
        }
    }
    return out;
}

// A single read-only field showing the version text.
constexpr RecordField<VersionPara> kVersionFields[] = {{"version", "", VersionText, nullptr}};

constexpr RecordField<RelayStatePara> kRelayFields[] = {
    {"relays-on", "",
     [](const RelayStatePara &r) { return NumberListText(zal::records::RelayMask(r), zal::records::kRelays); },
     nullptr},
};

} // namespace

// Each span refers to its static table and stays valid for the whole program.
std::span<const RecordField<AlarmHostStatePara>> StateFields() { return kStateFields; }
std::span<const RecordField<VersionPara>> VersionFields() { return kVersionFields; }
std::span<const RecordField<RelayStatePara>> RelayFields() { return kRelayFields; }

} // namespace zal::tools
