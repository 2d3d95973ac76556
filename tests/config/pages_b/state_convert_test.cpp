/*
 * Checks ViewOfState, which turns a raw AlarmHostStatePara into a StateView of per-channel flags,
 * armed and programming flags and a link-state position, and VersionText, which reads the
 * fixed-size version field as text. OnChannels turns each bool array of the view into the set of
 * channels that are on, so the expectations read as channel lists.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "config/state/state_convert.h"

namespace {

// Channels are numbered from 1: array index 0 is channel 1.
template <std::size_t N> std::set<int> OnChannels(const std::array<bool, N> &channels) {
    std::set<int> on;
    for (std::size_t n = 0; n < N; ++n) {
        if (channels[n]) on.insert(static_cast<int>(n) + 1);
    }
    return on;
}

TEST(StateConvertTest, TwoByteMasksAreLowByteFirst) {
    struct Case {
        std::uint8_t first, second;
        std::set<int> channels;
    };
    // Bit 0 of the first byte is channel 1 and bit 7 of the second is channel 16; for example
    // 0x80, 0x01 sets bit 7 of the low byte, channel 8, and bit 0 of the high byte, channel 9.
    for (const Case &c : {Case{0x00, 0x00, {}}, Case{0x01, 0x80, {1, 16}}, Case{0x80, 0x01, {8, 9}},
                          Case{0xFF, 0xFF, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}}}) {
        AlarmHostStatePara state{};
        state.hostBypass[0] = state.hostAlarm[0] = state.hostFault[0] = c.first;
        state.hostBypass[1] = state.hostAlarm[1] = state.hostFault[1] = c.second;
        const StateView view                                          = ViewOfState(state);
        EXPECT_EQ(OnChannels(view.hostBypass), c.channels) << int(c.first) << " " << int(c.second);
        EXPECT_EQ(OnChannels(view.hostAlarm), c.channels);
        EXPECT_EQ(OnChannels(view.hostFault), c.channels);
    }
}

TEST(StateConvertTest, EachFieldGoesToItsOwnGroup) {
    AlarmHostStatePara state{};
    // 0x81 is bits 0 and 7, channels 1 and 8; 0x40 in the second host byte is bit 6, so channel 8
    // + 7 = 15.
    state.moduleBypass   = 0x81;
    state.moduleAlarm    = 0x04;
    state.hostAlarm[1]   = 0x40;
    const StateView view = ViewOfState(state);
    EXPECT_EQ(OnChannels(view.moduleBypass), (std::set<int>{1, 8}));
    EXPECT_EQ(OnChannels(view.moduleAlarm), (std::set<int>{3}));
    EXPECT_EQ(OnChannels(view.hostAlarm), (std::set<int>{15}));
    EXPECT_TRUE(OnChannels(view.hostBypass).empty());
    EXPECT_TRUE(OnChannels(view.hostFault).empty());
    EXPECT_FALSE(view.hostArmed || view.moduleArmed || view.programming);
}

TEST(StateConvertTest, FlagsAndLinkState) {
    AlarmHostStatePara state{};
    state.moduleArmed = 1;
    state.programming = 1;
    StateView view    = ViewOfState(state);
    EXPECT_FALSE(view.hostArmed);
    EXPECT_TRUE(view.moduleArmed);
    EXPECT_TRUE(view.programming);

    struct Case {
        std::uint8_t commState;
        int position;
    };
    // Link states 0 to 2 map to the same position; 3 and 255 both give -1.
    for (const Case &c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, -1}, Case{255, -1}}) {
        state.commState = c.commState;
        EXPECT_EQ(ViewOfState(state).commStatePosition, c.position) << int(c.commState);
    }
}

TEST(StateConvertTest, VersionTextEndsAtTheFirstZeroOrTheEndOfTheField) {
    VersionPara version{};
    EXPECT_EQ(VersionText(version), "");

    std::memcpy(version.text, "V1\0junk", 7);
    EXPECT_EQ(VersionText(version), "V1");

    // 32 bytes and no zero; the record sits in a larger buffer whose next
    // byte is no zero either, so reading past the field would show.
    struct {
        VersionPara version;
        char after[4];
    } padded{};
    std::memset(padded.version.text, 'A', sizeof padded.version.text);
    padded.version.text[31] = 'Z';
    std::memset(padded.after, 'B', sizeof padded.after);
    EXPECT_EQ(VersionText(padded.version), std::string(31, 'A') + "Z");
}

} // namespace
