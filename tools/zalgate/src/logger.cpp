/*
 * Writes one line per message to the logger's stream, skipping levels above the logger's own and
 * holding one process-wide lock so that lines never interleave.
 */
#include "logger.h"

#include <mutex>

namespace zalgate {

namespace {

const char *LevelWord(LogLevel level) {
    switch (level) {
    case LogLevel::Error:
        return "error";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Info:
        return "info";
    case LogLevel::Debug:
        return "debug";
    }
    return "";
}

} // namespace

void Logger::Write(LogLevel level, const std::string &text) {
    if (level > level_) return;
    // One lock for every logger: they share standard error.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    // std::endl flushes each line.
    out_ << "zalgate: " << LevelWord(level) << ": " << text << std::endl;
}

} // namespace zalgate
