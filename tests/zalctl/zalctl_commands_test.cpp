// zalctl's module commands against the simulator on loopback, in-process.
#include <gtest/gtest.h>

#include <cstring>

#include "m360sim/simulator.h"
#include "zalctl_run.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class ZalctlAgainstSim : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sim.Start()); }
    RunResult Run(const std::vector<std::string> &args) { return RunAgainst(sim.Port(), args); }

    m360sim::Simulator sim;
};

// Copies the record's object bytes, padding included. The payload comparison that uses it holds
// only if the struct's layout in memory equals what zalctl sends.
template <typename Record> Bytes BytesOf(const Record &r) {
    const auto *p = reinterpret_cast<const std::uint8_t *>(&r);
    return Bytes(p, p + sizeof r);
}

bool Contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// Command numbers and payloads are written out literally: they are the wire
// contract, not something to take from the code under test.
TEST(ZalctlCommands, EachCommandSendsItsExactRecord) {
    // Worked examples: "host" encodes as 0 and "module" as 1 in four bytes, and "0" is accepted as
    // host. Bypass sends two bytes (target, zone). Program data pads the eight given bytes with
    // two zeros. A plain factory-reset sends 1, while --network sends 0.
    const struct {
        std::vector<std::string> args;
        std::uint32_t command;
        Bytes payload;
    } cases[] = {
        {{"arm", "host"}, 1, {0, 0, 0, 0}},
        {{"arm", "module"}, 1, {1, 0, 0, 0}},
        {{"disarm", "module"}, 2, {1, 0, 0, 0}},
        {{"disarm", "0"}, 2, {0, 0, 0, 0}},
        {{"bypass", "host", "16"}, 3, {0, 16}},
        {{"bypass", "module", "8"}, 3, {1, 8}},
        {{"reset"}, 4, {}},
        {{"program", "enter"}, 5, {}},
        {{"program", "data", "1", "2", "3", "4", "5", "6", "7", "255"}, 6, {1, 2, 3, 4, 5, 6, 7, 255, 0, 0}},
        {{"program", "exit"}, 7, {}},
        {{"clear-alarm", "host"}, 8, {0, 0, 0, 0}},
        {{"factory-reset"}, 16, {1, 0, 0, 0}},
        {{"factory-reset", "--network"}, 16, {0, 0, 0, 0}},
        {{"output", "16", "on"}, 17, {16, 1}},
        {{"output", "3", "off"}, 17, {3, 0}},
        {{"reboot"}, 20, {}},
    };
    for (const auto &c : cases) {
        // A new simulator for each case, so Requests() holds only this command's request and not
        // those of earlier cases.
        m360sim::Simulator sim;
        ASSERT_TRUE(sim.Start());
        const RunResult r      = RunAgainst(sim.Port(), c.args);
        // Labels a failure with the first one or two words, for example "bypass host".
        const std::string what = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
        EXPECT_EQ(r.status, 0) << what << ": " << r.err;
        EXPECT_EQ(r.out, "ok\n") << what;
        const auto requests = sim.Requests();
        ASSERT_EQ(requests.size(), 1u) << what;
        // Every command is expected with cipher mode 0.
        EXPECT_EQ(requests[0].cipherMode, 0) << what;
        EXPECT_EQ(requests[0].command, c.command) << what;
        EXPECT_EQ(requests[0].payload, c.payload) << what;
    }
}

// Set must read the record (command 12) before writing it (command 9), so fields not given keep
// the values the module had.
TEST_F(ZalctlAgainstSim, SetNetworkReadsFirstAndChangesOnlyTheGivenFields) {
    const NetworkPara before = sim.Network();
    const RunResult set      = Run({"set", "network", "--ip", "127.0.0.2", "--remote-port", "5000"});
    ASSERT_EQ(set.status, 0) << set.err;

    const auto requests = sim.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].command, 12u); // read
    EXPECT_EQ(requests[1].command, 9u);  // write
    // The expected write is the record as read, with only two fields replaced: the IP in bytes 0-3
    // and the remote port in bytes 24-25. 5000 is 0x1388, stored low byte first.
    Bytes expected = BytesOf(before);
    const Bytes ip{127, 0, 0, 2};
    std::copy(ip.begin(), ip.end(), expected.begin());
    expected[24] = 0x88; // 5000, little-endian
    expected[25] = 0x13;
    EXPECT_EQ(requests[1].payload, expected);

    // Get also prints fields that set cannot change, such as mac, with the simulator's values.
    const RunResult get = Run({"get", "network"});
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, "ip: 127.0.0.2\nmask: 255.255.255.0\ngateway: 192.168.78.1\nport: 3721\n"
                       "mac: 02:4d:33:36:30:01\nremote-ip: 192.168.78.100\nremote-port: 5000\n");
    EXPECT_EQ(set.out, get.out); // set shows what it wrote
}

// Options not given keep their stored values in the later get: zone 8 stays 24h and output 1 stays
// 180. --host-type maple is printed back as 枫叶, and "1,8" is printed as "1, 8".
TEST_F(ZalctlAgainstSim, GetAlarmHostAfterSet) {
    const RunResult set = Run({"set", "alarm-host", "--host-code", "654321", "--operation-code", "98", "--zone-type",
                               "2=delayed", "--zone-type", "3=none", "--output-delay", "16=3600", "--host-type",
                               "maple", "--buzzer", "off", "--nc-inputs", "1,8"});
    ASSERT_EQ(set.status, 0) << set.err;
    const RunResult get = Run({"get", "alarm-host"});
    ASSERT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, "host-code: 654321\n"
                       "operation-code: 98\n"
                       "alarm-link: on\n"
                       "host-address: 0\n"
                       "module-address: 1\n"
                       "nc-inputs: 1, 8\n"
                       "host-type: 枫叶\n"
                       "upload-interval: 30\n"
                       "zone-type: 1=instant, 2=delayed, 3=none, 4=instant, 5=instant, 6=instant, 7=instant, 8=24h\n"
                       "delay-time: 30\n"
                       "buzzer: off\n"
                       "mode: A\n"
                       "fault-upload: on\n"
                       "output-delay: 1=180, 2=0, 3=0, 4=0, 5=0, 6=0, 7=0, 8=0, 9=0, 10=0, 11=0, 12=0, 13=0, "
                       "14=0, 15=0, 16=3600\n");
    // The operation code "98" is stored as one byte per digit, 9 and 8, with 0x7F in the six
    // unused places.
    const AlarmHostPara stored = sim.AlarmHost();
    const std::uint8_t op[8]   = {9, 8, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F};
    EXPECT_EQ(std::memcmp(stored.operationCode, op, 8), 0);
}

TEST_F(ZalctlAgainstSim, GetSerialAfterSet) {
    // Only baud and parity are given; port type, data bits and stop bits come back unchanged.
    ASSERT_EQ(Run({"set", "serial", "--baud", "19200", "--parity", "even"}).status, 0);
    const RunResult get = Run({"get", "serial"});
    EXPECT_EQ(get.out, "port-type: RS485\nbaud: 19200\ndata-bits: 8\nparity: even\nstop-bits: 1\n");
}

// Each command changes what get shows: arm host gives host-armed yes, bypass module 3 gives
// module-bypass 3, and outputs 2 and 9 on give relays-on 2, 9.
TEST_F(ZalctlAgainstSim, StateVersionAndRelaysFollowCommands) {
    ASSERT_EQ(Run({"arm", "host"}).status, 0);
    ASSERT_EQ(Run({"bypass", "module", "3"}).status, 0);
    ASSERT_EQ(Run({"output", "2", "on"}).status, 0);
    ASSERT_EQ(Run({"output", "9", "on"}).status, 0);
    EXPECT_EQ(Run({"get", "state"}).out, "host-armed: yes\nmodule-armed: no\nhost-bypass: none\nmodule-bypass: 3\n"
                                         "host-alarm: none\nmodule-alarm: none\nhost-fault: none\nprogramming: no\n"
                                         "comm-state: normal\n");
    EXPECT_EQ(Run({"get", "relays"}).out, "relays-on: 2, 9\n");
    EXPECT_EQ(Run({"get", "version"}).out, "version: M360N V1.0.0\n");
}

// A module status ends the run with exit status 1, nothing on stdout, and the status in words on
// stderr after the "zalctl: " prefix.
TEST_F(ZalctlAgainstSim, ModuleStatusIsAFailureInWords) {
    sim.FailNext({m360sim::FaultKind::Status, 5});
    const RunResult r = Run({"arm", "host"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "zalctl: the module answered status 5\n");
}

// The SDK answers -1 for these as for a time-out, but at once: naming the
// time-out would send the user looking for the wrong cause.
TEST(ZalctlModuleEndsExchange, IsNotReportedAsNoReply) {
    // Each fault kind gets a fresh simulator so an earlier fault cannot leak into the next. The
    // fault comes at once, so the elapsed time picks the "ended" wording rather than the time-out.
    for (const m360sim::FaultKind kind :
         {m360sim::FaultKind::Close, m360sim::FaultKind::Reset, m360sim::FaultKind::ZeroBody}) {
        m360sim::Simulator sim;
        ASSERT_TRUE(sim.Start());
        sim.FailNext({kind});
        const RunResult r = RunAgainst(sim.Port(), {"get", "state"});
        // int(kind) names the fault kind that failed.
        EXPECT_EQ(r.status, 1) << int(kind);
        EXPECT_EQ(r.out, "") << int(kind);
        EXPECT_EQ(r.err, "zalctl: the module closed or reset the connection, or its reply was empty or cut short "
                         "(SDK result -1)\n")
            << int(kind);
    }
}

// Silent makes the run wait out the SDK's time-out, so this test takes about 5 s. The elapsed time
// then selects the time-out text.
TEST_F(ZalctlAgainstSim, SilentModuleTimesOut) {
    sim.FailNext({m360sim::FaultKind::Silent});
    const RunResult r = Run({"reboot"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "zalctl: no reply within 5 s (SDK result -1)\n");
}

// Only the read is failed. A single recorded request shows that set gave up before sending any
// write.
TEST_F(ZalctlAgainstSim, SetStopsWhenTheReadFails) {
    sim.FailCommand(12, {m360sim::FaultKind::Status, 3});
    const RunResult r = Run({"set", "network", "--ip", "127.0.0.2"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "zalctl: the module answered status 3\n");
    const auto requests = sim.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].command, 12u);
}

TEST(ZalctlConnection, NothingListeningIsNotConnected) {
    std::uint16_t port = 0;
    {
        // The simulator is destroyed at the end of this block, so the port it had is closed again
        // by the time zalctl connects.
        m360sim::Simulator gone;
        ASSERT_TRUE(gone.Start());
        port = gone.Port();
    }
    const RunResult r = RunAgainst(port, {"arm", "host"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "zalctl: not connected: no connection to 127.0.0.1 port " + std::to_string(port) + " (SDK result -2)\n");
}

// Argument errors end with exit status 2, whereas module failures end with 1. RunZalctl is called
// directly because some cases leave out -a or give bad values for it.
TEST_F(ZalctlAgainstSim, BadArgumentsAreRefusedBeforeAnythingIsSent) {
    const std::string port = std::to_string(sim.Port());
    const struct {
        std::vector<std::string> args;
        const char *message;
    } cases[] = {
        {{"-a", "10.0.0", "-p", port, "arm", "host"},
         "zalctl: --address: '10.0.0' is not a dotted IPv4 address (four numbers 0-255 separated by dots)\n"},
        {{"-p", port, "arm", "host"}, "zalctl: --address: required: the module's dotted IPv4 address\n"},
        {{"-a", "127.0.0.1", "-p", "70000", "arm", "host"},
         "zalctl: --port: '70000' is not a number in the range 1-65535\n"},
        {{"-a", "127.0.0.1", "-p", port, "bypass", "host", "17"},
         "zalctl: zone on the alarm host: '17' is not a number in the range 1-16\n"},
        {{"-a", "127.0.0.1", "-p", port, "bypass", "module", "9"},
         "zalctl: zone on the module: '9' is not a number in the range 1-8\n"},
        {{"-a", "127.0.0.1", "-p", port, "arm", "panel"}, "zalctl: target: 'panel' is not one of host|module or 0|1\n"},
        {{"-a", "127.0.0.1", "-p", port, "output", "17", "on"},
         "zalctl: channel: '17' is not a number in the range 1-16\n"},
        {{"-a", "127.0.0.1", "-p", port, "program", "data", "1", "2", "3"},
         "zalctl: data: exactly 8 bytes (0-255 each) are needed, got 3\n"},
        {{"-a", "127.0.0.1", "-p", port, "set", "alarm-host", "--host-code", "12345"},
         "zalctl: --host-code: '12345' must be 6 digits (0-9)\n"},
        {{"-a", "127.0.0.1", "-p", port, "set", "alarm-host", "--zone-type", "9=instant"},
         "zalctl: --zone-type: '9' is not a number in the range 1-8\n"},
        {{"-a", "127.0.0.1", "-p", port, "set", "network", "--ip", "127.0.0.2", "--mask", "255.255.255"},
         "zalctl: --mask: '255.255.255' is not a dotted IPv4 address (four numbers 0-255 separated by dots)\n"},
        {{"-a", "127.0.0.1", "-p", port, "set", "network"},
         "zalctl: set network: no field given (see --help for the fields)\n"},
    };
    for (const auto &c : cases) {
        const RunResult r = RunZalctl(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(r.out, "");
    }
    // An empty request list shows that no case reached the module, including those whose address
    // and port were valid.
    EXPECT_TRUE(sim.Requests().empty());
}

// Unknown options, missing words and extra words are all refused with status 2. The message names
// the word at fault. --mac is refused because the field is read-only.
TEST_F(ZalctlAgainstSim, CommandLineErrorsNameTheBadWord) {
    const struct {
        std::vector<std::string> args;
        const char *message;
    } cases[] = {
        {{"--bogus"}, "zalctl: --bogus: unknown option (see --help)\n"},
        {{"--bogus", "arm"}, "zalctl: --bogus: unknown option (see --help)\n"}, // before the missing target
        {{"get", "state", "--bogus=1"}, "zalctl: --bogus: unknown option (see --help)\n"},
        {{"set", "network", "--mac", "x"}, "zalctl: --mac: unknown option (see --help)\n"}, // read-only field
        {{"get", "nosuch"}, "zalctl: get: 'nosuch' is not one of network|alarm-host|serial|state|version|relays\n"},
        {{"get"}, "zalctl: get: one of network|alarm-host|serial|state|version|relays is required\n"},
        {{"set", "version"}, "zalctl: set: 'version' is not one of network|alarm-host|serial\n"},
        {{"program", "leave"}, "zalctl: program: 'leave' is not one of enter|exit|data\n"},
        {{"arm"}, "zalctl: arm: target is required\n"},
        {{"output", "3"}, "zalctl: output: action is required\n"},
        {{"arm", "host", "module"}, "zalctl: arm: 'module' was not expected\n"},
        {{"get", "state", "extra"}, "zalctl: get state: 'extra' was not expected\n"},
        {{"listen", "--count"}, "zalctl: --count: 1 required TEXT missing\n"},
    };
    for (const auto &c : cases) {
        const RunResult r = Run(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(r.out, "");
    }
    // The list of commands grows; its start and the bad word are what matter here.
    const RunResult unknown = Run({"frobnicate"});
    // rfind with position 0 succeeds only at the start, so this checks a prefix. The rest of the
    // list may then grow without breaking the test.
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err.rfind("zalctl: command: 'frobnicate' is not one of arm|disarm|clear-alarm|", 0), 0u)
        << unknown.err;
    EXPECT_TRUE(sim.Requests().empty());
}

// Help exits with 0. The tool's help names every command, a command's help shows its ranges and
// options, and network help omits --mac.
TEST(ZalctlHelp, ForTheToolAndEachCommand) {
    const RunResult tool = RunZalctl({"--help"});
    EXPECT_EQ(tool.status, 0);
    for (const char *command : {"arm", "disarm", "bypass", "reset", "clear-alarm", "program", "factory-reset", "output",
                                "reboot", "get", "set", "listen"}) {
        EXPECT_TRUE(Contains(tool.out, command)) << command;
    }
    const RunResult bypass = RunZalctl({"bypass", "--help"});
    EXPECT_EQ(bypass.status, 0);
    EXPECT_TRUE(Contains(bypass.out, "1-16 on the alarm host, 1-8 on the module"));
    const RunResult set = RunZalctl({"set", "alarm-host", "--help"});
    EXPECT_EQ(set.status, 0);
    EXPECT_TRUE(Contains(set.out, "--zone-type"));
    EXPECT_FALSE(Contains(RunZalctl({"set", "network", "--help"}).out, "--mac"));
}

} // namespace
