// Bad input from every side gives a clear error and sends nothing to any
// module: commands, datagrams from strangers, the broker's password, the
// configuration file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "frame_codec.h"
#include "gateway_rig.h"
#include "m360sim/datagram.h"
#include "run_zalgate.h"

namespace zalgate::test {
namespace {

using nlohmann::json;

// Anything the module was asked to do, beyond reading its state and version.
std::size_t CommandsSent(const m360sim::Simulator &s) {
    // Each request adds 1 to n when its command is none of state, keepalive or version, because
    // the comparison yields a bool. For example, requests GET_STATE, KEEPALIVE and one other
    // command give 1. The gateway's own polling therefore never counts, and a test can expect 0
    // even though the gateway kept talking to the module.
    std::size_t n = 0;
    for (const auto &r : s.Requests())
        n += r.command != zal::frame::CMD_GET_STATE && r.command != zal::frame::CMD_KEEPALIVE &&
             r.command != zal::frame::CMD_GET_VERSION;
    return n;
}

// BadInput adds nothing to GatewayRig; these tests use the rig's sim, logText, database, gateway
// and Watcher members.
class BadInput : public GatewayRig {};

TEST_F(BadInput, RefusedCommandsAnswerOnTheResultTopicAndSendNothing) {
    auto watcher = Watcher();
    // A retained command would run again at every start: the broker hands it
    // to the starting gateway, which ignores it.
    watcher->Publish("zt/shop/command", R"({"command": "arm", "target": "host"})", true);
    // The gateway starts only after the retained command is on the broker, so that command is
    // handed to it when it subscribes.
    StartGateway(MakeSettings());
    // This waits for proof that the retained command was seen and ignored before clearing it;
    // clearing earlier could let the gateway start without ever receiving it.
    logText.WaitFor("ignored a retained command on zt/shop/command");
    watcher->Publish("zt/shop/command", "", true); // clears the retained message
    // Cases are sent only once the module reports online, so every command meets a running
    // gateway.
    watcher->WaitFor("zt/shop/availability", "online");
    struct Case {
        const char *module;
        const char *payload;
        const char *result;
    };
    // Each case gives the module named in the topics, the payload, and the exact JSON expected on
    // that module's result topic. A known id is echoed back; the unparseable payload has none to
    // echo.
    const Case cases[] = {
        {"shop", "{\"command\": \"arm\"", R"({"error": "not valid JSON"})"},
        {"shop", R"({"id": 1, "command": "self-destruct"})",
         R"j({"id": 1, "error": "unknown command \"self-destruct\" (known: arm, disarm, clear-alarm, bypass, reset, reboot, program enter, program exit, program data, factory-reset, output, ARM_AWAY, DISARM)"})j"},
        {"shop", R"({"id": 2, "command": "DISARM", "code": "1111"})", R"({"id": 2, "error": "wrong or missing code"})"},
        {"shop", R"({"id": 3, "command": "disarm", "target": "host"})",
         R"({"id": 3, "error": "wrong or missing code"})"},
        {"ghost", R"({"id": 4, "command": "arm", "target": "host"})",
         R"({"id": 4, "error": "no module \"ghost\" is configured"})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.payload);
        // before is the message count at this point, so WaitFor matches only results that come
        // after this command, not an earlier case's result on the same topic.
        const std::size_t before      = watcher->Messages().size();
        const std::string resultTopic = std::string("zt/") + c.module + "/result";
        watcher->Publish(std::string("zt/") + c.module + "/command", c.payload);
        const Received r = watcher->WaitFor([&](const Received &m) { return m.topic == resultTopic; }, before);
        // The comparison is between parsed JSON values, so key order and spacing in the published
        // text do not matter.
        EXPECT_EQ(Json(r), json::parse(c.result));
    }
    // Checked after all five cases: not one of them put anything but polling on the wire to the
    // simulator.
    EXPECT_EQ(CommandsSent(sim), 0u);
    // The code never reaches the log.
    EXPECT_EQ(logText.Text().find("1111"), std::string::npos);
    // Neither the wrong code sent in a case nor the rig's real code kCode may appear anywhere in
    // the log.
    EXPECT_EQ(logText.Text().find(kCode), std::string::npos);
}

// The same scenario runs twice, first dropping strangers and then accepting them, each time with a
// new gateway and an empty database.
TEST_F(BadInput, AlarmsFromUnknownSendersAreDroppedAndCountedUnlessAccepted) {
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "accepted" : "dropped");
        // The previous gateway is stopped before its database file is removed, so the second round
        // starts with no rows and a dropped count of 0.
        gateway.reset();
        std::remove(database.c_str());
        Settings settings             = MakeSettings();
        settings.acceptUnknownSenders = accept;
        // Each round gets its own client id for its watcher.
        auto watcher                  = Watcher(accept ? "w1" : "w2");
        StartGateway(settings);
        watcher->WaitFor("zt/shop/availability", "online");
        m360sim::StandardDatagram stranger;
        stranger.code      = 0x2106;
        stranger.device.ip = {10, 9, 9, 9};
        m360sim::StandardDatagram known;
        known.code = 0x2105;
        // The stranger goes first, so it has been handled by the time the known alarm appears on
        // zt/shop/alarm.
        ASSERT_TRUE(sim.SendDatagram(m360sim::BuildDatagram(stranger)));
        ASSERT_TRUE(sim.SendDatagram(m360sim::BuildDatagram(known)));
        // Datagrams are taken in order: once the known one is out, the stranger was judged.
        watcher->WaitFor([](const Received &r) { return r.topic == "zt/shop/alarm"; });
        const auto rows = LoggedAlarms();
        if (accept) {
            // An accepted stranger is published on the gateway-wide zt/alarm topic with an empty
            // module and its address as text.
            const Received r = watcher->WaitFor([](const Received &m) { return m.topic == "zt/alarm"; });
            EXPECT_EQ(Json(r)["texts"]["deviceIp"], "10.9.9.9");
            EXPECT_EQ(Json(r)["module"], "");
            ASSERT_EQ(rows.size(), 2u);
            EXPECT_EQ(gateway->DroppedUnknownSenders(), 0u);
        } else {
            // When dropping, only the known alarm is logged, the counter reads 1, and the log
            // names the address and the running count.
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0].code, 0x2105u);
            EXPECT_EQ(gateway->DroppedUnknownSenders(), 1u);
            EXPECT_NE(logText.Text().find("dropped an alarm from 10.9.9.9, not a configured module (1 so far)"),
                      std::string::npos);
        }
    }
}

// Authentication replaces SetUp without calling GatewayRig::SetUp: it starts only its own broker,
// which wants user gate, and the simulator. securedDir is declared before secured, so the folder
// exists when the broker member is built.
class Authentication : public GatewayRig {
protected:
    void SetUp() override {
        secured.Start();
        ASSERT_TRUE(sim.Start());
    }
    test::TempDir securedDir;
    MosquittoBroker secured{securedDir.Path(), "gate", "pa55word"};
};

TEST_F(Authentication, RightPasswordConnectsWrongOneIsRefusedAndNeverLogged) {
    Settings settings        = MakeSettings();
    settings.broker.port     = secured.Port();
    settings.broker.username = "gate";
    settings.broker.password = "wrong-pa55";
    StartGateway(settings);
    // Waiting for the refusal line ensures the wrong password was really tried before the gateway
    // is stopped.
    logText.WaitFor("the broker refused the connection: Connection Refused: not authorised.");
    gateway.reset();

    // The watcher connects and subscribes before the second start, so it receives the gateway's
    // online message.
    MqttClient watcher(secured.Port(), "watcher", "gate", "pa55word");
    watcher.Subscribe("zt/#");
    settings.broker.password = "pa55word";
    StartGateway(settings);
    watcher.WaitFor("zt/availability", "online");
    gateway.reset();
    // pa55 is common to the wrong and the right password, so this one search covers both.
    EXPECT_EQ(logText.Text().find("pa55"), std::string::npos);
}

// WriteFile writes text to name inside dir and returns the full path. The temporary ofstream is
// flushed and closed at the end of its statement, so the file is complete when the path is used.
std::string WriteFile(const TempDir &dir, const std::string &name, const std::string &text) {
    const std::string path = dir.File(name);
    std::ofstream(path) << text;
    return path;
}

// Each case runs RunZalgate in this process with string streams, then checks the exit status and
// the full text written to stdout and to stderr.
TEST(CommandLine, CheckHelpAndBrokenConfigurations) {
    TempDir dir;
    const std::string good   = WriteFile(dir, "good.toml",
                                         "[gateway]\ndisarm_code = \"1234\"\n[[module]]\nid = \"a\"\n"
                                           "address = \"127.0.0.1\"\n");
    // alarm_port is a string on the file's third line, which is where the :3: in the expected
    // error comes from.
    const std::string broken = WriteFile(dir, "broken.toml", "[gateway]\ndisarm_code = \"1234\"\nalarm_port = \"x\"\n");
    const std::string missing = dir.File("missing.toml");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        {{"--check", "--config", good}, 0, good + ": ok, 1 modules\n", ""},
        {{"--check", "--config", broken},
         2,
         "",
         "zalgate: " + broken + ":3: [gateway] `alarm_port` must be a whole number\n"},
        {{"--config", broken}, 2, "", "zalgate: " + broken + ":3: [gateway] `alarm_port` must be a whole number\n"},
        {{"--check", "--config", missing},
         2,
         "",
         "zalgate: " + missing + ": cannot be read: No such file or directory\n"},
        {{"--check"}, 2, "", "zalgate: --config FILE is required (see --help)\n"},
        {{"--config"}, 2, "", "zalgate: --config needs a file (see --help)\n"},
        {{"--config", good, "--verbose"}, 2, "", "zalgate: unknown argument \"--verbose\" (see --help)\n"},
    };
    for (const Case &c : cases) {
        // argv[0] is the program name, as on a real command line. The other entries point into
        // c.args, which outlives the call.
        std::vector<const char *> argv = {"zalgate"};
        for (const auto &a : c.args) argv.push_back(a.c_str());
        std::ostringstream out, err;
        EXPECT_EQ(RunZalgate(static_cast<int>(argv.size()), argv.data(), out, err), c.status);
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), c.err);
    }
    std::ostringstream out, err;
    const char *help[] = {"zalgate", "--help"};
    EXPECT_EQ(RunZalgate(2, help, out, err), 0);
    EXPECT_NE(out.str().find("Usage: zalgate --config FILE [--check]"), std::string::npos);
    // The installed document, not a path in the sources.
    EXPECT_NE(out.str().find("Documentation: /"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("/share/doc/zalgate/gateway.md\n"), std::string::npos) << out.str();
}

// --check opens what the configuration names as the run will, and names
// the first file it cannot use.
TEST(CommandLine, CheckOpensTheLogFolderAndTheTlsFiles) {
    TempDir dir;
    // The adjacent string literals join at compile time before dir.Path() is appended. The script
    // must exit 0 so that the certificate files used below exist.
    const std::string command = "bash '" ZALGATE_TEST_SOURCE_DIR "/make_test_certs.sh' '" + dir.Path() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string ca = dir.File("trusted-ca.pem"), cert = dir.File("broker.pem"), key = dir.File("broker.key");
    const std::string missing = dir.File("missing.pem");
    const std::string folder  = dir.File("a-folder"); // opens, but does not read
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    // text.pem can be read but holds no PEM data, which exercises the parse error rather than the
    // open error.
    const std::string text = WriteFile(dir, "text.pem", "not a certificate\n");
    struct Case {
        std::string database, ca, cert, key;
        std::string err; // the start of the error; empty: the check passes
    };
    const std::string db = dir.File("alarms.db");
    // The cases are: all files valid; a CA with no client pair; each TLS file missing, a folder,
    // or of the wrong kind (the key given as a certificate, a certificate given as a key, another
    // CA's key); a database folder that does not exist; and a database path that is a folder.
    const Case cases[]   = {
          {db, ca, cert, key, ""},
          {db, ca, "", "", ""},
          {db, missing, cert, key, missing + ": [broker.tls] `ca_file` cannot be read: No such file or directory\n"},
          {db, ca, missing, key, missing + ": [broker.tls] `cert_file` cannot be read: No such file or directory\n"},
          {db, ca, cert, missing, missing + ": [broker.tls] `key_file` cannot be read: No such file or directory\n"},
          {db, folder, cert, key, folder + ": [broker.tls] `ca_file` cannot be read: Is a directory\n"},
          {db, ca, folder, key, folder + ": [broker.tls] `cert_file` cannot be read: Is a directory\n"},
          {db, ca, cert, folder, folder + ": [broker.tls] `key_file` cannot be read: Is a directory\n"},
          {db, text, cert, key, text + ": [broker.tls] `ca_file` holds no usable certificate"},
          {db, ca, key, key, key + ": [broker.tls] `cert_file` holds no usable certificate"},
          {db, ca, cert, cert, cert + ": [broker.tls] `key_file` holds no usable private key"},
          {db, ca, cert, dir.File("other-ca.key"),
           dir.File("other-ca.key") + ": [broker.tls] `key_file` holds no usable private key"},
          {dir.File("gone/alarms.db"), ca, cert, key,
           dir.File("gone") + ": the folder of [gateway] `database` does not exist\n"},
          {folder, ca, cert, key, folder + ": [gateway] `database` cannot be written: Is a directory\n"},
    };
    for (const Case &c : cases) {
        std::string toml = "[gateway]\ndisarm_code = \"1234\"\ndatabase = \"" + c.database +
                           "\"\n[broker.tls]\nca_file = \"" + c.ca + "\"\n";
        // The cert and key lines are written only together; an empty cert leaves both out, which
        // is the CA-only case.
        if (!c.cert.empty()) toml += "cert_file = \"" + c.cert + "\"\nkey_file = \"" + c.key + "\"\n";
        toml += "[[module]]\nid = \"a\"\naddress = \"127.0.0.1\"\n";
        // Every iteration overwrites the same tls.toml, so config names the current case.
        const std::string config = WriteFile(dir, "tls.toml", toml);
        SCOPED_TRACE(toml);
        const char *argv[] = {"zalgate", "--check", "--config", config.c_str()};
        std::ostringstream out, err;
        const int status = RunZalgate(4, argv, out, err);
        if (c.err.empty()) {
            EXPECT_EQ(status, 0) << err.str();
            EXPECT_EQ(out.str(), config + ": ok, 1 modules\n");
        } else {
            EXPECT_EQ(status, 2);
            // rfind with position 0 is a prefix test. The certificate errors end in detail the
            // cases do not spell out, so their expected text has no newline.
            EXPECT_EQ(err.str().rfind("zalgate: " + c.err, 0), 0u) << err.str();
            EXPECT_EQ(out.str(), "");
        }
    }
    // The check creates nothing.
    EXPECT_NE(access(db.c_str(), F_OK), 0);
}

} // namespace
} // namespace zalgate::test
