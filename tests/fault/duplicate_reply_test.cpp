// Modules that send a reply twice, the copy coming after the next request
// went out. A module that echoes its requests' sequence and command has the
// copy skipped, and the next call gets its own reply; one that echoes nothing
// is taken at its word as before, but a copy holding a record of another size
// is never handed out as the record asked for.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "frame_codec.h"
#include "misbehaving_peer.h"
#include "sdk_fixture.h"

namespace {

using namespace faulttest;
using m360sim::Fault;
using m360sim::FaultKind;
using Kind = Step::Kind;

constexpr int kReplyWaitMs = 300;

template <typename Record> Bytes BytesOf(const Record &r) {
    auto *p = reinterpret_cast<const uint8_t *>(&r);
    return Bytes(p, p + sizeof r);
}

NetworkPara NetworkRecord(uint8_t lastOctet) {
    NetworkPara net{};
    net.ip[0] = 192, net.ip[1] = 168, net.ip[2] = 78, net.ip[3] = lastOctet;
    net.port = 3721;
    return net;
}

class DuplicatedReply : public ::testing::Test {
protected:
    static zal::SessionTiming Timing() {
        zal::SessionTiming t;
        t.exchangeMs = kReplyWaitMs;
        t.connectMs  = kReplyWaitMs;
        return t;
    }
    void SetUp() override { ASSERT_EQ(0, zalSdkInit()); }
    void TearDown() override { EXPECT_EQ(0, zalSdkDeInit()); }

    // Reads a record into a buffer that starts out as 0x5C bytes.
    template <typename Record> int32_t Read(DeviceHandle h, int32_t type, Record &record) {
        std::memset(&record, 0x5C, sizeof record);
        return zalAlarmHostGetPara(h, type, nullptr, 0, &record, sizeof record);
    }

    sdktest::ScopedTiming timing{Timing()};
};

// The simulator echoes. Its network reply comes twice, the copy `delayMs`
// later, while the next read waits for its own reply.
TEST_F(DuplicatedReply, AnEchoingModulesCopyIsSkippedAndTheNextReadGetsItsOwnRecord) {
    const struct {
        const char *next;
        bool sameRecordChanged; // the next read is of the network record, changed meanwhile
    } reads[] = {{"serial record", false}, {"network record, changed", true}};
    for (const auto &r : reads) {
        for (int delayMs : {0, 1, 5, 20}) {
            SCOPED_TRACE(r.next);
            SCOPED_TRACE(delayMs);
            m360sim::Simulator module;
            ASSERT_TRUE(module.Start(0));
            DeviceHandle h = 0;
            ASSERT_EQ(0, qmrCreate("127.0.0.1", module.Port(), &h));
            for (uint8_t round = 1; round <= 5; ++round) {
                module.SetNetwork(NetworkRecord(round));
                module.FailNext(Fault{FaultKind::Twice, 0, delayMs});
                NetworkPara net;
                ASSERT_EQ(0, Read(h, PARA_NETWORK, net));
                EXPECT_EQ(BytesOf(NetworkRecord(round)), BytesOf(net));
                if (r.sameRecordChanged) {
                    module.SetNetwork(NetworkRecord(100 + round));
                    ASSERT_EQ(0, Read(h, PARA_NETWORK, net));
                    EXPECT_EQ(BytesOf(NetworkRecord(100 + round)), BytesOf(net));
                } else {
                    SerialPara serial;
                    ASSERT_EQ(0, Read(h, PARA_SERIAL, serial));
                    EXPECT_EQ(BytesOf(module.Serial()), BytesOf(serial));
                }
            }
            EXPECT_EQ(0, qmrDestory(h));
        }
    }
}

// Once a module has echoed, a reply that does not is never taken: with no
// other reply coming, the call fails as a silent module's does.
TEST_F(DuplicatedReply, AnEchoingModulesReplyForAnotherRequestAloneFailsLikeSilence) {
    m360sim::Simulator module;
    ASSERT_TRUE(module.Start(0));
    DeviceHandle h = 0;
    ASSERT_EQ(0, qmrCreate("127.0.0.1", module.Port(), &h));
    NetworkPara net;
    ASSERT_EQ(0, Read(h, PARA_NETWORK, net)); // sequence 0 echoed
    SerialPara wrong{3, 6, 3, 2, 2};
    Bytes stale(zal::frame::kHeaderSize + zal::frame::kBodyHeadSize + sizeof wrong);
    const struct {
        const char *what;
        uint32_t sequence, command;
    } replies[] = {{"the sequence of the read before", 0, zal::frame::CMD_GET_SERIAL},
                   {"another command", 1, zal::frame::CMD_GET_NETWORK}};
    for (const auto &c : replies) {
        SCOPED_TRACE(c.what);
        zal::frame::BuildFrame(stale.data(), stale.size(), 0, 0, c.sequence, c.command, &wrong, sizeof wrong);
        module.FailNext(Fault{FaultKind::Raw, 0, 0, stale});
        SerialPara serial;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(-1, Read(h, PARA_SERIAL, serial));
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kReplyWaitMs));
        EXPECT_EQ(Bytes(sizeof serial, 0x5C), BytesOf(serial));
    }
    SerialPara serial;
    ASSERT_EQ(0, Read(h, PARA_SERIAL, serial));
    EXPECT_EQ(BytesOf(module.Serial()), BytesOf(serial));
}

// The scripted module echoes nothing: its network reply and, 20 ms later, the
// copy go out before it reads the next request.
TEST_F(DuplicatedReply, AModuleThatEchoesNothingIsTakenAtItsWordButNeverForARecordOfAnotherSize) {
    const Bytes first = BytesOf(NetworkRecord(170)), second = BytesOf(NetworkRecord(171));
    const SerialPara serialRecord{2, 3, 3, 0, 1};
    const Bytes serial = BytesOf(serialRecord);
    const struct {
        const char *next;
        int32_t type;
        const Bytes &reply;  // the module's own reply to the next read
        int32_t result;      // of the next read, which meets the copy first
        const Bytes &copied; // into its buffer (0x5C bytes: nothing)
    } reads[] = {
        // The copy is not a serial record: nothing is handed out, and the
        // call after it connects anew.
        {"serial record", PARA_SERIAL, serial, -1, Bytes(sizeof(SerialPara), 0x5C)},
        // A copy of the same record's size cannot be told from the answer:
        // the earlier reply's record comes back.
        {"network record", PARA_NETWORK, second, 0, first},
    };
    for (const auto &r : reads) {
        SCOPED_TRACE(r.next);
        MisbehavingPeer peer(first);
        ASSERT_TRUE(peer.Start());
        peer.Queue({{Kind::Send, GoodReply(first)}, {Kind::Pause, {}, 20}, {Kind::Send, GoodReply(first)}});
        peer.Queue({{Kind::Send, GoodReply(r.reply)}});
        peer.Queue({{Kind::Send, GoodReply(r.reply)}});
        DeviceHandle h = 0;
        ASSERT_EQ(0, qmrCreate("127.0.0.1", peer.Port(), &h));
        NetworkPara net;
        ASSERT_EQ(0, Read(h, PARA_NETWORK, net));
        EXPECT_EQ(first, BytesOf(net));
        Bytes buffer(r.copied.size(), 0x5C);
        EXPECT_EQ(r.result, zalAlarmHostGetPara(h, r.type, nullptr, 0, buffer.data(), int32_t(buffer.size())));
        EXPECT_EQ(r.copied, buffer);
        // Its own reply has come by now; it answers nothing later.
        ASSERT_TRUE(peer.WaitForScriptsDone(2, 5000));
        std::fill(buffer.begin(), buffer.end(), 0x5C);
        ASSERT_EQ(0, zalAlarmHostGetPara(h, r.type, nullptr, 0, buffer.data(), int32_t(buffer.size())));
        EXPECT_EQ(r.reply, buffer);
        EXPECT_EQ(0, qmrDestory(h));
    }
}

} // namespace
