/*
 * Turns one JSON command message into a ModuleRequest or a refusal text. ParseCommand parses the
 * text and checks that it is an object. Build then rejects unlisted fields, looks the command up
 * in the Kinds table, checks the disarm code and builds the record through Fields, whose reads
 * throw Refused on a missing or mistyped field. ParseCommand catches Refused and zalctl's
 * ArgumentError and stores their text in ParsedCommand::error, so these refusals never throw past
 * it.
 */
#include "command_parser.h"

#include <functional>
#include <set>

#include "arguments.h"
#include "command_records.h"
#include "secret_compare.h"
#include "zalAlarmHost.h"

namespace zalgate {

namespace {

using nlohmann::json;

// Marks refusals of the message itself, so ParseCommand can turn exactly these, and not other
// failures, into an error text.
class Refused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The message's fields as the words zalctl's record builders take.
class Fields {
public:
    explicit Fields(const json &message) : message_(message) {}

    // Accepts a text or a whole number and gives it as a word: {"zone": 3} and {"zone": "3"} both
    // give "3". Anything else, such as 2.5 or true, is refused.
    std::string Word(const std::string &name) const {
        const auto it = message_.find(name);
        if (it == message_.end()) throw Refused("\"" + name + "\" is missing");
        if (it->is_string()) return it->get<std::string>();
        if (it->is_number_integer()) return std::to_string(it->get<long long>());
        throw Refused("\"" + name + "\" must be a text or a whole number");
    }
    // Each element must be a whole number and becomes its decimal text, so [1, 2] gives {"1",
    // "2"}. An empty list gives no words.
    std::vector<std::string> Words(const std::string &name) const {
        const auto it = message_.find(name);
        if (it == message_.end() || !it->is_array()) throw Refused("\"" + name + "\" must be a list");
        std::vector<std::string> words;
        for (const json &item : *it) {
            if (!item.is_number_integer()) throw Refused("\"" + name + "\" must list whole numbers");
            words.push_back(std::to_string(item.get<long long>()));
        }
        return words;
    }
    // An absent flag counts as false, but a present one must be a real boolean, so "true" in
    // quotes is refused.
    bool Flag(const std::string &name) const {
        const auto it = message_.find(name);
        if (it == message_.end()) return false;
        if (!it->is_boolean()) throw Refused("\"" + name + "\" must be true or false");
        return it->get<bool>();
    }

private:
    // Only a reference: a Fields must not outlive the message it reads.
    const json &message_;
};

template <typename Record>
std::vector<std::uint8_t> Bytes(const Record &r) {
    // Copies the record's object bytes, sizeof r of them including any padding, in the host's byte
    // order.
    const auto *p = reinterpret_cast<const std::uint8_t *>(&r);
    return {p, p + sizeof r};
}

struct CommandKind {
    const char *name;
    const char *zalctlName;  // what the module request is called
    std::int32_t type;
    std::function<std::vector<std::uint8_t>(const Fields &)> record;  // empty: no record
    const char *fixedTarget;                                            // the alias's target, or nullptr
};

std::vector<std::uint8_t> TargetBytes(const Fields &f) { return Bytes(zalctl::TargetRecord(f.Word("target"))); }

const std::vector<CommandKind> &Kinds() {
    // Built once, on the first call. An empty record function leaves the request's record empty. A
    // fixedTarget makes Build use a target record of that name and ignore any "target" in the
    // message.
    static const std::vector<CommandKind> kinds = {
        {"arm", "arm", PARA_ARM, TargetBytes, nullptr},
        {"disarm", "disarm", PARA_DISARM, TargetBytes, nullptr},
        {"clear-alarm", "clear-alarm", PARA_ALARM_CLEAR, TargetBytes, nullptr},
        {"bypass", "bypass", PARA_BYPASS,
         [](const Fields &f) { return Bytes(zalctl::BypassRecord(f.Word("target"), f.Word("zone"))); }, nullptr},
        {"reset", "reset", PARA_RESET, {}, nullptr},
        {"reboot", "reboot", PARA_REBOOT, {}, nullptr},
        {"program enter", "program enter", PARA_PROGRAM_ENTER, {}, nullptr},
        {"program exit", "program exit", PARA_PROGRAM_EXIT, {}, nullptr},
        {"program data", "program data", PARA_PROGRAM_DATA,
         [](const Fields &f) { return Bytes(zalctl::ProgramDataRecord(f.Words("bytes"))); }, nullptr},
        {"factory-reset", "factory-reset", PARA_FACTORY_RESET,
         [](const Fields &f) { return Bytes(zalctl::FactoryResetRecord(f.Flag("network"))); }, nullptr},
        {"output", "output", PARA_ALARM_OUTPUT,
         [](const Fields &f) { return Bytes(zalctl::AlarmOutputRecord(f.Word("channel"), f.Word("action"))); },
         nullptr},
        // Home Assistant's alarm panel.
        {"ARM_AWAY", "arm", PARA_ARM, {}, "host"},
        {"DISARM", "disarm", PARA_DISARM, {}, "host"},
    };
    return kinds;
}

// Matching is exact and case-sensitive. On a miss the refusal lists every name in table order:
// "arm, disarm, clear-alarm, ...".
const CommandKind &FindKind(const std::string &name) {
    for (const CommandKind &k : Kinds()) {
        if (name == k.name) return k;
    }
    std::string names;
    for (const CommandKind &k : Kinds()) names += std::string(names.empty() ? "" : ", ") + k.name;
    throw Refused("unknown command \"" + name + "\" (known: " + names + ")");
}

ModuleRequest Build(const json &message, const std::string &disarmCode) {
    // One set serves every command. A field that another command uses, such as "zone" with "arm",
    // is accepted and ignored. A misspelt field is refused before the command is even looked up.
    static const std::set<std::string> kKnown = {"command", "target", "zone",    "channel", "action",
                                                 "bytes",   "network", "code",   "id"};
    for (const auto &[key, value] : message.items()) {
        if (kKnown.count(key) == 0) throw Refused("unknown field \"" + key + "\"");
    }
    const auto command = message.find("command");
    if (command == message.end() || !command->is_string()) throw Refused("\"command\" (a text) is missing");
    const CommandKind &kind = FindKind(command->get<std::string>());
    // Checked by type, so the "DISARM" alias needs the code too. A missing code, a non-text code
    // and a wrong code all get the same text, which never contains the code.
    if (kind.type == PARA_DISARM) {
        const auto code = message.find("code");
        if (code == message.end() || !code->is_string() || !SecretsEqual(code->get<std::string>(), disarmCode)) {
            throw Refused("wrong or missing code");
        }
    }
    ModuleRequest request{kind.zalctlName, kind.type, {}};
    if (kind.fixedTarget != nullptr) {
        request.record = Bytes(zalctl::TargetRecord(kind.fixedTarget));
    } else if (kind.record) {
        request.record = kind.record(Fields(message));
    }
    return request;
}

}  // namespace

ParsedCommand ParseCommand(std::string_view payload, const std::string &disarmCode) {
    ParsedCommand parsed;
    // With exceptions off, a syntax error yields a discarded value instead of throwing.
    const json message = json::parse(payload, nullptr, false);
    if (message.is_discarded()) {
        parsed.error = "not valid JSON";
        return parsed;
    }
    if (!message.is_object()) {
        parsed.error = "not a JSON object";
        return parsed;
    }
    // Read before Build so that a refused message still echoes its id; the id is kept as whatever
    // JSON type it has.
    if (const auto id = message.find("id"); id != message.end()) parsed.id = *id;
    try {
        parsed.request = Build(message, disarmCode);
    } catch (const Refused &e) {
        parsed.error = e.what();
    } catch (const zalctl::ArgumentError &e) {
        parsed.error = e.what();
    }
    return parsed;
}

}  // namespace zalgate
