// Many sessions with keepalive in one process: threads, resident memory, the
// CPU the idle keepalives cost, keepalives per connection, and the time to
// create and start them. The modules are one epoll loop in a child process,
// so that neither their threads nor their descriptors count here.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <arpa/inet.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "benches.h"
#include "frame_codec.h"
#include "harness.h"
#include "zalAlarmHost.h"

namespace bench {
namespace {

namespace frame = zal::frame;

// Two keepalive periods of the product (6 s) and a little.
constexpr double kIdleSeconds = 12.5;

long StatusField(const char *name) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(name, 0) == 0) return std::stol(line.substr(std::strlen(name)));
    return -1;
}

void RaiseFileLimit(rlim_t wanted) {
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    if (files.rlim_max < wanted) Fail("too few file descriptors allowed");
    files.rlim_cur = wanted;
    setrlimit(RLIMIT_NOFILE, &files);
}

// The child: answers every frame with status 0 and counts keepalives; a byte
// on `control` asks for the count (8 bytes back on `report`).
[[noreturn]] void Modules(int listener, int control, int report) {
    int ep = epoll_create1(0);
    epoll_event ev{EPOLLIN, {}};
    ev.data.fd = listener;
    epoll_ctl(ep, EPOLL_CTL_ADD, listener, &ev);
    ev.data.fd = control;
    epoll_ctl(ep, EPOLL_CTL_ADD, control, &ev);
    std::unordered_map<int, std::vector<uint8_t>> pending;
    uint64_t keepalives = 0;
    const uint8_t reply[24] = {0x5A, 0x41, 0x14, 0, 16, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0x0B};
    epoll_event events[256];
    for (;;) {
        int n = epoll_wait(ep, events, 256, -1);
        for (int i = 0; i < n; ++i) {
            int fd = events[i].data.fd;
            if (fd == listener) {
                int c = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK);
                if (c < 0) continue;
                int one = 1;
                setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                ev.data.fd = c;
                epoll_ctl(ep, EPOLL_CTL_ADD, c, &ev);
            } else if (fd == control) {
                char what;
                if (read(control, &what, 1) != 1) _exit(0);
                if (write(report, &keepalives, sizeof keepalives) != sizeof keepalives) _exit(1);
            } else {
                uint8_t buffer[4096];
                ssize_t got = recv(fd, buffer, sizeof buffer, 0);
                if (got <= 0) {
                    close(fd);
                    pending.erase(fd);
                    continue;
                }
                auto &p = pending[fd];
                p.insert(p.end(), buffer, buffer + got);
                while (p.size() >= frame::kHeaderSize && p.size() >= frame::kHeaderSize + frame::BodyLength(p.data())) {
                    keepalives += p[20] == frame::CMD_KEEPALIVE && p[21] == 0;
                    p.erase(p.begin(), p.begin() + long(frame::kHeaderSize + frame::BodyLength(p.data())));
                    send(fd, reply, sizeof reply, MSG_NOSIGNAL);
                }
            }
        }
    }
}

void Measure(size_t sessions) {
    int fds[2], back[2];
    if (pipe(fds) != 0 || pipe(back) != 0) Fail("pipe");
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (bind(listener, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || listen(listener, 4096) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr *>(&a), &len) != 0)
        Fail("listen");
    pid_t child = fork();
    if (child == 0) {
        close(fds[1]); // so that the parent's close ends the child
        close(back[0]);
        Modules(listener, fds[0], back[1]);
    }
    close(listener);
    auto keepalivesSoFar = [&] {
        uint64_t count = 0;
        if (write(fds[1], "q", 1) != 1 || read(back[0], &count, sizeof count) != sizeof count) Fail("count");
        return count;
    };

    const long threadsBefore = StatusField("Threads:");
    const long rssBefore = StatusField("VmRSS:");
    std::vector<DeviceHandle> handles(sessions, 0);
    auto start = Clock::now();
    for (auto &h : handles)
        if (qmrCreate("127.0.0.1", ntohs(a.sin_port), &h) != 0 || qmrHello(h) != 0) Fail("create and hello");
    const double createSeconds = SecondsSince(start);

    const uint64_t keepalivesBefore = keepalivesSoFar();
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    auto idleStart = Clock::now();
    while (SecondsSince(idleStart) < kIdleSeconds) usleep(100000);
    getrusage(RUSAGE_SELF, &after);
    const double idleWall = SecondsSince(idleStart);
    const uint64_t keepalives = keepalivesSoFar() - keepalivesBefore;
    auto cpu = [](const rusage &r) {
        return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
    };
    const long threads = StatusField("Threads:") - threadsBefore;
    const long rssKb = StatusField("VmRSS:") - rssBefore;
    size_t answering = 0;
    for (DeviceHandle h : handles) answering += zalAlarmHostSetPara(h, PARA_RESET, nullptr, 0) == 0;

    std::printf("| %zu sessions | create + hello of all: %.3f s | threads added: %ld | resident: %.1f MB | "
                "idle CPU: %.2f %% of one core | keepalives per connection in %.1f s: %.2f | answering: %zu |\n",
                sessions, createSeconds, threads, double(rssKb) / 1024, 100 * (cpu(after) - cpu(before)) / idleWall,
                idleWall, double(keepalives) / double(sessions), answering);
    std::fflush(stdout);
    for (DeviceHandle h : handles) qmrDestory(h);
    close(fds[1]);
    waitpid(child, nullptr, 0);
    close(fds[0]);
    close(back[0]);
    close(back[1]);
}

} // namespace

void SessionsBench(int /*repetitions*/) {
    RaiseFileLimit(10000 + 256);
    if (zalSdkInit() != 0) Fail("zalSdkInit");
    for (size_t sessions : {1000, 10000}) Measure(sessions);
    zalSdkDeInit();
}

} // namespace bench
