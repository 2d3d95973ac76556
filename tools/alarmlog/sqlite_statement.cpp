/*
 * Wraps one prepared SQLite statement. It is prepared on construction, bound by 1-based index
 * through calls that return the statement for chaining, then stepped row by row. Reset makes it
 * reusable for another run. Column reads copy the values out, and every SQLite failure becomes an
 * AlarmLogError carrying the connection's message.
 */
#include "sqlite_statement.h"

namespace zal::alarmlog {

namespace {

[[noreturn]] void Fail(sqlite3 *db, const std::string &what) { throw AlarmLogError(what + ": " + sqlite3_errmsg(db)); }

} // namespace

Statement::Statement(sqlite3 *db, const char *sql) : db_(db) {
    // A length of -1 reads the SQL up to its terminating NUL.
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) Fail(db, "alarm log query");
}

Statement::~Statement() { sqlite3_finalize(statement_); }

Statement &Statement::Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) Fail(db_, "alarm log value");
    return *this;
}

Statement &Statement::Bind(int index, const std::string &value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may go away before Step.
    if (sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
        Fail(db_, "alarm log value");
    }
    return *this;
}

Statement &Statement::Bind(int index, std::span<const std::uint8_t> value) {
    // A zero-length blob, not NULL, for a record without data.
    if (sqlite3_bind_blob(statement_, index, value.empty() ? "" : static_cast<const void *>(value.data()),
                          static_cast<int>(value.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
        Fail(db_, "alarm log value");
    }
    return *this;
}

// True for each row and false once the statement is done. Any other code throws, leaving the
// caller to reset the statement.
bool Statement::Step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(db_, "alarm log");
}

void Statement::Reset() {
    sqlite3_reset(statement_);
    // Clearing the bindings too keeps a value bound in one run from carrying into the next.
    sqlite3_clear_bindings(statement_);
}

std::int64_t Statement::Integer(int column) const { return sqlite3_column_int64(statement_, column); }

std::string Statement::Text(int column) const {
    const auto *text = sqlite3_column_text(statement_, column);
    // The length comes from sqlite3_column_bytes, called after the text, so bytes past a NUL are
    // kept; a NULL column becomes an empty string.
    return text == nullptr ? std::string()
                           : std::string(reinterpret_cast<const char *>(text),
                                         static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

std::vector<std::uint8_t> Statement::Blob(int column) const {
    const auto *bytes = static_cast<const std::uint8_t *>(sqlite3_column_blob(statement_, column));
    const int n       = sqlite3_column_bytes(statement_, column);
    return bytes == nullptr ? std::vector<std::uint8_t>() : std::vector<std::uint8_t>(bytes, bytes + n);
}

void Execute(sqlite3 *db, const char *sql) {
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // SQLite allocates the message, so it is freed with sqlite3_free once copied.
        const std::string text = message != nullptr ? message : "unknown error";
        sqlite3_free(message);
        throw AlarmLogError("alarm log: " + text);
    }
}

} // namespace zal::alarmlog
