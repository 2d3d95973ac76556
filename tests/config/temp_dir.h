// A fresh folder under the system's temporary folder, removed afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

class TempDir {
public:
    // mkdtemp fills in the XXXXXX in place, which is why the pattern is a mutable string; the
    // folder then gets 0755 permissions.
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zalcfgXXXXXX").string();
        m_path              = ::mkdtemp(pattern.data());
        std::filesystem::permissions(m_path, std::filesystem::perms(0755));
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // The class is not copyable, so only one object removes the folder.
    TempDir(const TempDir &)            = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::filesystem::path &Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline void WriteFile(const std::filesystem::path &path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
