// The commands that make the module or the alarm host do something.
#include "command.h"
#include "command_records.h"

namespace zal::tools {

namespace {

using Takes = Argument::Takes;

// Shared required positional with no short name or default; its name is the key later read through
// v.Text("target").
const Argument kTarget{"target", "", "host (the alarm host) or module (the M360)", "", Takes::One, true};

// The record `build` makes from the words, as bytes.
template <typename Build> BuildRequest WithRecord(std::int32_t type, Build build) {
    // build runs only when the request is built, so its ArgumentError surfaces before anything is
    // sent. The record's bytes are copied exactly as they lie in memory, sizeof record of them, so
    // that layout is what gets sent.
    return [type, build](const Values &values) {
        const auto record = build(values);
        const auto *bytes = reinterpret_cast<const std::uint8_t *>(&record);
        return ModuleRequest{type, {bytes, bytes + sizeof record}};
    };
}

BuildRequest WithoutRecord(std::int32_t type) {
    // Sends only the type code with an empty record.
    return [type](const Values &) { return ModuleRequest{type, {}}; };
}

// A command that sends what `request` builds from its words.
Command Sending(const char *name, const char *help, std::vector<Argument> arguments, BuildRequest request) {
    // Positional aggregate initialisation fills name, help, an empty footer and arguments;
    // subcommands and run stay empty, so the caller decides how the request is sent.
    Command c{name, help, "", std::move(arguments)};
    c.request = std::move(request);
    return c;
}

Command TargetCommand(const char *name, const char *help, std::int32_t type) {
    // Every such command takes the one required target word and sends a TargetPara built from it.
    return Sending(name, help, {kTarget},
                   WithRecord(type, [](const Values &v) { return TargetRecord(v.Text("target")); }));
}

Command PlainCommand(const char *name, const char *help, std::int32_t type) {
    return Sending(name, help, {}, WithoutRecord(type));
}

} // namespace

std::vector<Command> ModuleCommands() {
    // "program" has no request of its own: because it has subcommands, exactly one of enter, exit
    // or data must follow. The data subcommand takes many words, all read through v.All, and
    // factory-reset's --network flag counts as set when it is given at least once.
    return {
        TargetCommand("arm", "Arm the alarm host or the module", PARA_ARM),
        TargetCommand("disarm", "Disarm the alarm host or the module", PARA_DISARM),
        TargetCommand("clear-alarm", "Clear the alarm of the alarm host or the module", PARA_ALARM_CLEAR),
        Sending(
            "bypass", "Bypass a zone",
            {kTarget, {"zone", "", "1-16 on the alarm host, 1-8 on the module", "", Takes::One, true}},
            WithRecord(PARA_BYPASS, [](const Values &v) { return BypassRecord(v.Text("target"), v.Text("zone")); })),
        PlainCommand("reset", "Reset the alarm host", PARA_RESET),
        PlainCommand("reboot", "Restart the module", PARA_REBOOT),
        {"program",
         "Programming mode of the alarm host",
         "",
         {},
         {PlainCommand("enter", "Enter programming mode", PARA_PROGRAM_ENTER),
          PlainCommand("exit", "Leave programming mode", PARA_PROGRAM_EXIT),
          Sending("data", "Send eight programming bytes",
                  {{"bytes", "", "eight bytes 0-255, in order", "", Takes::Many, true}},
                  WithRecord(PARA_PROGRAM_DATA, [](const Values &v) { return ProgramDataRecord(v.All("bytes")); }))}},
        Sending(
            "factory-reset", "Restore the module's factory settings",
            {{"--network", "", "Restore the network settings too", "", Takes::Nothing}},
            WithRecord(PARA_FACTORY_RESET, [](const Values &v) { return FactoryResetRecord(v.Flag("--network")); })),
        Sending("output", "Switch an alarm output",
                {{"channel", "", "output channel 1-16", "", Takes::One, true},
                 {"action", "", "on or off", "", Takes::One, true}},
                WithRecord(PARA_ALARM_OUTPUT,
                           [](const Values &v) { return AlarmOutputRecord(v.Text("channel"), v.Text("action")); })),
    };
}

} // namespace zal::tools
