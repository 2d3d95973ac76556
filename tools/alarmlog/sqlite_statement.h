// A prepared SQLite statement: values are bound, never pasted into the SQL.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace zal::alarmlog {

class AlarmLogError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Statement {
public:
    Statement(sqlite3 *db, const char *sql);
    ~Statement();
    Statement(const Statement &)            = delete;
    Statement &operator=(const Statement &) = delete;

    // Parameters are numbered from 1, as SQLite numbers them.
    Statement &Bind(int index, std::int64_t value);
    Statement &Bind(int index, const std::string &value);
    Statement &Bind(int index, std::span<const std::uint8_t> value);

    // True while a row is there to read; false when done. Throws on errors.
    bool Step();
    // Ready for new values.
    void Reset();

    std::int64_t Integer(int column) const;
    std::string Text(int column) const;
    std::vector<std::uint8_t> Blob(int column) const;

private:
    sqlite3 *db_;
    sqlite3_stmt *statement_ = nullptr;
};

// Runs SQL without values (schema, pragmas, transactions).
void Execute(sqlite3 *db, const char *sql);

} // namespace zal::alarmlog
