// The only file that includes CLI11: it is slow to compile.
#include "command_line.h"

#include <CLI/CLI.hpp>

namespace zalctl {

using zal::tools::Argument;
using zal::tools::Command;
using zal::tools::Values;

namespace {

// A command and the parser built for it.
struct Level {
    const Command &command;
    CLI::App &app;
    std::vector<CLI::Option *> options; // one per argument
    std::vector<Level> children;        // one per subcommand
};

Level Build(const Command &command, CLI::App &app) {
    Level level{command, app, {}, {}};
    app.footer(command.footer);
    for (const Argument &a : command.arguments) {
        const std::string names = a.shortName.empty() ? a.name : a.shortName + "," + a.name;
        CLI::Option *o          = nullptr;
        if (a.takes == Argument::Takes::Nothing) {
            o = app.add_flag(names, a.help);
        } else {
            o = app.add_option(names)->description(a.help)->type_name("TEXT");
            if (!a.defaultText.empty()) o->default_str(a.defaultText);
            if (a.takes == Argument::Takes::Many) {
                if (o->get_positional()) {
                    o->expected(1, CLI::detail::expected_max_vector_size)->allow_extra_args();
                } else {
                    o->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
                }
            }
        }
        // Marked for the help only: Check reports a missing argument after
        // any unknown word, which the parser would not.
        o->required(a.required);
        level.options.push_back(o);
    }
    for (const Command &sub : command.subcommands) {
        level.children.push_back(Build(sub, *app.add_subcommand(sub.name, sub.help)));
    }
    return level;
}

Values ValuesOf(const Level &level) {
    Values values;
    for (std::size_t i = 0; i < level.options.size(); ++i) {
        const Argument &a              = level.command.arguments[i];
        std::vector<std::string> words = level.options[i]->results();
        if (a.takes == Argument::Takes::Nothing) {
            words.assign(level.options[i]->count(), "1");
        } else if (words.empty() && !a.defaultText.empty()) {
            words.push_back(a.defaultText);
        }
        values.Put(a.name, std::move(words));
    }
    return values;
}

std::string Choices(const Command &group) {
    std::string out;
    for (const Command &c : group.subcommands) out += (out.empty() ? "" : "|") + c.name;
    return out;
}

// Checks what the parser leaves to us, in the order a user would want to
// hear it: a word nobody took, then a missing command, then a missing argument.
void Check(const std::vector<const Level *> &chain, const std::vector<std::string> &unused) {
    const Level &last = *chain.back();
    std::string path;
    for (std::size_t i = 1; i < chain.size(); ++i) path += (i > 1 ? " " : "") + chain[i]->command.name;
    const bool group        = !last.command.subcommands.empty();
    const std::string where = path.empty() ? "command" : path;

    if (!unused.empty()) {
        const std::string &word = unused.front();
        if (word.size() > 1 && word[0] == '-') {
            throw CommandLineError(word.substr(0, word.find('=')) + ": unknown option (see --help)");
        }
        if (group) throw CommandLineError(where + ": '" + word + "' is not one of " + Choices(last.command));
        throw CommandLineError(where + ": '" + word + "' was not expected");
    }
    if (group) throw CommandLineError(where + ": one of " + Choices(last.command) + " is required");
    for (std::size_t i = 0; i < last.options.size(); ++i) {
        const Argument &a = last.command.arguments[i];
        if (a.required && last.options[i]->count() == 0) {
            throw CommandLineError(where + ": " + a.name + " is required");
        }
    }
}

} // namespace

ChosenCommand ParseCommandLine(const Command &top, int argc, const char *const *argv, std::ostream &out) {
    CLI::App app{top.help, top.name};
    // Words nobody takes are kept, so that Check names them; options of the
    // levels above are taken after a subcommand too.
    app.allow_extras();
    app.fallthrough();
    const Level root = Build(top, app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp &e) {
        app.exit(e, out, out);
        return {};
    } catch (const CLI::CallForAllHelp &e) {
        app.exit(e, out, out);
        return {};
    } catch (const CLI::RequiredError &) {
        // Raised once every word has been read; Check names what is missing.
    } catch (const CLI::ParseError &e) {
        throw CommandLineError(e.what());
    }

    ChosenCommand chosen;
    std::vector<const Level *> chain{&root};
    while (true) {
        const Level &level = *chain.back();
        chosen.levels.push_back(ValuesOf(level));
        const Level *next = nullptr;
        for (const Level &child : level.children) {
            if (child.app.parsed()) next = &child;
        }
        if (next == nullptr) break;
        chain.push_back(next);
    }
    Check(chain, app.remaining(true));
    chosen.command = &chain.back()->command;
    return chosen;
}

} // namespace zalctl
