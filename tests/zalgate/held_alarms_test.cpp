// Alarms held while the log fails: what is written as sent, what the log
// publishes after the write, what goes to the broker again after a broken
// connection, and which go first when too many are held.
#include <gtest/gtest.h>

#include "held_alarms.h"

namespace zalgate {
namespace {

std::vector<StoredAlarm> Alarms(std::uint32_t first, std::uint32_t count) {
    std::vector<StoredAlarm> alarms(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        alarms[i].extra = first + i;
        alarms[i].id    = 99; // as a failed write may have left it
    }
    return alarms;
}

std::vector<std::uint32_t> Numbers(const std::vector<HeldAlarms::Taken> &taken) {
    std::vector<std::uint32_t> n;
    for (const auto &t : taken) n.push_back(t.alarm.extra);
    return n;
}

std::vector<bool> Sent(const std::vector<HeldAlarms::Taken> &taken) {
    std::vector<bool> s;
    for (const auto &t : taken) s.push_back(t.sent);
    return s;
}

std::vector<std::int64_t> Rows(std::size_t count, std::int64_t first) {
    std::vector<std::int64_t> rows;
    for (std::size_t i = 0; i < count; ++i) rows.push_back(first + std::int64_t(i));
    return rows;
}

TEST(HeldAlarms, WrittenAsSentExactlyWhenTheBrokerHasThemOrIsBeingSentThem) {
    HeldAlarms held;
    held.Hold(Alarms(1, 3));
    const auto published = held.TakeToPublish(2); // 1 and 2 go out
    ASSERT_EQ(Numbers(published), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(published[0].alarm.id, 0); // no row yet
    held.Acknowledged(published[0].key); // the broker has 1
    const auto writing = held.TakeForWrite();
    EXPECT_EQ(Numbers(writing), (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(Sent(writing), (std::vector<bool>{true, true, false}));
    // Not published while being written.
    EXPECT_TRUE(held.TakeToPublish(10).empty());
    held.Written(writing, Rows(3, 7));
    EXPECT_EQ(held.Unwritten(), 0u);
    // 3 was written unsent: the log publishes it, not the held list. 2 is
    // still unacknowledged: it stays until the broker has it.
    EXPECT_TRUE(held.TakeToPublish(10).empty());
    held.Acknowledged(published[1].key);
    held.Unacknowledged();
    EXPECT_TRUE(held.TakeToPublish(10).empty());
}

TEST(HeldAlarms, OneInFlightWhenWrittenGoesAgainWithItsRowAfterTheConnectionBroke) {
    HeldAlarms held;
    held.Hold(Alarms(1, 1));
    ASSERT_EQ(held.TakeToPublish(1).size(), 1u);
    const auto writing = held.TakeForWrite();
    EXPECT_EQ(Sent(writing), (std::vector<bool>{true}));
    held.Written(writing, Rows(1, 42));
    held.Unacknowledged(); // the connection broke before the broker acknowledged
    const auto again = held.TakeToPublish(10);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].alarm.id, 42);
    held.Acknowledged(again[0].key);
    held.Unacknowledged();
    EXPECT_TRUE(held.TakeToPublish(10).empty());
}

TEST(HeldAlarms, AFailedWriteLeavesThemToPublishAndToWriteAgain) {
    HeldAlarms held;
    held.Hold(Alarms(1, 2));
    held.NotWritten(held.TakeForWrite());
    EXPECT_EQ(held.Unwritten(), 2u);
    EXPECT_EQ(Numbers(held.TakeToPublish(10)), (std::vector<std::uint32_t>{1, 2}));
    held.Unacknowledged();
    const auto writing = held.TakeForWrite();
    EXPECT_EQ(Sent(writing), (std::vector<bool>{false, false}));
    EXPECT_EQ(Numbers(writing), (std::vector<std::uint32_t>{1, 2}));
}

TEST(HeldAlarms, PastTheLimitTheOldestNotInTheLogGoAndAreCounted) {
    HeldAlarms held;
    EXPECT_EQ(held.Hold(Alarms(1, HeldAlarms::kMaxHeld)), 0u);
    EXPECT_EQ(held.Hold(Alarms(HeldAlarms::kMaxHeld + 1, 5)), 5u);
    EXPECT_EQ(held.Unwritten(), HeldAlarms::kMaxHeld);
    const auto first = held.TakeToPublish(1);
    EXPECT_EQ(Numbers(first), (std::vector<std::uint32_t>{6}));
}

} // namespace
} // namespace zalgate
