/*
 * Describes the editable fields of AlarmHostPara as a constant table in which each entry gives a
 * field name, a help text, a function that shows the field's current value and a function that
 * turns command-line text into an Edit. The text is checked when the Edit is built, so bad input
 * throws ArgumentError before any record is changed. The returned lambda captures only the checked
 * value and writes it into a record when it is applied. Templates over member pointers let one
 * function serve every byte field of the same shape. AlarmHostFields hands the table out as a
 * span.
 */
#include <algorithm>
#include <array>
#include <iterator>

#include "arguments.h"
#include "record_fields.h"
#include "records/alarm_host_record.h"

namespace zal::tools {

namespace {

using zal::records::kHostCodeDigits;
using zal::records::kInputTerminals;
using zal::records::kOperationCodeDigits;
using zal::records::kOutputTerminals;

// Used only for showing switch fields through NameOf; parsing goes through ParseOnOff, which has
// its own table.
constexpr NamedValue kOnOff[] = {{"off", 0}, {"on", 1}};
// The record's names, then an ASCII name to type for 枫叶 (printed as 枫叶).
constexpr auto kHostTypes = [] {
    // The array is one entry longer than the record's table so the ASCII "maple" entry fits at the
    // end; the lambda runs at compile time. With N entries in the record's table, indices 0 to N-1
    // are copied and index N holds maple, which lets ParseNamed match "maple" as well as the
    // numeric code.
    std::array<NamedValue, std::size(zal::records::kHostTypes) + 1> names{};
    std::ranges::copy(zal::records::kHostTypes, names.begin());
    names.back() = {"maple", HOST_MAPLE};
    return names;
}();
// A stored value that is not in this table shows as "unknown(N)".
constexpr NamedValue kZoneTypes[] = {
    {"none", 0}, {"instant", ZONE_INSTANT}, {"24h", ZONE_24H}, {"delayed", ZONE_DELAYED}};
// A to E map to 0 to 4, so "c" (case is ignored by ParseNamed) gives 2.
constexpr NamedValue kModes[] = {{"A", 0}, {"B", 1}, {"C", 2}, {"D", 3}, {"E", 4}};

// Produces "1=instant, 2=none, ..." over all kInputTerminals entries, numbering terminals from 1
// while the array index starts at 0.
std::string ZoneTypes(const AlarmHostPara &r) {
    std::string out;
    for (int t = 0; t < kInputTerminals; ++t) {
        if (t > 0) out += ", ";
        out += std::to_string(t + 1) + "=" + NameOf(r.zoneType[t], kZoneTypes);
    }
    return out;
}

// Same shape as ZoneTypes for output terminals; each delay is printed as a plain decimal number of
// seconds.
std::string OutputDelays(const AlarmHostPara &r) {
    std::string out;
    for (int t = 0; t < kOutputTerminals; ++t) {
        const std::uint16_t delay = r.outputDelay[t];
        if (t > 0) out += ", ";
        out += std::to_string(t + 1) + "=" + std::to_string(delay);
    }
    return out;
}

// A byte field set from a number in [Low, High].
template <std::uint8_t AlarmHostPara::*Field, int Low, int High>
Edit<AlarmHostPara> ByteEdit(const std::string &argument, const std::string &text) {
    // The range is checked before narrowing, so with the bounds used here (0-15 and 0-255) the
    // cast keeps the value unchanged.
    const auto value = static_cast<std::uint8_t>(ParseNumber(argument, text, Low, High));
    // The lambda holds the parsed number, not the text, so applying the edit cannot fail.
    return [value](AlarmHostPara &r) { r.*Field = value; };
}

// A byte field set to 1 for "on" and 0 for "off".
template <std::uint8_t AlarmHostPara::*Field>
Edit<AlarmHostPara> SwitchEdit(const std::string &argument, const std::string &text) {
    // ParseOnOff accepts "on"/"off" or "1"/"0", ASCII case ignored.
    const std::uint8_t value = ParseOnOff(argument, text) ? 1 : 0;
    return [value](AlarmHostPara &r) { r.*Field = value; };
}

template <std::uint8_t AlarmHostPara::*Field> std::string SwitchText(const AlarmHostPara &r) {
    return NameOf(r.*Field, kOnOff);
}

template <std::uint8_t AlarmHostPara::*Field> std::string NumberText(const AlarmHostPara &r) {
    return std::to_string(r.*Field);
}

constexpr RecordField<AlarmHostPara> kAlarmHostFields[] = {
    {"host-code", "six digits", zal::records::HostCodeText,
     [](const std::string &argument, const std::string &text) -> Edit<AlarmHostPara> {
         // Called only to check the text; the returned digits are dropped and StoreHostCode
         // receives the original text. Passing kHostCodeDigits as both minimum and maximum demands
         // exactly that many digits.
         ParseDigits(argument, text, kHostCodeDigits, kHostCodeDigits);
         return [text](AlarmHostPara &r) { zal::records::StoreHostCode(r, text); };
     }},
    {"operation-code", "up to eight digits", zal::records::OperationCodeText,
     [](const std::string &argument, const std::string &text) -> Edit<AlarmHostPara> {
         // The minimum of 0 lets an empty text pass, which is then handed to StoreOperationCode as
         // it is.
         ParseDigits(argument, text, 0, kOperationCodeDigits);
         return [text](AlarmHostPara &r) { zal::records::StoreOperationCode(r, text); };
     }},
    {"alarm-link", "on|off", SwitchText<&AlarmHostPara::alarmLink>, SwitchEdit<&AlarmHostPara::alarmLink>},
    {"host-address", "0-15", NumberText<&AlarmHostPara::hostAddress>, ByteEdit<&AlarmHostPara::hostAddress, 0, 15>},
    {"module-address", "0-255", NumberText<&AlarmHostPara::moduleAddress>,
     ByteEdit<&AlarmHostPara::moduleAddress, 0, 255>},
    {"nc-inputs", "input terminals 1-8 that are normally closed, e.g. 1,3 or none",
     [](const AlarmHostPara &r) { return NumberListText(r.inputNcMask, kInputTerminals); },
     [](const std::string &argument, const std::string &text) -> Edit<AlarmHostPara> {
         // ParseNumberList sets bit k-1 for terminal k, so "1,3" gives mask 5 and "none" gives 0.
         const auto mask = static_cast<std::uint8_t>(ParseNumberList(argument, text, kInputTerminals));
         return [mask](AlarmHostPara &r) { r.inputNcMask = mask; };
     }},
    {"host-type", "CK|dsc|bosch|OMNI|枫叶 (maple)|IT100",
     [](const AlarmHostPara &r) { return NameOf(r.hostType, kHostTypes); },
     [](const std::string &argument, const std::string &text) -> Edit<AlarmHostPara> {
         // With orValue set, a host type may be given by name (ASCII case ignored) or by its
         // numeric code.
         const auto type = static_cast<std::uint8_t>(ParseNamed(argument, text, kHostTypes, true));
         return [type](AlarmHostPara &r) { r.hostType = type; };
     }},
    {"upload-interval", "0-255 seconds, 0 = upload once", NumberText<&AlarmHostPara::uploadInterval>,
     ByteEdit<&AlarmHostPara::uploadInterval, 0, 255>},
    {"zone-type", "N=none|instant|24h|delayed for input terminal N 1-8, comma-separated", ZoneTypes,
     [](const std::string &argument, const std::string &text) -> Edit<AlarmHostPara> {
         // Every item is parsed and checked before the edit exists, so one bad item rejects the
         // whole argument. The edit touches only the terminals named and leaves the others as they
         // were.
         std::vector<std::pair<int, std::uint8_t>> types;
         for (const Assignment &a : ParseAssignments(argument, text, kInputTerminals)) {
             types.emplace_back(a.number, static_cast<std::uint8_t>(ParseNamed(argument, a.value, kZoneTypes)));
         }
         return [types](AlarmHostPara &r) {
             // Items are applied in order, so for "1=instant,1=24h" terminal 1 ends as 24h.
             // ParseAssignments keeps numbers in [1, kInputTerminals], so terminal - 1 is a valid
             // index.
             for (const auto &[terminal, type] : types) r.zoneType[terminal - 1] = type;
         };
     }},
    {"delay-time", "1-300 seconds", [](const AlarmHostPara &r) { return std::to_string(r.delayTime); },
     [](const std::string &argument, const std::string &text) -> Edit<AlarmHostPara> {
         // The range 1-300 does not fit a byte, hence the 16-bit value.
         const auto seconds = static_cast<std::uint16_t>(ParseNumber(argument, text, 1, 300));
         return [seconds](AlarmHostPara &r) { r.delayTime = seconds; };
     }},
    {"buzzer", "on|off", SwitchText<&AlarmHostPara::buzzerEnable>, SwitchEdit<&AlarmHostPara::buzzerEnable>},
    {"mode", "A-E", [](const AlarmHostPara &r) { return NameOf(r.mode, kModes); },
     [](const std::string &argument, const std::string &text) -> Edit<AlarmHostPara> {
         const auto mode = static_cast<std::uint8_t>(ParseNamed(argument, text, kModes));
         return [mode](AlarmHostPara &r) { r.mode = mode; };
     }},
    {"fault-upload", "on|off", SwitchText<&AlarmHostPara::faultUpload>, SwitchEdit<&AlarmHostPara::faultUpload>},
    {"output-delay", "N=0-3600 seconds for output terminal N 1-16, comma-separated", OutputDelays,
     [](const std::string &argument, const std::string &text) -> Edit<AlarmHostPara> {
         // Same pattern as zone-type: all items are checked first, and each delay must be 0-3600
         // seconds.
         std::vector<std::pair<int, std::uint16_t>> delays;
         for (const Assignment &a : ParseAssignments(argument, text, kOutputTerminals)) {
             delays.emplace_back(a.number, static_cast<std::uint16_t>(ParseNumber(argument, a.value, 0, 3600)));
         }
         return [delays](AlarmHostPara &r) {
             // A later item for the same terminal overrides an earlier one; unnamed terminals keep
             // their delays.
             for (const auto &[terminal, seconds] : delays) r.outputDelay[terminal - 1] = seconds;
         };
     }},
};

} // namespace

// The span refers to the static table, so it stays valid for the whole program.
std::span<const RecordField<AlarmHostPara>> AlarmHostFields() { return kAlarmHostFields; }

} // namespace zal::tools
