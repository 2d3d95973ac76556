// Lines to standard error with a level; settings decide which levels show.
// Thread-safe: one line is written whole.
#pragma once

#include <ostream>
#include <string>

#include "settings.h"

namespace zalgate {

class Logger {
public:
    explicit Logger(std::ostream &out, LogLevel level = LogLevel::Info) : out_(out), level_(level) {}

    void Error(const std::string &text) { Write(LogLevel::Error, text); }
    void Warning(const std::string &text) { Write(LogLevel::Warning, text); }
    void Info(const std::string &text) { Write(LogLevel::Info, text); }
    void Debug(const std::string &text) { Write(LogLevel::Debug, text); }

private:
    void Write(LogLevel level, const std::string &text);

    std::ostream &out_;
    const LogLevel level_;
};

} // namespace zalgate
