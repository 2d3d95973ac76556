/*
 * Tests the argument parsers: each takes the argument's name and its text and returns the value or
 * throws ArgumentError with a message that starts with the name and the quoted text. ErrorOf turns
 * that throw into its message, so each test compares the whole text.
 */
#include <gtest/gtest.h>

#include "arguments.h"

using namespace zal::tools;

namespace {

// The message of the ArgumentError `f` throws, or "" when it throws none.
template <typename F> std::string ErrorOf(F f) {
    // Only ArgumentError is caught; any other exception leaves ErrorOf and fails the test.
    try {
        f();
    } catch (const ArgumentError &e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(ParseIpv4, AcceptsFourOctets) {
    EXPECT_EQ(ParseIpv4("ip", "127.0.0.1"), (std::array<std::uint8_t, 4>{127, 0, 0, 1}));
    EXPECT_EQ(ParseIpv4("ip", "255.255.255.0"), (std::array<std::uint8_t, 4>{255, 255, 255, 0}));
}

TEST(ParseIpv4, RefusesAnythingElseNamingTheArgument) {
    // Short or long address forms, an octet over 255, empty octets, letters, signs, trailing
    // spaces, leading zeros past three digits and host names all get the same message.
    for (const char *bad : {"10.0.0", "1.2.3.4.5", "256.1.1.1", "1..2.3", "a.b.c.d", "", "1.2.3.4 ", "-1.2.3.4",
                            "1.2.3.", "0001.2.3.4", "localhost"}) {
        EXPECT_EQ(ErrorOf([&] { ParseIpv4("--ip", bad); }),
                  "--ip: '" + std::string(bad) +
                      "' is not a dotted IPv4 address (four numbers 0-255 separated by dots)");
    }
}

TEST(ParseNumber, RangeIsInclusiveAndNamed) {
    EXPECT_EQ(ParseNumber("zone", "1", 1, 16), 1);
    EXPECT_EQ(ParseNumber("zone", "16", 1, 16), 16);
    // A value too long for the range gets the range message, not a separate overflow message.
    for (const char *bad : {"0", "17", "-1", "1.5", "", "x", "99999999999"}) {
        EXPECT_EQ(ErrorOf([&] { ParseNumber("zone", bad, 1, 16); }),
                  "zone: '" + std::string(bad) + "' is not a number in the range 1-16");
    }
}

TEST(ParseNamed, NamesIgnoreCaseAndValuesOnlyWhenAllowed) {
    static constexpr NamedValue kNames[] = {{"RS232", 1}, {"RS485", 2}};
    EXPECT_EQ(ParseNamed("t", "rs485", kNames), 2);
    // The fourth argument true also accepts the numeric values, and the error then lists both the
    // names and the values.
    EXPECT_EQ(ParseNamed("t", "1", kNames, true), 1);
    EXPECT_EQ(ErrorOf([] { ParseNamed("t", "1", kNames); }), "t: '1' is not one of RS232|RS485");
    EXPECT_EQ(ErrorOf([] { ParseNamed("t", "3", kNames, true); }), "t: '3' is not one of RS232|RS485 or 1|2");
}

TEST(ParseOnOff, WordsAndDigits) {
    EXPECT_TRUE(ParseOnOff("a", "ON"));
    EXPECT_TRUE(ParseOnOff("a", "1"));
    EXPECT_FALSE(ParseOnOff("a", "off"));
    EXPECT_FALSE(ParseOnOff("a", "0"));
    EXPECT_NE(ErrorOf([] { ParseOnOff("a", "yes"); }), "");
}

TEST(ParseDigits, CountsAndDigitsOnly) {
    // Each digit becomes its value; the minimum and maximum counts are inclusive, so an empty text
    // passes when the minimum is 0.
    EXPECT_EQ(ParseDigits("c", "012345", 6, 6), (std::vector<std::uint8_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(ParseDigits("c", "", 0, 8), std::vector<std::uint8_t>{});
    EXPECT_EQ(ErrorOf([] { ParseDigits("--host-code", "12345", 6, 6); }),
              "--host-code: '12345' must be 6 digits (0-9)");
    EXPECT_EQ(ErrorOf([] { ParseDigits("--host-code", "12a456", 6, 6); }),
              "--host-code: '12a456' must be 6 digits (0-9)");
    EXPECT_EQ(ErrorOf([] { ParseDigits("c", "123456789", 0, 8); }), "c: '123456789' must be 0 to 8 digits (0-9)");
}

TEST(NumberLists, ParseAndPrintAgree) {
    // Number n sets bit n-1: 1, 3 and 8 give 0x01|0x04|0x80 = 0x85; spaces around commas are
    // allowed, and "none" and "" both give 0.
    EXPECT_EQ(ParseNumberList("l", "1, 3,8", 8), 0x85u);
    EXPECT_EQ(ParseNumberList("l", "none", 8), 0u);
    EXPECT_EQ(ParseNumberList("l", "", 8), 0u);
    EXPECT_EQ(ErrorOf([] { ParseNumberList("l", "1,9", 8); }), "l: '9' is not a number in the range 1-8");
    EXPECT_EQ(NumberListText(0x85, 8), "1, 3, 8");
    EXPECT_EQ(NumberListText(0x8001, 16), "1, 16");
    // 0x100 is bit 8, that is number 9, beyond the count of 8, so nothing prints.
    EXPECT_EQ(NumberListText(0x100, 8), "none"); // beyond the count
    EXPECT_EQ(ParseNumberList("l", NumberListText(0x8001, 16), 16), 0x8001u);
}

TEST(Assignments, NumberedValues) {
    // Spaces around "=" and after commas are dropped; values stay as text and are not checked
    // here.
    const auto a = ParseAssignments("z", "3=delayed, 8 = none", 8);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].number, 3);
    EXPECT_EQ(a[0].value, "delayed");
    EXPECT_EQ(a[1].number, 8);
    EXPECT_EQ(a[1].value, "none");
    EXPECT_EQ(ErrorOf([] { ParseAssignments("z", "9=none", 8); }), "z: '9' is not a number in the range 1-8");
    EXPECT_EQ(ErrorOf([] { ParseAssignments("z", "instant", 8); }),
              "z: 'instant' is not of the form N=value with N in 1-8");
}
