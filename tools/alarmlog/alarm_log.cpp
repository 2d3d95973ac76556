/*
 * Keeps every received alarm as one row of a SQLite table, through the Statement wrapper. A
 * read-write open switches the file to WAL and creates the table, whereas a read-only open creates
 * nothing. Append inserts a batch in one transaction and, in that same transaction, marks rows the
 * broker has acknowledged. Unsent pages through unacknowledged rows by id, and MarkSent marks
 * them. Query serves the filtered listing, and ReadRows turns the fixed column order back into
 * StoredAlarm. HandOffCheckpoints and Checkpoint let one connection leave the copying of the
 * write-ahead log to another.
 */
#include "alarm_log.h"

namespace zal::alarmlog {

namespace {

// The partial index alarms_unsent holds only rows with sent = 0, so Unsent's scan stays small as
// the log grows. The index on received_ms serves the since and until filters.
constexpr const char *kSchema = R"sql(
CREATE TABLE IF NOT EXISTS alarms (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  received_ms INTEGER NOT NULL,
  module TEXT NOT NULL,
  kind INTEGER NOT NULL,
  code INTEGER NOT NULL,
  channel INTEGER NOT NULL,
  port INTEGER NOT NULL,
  device_ip INTEGER NOT NULL,
  device_no INTEGER NOT NULL,
  time INTEGER NOT NULL,
  data_len INTEGER NOT NULL,
  flags INTEGER NOT NULL,
  grp INTEGER NOT NULL,
  extra INTEGER NOT NULL,
  data BLOB NOT NULL,
  time_text TEXT NOT NULL,
  event_text TEXT NOT NULL,
  device_ip_text TEXT NOT NULL,
  device_no_text TEXT NOT NULL,
  channel_text TEXT NOT NULL,
  sent INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS alarms_unsent ON alarms(id) WHERE sent = 0;
CREATE INDEX IF NOT EXISTS alarms_received ON alarms(received_ms);
)sql";

// This order must match the column indexes 0 to 19 that ReadRows reads.
#define ZALGATE_ALARM_COLUMNS                                                                                          \
  "id, received_ms, module, kind, code, channel, port, device_ip, device_no, time, data_len, "                         \
  "flags, grp, extra, data, time_text, event_text, device_ip_text, device_no_text, channel_text"

std::int64_t PackIp(const std::array<std::uint8_t, 4> &ip) {
    return static_cast<std::int64_t>(ip[0]) << 24 | ip[1] << 16 | ip[2] << 8 | ip[3];
}

// Each shift followed by truncation to uint8 keeps one octet, which undoes PackIp.
std::array<std::uint8_t, 4> UnpackIp(std::int64_t v) {
    return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v)};
}

// BEGIN ... COMMIT that rolls back when left by an exception.
class Transaction {
public:
    // BEGIN IMMEDIATE takes the write lock at the start, waiting up to the busy timeout, so the
    // writes inside do not meet the lock halfway. If BEGIN throws, no destructor runs.
    explicit Transaction(sqlite3 *db) : db_(db) { Execute(db_, "BEGIN IMMEDIATE"); }
    // Rolls back unless Commit succeeded; a COMMIT that throws leaves done_ false, so the rollback
    // still runs.
    ~Transaction() {
        if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction &)            = delete;
    Transaction &operator=(const Transaction &) = delete;
    void Commit() {
        Execute(db_, "COMMIT");
        done_ = true;
    }

private:
    sqlite3 *db_;
    bool done_ = false;
};

} // namespace

AlarmLog::AlarmLog(const std::string &path, Access access) {
    // A read-only open never creates the file, so a missing log fails here.
    const int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // NOMUTEX fits the rule of one AlarmLog per thread.
    if (sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        // The message is read before the close. A null handle means SQLite could not allocate one.
        const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw AlarmLogError("cannot open the alarm log " + path + ": " + message);
    }
    // The writer and the publisher hold separate connections to one file.
    sqlite3_busy_timeout(db_, 10000);
    // A constructor that throws gets no destructor call, so the handle is closed here.
    try {
        if (access == Access::ReadWrite) {
            // WAL lets the other connections read while this one writes.
            Execute(db_, "PRAGMA journal_mode=WAL");
            // A committed row is in the write-ahead log before it is
            // published, so a crash of the gateway loses none. Only a crash of
            // the machine can lose the last commits; FULL would close that
            // with an fsync per commit, which cut the rate from more than
            // 10 000 to 2 000 alarms per second here.
            Execute(db_, "PRAGMA synchronous=NORMAL");
            // Every statement in the schema uses IF NOT EXISTS, so reopening an existing log keeps
            // its rows.
            Execute(db_, kSchema);
        }
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

void AlarmLog::HandOffCheckpoints(std::function<void()> due) {
    checkpointDue_ = std::move(due);
    // Replaces the automatic checkpoint, which is this same hook.
    sqlite3_wal_hook(
        db_,
        [](void *self, sqlite3 *, const char *, int pages) {
            // `pages` counts the pages in the write-ahead log after the commit. With 1000, a
            // commit that leaves 999 does not call `due`.
            if (pages >= kCheckpointPages) static_cast<AlarmLog *>(self)->checkpointDue_();
            return SQLITE_OK;
        },
        this);
}

void AlarmLog::Checkpoint() {
    // PASSIVE copies only what no reader or writer holds, without waiting.
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // Busy: another checkpoint runs, which does the same.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        throw AlarmLogError(std::string("cannot copy the alarm log's write-ahead log: ") + sqlite3_errmsg(db_));
}

AlarmLog::~AlarmLog() {
    // The connection closes only once its statements are finalised.
    insert_.reset();
    // Both statements are finalised before sqlite3_close, which otherwise returns busy and leaves
    // the connection open.
    mark_.reset();
    sqlite3_close(db_);
}

void AlarmLog::Append(std::span<StoredAlarm> alarms, std::span<const std::uint8_t> sent,
                      std::span<const std::int64_t> acknowledged) {
    Transaction transaction(db_);
    // Prepared on the first Append and reused for every later one.
    if (!insert_) {
        insert_ = std::make_unique<Statement>(
            db_, "INSERT INTO alarms (received_ms, module, kind, code, channel, port, device_ip, "
                 "device_no, time, data_len, flags, grp, extra, data, time_text, event_text, "
                 "device_ip_text, device_no_text, channel_text, sent) "
                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, "
                 "?16, ?17, ?18, ?19, ?20)");
    }
    Statement &insert = *insert_;
    for (std::size_t i = 0; i < alarms.size(); ++i) {
        StoredAlarm &a = alarms[i];
        // A row is marked sent only where `sent` has an entry and that entry is non-zero. For
        // example, sent = {1} with three alarms stores 1, 0, 0.
        insert.Bind(1, a.receivedMs)
            .Bind(2, a.module)
            .Bind(3, std::int64_t{a.kind})
            .Bind(4, std::int64_t{a.code})
            .Bind(5, std::int64_t{a.channel})
            .Bind(6, std::int64_t{a.port})
            .Bind(7, PackIp(a.deviceIp))
            .Bind(8, std::int64_t{a.deviceNo})
            .Bind(9, std::int64_t{a.time})
            .Bind(10, std::int64_t{a.dataLen})
            .Bind(11, std::int64_t{a.flags})
            .Bind(12, std::int64_t{a.group})
            .Bind(13, std::int64_t{a.extra})
            .Bind(14, std::span<const std::uint8_t>(a.data))
            .Bind(15, a.texts.time)
            .Bind(16, a.texts.event)
            .Bind(17, a.texts.deviceIp)
            .Bind(18, a.texts.deviceNo)
            .Bind(19, a.texts.channel)
            .Bind(20, std::int64_t{i < sent.size() && sent[i] != 0});
        try {
            // Reset before rethrowing so the reused statement starts clean next time; the
            // Transaction then rolls back the whole batch.
            insert.Step();
        } catch (...) {
            insert.Reset();
            throw;
        }
        // Read before Reset and before the next insert, while it still names this row.
        a.id = sqlite3_last_insert_rowid(db_);
        insert.Reset();
    }
    // The new rows and these marks commit together or not at all.
    Mark(acknowledged);
    transaction.Commit();
}

// The caller passes the last id it has seen to get the next page.
std::vector<StoredAlarm> AlarmLog::Unsent(std::int64_t afterId, int limit) {
    Statement select(db_,
                     "SELECT " ZALGATE_ALARM_COLUMNS " FROM alarms WHERE sent = 0 AND id > ?1 ORDER BY id LIMIT ?2");
    select.Bind(1, afterId).Bind(2, std::int64_t{limit});
    return ReadRows(select);
}

void AlarmLog::MarkSent(std::span<const std::int64_t> ids) {
    Transaction transaction(db_);
    Mark(ids);
    transaction.Commit();
}

void AlarmLog::Mark(std::span<const std::int64_t> ids) {
    // An empty list returns without preparing the statement. An id that is not in the table
    // changes nothing and raises no error.
    if (ids.empty()) return;
    if (!mark_) mark_ = std::make_unique<Statement>(db_, "UPDATE alarms SET sent = 1 WHERE id = ?1");
    for (const std::int64_t id : ids) {
        mark_->Bind(1, id);
        try {
            mark_->Step();
        } catch (...) {
            mark_->Reset();
            throw;
        }
        mark_->Reset();
    }
}

std::vector<StoredAlarm> AlarmLog::Query(const AlarmQuery &query) {
    // Absent filters are bound as NULL and switch their condition off; the
    // newest rows are picked first and then put oldest first.
    Statement select(db_,
                     "SELECT * FROM (SELECT " ZALGATE_ALARM_COLUMNS " FROM alarms WHERE (?1 IS NULL OR module = ?1)"
                     " AND (?2 IS NULL OR received_ms >= ?2) AND (?3 IS NULL OR received_ms < ?3)"
                     " ORDER BY id DESC LIMIT ?4) ORDER BY id");
    // Parameters left unbound stay NULL, which switches their condition off.
    if (query.module) select.Bind(1, *query.module);
    if (query.sinceMs) select.Bind(2, *query.sinceMs);
    if (query.untilMs) select.Bind(3, *query.untilMs);
    // A limit of 0 or below becomes -1, which SQLite's LIMIT takes as no limit. With 2, the inner
    // select picks ids 3 and 2, and the outer one orders them 2, 3.
    select.Bind(4, std::int64_t{query.limit > 0 ? query.limit : -1});
    return ReadRows(select);
}

std::vector<StoredAlarm> AlarmLog::ReadRows(Statement &statement) {
    std::vector<StoredAlarm> rows;
    while (statement.Step()) {
        StoredAlarm a;
        a.id         = statement.Integer(0);
        a.receivedMs = statement.Integer(1);
        a.module     = statement.Text(2);
        a.kind       = static_cast<std::uint8_t>(statement.Integer(3));
        a.code       = static_cast<std::uint32_t>(statement.Integer(4));
        a.channel    = static_cast<std::int32_t>(statement.Integer(5));
        a.port       = static_cast<std::int32_t>(statement.Integer(6));
        a.deviceIp   = UnpackIp(statement.Integer(7));
        a.deviceNo   = static_cast<std::int32_t>(statement.Integer(8));
        a.time       = static_cast<std::uint32_t>(statement.Integer(9));
        a.dataLen    = static_cast<std::uint32_t>(statement.Integer(10));
        a.flags      = static_cast<std::int32_t>(statement.Integer(11));
        a.group      = static_cast<std::int8_t>(statement.Integer(12));
        a.extra      = static_cast<std::uint32_t>(statement.Integer(13));
        // A zero-length blob reads back as a null pointer, so it becomes an empty vector.
        a.data       = statement.Blob(14);
        a.texts = {statement.Text(15), statement.Text(16), statement.Text(17), statement.Text(18), statement.Text(19)};
        rows.push_back(std::move(a));
    }
    return rows;
}

} // namespace zal::alarmlog
