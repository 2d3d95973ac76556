// A command message from the broker → the request for the module, or the
// reason it is refused. The commands, their arguments and their records are
// zalctl's module commands; Home Assistant's ARM_AWAY and DISARM stand for
// arming and disarming the alarm host. Pure.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "command.h"

namespace zalgate {

struct ModuleCommand {
    std::string name; // zalctl's, e.g. "arm" or "program data"
    zal::tools::ModuleRequest request;
};

struct ParsedCommand {
    std::optional<ModuleCommand> command; // nothing when refused
    std::string error;                    // why, in words; never the code
    nlohmann::json id;                    // the message's "id", echoed in the result
};

// {"command": "arm", "target": "host"}, {"command": "bypass", "target":
// "module", "zone": 3}, {"command": "disarm", "target": "host", "code":
// "1234"}: zalctl's words as JSON fields, options without their dashes.
// Disarming needs `disarmCode`.
ParsedCommand ParseCommand(std::string_view payload, const std::string &disarmCode);

} // namespace zalgate
