// Reading a command line against the command tree.
#pragma once

#include <ostream>
#include <stdexcept>
#include <vector>

#include "command.h"

namespace zalctl {

// The command line names no command, an unknown one, an unknown option, or
// lacks or has an extra word; the text names the word.
class CommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ChosenCommand {
    const zal::tools::Command *command = nullptr; // nullptr when help was asked for (and printed)
    std::vector<zal::tools::Values> levels;       // the words of each command on the way, `top` first
};

// Throws CommandLineError.
ChosenCommand ParseCommandLine(const zal::tools::Command &top, int argc, const char *const *argv, std::ostream &out);

} // namespace zalctl
