/*
 * Holds a language file as lines and looks up keys within sections by plain text search. Load
 * decodes the whole file and splits it into lines. FindKey walks from the section header to the
 * key's line, and GetString returns that line's text after the first "=".
 */
#include "config/language/inifile.h"

#include <string_view>

#include "config/language/platform.h"
#include "config/language/textdecoding.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view TrimLeft(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && IsBlank(line[i])) ++i;
    return line.substr(i);
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Lines end at a line feed; a carriage return before it is dropped.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A carriage return is dropped only before a line feed; a last line without a line feed
        // keeps it.
        if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

} // namespace

bool CIniFile::Load(const std::string &path) {
    m_lines.clear();
    m_bLoaded = false;
    m_strPath = path;
    std::string bytes;
    if (!cfg::ReadOrCreateFile(path, bytes)) return false;
    m_lines   = SplitLines(cfg::DecodeLanguageFile(bytes));
    m_bLoaded = true;
    return true;
}

int CIniFile::FindKey(const std::string &section, const std::string &key) const {
    std::size_t index = 0;
    for (; index < m_lines.size(); ++index) {
        const std::string_view line = TrimLeft(m_lines[index]);
        // A header is any line with "[" whose text from its second character on contains the
        // section name, so a name that is part of a longer name also matches.
        if (Contains(line, "[") && line.find(section, 1) != std::string_view::npos) break;
    }
    // The search starts after the header; when no header was found, index already equals the size
    // and the result is -1.
    for (++index; index < m_lines.size(); ++index) {
        std::string_view line = TrimLeft(m_lines[index]);
        // Lines holding "//" are skipped, even a section header.
        if (Contains(line, "//")) continue;
        if (!Contains(line, key)) {
            // A line with "[" but without the key ends the section, giving -2.
            if (Contains(line, "[")) return -2;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos && equals > 0) line = line.substr(0, equals);
        // The text before the first "=" must equal the key exactly.
        if (line == key) return static_cast<int>(index) + 1;
    }
    return -1;
}

bool CIniFile::GetString(const std::string &section, const std::string &key, std::string &out) const {
    if (!m_bLoaded) return false;
    const int n = FindKey(section, key);
    if (n <= 0) return false;
    // n is one plus the index, so n - 1 is the line; with no "=", the whole stored line goes to
    // out.
    const std::string &line  = m_lines[static_cast<std::size_t>(n - 1)];
    const std::size_t equals = line.find('=');
    out                      = equals == std::string::npos ? line : line.substr(equals + 1);
    return true;
}
