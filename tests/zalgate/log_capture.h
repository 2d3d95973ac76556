// An ostream for the gateway's Logger that tests can read and wait on while
// the gateway writes to it from its threads.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>

namespace zalgate::test {

class LogCapture : private std::streambuf, public std::ostream {
public:
    LogCapture() : std::ostream(static_cast<std::streambuf *>(this)) {}

    std::string Text() const {
        std::lock_guard lock(mutex_);
        return text_;
    }
    void WaitFor(const std::string &part, std::chrono::milliseconds timeout = std::chrono::seconds(20)) const {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, timeout, [&] { return text_.find(part) != std::string::npos; })) {
            throw std::runtime_error("the log never said: " + part + "\nit said:\n" + text_);
        }
    }

private:
    std::streambuf::int_type overflow(std::streambuf::int_type c) override {
        if (c != std::streambuf::traits_type::eof()) {
            std::lock_guard lock(mutex_);
            text_ += static_cast<char>(c);
            if (c == '\n') changed_.notify_all();
        }
        return c;
    }
    std::streamsize xsputn(const char *s, std::streamsize n) override {
        std::lock_guard lock(mutex_);
        text_.append(s, static_cast<std::size_t>(n));
        changed_.notify_all();
        return n;
    }

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::string text_;
};

// How often `part` occurs in `text`: lines of one kind in a log.
inline std::size_t Count(const std::string &text, const std::string &part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

} // namespace zalgate::test
