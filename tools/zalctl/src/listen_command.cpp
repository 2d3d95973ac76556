// `listen`: print alarms as they arrive.
#include <CLI/CLI.hpp>

#include <memory>

#include "alarm_listener.h"
#include "arguments.h"
#include "cli_context.h"

namespace zalctl {

namespace {

struct ListenArguments {
    std::string udpPort = "2134";
    std::string count = "0";
    std::string portMode = "0";
    bool json = false;
};

}  // namespace

void AddListenCommand(CLI::App &app, Action &action) {
    auto *sub = app.add_subcommand(
        "listen", "Receive alarms on a UDP port and print one line per alarm, as the alarm viewer shows them");
    sub->footer("Stops on Ctrl-C or after --count alarms.");
    auto args = std::make_shared<ListenArguments>();
    sub->add_option("-u,--udp-port", args->udpPort, "UDP port to receive on, 1-65535")->default_str("2134");
    sub->add_option("-n,--count", args->count, "Stop after this many alarms; 0 = until Ctrl-C")
        ->default_str("0");
    sub->add_flag("--json", args->json, "One JSON object per line: raw fields and texts");
    sub->add_option("--port-mode", args->portMode,
                    "Text of kind-27 network events: 0 unknown type (the viewer's), 1 event text, "
                    "2 event text with the LAN port")
        ->default_str("0");
    sub->callback([&action, args] {
        action = [args](CliContext &context) {
            ListenOptions options;
            options.udpPort = static_cast<std::uint16_t>(ParseNumber("--udp-port", args->udpPort, 1, 65535));
            options.count = ParseNumber("--count", args->count, 0, 1000000000);
            options.portMode = static_cast<zal::alarmtext::PortDisplayMode>(
                ParseNumber("--port-mode", args->portMode, 0, 2));
            options.json = args->json;
            Listen(options, context.out, context.err);
        };
    });
}

}  // namespace zalctl
