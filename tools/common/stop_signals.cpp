/*
 * Points SIGINT and SIGTERM at a handler that pokes the pipe named by a global. The constructor
 * saves the previous handlers, and the destructor restores them before clearing the global.
 */
#include "stop_signals.h"

#include <atomic>

#include "wake_pipe.h"

namespace zal::tools {

namespace {

std::atomic<int> g_wakeFd{-1};

void OnStopSignal(int) {
    const int fd = g_wakeFd.load();
    if (fd >= 0) Poke(fd);
}

} // namespace

StopSignals::StopSignals(int wakeFd) {
    g_wakeFd = wakeFd;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &oldInt_);
    sigaction(SIGTERM, &action, &oldTerm_);
}

StopSignals::~StopSignals() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
    g_wakeFd = -1;
}

} // namespace zal::tools
