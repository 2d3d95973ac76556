// The alarm receiver through its exports, with real datagrams on loopback.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "loopback_port.h"
#include "m360sim/datagram.h"
#include "m360sim/simulator.h"
#include "notifications.h"
#include "zalAlarmHost.h"

namespace {

using namespace std::chrono_literals;
using sdktest::Notifications;

uint16_t FreeUdpPort() { return sdktest::FreePort(SOCK_DGRAM); }


std::vector<uint8_t> MaskAlarm(uint32_t code, uint32_t deviceNo, uint8_t kind = 1) {
    m360sim::StandardDatagram d;
    d.code = code;
    d.kind = kind;
    d.channel = 1;
    d.device.number = int32_t(deviceNo);
    return m360sim::BuildDatagram(d);
}

class Receiver : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(0, zalSdkInit());
        port = FreeUdpPort();
        sim.SetAlarmTarget(port);
        record = std::make_unique<AlarmRcvInfo>();
    }
    void TearDown() override {
        EXPECT_EQ(0, zalAlarmRcvDisable());
        zalSdkDeInit();
    }
    int32_t Take() { return zalAlarmRcvInfoGet(record.get()); }

    Notifications note;
    m360sim::Simulator sim;
    uint16_t port = 0;
    std::unique_ptr<AlarmRcvInfo> record;
};

TEST_F(Receiver, RefusesANullWindowAndAnEmptyTake) {
    EXPECT_EQ(-1, zalAlarmRcvEnable(port, nullptr, 1225));
    EXPECT_EQ(-2, Take());
    EXPECT_EQ(-1, zalAlarmRcvInfoGet(nullptr));
    ASSERT_EQ(0, zalAlarmRcvEnable(port, &note.target, 1225));
    EXPECT_EQ(-1, Take());
    EXPECT_EQ(-1, zalAlarmRcvInfoGet(nullptr));
}

TEST_F(Receiver, NeedsTheSocketsLayer) {
    zalSdkDeInit();
    EXPECT_EQ(-1, zalAlarmRcvEnable(port, &note.target, 1225));
    EXPECT_EQ(0, zalAlarmRcvDisable());
    ASSERT_EQ(0, zalSdkInit());
    EXPECT_EQ(0, zalAlarmRcvEnable(port, &note.target, 1225));
}

TEST_F(Receiver, DeliversRecordsInOrderWithOneMessageEach) {
    ASSERT_EQ(0, zalAlarmRcvEnable(port, &note.target, 1225));
    for (uint32_t i = 1; i <= 3; ++i) ASSERT_TRUE(sim.SendDatagram(MaskAlarm(0x2105, i)));
    ASSERT_TRUE(note.WaitFor(3));
    EXPECT_EQ(1225u, note.lastMessage);
    EXPECT_TRUE(note.parametersAllZero);
    for (int32_t i = 1; i <= 3; ++i) {
        ASSERT_EQ(0, Take());
        EXPECT_EQ(i, +record->deviceNo);
        EXPECT_EQ(0x2105u, +record->code);
        EXPECT_EQ(1, +record->kind);
    }
    EXPECT_EQ(-1, Take());
}

TEST_F(Receiver, ASecondEnableKeepsTheFirstPort) {
    ASSERT_EQ(0, zalAlarmRcvEnable(port, &note.target, 1225));
    Notifications other;
    EXPECT_EQ(0, zalAlarmRcvEnable(FreeUdpPort(), &other.target, 7));
    ASSERT_TRUE(sim.SendDatagram(MaskAlarm(0x2106, 5)));
    ASSERT_TRUE(note.WaitFor(1));
    EXPECT_EQ(0u, other.Count());
    EXPECT_EQ(0, Take());
}

TEST_F(Receiver, APortInUseFailsAndTheNextEnableTriesAgain) {
    int holder = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    ASSERT_EQ(0, bind(holder, reinterpret_cast<sockaddr *>(&a), sizeof a));
    EXPECT_EQ(-1, zalAlarmRcvEnable(port, &note.target, 1225));
    EXPECT_EQ(-1, zalAlarmRcvEnable(port, &note.target, 1225)); // not a false success
    EXPECT_EQ(0, zalAlarmRcvDisable());
    close(holder);
    ASSERT_EQ(0, zalAlarmRcvEnable(port, &note.target, 1225));
    ASSERT_TRUE(sim.SendDatagram(MaskAlarm(0x2105, 1)));
    ASSERT_TRUE(note.WaitFor(1));
}

TEST_F(Receiver, AFullQueueDropsTheOldest) {
    ASSERT_EQ(0, zalAlarmRcvEnable(port, &note.target, 1225));
    for (uint32_t i = 1; i <= 201; ++i) {
        ASSERT_TRUE(sim.SendDatagram(MaskAlarm(0x2105, i)));
        if (i % 50 == 0) {
            ASSERT_TRUE(note.WaitFor(i)); // stay within the socket buffer
        }
    }
    ASSERT_TRUE(note.WaitFor(201));
    for (int32_t i = 2; i <= 201; ++i) {
        ASSERT_EQ(0, Take());
        ASSERT_EQ(i, +record->deviceNo);
    }
    EXPECT_EQ(-1, Take()); // the 201st message finds nothing
}

TEST_F(Receiver, IgnoresEmptyAndUndecodableDatagrams) {
    ASSERT_EQ(0, zalAlarmRcvEnable(port, &note.target, 1225));
    ASSERT_TRUE(sim.SendDatagram({}));
    ASSERT_TRUE(sim.SendDatagram(MaskAlarm(0x2105, 1, 5)));
    ASSERT_TRUE(sim.SendDatagram(MaskAlarm(0x2105, 2)));
    ASSERT_TRUE(note.WaitFor(1));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(1u, note.Count());
    ASSERT_EQ(0, Take());
    EXPECT_EQ(2, +record->deviceNo);
}

TEST_F(Receiver, EachDatagramIsDecodedFromItsOwnBytes) {
    ASSERT_EQ(0, zalAlarmRcvEnable(port, &note.target, 1225));
    m360sim::StandardDatagram big;
    big.kind = 11;
    big.data.assign(472, 0xAB);
    m360sim::StandardDatagram small = big;
    small.data.assign(4, 0xCD);
    small.declaredLength = 472;
    ASSERT_TRUE(sim.SendDatagram(m360sim::BuildDatagram(big)));
    ASSERT_TRUE(sim.SendDatagram(m360sim::BuildDatagram(small)));
    ASSERT_TRUE(note.WaitFor(2));
    ASSERT_EQ(0, Take());
    ASSERT_EQ(0, Take());
    EXPECT_EQ(472u, +record->dataLen);
    EXPECT_EQ(0xCD, record->data[3]);
    for (size_t i = 4; i < ALARM_DATA_SIZE; ++i) ASSERT_EQ(0, record->data[i]) << i;
}

TEST_F(Receiver, DisableWithNothingReceivedEndsAtOnce) {
    ASSERT_EQ(0, zalAlarmRcvEnable(port, &note.target, 1225));
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(0, zalAlarmRcvDisable());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_EQ(0u, note.Count());
    EXPECT_EQ(-2, Take());
}

TEST_F(Receiver, DisableDiscardsQueuedRecords) {
    ASSERT_EQ(0, zalAlarmRcvEnable(port, &note.target, 1225));
    ASSERT_TRUE(sim.SendDatagram(MaskAlarm(0x2105, 1)));
    ASSERT_TRUE(note.WaitFor(1));
    EXPECT_EQ(0, zalAlarmRcvDisable());
    ASSERT_EQ(0, zalAlarmRcvEnable(port, &note.target, 1225));
    EXPECT_EQ(-1, Take());
}

TEST_F(Receiver, TakingWhileRecordsArriveKeepsOrder) {
    ASSERT_EQ(0, zalAlarmRcvEnable(port, &note.target, 1225));
    constexpr int kSent = 400, kAhead = 50;
    std::atomic<int> taken{0};
    auto deadline = std::chrono::steady_clock::now() + 10s;
    std::thread sender([&] {
        for (int i = 1; i <= kSent; ++i) {
            sim.SendDatagram(MaskAlarm(0x2105, uint32_t(i)));
            // Stay well below the queue limit and the socket buffer.
            while (i - taken.load() > kAhead && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
        }
    });
    int last = 0;
    while (last < kSent && std::chrono::steady_clock::now() < deadline) {
        if (Take() != 0) {
            std::this_thread::yield();
            continue;
        }
        EXPECT_GT(+record->deviceNo, last);
        last = record->deviceNo;
        ++taken;
    }
    sender.join();
    EXPECT_EQ(kSent, last);
    EXPECT_EQ(kSent, taken.load()); // the taker kept up: nothing was dropped
}

} // namespace
