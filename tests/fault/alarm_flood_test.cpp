// The alarm receiver under a flood: well-formed alarms mixed with datagrams
// of every length and random content that must be dropped, taken while they
// arrive; and the receiver switched off and on while a flood goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <random>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

// What a well-formed alarm of the flood carries, field by field as its
// record must show it.
struct SentAlarm {
    uint8_t kind;
    uint32_t code;
    int32_t channel;
    int32_t deviceNo;
    uint32_t time;
    int32_t flags;
    int8_t group;
    uint32_t extra;
    Bytes data;
};

struct FloodItem {
    Bytes datagram;
    std::optional<SentAlarm> alarm; // none: the receiver must drop the datagram
};

// In turn: a mask alarm; a data alarm with up to 472 random data bytes; and
// random bytes, of any length up to beyond the 512 a receiver reads, with a
// kind byte receivers ignore.
FloodItem FloodDatagram(std::mt19937 &random, int32_t serial) {
    const uint32_t time = 1800000000u + uint32_t(serial);
    if (serial % 3 == 0) {
        m360sim::StandardDatagram d;
        d.code          = 0x2113;
        d.kind          = ALARM_KIND_MASK1;
        d.channel       = 0x0014; // lowest bit 2: channel 3
        d.device.number = serial;
        d.time          = time;
        return {m360sim::BuildDatagram(d), SentAlarm{1, 0x2113, 3, serial, time, 0, 0, 0, {}}};
    }
    std::uniform_int_distribution<int> byte(0, 255);
    if (serial % 3 == 1) {
        m360sim::StandardDatagram d;
        d.code          = 0x2115;
        d.kind          = ALARM_KIND_DATA13;
        d.channel       = 0x7001; // as sent for this kind
        d.flags         = 0x02;   // 32-bit length
        d.group         = -2;
        d.extra         = 0xA5C3E10F;
        d.device.number = serial;
        d.time          = time;
        d.data.resize(size_t(std::uniform_int_distribution<int>(0, 472)(random)));
        for (uint8_t &x : d.data) x = uint8_t(byte(random));
        return {m360sim::BuildDatagram(d), SentAlarm{13, 0x2115, 0x7001, serial, time, 0x02, -2, 0xA5C3E10F, d.data}};
    }
    static constexpr uint8_t kIgnoredKinds[] = {2, 5, 10, 12, 14, 24, 28, 200, 255};
    Bytes b(size_t(std::uniform_int_distribution<int>(17, 700)(random)));
    for (uint8_t &x : b) x = uint8_t(byte(random));
    b[11] = kIgnoredKinds[size_t(serial) % std::size(kIgnoredKinds)];
    b[16] |= 1; // a zero word here would select the calendar layout, which any kind byte takes
    return {b, std::nullopt};
}

// The whole record the receiver must hand out for `a` from 127.0.0.1.
void ExpectedRecord(const SentAlarm &a, AlarmRcvInfo &r) {
    std::memset(&r, 0, sizeof r);
    r.kind              = a.kind;
    r.code              = a.code;
    r.channel           = a.channel;
    const uint8_t ip[4] = {127, 0, 0, 1};
    std::memcpy(r.deviceIp, ip, sizeof ip);
    r.deviceNo = a.deviceNo;
    r.time     = a.time;
    r.dataLen  = uint32_t(a.data.size());
    r.flags    = a.flags;
    r.group    = a.group;
    r.extra    = a.extra;
    std::copy(a.data.begin(), a.data.end(), r.data);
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
    constexpr int kDatagrams   = 2000;
    constexpr uint64_t kAhead  = 100; // records not yet taken: half the queue
    constexpr size_t kInFlight = 64;  // datagrams not yet read
    std::mt19937 random(8);
    std::vector<Bytes> datagrams;
    std::vector<uint64_t> recordsBefore; // records made by the datagrams before each one
    std::vector<SentAlarm> expected;
    for (int i = 0; i < kDatagrams; ++i) {
        FloodItem item = FloodDatagram(random, i);
        datagrams.push_back(std::move(item.datagram));
        recordsBefore.push_back(expected.size());
        if (item.alarm) expected.push_back(std::move(*item.alarm));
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
            ExpectedRecord(expected[k], *want);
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
        for (int i = 0; flooding && i < 200000; ++i) sender.Send(port, FloodDatagram(random, i).datagram);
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
