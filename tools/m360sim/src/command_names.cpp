/*
 * Maps wire command codes from the frame codec to their constant names for the request log, and
 * falls back to a hex form for codes it does not list.
 */
#include "command_names.h"

#include <cstdio>

#include "frame_codec.h"

namespace m360sim {

std::string CommandName(uint32_t command) {
    using namespace zal::frame;
    // Each case returns, so the code after the switch runs only for commands that are not listed.
    switch (command) {
    case CMD_ARM:
        return "CMD_ARM";
    case CMD_DISARM:
        return "CMD_DISARM";
    case CMD_BYPASS:
        return "CMD_BYPASS";
    case CMD_RESET:
        return "CMD_RESET";
    case CMD_PROGRAM_ENTER:
        return "CMD_PROGRAM_ENTER";
    case CMD_PROGRAM_DATA:
        return "CMD_PROGRAM_DATA";
    case CMD_PROGRAM_EXIT:
        return "CMD_PROGRAM_EXIT";
    case CMD_ALARM_CLEAR:
        return "CMD_ALARM_CLEAR";
    case CMD_SET_NETWORK:
        return "CMD_SET_NETWORK";
    case CMD_SET_ALARMHOST:
        return "CMD_SET_ALARMHOST";
    case CMD_GET_NETWORK:
        return "CMD_GET_NETWORK";
    case CMD_GET_ALARMHOST:
        return "CMD_GET_ALARMHOST";
    case CMD_GET_STATE:
        return "CMD_GET_STATE";
    case CMD_FACTORY_RESET:
        return "CMD_FACTORY_RESET";
    case CMD_ALARM_OUTPUT:
        return "CMD_ALARM_OUTPUT";
    case CMD_SET_SERIAL:
        return "CMD_SET_SERIAL";
    case CMD_GET_SERIAL:
        return "CMD_GET_SERIAL";
    case CMD_REBOOT:
        return "CMD_REBOOT";
    case CMD_GET_RELAY_STATE:
        return "CMD_GET_RELAY_STATE";
    case CMD_KEEPALIVE:
        return "CMD_KEEPALIVE";
    case CMD_GET_VERSION:
        return "CMD_GET_VERSION";
    case CMD_LOGIN:
        return "CMD_LOGIN";
    case CMD_LOGOUT:
        return "CMD_LOGOUT";
    }
    char text[24];
    // The 24 bytes hold "command 0x", up to eight hex digits and the terminator, so no 32-bit
    // value is cut short; e.g. 0x1F gives "command 0x1F".
    std::snprintf(text, sizeof text, "command 0x%X", unsigned(command));
    return text;
}

} // namespace m360sim
