// The commands that make the module or the alarm host do something.
#include <CLI/CLI.hpp>

#include "cli_context.h"
#include "command_records.h"
#include "sdk_session.h"

namespace zalctl {

namespace {

constexpr const char *kTargetHelp = "host (the alarm host) or module (the M360)";

// An action that connects and sends `type` with the record `build` makes;
// `build` runs first so that bad input sends nothing.
template <typename Build>
Action Sends(std::int32_t type, Build build) {
    return [type, build](CliContext &context) {
        const auto record = build();
        ModuleSession session = Connect(context);
        session.Set(type, &record, static_cast<std::int32_t>(sizeof record));
        context.out << "ok\n";
    };
}

// The same for commands without a record.
Action SendsNothing(std::int32_t type) {
    return [type](CliContext &context) {
        ModuleSession session = Connect(context);
        session.Set(type, nullptr, 0);
        context.out << "ok\n";
    };
}

void AddTargetCommand(CLI::App &app, Action &action, const char *name, const char *help,
                      std::int32_t type) {
    auto *sub = app.add_subcommand(name, help);
    auto target = std::make_shared<std::string>();
    sub->add_option("target", *target, kTargetHelp)->required();
    sub->callback([&action, type, target] {
        action = Sends(type, [target] { return TargetRecord(*target); });
    });
}

void AddPlainCommand(CLI::App &app, Action &action, const char *name, const char *help,
                     std::int32_t type) {
    app.add_subcommand(name, help)->callback([&action, type] { action = SendsNothing(type); });
}

}  // namespace

void AddModuleCommands(CLI::App &app, Action &action) {
    AddTargetCommand(app, action, "arm", "Arm the alarm host or the module", PARA_ARM);
    AddTargetCommand(app, action, "disarm", "Disarm the alarm host or the module", PARA_DISARM);
    AddTargetCommand(app, action, "clear-alarm", "Clear the alarm of the alarm host or the module",
                     PARA_ALARM_CLEAR);

    {
        auto *sub = app.add_subcommand("bypass", "Bypass a zone");
        auto target = std::make_shared<std::string>();
        auto zone = std::make_shared<std::string>();
        sub->add_option("target", *target, kTargetHelp)->required();
        sub->add_option("zone", *zone, "1-16 on the alarm host, 1-8 on the module")->required();
        sub->callback([&action, target, zone] {
            action = Sends(PARA_BYPASS, [target, zone] { return BypassRecord(*target, *zone); });
        });
    }

    AddPlainCommand(app, action, "reset", "Reset the alarm host", PARA_RESET);
    AddPlainCommand(app, action, "reboot", "Restart the module", PARA_REBOOT);

    {
        auto *program = app.add_subcommand("program", "Programming mode of the alarm host");
        program->require_subcommand(1);
        AddPlainCommand(*program, action, "enter", "Enter programming mode", PARA_PROGRAM_ENTER);
        AddPlainCommand(*program, action, "exit", "Leave programming mode", PARA_PROGRAM_EXIT);
        auto *data = program->add_subcommand("data", "Send eight programming bytes");
        auto bytes = std::make_shared<std::vector<std::string>>();
        data->add_option("bytes", *bytes, "eight bytes 0-255, in order")->required();
        data->callback([&action, bytes] {
            action = Sends(PARA_PROGRAM_DATA, [bytes] { return ProgramDataRecord(*bytes); });
        });
    }

    {
        auto *sub = app.add_subcommand("factory-reset", "Restore the module's factory settings");
        auto network = std::make_shared<bool>(false);
        sub->add_flag("--network", *network, "Restore the network settings too");
        sub->callback([&action, network] {
            action = Sends(PARA_FACTORY_RESET, [network] { return FactoryResetRecord(*network); });
        });
    }

    {
        auto *sub = app.add_subcommand("output", "Switch an alarm output");
        auto channel = std::make_shared<std::string>();
        auto state = std::make_shared<std::string>();
        sub->add_option("channel", *channel, "output channel 1-16")->required();
        sub->add_option("action", *state, "on or off")->required();
        sub->callback([&action, channel, state] {
            action = Sends(PARA_ALARM_OUTPUT, [channel, state] { return AlarmOutputRecord(*channel, *state); });
        });
    }
}

}  // namespace zalctl
