/*
 * Runs the program as a child process whose standard error goes through a pipe to a reader thread,
 * which copies it into `log_` and, at end of file, sets `eof_` under `mutex_` and wakes `closed_`.
 * Terminate waits on that flag before reaping with waitpid. So a stop counts as done when the
 * child's standard error closes, and its time runs from the SIGTERM. The destructor kills and
 * reaps a child that is still running, then joins the reader.
 */
#include "gateway_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "child_process.h"

namespace zalgate::test {

GatewayProcess::GatewayProcess(const std::string &configFile) {
    const char *argv[] = {ZALGATE_PROGRAM, "--config", configFile.c_str(), nullptr};
    int stderrRead     = -1;
    pid_               = SpawnWithStderrPipe(argv, stderrRead);
    if (pid_ < 0) throw std::runtime_error("cannot start " + std::string(ZALGATE_PROGRAM));
    reader_ = std::thread([this, fd = stderrRead] {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = read(fd, buffer, sizeof buffer)) > 0) log_.write(buffer, n).flush();
        close(fd);
        // The flag is set under the mutex so Terminate's wait predicate cannot miss the wake-up.
        std::lock_guard lock(mutex_);
        eof_ = true;
        closed_.notify_all();
    });
}

GatewayProcess::~GatewayProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (reader_.joinable()) reader_.join();
}

void GatewayProcess::Pause() {
    kill(pid_, SIGSTOP);
    int status = 0;
    // WUNTRACED makes waitpid report the stop, so this returns only once the child is stopped.
    if (waitpid(pid_, &status, WUNTRACED) != pid_ || !WIFSTOPPED(status)) throw std::runtime_error("it did not stop");
}

void GatewayProcess::Resume() { kill(pid_, SIGCONT); }

std::optional<GatewayProcess::Exit> GatewayProcess::Terminate(std::chrono::milliseconds limit) {
    const auto start = std::chrono::steady_clock::now();
    kill(pid_, SIGTERM);
    {
        std::unique_lock lock(mutex_);
        if (!closed_.wait_for(lock, limit, [this] { return eof_; })) return std::nullopt;
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    // Reaped: the destructor then skips its kill and wait on this pid.
    pid_ = -1;
    Exit exit;
    exit.took   = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    exit.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return exit;
}

} // namespace zalgate::test
