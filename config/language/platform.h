// What the configuration dialog asks of the operating system: files, the
// program's folder and the GBK code page; one source per platform,
// platform_posix.cpp and platform_win32.cpp, which also define
// SystemDefaultLangId of systemlanguage.h.
#pragma once

#include <string>
#include <string_view>

namespace cfg {

// Reads the file at the UTF-8 `path` whole into `bytes`, creating it empty
// when missing, never truncating it; a file that cannot be opened for
// writing (an installed, read-only one) is still read. False when it cannot
// be read at all.
bool ReadOrCreateFile(const std::string &path, std::string &bytes);

// The folder of the running program (not of this library), UTF-8; empty when unknown.
std::string ProgramFolder();

// GBK text as UTF-8; bytes that are not GBK become U+FFFD (on Windows, the
// code page's default character).
std::string GbkToUtf8(std::string_view bytes);

} // namespace cfg
