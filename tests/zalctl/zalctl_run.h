// Running zalctl in-process, and loopback helpers for its tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RunResult {
    int status;
    std::string out;
    std::string err;
};

// Runs zalctl with these arguments (without the program name).
RunResult RunZalctl(const std::vector<std::string> &args);

// The same against a module at 127.0.0.1:port.
RunResult RunAgainst(std::uint16_t port, const std::vector<std::string> &args);

// A UDP port that was free a moment ago.
std::uint16_t FreeUdpPort();
