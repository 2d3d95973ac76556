#include <gtest/gtest.h>

#include "config/language/textdecoding.h"

namespace {

TEST(TextDecodingTest, Utf8PassesThroughWithoutItsByteOrderMark) {
    EXPECT_EQ(cfg::DecodeLanguageFile("0=通道\r\n"), "0=通道\r\n");
    EXPECT_EQ(cfg::DecodeLanguageFile("\xEF\xBB\xBF[DlgSelChnnel]"), "[DlgSelChnnel]");
    EXPECT_EQ(cfg::DecodeLanguageFile(""), "");
}

TEST(TextDecodingTest, GbkBecomesUtf8) {
    // "0=通道报警" as Windows writes it in GBK.
    EXPECT_EQ(cfg::DecodeLanguageFile("0=\xCD\xA8\xB5\xC0\xB1\xA8\xBE\xAF\r\n"), "0=通道报警\r\n");
    // A trail byte in the ASCII range ('[' is 0x5B) stays part of its character.
    EXPECT_EQ(cfg::DecodeLanguageFile("\x81\x5B"), "\xE4\xB9\x95");
}

TEST(TextDecodingTest, BytesThatAreNeitherBecomeReplacementCharacters) {
    EXPECT_EQ(cfg::DecodeLanguageFile("a\xFF"
                                      "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(cfg::DecodeLanguageFile("\xB1\xA8\xBE"), "报\xEF\xBF\xBD");
}

TEST(TextDecodingTest, Utf8ValidityTable) {
    struct Case {
        const char *bytes;
        bool valid;
    };
    const Case cases[] = {
        {"plain", true},
        {"\xE6\x8A\xA5\xE8\xAD\xA6", true}, // 报警
        {"\xF0\x9F\x98\x80", true},         // four bytes
        {"\xE6\x8A", false},                // cut short
        {"\xC0\x80", false},                // overlong
        {"\xED\xA0\x80", false},            // surrogate
        {"\xF4\x90\x80\x80", false},        // beyond U+10FFFF
        {"\xB1\xA8\xBE\xAF", false},        // GBK 报警
        {"\x80", false},                    // lone continuation
    };
    for (const Case &c : cases) EXPECT_EQ(cfg::IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

} // namespace
