// One request frame as the simulated module received it. Pure.
#pragma once

#include <cstdint>
#include <vector>

namespace m360sim {

struct Request {
    std::vector<uint8_t> raw; // the whole frame, header included, as received
    int cipherMode      = 0;  // header byte 3
    uint32_t bodyLength = 0;  // as announced by the header
    uint32_t sequence   = 0;
    uint32_t command    = 0;
    uint16_t status     = 0; // the status field of the request's body head
    // Decoded body after the 16-byte head. In cipher mode 1 this includes the
    // padding: the frame does not say where the payload ends.
    std::vector<uint8_t> payload;
};

// Decodes a complete frame (header plus a body of at least 16 bytes).
Request DecodeRequest(std::vector<uint8_t> raw);

} // namespace m360sim
