// The module commands as zalctl runs them: connect, send the request, say ok.
#include "command_groups.h"
#include "sdk_session.h"

namespace zalctl {

namespace {

using zal::tools::CliContext;
using zal::tools::Command;
using zal::tools::ModuleRequest;
using zal::tools::Values;

// Builds the request first so that bad input sends nothing, then connects
// and sends it.
void SendOnRun(Command &command) {
    if (command.request) {
        command.run = [request = command.request](CliContext &context, const Values &values) {
            const ModuleRequest r = request(values);
            ModuleSession session = Connect(context);
            session.Set(r.type, r.record.empty() ? nullptr : r.record.data(),
                        static_cast<std::int32_t>(r.record.size()));
            context.out << "ok\n";
        };
    }
    for (Command &sub : command.subcommands) SendOnRun(sub);
}

} // namespace

std::vector<Command> SendingModuleCommands() {
    std::vector<Command> commands = zal::tools::ModuleCommands();
    for (Command &c : commands) SendOnRun(c);
    return commands;
}

} // namespace zalctl
