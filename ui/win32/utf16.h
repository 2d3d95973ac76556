// The dialogs' texts are UTF-8; the W functions of Windows take UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace ui::win32 {

// Ill-formed input is converted with replacement characters.
std::wstring Utf16(std::string_view utf8);
std::string Utf8(std::wstring_view utf16);

} // namespace ui::win32
