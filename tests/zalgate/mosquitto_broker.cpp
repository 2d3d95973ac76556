#include "mosquitto_broker.h"

#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "child_process.h"

namespace zalgate::test {

int FreePort(int type) {
    const int fd = socket(AF_INET, type, 0);
    sockaddr_in a{};
    a.sin_family      = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size    = sizeof a;
    if (bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr *>(&a), &size) != 0) {
        close(fd);
        throw std::runtime_error("no free port");
    }
    close(fd);
    return ntohs(a.sin_port);
}

namespace {

// The listener and what every broker of the tests shares.
void WriteCommon(std::ofstream &conf, int port, const std::string &dir) {
    conf << "listener " << port << " 127.0.0.1\n"
         << "persistence true\npersistence_location " << dir << "/\n"
         << "log_dest stderr\n"
         // A test's subscriber must get every message of a burst however slowly
         // it reads (a sanitizer build, a loaded machine): the broker would
         // otherwise drop what passes its default queue of 1 000 per client.
         << "max_queued_messages 0\n"
         // Run as whoever runs the test (as root it would switch to "mosquitto",
         // who cannot write the test's folder).
         << "user " << getpwuid(getuid())->pw_name << "\n";
}

} // namespace

MosquittoBroker::MosquittoBroker(const std::string &dir, const std::string &user, const std::string &password)
    : config_(dir + "/mosquitto.conf"), port_(FreePort(SOCK_STREAM)) {
    std::ofstream conf(config_);
    WriteCommon(conf, port_, dir);
    if (user.empty()) {
        conf << "allow_anonymous true\n";
    } else {
        const std::string passwords = dir + "/passwords";
        conf << "allow_anonymous false\npassword_file " << passwords << "\n";
        // The file is written by the broker's own tool, as a user would.
        const std::string command = "mosquitto_passwd -b -c '" + passwords + "' '" + user + "' '" + password + "'";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("mosquitto_passwd failed");
    }
}

MosquittoBroker::MosquittoBroker(const std::string &dir, const BrokerTls &tls)
    : config_(dir + "/mosquitto.conf"), port_(FreePort(SOCK_STREAM)) {
    std::ofstream conf(config_);
    WriteCommon(conf, port_, dir);
    conf << "allow_anonymous true\ncafile " << tls.caFile << "\ncertfile " << tls.certFile << "\nkeyfile "
         << tls.keyFile << "\n";
}

MosquittoBroker::~MosquittoBroker() { Stop(); }

void MosquittoBroker::Start() {
    const char *argv[] = {"mosquitto", "-c", config_.c_str(), nullptr};
    int stderrRead     = -1;
    pid_               = SpawnWithStderrPipe(argv, stderrRead);
    if (pid_ < 0) throw std::runtime_error("cannot start mosquitto (is it installed?)");
    FILE *log = fdopen(stderrRead, "r");
    char line[512];
    bool running = false;
    std::string seen;
    while (!running && std::fgets(line, sizeof line, log) != nullptr) {
        seen += line;
        running = std::string(line).find(" running") != std::string::npos;
    }
    drain_ = std::thread([log] {
        char rest[512];
        while (std::fgets(rest, sizeof rest, log) != nullptr) {
        }
        std::fclose(log);
    });
    if (!running) {
        Stop();
        throw std::runtime_error("mosquitto did not start:\n" + seen);
    }
}

void MosquittoBroker::Stop() {
    if (pid_ > 0) {
        // A SIGTERM that comes between the "running" line and the start of
        // the broker's loop is forgotten: ask again until it ends.
        const int exited = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
        for (int attempt = 0; attempt < 20; ++attempt) {
            kill(pid_, SIGTERM);
            pollfd fd{exited, POLLIN, 0};
            if (exited < 0 || poll(&fd, 1, 500) > 0) break;
        }
        if (exited >= 0) close(exited);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    if (drain_.joinable()) drain_.join();
}

} // namespace zalgate::test
