/*
 * Collects the simulator's logged requests that came after this object was made. The constructor
 * records the log file's size; Since() rereads the file from that offset, splits the text into
 * complete lines and keeps each line that Parse accepts. PrintTo lets gtest show a request in
 * failure messages.
 */
#include "simulator_log.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace wintest {
namespace {

// One whole line of the log; false for the simulator's other lines.
bool Parse(const std::string &line, LoggedRequest &request) {
    // Hex bytes follow the first ": ", e.g. "CMD_X seq=1 payload=2: 0a ff" yields command "CMD_X"
    // and payload {10, 255}.
    const std::size_t bytes = line.find(": ");
    if (line.compare(0, 4, "CMD_") != 0 || line.find(" payload=") == std::string::npos) return false;
    std::istringstream in(line);
    in >> request.command;
    request.payload.clear();
    // A request line with no ": " gets an empty payload.
    if (bytes == std::string::npos) return true;
    std::istringstream hex(line.substr(bytes + 2));
    unsigned byte = 0;
    while (hex >> std::hex >> byte) request.payload.push_back(static_cast<uint8_t>(byte));
    return true;
}

} // namespace

void PrintTo(const LoggedRequest &request, std::ostream *os) {
    *os << request.command << " [";
    for (uint8_t byte : request.payload) *os << ' ' << unsigned(byte);
    *os << " ]";
}

SimulatorLog::SimulatorLog() {
    // Without the variable, path_ stays empty, the open fails and mark_ stays 0.
    if (const char *path = std::getenv("ZAL_SIM_LOG")) path_ = path;
    std::ifstream file(path_, std::ios::binary | std::ios::ate);
    // Opening at the end makes tellg() the file's size.
    if (file) mark_ = file.tellg();
}

bool SimulatorLog::Readable() const { return std::ifstream(path_).good(); }

std::vector<LoggedRequest> SimulatorLog::Since() const {
    std::vector<LoggedRequest> requests;
    std::ifstream file(path_, std::ios::binary);
    file.seekg(mark_);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::size_t start = 0;
    // Whole lines only: one being written ends later.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        LoggedRequest request;
        if (Parse(text.substr(start, end - start), request)) requests.push_back(std::move(request));
    }
    return requests;
}

} // namespace wintest
