// The gateway at site scale: 10 000 configured modules, all served by the
// simulator's farm (one epoll thread, one connection per module) in this
// process, the gateway in a child process with a real Mosquitto on loopback.
// Threads and resident memory the gateway adds, how late polls come (the
// longest time between two polls of one module, less the interval), the
// CPU of the idle gateway over three poll intervals, and its stop. The
// baseline is a child process doing the same polls on plain sockets from one
// thread: a queue of timers (one interval), one epoll for the replies.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bare_client.h"
#include "benches.h"
#include "frame_codec.h"
#include "gateway.h"
#include "harness.h"
#include "log_capture.h"
#include "m360sim/module_farm.h"
#include "mosquitto_broker.h"
#include "temp_dir.h"
#include "udp.h"

namespace bench {
namespace {

namespace frame = zal::frame;

constexpr int kModules         = 10000;
constexpr auto kInterval       = std::chrono::milliseconds(10000); // the product's default
constexpr int kWindowIntervals = 3;
// The bare loop's timers fire this late at most (the scheduler's own slack).
constexpr auto kSchedulerSlack = std::chrono::milliseconds(2);

long StatusField(pid_t pid, const char *name) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(name, 0) == 0) return std::stol(line.substr(std::strlen(name)));
    return -1;
}

// User + system seconds of a process so far.
double CpuSecondsOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string skip;
    for (int i = 3; i < 14; ++i) fields >> skip; // state .. cmajflt
    long user = 0, system = 0;
    fields >> user >> system;
    return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

struct ChildFigures {
    long residentKiB   = 0; // added by the gateway (or the baseline)
    long threads       = 0; // of the whole child
    double stopSeconds = 0;
};

// A child that reports `ready` once its side runs, then waits for a byte
// on `go` and writes its figures back.
struct Child {
    pid_t pid = -1;
    int go    = -1;
    int back  = -1;
};

template <typename Body> Child Fork(Body body) {
    int down[2], up[2];
    if (pipe(down) != 0 || pipe(up) != 0) Fail("pipe");
    Child c;
    c.pid = fork();
    if (c.pid == 0) {
        close(down[1]);
        close(up[0]);
        body(down[0], up[1]);
        _exit(0);
    }
    close(down[0]);
    close(up[1]);
    c.go   = down[1];
    c.back = up[0];
    return c;
}

void Ready(int up) {
    const char r = 'r';
    if (write(up, &r, 1) != 1) _exit(1);
}

void AwaitGo(int down) {
    char g;
    if (read(down, &g, 1) != 1) _exit(1);
}

zalgate::Settings ScaleSettings(int brokerPort, std::uint16_t farmPort, const std::string &dir) {
    zalgate::Settings s;
    for (int i = 0; i < kModules; ++i) {
        zalgate::ModuleSettings m;
        m.id           = "m" + std::to_string(i);
        m.name         = m.id;
        m.address      = "127.0.0.1";
        m.ip           = {127, 0, 0, 1};
        m.port         = farmPort;
        m.deviceNumber = i;
        s.modules.push_back(m);
    }
    s.alarmPort            = FreeUdpPort();
    s.database             = dir + "/scale.db";
    s.broker.port          = brokerPort;
    s.broker.clientId      = "bench-scale";
    s.broker.topicPrefix   = "scale";
    s.timings.pollInterval = kInterval;
    s.disarmCode           = "1234";
    s.logLevel             = zalgate::LogLevel::Warning;
    return s;
}

void GatewaySide(int brokerPort, std::uint16_t farmPort, const std::string &dir, int down, int up) {
    zalgate::test::LogCapture lines;
    zalgate::Logger logger(lines, zalgate::LogLevel::Warning);
    zalgate::Settings settings = ScaleSettings(brokerPort, farmPort, dir);
    const long before          = StatusField(getpid(), "VmRSS:");
    ChildFigures f;
    {
        zalgate::Gateway gateway(std::move(settings), logger);
        gateway.Start();
        Ready(up);
        AwaitGo(down);
        f.residentKiB       = StatusField(getpid(), "VmRSS:") - before;
        f.threads           = StatusField(getpid(), "Threads:");
        const auto stopping = Clock::now();
        gateway.Stop();
        f.stopSeconds = SecondsSince(stopping);
    }
    if (write(up, &f, sizeof f) != sizeof f) _exit(1);
}

// The same polls on plain sockets: connect all, then each one interval
// after its last poll (the first ones spread over one interval).
void BareSide(std::uint16_t farmPort, int down, int up) {
    const long before                       = StatusField(getpid(), "VmRSS:");
    const std::vector<std::uint8_t> request = PlainRequest(frame::CMD_GET_STATE);
    const int ep                            = epoll_create1(0);
    sockaddr_in to{};
    to.sin_family      = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port        = htons(farmPort);
    std::vector<int> fds;
    std::vector<std::vector<std::uint8_t>> replies(kModules);
    std::deque<std::pair<Clock::time_point, int>> due;
    const auto start = Clock::now();
    for (int i = 0; i < kModules; ++i) {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        if (s < 0 || connect(s, reinterpret_cast<sockaddr *>(&to), sizeof to) != 0) _exit(1);
        const int one = 1;
        setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        epoll_event ev{EPOLLIN, {}};
        ev.data.u32 = std::uint32_t(i);
        epoll_ctl(ep, EPOLL_CTL_ADD, s, &ev);
        fds.push_back(s);
        due.push_back({start + kInterval * i / kModules, i});
    }
    Ready(up);
    epoll_event events[256];
    pollfd goFd{down, POLLIN, 0};
    for (;;) {
        if (poll(&goFd, 1, 0) > 0) break;
        const auto now = Clock::now();
        while (!due.empty() && due.front().first <= now) {
            const int i = due.front().second;
            due.pop_front();
            if (send(fds[std::size_t(i)], request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size()))
                _exit(1);
        }
        int timeout = 1000;
        if (!due.empty()) {
            timeout =
                int(std::chrono::ceil<std::chrono::milliseconds>(due.front().first + kSchedulerSlack - now).count());
            timeout = std::max(timeout, 0);
        }
        const int n = epoll_wait(ep, events, 256, std::min(timeout, 1000));
        for (int k = 0; k < n; ++k) {
            const int i = int(events[k].data.u32);
            auto &r     = replies[std::size_t(i)];
            std::uint8_t buffer[512];
            const ssize_t got = recv(fds[std::size_t(i)], buffer, sizeof buffer, 0);
            if (got <= 0) _exit(1);
            r.insert(r.end(), buffer, buffer + got);
            if (r.size() >= frame::kHeaderSize && r.size() >= frame::kHeaderSize + frame::BodyLength(r.data())) {
                r.clear();
                due.push_back({Clock::now() + kInterval, i});
            }
        }
    }
    AwaitGo(down);
    ChildFigures f;
    f.residentKiB = StatusField(getpid(), "VmRSS:") - before;
    f.threads     = StatusField(getpid(), "Threads:");
    if (write(up, &f, sizeof f) != sizeof f) _exit(1);
}

struct Run {
    ChildFigures child;
    double idleCpuPercent     = 0;
    double worstLateMs        = 0;
    std::uint64_t fewestPolls = 0;
    double firstPollSeconds   = 0; // from the start until every module was polled once
    double settledSeconds     = 0; // from the start until the idle window
};

Run Measure(m360sim::ModuleFarm &farm, const Child &c) {
    Run r;
    char ready;
    const auto start = Clock::now();
    if (read(c.back, &ready, 1) != 1) Fail("child did not start");
    farm.ResetPolls();
    if (!farm.WaitForPolls(kModules, 1, 180000)) Fail("not every module was polled");
    r.firstPollSeconds = SecondsSince(start);
    // Settled: the first turns and the broker's discovery are behind. The
    // discovery (about 57 retained messages a module, acknowledged one by
    // one) can outlast the second polls on a busy machine: the window starts
    // once the child spends less than a tenth of a core.
    if (!farm.WaitForPolls(kModules, 2, 60000)) Fail("modules not polled again");
    const auto settleBy = Clock::now() + std::chrono::seconds(300);
    for (;;) {
        const double before = CpuSecondsOf(c.pid);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        if ((CpuSecondsOf(c.pid) - before) / 2 < 0.1 || Clock::now() > settleBy) break;
    }
    r.settledSeconds = SecondsSince(start);
    farm.ResetPolls();
    const double cpu       = CpuSecondsOf(c.pid);
    const auto windowStart = Clock::now();
    std::this_thread::sleep_for(kInterval * kWindowIntervals);
    r.idleCpuPercent               = 100 * (CpuSecondsOf(c.pid) - cpu) / SecondsSince(windowStart);
    const m360sim::FarmPolls polls = farm.Polls();
    r.worstLateMs                  = std::chrono::duration<double, std::milli>(polls.longestGap - kInterval).count();
    r.fewestPolls                  = polls.fewestPolls;
    if (write(c.go, "g", 1) != 1) Fail("go");
    if (read(c.back, &r.child, sizeof r.child) != sizeof r.child) Fail("child figures");
    waitpid(c.pid, nullptr, 0);
    close(c.go);
    close(c.back);
    // The farm closes the child's connections before the next run counts.
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (farm.Polls().connections > 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return r;
}

} // namespace

void GatewayScaleBench(int requested) {
    // Each run takes about a minute: three pairs at most.
    const int repetitions = std::min(requested, 3);
    // The children fork while the farm has no connections: a socket per
    // module on each side.
    RaiseFileLimit(kModules + 1000);
    zalgate::test::TempDir dir;
    zalgate::test::MosquittoBroker broker(dir.Path());
    broker.Start();
    m360sim::ModuleFarm farm;
    if (!farm.Start()) Fail("farm");
    std::vector<Run> bare, kit;
    for (int i = 0; i < repetitions; ++i) {
        bare.push_back(Measure(farm, Fork([&](int down, int up) { BareSide(farm.Port(), down, up); })));
        kit.push_back(Measure(
            farm, Fork([&](int down, int up) { GatewaySide(broker.Port(), farm.Port(), dir.Path(), down, up); })));
        std::fprintf(stderr,
                     "pair %d: bare %.2f %% late %.1f ms; gateway %.2f %% late %.1f ms, %ld threads, %.1f MiB, "
                     "idle after %.0f s\n",
                     i, bare.back().idleCpuPercent, bare.back().worstLateMs, kit.back().idleCpuPercent,
                     kit.back().worstLateMs, kit.back().child.threads, double(kit.back().child.residentKiB) / 1024,
                     kit.back().settledSeconds);
    }
    Paired cpu, late, threads, memory, first, stop, polls;
    for (int i = 0; i < repetitions; ++i) {
        cpu.baseline.push_back(bare[std::size_t(i)].idleCpuPercent);
        cpu.kit.push_back(kit[std::size_t(i)].idleCpuPercent);
        late.baseline.push_back(bare[std::size_t(i)].worstLateMs);
        late.kit.push_back(kit[std::size_t(i)].worstLateMs);
        threads.baseline.push_back(double(bare[std::size_t(i)].child.threads));
        threads.kit.push_back(double(kit[std::size_t(i)].child.threads));
        memory.baseline.push_back(double(bare[std::size_t(i)].child.residentKiB) / 1024);
        memory.kit.push_back(double(kit[std::size_t(i)].child.residentKiB) / 1024);
        first.baseline.push_back(bare[std::size_t(i)].firstPollSeconds);
        first.kit.push_back(kit[std::size_t(i)].firstPollSeconds);
        polls.baseline.push_back(double(bare[std::size_t(i)].fewestPolls));
        polls.kit.push_back(double(kit[std::size_t(i)].fewestPolls));
        stop.kit.push_back(kit[std::size_t(i)].child.stopSeconds);
    }
    const std::string n = std::to_string(kModules);
    PrintRow({"Gateway, " + n + " modules polled every 10 s: idle CPU", "% of one core", cpu, Target::None, 0});
    PrintRow({"Gateway, " + n + " modules: worst poll lateness (longest gap less the interval)", "ms", late,
              Target::None, 0});
    PrintRow({"Gateway, " + n + " modules: fewest polls of one module in 30 s", "polls", polls, Target::None, 0});
    PrintRow({"Gateway, " + n + " modules: threads of the process", "threads", threads, Target::KitBelow, 17});
    PrintRow({"Gateway, " + n + " modules: resident memory added", "MiB", memory, Target::KitBelow, 150});
    PrintRow({"Gateway, " + n + " modules: start until every module was polled once", "s", first, Target::None, 0});
    std::printf("| Gateway, %s modules: stop | s | — | %.3g | — | kit < 2 | %s |\n", n.c_str(), stop.MedianKit(),
                stop.MedianKit() < 2 ? "yes" : "no");
}

} // namespace bench
