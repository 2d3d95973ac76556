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
        t.connectMs  = kExchangeMs;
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

TEST_F(BrokenModule, AReplyBrokenOffFailsCopiesNothingAndTheNextCallConnectsAnew) {
    const Bytes reply = GoodReply(kRecord); // 8 + 16 + 26 bytes
    const struct {
        const char *where;
        size_t sent;
        Kind end;
    } cases[] = {
        {"inside the header, closed", 3, Kind::Close},   {"after the header, closed", 8, Kind::Close},
        {"after the header, reset", 8, Kind::Reset},     {"inside the body head, reset", 14, Kind::Reset},
        {"inside the payload, closed", 30, Kind::Close}, {"one byte short, reset", reply.size() - 1, Kind::Reset},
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
        // The stream cannot be trusted any more: the next call connects anew.
        ASSERT_EQ(0, Read(h));
        EXPECT_EQ(kRecord, AsBytes(net));
        EXPECT_EQ(1u, link.sequence);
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
    ASSERT_TRUE(peer.WaitForScriptsDone(1, 5000)); // the rest has been sent
    ASSERT_EQ(0, Read(h));
    EXPECT_EQ(kRecord, AsBytes(net));
}

TEST_F(BrokenModule, ASlowReplyCountsAgainstTheOneTimeOutOfItsExchange) {
    const struct {
        int gapMs; // between the 50 bytes of the reply
        int32_t result;
    } cases[] = {{0, 0}, {10, -1}}; // 50 separate bytes at once, and 500 ms in all
    for (const auto &c : cases) {
        SCOPED_TRACE(c.gapMs);
        MisbehavingPeer peer(kRecord);
        ASSERT_TRUE(peer.Start());
        Script drip;
        for (uint8_t b : GoodReply(kRecord)) {
            drip.push_back({Kind::Send, {b}});
            drip.push_back({Kind::Pause, {}, c.gapMs});
        }
        peer.Queue(drip);
        DeviceHandle h = Connect(peer);
        auto start     = std::chrono::steady_clock::now();
        EXPECT_EQ(c.result, Read(h));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kExchangeMs + 500));
        // Either way the next call gets its own record.
        ASSERT_EQ(0, Read(h));
        EXPECT_EQ(kRecord, AsBytes(net));
        EXPECT_EQ(0, qmrDestory(h));
    }
}

TEST_F(BrokenModule, AResetWhileIdleFailsTheNextSendWith10054ThenConnectsAnew) {
    MisbehavingPeer peer(kRecord);
    ASSERT_TRUE(peer.Start());
    peer.Queue({{Kind::Send, GoodReply(kRecord)}, {Kind::Reset}});
    DeviceHandle h = Connect(peer);
    ASSERT_EQ(0, Read(h));
    ASSERT_TRUE(peer.WaitForScriptsDone(1, 5000));
    EXPECT_EQ(10054, zalAlarmHostSetPara(h, PARA_RESET, nullptr, 0));
    EXPECT_EQ(0, zalAlarmHostSetPara(h, PARA_RESET, nullptr, 0));
}

// Every call connects anew after the one before failed, and the module
// reads none of them: each call still ends within its connect and exchange
// time-outs, with a documented code.
TEST_F(BrokenModule, AModuleThatStopsReadingFailsEveryCallInTime) {
    MisbehavingPeer peer(kRecord);
    ASSERT_TRUE(peer.Start(4096));
    peer.Queue({{Kind::StopReading}});
    DeviceHandle h = Connect(peer);
    // The largest record that fits a frame.
    Bytes program(zal::frame::MaxPayload(zal::frame::kBufferSize, 0), 0x11);
    for (int i = 0; i < 8; ++i) {
        auto start = std::chrono::steady_clock::now();
        int32_t r  = zalAlarmHostSetPara(h, PARA_PROGRAM_DATA, program.data(), int32_t(program.size()));
        EXPECT_TRUE(FailedAsDocumented(r)) << r;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2 * kExchangeMs + 200));
        EXPECT_EQ(1, sdktest::LinkOf(h).linkFault);
    }
}

TEST_F(BrokenModule, ReleasingWhileTheKeepaliveWaitsOnASilentModule) {
    zal::SessionTiming t = Timing();
    t.keepalivePeriodMs  = 10;
    t.keepaliveTimeoutMs = 500;
    sdktest::ScopedTiming keepalive(t);
    MisbehavingPeer peer(kRecord);
    ASSERT_TRUE(peer.Start());
    peer.Queue({}); // the first keepalive gets no answer
    DeviceHandle h = Connect(peer);
    ASSERT_EQ(0, qmrHello(h));
    ASSERT_TRUE(peer.WaitForRequests(1, 5000));
    EXPECT_EQ(1u, peer.RequestsSeen());
    // The keepalive is inside its exchange: release wakes it.
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(0, qmrDestory(h));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
    EXPECT_EQ(-3, qmrHello(h));
}

} // namespace
