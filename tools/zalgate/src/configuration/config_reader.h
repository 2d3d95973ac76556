// The configuration file: TOML text → Settings, or an error naming the file,
// the line and what is wrong. Pure apart from reading the file.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "settings.h"

namespace zalgate {

class ConfigError : public std::runtime_error {
public:
    ConfigError(const std::string &file, long line, const std::string &problem)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + problem) {}
    // The file as a whole: it is missing or cannot be read.
    ConfigError(const std::string &file, const std::string &problem) : std::runtime_error(file + ": " + problem) {}
};

// `fileName` only names the text in errors.
Settings ParseConfig(std::string_view text, const std::string &fileName);
Settings ReadConfigFile(const std::string &path);

} // namespace zalgate
