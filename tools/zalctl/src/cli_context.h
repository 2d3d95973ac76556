// What the commands share: the connection options and the output streams.
#pragma once

#include <ostream>
#include <string>

namespace zalctl {

class ModuleSession;

struct CliContext {
    std::string address;        // --address, checked when a command connects
    std::string port = "3721";  // --port
    std::ostream &out;
    std::ostream &err;
};

// Checks --address and --port and connects. Call after every other argument
// has been checked, so that bad input sends nothing.
ModuleSession Connect(const CliContext &context);

}  // namespace zalctl
