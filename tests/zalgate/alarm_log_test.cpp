// The alarm log on a real SQLite file: rows in order, unsent rows across a
// restart, the history queries, and values that are bound, not pasted.
#include <gtest/gtest.h>

#include <filesystem>

#include "alarm_log.h"
#include "temp_dir.h"

namespace zal::alarmlog {
namespace {

// Fills every field with values near the edges of its type: negative channel, flags and group; a
// time above the signed 32-bit range; an all-ones extra; 0x00 and 0xFF data bytes; and non-ASCII
// text. Any loss of sign or width shows up in the round trip.
StoredAlarm Alarm(const std::string &module, std::int64_t receivedMs, std::uint32_t code) {
    StoredAlarm a;
    a.receivedMs = receivedMs;
    a.module     = module;
    a.kind       = 11;
    a.code       = code;
    a.channel    = -5;
    a.port       = 2;
    a.deviceIp   = {192, 168, 78, 170};
    a.deviceNo   = 7;
    a.time       = 4000000000u;
    a.dataLen    = 100000;
    a.flags      = -120;
    a.group      = -3;
    a.extra      = 0xFFFFFFFFu;
    a.data       = {0x00, 0xFF, 0x10};
    a.texts      = {"2026-12-14 10:00:00", "布防", "192.168.78.170", "7", "3"};
    return a;
}

std::vector<std::int64_t> Ids(const std::vector<StoredAlarm> &rows) {
    std::vector<std::int64_t> ids;
    for (const auto &r : rows) ids.push_back(r.id);
    return ids;
}

class AlarmLogTest : public ::testing::Test {
protected:
    zalgate::test::TempDir dir;
    // dir is declared before path, so it is built first and File can use it.
    std::string path = dir.File("alarms.db");
};

TEST_F(AlarmLogTest, KeepsEveryFieldExactly) {
    AlarmLog log(path);
    std::vector<StoredAlarm> batch = {Alarm("shop", 1765706400123, 0x2105)};
    // Append writes each new row id back into its batch element.
    log.Append(batch);
    EXPECT_EQ(batch[0].id, 1);
    const auto rows = log.Unsent(0, 10);
    ASSERT_EQ(rows.size(), 1u);
    const StoredAlarm &r = rows[0];
    EXPECT_EQ(r.id, 1);
    EXPECT_EQ(r.receivedMs, 1765706400123);
    EXPECT_EQ(r.module, "shop");
    EXPECT_EQ(r.kind, 11);
    EXPECT_EQ(r.code, 0x2105u);
    EXPECT_EQ(r.channel, -5);
    EXPECT_EQ(r.port, 2);
    EXPECT_EQ(r.deviceIp, (std::array<std::uint8_t, 4>{192, 168, 78, 170}));
    EXPECT_EQ(r.deviceNo, 7);
    EXPECT_EQ(r.time, 4000000000u);
    EXPECT_EQ(r.dataLen, 100000u);
    EXPECT_EQ(r.flags, -120);
    EXPECT_EQ(r.group, -3);
    EXPECT_EQ(r.extra, 0xFFFFFFFFu);
    EXPECT_EQ(r.data, (std::vector<std::uint8_t>{0x00, 0xFF, 0x10}));
    EXPECT_EQ(r.texts.time, "2026-12-14 10:00:00");
    EXPECT_EQ(r.texts.event, "布防");
    EXPECT_EQ(r.texts.deviceIp, "192.168.78.170");
    EXPECT_EQ(r.texts.deviceNo, "7");
    EXPECT_EQ(r.texts.channel, "3");
}

TEST_F(AlarmLogTest, UnsentRowsInOrderSurviveARestart) {
    {
        AlarmLog log(path);
        std::vector<StoredAlarm> batch;
        for (std::uint32_t code = 1; code <= 5; ++code) batch.push_back(Alarm("shop", 1000 + code, code));
        log.Append(batch);
        EXPECT_EQ(Ids(batch), (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
        const std::int64_t sent[] = {1, 3};
        log.MarkSent(sent);
        EXPECT_EQ(Ids(log.Unsent(0, 10)), (std::vector<std::int64_t>{2, 4, 5}));
        // The first argument excludes ids up to and including it. Unsent(2, 10) skips 2 and the
        // sent 3, leaving 4 and 5; Unsent(0, 2) stops after two rows, 2 and 4.
        EXPECT_EQ(Ids(log.Unsent(2, 10)), (std::vector<std::int64_t>{4, 5}));
        EXPECT_EQ(Ids(log.Unsent(0, 2)), (std::vector<std::int64_t>{2, 4}));
    }
    AlarmLog reopened(path);
    EXPECT_EQ(Ids(reopened.Unsent(0, 10)), (std::vector<std::int64_t>{2, 4, 5}));
    std::vector<StoredAlarm> more = {Alarm("shop", 2000, 9)};
    reopened.Append(more);
    EXPECT_EQ(more[0].id, 6); // ids are never reused
}

TEST_F(AlarmLogTest, QueriesByModuleTimeAndNewestCount) {
    AlarmLog log(path);
    std::vector<StoredAlarm> batch = {Alarm("a", 1000, 1), Alarm("b", 2000, 2), Alarm("a", 3000, 3),
                                      Alarm("a", 4000, 4), Alarm("b", 5000, 5)};
    log.Append(batch);
    struct Case {
        const char *module; // nullptr: any
        std::int64_t since; // 0: any
        std::int64_t until; // 0: any
        int limit;
        std::vector<std::int64_t> ids;
    };
    // sinceMs includes its bound, so 2000 keeps id 2. untilMs excludes its bound, so 4000 drops id
    // 4 while 4001 keeps it. A limit keeps the newest rows yet still returns them oldest first, so
    // limit 2 gives 4, 5.
    const Case cases[] = {
        {nullptr, 0, 0, 0, {1, 2, 3, 4, 5}},
        {"a", 0, 0, 0, {1, 3, 4}},
        {nullptr, 2000, 0, 0, {2, 3, 4, 5}},
        {nullptr, 0, 4000, 0, {1, 2, 3}},
        {"a", 2000, 4001, 0, {3, 4}},
        {nullptr, 0, 0, 2, {4, 5}},
        {"b", 0, 0, 1, {5}},
        // A module name is a value, never SQL.
        {"a' OR '1'='1", 0, 0, 0, {}},
    };
    for (const Case &c : cases) {
        AlarmQuery query;
        if (c.module != nullptr) query.module = c.module;
        if (c.since != 0) query.sinceMs = c.since;
        if (c.until != 0) query.untilMs = c.until;
        query.limit = c.limit;
        EXPECT_EQ(Ids(log.Query(query)), c.ids) << (c.module ? c.module : "any") << " " << c.since << " " << c.until;
    }
}

TEST_F(AlarmLogTest, ReadOnlyWhileTheGatewayWrites) {
    AlarmLog writer(path);
    std::vector<StoredAlarm> batch = {Alarm("a", 1000, 1)};
    writer.Append(batch);
    // The reader opens while the writer is still open. An Append through it throws, and it still
    // sees rows written after it opened.
    AlarmLog reader(path, AlarmLog::Access::ReadOnly);
    EXPECT_EQ(Ids(reader.Query({})), (std::vector<std::int64_t>{1}));
    std::vector<StoredAlarm> more = {Alarm("a", 2000, 2)};
    EXPECT_THROW(reader.Append(more), AlarmLogError);
    writer.Append(more);
    EXPECT_EQ(Ids(reader.Query({})), (std::vector<std::int64_t>{1, 2}));
}

// A writer that hands its checkpoints off is told once the write-ahead log
// is long, leaves the database file alone, and another connection copies.
TEST_F(AlarmLogTest, HandedOffCheckpointsAreLeftToAnotherConnection) {
    AlarmLog writer(path);
    int due = 0;
    writer.HandOffCheckpoints([&] { ++due; });
    const auto databaseBytes = [&] { return std::filesystem::file_size(path); };
    const auto before        = databaseBytes();
    std::size_t rows         = 0;
    // Each pass commits one row until the callback fires, with a cap of 20000 rows. Because ++rows
    // runs before the condition, the row whose commit fired the callback is counted.
    for (; due == 0 && rows < 20000; ++rows) {
        std::vector<StoredAlarm> one = {Alarm("a", std::int64_t(rows), 1)};
        writer.Append(one);
    }
    ASSERT_GT(due, 0) << rows << " commits";
    // An unchanged file size shows the writer left the copying to another connection.
    EXPECT_EQ(databaseBytes(), before) << "the writer copied the log itself";
    AlarmLog other(path);
    // A second connection's Checkpoint copies the log into the file, which then grows, while both
    // connections still see every row.
    other.Checkpoint();
    EXPECT_GT(databaseBytes(), before);
    EXPECT_EQ(writer.Query({}).size(), rows);
    EXPECT_EQ(other.Query({}).size(), rows);
}

TEST_F(AlarmLogTest, AMissingFileIsAnErrorWhenReading) {
    // Read-only access to a missing file throws rather than creating the file.
    EXPECT_THROW(AlarmLog(dir.File("none.db"), AlarmLog::Access::ReadOnly), AlarmLogError);
}

} // namespace
} // namespace zal::alarmlog
