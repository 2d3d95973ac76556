// Command messages → module requests with zalctl's records, and every way a
// message is refused without anything for the module.
#include <gtest/gtest.h>

#include "command_parser.h"
#include "secret_compare.h"
#include "zalAlarmHost.h"

namespace zalgate {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One payload the parser must accept, with the command name, request type and record bytes it
// should yield.
struct Accepted {
    const char *payload;
    const char *command;
    std::int32_t type;
    Bytes record;
};

// Every case is parsed with "2468" as the disarm code. The first record byte is the target: 0 for
// host, and 1 for module or the number 1. Bypass puts the zone after it, whether the zone is given
// as a number or as text. Program data appends two zero bytes to its eight, and factory-reset
// starts with 1 unless network is true. The ARM_AWAY and DISARM names map to arm and disarm on the
// host.
TEST(CommandParser, BuildsTheRecordOfEveryCommand) {
    const Accepted cases[] = {
        {R"({"command": "arm", "target": "host"})", "arm", PARA_ARM, {0, 0, 0, 0}},
        {R"({"command": "arm", "target": "module"})", "arm", PARA_ARM, {1, 0, 0, 0}},
        {R"({"command": "arm", "target": 1})", "arm", PARA_ARM, {1, 0, 0, 0}},
        {R"({"command": "disarm", "target": "module", "code": "2468"})", "disarm", PARA_DISARM, {1, 0, 0, 0}},
        {R"({"command": "clear-alarm", "target": "host"})", "clear-alarm", PARA_ALARM_CLEAR, {0, 0, 0, 0}},
        {R"({"command": "bypass", "target": "host", "zone": 16})", "bypass", PARA_BYPASS, {0, 16}},
        {R"({"command": "bypass", "target": "module", "zone": "3"})", "bypass", PARA_BYPASS, {1, 3}},
        {R"({"command": "reset"})", "reset", PARA_RESET, {}},
        {R"({"command": "reboot"})", "reboot", PARA_REBOOT, {}},
        {R"({"command": "program enter"})", "program enter", PARA_PROGRAM_ENTER, {}},
        {R"({"command": "program exit"})", "program exit", PARA_PROGRAM_EXIT, {}},
        {R"({"command": "program data", "bytes": [1, 2, 3, 4, 5, 6, 7, 255]})",
         "program data",
         PARA_PROGRAM_DATA,
         {1, 2, 3, 4, 5, 6, 7, 255, 0, 0}},
        {R"({"command": "factory-reset"})", "factory-reset", PARA_FACTORY_RESET, {1, 0, 0, 0}},
        {R"({"command": "factory-reset", "network": true})", "factory-reset", PARA_FACTORY_RESET, {0, 0, 0, 0}},
        {R"({"command": "output", "channel": 12, "action": "on"})", "output", PARA_ALARM_OUTPUT, {12, 1}},
        // Home Assistant's panel, rendered from the discovery's template.
        {R"({"command": "ARM_AWAY", "code": ""})", "arm", PARA_ARM, {0, 0, 0, 0}},
        {R"({"command": "DISARM", "code": "2468"})", "disarm", PARA_DISARM, {0, 0, 0, 0}},
    };
    // SCOPED_TRACE puts the payload into any failure's message, since one test covers many cases.
    for (const Accepted &c : cases) {
        SCOPED_TRACE(c.payload);
        const ParsedCommand parsed = ParseCommand(c.payload, "2468");
        // An ASSERT ends the whole test at the first refused payload, so later lines never
        // dereference an empty command.
        ASSERT_TRUE(parsed.command) << parsed.error;
        EXPECT_EQ(parsed.command->name, c.command);
        EXPECT_EQ(parsed.command->request.type, c.type);
        EXPECT_EQ(parsed.command->request.record, c.record);
    }
}

// Each refused payload must give no command and exactly this text. A wrong, missing, too long or
// numeric code all give the same reason.
TEST(CommandParser, RefusesWithTheReasonAndNoRequest) {
    const std::pair<const char *, const char *> cases[] = {
        {"{\"command\": \"arm\"", "not valid JSON"},
        {"[\"arm\"]", "not a JSON object"},
        {R"({"target": "host"})", "\"command\" (a text) is missing"},
        {R"({"command": "explode"})",
         "unknown command \"explode\" (known: arm, disarm, clear-alarm, bypass, reset, reboot, program enter, "
         "program exit, program data, factory-reset, output, ARM_AWAY, DISARM)"},
        {R"({"command": "arm", "target": "host", "force": true})", "unknown field \"force\""},
        {R"({"command": "arm"})", "\"target\" is missing"},
        {R"({"command": "arm", "target": "moon"})", "target: 'moon' is not one of host|module or 0|1"},
        {R"({"command": "bypass", "target": "module", "zone": 9})",
         "zone on the module: '9' is not a number in the range 1-8"},
        {R"({"command": "program data", "bytes": [1, 2]})", "data: exactly 8 bytes (0-255 each) are needed, got 2"},
        {R"({"command": "output", "channel": 1, "action": [1]})", "\"action\" must be a text or a whole number"},
        {R"({"command": "disarm", "target": "host"})", "wrong or missing code"},
        {R"({"command": "disarm", "target": "host", "code": "2469"})", "wrong or missing code"},
        {R"({"command": "disarm", "target": "host", "code": "24680"})", "wrong or missing code"},
        {R"({"command": "DISARM", "code": 2468})", "wrong or missing code"},
    };
    for (const auto &[payload, error] : cases) {
        SCOPED_TRACE(payload);
        const ParsedCommand parsed = ParseCommand(payload, "2468");
        EXPECT_FALSE(parsed.command);
        EXPECT_EQ(parsed.error, error);
    }
}

// The id comes back as given, number or text, even for an unknown command, and is null when the
// message has none.
TEST(CommandParser, EchoesTheMessageIdAlsoWhenRefused) {
    EXPECT_EQ(ParseCommand(R"({"id": 17, "command": "reset"})", "2468").id, 17);
    EXPECT_EQ(ParseCommand(R"({"id": "x1", "command": "nope"})", "2468").id, "x1");
    EXPECT_TRUE(ParseCommand(R"({"command": "reset"})", "2468").id.is_null());
}

// Only an identical text of the same length matches: a prefix, a longer text or an empty one does
// not.
TEST(SecretCompare, EqualOnlyForTheSameText) {
    EXPECT_TRUE(SecretsEqual("2468", "2468"));
    EXPECT_FALSE(SecretsEqual("2469", "2468"));
    EXPECT_FALSE(SecretsEqual("246", "2468"));
    EXPECT_FALSE(SecretsEqual("24680", "2468"));
    EXPECT_FALSE(SecretsEqual("", "2468"));
    // A shorter text padded with zero bytes is not the same text.
    EXPECT_FALSE(SecretsEqual(std::string_view("24\0\0", 4), "24"));
}

} // namespace
} // namespace zalgate
