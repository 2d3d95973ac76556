// m360sim: an M360N module on this machine, for trying the kit by hand.
#include <csignal>
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "command_names.h"
#include "frame_codec.h"
#include "m360sim/simulator.h"

// Parses the options, configures the simulator and starts it, then parks the main thread in
// sigwait until SIGINT or SIGTERM arrives and stops it.
int main(int argc, char **argv) {
    uint16_t port           = 3721;
    std::string bind        = "127.0.0.1";
    std::string versionText = m360sim::kDefaultVersionText;
    std::string alarmHost   = "127.0.0.1";
    uint16_t alarmPort      = m360sim::kDefaultAlarmPort;
    // 0 keeps periodic status reports off; CLI11 rejects negative values.
    int statusEvery         = 0;
    int32_t deviceNo        = 1;
    bool noEvents           = false;
    bool quiet              = false;

    CLI::App app{"Simulated M360N alarm-interface module: answers command frames over TCP "
                 "and sends alarm datagrams over UDP to a loopback address.\n"
                 "Event alarms (arm, disarm, bypass, alarm clear, programming enter, alarm "
                 "output) are sent by default; status reports only with --status-every."};
    app.add_option("--port", port, "TCP port to listen on (0 = any free port)")->capture_default_str();
    app.add_option("--bind", bind, "IPv4 address to listen on")->capture_default_str();
    app.add_option("--version-text", versionText, "Text the module gives as its version")->capture_default_str();
    app.add_option("--alarm-host", alarmHost, "Where alarm datagrams go; loopback (127.x.x.x) only")
        ->capture_default_str();
    app.add_option("--alarm-port", alarmPort, "UDP port alarm datagrams go to")
        ->capture_default_str()
        ->check(CLI::Range(1, 65535));
    app.add_option("--status-every", statusEvery, "Send the three status reports every SECONDS (0 = never)")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    app.add_option("--device-no", deviceNo, "Device number carried by every datagram")->capture_default_str();
    app.add_flag("--no-events", noEvents, "Do not send alarm datagrams for commands");
    app.add_flag("-q,--quiet", quiet, "Do not print a line per request");
    CLI11_PARSE(app, argc, argv);

    m360sim::Simulator sim;
    // A host that the simulator rejects ends the program with status 2 before anything starts.
    if (!sim.SetAlarmTarget(alarmPort, alarmHost.c_str())) {
        std::fprintf(stderr, "m360sim: --alarm-host must be a loopback address (127.x.x.x), not %s\n",
                     alarmHost.c_str());
        return 2;
    }
    sim.SetVersionPayload({versionText.begin(), versionText.end()});
    sim.SetDeviceNumber(deviceNo);
    sim.SetEventAlarms(!noEvents);
    if (!quiet) {
        // The payload's bytes too: what a dialog sent can be read from the log.
        sim.SetRequestObserver([](const m360sim::Request &r) {
            std::string bytes;
            for (uint8_t byte : r.payload) {
                char hex[4];
                // Four bytes fit a space, two hex digits and the terminator.
                std::snprintf(hex, sizeof hex, " %02x", unsigned(byte));
                bytes += hex;
            }
            // A log-in's user name and password stay out of the log.
            if (r.command == zal::frame::CMD_LOGIN) bytes = " (not shown)";
            std::printf("%s seq=%u payload=%zu:%s\n", m360sim::CommandName(r.command).c_str(), unsigned(r.sequence),
                        r.payload.size(), bytes.c_str());
            std::fflush(stdout);
        });
    }

    // Block the stop signals before any thread starts, then wait for them here.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads created later inherit this mask, so the signals stay pending for sigwait instead of
    // going to a worker thread.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // A listen failure exits with status 1, distinct from the alarm-host error.
    if (!sim.Start(port, bind.c_str())) {
        std::fprintf(stderr, "m360sim: cannot listen on %s:%u\n", bind.c_str(), unsigned(port));
        return 1;
    }
    // Seconds become milliseconds; e.g. --status-every 5 gives 5000.
    if (statusEvery > 0) sim.StartStatusReports(statusEvery * 1000);
    // sim.Port() is printed rather than port, so --port 0 shows the port actually bound.
    std::printf("m360sim listening on %s:%u, alarms to %s:%u\n", bind.c_str(), unsigned(sim.Port()), alarmHost.c_str(),
                unsigned(alarmPort));
    std::fflush(stdout);

    int signal = 0;
    // Returns once either blocked signal is pending; which one it was is not used.
    sigwait(&stopSignals, &signal);
    sim.Stop();
    std::printf("m360sim stopped\n");
    return 0;
}
