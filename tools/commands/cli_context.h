// What a command runs with: the connection options and the output streams.
#pragma once

#include <ostream>
#include <string>

namespace zal::tools {

struct CliContext {
    std::string address;       // --address, checked when a command connects
    std::string port = "3721"; // --port
    std::ostream &out;
    std::ostream &err;
};

} // namespace zal::tools
