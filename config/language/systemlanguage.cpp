/*
 * Maps a locale name to a language identifier through a fixed table and turns the qmrConfig
 * selector into a language number.
 */
#include "config/language/systemlanguage.h"

#include <array>
#include <utility>

namespace cfg {

std::uint16_t LangIdFromLocaleName(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, std::uint16_t>, 9> kTable{{
        {"zh_CN", kLangChineseSimplified},
        {"zh_SG", 0x1004},
        {"zh_TW", 0x0404},
        {"zh_HK", 0x0C04},
        {"zh_MO", 0x1404},
        {"en_US", kLangEnglishUs},
        {"en_GB", 0x0809},
        {"ja_JP", 0x0411},
        {"ko_KR", 0x0412},
    }};
    // Only the part before the first dot or at sign is compared, so zh_CN.UTF-8 matches zh_CN.
    const std::string_view tag = name.substr(0, name.find_first_of(".@"));
    for (const auto &[locale, id] : kTable) {
        if (tag == locale) return id;
    }
    return kLangEnglishUs;
}

int ResolveLanguage(int selector, std::uint16_t systemLangId) {
    if (selector == 0) return systemLangId == kLangChineseSimplified ? 1 : 2;
    if (selector >= 3) return 1;
    return selector;
}

} // namespace cfg
