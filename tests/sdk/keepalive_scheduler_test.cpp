// The shared keepalive scheduler: a silent module holds up no other session's
// keepalive, and thousands of sessions keep alive on a fixed few threads.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "frame_codec.h"
#include "loopback_port.h"
#include "sdk_fixture.h"

namespace {

using namespace std::chrono_literals;
namespace frame = zal::frame;

// Many modules on one thread: every connection is answered with status 0,
// and its keepalives are counted.
class ManyModules {
public:
    ManyModules() {
        listener_ = sdktest::BindLoopback(SOCK_STREAM, port_);
        ::fcntl(listener_, F_SETFL, O_NONBLOCK);
        ::listen(listener_, 4096);
        [[maybe_unused]] int piped = ::pipe2(stop_, O_CLOEXEC);
        thread_                    = std::thread([this] { Serve(); });
    }
    ~ManyModules() {
        char one                   = 1;
        [[maybe_unused]] ssize_t n = ::write(stop_[1], &one, 1);
        thread_.join();
        for (auto &c : connections_) ::close(c.first);
        for (int fd : {listener_, stop_[0], stop_[1]}) ::close(fd);
    }
    uint16_t Port() const { return port_; }
    // True once `connections` connections have each sent `keepalives` (at
    // most kCounted) keepalives.
    bool WaitForKeepalives(size_t connections, int keepalives, std::chrono::seconds limit) {
        std::unique_lock<std::mutex> g(mutex_);
        return changed_.wait_for(g, limit, [&] { return reached_[size_t(keepalives)] >= connections; });
    }

private:
    struct Connection {
        std::vector<uint8_t> pending;
        int keepalives = 0;
    };

    void Serve() {
        std::vector<pollfd> fds;
        for (;;) {
            fds.assign({{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}});
            {
                std::lock_guard<std::mutex> g(mutex_);
                for (auto &c : connections_) fds.push_back({c.first, POLLIN, 0});
            }
            if (::poll(fds.data(), fds.size(), -1) < 0) continue;
            if (fds[0].revents) return;
            // Every connection waiting, not one a turn: a module that answers
            // nobody for a while makes keepalives time out and connect anew.
            for (int fd;
                 fds[1].revents && (fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;) {
                int one = 1;
                ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                std::lock_guard<std::mutex> g(mutex_);
                connections_[fd];
            }
            for (size_t i = 2; i < fds.size(); ++i)
                if (fds[i].revents) Read(fds[i].fd);
        }
    }
    void Read(int fd) {
        uint8_t buffer[4096];
        ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        std::lock_guard<std::mutex> g(mutex_);
        Connection &c = connections_[fd];
        if (n < 0) return;
        if (n == 0) { // closed by the session: out of the poll set
            ::close(fd);
            connections_.erase(fd);
            return;
        }
        c.pending.insert(c.pending.end(), buffer, buffer + n);
        while (c.pending.size() >= frame::kHeaderSize &&
               c.pending.size() >= frame::kHeaderSize + frame::BodyLength(c.pending.data())) {
            size_t size      = frame::kHeaderSize + frame::BodyLength(c.pending.data());
            uint32_t command = uint32_t(c.pending[20]) | uint32_t(c.pending[21]) << 8;
            if (command == frame::CMD_KEEPALIVE && ++c.keepalives <= kCounted) {
                ++reached_[size_t(c.keepalives)];
                changed_.notify_all();
            }
            c.pending.erase(c.pending.begin(), c.pending.begin() + ptrdiff_t(size));
            const uint8_t reply[24] = {0x5A, 0x41, 0x14, 0, 16, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0x0B};
            ::send(fd, reply, sizeof reply, MSG_NOSIGNAL);
        }
    }

    int listener_  = -1;
    int stop_[2]   = {-1, -1};
    uint16_t port_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<int, Connection> connections_;
    static constexpr int kCounted = 4;
    size_t reached_[kCounted + 1] = {}; // [k]: connections with k keepalives or more
    std::thread thread_;
};

TEST(KeepaliveScheduler, ASilentModuleDoesNotDelayAnotherSessionsKeepalive) {
    zal::SessionTiming t;
    t.keepalivePeriodMs  = 50;
    t.keepaliveTimeoutMs = 10000; // the silent module's keepalive stays in flight
    sdktest::ScopedTiming timing(t);
    ASSERT_EQ(0, zalSdkInit());
    m360sim::Simulator silent, answering;
    ASSERT_TRUE(silent.Start(0));
    ASSERT_TRUE(answering.Start(0));
    silent.FailCommand(frame::CMD_KEEPALIVE, m360sim::Fault{m360sim::FaultKind::Silent});
    DeviceHandle quiet = 0, lively = 0;
    ASSERT_EQ(0, qmrCreate("127.0.0.1", silent.Port(), &quiet));
    ASSERT_EQ(0, qmrCreate("127.0.0.1", answering.Port(), &lively));
    ASSERT_EQ(0, qmrHello(quiet));
    ASSERT_TRUE(silent.WaitForRequests(1, 5000));
    ASSERT_EQ(0, qmrHello(lively));
    // Five keepalives come and go while the first one still waits for its reply.
    EXPECT_TRUE(answering.WaitForRequests(5, 5000));
    EXPECT_EQ(1u, silent.Requests().size());
    EXPECT_EQ(0, zalSdkDeInit());
}

// Bytes that came unasked while the session was idle are never taken as the
// keepalive's reply: the keepalive goes out on a new connection, the one the
// next call then uses as well.
TEST(KeepaliveScheduler, BytesNobodyAskedForMakeTheKeepaliveConnectAnew) {
    zal::SessionTiming t;
    t.keepalivePeriodMs = 300;
    sdktest::ScopedTiming timing(t);
    ASSERT_EQ(0, zalSdkInit());
    std::mutex mutex;
    std::vector<std::pair<uint32_t, std::thread::id>> seen; // command, connection's thread
    m360sim::Simulator module;
    module.SetRequestObserver([&](const m360sim::Request &r) {
        std::lock_guard<std::mutex> g(mutex);
        seen.push_back({r.command, std::this_thread::get_id()});
    });
    ASSERT_TRUE(module.Start(0));
    module.SendOnNextConnect({0x5A, 0x41, 0x14, 0, 16, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0});
    DeviceHandle h = 0;
    ASSERT_EQ(0, qmrCreate("127.0.0.1", module.Port(), &h));
    ASSERT_TRUE(module.WaitForAnswersSent(1, 5000)); // the greeting is on its way
    ASSERT_EQ(0, qmrHello(h));
    ASSERT_TRUE(module.WaitForRequests(1, 5000));
    NetworkPara net{};
    ASSERT_EQ(0, zalAlarmHostGetPara(h, PARA_NETWORK, nullptr, 0, &net, sizeof net));
    std::lock_guard<std::mutex> g(mutex);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(frame::CMD_KEEPALIVE, seen[0].first);
    EXPECT_EQ(frame::CMD_GET_NETWORK, seen[1].first);
    EXPECT_EQ(seen[0].second, seen[1].second) << "the call had to connect anew: the keepalive took the unasked bytes";
    EXPECT_EQ(0, qmrDestory(h));
    EXPECT_EQ(0, zalSdkDeInit());
}

TEST(KeepaliveScheduler, TwoThousandSessionsKeepAliveOnAFewThreads) {
    constexpr size_t kSessions = 2000;
    rlimit files{};
    ASSERT_EQ(0, getrlimit(RLIMIT_NOFILE, &files));
    if (files.rlim_cur < 3 * kSessions) {
        if (files.rlim_max < 3 * kSessions) GTEST_SKIP() << "too few file descriptors allowed";
        files.rlim_cur = 3 * kSessions;
        ASSERT_EQ(0, setrlimit(RLIMIT_NOFILE, &files));
    }
    zal::SessionTiming t;
    t.keepalivePeriodMs = 300;
    sdktest::ScopedTiming timing(t);
    ASSERT_EQ(0, zalSdkInit());
    ManyModules modules;
    const int before = sdktest::ThreadCount();
    std::vector<DeviceHandle> handles(kSessions, 0);
    for (auto &h : handles) {
        ASSERT_EQ(0, qmrCreate("127.0.0.1", modules.Port(), &h));
        ASSERT_EQ(0, qmrHello(h));
    }
    EXPECT_LE(sdktest::ThreadCount(), before + 1) << "one scheduler thread at most";
    EXPECT_TRUE(modules.WaitForKeepalives(kSessions, 2, 60s));
    for (DeviceHandle h : handles) EXPECT_EQ(0, zalAlarmHostSetPara(h, PARA_RESET, nullptr, 0));
    EXPECT_LE(sdktest::ThreadCount(), before + 1);
    EXPECT_EQ(0, zalSdkDeInit());
}

} // namespace
