/*
 * Describes the serial record's five byte fields for `get serial` and `set serial`. Each field
 * stores a code, and one NamedValue table per field maps that code to the text users type.
 * CodeText and CodeEdit are instantiated on the same member pointer and table, so a field's
 * printer and parser share one mapping.
 */
#include "arguments.h"
#include "record_fields.h"

namespace zalctl {

namespace {

// Port types are numbered from 1, while baud codes are numbered from 0: for example --baud 9600
// stores code 3.
constexpr NamedValue kPortTypes[] = {{"RS232", 1}, {"RS485", 2}, {"RS422", 3}};
constexpr NamedValue kBauds[] = {{"1200", 0},  {"2400", 1},  {"4800", 2}, {"9600", 3},
                                 {"19200", 4}, {"38400", 5}, {"57600", 6}};
constexpr NamedValue kDataBits[] = {{"6", 1}, {"7", 2}, {"8", 3}};
constexpr NamedValue kParities[] = {{"none", 0}, {"odd", 1}, {"even", 2}};
constexpr NamedValue kStopBits[] = {{"1", 1}, {"2", 2}};

// A byte field holding the code of one of `Names`. Baud rates and bit counts
// are typed as themselves, never as their codes.
template <std::uint8_t SerialPara::*Field, const auto &Names>
std::string CodeText(const SerialPara &r) {
    return NameOf(r.*Field, Names);
}

template <std::uint8_t SerialPara::*Field, const auto &Names>
Edit<SerialPara> CodeEdit(const std::string &argument, const std::string &text) {
    // The text is parsed once, when the edit is made. The returned edit only stores the code, so
    // applying it cannot fail.
    const auto code = static_cast<std::uint8_t>(ParseNamed(argument, text, Names));
    return [code](SerialPara &r) { r.*Field = code; };
}

constexpr RecordField<SerialPara> kSerialFields[] = {
    {"port-type", "RS232|RS485|RS422", CodeText<&SerialPara::portType, kPortTypes>,
     CodeEdit<&SerialPara::portType, kPortTypes>},
    {"baud", "1200|2400|4800|9600|19200|38400|57600", CodeText<&SerialPara::baudIndex, kBauds>,
     CodeEdit<&SerialPara::baudIndex, kBauds>},
    {"data-bits", "6|7|8", CodeText<&SerialPara::dataBits, kDataBits>,
     CodeEdit<&SerialPara::dataBits, kDataBits>},
    {"parity", "none|odd|even", CodeText<&SerialPara::parity, kParities>,
     CodeEdit<&SerialPara::parity, kParities>},
    {"stop-bits", "1|2", CodeText<&SerialPara::stopBits, kStopBits>,
     CodeEdit<&SerialPara::stopBits, kStopBits>},
};

}  // namespace

std::span<const RecordField<SerialPara>> SerialFields() { return kSerialFields; }

}  // namespace zalctl
