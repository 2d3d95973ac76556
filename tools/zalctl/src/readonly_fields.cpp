// Records the module reports and never takes: state, version and relays.
#include "arguments.h"
#include "record_fields.h"

namespace zalctl {

namespace {

// Codes for a one-byte yes/no state, shown through NameOf.
constexpr NamedValue kYesNo[] = {{"no", 0}, {"yes", 1}};
constexpr NamedValue kCommStates[] = {
    {"normal", 0}, {"no communication", 1}, {"the alarm host does not recognise the M360", 2}};

// Little-endian: mask[0] is the low byte. For example {0x05, 0x01} gives 0x0105. The relay mask
// below is the other way round.
std::uint32_t TwoByteMask(const std::uint8_t (&mask)[2]) {
    return mask[0] | static_cast<std::uint32_t>(mask[1]) << 8;
}

// The template is instantiated once per member pointer, so each table entry names a plain function
// with no capture.
template <std::uint8_t AlarmHostStatePara::*Field>
std::string YesNo(const AlarmHostStatePara &r) {
    return NameOf(r.*Field, kYesNo);
}

// The host's masks are two bytes, so they list up to 16 items.
template <std::uint8_t (AlarmHostStatePara::*Field)[2]>
std::string SixteenList(const AlarmHostStatePara &r) {
    return NumberListText(TwoByteMask(r.*Field), 16);
}

// The module's masks are one byte, so they list up to 8 items.
template <std::uint8_t AlarmHostStatePara::*Field>
std::string EightList(const AlarmHostStatePara &r) {
    return NumberListText(r.*Field, 8);
}

// Every entry has a null parse, so `set` offers none of these fields. The table is reached only
// through `get state`.
constexpr RecordField<AlarmHostStatePara> kStateFields[] = {
    {"host-armed", "", YesNo<&AlarmHostStatePara::hostArmed>, nullptr},
    {"module-armed", "", YesNo<&AlarmHostStatePara::moduleArmed>, nullptr},
    {"host-bypass", "", SixteenList<&AlarmHostStatePara::hostBypass>, nullptr},
    {"module-bypass", "", EightList<&AlarmHostStatePara::moduleBypass>, nullptr},
    {"host-alarm", "", SixteenList<&AlarmHostStatePara::hostAlarm>, nullptr},
    {"module-alarm", "", EightList<&AlarmHostStatePara::moduleAlarm>, nullptr},
    {"host-fault", "", SixteenList<&AlarmHostStatePara::hostFault>, nullptr},
    {"programming", "", YesNo<&AlarmHostStatePara::programming>, nullptr},
    {"comm-state", "", [](const AlarmHostStatePara &r) { return NameOf(r.commState, kCommStates); },
     nullptr},
};

// Single-byte text up to the first zero or the end of the field; bytes that
// are not printable ASCII are shown as \xNN.
std::string VersionText(const VersionPara &r) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (char c : r.text) {
        const auto b = static_cast<unsigned char>(c);
        // A zero ends the text. Without one, all bytes of the field are shown.
        if (b == 0) break;
        if (b >= 0x20 && b < 0x7F) {
            out += c;
        } else {
            // The high nibble comes first: byte 0x1B becomes the four characters \x1b.
            out += std::string("\\x") + kHex[b >> 4] + kHex[b & 0xF];
        }
    }
    return out;
}

constexpr RecordField<VersionPara> kVersionFields[] = {{"version", "", VersionText, nullptr}};

// Big-endian: relays 9-16 in the first byte, 1-8 in the second.
constexpr RecordField<RelayStatePara> kRelayFields[] = {
    {"relays-on", "",
     [](const RelayStatePara &r) {
         // For example mask {0x01, 0x02} gives 0x0102.
         return NumberListText(static_cast<std::uint32_t>(r.mask[0]) << 8 | r.mask[1], 16);
     },
     nullptr},
};

}  // namespace

// The spans view static tables, so they stay valid for the whole run.
std::span<const RecordField<AlarmHostStatePara>> StateFields() { return kStateFields; }
std::span<const RecordField<VersionPara>> VersionFields() { return kVersionFields; }
std::span<const RecordField<RelayStatePara>> RelayFields() { return kRelayFields; }

}  // namespace zalctl
