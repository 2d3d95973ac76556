/*
 * Runs zalgate from its command line and turns each outcome into an exit status. Bad arguments or
 * a bad configuration return 2 before anything starts. --check reads and checks the file, and
 * --help prints the usage text. Otherwise a Gateway is started, and the thread blocks on a wake
 * pipe that StopSignals writes to. When the pipe becomes readable the gateway is stopped and 0 is
 * returned.
 */
#include "run_zalgate.h"

#include <poll.h>

#include <cstring>
#include <optional>
#include <string>

#include "config_reader.h"
#include "configured_files.h"
#include "gateway.h"
#include "install_paths.h"
#include "stop_signals.h"
#include "wake_pipe.h"

namespace zalgate {

namespace {

// Exit statuses as kHelp describes them; 0 is returned directly.
constexpr int kFailed   = 1;
constexpr int kBadInput = 2;

constexpr const char *kHelp = "zalgate: the always-on gateway between M360N alarm modules and an MQTT broker.\n"
                              "\n"
                              "Usage: zalgate --config FILE [--check]\n"
                              "\n"
                              "  -c, --config FILE  the configuration (TOML)\n"
                              "      --check        read and check the configuration, then exit\n"
                              "  -h, --help         this text\n"
                              "\n"
                              "Runs until SIGTERM or SIGINT. Exit status: 0 stopped cleanly or the check\n"
                              "passed, 1 the gateway could not run, 2 bad command line or configuration.\n"
                              "\n"
                              "Documentation: " ZALGATE_INSTALLED_DOC "\n";

struct Options {
    std::string config;
    bool check = false;
    bool help  = false;
};

// The options, or the reason they are wrong.
std::optional<Options> ParseOptions(int argc, const char *const *argv, std::string &problem) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-h" || a == "--help") {
            o.help = true;
        } else if (a == "--check") {
            o.check = true;
        } else if (a == "-c" || a == "--config") {
            // For example, "zalgate -c" ends here with the problem "-c needs a file".
            if (i + 1 == argc) {
                problem = a + " needs a file";
                return std::nullopt;
            }
            o.config = argv[++i];
        } else if (a.rfind("--config=", 0) == 0) {
            o.config = a.substr(std::strlen("--config="));
        } else {
            problem = "unknown argument \"" + a + "\"";
            return std::nullopt;
        }
    }
    if (!o.help && o.config.empty()) {
        problem = "--config FILE is required";
        return std::nullopt;
    }
    return o;
}

} // namespace

int RunZalgate(int argc, const char *const *argv, std::ostream &out, std::ostream &err) {
    std::string problem;
    const auto options = ParseOptions(argc, argv, problem);
    if (!options) {
        err << "zalgate: " << problem << " (see --help)\n";
        return kBadInput;
    }
    if (options->help) {
        out << kHelp;
        return 0;
    }
    Settings settings;
    try {
        settings = ReadConfigFile(options->config);
        // The configured files are checked only under --check; a normal start reads the
        // configuration alone.
        if (options->check) CheckConfiguredFiles(settings);
    } catch (const ConfigError &e) {
        err << "zalgate: " << e.what() << "\n";
        return kBadInput;
    }
    if (options->check) {
        out << options->config << ": ok, " << settings.modules.size() << " modules\n";
        return 0;
    }
    Logger logger(err, settings.logLevel);
    zal::tools::WakePipe stop;
    // The signal handling is set up before the gateway starts, so a signal that arrives during
    // start-up is still seen by the poll below.
    zal::tools::StopSignals signals(stop.WriteFd());
    Gateway gateway(std::move(settings), logger);
    try {
        gateway.Start();
    } catch (const std::exception &e) {
        logger.Error(e.what());
        return kFailed;
    }
    // With no timeout, poll returns only when the pipe is readable or on an error such as EINTR,
    // and the loop retries after an error.
    for (;;) {
        pollfd fd{stop.ReadFd(), POLLIN, 0};
        if (poll(&fd, 1, -1) > 0) break;
    }
    logger.Info("stopping");
    gateway.Stop();
    logger.Info("stopped");
    return 0;
}

} // namespace zalgate
