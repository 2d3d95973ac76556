/*
 * Implements the platform functions on POSIX: files through open and read, the program folder from
 * /proc/self/exe, the system language from locale variables, and GBK text through iconv.
 */
#include "config/language/platform.h"

#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "config/language/systemlanguage.h"

namespace cfg {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

} // namespace

bool ReadOrCreateFile(const std::string &path, std::string &bytes) {
    // Opening read-write with O_CREAT creates a missing file without truncating an existing one;
    // when that fails, as for a file the process may not write, the file is opened read-only
    // instead.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(got));
    ::close(fd);
    // Bytes are appended after whatever the caller already had in `bytes`; a read error returns
    // false with the bytes read so far still appended.
    return got == 0;
}

std::string ProgramFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

std::uint16_t SystemDefaultLangId() {
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return LangIdFromLocaleName(value);
    }
    return LangIdFromLocaleName("C");
}

std::string GbkToUtf8(std::string_view bytes) {
    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(bytes);
    const std::unique_ptr<void, int (*)(iconv_t)> closer(cd, iconv_close);
    std::string out;
    char buffer[256];
    char *in           = const_cast<char *>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char *outPtr           = buffer;
        std::size_t outLeft    = sizeof buffer;
        const std::size_t done = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        // E2BIG only means the 256-byte buffer filled, so the loop keeps what was produced and
        // converts on; any other stop skips one input byte.
        if (done != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
        // EILSEQ or a sequence cut off at the end: replace one byte, go on.
        out.append(kReplacement);
        ++in;
        --inLeft;
    }
    return out;
}

} // namespace cfg
