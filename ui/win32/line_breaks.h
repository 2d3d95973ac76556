// The dialogs' texts end their lines with LF; a multi-line edit box of
// Windows breaks lines at CR LF only and shows a lone LF as nothing.
#pragma once

#include <string>
#include <string_view>

namespace ui::win32 {

// Every LF not already after a CR becomes CR LF.
std::string WithCrLf(std::string_view text);
// Every CR LF becomes LF.
std::string WithLf(std::string_view text);

} // namespace ui::win32
