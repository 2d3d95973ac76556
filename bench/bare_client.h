// The baseline client: a bare blocking TCP socket with TCP_NODELAY that sends
// a prepared request frame and reads one reply frame, and nothing else.
#pragma once

#include <cstdint>
#include <vector>

namespace bench {

class BareClient {
public:
    BareClient() = default;
    ~BareClient();
    BareClient(const BareClient &)            = delete;
    BareClient &operator=(const BareClient &) = delete;

    bool Connect(uint16_t port); // 127.0.0.1
    // Sends `request` and reads the reply header and body; false on any failure.
    bool Exchange(const std::vector<uint8_t> &request);

private:
    int fd_                     = -1;
    std::vector<uint8_t> reply_ = std::vector<uint8_t>(0x8400);
};

// The request a session sends for `command` with no payload: 24 bytes.
std::vector<uint8_t> PlainRequest(uint32_t command);

} // namespace bench
