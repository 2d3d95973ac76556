// Deliberate misbehaviour: what reaches the client and what the module does.
#include <gtest/gtest.h>

#include <chrono>

#include "frame_codec.h"
#include "hand_frames.h"
#include "sim_fixture.h"

namespace simtest {
namespace {

using namespace zal::frame;
using m360sim::Fault;
using m360sim::FaultKind;

using FaultTest = SimulatorTest;

// The status is the 16-bit little-endian word at offset 10. That is bytes 2–3 of the body, after
// the 8-byte frame header and the marker bytes. It is only meaningful on plain replies, because an
// enciphered body would have to be deciphered first.
uint16_t ReplyStatus(const Bytes &reply) { return Le16(reply, 10); }

// A bare reply is 24 bytes: the 8-byte header plus the 16-byte body head. The fault set by
// FailNext hits request 0, and request 1 is answered normally with status 0.
TEST_F(FaultTest, FailNextAppliesToOneRequestOnly) {
    sim.FailNext({FaultKind::Status, 5});
    EXPECT_EQ(ReplyStatus(Exchange(PlainRequest(0, CMD_KEEPALIVE), 24)), 5);
    EXPECT_EQ(ReplyStatus(Exchange(PlainRequest(1, CMD_KEEPALIVE), 24)), 0);
}

// A per-command fault persists across requests for that command and leaves other commands
// untouched. A FailNext fault set on top of it takes precedence for that single request, and
// ClearFaults removes both kinds.
TEST_F(FaultTest, FailCommandAppliesToThatCommandUntilCleared) {
    sim.FailCommand(CMD_GET_ALARMHOST, {FaultKind::Status, 3});
    for (uint32_t seq : {0u, 1u}) {
        const Bytes reply = Exchange(PlainRequest(seq, CMD_GET_ALARMHOST), 24);
        EXPECT_EQ(ReplyStatus(reply), 3);
        // A body length of 16 means the reply carries only the body head.
        EXPECT_EQ(Le32(reply, 4), 16u); // no record behind a failure status
    }
    EXPECT_EQ(ReplyStatus(Exchange(PlainRequest(2, CMD_KEEPALIVE), 24)), 0);

    sim.FailNext({FaultKind::Status, 7}); // the one-shot fault wins
    EXPECT_EQ(ReplyStatus(Exchange(PlainRequest(3, CMD_GET_ALARMHOST), 24)), 7);

    sim.ClearFaults();
    // 24 + 65 is the header, the body head and the 65-byte alarm-host record, so a healthy reply
    // is 89 bytes.
    EXPECT_EQ(Exchange(PlainRequest(4, CMD_GET_ALARMHOST), 24 + 65).size(), 89u);
}

// A Status fault refuses the command, so arm target 0 leaves hostArmed at 0. A Silent fault drops
// only the reply, and the arm still takes effect.
TEST_F(FaultTest, RefusingFaultsKeepTheModuleFromActing) {
    sim.FailNext({FaultKind::Status, 9});
    EXPECT_EQ(ReplyStatus(Exchange(PlainRequest(0, CMD_ARM, {0, 0, 0, 0}), 24)), 9);
    EXPECT_EQ(sim.State().hostArmed, 0);

    sim.FailNext({FaultKind::Silent}); // the reply is lost, the command is not
    // Send rather than Exchange, because no reply is expected for sequence 1.
    ASSERT_TRUE(client->Send(PlainRequest(1, CMD_ARM, {0, 0, 0, 0})));
    const Bytes next = Exchange(PlainRequest(2, CMD_KEEPALIVE), 24);
    ASSERT_EQ(next.size(), 24u);
    // Offset 16 is the sequence field, so 2 proves the reply belongs to the keepalive and not to
    // the silenced arm.
    EXPECT_EQ(Le32(next, 16), 2u);
    EXPECT_EQ(sim.State().hostArmed, 1);
}

// A Late fault holds the reply back. Nothing arrives within 100 ms, and the full 24 bytes arrive
// within the 3000 ms read.
TEST_F(FaultTest, LateReplyComesAfterTheDelay) {
    sim.FailNext({FaultKind::Late, 0, 400});
    ASSERT_TRUE(client->Send(PlainRequest(0, CMD_KEEPALIVE)));
    EXPECT_TRUE(client->ReadSome(100).empty());
    EXPECT_EQ(client->Read(24, 3000).size(), 24u);
}

// A keepalive reply echoes the request byte for byte, so the request doubles as the expected
// reply. With a Drip fault, the first recv sees only the leading 0x5A, and the other 23 bytes
// trickle in afterwards.
TEST_F(FaultTest, DripSendsTheReplyOneByteAtATime) {
    const Bytes keepalive = PlainRequest(4, CMD_KEEPALIVE); // its reply reads the same
    sim.FailNext({FaultKind::Drip, 0, 30});
    ASSERT_TRUE(client->Send(keepalive));
    EXPECT_EQ(client->ReadSome(), Bytes{0x5A});
    EXPECT_EQ(client->Read(23, 3000), Bytes(keepalive.begin() + 1, keepalive.end()));
}

// A ZeroBody fault sends an 8-byte header whose length field is 0 and nothing after it. The
// connection stays usable for the next request.
TEST_F(FaultTest, ZeroBodyAnnouncesNothingAndTheConnectionGoesOn) {
    sim.FailNext({FaultKind::ZeroBody});
    EXPECT_EQ(Exchange(PlainRequest(0, CMD_KEEPALIVE), 8), (Bytes{0x5A, 0x41, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_TRUE(client->ReadSome(50).empty());
    EXPECT_EQ(Exchange(PlainRequest(1, CMD_KEEPALIVE), 24).size(), 24u);
}

// HugeBody is checked in both cipher modes. The request sequence reuses the mode value, and header
// byte 3 of the reply echoes the request's cipher mode.
TEST_F(FaultTest, HugeBodyIsAnnouncedAndSentInFull) {
    for (uint8_t mode : {0, 1}) {
        SCOPED_TRACE(int(mode));
        sim.FailNext({FaultKind::HugeBody});
        const Bytes request = mode == 0 ? PlainRequest(mode, CMD_KEEPALIVE) : CipherRequest(mode, CMD_KEEPALIVE);
        const Bytes reply   = Exchange(request, 8 + m360sim::kHugeBodyLength);
        ASSERT_EQ(reply.size(), 8 + m360sim::kHugeBodyLength);
        EXPECT_EQ(reply[3], mode);
        EXPECT_EQ(Le32(reply, 4), m360sim::kHugeBodyLength);
    }
}

// Each case uses a fresh connection, so the fixture's client survives. Close must end in an
// orderly shutdown, and Reset must end in ECONNRESET.
TEST_F(FaultTest, CloseAndResetEndTheConnection) {
    const struct {
        FaultKind kind;
        RawClient::End end;
    } cases[] = {{FaultKind::Close, RawClient::End::Closed}, {FaultKind::Reset, RawClient::End::Reset}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.kind));
        RawClient other(sim.Port());
        sim.FailNext({c.kind});
        ASSERT_TRUE(other.Send(PlainRequest(0, CMD_KEEPALIVE)));
        EXPECT_EQ(other.WaitForEnd(), c.end);
    }
}

// A Raw fault sends the given bytes instead of any frame, even though they begin like a partial
// header. Nothing else follows them.
TEST_F(FaultTest, RawReplyIsSentVerbatim) {
    const Bytes garbage = {0x00, 0xFF, 0x5A, 0x41, 0x10};
    sim.FailNext({FaultKind::Raw, 0, 0, garbage});
    EXPECT_EQ(Exchange(PlainRequest(0, CMD_GET_STATE), garbage.size()), garbage);
    EXPECT_TRUE(client->ReadSome(50).empty());
}

// A Twice fault sends the reply at once and again after the delay. AnswersSent rises by one only
// when the repeat has gone, so it has not changed within 100 ms of the first copy. No third copy
// follows.
TEST_F(FaultTest, TwiceSendsTheSameReplyAgainAfterTheDelay) {
    const Bytes keepalive = PlainRequest(6, CMD_KEEPALIVE); // its reply reads the same
    sim.FailNext({FaultKind::Twice, 0, 300});
    const size_t sent = sim.AnswersSent();
    EXPECT_EQ(Exchange(keepalive, 24), keepalive);
    EXPECT_FALSE(sim.WaitForAnswersSent(sent + 1, 100)) << "counted before the repeat went";
    EXPECT_EQ(client->Read(24, 3000), keepalive);
    EXPECT_TRUE(sim.WaitForAnswersSent(sent + 1, 3000));
    EXPECT_TRUE(client->ReadSome(50).empty());
}

// The request is logged before its late reply goes, and AnswersSent stays 0 until the reply is
// actually sent. By then the bytes are already buffered, so a zero-timeout ReadSome finds all 24.
TEST_F(FaultTest, AnswersSentCountsLateRepliesOnceTheyWent) {
    sim.FailNext({FaultKind::Late, 0, 300});
    ASSERT_TRUE(client->Send(PlainRequest(0, CMD_KEEPALIVE)));
    ASSERT_TRUE(sim.WaitForRequests(1, 2000));
    EXPECT_EQ(sim.AnswersSent(), 0u);
    ASSERT_TRUE(sim.WaitForAnswersSent(1, 3000));
    EXPECT_EQ(client->ReadSome(0).size(), 24u); // already there
}

// SendOnNextConnect pushes a frame to the next accepted connection without any request. The frame
// counts as an answer (2 in total with the earlier keepalive's) but not as a request. It goes to
// one connection only.
TEST_F(FaultTest, TheNextConnectionIsAnsweredBeforeItAsks) {
    const Bytes unasked = {0x5A, 0x41, 0x14, 0x00, 0x10, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
                           0x00, 0x00, 0x01, 0x0B, 0x00, 0x00, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x00};
    // The fixture's client connected before SendOnNextConnect, so it must not receive the unasked
    // frame.
    EXPECT_EQ(Exchange(PlainRequest(0, CMD_KEEPALIVE), 24).size(), 24u); // this one is served already
    sim.SendOnNextConnect(unasked);
    RawClient first(sim.Port());
    EXPECT_EQ(first.Read(24), unasked);
    ASSERT_TRUE(sim.WaitForAnswersSent(2, 2000));
    EXPECT_EQ(sim.Requests().size(), 1u);
    EXPECT_TRUE(client->ReadSome(50).empty());
    RawClient second(sim.Port()); // once only
    EXPECT_TRUE(second.ReadSome(100).empty());
}

// Stop must return promptly even while a silenced request and a 60-second late reply are pending.
// Afterwards no connection stays open, and the late client sees an orderly close.
TEST_F(FaultTest, StopDoesNotWaitForPendingFaults) {
    RawClient silent(sim.Port());
    RawClient late(sim.Port());
    sim.FailCommand(CMD_KEEPALIVE, {FaultKind::Silent});
    ASSERT_TRUE(silent.Send(PlainRequest(0, CMD_KEEPALIVE)));
    sim.FailCommand(CMD_GET_STATE, {FaultKind::Late, 0, 60000});
    ASSERT_TRUE(late.Send(PlainRequest(0, CMD_GET_STATE)));
    // Waiting for both requests ensures that both faults are really pending when Stop is called.
    ASSERT_TRUE(sim.WaitForRequests(2, 2000));

    const auto start = std::chrono::steady_clock::now();
    sim.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(sim.OpenConnections(), 0u);
    EXPECT_EQ(late.WaitForEnd(), RawClient::End::Closed);
}

} // namespace
} // namespace simtest
