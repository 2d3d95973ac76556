// Another writer's transaction on the log: the gateway's writes wait for it.
#pragma once

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace zalgate::test {

class WriteLock {
public:
    explicit WriteLock(const std::string &database) {
        // The gateway may be writing when the lock is asked for: wait for it.
        if (sqlite3_open(database.c_str(), &db_) != SQLITE_OK || sqlite3_busy_timeout(db_, 10000) != SQLITE_OK ||
            sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error("cannot lock the log");
        }
    }
    ~WriteLock() { sqlite3_close(db_); }
    WriteLock(const WriteLock &)            = delete;
    WriteLock &operator=(const WriteLock &) = delete;
    void Release() { sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); }

private:
    sqlite3 *db_ = nullptr;
};

} // namespace zalgate::test
