// What the subcommands share: the connection options and the output streams,
// and the action a parsed subcommand leaves behind to run.
#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace CLI {
class App;
}

namespace zalctl {

class ModuleSession;

struct CliContext {
    std::string address;        // --address, checked when a command connects
    std::string port = "3721";  // --port
    std::ostream &out;
    std::ostream &err;
};

// Runs after parsing; throws ArgumentError (bad input, nothing sent) or SdkError.
using Action = std::function<void(CliContext &)>;

// Checks --address and --port and connects. Call after every other argument
// has been checked, so that bad input sends nothing.
ModuleSession Connect(const CliContext &context);

void AddModuleCommands(CLI::App &app, Action &action);
void AddRecordCommands(CLI::App &app, Action &action);
void AddListenCommand(CLI::App &app, Action &action);

}  // namespace zalctl
