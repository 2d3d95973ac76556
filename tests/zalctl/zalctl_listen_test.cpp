// `zalctl listen` against datagrams from the simulator on loopback.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "m360sim/datagram.h"
#include "m360sim/simulator.h"
#include "zalctl_run.h"

namespace {

using namespace std::chrono_literals;

// Splits text on newlines. A final newline adds no empty last line, since getline then hits the
// end of the stream.
std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Runs `listen` on its own thread while `send` is called every 50 ms, until
// the listener has its alarms (or 20 s pass). Sending on until then makes the
// moment the receiver becomes ready irrelevant.
template <typename Send> RunResult ListenWhile(const std::vector<std::string> &args, Send send) {
    // std::launch::async forces a new thread. The arguments are captured by copy so the thread
    // owns them.
    auto listener       = std::async(std::launch::async, [args] { return RunZalctl(args); });
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // wait_for both paces the sends at 50 ms and checks whether the listener has ended.
    while (listener.wait_for(50ms) != std::future_status::ready && std::chrono::steady_clock::now() < deadline) {
        send();
    }
    EXPECT_EQ(listener.wait_for(0s), std::future_status::ready) << "listener still waiting";
    // If the deadline passed, get() still blocks until the listener returns.
    return listener.get();
}

// The fixed time keeps the printed time column predictable across runs.
m360sim::StandardDatagram VideoLoss(std::int32_t channel, std::uint8_t flags) {
    m360sim::StandardDatagram d;
    d.code    = 0x2115;
    d.kind    = 13;
    d.channel = static_cast<std::uint32_t>(channel);
    d.flags   = flags;
    d.time    = 1700000000;
    return d;
}

} // namespace

// "--count 3 --json" ends the listener after three JSON lines. Each line's row number counts from
// 1, and its data text holds two characters per byte of dataLen.
TEST(ZalctlListen, JsonLinesOfTheSimulatorsThreeReports) {
    const std::uint16_t udpPort = FreeUdpPort();
    m360sim::Simulator sim;
    ASSERT_TRUE(sim.SetAlarmTarget(udpPort));
    bool started      = false;
    const RunResult r = ListenWhile({"listen", "--udp-port", std::to_string(udpPort), "--count", "3", "--json"}, [&] {
        // The started flag makes the periodic reports start once, on the first pass, rather than
        // on every call.
        if (!started) sim.StartStatusReports(100);
        started = true;
    });
    sim.StopStatusReports();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "listening for alarms on UDP port " + std::to_string(udpPort) + "\n");

    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    std::set<std::uint32_t> codes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto j = nlohmann::json::parse(lines[i]);
        EXPECT_EQ(j["row"], i + 1);
        const auto &record = j["record"];
        const auto &texts  = j["texts"];
        EXPECT_EQ(record["kind"], 13);
        EXPECT_EQ(record["deviceIp"], nlohmann::json::array({127, 0, 0, 1}));
        EXPECT_EQ(record["data"].get<std::string>().size(), 2 * record["dataLen"].get<std::size_t>());
        EXPECT_EQ(texts["deviceIp"], "127.0.0.1");
        EXPECT_EQ(texts["deviceNo"], "1");
        EXPECT_EQ(texts["channel"], "0");
        EXPECT_TRUE(
            std::regex_match(texts["time"].get<std::string>(), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));
        const std::string event  = texts["event"];
        const std::uint32_t code = record["code"];
        codes.insert(code);
        switch (code) {
        case 0x2000:
            EXPECT_EQ(record["dataLen"], 44);
            EXPECT_NE(event.find(", 0, 负载(12, 8, 5), 内存(65536, 23552, 8192), 分区(128, 61), 1"), std::string::npos)
                << event;
            break;
        case 0x2001:
            EXPECT_EQ(event.rfind("总数(4) 通道(1): 0x101, 质4, 盘0, 组0, 辨2, 码1024, 时间(", 0), 0u) << event;
            EXPECT_NE(event.find("通道(4): 0x1, 质4, 盘0, 组0, 辨2, 码1792, "), std::string::npos) << event;
            break;
        case 0x2003:
            EXPECT_NE(event.find("1分钟内平均负载: 12,5分钟内平均负载: 8,15分钟内平均负载: 5,"
                                 "系统总内存: 64.0 M,空闲内存: 23.0 M,缓存内存: 8.0 M,"
                                 "系统交换区: 0 KB,剩余交换区: 0 KB,系统进程数: 42,"),
                      std::string::npos)
                << event;
            EXPECT_NE(event.find("SD卡总容量: 7.4 G,SD卡剩余容量: 4.9 G"), std::string::npos) << event;
            break;
        default:
            ADD_FAILURE() << "unexpected code " << code;
        }
    }
    // Three lines with three distinct codes means each report code appeared exactly once.
    EXPECT_EQ(codes, (std::set<std::uint32_t>{0x2000, 0x2001, 0x2003}));
}

// The hidden record differs from the shown one in length form, flags and data, and uses channel
// 99. Sends alternate between the two, so two lines that both show channel 7 prove that each
// hidden record was skipped.
TEST(ZalctlListen, TextLinesSkipHiddenRecords) {
    const std::uint16_t udpPort = FreeUdpPort();
    m360sim::Simulator sim;
    ASSERT_TRUE(sim.SetAlarmTarget(udpPort));
    m360sim::StandardDatagram hidden = VideoLoss(99, 0x04);
    hidden.lengthForm                = m360sim::LengthForm::Bits16; // flag bit 1 is clear
    hidden.data.assign(163, 0);
    hidden.data[162]    = 1;
    const auto shown    = m360sim::BuildDatagram(VideoLoss(7, 0x08));
    const auto notShown = m360sim::BuildDatagram(hidden);
    // Alternating, so two records in a row include a hidden one unless it is skipped.
    const RunResult r = ListenWhile({"listen", "-u", std::to_string(udpPort), "-n", "2"}, [&] {
        sim.SendDatagram(notShown);
        sim.SendDatagram(shown);
    });
    ASSERT_EQ(r.status, 0) << r.err;
    // Text columns are separated by tabs: row, time, event, device IP, device number, channel.
    EXPECT_EQ(r.out, "1\t2023-11-14 22:13:20\t视频丢失\t127.0.0.1\t1\t7(IP)\n"
                     "2\t2023-11-14 22:13:20\t视频丢失\t127.0.0.1\t1\t7(IP)\n");
}

// With --port-mode 2, the network-down event on channel 2 is printed with a LAN name in the event
// and an empty channel column.
TEST(ZalctlListen, PortModeNamesTheLanOfNetworkEvents) {
    const std::uint16_t udpPort = FreeUdpPort();
    m360sim::Simulator sim;
    ASSERT_TRUE(sim.SetAlarmTarget(udpPort));
    m360sim::StandardDatagram netDown;
    netDown.code      = 0x211D;
    netDown.kind      = 27;
    netDown.channel   = 2;
    netDown.time      = 1700000000;
    const auto bytes  = m360sim::BuildDatagram(netDown);
    const RunResult r = ListenWhile({"listen", "-u", std::to_string(udpPort), "-n", "1", "--port-mode", "2"},
                                    [&] { sim.SendDatagram(bytes); });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1\t2023-11-14 22:13:20\t网络断开(LAN2)\t127.0.0.1\t1\t\n");
}

TEST(ZalctlListen, PortInUseFails) {
    // Binding to port 0 on every address gets a free port from the system, and getsockname reads
    // which one. The socket is closed only after zalctl has tried to bind the same port.
    const int holder = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family      = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    getsockname(holder, reinterpret_cast<sockaddr *>(&address), &length);
    const std::string port = std::to_string(ntohs(address.sin_port));
    const RunResult r      = RunZalctl({"listen", "-u", port, "-n", "1"});
    close(holder);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "zalctl: cannot receive alarms on UDP port " + port + " (is it in use?)\n");
}

// --port-mode accepts 0-2. A UDP port of 0 and a negative count are usage errors with status 2.
TEST(ZalctlListen, BadOptionsAreRefused) {
    EXPECT_EQ(RunZalctl({"listen", "--port-mode", "3"}).err,
              "zalctl: --port-mode: '3' is not a number in the range 0-2\n");
    EXPECT_EQ(RunZalctl({"listen", "--udp-port", "0"}).status, 2);
    EXPECT_EQ(RunZalctl({"listen", "--count", "-1"}).status, 2);
}

// Ctrl-C ends listening with status 0. Run as a process: the signal is the
// program's, not the test's.
TEST(ZalctlListen, CtrlCStopsTheProgram) {
    // The built program is spawned with stderr going into a pipe. The child closes the pipe's read
    // end.
    int errPipe[2];
    ASSERT_EQ(pipe(errPipe), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    const std::string port = std::to_string(FreeUdpPort());
    const char *argv[]     = {ZALCTL_EXE, "listen", "-u", port.c_str(), nullptr};
    pid_t pid              = 0;
    ASSERT_EQ(posix_spawn(&pid, ZALCTL_EXE, &actions, nullptr, const_cast<char **>(argv), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end so that read returns 0 if the child exits without writing.
    close(errPipe[1]);

    std::string err;
    char buffer[256];
    ssize_t n = 0;
    // SIGINT is sent only after the first full stderr line, so the program has already said it is
    // listening.
    while (err.find('\n') == std::string::npos && (n = read(errPipe[0], buffer, sizeof buffer)) > 0) {
        err.append(buffer, static_cast<std::size_t>(n));
    }
    close(errPipe[0]);
    EXPECT_EQ(err, "listening for alarms on UDP port " + port + "\n");
    kill(pid, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // WIFEXITED separates a normal exit from death by the signal. A 0 exit status then shows the
    // program handled SIGINT itself.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
