/*
 * Implements the platform functions with the Windows API: wide-character file calls, the module
 * path of the running executable, the system default language identifier and the GBK code page
 * conversion.
 */
#include "config/language/platform.h"
#include "config/language/systemlanguage.h"

#include <windows.h>

#include <vector>

namespace cfg {
namespace {

std::wstring Wide(std::string_view utf8) {
    const int size   = static_cast<int>(utf8.size());
    // Each conversion runs twice, first to measure the output length and then to fill a string of
    // exactly that size.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), length);
    return text;
}

std::string Utf8(std::wstring_view wide) {
    const int size   = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

constexpr UINT kGbkCodePage = 936;

} // namespace

bool ReadOrCreateFile(const std::string &path, std::string &bytes) {
    const std::wstring name = Wide(path);
    // OPEN_ALWAYS opens or creates without truncating; if read-write access is refused, the
    // existing file is opened read-only instead.
    HANDLE file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    char buffer[4096];
    DWORD got = 0;
    bool ok   = true;
    while ((ok = ReadFile(file, buffer, sizeof buffer, &got, nullptr) != FALSE) && got > 0) bytes.append(buffer, got);
    CloseHandle(file);
    return ok;
}

std::string ProgramFolder() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        // A result as long as the buffer means the path was cut off, so the buffer doubles from
        // MAX_PATH and the call repeats.
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            std::wstring_view program(path.data(), length);
            // Either slash counts as the separator; a path without one gives an empty folder.
            const std::size_t slash = program.find_last_of(L"\\/");
            return slash == std::wstring_view::npos ? std::string() : Utf8(program.substr(0, slash));
        }
        path.resize(path.size() * 2);
    }
}

std::uint16_t SystemDefaultLangId() { return GetSystemDefaultLangID(); }

std::string GbkToUtf8(std::string_view bytes) {
    // Empty input returns at once rather than handing a zero length to the conversion.
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    // Without MB_ERR_INVALID_CHARS a byte that is not GBK becomes the default character.
    const int length = MultiByteToWideChar(kGbkCodePage, 0, bytes.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(kGbkCodePage, 0, bytes.data(), size, wide.data(), length);
    return Utf8(wide);
}

} // namespace cfg
