// The durable alarm log: one SQLite row per received alarm, written before
// anything is published, marked once the broker has acknowledged it.
// One AlarmLog per thread; several may open the same file (WAL).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sqlite_statement.h"
#include "stored_alarm.h"

namespace zal::alarmlog {

struct AlarmQuery {
    std::optional<std::string> module;
    std::optional<std::int64_t> sinceMs; // received at or after
    std::optional<std::int64_t> untilMs; // received before
    int limit = 0;                       // the newest `limit` only; 0 = all
};

class AlarmLog {
public:
    enum class Access { ReadWrite, ReadOnly };

    // Creates the file and its table when writing; throws AlarmLogError.
    explicit AlarmLog(const std::string &path, Access access = Access::ReadWrite);
    ~AlarmLog();
    AlarmLog(const AlarmLog &)            = delete;
    AlarmLog &operator=(const AlarmLog &) = delete;

    // Writes the alarms in one transaction and sets their ids, in order.
    // `sent[i]` non-zero: the broker has the alarm already (empty: none).
    // `acknowledged` rows are marked sent in the same transaction.
    void Append(std::span<StoredAlarm> alarms, std::span<const std::uint8_t> sent = {},
                std::span<const std::int64_t> acknowledged = {});
    // Rows not yet acknowledged with an id above `afterId`, oldest first.
    std::vector<StoredAlarm> Unsent(std::int64_t afterId, int limit);
    void MarkSent(std::span<const std::int64_t> ids);
    // Matching rows, oldest first.
    std::vector<StoredAlarm> Query(const AlarmQuery &query);

    // This connection's commits no longer copy the write-ahead log into the
    // database (a copy of kCheckpointPages took 5 to 10 ms here, which the
    // committing thread waited for); `due` runs instead after each commit
    // that leaves at least that many pages in it, and another connection's
    // Checkpoint does the copy.
    static constexpr int kCheckpointPages = 1000; // SQLite's own default
    void HandOffCheckpoints(std::function<void()> due);
    // Copies what it can of the write-ahead log into the database, waiting
    // for no reader or writer.
    void Checkpoint();

private:
    std::vector<StoredAlarm> ReadRows(Statement &statement);
    void Mark(std::span<const std::int64_t> ids);

    sqlite3 *db_ = nullptr;
    std::function<void()> checkpointDue_;
    // Prepared once: parsing the SQL cost as much as the insert itself.
    std::unique_ptr<Statement> insert_;
    std::unique_ptr<Statement> mark_;
};

} // namespace zal::alarmlog
