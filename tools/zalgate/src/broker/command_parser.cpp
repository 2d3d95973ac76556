/*
 * Turns a broker command message into a module request or a refusal in words. zalctl's command
 * tree is flattened once into space-joined names, each pointing at a command that builds a
 * request. Build maps Home Assistant's panel actions onto those names, rejects unknown fields,
 * turns the JSON fields into command-line words and checks the disarm code last. ParseCommand
 * turns the refusals into the error text.
 */
#include "command_parser.h"

#include <set>

#include "arguments.h"
#include "secret_compare.h"
#include "zalAlarmHost.h"

namespace zalgate {

namespace {

using nlohmann::json;
using Takes = zal::tools::Argument::Takes;

class Refused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Home Assistant's panel: its actions with the alarm host as the target.
struct Alias {
    const char *action;
    const char *command;
};
// Build also adds "target": "host" for these, so {"command": "DISARM", "code": "1234"} runs
// "disarm" on the host.
constexpr Alias kAliases[] = {{"ARM_AWAY", "arm"}, {"DISARM", "disarm"}};

struct Found {
    std::string name;
    const zal::tools::Command *command;
};

// Every command that sends something, by its words: "arm", "program enter".
void Collect(const std::vector<zal::tools::Command> &commands, const std::string &prefix, std::vector<Found> &out) {
    for (const zal::tools::Command &c : commands) {
        const std::string name = prefix.empty() ? c.name : prefix + " " + c.name;
        // Commands without a request are only groups: they are not listed, but their subcommands
        // are still walked.
        if (c.request) out.push_back({name, &c});
        Collect(c.subcommands, name, out);
    }
}

const std::vector<Found> &Commands() {
    // Static, so the Found pointers into it stay valid for the whole run; both lists are built on
    // the first call only.
    static const std::vector<zal::tools::Command> tree = zal::tools::ModuleCommands();
    static const std::vector<Found> found              = [] {
        std::vector<Found> f;
        Collect(tree, "", f);
        return f;
    }();
    return found;
}

const Found &Find(const std::string &name) {
    for (const Found &f : Commands()) {
        if (f.name == name) return f;
    }
    std::string names;
    for (const Found &f : Commands()) names += (names.empty() ? "" : ", ") + f.name;
    for (const Alias &a : kAliases) names += std::string(", ") + a.action;
    throw Refused("unknown command \"" + name + "\" (known: " + names + ")");
}

std::string Word(const std::string &key, const json &value) {
    if (value.is_string()) return value.get<std::string>();
    // A whole number such as 3 becomes "3"; a fraction, list, true/false or null is refused.
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    throw Refused("\"" + key + "\" must be a text or a whole number");
}

// The message's fields as the words the command line would have given.
zal::tools::Values ToValues(const zal::tools::Command &command, const json &message) {
    zal::tools::Values values;
    for (const zal::tools::Argument &a : command.arguments) {
        // Options are looked up without their leading dashes: "--zone" is read from "zone".
        const std::string key = a.name.rfind("--", 0) == 0 ? a.name.substr(2) : a.name;
        const auto it         = message.find(key);
        if (it == message.end()) {
            if (a.required) throw Refused("\"" + key + "\" is missing");
            continue;
        }
        switch (a.takes) {
        case Takes::One:
            values.Put(a.name, {Word(key, *it)});
            break;
        case Takes::Many: {
            if (!it->is_array()) throw Refused("\"" + key + "\" must be a list");
            std::vector<std::string> words;
            for (const json &item : *it) words.push_back(Word(key, item));
            values.Put(a.name, std::move(words));
            break;
        }
        case Takes::Nothing:
            if (!it->is_boolean()) throw Refused("\"" + key + "\" must be true or false");
            // A flag set to true passes "yes"; false leaves it out as if it were absent.
            if (it->get<bool>()) values.Put(a.name, {"yes"});
            break;
        }
    }
    return values;
}

void CheckFields(const zal::tools::Command &command, const json &message) {
    // The original message is checked, so any field that is neither a common one nor an argument
    // of the chosen command refuses it.
    std::set<std::string> known = {"command", "code", "id"};
    for (const zal::tools::Argument &a : command.arguments) {
        known.insert(a.name.rfind("--", 0) == 0 ? a.name.substr(2) : a.name);
    }
    for (const auto &[key, value] : message.items()) {
        if (known.count(key) == 0) throw Refused("unknown field \"" + key + "\"");
    }
}

ModuleCommand Build(const json &message, const std::string &disarmCode) {
    const auto name = message.find("command");
    if (name == message.end() || !name->is_string()) throw Refused("\"command\" (a text) is missing");
    // A copy, so the target the alias adds does not reach CheckFields, which reads the message
    // itself.
    json fields        = message;
    std::string wanted = name->get<std::string>();
    for (const Alias &a : kAliases) {
        if (wanted == a.action) {
            wanted           = a.command;
            fields["target"] = "host";
        }
    }
    const Found &found = Find(wanted);
    CheckFields(*found.command, message);
    const zal::tools::ModuleRequest request = found.command->request(ToValues(*found.command, fields));
    // The code is checked only after the request is built, and on its type, so any command that
    // builds a disarm request needs it, under whatever name.
    if (request.type == PARA_DISARM) {
        const auto code = message.find("code");
        if (code == message.end() || !code->is_string() || !SecretsEqual(code->get<std::string>(), disarmCode)) {
            throw Refused("wrong or missing code");
        }
    }
    return {found.name, request};
}

} // namespace

ParsedCommand ParseCommand(std::string_view payload, const std::string &disarmCode) {
    ParsedCommand parsed;
    // Parsed without exceptions: bad JSON yields a discarded value instead of throwing.
    const json message = json::parse(payload, nullptr, false);
    if (message.is_discarded()) {
        parsed.error = "not valid JSON";
        return parsed;
    }
    if (!message.is_object()) {
        parsed.error = "not a JSON object";
        return parsed;
    }
    // Read before Build, so a refused command still echoes its id.
    if (const auto id = message.find("id"); id != message.end()) parsed.id = *id;
    try {
        parsed.command = Build(message, disarmCode);
    } catch (const Refused &e) {
        parsed.error = e.what();
    } catch (const zal::tools::ArgumentError &e) {
        parsed.error = e.what();
    }
    return parsed;
}

} // namespace zalgate
