/*
 * Runs zalctl in the test process: arguments become an argv behind a fixed program name, and
 * stdout and stderr are caught in string streams returned with the exit status. RunAgainst adds
 * the loopback address and port. FreeUdpPort binds loopback to port 0 and returns the port the
 * system chose.
 */
#include "zalctl_run.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sstream>

#include "zalctl.h"

RunResult RunZalctl(const std::vector<std::string> &args) {
    std::vector<const char *> argv{"zalctl"};
    // The c_str pointers stay valid for the call, because args outlives it.
    for (const std::string &a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    const int status = zalctl::RunZalctl(static_cast<int>(argv.size()), argv.data(), out, err);
    return {status, out.str(), err.str()};
}

RunResult RunAgainst(std::uint16_t port, const std::vector<std::string> &args) {
    std::vector<std::string> all{"-a", "127.0.0.1", "-p", std::to_string(port)};
    all.insert(all.end(), args.begin(), args.end());
    return RunZalctl(all);
}

std::uint16_t FreeUdpPort() {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family      = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}
