// A pipe whose read end wakes poll(): writes never block, and a full pipe
// already holds a wake-up. Poke is safe from signal handlers and from the
// SDK's receive thread.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace zal::tools {

inline void Poke(int fd) {
    const char byte                  = 1;
    [[maybe_unused]] const ssize_t n = write(fd, &byte, 1);
}

class WakePipe {
public:
    WakePipe() {
        if (pipe2(fds_, O_NONBLOCK | O_CLOEXEC) != 0) throw std::runtime_error("cannot create a pipe");
    }
    ~WakePipe() {
        close(fds_[0]);
        close(fds_[1]);
    }
    WakePipe(const WakePipe &)            = delete;
    WakePipe &operator=(const WakePipe &) = delete;

    int ReadFd() const { return fds_[0]; }
    int WriteFd() const { return fds_[1]; }
    void Wake() const { Poke(fds_[1]); }
    void Drain() const {
        char buffer[64];
        while (read(fds_[0], buffer, sizeof buffer) > 0) {
        }
    }

private:
    int fds_[2] = {-1, -1};
};

} // namespace zal::tools
