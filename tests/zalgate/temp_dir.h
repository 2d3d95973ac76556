// A fresh folder under /tmp, removed with everything in it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace zalgate::test {

class TempDir {
public:
    // mkdtemp replaces the Xs inside the string's own buffer, so the pattern holds the created
    // folder's name afterwards.
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zalgate-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        // Errors are ignored so that the destructor never throws.
        std::filesystem::remove_all(path_, ignored);
    }
    // Not copyable, so only one object removes the folder.
    TempDir(const TempDir &)            = delete;
    TempDir &operator=(const TempDir &) = delete;

    std::string Path() const { return path_.string(); }
    std::string File(const std::string &name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

} // namespace zalgate::test
