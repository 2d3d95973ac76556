// Readable names of wire commands, for the program's request log. Pure.
#pragma once

#include <cstdint>
#include <string>

namespace m360sim {

// "CMD_GET_NETWORK" for known commands, "command 0x1F" otherwise.
std::string CommandName(uint32_t command);

} // namespace m360sim
