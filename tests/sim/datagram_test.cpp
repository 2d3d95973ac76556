// Alarm datagrams: the builder's offsets, the status reports and what the
// simulator sends on its own.
#include <gtest/gtest.h>

#include <chrono>

#include "frame_codec.h"
#include "hand_frames.h"
#include "m360sim/datagram.h"
#include "m360sim/status_reports.h"
#include "sim_fixture.h"

namespace simtest {
namespace {

using namespace m360sim;

// Seconds since the Unix epoch, cut to 32 bits, so a test can bracket the time the simulator
// stamps into a datagram.
uint32_t Now() {
    using namespace std::chrono;
    return uint32_t(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

// Every multi-byte field is little-endian. The channel 0x8001 fills a 32-bit slot, group -2 is the
// single byte 0xFE, and time 1700000000 (0x6553F100) becomes 00 F1 53 65. The 40 bytes before the
// data end with the data length 3 as a word at offset 36.
TEST(DatagramBuilder, StandardLayoutPutsEveryFieldAtItsOffset) {
    StandardDatagram d;
    d.code               = 0x11223344;
    d.channel            = 0x8001;
    d.flags              = 0x88;
    d.group              = -2;
    d.kind               = 27;
    d.layout             = 0x01020304;
    d.device             = {{192, 0, 2, 7}, 0x0A0B0C0D};
    d.extra              = 0xCAFEF00D;
    d.time               = 1700000000;
    d.data               = {9, 8, 7};
    const Bytes b        = BuildDatagram(d);
    const Bytes expected = {0x44, 0x33, 0x22, 0x11, 0x01, 0x80, 0x00, 0x00, // code, channel
                            0x00, 0x88, 0xFE, 27,                           // unread, flags, group, kind
                            0x00, 0x00, 0x00, 0x00, 0x04, 0x03, 0x02, 0x01, // unread, layout word
                            192,  0,    2,    7,    0x0D, 0x0C, 0x0B, 0x0A, // device address and number
                            0x0D, 0xF0, 0xFE, 0xCA, 0x00, 0xF1, 0x53, 0x65, // extra, time
                            0x03, 0x00, 0x00, 0x00, 9,    8,    7};         // 32-bit length, data
    EXPECT_EQ(b, expected);
}

TEST(DatagramBuilder, LengthFormsAndDeclaredLength) {
    StandardDatagram d;
    d.data       = Bytes(48, 1);
    d.lengthForm = LengthForm::Bits16;
    Bytes b      = BuildDatagram(d);
    // With the 16-bit form, the length 48 sits in bytes 38 and 39 and bytes 36 and 37 stay zero,
    // so the short length takes the upper half of the length word.
    EXPECT_EQ(Bytes(b.begin() + 36, b.begin() + 40), (Bytes{0, 0, 48, 0}));

    d.lengthForm     = LengthForm::Bits32;
    // The declared length replaces only the written length: the word says 1000, but the datagram
    // still carries just its 48 data bytes.
    d.declaredLength = 1000; // more than a datagram can hold
    b                = BuildDatagram(d);
    EXPECT_EQ(b.size(), kDatagramHeadSize + 48);
    EXPECT_EQ(Le32(b, 36), 1000u);
}

// Every field here is a 32-bit little-endian word except the kind, a single byte at offset 11.
// Word 16 stays zero, the address is at 20 and the device number at 24.
TEST(DatagramBuilder, CalendarLayoutIs52BytesOfWords) {
    CalendarDatagram d;
    d.code        = 0x2105;
    d.channelMask = 0x0006;
    d.kind        = 11;
    d.device      = {{127, 0, 0, 1}, 77};
    d.year        = 2015;
    d.month       = 6;
    d.day         = 30;
    d.hour        = 23;
    d.minute      = 59;
    d.second      = 58;
    const Bytes b = BuildDatagram(d);
    ASSERT_EQ(b.size(), kCalendarDatagramSize);
    EXPECT_EQ(Le32(b, 0), 0x2105u);
    EXPECT_EQ(Le32(b, 4), 6u);
    EXPECT_EQ(b[11], 11);
    EXPECT_EQ(Le32(b, 16), 0u);
    EXPECT_EQ(Bytes(b.begin() + 20, b.begin() + 24), (Bytes{127, 0, 0, 1}));
    EXPECT_EQ(Le32(b, 24), 77u);
    const uint32_t calendar[] = {2015, 6, 30, 23, 59, 58};
    // Calendar word i lies at 28 + 4i; for example, the minute (i = 4) is at 44, and the second
    // ends the datagram at 52.
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Le32(b, 28 + 4 * i), calendar[i]) << i;
}

TEST(StatusReports, CarryTheirCodeKindLengthFormAndData) {
    const DeviceIdentity device{{127, 0, 0, 1}, 5};
    const uint32_t now = 1700000000;

    // The system status carries 44 data bytes in the 16-bit length form, so the flag bit is clear,
    // the length is at 38 and the first data word at 40 is the time.
    const Bytes sys = BuildDatagram(SysStatusReport(device, now));
    ASSERT_EQ(sys.size(), kDatagramHeadSize + 44);
    EXPECT_EQ(Le32(sys, 0), uint32_t(ALARM_SYS_STATUS));
    EXPECT_EQ(sys[9] & ALARM_FLAG_LEN32, 0);
    EXPECT_EQ(sys[11], 13);
    EXPECT_EQ(Le16(sys, 38), 44);
    EXPECT_EQ(Le32(sys, 40), now);

    const Bytes rec = BuildDatagram(RecStatusReport(device, now));
    // The recording status is a 4-byte channel count plus 20 bytes per channel; the first entry
    // starts at 44 and its period end lies 16 bytes into it.
    ASSERT_EQ(rec.size(), kDatagramHeadSize + 4 + 20 * kRecordingChannels);
    EXPECT_EQ(Le32(rec, 0), uint32_t(ALARM_REC_STATUS));
    EXPECT_EQ(rec[10], 0); // group 0: channels 1 to 16
    EXPECT_EQ(Le16(rec, 38), 4 + 20 * kRecordingChannels);
    EXPECT_EQ(Le32(rec, 40), kRecordingChannels);
    EXPECT_EQ(Le32(rec, 44 + 16), now); // end of the first entry's period

    // The 108-byte report uses the 32-bit length flag: its length is at 36, the item count at 40,
    // and the time and the 3600 at 56 and 60.
    const Bytes report = BuildDatagram(SysReport(device, now, 3600));
    ASSERT_EQ(report.size(), kDatagramHeadSize + 108);
    EXPECT_EQ(Le32(report, 0), uint32_t(ALARM_SYS_REPORT));
    EXPECT_EQ(report[9] & ALARM_FLAG_LEN32, ALARM_FLAG_LEN32);
    EXPECT_EQ(Le32(report, 36), 108u);
    EXPECT_EQ(Le32(report, 40), kSysReportItems);
    EXPECT_EQ(Le32(report, 40 + 16), now);
    EXPECT_EQ(Le32(report, 40 + 20), 3600u);
}

class AlarmTest : public SimulatorTest {
protected:
    void SetUp() override {
        SimulatorTest::SetUp();
        // Every test in this fixture has the simulator's datagrams aimed at the catcher's UDP
        // port.
        ASSERT_TRUE(sim.SetAlarmTarget(catcher.Port()));
    }
    UdpCatcher catcher;
};

TEST_F(AlarmTest, CommandsRaiseEventDatagramsWhenEnabled) {
    // The 24-byte reply shows the command was handled before the test checks that no datagram
    // arrived within 100 ms.
    ASSERT_EQ(Exchange(PlainRequest(0, zal::frame::CMD_BYPASS, {0, 5}), 24).size(), 24u);
    EXPECT_TRUE(catcher.Receive(100).empty()); // off by default

    sim.SetEventAlarms(true);
    sim.SetDeviceNumber(42);
    const uint32_t before = Now();
    ASSERT_EQ(Exchange(PlainRequest(1, zal::frame::CMD_BYPASS, {0, 5}), 24).size(), 24u);
    const Bytes d = catcher.Receive();
    ASSERT_EQ(d.size(), kDatagramHeadSize);
    EXPECT_EQ(Le32(d, 0), 0x2101u);
    // Zone 5 becomes bit 4 (0x10), so zones are counted from 1 into the mask.
    EXPECT_EQ(Le32(d, 4), 0x10u); // zone 5 as a mask
    EXPECT_EQ(d[11], 1);
    EXPECT_NE(Le32(d, 16), 0u);
    EXPECT_EQ(Bytes(d.begin() + 20, d.begin() + 24), (Bytes{127, 0, 0, 1}));
    EXPECT_EQ(Le32(d, 24), 42u);
    EXPECT_GE(Le32(d, 32), before);
    EXPECT_LE(Le32(d, 32), Now());
}

TEST_F(AlarmTest, StatusReportsStartAtOnce) {
    // With a 60 s period, the three datagrams can only come from the first round, which is sent at
    // once and in this order.
    sim.StartStatusReports(60000);
    uint32_t codes[3] = {};
    for (auto &code : codes) {
        const Bytes d = catcher.Receive();
        ASSERT_GE(d.size(), kDatagramHeadSize);
        code = Le32(d, 0);
    }
    sim.StopStatusReports();
    EXPECT_EQ(codes[0], uint32_t(ALARM_SYS_STATUS));
    EXPECT_EQ(codes[1], uint32_t(ALARM_REC_STATUS));
    EXPECT_EQ(codes[2], uint32_t(ALARM_SYS_REPORT));
}

TEST_F(AlarmTest, RawDatagramsGoOutVerbatim) {
    const Bytes raw = {1, 2, 3};
    EXPECT_TRUE(sim.SendDatagram(raw));
    EXPECT_EQ(catcher.Receive(), raw);
}

// Only numeric 127.x addresses are accepted; other addresses, a host name and port 0 are all
// refused.
TEST(AlarmTarget, OnlyLoopbackIsAccepted) {
    Simulator sim;
    EXPECT_TRUE(sim.SetAlarmTarget(2134, "127.0.0.1"));
    EXPECT_TRUE(sim.SetAlarmTarget(2134, "127.1.2.3"));
    EXPECT_FALSE(sim.SetAlarmTarget(2134, "192.168.78.170"));
    EXPECT_FALSE(sim.SetAlarmTarget(2134, "10.0.0.1"));
    EXPECT_FALSE(sim.SetAlarmTarget(2134, "localhost"));
    EXPECT_FALSE(sim.SetAlarmTarget(0, "127.0.0.1"));
}

} // namespace
} // namespace simtest
