// A command line as data: each command with its arguments, its subcommands
// and what it does. Only zalctl's command_line.cpp turns this into a parser,
// so the commands themselves never see the parsing library.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cli_context.h"

namespace zal::tools {

struct Argument {
    enum class Takes {
        One,     // one word
        Many,    // an option given any number of times, or a positional taking the rest
        Nothing, // a flag
    };
    std::string name;      // "--count" (an option) or "zone" (a positional); the key in Values
    std::string shortName; // "-n", or empty
    std::string help;
    std::string defaultText = {}; // taken when not given, and shown in the help
    Takes takes             = Takes::One;
    bool required           = false;
};

// The words given for one command's arguments.
class Values {
public:
    void Put(const std::string &name, std::vector<std::string> words) { words_[name] = std::move(words); }

    // Every word given for `name`, in order (a flag: one per time given).
    const std::vector<std::string> &All(const std::string &name) const {
        static const std::vector<std::string> kNone;
        const auto it = words_.find(name);
        return it == words_.end() ? kNone : it->second;
    }
    // The last word given for `name`, or "".
    std::string Text(const std::string &name) const {
        const auto &words = All(name);
        return words.empty() ? std::string() : words.back();
    }
    bool Flag(const std::string &name) const { return !All(name).empty(); }

private:
    std::map<std::string, std::vector<std::string>> words_;
};

struct Command;
using Run = std::function<void(CliContext &, const Values &)>;

// What a module command sends: the type code and the record's bytes (none
// for commands without a record). Built from the words before anything is
// sent; throws ArgumentError.
struct ModuleRequest {
    std::int32_t type = 0;
    std::vector<std::uint8_t> record;
};
using BuildRequest = std::function<ModuleRequest(const Values &)>;

struct Command {
    std::string name;
    std::string help;
    std::string footer               = {};
    std::vector<Argument> arguments  = {};
    std::vector<Command> subcommands = {}; // when not empty, exactly one of them must follow
    Run run                          = {}; // for a command without subcommands
    BuildRequest request             = {}; // module commands: what `run` sends
};

// The commands that make the module or the alarm host do something, each
// with the request its words build and no `run`: the caller says how a
// request is sent.
std::vector<Command> ModuleCommands();

} // namespace zal::tools
