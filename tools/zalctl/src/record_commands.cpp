// `get` and `set`: the module's records as named fields.
#include "arguments.h"
#include "command_groups.h"
#include "record_fields.h"
#include "sdk_session.h"

namespace zalctl {

using zal::tools::AlarmHostFields;
using zal::tools::Argument;
using zal::tools::ArgumentError;
using zal::tools::CliContext;
using zal::tools::Command;
using zal::tools::Edit;
using zal::tools::FieldLines;
using zal::tools::NetworkFields;
using zal::tools::RecordField;
using zal::tools::RelayFields;
using zal::tools::SerialFields;
using zal::tools::StateFields;
using zal::tools::Values;
using zal::tools::VersionFields;

namespace {

// Ties a record type to its subcommand name, help, SDK request type and field table. The table is
// reached through a function, so the constexpr kinds below can refer to tables defined in other
// files.
template <typename Record> struct RecordKind {
    const char *name;
    const char *help;
    std::int32_t type;
    std::span<const RecordField<Record>> (*fields)();
};

// A `get` subcommand has no arguments: it connects, reads the record into a zeroed value and
// prints every field with FieldLines.
template <typename Record> Command Get(const RecordKind<Record> &kind) {
    return {kind.name, kind.help, "", {}, {}, [kind](CliContext &context, const Values &) {
                ModuleSession session = Connect(context);
                const auto record     = session.Get<Record>(kind.type);
                context.out << FieldLines(record, kind.fields());
            }};
}

// Reads the record, changes only the fields given, writes it back and shows
// what was written.
template <typename Record> Command Set(const RecordKind<Record> &kind) {
    // Each field that has a parse function becomes an option --NAME taking any number of values.
    // Fields without one get no option.
    Command command{kind.name, kind.help, "Fields not given keep the module's values."};
    for (const auto &field : kind.fields()) {
        if (field.parse == nullptr) continue;
        // A field may be given more than once.
        command.arguments.push_back({std::string("--") + field.name, "", field.values, "", Argument::Takes::Many});
    }
    // Every text is parsed into an edit before connecting, so a bad value throws and nothing is
    // sent.
    command.run = [kind](CliContext &context, const Values &values) {
        const auto fields = kind.fields();
        std::vector<Edit<Record>> edits;
        for (const auto &field : fields) {
            const std::string argument = std::string("--") + field.name;
            // Edits keep the table's field order and, within a field, the order given. If a field
            // is given twice, the later edit is applied after the earlier one.
            for (const std::string &text : values.All(argument)) edits.push_back(field.parse(argument, text));
        }
        // With no edits, set would only write back what it read; it is refused before connecting.
        if (edits.empty()) {
            throw ArgumentError(std::string("set ") + kind.name, "no field given (see --help for the fields)");
        }
        ModuleSession session = Connect(context);
        // The read and the write go through the same session, one after the other.
        auto record           = session.Get<Record>(kind.type);
        for (const auto &edit : edits) edit(record);
        session.Set(kind.type, &record, static_cast<std::int32_t>(sizeof record));
        // Printed from the local copy that was written, not read back from the module.
        context.out << FieldLines(record, fields);
    };
    return command;
}

// Only network, alarm-host and serial get a `set` subcommand. State, version and relays are listed
// under `get` alone.
constexpr RecordKind<NetworkPara> kNetwork{"network", "The module's network settings", PARA_NETWORK, NetworkFields};
constexpr RecordKind<AlarmHostPara> kAlarmHost{"alarm-host", "How the module works with the alarm host", PARA_ALARMHOST,
                                               AlarmHostFields};
constexpr RecordKind<SerialPara> kSerial{"serial", "The serial link to the alarm host", PARA_SERIAL, SerialFields};
constexpr RecordKind<AlarmHostStatePara> kState{"state", "Armed, bypassed, alarm and fault states", PARA_STATE,
                                                StateFields};
constexpr RecordKind<VersionPara> kVersion{"version", "The module's program version", PARA_VERSION, VersionFields};
constexpr RecordKind<RelayStatePara> kRelays{"relays", "Which relays (outputs) are on", PARA_RELAY_STATE, RelayFields};

} // namespace

// `get` and `set` are groups: Check rejects a bare `zalctl get` and asks for one of the kinds.
std::vector<Command> RecordCommands() {
    return {
        {"get",
         "Read a record of the module",
         "",
         {},
         {Get(kNetwork), Get(kAlarmHost), Get(kSerial), Get(kState), Get(kVersion), Get(kRelays)}},
        {"set", "Change fields of a record of the module", "", {}, {Set(kNetwork), Set(kAlarmHost), Set(kSerial)}},
    };
}

} // namespace zalctl
