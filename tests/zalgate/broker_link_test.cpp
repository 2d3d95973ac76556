// The link to the broker: retained topics go out once per change, a broker
// that never answers or fails the TLS handshake is tried again with
// back-off and logged once per kind of failure, and alarms published but not
// acknowledged when the connection broke go again on the next connection.
#include <gtest/gtest.h>

#include <map>

#include "broker_relay.h"
#include "frame_codec.h"
#include "gateway_rig.h"
#include "m360sim/datagram.h"
#include "never_accepting.h"

namespace zalgate::test {
namespace {

// Waits until the log holds `count` lines with `part`: the link's attempts.
void AwaitLines(const LogCapture &log, const std::string &part, std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Count(log.Text(), part) < count) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline)
            << "fewer than " << count << " lines with " << part << "\n"
            << log.Text();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

class BrokerLink : public GatewayRig {};

TEST_F(BrokerLink, EveryRetainedTopicGoesOutOncePerChangeAtStartUp) {
    auto watcher = Watcher();
    watcher->Subscribe("homeassistant/#");
    // The module is read before the broker is there: its version, state and
    // availability wait in the gateway for the first connection.
    broker.Stop();
    StartGateway(MakeSettings());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        const auto requests = sim.Requests();
        if (std::any_of(requests.begin(), requests.end(),
                        [](const auto &r) { return r.command == zal::frame::CMD_GET_STATE; }) &&
            sim.WaitForAnswersSent(requests.size(), 0)) {
            break;
        }
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the state was never read";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    broker.Start();
    watcher->WaitFor("zt/shop/availability", "online");
    // A command the gateway answers itself: the link has served the outbox
    // since the connection.
    watcher->Publish("zt/ghost/command", R"({"command": "reset"})");
    watcher->WaitFor([](const Received &r) { return r.topic == "zt/ghost/result"; });

    std::map<std::pair<std::string, std::string>, int> published;
    for (const Received &r : watcher->Messages()) ++published[{r.topic, r.payload}];
    for (const auto &[message, count] : published) EXPECT_EQ(count, 1) << message.first << " " << message.second;
    std::map<std::string, int> perTopic;
    for (const auto &[message, count] : published) perTopic[message.first] += count;
    for (const char *topic : {"zt/availability", "zt/shop/availability", "zt/shop/version", "zt/shop/state"}) {
        EXPECT_EQ(perTopic[topic], 1) << topic;
    }
    EXPECT_EQ(perTopic["homeassistant/alarm_control_panel/gate_shop/panel/config"], 1);
}

TEST_F(BrokerLink, ABrokerThatNeverAnswersIsTriedAgainAndLoggedOnce) {
    Settings settings                     = MakeSettings();
    settings.timings.brokerConnectTimeout = std::chrono::milliseconds(200);
    broker.Stop();
    auto stuck = std::make_unique<NeverAccepting>(false, broker.Port());
    StartGateway(settings);
    AwaitLines(logText, "debug: no connection to the broker", 3);
    EXPECT_EQ(Count(logText.Text(), "warning: no connection to the broker 127.0.0.1:" + std::to_string(broker.Port()) +
                                        ": no answer within 200 ms (trying again)"),
              1u)
        << logText.Text();
    // Once the broker answers, the next attempt connects.
    stuck.reset();
    broker.Start();
    MqttClient watcher(broker.Port(), "late");
    watcher.Subscribe("zt/#");
    watcher.WaitFor("zt/availability", "online");
}

class BrokerTlsLink : public GatewayRig {
protected:
    void SetUp() override {
        GatewayRig::SetUp();
        const std::string command = "bash '" ZALGATE_TEST_SOURCE_DIR "/make_test_certs.sh' '" + certs.Path() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        tlsBroker = std::make_unique<MosquittoBroker>(
            tlsDir.Path(), BrokerTls{certs.File("trusted-ca.pem"), certs.File("broker.pem"), certs.File("broker.key")});
        tlsBroker->Start();
    }
    Settings TlsSettings(const std::string &ca) const {
        Settings s          = MakeSettings();
        s.broker.port       = tlsBroker->Port();
        s.broker.tls.caFile = certs.File(ca);
        return s;
    }
    TempDir certs;
    TempDir tlsDir;
    std::unique_ptr<MosquittoBroker> tlsBroker;
};

TEST_F(BrokerTlsLink, AnUntrustedCertificateIsLoggedOnceTheRightCaConnects) {
    StartGateway(TlsSettings("other-ca.pem"));
    AwaitLines(logText, "debug: no connection to the broker", 3);
    const std::string log = logText.Text();
    EXPECT_EQ(Count(log, "warning: no connection to the broker"), 1u) << log;
    EXPECT_NE(log.find("certificate verify failed"), std::string::npos) << log;
    gateway.reset();

    StartGateway(TlsSettings("trusted-ca.pem"));
    logText.WaitFor("info: connected to the broker 127.0.0.1:" + std::to_string(tlsBroker->Port()));
}

TEST_F(BrokerTlsLink, AMissingTlsFileIsNamed) {
    Settings settings            = TlsSettings("trusted-ca.pem");
    settings.broker.tls.certFile = certs.File("client.pem");
    settings.broker.tls.keyFile  = certs.File("broker.key");
    StartGateway(settings);
    logText.WaitFor("warning: no connection to the broker 127.0.0.1:" + std::to_string(tlsBroker->Port()) +
                    ": TLS file not usable: " + certs.File("client.pem") +
                    ": [broker.tls] `cert_file` cannot be read: No such file or directory (trying again)");
}

// Waits until the broker acknowledged every row of the log.
void AwaitAllMarked(const std::string &database) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!AlarmLog(database).Unsent(0, 100).empty()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "rows never marked";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

TEST_F(BrokerLink, AlarmsPublishedButNotAcknowledgedGoAgainAfterTheConnectionBroke) {
    BrokerRelay relay(broker.Port());
    Settings settings    = MakeSettings();
    settings.broker.port = relay.Port();
    auto watcher         = Watcher();
    StartGateway(settings);
    watcher->WaitFor("zt/shop/availability", "online");
    for (std::uint32_t n = 1; n <= 5; ++n) ASSERT_TRUE(sim.SendDatagram(Numbered(n)));
    watcher->WaitForCount("zt/shop/alarm", 5);
    AwaitAllMarked(database);

    // The broker neither gets nor acknowledges rows 6 to 10; the gateway sent them.
    relay.Hold();
    const std::size_t before = watcher->Messages().size();
    for (std::uint32_t n = 6; n <= 10; ++n) ASSERT_TRUE(sim.SendDatagram(Numbered(n)));
    for (int row = 6; row <= 10; ++row) {
        ASSERT_TRUE(relay.WaitForHeld("\"row\":" + std::to_string(row) + ",")) << "row " << row << " never sent";
    }
    relay.CutAndResume();

    const auto again = watcher->WaitForCount("zt/shop/alarm", 5, before);
    std::vector<std::uint32_t> numbers;
    for (const Received &r : again) numbers.push_back(Json(r)["record"]["extra"]);
    EXPECT_EQ(numbers, (std::vector<std::uint32_t>{6, 7, 8, 9, 10})) << logText.Text();
    AwaitAllMarked(database);
}

} // namespace
} // namespace zalgate::test
