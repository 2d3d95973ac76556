// The small pure pieces: back-off, which module sent an alarm, topics and
// the state's JSON.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "backoff.h"
#include "sender_filter.h"
#include "state_message.h"
#include "topics.h"

namespace zalgate {
namespace {

// Each Next doubles the previous wait, starting from the first: 1000, 2000 and so on up to 32000.
// The next doubling would be 64000, so it is held at the ceiling of 60000 from then on. Reset
// makes the following Next return the first wait again.
TEST(Backoff, DoublesUpToTheCeilingAndStartsOverAfterReset) {
    Backoff b(Milliseconds(1000), Milliseconds(60000));
    std::vector<long long> waits;
    for (int i = 0; i < 8; ++i) waits.push_back(b.Next().count());
    EXPECT_EQ(waits, (std::vector<long long>{1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000}));
    b.Reset();
    EXPECT_EQ(b.Next().count(), 1000);
}

// An empty device number gives a module that matches any number at its address; the cases below
// use modules of both kinds.
ModuleSettings Module(const char *id, std::array<std::uint8_t, 4> ip, std::optional<std::int32_t> number = {}) {
    ModuleSettings m;
    m.id           = id;
    m.ip           = ip;
    m.deviceNumber = number;
    return m;
}

// Each call overwrites one static record and returns a reference to it, so a reference is only
// good until the next call; every case uses it at once.
AlarmRcvInfo &Record(std::array<std::uint8_t, 4> ip, std::int32_t number) {
    static auto record = std::make_unique<AlarmRcvInfo>();
    std::copy(ip.begin(), ip.end(), record->deviceIp);
    record->deviceNo = number;
    return *record;
}

TEST(SenderFilter, ByAddressAndDeviceNumber) {
    const SenderFilter filter({Module("a", {10, 0, 0, 1}), Module("b", {10, 0, 0, 2}, 5), Module("c", {10, 0, 0, 2}, 6),
                               Module("d", {10, 0, 0, 2})});
    struct Case {
        std::array<std::uint8_t, 4> ip;
        std::int32_t number;
        std::optional<std::size_t> module;
    };
    const Case cases[] = {
        {{10, 0, 0, 1}, 99, 0}, // the only module there takes any number
        {{10, 0, 0, 2}, 5, 1},
        {{10, 0, 0, 2}, 6, 2},
        {{10, 0, 0, 2}, 7, 3}, // the one without a number takes the rest
        {{10, 0, 0, 3}, 5, std::nullopt},
        {{1, 0, 0, 10}, 1, std::nullopt}, // octets in order, not reversed
    };
    for (const Case &c : cases) {
        // The message streamed after a failed check names the case by its last octet and device
        // number.
        EXPECT_EQ(filter.ModuleOf(Record(c.ip, c.number)), c.module) << int(c.ip[3]) << " #" << c.number;
    }
    // Without a numberless module at that address, a number that no module has matches nothing.
    const SenderFilter numbered({Module("b", {10, 0, 0, 2}, 5)});
    EXPECT_EQ(numbered.ModuleOf(Record({10, 0, 0, 2}, 6)), std::nullopt);
}

// A command topic matches only as the prefix, exactly one level, then "command". Another last
// level, another prefix, a missing level or two levels all give no module.
TEST(Topics, NamesAndTheModuleOfACommandTopic) {
    const Topics t("site/a");
    EXPECT_EQ(t.Gateway(), "site/a/availability");
    EXPECT_EQ(t.Availability("m1"), "site/a/m1/availability");
    EXPECT_EQ(t.State("m1"), "site/a/m1/state");
    EXPECT_EQ(t.Alarm("m1"), "site/a/m1/alarm");
    EXPECT_EQ(t.Result("m1"), "site/a/m1/result");
    EXPECT_EQ(t.AllCommands(), "site/a/+/command");
    EXPECT_EQ(t.CommandModule("site/a/m1/command"), "m1");
    EXPECT_EQ(t.CommandModule("site/a/m1/state"), std::nullopt);
    EXPECT_EQ(t.CommandModule("site/b/m1/command"), std::nullopt);
    EXPECT_EQ(t.CommandModule("site/a/command"), std::nullopt);
    EXPECT_EQ(t.CommandModule("site/a/x/y/command"), std::nullopt);
}

// Fields left at zero come out as "none" for the sets of zones and channels, and as "no" for the
// flags.
TEST(StateMessage, ZalctlFieldNamesAndTexts) {
    AlarmHostStatePara s{};
    s.hostArmed                   = 1;
    s.hostBypass[1]               = 0x80; // zone 16
    s.hostAlarm[0]                = 0x05; // channels 1 and 3
    s.moduleAlarm                 = 0x80;
    s.commState                   = 1;
    const nlohmann::json expected = {
        {"host-armed", "yes"},     {"module-armed", "no"}, {"host-bypass", "16"},
        {"module-bypass", "none"}, {"host-alarm", "1, 3"}, {"module-alarm", "8"},
        {"host-fault", "none"},    {"programming", "no"},  {"comm-state", "no communication"},
    };
    // Compared as JSON values, so the order of the keys does not matter.
    EXPECT_EQ(StateJson(s), expected);
}

} // namespace
} // namespace zalgate
