// Modules that break off, stall, dawdle or stop reading in the middle of an
// exchange: every call returns a documented code, a connection that is still
// there stays usable, and nothing is copied from a reply that did not arrive.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "frame_codec.h"
#include "misbehaving_peer.h"
#include "sdk_fixture.h"

namespace {

using namespace faulttest;
using namespace std::chrono_literals;
using Kind = Step::Kind;

constexpr int kExchangeMs = 300;

const Bytes kRecord = [] {
    Bytes b(sizeof(NetworkPara));
    for (size_t i = 0; i < b.size(); ++i) b[i] = uint8_t(i + 1);
    return b;
}();

Bytes Prefix(const Bytes &b, size_t n) { return Bytes(b.begin(), b.begin() + ptrdiff_t(n)); }
Bytes Rest(const Bytes &b, size_t n) { return Bytes(b.begin() + ptrdiff_t(n), b.end()); }
Bytes AsBytes(const NetworkPara &net) {
    auto *p = reinterpret_cast<const uint8_t *>(&net);
    return Bytes(p, p + sizeof net);
}

// How a call on a broken connection may end: the reply is missing, or the
// request could not be sent.
bool FailedAsDocumented(int32_t r) { return r == -1 || r == 2 || r == 10053 || r == 10054; }

class BrokenModule : public ::testing::Test {
protected:
    static zal::SessionTiming Timing() {
        zal::SessionTiming t;
        t.exchangeMs = kExchangeMs;
        return t;
    }
    void SetUp() override { ASSERT_EQ(0, zalSdkInit()); }
    void TearDown() override { EXPECT_EQ(0, zalSdkDeInit()); }

    DeviceHandle Connect(const MisbehavingPeer &peer) {
        DeviceHandle h = 0;
        EXPECT_EQ(0, qmrCreate("127.0.0.1", peer.Port(), &h));
        return h;
    }
    // Reads the network record into a buffer that starts out as 0x5C bytes.
    int32_t Read(DeviceHandle h) {
        std::memset(&net, 0x5C, sizeof net);
        return zalAlarmHostGetPara(h, PARA_NETWORK, nullptr, 0, &net, sizeof net);
    }

    sdktest::ScopedTiming timing{Timing()};
    NetworkPara net{};
};

TEST_F(BrokenModule, AReplyBrokenOffFailsCopiesNothingAndLeavesTheSessionFailing) {
    const Bytes reply = GoodReply(kRecord); // 8 + 16 + 26 bytes
    const struct {
        const char *where;
        size_t sent;
        Kind end;
    } cases[] = {
        {"inside the header, closed", 3, Kind::Close},
        {"after the header, closed", 8, Kind::Close},
        {"after the header, reset", 8, Kind::Reset},
        {"inside the body head, reset", 14, Kind::Reset},
        {"inside the payload, closed", 30, Kind::Close},
        {"one byte short, reset", reply.size() - 1, Kind::Reset},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        MisbehavingPeer peer(kRecord);
        ASSERT_TRUE(peer.Start());
        peer.Queue({{Kind::Send, Prefix(reply, c.sent)}, {c.end}});
        DeviceHandle h = Connect(peer);
        EXPECT_EQ(-1, Read(h));
        EXPECT_EQ(Bytes(sizeof net, 0x5C), AsBytes(net));
        zal::DeviceLink &link = sdktest::LinkOf(h);
        EXPECT_EQ(1, link.linkFault);
        EXPECT_EQ(0u, link.sequence);
        // Nothing reconnects: later calls fail as documented, and never hang.
        for (int i = 0; i < 3; ++i) {
            int32_t r = zalAlarmHostSetPara(h, PARA_RESET, nullptr, 0);
            EXPECT_TRUE(FailedAsDocumented(r)) << r;
        }
        EXPECT_EQ(0, qmrDestory(h));
    }
}

TEST_F(BrokenModule, AStalledReplyTimesOutAndTheSessionGoesOn) {
    MisbehavingPeer peer(kRecord);
    ASSERT_TRUE(peer.Start());
    peer.Queue({{Kind::Send, Prefix(GoodReply(Bytes(26, 0xEE)), 20)}}); // and then nothing
    DeviceHandle h = Connect(peer);
    EXPECT_EQ(-1, Read(h));
    EXPECT_EQ(Bytes(sizeof net, 0x5C), AsBytes(net));
    ASSERT_EQ(0, Read(h));
    EXPECT_EQ(kRecord, AsBytes(net));
    EXPECT_EQ(1u, sdktest::LinkOf(h).sequence);
}

TEST_F(BrokenModule, TheRestOfAStalledReplyIsNotTakenForTheNextOne) {
    MisbehavingPeer peer(kRecord);
    ASSERT_TRUE(peer.Start());
    const Bytes stale = GoodReply(Bytes(26, 0xEE));
    peer.Queue({{Kind::Send, Prefix(stale, 20)}, {Kind::Pause, {}, kExchangeMs + 100}, {Kind::Send, Rest(stale, 20)}});
    DeviceHandle h = Connect(peer);
    EXPECT_EQ(-1, Read(h));
    std::this_thread::sleep_for(std::chrono::milliseconds(kExchangeMs)); // the rest arrives meanwhile
    ASSERT_EQ(0, Read(h));
    EXPECT_EQ(kRecord, AsBytes(net));
}

TEST_F(BrokenModule, ASlowButSteadyReplyArrivesWhateverItTakesInAll) {
    // Each wait of an exchange has the whole time-out: 50 bytes 10 ms apart
    // take longer than one time-out and still make a reply.
    MisbehavingPeer peer(kRecord);
    ASSERT_TRUE(peer.Start());
    Script drip;
    for (uint8_t b : GoodReply(kRecord)) {
        drip.push_back({Kind::Send, {b}});
        drip.push_back({Kind::Pause, {}, 10});
    }
    peer.Queue(drip);
    DeviceHandle h = Connect(peer);
    ASSERT_EQ(0, Read(h));
    EXPECT_EQ(kRecord, AsBytes(net));
}

TEST_F(BrokenModule, AModuleThatStopsReadingEndsInSendTimeOuts) {
    MisbehavingPeer peer(kRecord);
    ASSERT_TRUE(peer.Start(4096));
    peer.Queue({{Kind::StopReading}});
    DeviceHandle h = Connect(peer);
    // The largest record that fits a frame fills the socket buffers soon.
    Bytes program(zal::frame::MaxPayload(zal::frame::kBufferSize, 0), 0x11);
    bool sendTimedOut = false;
    for (int i = 0; i < 40 && !sendTimedOut; ++i) {
        int32_t r = zalAlarmHostSetPara(h, PARA_PROGRAM_DATA, program.data(), int32_t(program.size()));
        ASSERT_TRUE(r == -1 || r == 2) << r;
        sendTimedOut = r == 2;
    }
    EXPECT_TRUE(sendTimedOut);
    EXPECT_EQ(1, sdktest::LinkOf(h).linkFault);
}

TEST_F(BrokenModule, ReleasingWhileTheKeepaliveWaitsOnASilentModule) {
    zal::SessionTiming t = Timing();
    t.keepalivePeriodMs = 10;
    t.keepaliveTimeoutMs = 500;
    sdktest::ScopedTiming keepalive(t);
    MisbehavingPeer peer(kRecord);
    ASSERT_TRUE(peer.Start());
    peer.Queue({}); // the first keepalive gets no answer
    DeviceHandle h = Connect(peer);
    ASSERT_EQ(0, qmrHello(h));
    for (int i = 0; i < 500 && peer.RequestsSeen() == 0; ++i) std::this_thread::sleep_for(2ms);
    ASSERT_EQ(1u, peer.RequestsSeen());
    // The keepalive thread is inside its exchange: release waits for it to end.
    EXPECT_EQ(0, qmrDestory(h));
    EXPECT_EQ(-3, qmrHello(h));
}

} // namespace
