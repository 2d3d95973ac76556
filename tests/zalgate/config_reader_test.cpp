// The configuration file: what a good file gives, and the file:line error
// of each kind of mistake.
#include <gtest/gtest.h>

#include "config_reader.h"

namespace zalgate {
namespace {

// Sets every known key; the second module gives port and device_number but no name.
constexpr const char *kFull = R"(# a gateway for two modules
[gateway]
alarm_port = 2200
database = "/var/lib/zalgate/alarms.db"
poll_interval = 2.5
offline_after = 4
disarm_code = "2468"
accept_unknown_senders = true
log_level = "debug"

[broker]
host = "broker.local"
port = 8883
client_id = "site-a"
username = "gate"
password = "s3cret"
topic_prefix = "alarms/site-a"
discovery_prefix = "ha"
keepalive = 20
[broker.tls]
ca_file = "/etc/ssl/ca.pem"
cert_file = "/etc/zalgate/cert.pem"
key_file = "/etc/zalgate/key.pem"

[[module]]
id = "shop"
name = "Shop front"
address = "192.168.78.170"

[[module]]
id = "store_2"
address = "10.0.0.9"
port = 4000
device_number = 7
)";

// poll_interval 2.5 becomes 2500 ms. The backoff timings are not in the file, so 1000 and 60000 ms
// are their defaults, as are port 3721 and no device number for the first module, whose dotted
// address is also split into four bytes.
TEST(ConfigReader, ReadsEverySetting) {
    const Settings s = ParseConfig(kFull, "gate.toml");
    EXPECT_EQ(s.alarmPort, 2200);
    EXPECT_EQ(s.database, "/var/lib/zalgate/alarms.db");
    EXPECT_EQ(s.timings.pollInterval, Milliseconds(2500));
    EXPECT_EQ(s.timings.offlineAfterPolls, 4);
    EXPECT_EQ(s.timings.backoffFirst, Milliseconds(1000));
    EXPECT_EQ(s.timings.backoffMax, Milliseconds(60000));
    EXPECT_EQ(s.disarmCode, "2468");
    EXPECT_TRUE(s.acceptUnknownSenders);
    EXPECT_EQ(s.logLevel, LogLevel::Debug);
    EXPECT_EQ(s.broker.host, "broker.local");
    EXPECT_EQ(s.broker.port, 8883);
    EXPECT_EQ(s.broker.clientId, "site-a");
    EXPECT_EQ(s.broker.username, "gate");
    EXPECT_EQ(s.broker.password, "s3cret");
    EXPECT_EQ(s.broker.topicPrefix, "alarms/site-a");
    EXPECT_EQ(s.broker.discoveryPrefix, "ha");
    EXPECT_EQ(s.broker.keepaliveSeconds, 20);
    EXPECT_EQ(s.broker.tls.caFile, "/etc/ssl/ca.pem");
    EXPECT_EQ(s.broker.tls.certFile, "/etc/zalgate/cert.pem");
    EXPECT_EQ(s.broker.tls.keyFile, "/etc/zalgate/key.pem");
    ASSERT_EQ(s.modules.size(), 2u);
    EXPECT_EQ(s.modules[0].id, "shop");
    EXPECT_EQ(s.modules[0].name, "Shop front");
    EXPECT_EQ(s.modules[0].address, "192.168.78.170");
    EXPECT_EQ(s.modules[0].ip, (std::array<std::uint8_t, 4>{192, 168, 78, 170}));
    EXPECT_EQ(s.modules[0].port, 3721);
    EXPECT_FALSE(s.modules[0].deviceNumber);
    EXPECT_EQ(s.modules[1].name, "store_2"); // the id when no name is given
    EXPECT_EQ(s.modules[1].port, 4000);
    EXPECT_EQ(s.modules[1].deviceNumber, 7);
}

// Only the required keys are given: a disarm_code and one module with an id and an address.
// Everything else takes its default.
TEST(ConfigReader, DefaultsForWhatIsLeftOut) {
    const Settings s =
        ParseConfig("[gateway]\ndisarm_code = \"1234\"\n[[module]]\nid = \"a\"\naddress = \"10.1.1.1\"\n", "min.toml");
    EXPECT_EQ(s.alarmPort, 2134);
    EXPECT_EQ(s.database, "zalgate.db");
    EXPECT_EQ(s.timings.pollInterval, Milliseconds(10000));
    EXPECT_EQ(s.timings.offlineAfterPolls, 3);
    EXPECT_FALSE(s.acceptUnknownSenders);
    EXPECT_EQ(s.logLevel, LogLevel::Info);
    EXPECT_EQ(s.broker.host, "127.0.0.1");
    EXPECT_EQ(s.broker.port, 1883);
    EXPECT_EQ(s.broker.clientId, "zalgate");
    EXPECT_EQ(s.broker.topicPrefix, "zalgate");
    EXPECT_EQ(s.broker.discoveryPrefix, "homeassistant");
    EXPECT_TRUE(s.broker.tls.caFile.empty());
}

struct BadConfig {
    const char *text;
    const char *error; // the whole message
};

constexpr const char *kGateway = "[gateway]\ndisarm_code = \"1234\"\n";
// Three lines: the header, the id and the address.
constexpr const char *kModule  = "[[module]]\nid = \"a\"\naddress = \"10.1.1.1\"\n";

std::string Join(std::initializer_list<const char *> parts) {
    std::string s;
    for (const char *p : parts) s += p;
    return s;
}

TEST(ConfigReader, EachMistakeNamesFileLineAndProblem) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"[gateway\n", "bad.toml:1: Error while parsing table header: expected ']', saw '\\n'"},
        {Join({kModule}), "bad.toml:1: the [gateway] table is missing"},
        {"[gateway]\n", "bad.toml:1: [gateway]: `disarm_code` is missing"},
        {Join({kGateway}), "bad.toml:1: no [[module]] is configured"},
        {Join({kGateway, "alarm_port = 70000\n", kModule}),
         "bad.toml:3: [gateway] `alarm_port` must be 1-65535, not 70000"},
        {Join({kGateway, "poll_interval = \"10\"\n", kModule}),
         "bad.toml:3: [gateway] `poll_interval` must be a number of seconds"},
        {Join({kGateway, "pol_interval = 10\n", kModule}), "bad.toml:3: unknown setting [gateway] `pol_interval`"},
        {Join({kGateway, "log_level = \"loud\"\n", kModule}),
         "bad.toml:3: `log_level` must be error, warning, info or debug, not \"loud\""},
        {"[gateway]\ndisarm_code = \"12\"\n[[module]]\nid = \"a\"\naddress = \"10.1.1.1\"\n",
         "bad.toml:2: `disarm_code` must have at least 4 characters"},
        {Join({kGateway, "[[module]]\nid = \"a\"\naddress = \"10.1.1\"\n"}),
         "bad.toml:5: [[module]] `address` must be a dotted IPv4 address such as 192.168.78.170, not \"10.1.1\""},
        {Join({kGateway, "[[module]]\nid = \"a\"\n"}), "bad.toml:3: [[module]]: `address` is missing"},
        {Join({kGateway, "[[module]]\nid = \"a/b\"\naddress = \"10.1.1.1\"\n"}),
         "bad.toml:4: [[module]] `id` must be 1-64 letters, digits, '-' or '_' (it is part of MQTT topics), not "
         "\"a/b\""},
        {Join({kGateway, kModule, kModule}), "bad.toml:7: [[module]] `id` \"a\" is used twice"},
        {Join({kGateway, "[[module]]\nid = \"a\"\naddress = \"10.1.1.1\"\nport = 0\n"}),
         "bad.toml:6: [[module]] `port` must be 1-65535, not 0"},
        {Join({kGateway, kModule, "[broker]\npassword = \"x\"\n"}),
         "bad.toml:7: [broker] `password` needs a `username`"},
        {Join({kGateway, kModule, "[broker]\ntopic_prefix = \"a/#\"\n"}),
         "bad.toml:7: [broker] `topic_prefix` must be a topic without '+', '#' or a '/' at either end"},
        {Join({kGateway, kModule, "[broker.tls]\ncert_file = \"c.pem\"\n"}),
         "bad.toml:6: [broker.tls]: `ca_file` is missing"},
        {Join({kGateway, kModule, "[broker]\nport = 1883\nretries = 3\n"}),
         "bad.toml:8: unknown setting [broker] `retries`"},
        {Join({"module = 3\n", kGateway}), "bad.toml:1: `module` must be written as [[module]] tables"},
    };
    // A ParseConfig that returns is recorded as a failure and the loop goes on; an exception of
    // another type leaves the test and fails it.
    for (const auto &[text, error] : cases) {
        SCOPED_TRACE(text);
        try {
            ParseConfig(text, "bad.toml");
            ADD_FAILURE() << "accepted";
        } catch (const ConfigError &e) {
            EXPECT_EQ(std::string(e.what()), error);
        }
    }
}

// The message is the path, then "cannot be read", then the system's text for the error.
TEST(ConfigReader, AFileThatCannotBeReadIsAnError) {
    try {
        ReadConfigFile("/nonexistent/zalgate.toml");
        ADD_FAILURE() << "accepted";
    } catch (const ConfigError &e) {
        EXPECT_EQ(std::string(e.what()), "/nonexistent/zalgate.toml: cannot be read: No such file or directory");
    }
}

} // namespace
} // namespace zalgate
