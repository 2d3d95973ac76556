/*
 * Tests the field tables: each table lists the named fields of one record, with a print function
 * and, for editable fields, a parse function that returns an edit to apply to a record. Printed
 * prints one field by name; Apply parses "--name" with its text and runs the resulting edit, as
 * the set command does; FieldLines prints every field as "name: value" lines. The tests check
 * formats, that edits change only their own field, that printed text parses back, and which input
 * is refused.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "arguments.h"
#include "record_fields.h"

using namespace zal::tools;

namespace {

// The printed value of one field.
template <typename Record>
std::string Printed(const Record &r, std::span<const RecordField<Record>> fields, const std::string &name) {
    for (const auto &f : fields) {
        if (name == f.name) return f.print(r);
    }
    // The failure is recorded and the test goes on with an empty value.
    ADD_FAILURE() << "no field " << name;
    return {};
}

// Applies `--name text` to `r` as `set` does.
template <typename Record>
void Apply(Record &r, std::span<const RecordField<Record>> fields, const std::string &name, const std::string &text) {
    for (const auto &f : fields) {
        if (name == f.name) {
            // Read-only fields have no parse; a failing ASSERT here returns only from Apply, not
            // from the test.
            ASSERT_NE(f.parse, nullptr) << name;
            // The "--" prefix puts the option's name into error messages; the returned edit is
            // then called on `r`.
            f.parse("--" + name, text)(r);
            return;
        }
    }
    ADD_FAILURE() << "no field " << name;
}

} // namespace

TEST(NetworkFields, PrintsAddressesDottedAndMacAsHex) {
    const NetworkPara r{{192, 168, 78, 170},
                        {255, 255, 255, 0},
                        {192, 168, 78, 1},
                        3721,
                        {0x02, 0x4D, 0x33, 0x36, 0x30, 0xAB},
                        {10, 0, 0, 5},
                        2134};
    EXPECT_EQ(FieldLines(r, NetworkFields()),
              "ip: 192.168.78.170\nmask: 255.255.255.0\ngateway: 192.168.78.1\nport: 3721\n"
              "mac: 02:4d:33:36:30:ab\nremote-ip: 10.0.0.5\nremote-port: 2134\n");
}

TEST(NetworkFields, EditsChangeOnlyTheirField) {
    NetworkPara r{};
    // Filling every byte with 0x11 means any byte an edit touches by mistake differs from
    // `expected`.
    std::memset(&r, 0x11, sizeof r);
    NetworkPara expected = r;
    Apply(r, NetworkFields(), "gateway", "10.1.2.3");
    Apply(r, NetworkFields(), "remote-port", "65535");
    const std::uint8_t gateway[4] = {10, 1, 2, 3};
    std::memcpy(expected.gateway, gateway, 4);
    expected.remotePort = 65535;
    EXPECT_EQ(std::memcmp(&r, &expected, sizeof r), 0);
    // Port 0 and a three-part address are refused.
    EXPECT_THROW(Apply(r, NetworkFields(), "port", "0"), ArgumentError);
    EXPECT_THROW(Apply(r, NetworkFields(), "ip", "1.2.3"), ArgumentError);
}

TEST(AlarmHostFields, PrintsCodesAsDigitsAndTypesByName) {
    AlarmHostPara r{};
    // Each byte prints as its decimal number, so {1, 2, 12, 0, 5, 6} prints "1" "2" "12" "0" "5"
    // "6", which is "1212056".
    const std::uint8_t hostCode[6] = {1, 2, 12, 0, 5, 6};
    std::memcpy(r.hostCode, hostCode, 6);
    // Bytes of 0x7F are skipped when printing, so this prints "987".
    const std::uint8_t op[8] = {9, 8, 0x7F, 7, 0x7F, 0x7F, 0x7F, 0x7F};
    std::memcpy(r.operationCode, op, 8);
    r.alarmLink       = 1;
    // 0x81 sets bits 0 and 7, which are inputs 1 and 8.
    r.inputNcMask     = 0x81;
    r.hostType        = HOST_MAPLE;
    r.zoneType[0]     = ZONE_INSTANT;
    r.zoneType[1]     = ZONE_24H;
    r.zoneType[2]     = ZONE_DELAYED;
    // A code outside the known types prints as "unknown(9)", and the zeroed entries print as
    // "none".
    r.zoneType[3]     = 9;
    r.delayTime       = 300;
    r.mode            = 4;
    r.outputDelay[15] = 3600;
    const auto fields = AlarmHostFields();
    EXPECT_EQ(Printed(r, fields, "host-code"), "1212056"); // a byte 12 shows as 1 and 2
    EXPECT_EQ(Printed(r, fields, "operation-code"), "987");
    EXPECT_EQ(Printed(r, fields, "alarm-link"), "on");
    // The buzzer was left 0, which prints "off".
    EXPECT_EQ(Printed(r, fields, "buzzer"), "off");
    EXPECT_EQ(Printed(r, fields, "nc-inputs"), "1, 8");
    EXPECT_EQ(Printed(r, fields, "host-type"), "枫叶");
    EXPECT_EQ(Printed(r, fields, "zone-type"),
              "1=instant, 2=24h, 3=delayed, 4=unknown(9), 5=none, 6=none, 7=none, 8=none");
    EXPECT_EQ(Printed(r, fields, "delay-time"), "300");
    EXPECT_EQ(Printed(r, fields, "mode"), "E");
    EXPECT_EQ(Printed(r, fields, "output-delay"),
              "1=0, 2=0, 3=0, 4=0, 5=0, 6=0, 7=0, 8=0, 9=0, 10=0, 11=0, 12=0, 13=0, 14=0, 15=0, 16=3600");
}

TEST(AlarmHostFields, Edits) {
    AlarmHostPara r{};
    const auto fields = AlarmHostFields();
    // Five digits fill the first five bytes, and the remaining three become 0x7F.
    Apply(r, fields, "operation-code", "12345");
    const std::uint8_t op[8] = {1, 2, 3, 4, 5, 0x7F, 0x7F, 0x7F};
    EXPECT_EQ(std::memcmp(r.operationCode, op, 8), 0);
    // An empty code prints as "" and puts OPERATION_CODE_EMPTY in the first byte.
    Apply(r, fields, "operation-code", "");
    EXPECT_EQ(Printed(r, fields, "operation-code"), "");
    EXPECT_EQ(r.operationCode[0], OPERATION_CODE_EMPTY);

    Apply(r, fields, "zone-type", "3=delayed, 8=24h");
    // An edit changes only the zones it names, so zones 3 and 8 keep the earlier types.
    Apply(r, fields, "zone-type", "1=instant");
    EXPECT_EQ(Printed(r, fields, "zone-type"), "1=instant, 2=none, 3=delayed, 4=none, 5=none, 6=none, 7=none, 8=24h");
    // What get prints, set takes.
    AlarmHostPara copy{};
    // Feeding the printed text back to parse rebuilds the same zone types.
    Apply(copy, fields, "zone-type", Printed(r, fields, "zone-type"));
    EXPECT_EQ(std::memcmp(copy.zoneType, r.zoneType, 8), 0);

    Apply(r, fields, "host-type", "maple");
    EXPECT_EQ(r.hostType, HOST_MAPLE);
    // Host types parse by name, ignoring case.
    Apply(r, fields, "host-type", "IT100");
    EXPECT_EQ(r.hostType, HOST_IT100);
    // Numbers start at 1, so output 2 is index 1; 3600 is the largest value accepted.
    Apply(r, fields, "output-delay", "2=3600");
    EXPECT_EQ(std::uint16_t{r.outputDelay[1]}, 3600);
    // "2,3" gives 0x02|0x04 = 0x06.
    Apply(r, fields, "nc-inputs", "2,3");
    EXPECT_EQ(r.inputNcMask, 0x06);

    EXPECT_THROW(Apply(r, fields, "host-code", "12345"), ArgumentError);
    EXPECT_THROW(Apply(r, fields, "host-address", "16"), ArgumentError);
    EXPECT_THROW(Apply(r, fields, "delay-time", "0"), ArgumentError);
    EXPECT_THROW(Apply(r, fields, "output-delay", "17=1"), ArgumentError);
    EXPECT_THROW(Apply(r, fields, "output-delay", "1=3601"), ArgumentError);
    EXPECT_THROW(Apply(r, fields, "mode", "F"), ArgumentError);
}

TEST(SerialFields, NamesBothWays) {
    // Fields in order: port type, baud index, data-bits code, parity and stop bits; the expected
    // text shows codes 2, 3 and 3 printing as RS485, 9600 and 8.
    SerialPara r{2, 3, 3, 0, 1};
    EXPECT_EQ(FieldLines(r, SerialFields()),
              "port-type: RS485\nbaud: 9600\ndata-bits: 8\nparity: none\nstop-bits: 1\n");
    Apply(r, SerialFields(), "baud", "57600");
    Apply(r, SerialFields(), "data-bits", "7");
    Apply(r, SerialFields(), "parity", "even");
    // 57600 is stored as index 6, and 7 data bits as code 2.
    EXPECT_EQ(r.baudIndex, 6);
    EXPECT_EQ(r.dataBits, 2);
    EXPECT_EQ(r.parity, 2);
    // Codes are not typed for values that are numbers themselves.
    EXPECT_THROW(Apply(r, SerialFields(), "baud", "3"), ArgumentError);
    EXPECT_THROW(Apply(r, SerialFields(), "data-bits", "2"), ArgumentError);
    // Each code that is not in a field's table prints as unknown(code).
    const SerialPara odd{0, 9, 0, 3, 0};
    EXPECT_EQ(FieldLines(odd, SerialFields()),
              "port-type: unknown(0)\nbaud: unknown(9)\ndata-bits: unknown(0)\nparity: unknown(3)\n"
              "stop-bits: unknown(0)\n");
}

TEST(ReadOnlyFields, StateMasksAsNumberLists) {
    AlarmHostStatePara s{};
    s.hostArmed     = 1;
    // Bypass masks are little-endian across bytes: bit 0 of byte 0 is zone 1 and bit 7 of byte 1
    // is zone 16.
    s.hostBypass[0] = 0x01;
    s.hostBypass[1] = 0x80;
    s.moduleBypass  = 0x02;
    // Bit 0 of byte 1 is zone 9; bit 2 of byte 0 is fault 3.
    s.hostAlarm[1]  = 0x01;
    s.hostFault[0]  = 0x04;
    s.commState     = 2;
    EXPECT_EQ(FieldLines(s, StateFields()), "host-armed: yes\nmodule-armed: no\nhost-bypass: 1, 16\nmodule-bypass: 2\n"
                                            "host-alarm: 9\nmodule-alarm: none\nhost-fault: 3\nprogramming: no\n"
                                            "comm-state: the alarm host does not recognise the M360\n");
}

TEST(ReadOnlyFields, RelaysAreBigEndian) {
    // The second byte holds relays 1-8 and the first byte holds relays 9-16, so {0x01, 0x02}
    // prints relays 2 and 9.
    const RelayStatePara r{{0x01, 0x02}};
    EXPECT_EQ(FieldLines(r, RelayFields()), "relays-on: 2, 9\n");
}

TEST(ReadOnlyFields, VersionEndsAtZeroOrTheField) {
    VersionPara v{};
    // Printing stops at the first zero byte.
    std::memcpy(v.text, "M360N V1.0\0junk", 15);
    EXPECT_EQ(FieldLines(v, VersionFields()), "version: M360N V1.0\n");
    // Without a zero byte all 32 bytes print, and the unprintable one shows as "\x01".
    std::memset(v.text, 'V', sizeof v.text);
    v.text[3] = '\x01';
    EXPECT_EQ(FieldLines(v, VersionFields()), "version: VVV\\x01" + std::string(28, 'V') + "\n");
}
