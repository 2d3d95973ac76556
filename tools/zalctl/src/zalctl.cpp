/*
 * Assembles the full command tree and runs one command line through it. RunZalctl parses the words
 * and builds a CliContext from the top level's --address and --port. It then runs the chosen
 * command with the deepest level's values. Connect checks the address and port only when a command
 * connects. CommandLineError and ArgumentError give exit status 2; any other exception gives 1.
 */
#include "zalctl.h"

#include <exception>

#include "arguments.h"
#include "command_groups.h"
#include "command_line.h"
#include "sdk_session.h"

namespace zalctl {

using zal::tools::ArgumentError;
using zal::tools::CliContext;
using zal::tools::Command;
using zal::tools::ParseIpv4;
using zal::tools::ParseNumber;
using zal::tools::Values;

namespace {

constexpr int kFailed         = 1;
constexpr int kBadCommandLine = 2;

// Every command. A new one is a function returning its Command, added here.
Command Zalctl() {
    Command top{
        "zalctl",
        "Commands, settings and alarms of an M360N alarm-interface module.",
        "Exit status: 0 success, 1 the SDK or the module reported a failure, "
        "2 bad command line (nothing was sent).",
        {{"--address", "-a", "Module address, dotted IPv4"}, {"--port", "-p", "Module TCP port, 1-65535", "3721"}}};
    // Groups are appended in this order, so the sending commands come first under the top level.
    for (auto group :
         {SendingModuleCommands(), RecordCommands(), std::vector<Command>{ListenCommand(), AlarmsCommand()}}) {
        top.subcommands.insert(top.subcommands.end(), group.begin(), group.end());
    }
    return top;
}

} // namespace

ModuleSession Connect(const CliContext &context) {
    // --address has no default, so empty text means it was not given.
    if (context.address.empty()) {
        throw ArgumentError("--address", "required: the module's dotted IPv4 address");
    }
    // This call only rejects a malformed address; the text itself is what reaches the SDK.
    ParseIpv4("--address", context.address);
    // --port defaults to "3721", so it always has text to check.
    const int port = ParseNumber("--port", context.port, 1, 65535);
    return ModuleSession(context.address, port);
}

int RunZalctl(int argc, const char *const *argv, std::ostream &out, std::ostream &err) {
    try {
        const Command top          = Zalctl();
        const ChosenCommand chosen = ParseCommandLine(top, argc, argv, out);
        // A null command means help was already printed, which counts as success.
        if (chosen.command == nullptr) return 0; // help
        const Values &options = chosen.levels.front();
        CliContext context{options.Text("--address"), options.Text("--port"), out, err};
        // Top-level options are accepted after the subcommand too, and are read from
        // levels.front(). The command gets only its own level's values.
        chosen.command->run(context, chosen.levels.back());
        return 0;
    } catch (const CommandLineError &e) {
        err << "zalctl: " << e.what() << "\n";
        return kBadCommandLine;
    } catch (const ArgumentError &e) {
        err << "zalctl: " << e.what() << "\n";
        return kBadCommandLine;
    } catch (const std::exception &e) { // SdkError, and anything unforeseen
        err << "zalctl: " << e.what() << "\n";
        return kFailed;
    }
}

} // namespace zalctl
