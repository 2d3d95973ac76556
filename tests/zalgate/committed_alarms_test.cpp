// The hand-over from the intake to the publisher: past its limit what waits
// stays (its messages are written already) and newer alarms are left to the
// log, which the publisher reads once it took what waits.
#include <gtest/gtest.h>

#include "committed_alarms.h"

namespace zalgate {
namespace {

std::vector<CommittedAlarm> Rows(std::int64_t first, std::size_t count) {
    std::vector<CommittedAlarm> rows;
    for (std::size_t i = 0; i < count; ++i) rows.push_back({first + std::int64_t(i), "t", "{}"});
    return rows;
}

TEST(CommittedAlarms, PastItsLimitWhatWaitsStaysAndNewerAlarmsAreLeftToTheLog) {
    constexpr auto kMax = CommittedAlarms::kMaxWaiting;
    CommittedAlarms committed([] {});
    committed.Add(Rows(1, kMax));
    committed.Add(Rows(kMax + 1, 1)); // past the limit
    committed.Add(Rows(kMax + 2, 1)); // and after it, though there is room for one: the order holds
    bool dropped                              = true;
    const std::vector<CommittedAlarm> waiting = committed.Take(kMax + 10, dropped);
    EXPECT_FALSE(dropped);
    ASSERT_EQ(waiting.size(), kMax);
    EXPECT_EQ(waiting.front().row, 1);
    EXPECT_EQ(waiting.back().row, std::int64_t(kMax));
    // Told once, when nothing waits: the rest is read from the log.
    EXPECT_TRUE(committed.Take(10, dropped).empty());
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(committed.Take(10, dropped).empty());
    EXPECT_FALSE(dropped);
    committed.Add(Rows(kMax + 3, 1));
    const std::vector<CommittedAlarm> next = committed.Take(10, dropped);
    EXPECT_FALSE(dropped);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].row, std::int64_t(kMax + 3));
}

} // namespace
} // namespace zalgate
