// What goes on the wire for every type code, and what comes back to the caller.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "sdk_fixture.h"

namespace {

using m360sim::Fault;
using m360sim::FaultKind;
using sdktest::SdkSession;
using Bytes = std::vector<uint8_t>;

// The request frame written out by hand: header, body head, payload.
Bytes PlainRequest(uint32_t seq, uint32_t cmd, const Bytes &payload) {
    // The body counts the 16 bytes at offsets 8..23 plus the payload; its length sits
    // little-endian in bytes 4..5. The sequence occupies 16..19 and the command 20..23, both
    // little-endian.
    uint32_t body = 16 + uint32_t(payload.size());
    Bytes f       = {0x5A,
                     0x41,
                     0x14,
                     0x00,
                     uint8_t(body),
                     uint8_t(body >> 8),
                     0,
                     0,
                     0x01,
                     0x00,
                     0x00,
                     0x00,
                     0x00,
                     0x00,
                     0x01,
                     0x0B,
                     uint8_t(seq),
                     uint8_t(seq >> 8),
                     uint8_t(seq >> 16),
                     uint8_t(seq >> 24),
                     uint8_t(cmd),
                     uint8_t(cmd >> 8),
                     uint8_t(cmd >> 16),
                     uint8_t(cmd >> 24)};
    // In this plain form the payload follows unchanged and unpadded, unlike cipher mode 1 in
    // CipherModeOneWorksEndToEnd.
    for (uint8_t b : payload) f.push_back(b);
    return f;
}

// Each set type maps to a command number. When sendsRecord is false the call still returns 0, but
// the frame carries no payload; for example, PARA_RESET with 10 bytes sends an empty one.
TEST_F(SdkSession, EverySetCodeSendsItsCommandAndRecord) {
    struct Case {
        int32_t type;
        uint32_t command;
        Bytes record;
        bool sendsRecord;
    } cases[] = {
        {PARA_ARM, 1, {1, 0, 0, 0}, true},        {PARA_DISARM, 2, {0, 0, 0, 0}, true},
        {PARA_BYPASS, 3, {0, 16}, true},          {PARA_RESET, 4, Bytes(10, 0xAA), false},
        {PARA_PROGRAM_ENTER, 5, {}, false},       {PARA_PROGRAM_DATA, 6, {1, 2, 3, 4, 5, 6, 7, 8, 0, 0}, true},
        {PARA_PROGRAM_EXIT, 7, {}, false},        {PARA_ALARM_CLEAR, 8, {1, 0, 0, 0}, true},
        {PARA_NETWORK, 9, Bytes(26, 0x42), true}, {PARA_ALARMHOST, 10, Bytes(65, 0x01), true},
        {PARA_SERIAL, 18, {1, 3, 3, 0, 1}, true}, {PARA_FACTORY_RESET, 16, {1, 0, 0, 0}, true},
        {PARA_ALARM_OUTPUT, 17, {3, 1}, true},    {PARA_REBOOT, 20, {}, false},
    };
    // The fixture session's sequence begins at 0 and rises by one per completed exchange, so the
    // expected value follows the loop.
    uint32_t seq = 0;
    for (const Case &c : cases) {
        sim.ClearRequests();
        EXPECT_EQ(0, zalAlarmHostSetPara(handle, c.type, c.record.empty() ? nullptr : c.record.data(),
                                         int32_t(c.record.size())))
            << std::hex << c.type;
        auto sent = Sent();
        ASSERT_EQ(1u, sent.size()) << std::hex << c.type;
        // Each call must put exactly one frame on the wire, identical byte for byte to the
        // hand-built request.
        EXPECT_EQ(PlainRequest(seq++, c.command, c.sendsRecord ? c.record : Bytes{}), sent[0].raw)
            << std::hex << c.type;
    }
}

// Every read request goes out with an empty payload, whatever record size the caller passes.
TEST_F(SdkSession, EveryGetCodeReadsItsCommand) {
    struct Case {
        int32_t type;
        uint32_t command;
        int32_t size;
    } cases[]    = {{PARA_NETWORK, 12, 26}, {PARA_ALARMHOST, 13, 65}, {PARA_SERIAL, 19, 5},
                    {PARA_STATE, 15, 12},   {PARA_VERSION, 0xF3, 32}, {PARA_RELAY_STATE, 22, 2}};
    uint32_t seq = 0;
    for (const Case &c : cases) {
        sim.ClearRequests();
        Bytes record(size_t(c.size), 0);
        EXPECT_EQ(0, zalAlarmHostGetPara(handle, c.type, nullptr, 0, record.data(), c.size));
        auto sent = Sent();
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(PlainRequest(seq++, c.command, {}), sent[0].raw) << std::hex << c.type;
    }
    // The copied record must equal the record the simulator holds.
    NetworkPara net;
    ASSERT_EQ(0, zalAlarmHostGetPara(handle, PARA_NETWORK, nullptr, 0, &net, sizeof net));
    NetworkPara held = sim.Network();
    EXPECT_EQ(0, std::memcmp(&net, &held, sizeof net));
}

// Read-only types given to SetPara, and types outside NETWORK..STATE given to GetPara, return 0
// without an exchange. GetPara leaves the caller's buffer as it was.
TEST_F(SdkSession, CodesWithoutAnExchangeSendNothing) {
    for (int32_t type : {PARA_STATE, PARA_VERSION, PARA_RELAY_STATE})
        EXPECT_EQ(0, zalAlarmHostSetPara(handle, type, "x", 1)) << std::hex << type;
    for (int32_t type = PARA_ARM; type <= PARA_REBOOT; ++type) {
        if (type >= PARA_NETWORK && type <= PARA_STATE) continue;
        Bytes record(4, 0x5C);
        EXPECT_EQ(0, zalAlarmHostGetPara(handle, type, nullptr, 0, record.data(), 4)) << std::hex << type;
        EXPECT_EQ(Bytes(4, 0x5C), record);
    }
    Bytes version(11, 0);
    // A version read into 11 bytes, or into a null buffer with a non-zero size, is refused with
    // -1. Sent().empty() confirms that none of these calls sent anything.
    EXPECT_EQ(-1, zalAlarmHostGetPara(handle, PARA_VERSION, nullptr, 0, version.data(), 11));
    EXPECT_EQ(-1, zalAlarmHostGetPara(handle, PARA_VERSION, nullptr, 0, nullptr, 32));
    EXPECT_TRUE(Sent().empty());
}

// A null record with a non-zero size, a record too large, and a negative size are all refused with
// -1 before any frame is written.
TEST_F(SdkSession, UnfitRecordsAreRefusedBeforeSending) {
    EXPECT_EQ(-1, zalAlarmHostSetPara(handle, PARA_ARM, nullptr, 4));
    Bytes huge(40000, 0);
    EXPECT_EQ(-1, zalAlarmHostSetPara(handle, PARA_NETWORK, huge.data(), int32_t(huge.size())));
    EXPECT_EQ(-1, zalAlarmHostSetPara(handle, PARA_NETWORK, huge.data(), -5));
    EXPECT_TRUE(Sent().empty());
    // The largest record that fits still goes out.
    EXPECT_EQ(0, zalAlarmHostSetPara(handle, PARA_PROGRAM_DATA, huge.data(), 0x8400 - 24));
}

// A read copies at most the reply payload and at most the buffer size; bytes beyond the copy keep
// their old values.
TEST_F(SdkSession, CopyRulesOfARead) {
    // 20 bytes of version text into a 32-byte buffer: the rest stays.
    Bytes text(20, 'v');
    sim.SetVersionPayload(text);
    Bytes buffer(32, 0xEE);
    ASSERT_EQ(0, zalAlarmHostGetPara(handle, PARA_VERSION, nullptr, 0, buffer.data(), 32));
    EXPECT_TRUE(std::equal(text.begin(), text.end(), buffer.begin()));
    EXPECT_EQ(Bytes(12, 0xEE), Bytes(buffer.begin() + 20, buffer.end()));

    // A 40-byte reply body into a 65-byte buffer copies 24 bytes.
    sim.SetVersionPayload(Bytes(24, 'w'));
    Bytes big(65, 0xEE);
    ASSERT_EQ(0, zalAlarmHostGetPara(handle, PARA_VERSION, nullptr, 0, big.data(), 65));
    EXPECT_EQ(Bytes(24, 'w'), Bytes(big.begin(), big.begin() + 24));
    EXPECT_EQ(Bytes(41, 0xEE), Bytes(big.begin() + 24, big.end()));

    // A buffer smaller than the reply gets what fits.
    sim.SetVersionPayload(Bytes(32, 'x'));
    Bytes small(12, 0);
    ASSERT_EQ(0, zalAlarmHostGetPara(handle, PARA_VERSION, nullptr, 0, small.data(), 12));
    EXPECT_EQ(Bytes(12, 'x'), small);

    // No buffer: the exchange still runs.
    EXPECT_EQ(0, zalAlarmHostGetPara(handle, PARA_NETWORK, nullptr, 0, nullptr, 0));
}

// A non-zero module status becomes the call's result, and the record is left untouched.
TEST_F(SdkSession, ModuleStatusIsPassedThroughAndNothingCopied) {
    sim.FailNext(Fault{FaultKind::Status, 3});
    Bytes record(65, 0x5C);
    EXPECT_EQ(3, zalAlarmHostGetPara(handle, PARA_ALARMHOST, nullptr, 0, record.data(), 65));
    EXPECT_EQ(Bytes(65, 0x5C), record);
    sim.FailNext(Fault{FaultKind::Status, 0xFFFF});
    EXPECT_EQ(65535, zalAlarmHostSetPara(handle, PARA_REBOOT, nullptr, 0));
    zal::DeviceLink &link = sdktest::LinkOf(handle);
    // Both status replies count as completed exchanges, so the sequence advanced twice and no link
    // fault is set.
    EXPECT_EQ(2u, link.sequence); // a status is a complete reply
    EXPECT_EQ(0, link.linkFault);
}

// A silent reply (which sets linkFault) and a zero body both fail without advancing the sequence.
// The next request therefore reuses 1, and the final success also goes out with 1.
TEST_F(SdkSession, SequenceRepeatsAfterAFailedExchange) {
    sdktest::ScopedTiming fast(sdktest::FastTiming());
    DeviceHandle h = 0;
    ASSERT_EQ(0, qmrCreate("127.0.0.1", sim.Port(), &h));
    sim.ClearRequests();
    EXPECT_EQ(0, zalAlarmHostSetPara(h, PARA_RESET, nullptr, 0));
    sim.FailNext(Fault{FaultKind::Silent});
    EXPECT_EQ(-1, zalAlarmHostSetPara(h, PARA_RESET, nullptr, 0));
    EXPECT_EQ(1, sdktest::LinkOf(h).linkFault);
    sim.FailNext(Fault{FaultKind::ZeroBody});
    EXPECT_EQ(-1, zalAlarmHostSetPara(h, PARA_RESET, nullptr, 0));
    EXPECT_EQ(0, zalAlarmHostSetPara(h, PARA_RESET, nullptr, 0));
    auto sent = Sent();
    ASSERT_EQ(4u, sent.size());
    EXPECT_EQ(0u, sent[0].sequence);
    EXPECT_EQ(1u, sent[1].sequence);
    EXPECT_EQ(1u, sent[2].sequence);
    EXPECT_EQ(1u, sent[3].sequence);
}

// A module that answers out of turn: late, twice, or before it was asked.
// The session must never read such a reply as the answer to a later request:
// every later call gets its own record.
TEST_F(SdkSession, RepliesOutOfTurnNeverAnswerALaterRequest) {
    const Bytes version(26, 'V');
    // The layout matches PlainRequest: body 42 is 16 plus 26 'U' bytes, with sequence 0 and
    // command 12. This is exactly what the first network read would expect, so reading it as that
    // reply would return the wrong record.
    const Bytes unasked = {0x5A, 0x41, 0x14, 0x00, 0x2A, 0x00, 0x00, 0x00, // body 42
                           0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x0B, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x00,
                           0x00, 0x00, 'U',  'U',  'U',  'U',  'U',  'U',  'U',  'U',  'U',  'U',  'U',  'U',
                           'U',  'U',  'U',  'U',  'U',  'U',  'U',  'U',  'U',  'U',  'U',  'U',  'U',  'U'};
    const struct Case {
        const char *what;
        bool greets; // the module speaks first on the session's connection
        // Leaves a reply out of turn on its way; returns with the next call due.
        void (*provoke)(m360sim::Simulator &sim, DeviceHandle h);
    } cases[] = {
        {"late reply, the next call made before it comes", false,
         [](m360sim::Simulator &sim, DeviceHandle h) {
             // The reply is held back 500 ms, past the fast-timing wait, so the call fails and the
             // reply arrives while later calls are running.
             sim.FailNext(Fault{FaultKind::Late, 0, 500});
             Bytes text(32, 0);
             EXPECT_EQ(-1, zalAlarmHostGetPara(h, PARA_VERSION, nullptr, 0, text.data(), 32));
         }},
        {"late reply, the next call made after it came", false,
         [](m360sim::Simulator &sim, DeviceHandle h) {
             size_t sent = sim.AnswersSent();
             sim.FailNext(Fault{FaultKind::Late, 0, 400});
             Bytes text(32, 0);
             EXPECT_EQ(-1, zalAlarmHostGetPara(h, PARA_VERSION, nullptr, 0, text.data(), 32));
             // Waits until the late reply has actually been sent, so the following calls start
             // with it already in the stream.
             ASSERT_TRUE(sim.WaitForAnswersSent(sent + 1, 3000));
         }},
        {"keepalive answered after its wait", false,
         [](m360sim::Simulator &sim, DeviceHandle h) {
             sim.FailNext(Fault{FaultKind::Late, 0, 250});
             // Transact sends command 23 with a 100 ms wait, and the reply is held back 250 ms.
             EXPECT_EQ(-1, zal::Transact(sdktest::LinkOf(h), 23, nullptr, 0, nullptr, 0, 100));
         }},
        {"reply sent twice", false,
         [](m360sim::Simulator &sim, DeviceHandle h) {
             size_t sent = sim.AnswersSent();
             // The module answers twice; the call succeeds on the first reply, and the second one
             // stays in the stream.
             sim.FailNext(Fault{FaultKind::Twice, 0, 0});
             Bytes text(32, 0);
             EXPECT_EQ(0, zalAlarmHostGetPara(h, PARA_VERSION, nullptr, 0, text.data(), 32));
             ASSERT_TRUE(sim.WaitForAnswersSent(sent + 1, 3000));
         }},
        {"reply before any request", true,
         [](m360sim::Simulator &sim, DeviceHandle) { ASSERT_TRUE(sim.WaitForAnswersSent(1, 3000)); }},
    };
    sdktest::ScopedTiming fast(sdktest::FastTiming());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new simulator for each case keeps stray replies from one case out of the next.
        m360sim::Simulator module;
        ASSERT_TRUE(module.Start(0));
        module.SetVersionPayload(version);
        if (c.greets) module.SendOnNextConnect(unasked);
        DeviceHandle h = 0;
        ASSERT_EQ(0, qmrCreate("127.0.0.1", module.Port(), &h));
        c.provoke(module, h);
        // Each round makes three different reads. Any stale reply used as an answer would make one
        // of the records differ from the simulator's.
        for (int round = 0; round < 2; ++round) {
            NetworkPara net{};
            ASSERT_EQ(0, zalAlarmHostGetPara(h, PARA_NETWORK, nullptr, 0, &net, sizeof net));
            NetworkPara held = module.Network();
            EXPECT_EQ(0, std::memcmp(&net, &held, sizeof net));
            Bytes text(32, 0);
            ASSERT_EQ(0, zalAlarmHostGetPara(h, PARA_VERSION, nullptr, 0, text.data(), 32));
            // Only the first 26 bytes are compared, because the version payload is 26 bytes of
            // 'V'.
            EXPECT_EQ(version, Bytes(text.begin(), text.begin() + 26));
            AlarmHostStatePara state{};
            ASSERT_EQ(0, zalAlarmHostGetPara(h, PARA_STATE, nullptr, 0, &state, sizeof state));
            AlarmHostStatePara stateHeld = module.State();
            EXPECT_EQ(0, std::memcmp(&state, &stateHeld, sizeof state));
        }
        EXPECT_EQ(0, qmrDestory(h));
    }
}

TEST_F(SdkSession, OversizedReplyFailsAndTheStreamStaysFramed) {
    // The first read fails on an oversized body. The second still gets the correct record, so the
    // session skipped that reply without losing frame boundaries.
    sim.FailNext(Fault{FaultKind::HugeBody});
    NetworkPara net{};
    EXPECT_EQ(-1, zalAlarmHostGetPara(handle, PARA_NETWORK, nullptr, 0, &net, sizeof net));
    ASSERT_EQ(0, zalAlarmHostGetPara(handle, PARA_NETWORK, nullptr, 0, &net, sizeof net));
    NetworkPara held = sim.Network();
    EXPECT_EQ(0, std::memcmp(&net, &held, sizeof net));
}

TEST_F(SdkSession, ADrippedReplyIsAssembled) {
    // The reply arrives in small pieces, and the session must join them before decoding.
    sim.FailNext(Fault{FaultKind::Drip, 0, 1});
    AlarmHostPara host{};
    ASSERT_EQ(0, zalAlarmHostGetPara(handle, PARA_ALARMHOST, nullptr, 0, &host, sizeof host));
    AlarmHostPara held = sim.AlarmHost();
    EXPECT_EQ(0, std::memcmp(&host, &held, sizeof host));
}

// Replies too short to hold a status, and reads with no payload or a payload of the wrong size,
// fail with -1. A command reply with status 0 and no payload succeeds. In every case the 0x5C fill
// of the record must survive.
TEST_F(SdkSession, RepliesWithoutWhatTheCallNeedsFail) {
    const struct {
        const char *what;
        Bytes reply;
        bool get;
        int32_t result;
    } cases[] = {
        {"body of 4 bytes with a status", {0x5A, 0x41, 0x14, 0, 4, 0, 0, 0, 1, 0, 7, 0}, false, -1},
        {"body of 2 bytes", {0x5A, 0x41, 0x14, 0, 2, 0, 0, 0, 1, 0}, false, -1},
        {"record read, status 0, no payload",
         {0x5A, 0x41, 0x14, 0, 16, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0x0B, 0, 0, 0, 0, 12, 0, 0, 0},
         true,
         -1},
        {"command, status 0, no payload",
         {0x5A, 0x41, 0x14, 0, 16, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0x0B, 0, 0, 0, 0, 20, 0, 0, 0},
         false,
         0},
        // The record read has a fixed size: any other is not the record asked for.
        {"record read, 3 payload bytes",
         {0x5A, 0x41, 0x14, 0, 19, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0x0B, 0, 0, 0, 0, 12, 0, 0, 0, 1, 2, 3},
         true,
         -1},
        {"record read, 27 payload bytes",
         [] {
             Bytes reply = {0x5A, 0x41, 0x14, 0, 43, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0x0B, 0, 0, 0, 0, 12, 0, 0, 0};
             reply.resize(reply.size() + 27, 0x77);
             return reply;
         }(),
         true, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        sim.FailNext(Fault{FaultKind::Raw, 0, 0, c.reply});
        NetworkPara net;
        std::memset(&net, 0x5C, sizeof net);
        int32_t r = c.get ? zalAlarmHostGetPara(handle, PARA_NETWORK, nullptr, 0, &net, sizeof net)
                          : zalAlarmHostSetPara(handle, PARA_REBOOT, nullptr, 0);
        EXPECT_EQ(c.result, r);
        EXPECT_EQ(Bytes(sizeof net, 0x5C),
                  Bytes(reinterpret_cast<uint8_t *>(&net), reinterpret_cast<uint8_t *>(&net) + sizeof net));
    }
    // The stream stayed framed: the next read gets its record.
    NetworkPara net{};
    ASSERT_EQ(0, zalAlarmHostGetPara(handle, PARA_NETWORK, nullptr, 0, &net, sizeof net));
    NetworkPara held = sim.Network();
    EXPECT_EQ(0, std::memcmp(&net, &held, sizeof net));
}

// A connection the module broke fails the call it broke; the call after it
// connects anew instead of failing until the session is released.
TEST_F(SdkSession, AClosedOrResetConnectionFailsOnceThenTheNextCallReconnects) {
    // For both a close and a reset, the broken call fails and sets linkFault. The next call
    // reconnects, succeeds and clears it.
    for (FaultKind kind : {FaultKind::Close, FaultKind::Reset}) {
        SCOPED_TRACE(int(kind));
        DeviceHandle h = 0;
        ASSERT_EQ(0, qmrCreate("127.0.0.1", sim.Port(), &h));
        sim.FailNext(Fault{kind});
        EXPECT_EQ(-1, zalAlarmHostSetPara(h, PARA_REBOOT, nullptr, 0));
        EXPECT_EQ(1, sdktest::LinkOf(h).linkFault);
        EXPECT_EQ(0, zalAlarmHostSetPara(h, PARA_REBOOT, nullptr, 0));
        EXPECT_EQ(0, sdktest::LinkOf(h).linkFault);
        EXPECT_EQ(0, qmrDestory(h));
    }
}

TEST_F(SdkSession, CipherModeOneWorksEndToEnd) {
    // Switches this link to cipher mode 1. The simulator records payloads after deciphering, which
    // is why the first 26 recorded bytes match the record.
    sdktest::LinkOf(handle).cipherMode = 1;
    NetworkPara net{};
    net.ip[0]      = 10;
    net.port       = 4000;
    net.remotePort = 65535;
    ASSERT_EQ(0, zalAlarmHostSetPara(handle, PARA_NETWORK, &net, sizeof net));
    NetworkPara back{};
    ASSERT_EQ(0, zalAlarmHostGetPara(handle, PARA_NETWORK, nullptr, 0, &back, sizeof back));
    EXPECT_EQ(0, std::memcmp(&net, &back, sizeof net));
    auto sent = Sent();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(1, sent[0].cipherMode);
    // The read request that follows has a 24-byte body in this mode.
    EXPECT_EQ(48u, sent[0].bodyLength); // 16 + 26 padded to whole blocks
    EXPECT_EQ(Bytes(reinterpret_cast<uint8_t *>(&net), reinterpret_cast<uint8_t *>(&net) + 26),
              Bytes(sent[0].payload.begin(), sent[0].payload.begin() + 26));
    EXPECT_EQ(24u, sent[1].bodyLength);
}

} // namespace
