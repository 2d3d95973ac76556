// The requests the native simulator received, as it logs them one line each
// ("CMD_PROGRAM_DATA seq=4 payload=10: 01 00 ff ..."), read from the file
// that scripts/test-windows.sh names in ZAL_SIM_LOG: what a dialog sent,
// seen where the module received it.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace wintest {

struct LoggedRequest {
    std::string command; // "CMD_PROGRAM_DATA"
    std::vector<uint8_t> payload;
    bool operator==(const LoggedRequest &) const = default;
};
void PrintTo(const LoggedRequest &request, std::ostream *os);

// The simulator answers only after it logged a request, so a call that
// returned is in the log.
class SimulatorLog {
public:
    // Marks the log's end: Since() gives what comes after.
    SimulatorLog();
    // False when ZAL_SIM_LOG names no readable file.
    bool Readable() const;
    std::vector<LoggedRequest> Since() const;

private:
    std::string path_;
    std::streamoff mark_ = 0;
};

} // namespace wintest
