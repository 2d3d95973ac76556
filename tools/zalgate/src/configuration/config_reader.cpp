/*
 * Reads a TOML configuration into Settings and rejects anything it does not understand, naming the
 * file, the line and the problem. Each table gets a TableReader whose typed reads record the keys
 * asked for. Finish then fails on any key no read asked for, so it must come after every read of
 * that table. ParseConfig requires [gateway] and module entries and takes [broker] when present.
 * Absent keys get the values Settings starts with, passed in as fallbacks.
 */
#include "config_reader.h"

#include <toml++/toml.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "arguments.h"

namespace zalgate {

namespace {

// The line where the node begins in the file, as toml++ recorded it.
long LineOf(const toml::node &node) { return static_cast<long>(node.source().begin.line); }

// One table of the file: typed reads that remember which keys were read, so
// that a misspelt key is an error instead of a silent default.
class TableReader {
public:
    TableReader(const toml::table &table, std::string where, const std::string &file)
        : table_(table), where_(std::move(where)), file_(file) {}

    // Fail points at the offending value's line. FailHere points at the table's own line, for
    // problems of the table as a whole such as a missing key.
    [[noreturn]] void Fail(const toml::node &node, const std::string &problem) const {
        throw ConfigError(file_, LineOf(node), problem);
    }
    [[noreturn]] void FailHere(const std::string &problem) const {
        throw ConfigError(file_, LineOf(table_), where_ + ": " + problem);
    }

    // Recording a key even when it is absent does no harm, because Finish only walks the keys the
    // table has.
    const toml::node *Find(const std::string &key) {
        known_.insert(key);
        return table_.get(key);
    }

    // With `required`, an absent key fails at the table's line. Otherwise the fallback comes back
    // unchecked, so callers validate the result themselves.
    std::string Text(const std::string &key, std::string fallback, bool required = false) {
        const toml::node *node = Find(key);
        if (node == nullptr) {
            if (required) FailHere("`" + key + "` is missing");
            return fallback;
        }
        const auto value = node->value<std::string>();
        if (!node->is_string() || !value) Fail(*node, Name(key) + " must be a text in quotes");
        return *value;
    }

    // Only integers pass, so 5.0 is refused for a port. The bounds are inclusive: with 1-65535, a
    // 0 fails as "must be 1-65535, not 0". The fallback is not range-checked.
    long long Integer(const std::string &key, long long fallback, long long low, long long high) {
        const toml::node *node = Find(key);
        if (node == nullptr) return fallback;
        if (!node->is_integer()) Fail(*node, Name(key) + " must be a whole number");
        const long long value = node->value<long long>().value_or(0);
        if (value < low || value > high) {
            Fail(*node, Name(key) + " must be " + std::to_string(low) + "-" + std::to_string(high) + ", not " +
                            std::to_string(value));
        }
        return value;
    }

    bool Boolean(const std::string &key, bool fallback) {
        const toml::node *node = Find(key);
        if (node == nullptr) return fallback;
        if (!node->is_boolean()) Fail(*node, Name(key) + " must be true or false");
        return node->value<bool>().value_or(fallback);
    }

    // Seconds, whole or with a fraction, as milliseconds.
    Milliseconds Seconds(const std::string &key, Milliseconds fallback, double low, double high) {
        const toml::node *node = Find(key);
        if (node == nullptr) return fallback;
        // Integers and floats both pass. The value is rounded to the nearest millisecond: 0.25
        // becomes 250 and 2 becomes 2000.
        if (!node->is_number()) Fail(*node, Name(key) + " must be a number of seconds");
        const double value = node->value<double>().value_or(0);
        // Written as a negated range test so that a NaN, which fails every comparison, is refused
        // too.
        if (!(value >= low && value <= high)) {
            std::ostringstream range;
            range << low << "-" << high;
            Fail(*node, Name(key) + " must be " + range.str() + " seconds");
        }
        return Milliseconds(static_cast<long long>(std::llround(value * 1000)));
    }

    // An absent table gives nullptr, which callers treat as optional or report themselves.
    const toml::table *Table(const std::string &key) {
        const toml::node *node = Find(key);
        if (node == nullptr) return nullptr;
        if (!node->is_table()) Fail(*node, Name(key) + " must be a table ([" + key + "])");
        return node->as_table();
    }

    // Every key of the table that no read asked for is an error.
    void Finish() const {
        // Reports only the first unknown key, at its own line.
        for (const auto &[key, node] : table_) {
            if (known_.count(std::string(key.str())) == 0) {
                Fail(node, "unknown setting " + Name(std::string(key.str())));
            }
        }
    }

    // At the top level the key stands alone; inside a table it gets a prefix, as in "[broker]
    // `port`".
    std::string Name(const std::string &key) const {
        return where_.empty() ? "`" + key + "`" : where_ + " `" + key + "`";
    }

private:
    const toml::table &table_;
    std::string where_;
    const std::string &file_;
    std::set<std::string> known_;
};

// Accepts 1 to 64 characters from plain ASCII letters, digits, '-' and '_'. Accented letters, '/',
// '+', '#' and spaces all fail.
bool IsTopicWord(const std::string &text) {
    if (text.empty() || text.size() > 64) return false;
    for (const char c : text) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

ModuleSettings ReadModule(TableReader &reader) {
    ModuleSettings m;
    // Required and checked first, because the id also serves as the default `name`.
    m.id = reader.Text("id", "", true);
    if (!IsTopicWord(m.id)) {
        reader.Fail(*reader.Find("id"),
                    "[[module]] `id` must be 1-64 letters, digits, '-' or '_' (it is part of MQTT topics), not \"" +
                        m.id + "\"");
    }
    m.name    = reader.Text("name", m.id);
    m.address = reader.Text("address", "", true);
    try {
        // The ParseIpv4 error is replaced by one that names the setting and its line.
        m.ip = zal::tools::ParseIpv4("address", m.address);
    } catch (const zal::tools::ArgumentError &) {
        reader.Fail(*reader.Find("address"),
                    "[[module]] `address` must be a dotted IPv4 address such as 192.168.78.170, not \"" + m.address +
                        "\"");
    }
    if (m.ip == std::array<std::uint8_t, 4>{0, 0, 0, 0}) {
        reader.Fail(*reader.Find("address"), "[[module]] `address` 0.0.0.0 names no module");
    }
    m.port = static_cast<int>(reader.Integer("port", 3721, 1, 65535));
    // deviceNumber stays unset unless the key is present. Any 32-bit signed value is accepted.
    if (reader.Find("device_number") != nullptr) {
        m.deviceNumber = static_cast<std::int32_t>(reader.Integer("device_number", 0, INT32_MIN, INT32_MAX));
    }
    // Each entry is finished on its own, so an unknown key is reported in the module where it
    // appears.
    reader.Finish();
    return m;
}

void ReadModules(const toml::node &node, Settings &s, const std::string &file) {
    const toml::array *modules = node.as_array();
    // A single [module] table or a plain array is refused. The check also ensures that as_table
    // gives a table for every entry below.
    if (modules == nullptr || !modules->is_array_of_tables()) {
        throw ConfigError(file, LineOf(node), "`module` must be written as [[module]] tables");
    }
    std::set<std::string> ids;
    for (const toml::node &entry : *modules) {
        TableReader reader(*entry.as_table(), "[[module]]", file);
        ModuleSettings m = ReadModule(reader);
        // The second entry with a given id fails, at that entry's `id` line.
        if (!ids.insert(m.id).second) {
            reader.Fail(*reader.Find("id"), "[[module]] `id` \"" + m.id + "\" is used twice");
        }
        s.modules.push_back(std::move(m));
    }
}

// A topic that others are built under.
std::string TopicPrefix(TableReader &reader, const std::string &key, const std::string &fallback) {
    const std::string value = reader.Text(key, fallback);
    // A prefix that is empty, contains a wildcard, or starts or ends with '/' is refused:
    // "zal/gate" passes, but "zal/" and "zal/#" do not.
    if (value.empty() || value.find_first_of("+#") != std::string::npos || value.front() == '/' ||
        value.back() == '/') {
        reader.Fail(*reader.Find(key), reader.Name(key) + " must be a topic without '+', '#' or a '/' at either end");
    }
    return value;
}

void ReadBroker(TableReader &reader, BrokerSettings &b, const std::string &file) {
    // The fallbacks are the values already in `b`, so an absent key keeps the Settings default.
    b.host = reader.Text("host", b.host);
    if (b.host.empty()) reader.Fail(*reader.Find("host"), "[broker] `host` must not be empty");
    b.port     = static_cast<int>(reader.Integer("port", b.port, 1, 65535));
    b.clientId = reader.Text("client_id", b.clientId);
    if (!IsTopicWord(b.clientId)) {
        reader.Fail(*reader.Find("client_id"), "[broker] `client_id` must be 1-64 letters, digits, '-' or '_'");
    }
    b.username = reader.Text("username", "");
    b.password = reader.Text("password", "");
    // A username alone is allowed; a password alone is refused.
    if (!b.password.empty() && b.username.empty()) {
        reader.Fail(*reader.Find("password"), "[broker] `password` needs a `username`");
    }
    b.topicPrefix      = TopicPrefix(reader, "topic_prefix", b.topicPrefix);
    b.discoveryPrefix  = TopicPrefix(reader, "discovery_prefix", b.discoveryPrefix);
    b.keepaliveSeconds = static_cast<int>(reader.Integer("keepalive", b.keepaliveSeconds, 5, 3600));
    // A [broker.tls] table needs `ca_file`. The certificate and key are optional, but only as a
    // pair.
    if (const toml::table *tls = reader.Table("tls")) {
        TableReader tlsReader(*tls, "[broker.tls]", file);
        b.tls.caFile   = tlsReader.Text("ca_file", "", true);
        b.tls.certFile = tlsReader.Text("cert_file", "");
        b.tls.keyFile  = tlsReader.Text("key_file", "");
        if (b.tls.certFile.empty() != b.tls.keyFile.empty()) {
            tlsReader.FailHere("`cert_file` and `key_file` go together");
        }
        tlsReader.Finish();
    }
    // ReadBroker finishes its own table, unlike ReadGateway, whose caller finishes it.
    reader.Finish();
}

// Only the exact lower-case words are accepted, and an absent key means info. Fail never returns,
// so the function needs no final return.
LogLevel ReadLogLevel(TableReader &reader) {
    const std::string text = reader.Text("log_level", "info");
    if (text == "error") return LogLevel::Error;
    if (text == "warning") return LogLevel::Warning;
    if (text == "info") return LogLevel::Info;
    if (text == "debug") return LogLevel::Debug;
    reader.Fail(*reader.Find("log_level"), "`log_level` must be error, warning, info or debug, not \"" + text + "\"");
}

void ReadGateway(TableReader &reader, Settings &s) {
    s.alarmPort = static_cast<int>(reader.Integer("alarm_port", s.alarmPort, 1, 65535));
    s.database  = reader.Text("database", s.database);
    if (s.database.empty()) reader.Fail(*reader.Find("database"), "`database` must not be empty");
    s.timings.pollInterval = reader.Seconds("poll_interval", s.timings.pollInterval, 0.01, 3600);
    s.timings.offlineAfterPolls =
        static_cast<int>(reader.Integer("offline_after", s.timings.offlineAfterPolls, 1, 100));
    s.disarmCode = reader.Text("disarm_code", "", true);
    // The length is counted in bytes and must be at least 4, so "123" fails.
    if (s.disarmCode.size() < 4) {
        reader.Fail(*reader.Find("disarm_code"), "`disarm_code` must have at least 4 characters");
    }
    // Off unless set to true.
    s.acceptUnknownSenders = reader.Boolean("accept_unknown_senders", false);
    s.logLevel             = ReadLogLevel(reader);
}

} // namespace

Settings ParseConfig(std::string_view text, const std::string &fileName) {
    toml::table root;
    try {
        // toml++ reports syntax errors as parse_error, and its line becomes the ConfigError's
        // line.
        root = toml::parse(text, fileName);
    } catch (const toml::parse_error &e) {
        throw ConfigError(fileName, static_cast<long>(e.source().begin.line), std::string(e.description()));
    }
    Settings s;
    TableReader top(root, "", fileName);
    const toml::table *gateway = top.Table("gateway");
    if (gateway == nullptr) throw ConfigError(fileName, 1, "the [gateway] table is missing");
    TableReader gatewayReader(*gateway, "[gateway]", fileName);
    ReadGateway(gatewayReader, s);
    gatewayReader.Finish();
    if (const toml::table *broker = top.Table("broker")) {
        TableReader brokerReader(*broker, "[broker]", fileName);
        ReadBroker(brokerReader, s.broker, fileName);
    }
    const toml::node *modules = top.Find("module");
    if (modules == nullptr) throw ConfigError(fileName, 1, "no [[module]] is configured");
    ReadModules(*modules, s, fileName);
    // Runs last, after every top-level read, so only unknown tables and keys fail here.
    top.Finish();
    return s;
}

Settings ReadConfigFile(const std::string &path) {
    // Binary mode keeps the bytes as they are.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ConfigError(path, std::string("cannot be read: ") + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    return ParseConfig(text.str(), path);
}

} // namespace zalgate
