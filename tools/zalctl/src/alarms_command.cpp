// `alarms`: the gateway's alarm log, as `listen` prints alarms.
#include "alarm_log.h"
#include "alarm_time.h"
#include "arguments.h"
#include "command_groups.h"
#include "stored_alarm_output.h"

namespace zalctl {

using zal::tools::Argument;
using zal::tools::CliContext;
using zal::tools::Command;
using zal::tools::ParseNumber;
using zal::tools::Values;

// Builds the `alarms` command. Only --db is required. --limit falls back to its default text "0"
// when it is not given, so `v.Text("--limit")` always has text to parse.
Command AlarmsCommand() {
    return {"alarms",
            "Print the alarms zalgate logged, oldest first, one line each as `listen` prints them (plus the module)",
            "TIME: YYYY-MM-DD, YYYY-MM-DD HH:MM[:SS] (local time) or seconds since 1970; "
            "--since and --until select by the time of receipt.",
            {{"--db", "", "The gateway's alarm log (its `database` setting)", "", Argument::Takes::One, true},
             {"--module", "", "Only this module's alarms (its id)"},
             {"--since", "", "Received at or after TIME"},
             {"--until", "", "Received before TIME"},
             {"--limit", "-n", "Only the newest N; 0 = all", "0"},
             {"--json", "", "One JSON object per line: raw fields and texts", "", Argument::Takes::Nothing}},
            {},
            [](CliContext &context, const Values &v) {
                // An option left empty leaves its query field as AlarmQuery constructs it, so that
                // option adds no condition to the query.
                zal::alarmlog::AlarmQuery query;
                if (!v.Text("--module").empty()) query.module = v.Text("--module");
                // Both times are parsed before the log is opened, so a bad TIME throws
                // ArgumentError and nothing is read.
                if (!v.Text("--since").empty()) query.sinceMs = ParseAlarmTime("--since", v.Text("--since"));
                if (!v.Text("--until").empty()) query.untilMs = ParseAlarmTime("--until", v.Text("--until"));
                query.limit = ParseNumber("--limit", v.Text("--limit"), 0, 1000000000);
                // The log is opened read-only and queried once. The whole result is held before
                // the first line is printed.
                const auto alarms =
                    zal::alarmlog::AlarmLog(v.Text("--db"), zal::alarmlog::AlarmLog::Access::ReadOnly).Query(query);
                for (const auto &a : alarms) {
                    if (v.Flag("--json")) {
                        // dump(-1, ...) writes each object on a single line.
                        // error_handler_t::replace substitutes invalid UTF-8 instead of throwing,
                        // so one bad text does not stop the listing.
                        context.out << zal::tools::StoredAlarmJson(a).dump(-1, ' ', false,
                                                                           nlohmann::json::error_handler_t::replace);
                    } else {
                        context.out << zal::tools::StoredAlarmLine(a);
                    }
                    // Both formats end each alarm with the same newline.
                    context.out << "\n";
                }
            }};
}

} // namespace zalctl
