// The lines of a language file and the lookup of an entry in a section.
#pragma once

#include <string>
#include <vector>

class CIniFile {
public:
    CIniFile()          = default;
    virtual ~CIniFile() = default;

    // Reads every line of the file (UTF-8 or GBK). A missing file is created
    // empty when its folder exists.
    bool Load(const std::string &path);

    // The text after the first "=" of the key's line; `out` is left alone
    // when there is none.
    bool GetString(const std::string &section, const std::string &key, std::string &out) const;

    // One plus the index of the key's line; -1 when not found, -2 when the
    // section ended first.
    int FindKey(const std::string &section, const std::string &key) const;

    const std::vector<std::string> &Lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
    bool m_bLoaded = false;
    std::string m_strPath;
};
