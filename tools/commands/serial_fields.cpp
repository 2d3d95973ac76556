/*
 * Builds the serial record's field table. Each of its five fields is a byte holding a code that
 * indexes one of the serial record's name lists. The CodeText and CodeEdit templates, instantiated
 * per member pointer and name list, supply each row's printer and parser. SerialFields hands out
 * the static table as a span.
 */
#include "arguments.h"
#include "record_fields.h"
#include "records/serial_record.h"

namespace zal::tools {

namespace {

using zal::records::kBaudRates;
using zal::records::kDataBits;
using zal::records::kParities;
using zal::records::kPortTypes;
using zal::records::kStopBits;

// A byte field holding the code of one of `Names`.
template <std::uint8_t SerialPara::*Field, const auto &Names> std::string CodeText(const SerialPara &r) {
    return NameOf(r.*Field, Names);
}

template <std::uint8_t SerialPara::*Field, const auto &Names>
Edit<SerialPara> CodeEdit(const std::string &argument, const std::string &text) {
    // The parsed code is captured by value, so the returned edit keeps nothing from the text and
    // can be applied to any record later.
    const auto code = static_cast<std::uint8_t>(ParseNamed(argument, text, Names));
    return [code](SerialPara &r) { r.*Field = code; };
}

// The row order is the order `get` prints. The values strings are help text only: parsing is
// checked against the name lists, not against these strings.
constexpr RecordField<SerialPara> kSerialFields[] = {
    {"port-type", "RS232|RS485|RS422", CodeText<&SerialPara::portType, kPortTypes>,
     CodeEdit<&SerialPara::portType, kPortTypes>},
    {"baud", "1200|2400|4800|9600|19200|38400|57600", CodeText<&SerialPara::baudIndex, kBaudRates>,
     CodeEdit<&SerialPara::baudIndex, kBaudRates>},
    {"data-bits", "6|7|8", CodeText<&SerialPara::dataBits, kDataBits>, CodeEdit<&SerialPara::dataBits, kDataBits>},
    {"parity", "none|odd|even", CodeText<&SerialPara::parity, kParities>, CodeEdit<&SerialPara::parity, kParities>},
    {"stop-bits", "1|2", CodeText<&SerialPara::stopBits, kStopBits>, CodeEdit<&SerialPara::stopBits, kStopBits>},
};

} // namespace

std::span<const RecordField<SerialPara>> SerialFields() { return kSerialFields; }

} // namespace zal::tools
