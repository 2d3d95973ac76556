// The commands that make the module or the alarm host do something.
#include "command.h"
#include "command_records.h"
#include "sdk_session.h"

namespace zalctl {

namespace {

using Takes = Argument::Takes;

// This positional target is shared by arm, disarm, clear-alarm and bypass. It is marked required,
// so Check names it when it is missing.
const Argument kTarget{"target", "", "host (the alarm host) or module (the M360)", "", Takes::One, true};

// Connects and sends `type` with the record `build` makes from the words;
// `build` runs first so that bad input sends nothing.
template <typename Build>
Run Sends(std::int32_t type, Build build) {
    // The lambda captures type and build by value, so the returned Run stays valid after Sends
    // returns.
    return [type, build](CliContext &context, const Values &values) {
        // Bad words throw here, before Connect, so an invalid command opens no connection and
        // sends nothing.
        const auto record = build(values);
        ModuleSession session = Connect(context);
        // The whole record is sent; its size comes from the type that build returns.
        session.Set(type, &record, static_cast<std::int32_t>(sizeof record));
        // Reached only when Set returned 0; any other result has already thrown SdkError.
        context.out << "ok\n";
    };
}

// The same for commands without a record.
Run SendsNothing(std::int32_t type) {
    // Nothing is built, so connecting is the first step that can fail.
    return [type](CliContext &context, const Values &) {
        ModuleSession session = Connect(context);
        // A null record with size 0 sends the request type alone.
        session.Set(type, nullptr, 0);
        context.out << "ok\n";
    };
}

// A command whose only word is the target, sent as the record TargetRecord makes from it.
Command TargetCommand(const char *name, const char *help, std::int32_t type) {
    return {name, help, "", {kTarget},
            {}, Sends(type, [](const Values &v) { return TargetRecord(v.Text("target")); })};
}

// A leaf command with no arguments that sends just its request type.
Command PlainCommand(const char *name, const char *help, std::int32_t type) {
    return {name, help, "", {}, {}, SendsNothing(type)};
}

}  // namespace

std::vector<Command> ModuleCommands() {
    // `program` has subcommands, so Check rejects a bare `program` with "one of enter|exit|data is
    // required". `data` takes several positional bytes, all handed to ProgramDataRecord.
    return {
        TargetCommand("arm", "Arm the alarm host or the module", PARA_ARM),
        TargetCommand("disarm", "Disarm the alarm host or the module", PARA_DISARM),
        TargetCommand("clear-alarm", "Clear the alarm of the alarm host or the module", PARA_ALARM_CLEAR),
        {"bypass", "Bypass a zone", "",
         {kTarget, {"zone", "", "1-16 on the alarm host, 1-8 on the module", "", Takes::One, true}},
         {},
         Sends(PARA_BYPASS, [](const Values &v) { return BypassRecord(v.Text("target"), v.Text("zone")); })},
        PlainCommand("reset", "Reset the alarm host", PARA_RESET),
        PlainCommand("reboot", "Restart the module", PARA_REBOOT),
        {"program", "Programming mode of the alarm host", "", {},
         {PlainCommand("enter", "Enter programming mode", PARA_PROGRAM_ENTER),
          PlainCommand("exit", "Leave programming mode", PARA_PROGRAM_EXIT),
          {"data", "Send eight programming bytes", "",
           {{"bytes", "", "eight bytes 0-255, in order", "", Takes::Many, true}},
           {},
           Sends(PARA_PROGRAM_DATA, [](const Values &v) { return ProgramDataRecord(v.All("bytes")); })}}},
        {"factory-reset", "Restore the module's factory settings", "",
         {{"--network", "", "Restore the network settings too", "", Takes::Nothing}},
         {},
         Sends(PARA_FACTORY_RESET, [](const Values &v) { return FactoryResetRecord(v.Flag("--network")); })},
        {"output", "Switch an alarm output", "",
         {{"channel", "", "output channel 1-16", "", Takes::One, true},
          {"action", "", "on or off", "", Takes::One, true}},
         {},
         Sends(PARA_ALARM_OUTPUT,
               [](const Values &v) { return AlarmOutputRecord(v.Text("channel"), v.Text("action")); })},
    };
}

}  // namespace zalctl
