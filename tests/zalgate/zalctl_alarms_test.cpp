// `zalctl alarms` on a log the gateway wrote: lines, JSON, the filters, and
// the errors of a missing log and a bad time.
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "alarm_log.h"
#include "alarm_time.h"
#include "arguments.h"
#include "temp_dir.h"
#include "zalctl.h"

namespace zalgate {
namespace {

using zal::alarmlog::AlarmLog;
using zal::alarmlog::StoredAlarm;

// Every row gets the same time text whatever its receipt time. That is why each printed line shows
// 10:00:00 while the filters act on receivedMs.
StoredAlarm Alarm(const std::string &module, std::int64_t receivedMs, const char *event) {
    StoredAlarm a;
    a.receivedMs = receivedMs;
    a.module     = module;
    a.kind       = 1;
    a.code       = 0x2105;
    a.deviceIp   = {127, 0, 0, 1};
    a.deviceNo   = 1;
    a.time       = static_cast<std::uint32_t>(receivedMs / 1000);
    a.data       = {0xAB};
    a.dataLen    = 1;
    a.texts      = {"2025-12-14 10:00:00", event, "127.0.0.1", "1", "0"};
    return a;
}

// Each test gets a fresh folder and a log holding three rows, with ids 1, 2 and 3 in order of
// receipt.
class ZalctlAlarms : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is closed when SetUp returns, before zalctl opens the file itself.
        AlarmLog log(path);
        // 2025-12-14 10:00:00, 11:00:00 and 12:00:00 UTC.
        std::vector<StoredAlarm> rows = {Alarm("shop", 1765706400000, "布防事件"),
                                         Alarm("back", 1765710000000, "撤防事件"),
                                         Alarm("shop", 1765713600000, "旁路事件")};
        log.Append(rows);
    }

    // Both streams are emptied first, so each call's output and errors are checked on their own;
    // the return value is zalctl's exit code.
    int Run(std::vector<std::string> args) {
        std::vector<const char *> argv = {"zalctl", "alarms", "--db", path.c_str()};
        for (const auto &a : args) argv.push_back(a.c_str());
        out.str("");
        err.str("");
        return zalctl::RunZalctl(static_cast<int>(argv.size()), argv.data(), out, err);
    }

    // Declared before path, so the folder exists when path is built from it.
    test::TempDir dir;
    std::string path = dir.File("alarms.db");
    std::ostringstream out, err;
};

// Fields on each line: the row id, the five record texts, then the module, all separated by tabs.
TEST_F(ZalctlAlarms, LinesLikeListenWithTheModule) {
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(out.str(), "1\t2025-12-14 10:00:00\t布防事件\t127.0.0.1\t1\t0\tshop\n"
                         "2\t2025-12-14 10:00:00\t撤防事件\t127.0.0.1\t1\t0\tback\n"
                         "3\t2025-12-14 10:00:00\t旁路事件\t127.0.0.1\t1\t0\tshop\n");
}

// Since includes its bound and until excludes it. The 11:00 since keeps rows 2 and 3, the 11:00
// until keeps only 1, and seconds 10:00 to 12:00 give 1 and 2. With -n 2 the newest two are kept
// but still printed oldest first, giving "2 3".
TEST_F(ZalctlAlarms, Filters) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--module", "shop"}, "1 3 "},
        {{"--since", "2025-12-14 11:00"}, "2 3 "},
        {{"--until", "2025-12-14T11:00:00"}, "1 "},
        {{"--since", "1765706400", "--until", "1765713600"}, "1 2 "},
        {{"--since", "2025-12-15"}, ""},
        {{"-n", "2"}, "2 3 "},
        {{"--module", "nobody"}, ""},
    };
    for (const auto &[args, ids] : cases) {
        EXPECT_EQ(Run(args), 0);
        std::istringstream lines(out.str());
        std::string line, found;
        while (std::getline(lines, line)) found += line.substr(0, line.find('\t')) + " ";
        EXPECT_EQ(found, ids) << args[0];
    }
}

// A limit of 1 picks the newest row, 3. The code 0x2105 appears as the decimal 8453, and the data
// byte appears as lowercase hex.
TEST_F(ZalctlAlarms, JsonOfTheRecordTextsModuleAndReceipt) {
    EXPECT_EQ(Run({"--json", "--limit", "1"}), 0);
    const auto j        = nlohmann::json::parse(out.str());
    const auto expected = nlohmann::json::parse(R"({
        "row": 3, "module": "shop", "received": 1765713600000,
        "record": {"kind": 1, "code": 8453, "channel": 0, "port": 0, "deviceIp": [127, 0, 0, 1], "deviceNo": 1,
                   "time": 1765713600, "dataLen": 1, "flags": 0, "group": 0, "extra": 0, "data": "ab"},
        "texts": {"time": "2025-12-14 10:00:00", "event": "旁路事件", "deviceIp": "127.0.0.1",
                  "deviceNo": "1", "channel": "0"}})");
    EXPECT_EQ(j, expected);
}

// A log that cannot be opened exits with 1 and passes SQLite's message on. A bad time exits with 2
// and writes nothing to standard output.
TEST_F(ZalctlAlarms, ErrorsOfAMissingLogAndABadTime) {
    std::vector<const char *> argv = {"zalctl", "alarms", "--db", "/nonexistent/alarms.db"};
    EXPECT_EQ(zalctl::RunZalctl(4, argv.data(), out, err), 1);
    EXPECT_EQ(err.str(), "zalctl: cannot open the alarm log /nonexistent/alarms.db: unable to open database file\n");
    // Run uses the fixture's valid log, so only the time can fail here.
    EXPECT_EQ(Run({"--since", "yesterday"}), 2);
    EXPECT_EQ(err.str(),
              "zalctl: --since: 'yesterday' is not a time: YYYY-MM-DD, YYYY-MM-DD HH:MM[:SS] (local time) or seconds "
              "since 1970\n");
    EXPECT_EQ(out.str(), "");
}

TEST(AlarmTime, FormsInLocalTimeAndSeconds) {
    // The tests run with TZ=UTC.
    const std::pair<const char *, std::int64_t> good[] = {
        {"2025-12-14", 1765670400000},
        {"2025-12-14 10:30", 1765708200000},
        {"2025-12-14T10:30:15", 1765708215000},
        {"1765708215", 1765708215000},
    };
    // A date alone means midnight, and plain seconds are multiplied by 1000.
    for (const auto &[text, ms] : good) EXPECT_EQ(zalctl::ParseAlarmTime("--since", text), ms) << text;
    for (const char *bad :
         {"", "2025-13-01", "2025-12-14 25:00", "2025-12-14x10:30", "2025-12-14 10:30 UTC", "14.12.2025"}) {
        EXPECT_THROW(zalctl::ParseAlarmTime("--since", bad), zal::tools::ArgumentError) << bad;
    }
}

} // namespace
} // namespace zalgate
