/*
 * Checks the address the demo starts with and the parser that turns a typed address into four
 * octets. Each parse case compares the whole optional result, so a rejected text must give no
 * value at all, not a partial address.
 */
#include <gtest/gtest.h>

#include "demo/startaddress.h"

namespace {

using Octets = ui::Ipv4Octets;

TEST(StartAddressTest, DefaultIsTheFactoryAddressOfTheModule) {
    EXPECT_EQ(kDefaultModuleAddress, (Octets{192, 168, 78, 170}));
}

TEST(StartAddressTest, ParsesDottedDecimalOnly) {
    struct Case {
        const char *text;
        std::optional<Octets> expected;
    };
    // A part takes at most three decimal digits, leading zeros included, so "010" reads as ten
    // while "0001" is rejected; a space, a sign, a missing or fifth part also reject.
    const Case cases[] = {
        {"127.0.0.1", Octets{127, 0, 0, 1}},
        {"0.0.0.0", Octets{0, 0, 0, 0}},
        {"255.255.255.255", Octets{255, 255, 255, 255}},
        {"010.1.2.3", Octets{10, 1, 2, 3}},
        {"256.0.0.1", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"1.2.3.", std::nullopt},
        {".1.2.3", std::nullopt},
        {"1..2.3", std::nullopt},
        {"0001.2.3.4", std::nullopt},
        {"1.2.3.4 ", std::nullopt},
        {"-1.2.3.4", std::nullopt},
        {"a.b.c.d", std::nullopt},
        {"localhost", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases) EXPECT_EQ(ParseModuleAddress(c.text), c.expected) << '"' << c.text << '"';
}

} // namespace
