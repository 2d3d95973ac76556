// The alarm receiver on Windows: datagrams through Winsock, notifications
// posted to a message-only window and pumped on this thread.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "kit_started.h"
#include "message_window.h"
#include "test_environment.h"
#include "zalAlarmHost.h"

namespace {

constexpr UINT kMessage = 1225;

void Put32(std::vector<uint8_t> &d, size_t offset, uint32_t v) {
    for (int i = 0; i < 4; ++i) d[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A datagram of the standard layout, `size` bytes long.
std::vector<uint8_t> Datagram(uint8_t kind, uint32_t code, uint32_t channel, int32_t deviceNo, size_t size = 40) {
    std::vector<uint8_t> d(size, 0);
    Put32(d, 0, code);
    Put32(d, 4, channel);
    d[11] = kind;
    Put32(d, 16, 1); // non-zero: the standard layout
    d[20] = 127;     // 127.0.0.1
    d[23] = 1;
    Put32(d, 24, static_cast<uint32_t>(deviceNo));
    Put32(d, 32, 1700000000);
    return d;
}

class Receiver : public wintest::KitStarted {
protected:
    void TearDown() override {
        EXPECT_EQ(0, zalAlarmRcvDisable());
        KitStarted::TearDown();
    }
    int32_t Enable(uint16_t on) { return zalAlarmRcvEnable(on, window.Handle(), kMessage); }
    int32_t Take() { return zalAlarmRcvInfoGet(record.get()); }

    wintest::MessageWindow window{kMessage};
    uint16_t port                        = wintest::FreeUdpPort();
    std::unique_ptr<AlarmRcvInfo> record = std::make_unique<AlarmRcvInfo>();
};

TEST_F(Receiver, PostsOneMessageWithZeroParametersPerRecord) {
    ASSERT_EQ(0, Enable(port));
    for (int32_t i = 1; i <= 3; ++i) ASSERT_TRUE(wintest::SendDatagram(port, Datagram(1, 0x2105, 4, i)));
    ASSERT_TRUE(window.PumpUntil(3));
    EXPECT_TRUE(window.ParametersWereZero());
    for (int32_t i = 1; i <= 3; ++i) {
        ASSERT_EQ(0, Take());
        EXPECT_EQ(i, +record->deviceNo);
        EXPECT_EQ(0x2105u, +record->code);
        EXPECT_EQ(3, +record->channel); // mask 0x4: channel 3
        EXPECT_EQ(127, record->deviceIp[0]);
    }
    EXPECT_EQ(-1, Take());
}

TEST_F(Receiver, DatagramsWithoutARecordPostNothing) {
    ASSERT_EQ(0, Enable(port));
    ASSERT_TRUE(wintest::SendDatagram(port, {}));
    ASSERT_TRUE(wintest::SendDatagram(port, Datagram(5, 0x2105, 1, 1)));
    // The marker: datagrams are handled in order, so when its message comes
    // the two before it have been handled too.
    ASSERT_TRUE(wintest::SendDatagram(port, Datagram(3, 0x2106, 1, 9)));
    ASSERT_TRUE(window.PumpUntil(1));
    EXPECT_EQ(1, window.Count());
    ASSERT_EQ(0, Take());
    EXPECT_EQ(9, +record->deviceNo);
    EXPECT_EQ(-1, Take());
}

TEST_F(Receiver, ALongDatagramIsDecodedFromItsFirst512Bytes) {
    ASSERT_EQ(0, Enable(port));
    std::vector<uint8_t> d = Datagram(11, 0x2125, 0, 1, 600);
    Put32(d, 36, 1000);
    for (size_t i = 40; i < d.size(); ++i) d[i] = static_cast<uint8_t>(i % 251 + 1);
    ASSERT_TRUE(wintest::SendDatagram(port, d));
    ASSERT_TRUE(window.PumpUntil(1));
    ASSERT_EQ(0, Take());
    EXPECT_EQ(1000u, +record->dataLen);
    EXPECT_EQ(d[40], record->data[0]);
    EXPECT_EQ(d[511], record->data[471]);
    EXPECT_EQ(0, record->data[472]);
}

TEST_F(Receiver, TheCompactTakeWritesTheHeadAndDataLenBytesOnly) {
    ASSERT_EQ(0, Enable(port));
    std::vector<uint8_t> d = Datagram(11, 0x2125, 0, 4, 45);
    Put32(d, 36, 5);
    for (size_t i = 40; i < 45; ++i) d[i] = 0x39;
    ASSERT_TRUE(wintest::SendDatagram(port, d));
    ASSERT_TRUE(window.PumpUntil(1));
    std::vector<uint8_t> buffer(64, 0xEE);
    auto *r = reinterpret_cast<AlarmRcvInfo *>(buffer.data());
    ASSERT_EQ(0, zalAlarmRcvInfoGetEx(r, static_cast<uint32_t>(buffer.size())));
    EXPECT_EQ(11, r->kind);
    EXPECT_EQ(4, +r->deviceNo);
    EXPECT_EQ(5u, +r->dataLen);
    const std::vector<uint8_t> data(buffer.begin() + 38, buffer.begin() + 43);
    EXPECT_EQ(std::vector<uint8_t>(5, 0x39), data);
    for (size_t i = 43; i < buffer.size(); ++i) EXPECT_EQ(0xEE, buffer[i]) << i;
}

TEST_F(Receiver, APortInUseFailsAndTheNextEnableTriesAgain) {
    wintest::HeldUdpPort held;
    EXPECT_EQ(-1, Enable(held.Port()));
    EXPECT_EQ(0, zalAlarmRcvDisable());
    ASSERT_EQ(0, Enable(port));
    ASSERT_TRUE(wintest::SendDatagram(port, Datagram(1, 0x2105, 1, 1)));
    EXPECT_TRUE(window.PumpUntil(1));
}

TEST_F(Receiver, DisableWakesTheWaitingThread) {
    ASSERT_EQ(0, Enable(port));
    ASSERT_TRUE(wintest::SendDatagram(port, Datagram(1, 0x2105, 1, 1)));
    ASSERT_TRUE(window.PumpUntil(1));
    // The thread now waits on its event with nothing to read.
    auto disabled               = std::make_shared<std::promise<int32_t>>();
    std::future<int32_t> result = disabled->get_future();
    std::thread([disabled] { disabled->set_value(zalAlarmRcvDisable()); }).detach();
    if (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "zalAlarmRcvDisable did not return: the receive thread was not woken";
        std::_Exit(1); // nothing can run sanely beside the stuck receiver
    }
    EXPECT_EQ(0, result.get());
    EXPECT_EQ(-2, Take());
}

TEST_F(Receiver, AnAlarmOfTheSimulatorReachesTheWindow) {
    ASSERT_NE(0, wintest::SimulatorPort()) << "ZAL_SIM_PORT names the simulator's port";
    ASSERT_NE(0, wintest::SimulatorAlarmPort()) << "ZAL_SIM_ALARM_PORT names where it sends alarms";
    ASSERT_EQ(0, Enable(wintest::SimulatorAlarmPort()));
    DeviceHandle module = 0;
    ASSERT_EQ(0, qmrCreate("127.0.0.1", wintest::SimulatorPort(), &module));
    BypassPara zone3{TARGET_ALARM_HOST, 3};
    ASSERT_EQ(0, zalAlarmHostSetPara(module, PARA_BYPASS, &zone3, sizeof zone3));
    ASSERT_TRUE(window.PumpUntil(1));
    ASSERT_EQ(0, Take());
    EXPECT_EQ(1, record->kind);
    EXPECT_EQ(0x2101u, +record->code);
    EXPECT_EQ(3, +record->channel);
}

// No Winsock user in this process but the kit and, for each datagram, the
// test's sender: the receiver holds a start-up of its own while it runs, so
// neither the kit's clean-up nor the sender's ends its socket. Once it stops
// it lets go, and the next enable finds Winsock ended.
TEST(ReceiverWithoutTheKit, KeepsRunningThroughSdkDeInit) {
    wintest::MessageWindow window(kMessage);
    const uint16_t port = [] {
        wintest::WinsockUser user;
        return wintest::FreeUdpPort();
    }();
    ASSERT_EQ(0, zalSdkInit());
    ASSERT_EQ(0, zalAlarmRcvEnable(port, window.Handle(), kMessage));
    ASSERT_EQ(0, zalSdkDeInit());
    auto record = std::make_unique<AlarmRcvInfo>();
    for (int32_t i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        {
            wintest::WinsockUser sender;
            ASSERT_TRUE(wintest::SendDatagram(port, Datagram(1, 0x2105, 1, i)));
        }
        ASSERT_TRUE(window.PumpUntil(i));
        ASSERT_EQ(0, zalAlarmRcvInfoGet(record.get()));
        EXPECT_EQ(i, +record->deviceNo);
    }
    EXPECT_EQ(0, zalAlarmRcvDisable());
    EXPECT_EQ(-1, zalAlarmRcvEnable(port, window.Handle(), kMessage));
    EXPECT_EQ(0, zalAlarmRcvDisable());
}

} // namespace
