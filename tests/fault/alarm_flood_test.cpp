// The alarm receiver under a flood: well-formed alarms mixed with datagrams
// of every length and content, taken while they arrive; and the receiver
// switched off and on while a flood goes on.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "alarm_decoder.h"
#include "loopback_port.h"
#include "m360sim/datagram.h"
#include "notifications.h"
#include "zalAlarmHost.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

class UdpPeer {
public:
    UdpPeer() : fd_(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}
    ~UdpPeer() { close(fd_); }
    bool Send(uint16_t port, const Bytes &datagram) const {
        sockaddr_in to = sdktest::Loopback(port);
        return sendto(fd_, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof to) ==
               ssize_t(datagram.size());
    }

private:
    int fd_;
};

// Any bytes, of any length up to beyond the 512 a receiver reads; one in
// three a well-formed alarm numbered `serial`.
Bytes FloodDatagram(std::mt19937 &random, int32_t serial) {
    if (serial % 3 == 0) {
        m360sim::StandardDatagram d;
        d.code = 0x2113;
        d.kind = ALARM_KIND_MASK1;
        d.channel = 1;
        d.device.number = serial;
        return m360sim::BuildDatagram(d);
    }
    std::uniform_int_distribution<int> length(0, 700), byte(0, 255);
    Bytes b(size_t(length(random)));
    for (uint8_t &x : b) x = uint8_t(byte(random));
    // The receiver stamps kind 11 without a time with the clock: keep such
    // records predictable by giving them a time.
    if (b.size() > 32 && b[11] == ALARM_KIND_TERMINAL) b[32] |= 1;
    return b;
}

// The record the receiver makes of `datagram`, if any (an empty datagram makes none).
bool ExpectedRecord(const Bytes &datagram, zal::CompactAlarm &out) {
    return !datagram.empty() && zal::DecodeAlarmDatagram(datagram.data(), datagram.size(), 0, out);
}

class AlarmFlood : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(0, zalSdkInit());
        port = sdktest::FreePort(SOCK_DGRAM);
    }
    void TearDown() override {
        EXPECT_EQ(0, zalAlarmRcvDisable());
        EXPECT_EQ(0, zalSdkDeInit());
    }
    uint16_t port = 0;
    sdktest::Notifications note;
    UdpPeer sender;
};

TEST_F(AlarmFlood, EveryRecordArrivesInOrderWhileTheTakerKeepsUp) {
    constexpr int kDatagrams = 2000;
    constexpr uint64_t kAhead = 100; // records not yet taken: half the queue
    constexpr size_t kInFlight = 64;  // datagrams not yet read
    std::mt19937 random(8);
    std::vector<Bytes> datagrams;
    std::vector<uint64_t> recordsBefore; // records made by the datagrams before each one
    std::vector<zal::CompactAlarm> expected;
    for (int i = 0; i < kDatagrams; ++i) {
        datagrams.push_back(FloodDatagram(random, i));
        recordsBefore.push_back(expected.size());
        zal::CompactAlarm r;
        if (ExpectedRecord(datagrams.back(), r)) expected.push_back(r);
    }
    ASSERT_GT(expected.size(), size_t(kDatagrams / 3));

    ASSERT_EQ(0, zalAlarmRcvEnable(port, &note.target, 1225));
    std::atomic<uint64_t> taken{0};
    std::atomic<bool> wrong{false};
    // The taker does what an application does: one take per notification.
    std::thread taker([&] {
        auto got = std::make_unique<AlarmRcvInfo>(), want = std::make_unique<AlarmRcvInfo>();
        for (uint64_t k = 0; k < expected.size(); ++k) {
            if (!note.WaitFor(k + 1)) return; // the flood stopped short
            zal::ExpandAlarm(expected[k], *want);
            if (zalAlarmRcvInfoGet(got.get()) != 0 || std::memcmp(got.get(), want.get(), sizeof(AlarmRcvInfo)) != 0) {
                wrong = true;
                return;
            }
            ++taken;
        }
    });
    for (size_t i = 0; i < datagrams.size() && !wrong; ++i) {
        // At most kInFlight datagrams not yet read (within the socket's
        // buffer: datagrams are read in order, so a record's notification
        // says all before it were read), and at most kAhead records not yet
        // taken (within the queue limit).
        uint64_t read = i >= kInFlight ? recordsBefore[i - kInFlight] : 0;
        for (int wait = 0; (note.Count() < read || recordsBefore[i] - taken > kAhead) && wait < 5000; ++wait)
            std::this_thread::sleep_for(1ms);
        if (!sender.Send(port, datagrams[i])) {
            ADD_FAILURE() << "datagram " << i << " could not be sent";
            break; // the taker gives up once nothing more is announced
        }
    }
    taker.join();
    EXPECT_FALSE(wrong) << "a record was lost, differs from its datagram, or came out of order";
    EXPECT_EQ(expected.size(), taken.load());
    EXPECT_EQ(expected.size(), note.Count()); // garbage made no notification
}

TEST_F(AlarmFlood, SwitchingTheReceiverOffAndOnDuringAFlood) {
    std::atomic<bool> flooding{true};
    std::thread flood([&] {
        std::mt19937 random(27);
        for (int i = 0; flooding && i < 200000; ++i) sender.Send(port, FloodDatagram(random, i));
    });
    auto record = std::make_unique<AlarmRcvInfo>();
    for (int cycle = 0; cycle < 20; ++cycle) {
        ASSERT_EQ(0, zalAlarmRcvEnable(port, &note.target, 1225));
        std::this_thread::sleep_for(5ms);
        for (int i = 0; i < 10; ++i) {
            int32_t r = zalAlarmRcvInfoGet(record.get());
            ASSERT_TRUE(r == 0 || r == -1) << r;
        }
        ASSERT_EQ(0, zalAlarmRcvDisable());
        EXPECT_EQ(-2, zalAlarmRcvInfoGet(record.get()));
    }
    flooding = false;
    flood.join();
}

} // namespace
