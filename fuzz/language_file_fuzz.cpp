// Any bytes as a language file, and lookups in it: the reader turns them into
// UTF-8 lines, and every lookup answers from those lines alone.
//
// Input: "section|key" up to the first line feed, then the file's bytes.
// The file is handed to the reader through an in-memory file.
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

#include "config/language/inifile.h"
#include "config/language/textdecoding.h"
#include "fuzz_check.h"

namespace {

// Looks `key` up in `section` and checks the answer against the lines.
void Lookup(const CIniFile &table, const std::string &section, const std::string &key) {
    const int found   = table.FindKey(section, key);
    const auto &lines = table.Lines();
    FUZZ_REQUIRE(found == -1 || found == -2 || (found >= 1 && size_t(found) <= lines.size()));
    std::string out = "\x01untouched";
    const bool got  = table.GetString(section, key, out);
    FUZZ_REQUIRE(got == (found > 0));
    if (!got) {
        FUZZ_REQUIRE(out == "\x01untouched");
        return;
    }
    const std::string &line = lines[size_t(found - 1)];
    FUZZ_REQUIRE(line.find(key) != std::string::npos);
    const size_t equals = line.find('=');
    FUZZ_REQUIRE(out == (equals == std::string::npos ? line : line.substr(equals + 1)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const int file         = memfd_create("language-file", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(file);
    FUZZ_REQUIRE(file >= 0);

    std::string_view input(reinterpret_cast<const char *>(data), size);
    std::string section = "DlgConfigMain", key = "0";
    size_t newline = input.find('\n');
    if (newline != std::string_view::npos) {
        std::string_view control = input.substr(0, newline);
        size_t bar               = control.find('|');
        section                  = std::string(control.substr(0, bar));
        key                      = bar == std::string_view::npos ? "" : std::string(control.substr(bar + 1));
        input.remove_prefix(newline + 1);
    }
    FUZZ_REQUIRE(::ftruncate(file, 0) == 0);
    FUZZ_REQUIRE(::pwrite(file, input.data(), input.size(), 0) == ssize_t(input.size()));

    CIniFile table;
    FUZZ_REQUIRE(table.Load(path));
    std::string text;
    for (const std::string &line : table.Lines()) {
        FUZZ_REQUIRE(line.find('\n') == std::string::npos);
        text += line;
    }
    FUZZ_REQUIRE(cfg::IsValidUtf8(text)); // whatever the file held, the lines are UTF-8

    Lookup(table, section, key);
    for (const char *dialog : {"DlgConfigMain", "DlgSelChnnel"})
        for (const char *control : {"0", "1", "2", "1006", "1007"}) Lookup(table, dialog, control);
    return 0;
}
