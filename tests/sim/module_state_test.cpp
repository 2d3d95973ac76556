// How the simulated module acts on each command.
#include <gtest/gtest.h>

#include "frame_codec.h"
#include "hand_frames.h"
#include "m360sim/module_state.h"

namespace simtest {
namespace {

using namespace zal::frame;
using m360sim::HandleCommand;
using m360sim::ModuleEvent;
using m360sim::ModuleRecords;

// Calls HandleCommand directly on an in-memory record set that starts from FactoryDefaults, with
// no network involved.
class ModuleStateTest : public ::testing::Test {
protected:
    m360sim::ModuleReply Do(uint32_t command, const Bytes &payload = {}) {
        return HandleCommand(module, command, payload);
    }
    // Checks that the status is 0 without aborting the test, then returns the reply payload.
    Bytes Get(uint32_t command) {
        auto r = Do(command);
        EXPECT_EQ(r.status, 0);
        return r.payload;
    }

    // Each test gets a fresh copy of the defaults, so changes never leak from one test into
    // another.
    ModuleRecords module = m360sim::FactoryDefaults();
};

// The 0xA0, 0xA1, … pattern is first checked to differ from the default, so the round trip proves
// a real write. Extra bytes after the record are accepted and ignored. A record one byte short is
// refused with kStatusBadRecord and keeps the earlier value.
TEST_F(ModuleStateTest, RecordsWrittenAreReadBack) {
    const struct {
        uint32_t set, get;
        size_t size;
    } records[] = {
        {CMD_SET_NETWORK, CMD_GET_NETWORK, sizeof(NetworkPara)},
        {CMD_SET_ALARMHOST, CMD_GET_ALARMHOST, sizeof(AlarmHostPara)},
        {CMD_SET_SERIAL, CMD_GET_SERIAL, sizeof(SerialPara)},
    };
    for (const auto &r : records) {
        SCOPED_TRACE(r.set);
        Bytes written(r.size);
        for (size_t i = 0; i < r.size; ++i) written[i] = uint8_t(0xA0 + i);
        EXPECT_NE(Get(r.get), written);
        Bytes padded = written;
        padded.resize(r.size + 7, 0xEE); // cipher padding behind the record is ignored
        EXPECT_EQ(Do(r.set, padded).status, 0);
        EXPECT_EQ(Get(r.get), written);

        const auto shortReply = Do(r.set, Bytes(r.size - 1, 0));
        EXPECT_EQ(shortReply.status, m360sim::kStatusBadRecord);
        EXPECT_EQ(Get(r.get), written);
    }
}

// Target 0 is the host and target 1 is the module. In the state record, host zone n sets bit n −
// 1, low byte first. Zones 1 and 16 give 0x8001, which is sent as 01 80, and module zone 3 gives
// 0x04.
TEST_F(ModuleStateTest, CommandsChangeTheStateRecord) {
    EXPECT_EQ(Do(CMD_ARM, RecordBytes(TargetPara{0})).status, 0);
    EXPECT_EQ(module.state.hostArmed, 1);
    EXPECT_EQ(module.state.moduleArmed, 0);
    EXPECT_EQ(Do(CMD_ARM, RecordBytes(TargetPara{1})).status, 0);
    EXPECT_EQ(module.state.moduleArmed, 1);
    EXPECT_EQ(Do(CMD_DISARM, RecordBytes(TargetPara{0})).status, 0);
    EXPECT_EQ(module.state.hostArmed, 0);
    EXPECT_EQ(module.state.moduleArmed, 1);

    EXPECT_EQ(Do(CMD_BYPASS, {0, 1}).status, 0);
    EXPECT_EQ(Do(CMD_BYPASS, {0, 16}).status, 0);
    EXPECT_EQ(Do(CMD_BYPASS, {1, 3}).status, 0);
    EXPECT_EQ(Get(CMD_GET_STATE), (Bytes{0, 1, 0x01, 0x80, 0x04, 0, 0, 0, 0, 0, 0, 0}));

    // The alarm bits are set straight on the record. Clearing target 0 then empties only the host
    // alarm and keeps the module's 0x02.
    module.state.hostAlarm[1] = 0x40;
    module.state.moduleAlarm  = 0x02;
    EXPECT_EQ(Do(CMD_ALARM_CLEAR, RecordBytes(TargetPara{0})).status, 0);
    EXPECT_EQ(module.state.hostAlarm[1], 0);
    EXPECT_EQ(module.state.moduleAlarm, 0x02);

    EXPECT_EQ(Do(CMD_PROGRAM_ENTER).status, 0);
    EXPECT_EQ(module.state.programming, 1);
    EXPECT_EQ(Do(CMD_PROGRAM_EXIT).status, 0);
    EXPECT_EQ(module.state.programming, 0);
}

// The refused values mark the limits: arm target 2, host zones 0 and 17, module zone 9, outputs 0
// and 17, output action 2, reset mode 2, and 9 bytes of programming data. Each must leave both the
// state record and the relay mask unchanged.
TEST_F(ModuleStateTest, OutOfRangeValuesAreRefusedAndChangeNothing) {
    const struct {
        const char *name;
        uint32_t command;
        Bytes payload;
    } cases[] = {
        {"arm target 2", CMD_ARM, RecordBytes(TargetPara{2})},
        {"host zone 0", CMD_BYPASS, {0, 0}},
        {"host zone 17", CMD_BYPASS, {0, 17}},
        {"module zone 9", CMD_BYPASS, {1, 9}},
        {"output 0", CMD_ALARM_OUTPUT, {0, 1}},
        {"output 17", CMD_ALARM_OUTPUT, {17, 1}},
        {"output action 2", CMD_ALARM_OUTPUT, {1, 2}},
        {"reset mode 2", CMD_FACTORY_RESET, RecordBytes(FactoryResetPara{2})},
        {"short programming data", CMD_PROGRAM_DATA, Bytes(9, 0)},
    };
    const Bytes before = Get(CMD_GET_STATE);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Do(c.command, c.payload).status, m360sim::kStatusBadRecord);
    }
    EXPECT_EQ(Get(CMD_GET_STATE), before);
    EXPECT_EQ(Get(CMD_GET_RELAY_STATE), (Bytes{0, 0}));
}

// Output n sets bit n − 1, high byte first, unlike the bypass mask. Outputs 2 and 9 give 0x0102 =
// 01 02. Then output 16 is switched on and output 2 off, giving 0x8100 = 81 00.
TEST_F(ModuleStateTest, RelayMaskIsBigEndian) {
    EXPECT_EQ(Do(CMD_ALARM_OUTPUT, {2, 1}).status, 0);
    EXPECT_EQ(Do(CMD_ALARM_OUTPUT, {9, 1}).status, 0);
    EXPECT_EQ(Get(CMD_GET_RELAY_STATE), (Bytes{0x01, 0x02}));
    EXPECT_EQ(Do(CMD_ALARM_OUTPUT, {16, 1}).status, 0);
    EXPECT_EQ(Do(CMD_ALARM_OUTPUT, {2, 0}).status, 0);
    EXPECT_EQ(Get(CMD_GET_RELAY_STATE), (Bytes{0x81, 0x00}));
}

// All cases run in turn on the same module. Whole-target commands report mask 0, bypass of host
// zone 5 reports 0x10, and output 16 reports 0x8000. Program exit and keepalive raise no event.
TEST_F(ModuleStateTest, EventsNameWhatChanged) {
    const struct {
        uint32_t command;
        Bytes payload;
        ModuleEvent::Kind kind;
        uint32_t mask;
    } cases[] = {
        {CMD_ARM, RecordBytes(TargetPara{0}), ModuleEvent::Kind::Arm, 0},
        {CMD_DISARM, RecordBytes(TargetPara{1}), ModuleEvent::Kind::Disarm, 0},
        {CMD_BYPASS, {0, 5}, ModuleEvent::Kind::Bypass, 0x10},
        {CMD_ALARM_CLEAR, RecordBytes(TargetPara{0}), ModuleEvent::Kind::AlarmClear, 0},
        {CMD_PROGRAM_ENTER, {}, ModuleEvent::Kind::ProgramEnter, 0},
        {CMD_ALARM_OUTPUT, {16, 1}, ModuleEvent::Kind::AlarmOutput, 0x8000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        const auto r = Do(c.command, c.payload);
        ASSERT_TRUE(r.event.has_value());
        EXPECT_EQ(r.event->kind, c.kind);
        EXPECT_EQ(r.event->channelMask, c.mask);
    }
    EXPECT_FALSE(Do(CMD_PROGRAM_EXIT).event.has_value());
    EXPECT_FALSE(Do(CMD_KEEPALIVE).event.has_value());
}

// The simulated module's factory records as it sends them.
const Bytes kDefaultNetwork = {
    192,  168,  78,   170,              // ip
    255,  255,  255,  0,                // mask
    192,  168,  78,   1,                // gateway
    0x89, 0x0E,                         // port 3721
    0x02, 0x4D, 0x33, 0x36, 0x30, 0x01, // mac
    192,  168,  78,   100,              // remote ip
    0x56, 0x08,                         // remote port 2134
};
const Bytes kDefaultSerial = {2, 3, 3, 0, 1}; // RS485, 9600 bit/s, 8 data bits, no parity, 1 stop bit

// Both modes run on the same module, so each pass first sets the network, serial and relay away
// from their defaults. Serial and relays always return to the factory values, and the version
// always survives. The network survives only in mode 1.
TEST_F(ModuleStateTest, FactoryResetKeepsTheNetworkOnlyInMode1) {
    const Bytes network = RecordBytes(NetworkPara{{10, 0, 0, 9}, {}, {}, 1, {}, {}, 2});
    const Bytes version = {'X', '1'};
    for (int32_t mode : {0, 1}) {
        SCOPED_TRACE(mode);
        // The version is set straight on the record, so that its survival through the reset can be
        // checked.
        module.version = version;
        ASSERT_EQ(Do(CMD_SET_NETWORK, network).status, 0);
        ASSERT_EQ(Do(CMD_SET_SERIAL, {1, 6, 1, 2, 2}).status, 0);
        ASSERT_EQ(Do(CMD_ALARM_OUTPUT, {1, 1}).status, 0);

        EXPECT_EQ(Do(CMD_FACTORY_RESET, RecordBytes(FactoryResetPara{mode})).status, 0);
        EXPECT_EQ(Get(CMD_GET_NETWORK), mode == 1 ? network : kDefaultNetwork);
        EXPECT_EQ(Get(CMD_GET_SERIAL), kDefaultSerial);
        EXPECT_EQ(Get(CMD_GET_RELAY_STATE), (Bytes{0, 0}));
        EXPECT_EQ(Get(CMD_GET_VERSION), version);
    }
}

// Session commands are answered with status 0 and an empty payload. Log-out is marked unanswered,
// which is why the wire test sees no reply to it.
TEST_F(ModuleStateTest, SessionCommandsAreAnsweredExceptLogout) {
    for (uint32_t command : {uint32_t(CMD_KEEPALIVE), uint32_t(CMD_LOGIN), uint32_t(CMD_REBOOT), uint32_t(CMD_RESET)}) {
        SCOPED_TRACE(command);
        const auto r = Do(command);
        EXPECT_TRUE(r.answered);
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.payload.empty());
    }
    EXPECT_FALSE(Do(CMD_LOGOUT, {0, 0, 0, 0}).answered);
}

} // namespace
} // namespace simtest
