// What the configuration dialog asks of the operating system: files, the
// program's folder, the system language and the GBK code page. One source
// per platform: platform_posix.cpp, platform_win32.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cfg {

// Reads the file at the UTF-8 `path` whole into `bytes`, creating it empty
// when missing, never truncating it; a file that cannot be opened for
// writing (an installed, read-only one) is still read. False when it cannot
// be read at all.
bool ReadOrCreateFile(const std::string& path, std::string& bytes);

// The folder of the running program (not of this library), UTF-8; empty when unknown.
std::string ProgramFolder();

// The system's default language as a Windows language identifier.
std::uint16_t SystemDefaultLangId();

// GBK text as UTF-8; bytes that are not GBK become U+FFFD (on Windows, the
// code page's default character).
std::string GbkToUtf8(std::string_view bytes);

} // namespace cfg
