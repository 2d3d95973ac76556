#include "zalctl.h"

#include <CLI/CLI.hpp>

#include <exception>

#include "arguments.h"
#include "cli_context.h"
#include "sdk_session.h"

namespace zalctl {

namespace {

constexpr int kFailed = 1;
constexpr int kBadCommandLine = 2;

}  // namespace

ModuleSession Connect(const CliContext &context) {
    if (context.address.empty()) {
        throw ArgumentError("--address", "required: the module's dotted IPv4 address");
    }
    ParseIpv4("--address", context.address);
    const int port = ParseNumber("--port", context.port, 1, 65535);
    return ModuleSession(context.address, port);
}

int RunZalctl(int argc, const char *const *argv, std::ostream &out, std::ostream &err) {
    CLI::App app{"Commands, settings and alarms of an M360N alarm-interface module.", "zalctl"};
    app.footer(
        "Exit status: 0 success, 1 the SDK or the module reported a failure, "
        "2 bad command line (nothing was sent).");
    app.require_subcommand(1);
    app.fallthrough();
    CliContext context{{}, "3721", out, err};
    app.add_option("-a,--address", context.address, "Module address, dotted IPv4");
    app.add_option("-p,--port", context.port, "Module TCP port, 1-65535")->default_str("3721");

    Action action;
    AddModuleCommands(app, action);
    AddRecordCommands(app, action);
    AddListenCommand(app, action);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &e) {
        return app.exit(e, out, err) == 0 ? 0 : kBadCommandLine;
    }
    try {
        action(context);
        return 0;
    } catch (const ArgumentError &e) {
        err << "zalctl: " << e.what() << "\n";
        return kBadCommandLine;
    } catch (const std::exception &e) {  // SdkError, and anything unforeseen
        err << "zalctl: " << e.what() << "\n";
        return kFailed;
    }
}

}  // namespace zalctl
