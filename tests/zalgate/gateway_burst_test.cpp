// Bursts: every module of a site reports at once. A burst far above what a
// single transaction per alarm could carry arrives whole, in the log and at
// the broker; a burst larger than one transaction arrives in order, each
// alarm once; a gateway killed while a transaction waits publishes, after
// its restart, what was committed and nothing else; and the log's
// write-ahead log is copied into its database file while the gateway runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <thread>

#include "gateway_process.h"
#include "gateway_rig.h"
#include "m360sim/datagram.h"
#include "write_lock.h"

namespace zalgate::test {
namespace {

class Burst : public GatewayRig {
protected:
    // Numbers first..last, `perMs` each millisecond.
    void Send(std::uint32_t first, std::uint32_t last, std::uint32_t perMs) {
        const auto start = std::chrono::steady_clock::now();
        for (std::uint32_t n = first; n <= last;) {
            std::this_thread::sleep_until(start + std::chrono::milliseconds((n - first) / perMs));
            for (std::uint32_t i = 0; i < perMs && n <= last; ++i, ++n) ASSERT_TRUE(sim.SendDatagram(Numbered(n)));
        }
    }

    std::vector<std::uint32_t> LoggedNumbers() {
        std::vector<std::uint32_t> numbers;
        for (const StoredAlarm &a : LoggedAlarms()) numbers.push_back(a.extra);
        return numbers;
    }
};

// What the kernel dropped at the receiver's UDP socket because its buffer
// was full: a starved machine can do that before any code of ours runs.
std::uint64_t KernelDrops(int port) {
    std::ifstream udp("/proc/net/udp");
    char local[16];
    std::snprintf(local, sizeof local, ":%04X ", port);
    for (std::string line; std::getline(udp, line);) {
        if (line.find(local) == std::string::npos) continue;
        std::istringstream fields(line);
        std::string field;
        while (fields >> field) {
        }
        return std::stoull(field); // the last column
    }
    return 0;
}

TEST_F(Burst, ThirtyThousandInOneSecondArriveWholeInTheLogAndAtTheBroker) {
    constexpr std::uint32_t kAlarms = 30000;
    auto watcher                    = Watcher();
    StartGateway(MakeSettings());
    watcher->WaitFor("zt/shop/availability", "online");
    const std::size_t from = watcher->Messages().size();
    Send(1, kAlarms, kAlarms / 1000);
    // Every datagram the kernel handed to the receiver: none may be lost
    // between the receiver and the broker.
    const std::uint64_t dropped = KernelDrops(alarmPort);
    const std::size_t delivered = kAlarms - dropped;
    RecordProperty("kernel_drops", static_cast<int>(dropped));
    const auto alarms = watcher->WaitForCount("zt/shop/alarm", delivered, from, std::chrono::seconds(120));
    AwaitRows(database, delivered);
    const std::vector<std::uint32_t> logged = LoggedNumbers();
    EXPECT_EQ(logged.size(), delivered) << dropped << " dropped by the kernel";
    EXPECT_TRUE(std::is_sorted(logged.begin(), logged.end()));
    EXPECT_EQ(std::adjacent_find(logged.begin(), logged.end()), logged.end()) << "an alarm logged twice";
    EXPECT_EQ(Numbers(alarms), logged);
    if (dropped == 0) {
        EXPECT_EQ(logged, OneTo(kAlarms));
    }
}

TEST_F(Burst, ABurstLargerThanABatchArrivesInOrderAndAKilledGatewayPublishesOnlyWhatWasCommitted) {
    // More than the rows of one transaction: the intake holds them all at
    // once while another writer keeps the log.
    constexpr std::uint32_t kFirst     = 2500;
    constexpr std::uint32_t kCommitted = 4000; // 2501..4000: in the log, not published before the kill
    constexpr std::uint32_t kLost      = 5500; // 4001..5500: the kill comes before their commit
    constexpr std::uint32_t kAfter     = kLost + 1;
    auto watcher                       = Watcher();
    const std::string config           = WriteConfig(broker.Port(), {Module("shop", sim)});
    auto process                       = std::make_unique<GatewayProcess>(config);
    watcher->WaitFor("zt/shop/availability", "online");

    // One a millisecond: slow enough for the kernel's socket buffer under
    // the sanitizers too (the pace is not what this test is about).
    {
        WriteLock lock(database);
        Send(1, kFirst, 1);
        lock.Release();
    }
    EXPECT_EQ(Numbers(watcher->WaitForCount("zt/shop/alarm", kFirst, 0, std::chrono::seconds(120))), OneTo(kFirst));

    broker.Stop();
    Send(kFirst + 1, kCommitted, 1);
    AwaitRows(database, kCommitted);
    {
        WriteLock lock(database);
        Send(kCommitted + 1, kLost, 1);
        process.reset(); // SIGKILL, its transaction waiting for the lock
        lock.Release();
    }
    broker.Start();
    const std::size_t from = watcher->Messages().size();
    process                = std::make_unique<GatewayProcess>(config);
    // Up again (its receiver runs before it connects): the committed rows come.
    watcher->WaitForCount("zt/shop/alarm", kCommitted - kFirst, from, std::chrono::seconds(60));
    ASSERT_TRUE(sim.SendDatagram(Numbered(kAfter)));
    // The broker delivers in order: what the restarted gateway publishes
    // from its log comes before the alarm sent after the restart.
    watcher->WaitFor(
        [](const Received &r) { return r.topic == "zt/shop/alarm" && Json(r)["record"]["extra"] == kAfter; }, from,
        std::chrono::seconds(60));

    std::vector<std::uint32_t> expected = OneTo(kCommitted);
    expected.push_back(kAfter);
    EXPECT_EQ(LoggedNumbers(), expected);
    // Each committed alarm reached the broker (those acknowledged before the
    // kill may come twice: QoS 1), and none that was not committed.
    std::set<std::uint32_t> published;
    for (const Received &r : watcher->Messages()) {
        if (r.topic == "zt/shop/alarm") published.insert(Json(r)["record"]["extra"].get<std::uint32_t>());
    }
    EXPECT_EQ(published, std::set<std::uint32_t>(expected.begin(), expected.end()));
}

// The intake's commits leave the copy to a thread of its own: without it
// the write-ahead log would grow for as long as the gateway runs. Alarms go
// until the write-ahead log passed the mark (how many that takes depends on
// how the intake batches them), then the database file must grow.
TEST_F(Burst, TheLogIsCopiedIntoItsDatabaseFileWhileTheGatewayRuns) {
    auto watcher = Watcher();
    StartGateway(MakeSettings());
    watcher->WaitFor("zt/shop/availability", "online");
    const auto before = std::filesystem::file_size(database);
    // Frames of a page each after the file's header; the file is reused, never shortened.
    const auto walPages = [&] {
        std::error_code error;
        const auto bytes = std::filesystem::file_size(database + "-wal", error);
        return error || bytes < 32 ? 0 : (bytes - 32) / (24 + 4096);
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    for (std::uint32_t n = 1;
         walPages() < std::uintmax_t(AlarmLog::kCheckpointPages) && std::chrono::steady_clock::now() < deadline;
         n += 100) {
        Send(n, n + 99, 1);
    }
    ASSERT_GE(walPages(), std::uintmax_t(AlarmLog::kCheckpointPages));
    // The log's few pages were written many times over: the copy is small.
    const auto copied = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::filesystem::file_size(database) <= before && std::chrono::steady_clock::now() < copied)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GT(std::filesystem::file_size(database), before) << "nothing was copied into the database file";
}

} // namespace
} // namespace zalgate::test
