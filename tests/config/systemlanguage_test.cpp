/*
 * Checks how the language is chosen: ResolveLanguage maps a selector and a system language
 * identifier to a language number, LangIdFromLocaleName maps locale names to identifiers, and
 * SystemDefaultLangId reads the locale from the environment.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "config/language/systemlanguage.h"

namespace {

TEST(SystemLanguageTest, SelectorBecomesLanguageNumber) {
    struct Case {
        int selector;
        std::uint16_t system;
        int language;
    };
    // Selector 0 follows the system: 0x0804 gives 1 and the other identifiers give 2; selectors 1,
    // 3 and 5 give 1, 2 gives 2, and -1 stays -1.
    const Case cases[] = {
        {0, 0x0804, 1}, {0, 0x0409, 2}, {0, 0x0404, 2}, {1, 0x0409, 1},
        {2, 0x0804, 2}, {3, 0x0409, 1}, {5, 0x0409, 1}, {-1, 0x0804, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cfg::ResolveLanguage(c.selector, c.system), c.language) << c.selector << " " << c.system;
}

// Encoding and modifier suffixes are ignored; names such as C, POSIX or a bare zh fall back to
// 0x0409.
TEST(SystemLanguageTest, LocaleNamesToLanguageIdentifiers) {
    EXPECT_EQ(cfg::LangIdFromLocaleName("zh_CN.UTF-8"), 0x0804);
    EXPECT_EQ(cfg::LangIdFromLocaleName("zh_CN.GBK"), 0x0804);
    EXPECT_EQ(cfg::LangIdFromLocaleName("zh_CN"), 0x0804);
    EXPECT_EQ(cfg::LangIdFromLocaleName("zh_TW.UTF-8"), 0x0404);
    EXPECT_EQ(cfg::LangIdFromLocaleName("en_GB.UTF-8@euro"), 0x0809);
    EXPECT_EQ(cfg::LangIdFromLocaleName("C.UTF-8"), 0x0409);
    EXPECT_EQ(cfg::LangIdFromLocaleName("POSIX"), 0x0409);
    EXPECT_EQ(cfg::LangIdFromLocaleName("zh"), 0x0409);
}

TEST(SystemLanguageTest, LcAllOverridesLcMessagesOverridesLang) {
    ::setenv("LANG", "en_US.UTF-8", 1);
    ::setenv("LC_MESSAGES", "zh_CN.UTF-8", 1);
    ::unsetenv("LC_ALL");
    EXPECT_EQ(cfg::SystemDefaultLangId(), 0x0804);
    ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_EQ(cfg::SystemDefaultLangId(), 0x0411);
    ::setenv("LC_ALL", "", 1);
    ::unsetenv("LC_MESSAGES");
    // An empty LC_ALL counts as unset, so once LC_MESSAGES is gone the answer comes from LANG.
    EXPECT_EQ(cfg::SystemDefaultLangId(), 0x0409);
    ::unsetenv("LC_ALL");
    ::unsetenv("LANG");
}

} // namespace
