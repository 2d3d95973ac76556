// Many sessions with keepalive in one process: threads, resident memory, the
// CPU the idle keepalives cost, keepalives per connection, and the time to
// create and start them. The modules are one epoll loop in a child process,
// so that neither their threads nor their descriptors count here. The
// baseline is a child process doing the same keepalives on plain sockets.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <string>
#include <thread>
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
    uint64_t keepalives     = 0;
    const uint8_t reply[24] = {0x5A, 0x41, 0x14, 0, 16, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0x0B};
    epoll_event events[256];
    for (;;) {
        int n = epoll_wait(ep, events, 256, -1);
        for (int i = 0; i < n; ++i) {
            int fd = events[i].data.fd;
            if (fd == listener) {
                // Every connection waiting, not one per wake-up: a full accept
                // queue drops connects, which then wait a second for their retry.
                for (int c; (c = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK)) >= 0;) {
                    int one = 1;
                    setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                    ev.data.fd = c;
                    epoll_ctl(ep, EPOLL_CTL_ADD, c, &ev);
                }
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

// The product's keepalive period, and how late a timer may fire so that one
// wake-up serves many (the kit's own slack).
constexpr auto kKeepalivePeriod = std::chrono::milliseconds(6000);
constexpr auto kKeepaliveSlack  = std::chrono::milliseconds(10);

struct Figures {
    double createSeconds           = 0; // connect (and for the kit also qmrHello) all sessions
    double idleCpuPercent          = 0;
    double keepalivesPerConnection = 0;
    long threads                   = 0;
    double residentMb              = 0;
    size_t answering               = 0;
};

void ReadAll(int fd, void *data, size_t size) {
    if (read(fd, data, size) != ssize_t(size)) Fail("report");
}

// Where the modules listen and how to ask them for their keepalive count.
struct ModulesProcess {
    pid_t pid     = -1;
    uint16_t port = 0;
    int control = -1, report = -1;

    uint64_t Keepalives() const {
        uint64_t count = 0;
        if (write(control, "q", 1) != 1) Fail("count");
        ReadAll(report, &count, sizeof count);
        return count;
    }
};

ModulesProcess StartModules() {
    int fds[2], back[2];
    if (pipe(fds) != 0 || pipe(back) != 0) Fail("pipe");
    int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in a{};
    a.sin_family      = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len     = sizeof a;
    if (bind(listener, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || listen(listener, 4096) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr *>(&a), &len) != 0)
        Fail("listen");
    ModulesProcess m;
    m.pid = fork();
    if (m.pid == 0) {
        close(fds[1]); // so that the parent's close ends the child
        close(back[0]);
        Modules(listener, fds[0], back[1]);
    }
    close(listener);
    close(fds[0]);
    close(back[1]);
    m.port    = ntohs(a.sin_port);
    m.control = fds[1];
    m.report  = back[0];
    return m;
}

void StopModules(ModulesProcess &m) {
    close(m.control);
    waitpid(m.pid, nullptr, 0);
    close(m.report);
}

// The baseline, in a child process: the same connections and keepalives
// with nothing but a send and a receive each, timers in a queue (all have
// one period) and one epoll for the replies, woken as late as the kit's slack.
Figures Bare(const ModulesProcess &m, size_t sessions) {
    int results[2];
    if (pipe(results) != 0) Fail("pipe");
    pid_t child = fork();
    if (child == 0) {
        close(results[0]);
        uint8_t request[64];
        const size_t requestSize =
            frame::BuildFrame(request, sizeof request, 0, 0, 0, frame::CMD_KEEPALIVE, nullptr, 0);
        int ep = epoll_create1(0);
        std::vector<int> fds;
        std::deque<std::pair<Clock::time_point, size_t>> due;
        sockaddr_in to{};
        to.sin_family      = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port        = htons(m.port);
        Figures f;
        auto start = Clock::now();
        for (size_t i = 0; i < sessions; ++i) {
            int s = socket(AF_INET, SOCK_STREAM, 0);
            if (s < 0 || connect(s, reinterpret_cast<sockaddr *>(&to), sizeof to) != 0) _exit(1);
            int one = 1;
            setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            epoll_event ev{EPOLLIN, {}};
            ev.data.u64 = i;
            epoll_ctl(ep, EPOLL_CTL_ADD, s, &ev);
            fds.push_back(s);
            due.push_back({Clock::now() + kKeepalivePeriod, i});
        }
        f.createSeconds        = SecondsSince(start);
        const double cpuBefore = ProcessCpuSeconds();
        auto idleStart         = Clock::now();
        const auto end =
            idleStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kIdleSeconds));
        epoll_event events[256];
        uint8_t reply[4096];
        for (auto now = Clock::now(); now < end; now = Clock::now()) {
            const auto wake = std::min(end, due.front().first + kKeepaliveSlack);
            int timeout     = int(std::chrono::ceil<std::chrono::milliseconds>(wake - now).count());
            int n           = epoll_wait(ep, events, 256, timeout > 0 ? timeout : 0);
            for (int k = 0; k < n; ++k)
                if (recv(fds[events[k].data.u64], reply, sizeof reply, 0) <= 0) _exit(1);
            now = Clock::now();
            while (due.front().first <= now) {
                const size_t i = due.front().second;
                due.pop_front();
                if (send(fds[i], request, requestSize, MSG_NOSIGNAL) != ssize_t(requestSize)) _exit(1);
                due.push_back({now + kKeepalivePeriod, i});
            }
        }
        f.idleCpuPercent = 100 * (ProcessCpuSeconds() - cpuBefore) / SecondsSince(idleStart);
        if (write(results[1], &f, sizeof f) != sizeof f) _exit(1);
        _exit(0);
    }
    close(results[1]);
    Figures f;
    ReadAll(results[0], &f, sizeof f);
    close(results[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail("bare keepalives");
    return f;
}

Figures Kit(const ModulesProcess &m, size_t sessions) {
    Figures f;
    const long threadsBefore = StatusField("Threads:");
    const long rssBefore     = StatusField("VmRSS:");
    std::vector<DeviceHandle> handles(sessions, 0);
    auto start = Clock::now();
    for (auto &h : handles)
        if (qmrCreate("127.0.0.1", m.port, &h) != 0 || qmrHello(h) != 0) Fail("create and hello");
    f.createSeconds = SecondsSince(start);

    const uint64_t keepalivesBefore = m.Keepalives();
    const double cpuBefore          = ProcessCpuSeconds();
    auto idleStart                  = Clock::now();
    // One long sleep: a waking main thread would be counted as the kit's.
    std::this_thread::sleep_for(std::chrono::duration<double>(kIdleSeconds));
    f.idleCpuPercent          = 100 * (ProcessCpuSeconds() - cpuBefore) / SecondsSince(idleStart);
    f.keepalivesPerConnection = double(m.Keepalives() - keepalivesBefore) / double(sessions);
    f.threads                 = StatusField("Threads:") - threadsBefore;
    f.residentMb              = double(StatusField("VmRSS:") - rssBefore) / 1024;
    for (DeviceHandle h : handles) f.answering += zalAlarmHostSetPara(h, PARA_RESET, nullptr, 0) == 0;
    for (DeviceHandle h : handles) qmrDestory(h);
    return f;
}

// Each run meets modules on a port of their own: the connections a run
// closed linger in TIME_WAIT for a minute, and connects to the same port
// would first have to find their way past them.
Figures Run(Figures (*side)(const ModulesProcess &, size_t), size_t sessions) {
    ModulesProcess modules = StartModules();
    Figures f              = side(modules, sessions);
    StopModules(modules);
    return f;
}

void Measure(size_t sessions, int pairs) {
    Paired create, idle;
    Figures first;
    for (int i = 0; i < pairs; ++i) {
        Figures bare = Run(Bare, sessions);
        Figures kit  = Run(Kit, sessions);
        if (i == 0) first = kit; // threads and memory are added by the first run only
        create.baseline.push_back(bare.createSeconds);
        create.kit.push_back(kit.createSeconds);
        idle.baseline.push_back(bare.idleCpuPercent);
        idle.kit.push_back(kit.idleCpuPercent);
    }
    const std::string n = std::to_string(sessions) + " sessions: ";
    // The targets are for 10 000 sessions.
    const Target target = sessions >= 10000 ? Target::KitBelow : Target::None;
    PrintRow({n + "create + hello of all (baseline: connect all)", "s", create, target, 1.0});
    PrintRow({n + "idle CPU with keepalive", "% of one core", idle, target, 1.0});
    std::printf("| %sthreads added %ld, resident memory added %.1f MB, keepalives per connection in %.1f s "
                "%.2f, answering afterwards %zu (first kit run) | | | | | | |\n",
                n.c_str(), first.threads, first.residentMb, kIdleSeconds, first.keepalivesPerConnection,
                first.answering);
    std::fflush(stdout);
}

} // namespace

void SessionsBench(int /*repetitions*/) {
    RaiseFileLimit(10000 + 256); // each process holds one side's connections at a time
    if (zalSdkInit() != 0) Fail("zalSdkInit");
    // Each side idles 12.5 s per run: a few pairs, not the other groups' count.
    for (size_t sessions : {1000, 10000}) Measure(sessions, 3);
    zalSdkDeInit();
}

} // namespace bench
