// Deliberate misbehaviour of the simulated module, for tests of the client.
#pragma once

#include <cstdint>
#include <vector>

namespace m360sim {

enum class FaultKind {
    Status,   // reply with `status` and no payload; the module does not act
    Late,     // act and reply normally after `delayMs`
    Silent,   // act, but send no reply (the connection stays open)
    Drip,     // act and send the normal reply one byte at a time, `delayMs` apart (1 ms if 0)
    ZeroBody, // reply with a header announcing 0 body bytes and nothing else
    HugeBody, // reply with a header announcing kHugeBodyLength bytes, then send them all
    Close,    // close the connection instead of replying
    Reset,    // reset the connection (linger 0, then close) instead of replying
    Raw,      // send `raw` verbatim as the reply
    Twice,    // act and send the normal reply, then the same reply again after `delayMs`
};

struct Fault {
    FaultKind kind;
    uint16_t status          = 0;
    int delayMs              = 0;
    std::vector<uint8_t> raw = {};
};

// More than a client's frame buffer of 0x8400 bytes can hold.
constexpr uint32_t kHugeBodyLength = 0x9000;

// Whether the module carries out the request despite the fault (the reply is
// late, slow or lost) rather than refusing it.
bool FaultLetsModuleAct(FaultKind kind);

} // namespace m360sim
