// Alarms go to the broker as soon as their rows are committed, also when
// the commit comes late (another writer holds the log): the publisher takes
// the committed alarms when the intake tells it, so it must be told after
// each commit, never before it, or it would publish rows the log may still
// lose, or find nothing and leave the alarms to its next idle turn. Every
// notice must find alarms whose rows are in the log and were not at the
// notice before, however the bursts are cut into batches.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "alarm_intake.h"
#include "gateway_rig.h"
#include "m360sim/datagram.h"
#include "write_lock.h"

namespace zalgate::test {
namespace {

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
    Notices(const std::string &database, CommittedAlarms &committed)
        : reader_(database, AlarmLog::Access::ReadOnly), committed_(committed) {}
    // On the intake's thread, where the publisher is told.
    void Notice() {
        bool dropped                            = false;
        const std::vector<CommittedAlarm> taken = committed_.Take(CommittedAlarms::kMaxWaiting, dropped);
        const std::size_t rows                  = reader_.Query({}).size();
        std::lock_guard lock(mutex_);
        const bool uncommitted = !taken.empty() && static_cast<std::size_t>(taken.back().row) > rows;
        early_                 = early_ || uncommitted || taken.empty() || rows <= (seen_.empty() ? 0 : seen_.back());
        seen_.push_back(uncommitted ? 0 : rows);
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
    CommittedAlarms &committed_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::size_t> seen_;
    bool early_ = false;
};

class PromptPublish : public GatewayRig {};

TEST_F(PromptPublish, AlarmsWhoseCommitWasHeldUpArePublishedRightAfterIt) {
    constexpr std::uint32_t kBurst = 20;
    const Settings settings        = MakeSettings();
    AlarmLog log(database);
    CommittedAlarms committed([] {});
    Notices notices(database, committed);
    HeldAlarms held;
    Outbox outbox([] {});
    const Topics topics(kPrefix);
    Sdk sdk;
    AlarmIntake intake(
        settings, log, held, committed, [&] { notices.Notice(); }, outbox, topics, logger);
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

} // namespace
} // namespace zalgate::test
