// The system's default language as a Windows language identifier, taken from
// the locale, and the language number a selector of qmrConfig comes to.
#pragma once

#include <cstdint>
#include <string_view>

namespace cfg {

inline constexpr std::uint16_t kLangChineseSimplified = 0x0804;
inline constexpr std::uint16_t kLangEnglishUs         = 0x0409;

// "zh_CN.UTF-8" gives 0x0804. A locale not in the table, "C" and "POSIX"
// included, counts as English (United States).
std::uint16_t LangIdFromLocaleName(std::string_view name);

// From the first of LC_ALL, LC_MESSAGES and LANG that is set.
std::uint16_t SystemDefaultLangId();

// 0 follows the system: 1 (built-in texts) on a Simplified Chinese system,
// 2 elsewhere; 3 and above become 1; 1, 2 and negative numbers stay.
int ResolveLanguage(int selector, std::uint16_t systemLangId);

} // namespace cfg
