// The log fails in the middle of a burst (its files made read-only, or its
// file system full): every alarm still reaches the broker at once, the log's
// health says so, and once the log can be written again every alarm is in
// it, in order, and none is published again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <map>

#include "gateway_rig.h"
#include "m360sim/datagram.h"

namespace zalgate::test {
namespace {

// Root can write any file, so read-only means immutable (the flag holds for
// descriptors already open too). False when this process may not set it.
bool SetImmutable(const std::string &path, bool on) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok   = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags     = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok        = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return ok;
}

// How the log is broken and mended.
struct Failure {
    const char *name;
    // In `folder`, before the gateway starts: where the log goes; "" to skip.
    std::function<std::string(const std::string &folder)> prepare;
    std::function<bool(const std::string &database)> breakLog;
    std::function<void(const std::string &database)> mend;
};

void PrintTo(const Failure &f, std::ostream *out) { *out << f.name; }

std::string Filler(const std::string &database) { return database.substr(0, database.rfind('/')) + "/filler"; }

const Failure kFailures[] = {
    {"ReadOnlyFiles", [](const std::string &folder) { return folder + "/alarms.db"; },
     [](const std::string &db) { return SetImmutable(db, true) && SetImmutable(db + "-wal", true); },
     [](const std::string &db) {
         SetImmutable(db, false);
         SetImmutable(db + "-wal", false);
     }},
    {"FullFileSystem",
     [](const std::string &folder) -> std::string {
         const std::string small = folder + "/small";
         mkdir(small.c_str(), 0700);
         if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=2m") != 0) return "";
         return small + "/alarms.db";
     },
     [](const std::string &db) {
         const int fd = open(Filler(db).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
         const std::vector<char> chunk(4096, 'x');
         while (write(fd, chunk.data(), chunk.size()) > 0) {
         }
         const bool full = errno == ENOSPC;
         close(fd);
         return full;
     },
     [](const std::string &db) { unlink(Filler(db).c_str()); }},
};

class LogFails : public GatewayRig, public ::testing::WithParamInterface<Failure> {
protected:
    void TearDown() override {
        GatewayRig::TearDown();
        if (!database.empty()) GetParam().mend(database);
        umount2((dir.Path() + "/small").c_str(), MNT_DETACH);
    }
};

INSTANTIATE_TEST_SUITE_P(Logs, LogFails, ::testing::ValuesIn(kFailures),
                         [](const auto &info) { return info.param.name; });

nlohmann::json Health(const Received &r) { return Json(r); }

std::map<std::uint32_t, int> Counts(const std::vector<Received> &alarms) {
    std::map<std::uint32_t, int> counts;
    for (const Received &r : alarms) ++counts[Json(r)["record"]["extra"].get<std::uint32_t>()];
    return counts;
}

TEST_P(LogFails, EveryAlarmReachesTheBrokerOnceAndTheLogWhenItRecovers) {
    constexpr std::uint32_t kBefore = 100; // logged as usual
    constexpr std::uint32_t kDuring = 200; // while the log fails
    database                        = GetParam().prepare(dir.Path());
    if (database.empty()) GTEST_SKIP() << "cannot mount a small file system here (needs root)";
    Settings settings = MakeSettings();
    settings.database = database;
    auto watcher      = Watcher();
    StartGateway(settings);
    watcher->WaitFor("zt/shop/availability", "online");
    watcher->WaitFor([](const Received &r) { return r.topic == "zt/gateway/log" && Health(r)["state"] == "ok"; });

    std::uint32_t n = 1;
    for (; n <= kBefore; ++n) ASSERT_TRUE(sim.SendDatagram(Numbered(n)));
    watcher->WaitForCount("zt/shop/alarm", kBefore);
    if (!GetParam().breakLog(database)) {
        GetParam().mend(database);
        GTEST_SKIP() << "cannot break the log here (needs root)";
    }
    const std::size_t brokenAt = watcher->Messages().size();
    for (; n <= kBefore + kDuring; ++n) ASSERT_TRUE(sim.SendDatagram(Numbered(n)));
    // Published from memory meanwhile, without a row number yet.
    const auto during = watcher->WaitForCount("zt/shop/alarm", kDuring, brokenAt);
    EXPECT_TRUE(Json(during.back())["row"].is_null()) << during.back().payload;
    const Received failing = watcher->WaitFor(
        [](const Received &r) { return r.topic == "zt/gateway/log" && Health(r)["state"] == "failing"; }, brokenAt);
    EXPECT_FALSE(Health(failing)["error"].get<std::string>().empty());
    EXPECT_NE(logText.Text().find("alarms are held in memory"), std::string::npos);

    const std::size_t mendedAt = watcher->Messages().size();
    GetParam().mend(database);
    watcher->WaitFor([](const Received &r) { return r.topic == "zt/gateway/log" && Health(r)["state"] == "ok"; },
                     mendedAt);
    // One more alarm after the mend: the broker delivers in order, so any
    // alarm published again would come before it.
    ASSERT_TRUE(sim.SendDatagram(Numbered(n)));
    const auto all = watcher->WaitForCount("zt/shop/alarm", n);
    std::map<std::uint32_t, int> expected;
    for (std::uint32_t i = 1; i <= n; ++i) expected[i] = 1;
    EXPECT_EQ(Counts(all), expected);

    const auto rows = LoggedAlarms();
    std::vector<std::uint32_t> numbers;
    for (const StoredAlarm &a : rows) numbers.push_back(a.extra);
    std::vector<std::uint32_t> inOrder;
    for (std::uint32_t i = 1; i <= n; ++i) inOrder.push_back(i);
    EXPECT_EQ(numbers, inOrder) << numbers.size() << " rows";
    // Every row acknowledged, those written late too: none goes again.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!AlarmLog(database).Unsent(0, 1000).empty()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "rows never marked";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace
} // namespace zalgate::test
