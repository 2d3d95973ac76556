// `get` and `set`: the module's records as named fields.
#include <CLI/CLI.hpp>

#include <memory>
#include <vector>

#include "arguments.h"
#include "cli_context.h"
#include "record_fields.h"
#include "sdk_session.h"

namespace zalctl {

namespace {

template <typename Record>
struct RecordKind {
    const char *name;
    const char *help;
    std::int32_t type;
    std::span<const RecordField<Record>> (*fields)();
};

template <typename Record>
void AddGet(CLI::App &get, Action &action, const RecordKind<Record> &kind) {
    get.add_subcommand(kind.name, kind.help)->callback([&action, kind] {
        action = [kind](CliContext &context) {
            ModuleSession session = Connect(context);
            const auto record = session.Get<Record>(kind.type);
            context.out << FieldLines(record, kind.fields());
        };
    });
}

// Reads the record, changes only the fields given, writes it back and shows
// what was written.
template <typename Record>
void AddSet(CLI::App &set, Action &action, const RecordKind<Record> &kind) {
    auto *sub = set.add_subcommand(kind.name, kind.help);
    sub->footer("Fields not given keep the module's values.");
    // One list of texts per field: a field may be given more than once.
    auto given = std::make_shared<std::vector<std::vector<std::string>>>();
    const auto fields = kind.fields();
    given->resize(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].parse == nullptr) continue;
        sub->add_option(std::string("--") + fields[i].name, (*given)[i], fields[i].values)
            ->expected(1)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    }
    sub->callback([&action, kind, given] {
        action = [kind, given](CliContext &context) {
            const auto fields = kind.fields();
            std::vector<Edit<Record>> edits;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                const std::string argument = std::string("--") + fields[i].name;
                for (const std::string &text : (*given)[i]) edits.push_back(fields[i].parse(argument, text));
            }
            if (edits.empty()) {
                throw ArgumentError(std::string("set ") + kind.name,
                                    "no field given (see --help for the fields)");
            }
            ModuleSession session = Connect(context);
            auto record = session.Get<Record>(kind.type);
            for (const auto &edit : edits) edit(record);
            session.Set(kind.type, &record, static_cast<std::int32_t>(sizeof record));
            context.out << FieldLines(record, fields);
        };
    });
}

constexpr RecordKind<NetworkPara> kNetwork{"network", "The module's network settings",
                                           PARA_NETWORK, NetworkFields};
constexpr RecordKind<AlarmHostPara> kAlarmHost{"alarm-host", "How the module works with the alarm host",
                                               PARA_ALARMHOST, AlarmHostFields};
constexpr RecordKind<SerialPara> kSerial{"serial", "The serial link to the alarm host",
                                         PARA_SERIAL, SerialFields};
constexpr RecordKind<AlarmHostStatePara> kState{"state", "Armed, bypassed, alarm and fault states",
                                                PARA_STATE, StateFields};
constexpr RecordKind<VersionPara> kVersion{"version", "The module's program version", PARA_VERSION,
                                           VersionFields};
constexpr RecordKind<RelayStatePara> kRelays{"relays", "Which relays (outputs) are on",
                                             PARA_RELAY_STATE, RelayFields};

}  // namespace

void AddRecordCommands(CLI::App &app, Action &action) {
    auto *get = app.add_subcommand("get", "Read a record of the module");
    get->require_subcommand(1);
    AddGet(*get, action, kNetwork);
    AddGet(*get, action, kAlarmHost);
    AddGet(*get, action, kSerial);
    AddGet(*get, action, kState);
    AddGet(*get, action, kVersion);
    AddGet(*get, action, kRelays);

    auto *set = app.add_subcommand("set", "Change fields of a record of the module");
    set->require_subcommand(1);
    AddSet(*set, action, kNetwork);
    AddSet(*set, action, kAlarmHost);
    AddSet(*set, action, kSerial);
}

}  // namespace zalctl
