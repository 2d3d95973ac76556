// Building and reading command frames: an 8-byte header ("ZA", protocol byte,
// cipher mode, body length) and a body of a 16-byte head plus payload.
// Pure: no sockets, no allocation. Shared by the session and the simulator.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zal::frame {

constexpr size_t kHeaderSize    = 8;
constexpr size_t kBodyHeadSize  = 16;
constexpr size_t kBufferSize    = 0x8400;      // each frame buffer of a session
constexpr size_t kMaxBody       = kBufferSize; // largest reply body accepted
constexpr uint8_t kMagic0       = 0x5A;        // 'Z'
constexpr uint8_t kMagic1       = 0x41;        // 'A'
constexpr uint8_t kProtocolByte = 0x14;
constexpr uint16_t kFrameMarker = 1;
constexpr uint32_t kFixedWord   = 0x0B010000;

// What a reply with status 0 must carry after its body head: anything (a
// command's reply), a record of any length, or a record of exactly the
// given number of bytes.
constexpr size_t kAnyPayload = 0;
constexpr size_t kSomeRecord = SIZE_MAX;

enum Command : uint32_t {
    CMD_ARM             = 1,
    CMD_DISARM          = 2,
    CMD_BYPASS          = 3,
    CMD_RESET           = 4,
    CMD_PROGRAM_ENTER   = 5,
    CMD_PROGRAM_DATA    = 6,
    CMD_PROGRAM_EXIT    = 7,
    CMD_ALARM_CLEAR     = 8,
    CMD_SET_NETWORK     = 9,
    CMD_SET_ALARMHOST   = 10,
    CMD_GET_NETWORK     = 12,
    CMD_GET_ALARMHOST   = 13,
    CMD_GET_STATE       = 15,
    CMD_FACTORY_RESET   = 16,
    CMD_ALARM_OUTPUT    = 17,
    CMD_SET_SERIAL      = 18,
    CMD_GET_SERIAL      = 19,
    CMD_REBOOT          = 20,
    CMD_GET_RELAY_STATE = 22,
    CMD_KEEPALIVE       = 23,
    CMD_GET_VERSION     = 0xF3,
    CMD_LOGIN           = 0x01000000,
    CMD_LOGOUT          = 0x01000001,
};

struct BodyHead {
    uint16_t marker;
    uint16_t status;
    uint32_t fixed;
    uint32_t sequence;
    uint32_t command;
};

// Body length on the wire: plain, or padded to whole cipher blocks with a
// whole extra block when already aligned (16 -> 24, 20 -> 24, 24 -> 32).
size_t WireBodyLength(size_t plainLength, int cipherMode);

// Largest payload that fits a frame of `capacity` bytes in the given mode.
size_t MaxPayload(size_t capacity, int cipherMode);

// Writes header + body head + payload into `out` and enciphers the body in
// place in mode 1. Returns the frame size, or 0 when it does not fit.
size_t BuildFrame(uint8_t *out, size_t capacity, int cipherMode, uint16_t status, uint32_t sequence, uint32_t command,
                  const void *payload, size_t n);

// Body length announced by a frame header.
uint32_t BodyLength(const uint8_t header[kHeaderSize]);
// Cipher mode byte of a frame header.
inline int HeaderCipherMode(const uint8_t header[kHeaderSize]) { return header[3]; }

// Turns a received body back into plain form, in place (mode 1 deciphers the
// whole blocks only).
void DecodeBody(uint8_t *body, size_t length, int cipherMode);

// Reads the head of a plain body of at least kBodyHeadSize bytes.
BodyHead ReadBodyHead(const uint8_t *body);
// The same of a body still as received (mode 1: enciphered), which is left as it is.
BodyHead ReadWireBodyHead(const uint8_t *body, int cipherMode);

// Whether a reply body of `bodyLength` bytes (as on the wire) carries what
// `expected` (kAnyPayload, kSomeRecord or a record size) asks for.
bool PayloadFits(size_t expected, size_t bodyLength, int cipherMode);

} // namespace zal::frame
