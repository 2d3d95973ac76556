// Alarms go to the broker as soon as their rows are committed, also when
// the commit comes late (another writer holds the log): the publisher reads
// the log when the intake tells it, so it must be told after each commit,
// never before it, or it finds nothing and the alarms wait for its next
// idle turn (a second later). Every notice must find rows that were not in
// the log at the notice before, however the bursts are cut into batches.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <condition_variable>
#include <mutex>

#include "alarm_intake.h"
#include "gateway_rig.h"
#include "m360sim/datagram.h"

namespace zalgate::test {
namespace {

// Another writer's transaction on the log: the intake's writes wait.
class WriteLock {
public:
    explicit WriteLock(const std::string &database) {
        // The intake may be writing when the lock is asked for: wait for it.
        if (sqlite3_open(database.c_str(), &db_) != SQLITE_OK || sqlite3_busy_timeout(db_, 10000) != SQLITE_OK ||
            sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error("cannot lock the log");
        }
    }
    ~WriteLock() { sqlite3_close(db_); }
    WriteLock(const WriteLock &) = delete;
    WriteLock &operator=(const WriteLock &) = delete;
    void Release() { sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); }

private:
    sqlite3 *db_ = nullptr;
};

class Sdk {
public:
    Sdk() {
        if (zalSdkInit() != 0) throw std::runtime_error("the SDK did not start");
    }
    ~Sdk() { zalSdkDeInit(); }
};

// The rows the publisher would find at each notice of the intake.
class Notices {
public:
    explicit Notices(const std::string &database) : reader_(database, AlarmLog::Access::ReadOnly) {}
    // On the intake's thread, where the publisher is told.
    void Notice() {
        const std::size_t rows = reader_.Query({}).size();
        std::lock_guard lock(mutex_);
        early_ = early_ || rows <= (seen_.empty() ? 0 : seen_.back());
        seen_.push_back(rows);
        changed_.notify_all();
    }
    std::vector<std::size_t> AwaitRows(std::size_t rows) {
        std::unique_lock lock(mutex_);
        // A notice that found nothing new fails the test: no need to wait on.
        changed_.wait_for(lock, std::chrono::seconds(20),
                          [&] { return early_ || (!seen_.empty() && seen_.back() >= rows); });
        return seen_;
    }

private:
    AlarmLog reader_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::size_t> seen_;
    bool early_ = false;
};

class PromptPublish : public GatewayRig {};

TEST_F(PromptPublish, AlarmsWhoseCommitWasHeldUpArePublishedRightAfterIt) {
    constexpr std::uint32_t kBurst = 20;
    const Settings settings = MakeSettings();
    AlarmLog log(database);
    Notices notices(database);
    HeldAlarms held;
    Outbox outbox([] {});
    const Topics topics(kPrefix);
    Sdk sdk;
    AlarmIntake intake(settings, log, held, [&] { notices.Notice(); }, outbox, topics, logger);
    intake.Start();
    std::uint32_t n = 1;
    for (const bool heldUp : {false, true}) {
        SCOPED_TRACE(heldUp ? "the commit held up" : "nothing in the way");
        {
            std::unique_ptr<WriteLock> lock = heldUp ? std::make_unique<WriteLock>(database) : nullptr;
            for (std::uint32_t i = 0; i < kBurst; ++i) ASSERT_TRUE(sim.SendDatagram(Numbered(n++)));
        }
        const std::vector<std::size_t> seen = notices.AwaitRows(n - 1);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), n - 1);
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_GT(seen[i], i == 0 ? 0 : seen[i - 1]) << "notice " << i << " came before its commit";
        }
    }
    EXPECT_EQ(held.Unwritten(), 0u);
}

}  // namespace
}  // namespace zalgate::test
