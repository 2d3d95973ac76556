// A command message from the broker → the request for the module, or the
// reason it is refused. Names and records are zalctl's; Home Assistant's
// ARM_AWAY and DISARM stand for arming and disarming the alarm host. Pure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace zalgate {

struct ModuleRequest {
    std::string command;              // zalctl's name, e.g. "arm" or "program data"
    std::int32_t type = 0;            // PARA_...
    std::vector<std::uint8_t> record; // empty for commands without a record
};

struct ParsedCommand {
    std::optional<ModuleRequest> request;  // nothing when refused
    std::string error;                     // why, in words; never the code
    nlohmann::json id;                     // the message's "id", echoed in the result
};

// {"command": "arm", "target": "host"}, {"command": "bypass", "target":
// "module", "zone": 3}, {"command": "disarm", "target": "host", "code":
// "1234"}... Disarming needs `disarmCode`.
ParsedCommand ParseCommand(std::string_view payload, const std::string &disarmCode);

}  // namespace zalgate
