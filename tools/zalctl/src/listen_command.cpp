// `listen`: print alarms as they arrive.
#include "alarm_listener.h"
#include "arguments.h"
#include "command_groups.h"

namespace zalctl {

using zal::tools::Argument;
using zal::tools::CliContext;
using zal::tools::Command;
using zal::tools::ParseNumber;
using zal::tools::Values;

// Builds `listen`. Every option has a default, so it runs with no arguments, and it takes no
// --address.
Command ListenCommand() {
    return {"listen",
            "Receive alarms on a UDP port and print one line per alarm, as the alarm viewer shows them",
            "Stops on Ctrl-C or after --count alarms.",
            {{"--udp-port", "-u", "UDP port to receive on, 1-65535", "2134"},
             {"--count", "-n", "Stop after this many alarms; 0 = until Ctrl-C", "0"},
             {"--json", "", "One JSON object per line: raw fields and texts", "", Argument::Takes::Nothing},
             {"--port-mode", "",
              "Text of kind-27 network events: 0 unknown type (the viewer's), 1 event text, "
              "2 event text with the LAN port",
              "0"}},
            {},
            [](CliContext &context, const Values &v) {
                ListenOptions options;
                // The range 1-65535 is checked before the cast, so narrowing to uint16_t cannot
                // wrap.
                options.udpPort = static_cast<std::uint16_t>(ParseNumber("--udp-port", v.Text("--udp-port"), 1, 65535));
                options.count   = ParseNumber("--count", v.Text("--count"), 0, 1000000000);
                // Only 0, 1 or 2 reach the cast: the three texts the help describes for kind-27
                // events.
                options.portMode = static_cast<zal::alarmtext::PortDisplayMode>(
                    ParseNumber("--port-mode", v.Text("--port-mode"), 0, 2));
                options.json = v.Flag("--json");
                // Listen blocks until it stops. It writes to the context's streams rather than to
                // std::cout, so in-process callers can capture the output.
                Listen(options, context.out, context.err);
            }};
}

} // namespace zalctl
