/*
 * Encodes and decodes the frame layout. BuildFrame writes the 8-byte header and a 16-byte body
 * head, then the payload and zero padding, and in mode 1 enciphers the body. The reading side
 * takes the body length from the header, deciphers the body in place and parses its head.
 * PayloadFits compares a reply's wire length with what the caller expects.
 */
#include "frame_codec.h"

#include <cstring>

#include "rc5.h"

namespace zal::frame {
namespace {

// Multi-byte fields are little-endian: Put32(p, 0x0B010000) writes the bytes 00 00 01 0B.
void Put16(uint8_t *p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t *p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
uint16_t Get16(const uint8_t *p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t *p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

size_t WireBodyLength(size_t plainLength, int cipherMode) {
    // Mode 1 adds at least one byte before rounding up to 8, so 23 becomes 24 and 24 becomes 32;
    // other modes send the body unpadded.
    return cipherMode == 1 ? (plainLength + 8) / 8 * 8 : plainLength;
}

size_t MaxPayload(size_t capacity, int cipherMode) {
    // With capacity 0x8400 in mode 1, room is 0x83F8, which is already a multiple of 8; minus 1
    // and minus 16, the largest payload is 0x83E7.
    size_t room = capacity - kHeaderSize;
    // In mode 1 the padded body must fit: at least one padding byte.
    return (cipherMode == 1 ? room / 8 * 8 - 1 : room) - kBodyHeadSize;
}

size_t BuildFrame(uint8_t *out, size_t capacity, int cipherMode, uint16_t status, uint32_t sequence, uint32_t command,
                  const void *payload, size_t n) {
    // A payload that is too large returns 0 before anything is written to out.
    if (n > MaxPayload(capacity, cipherMode)) return 0;
    const size_t plain = kBodyHeadSize + n;
    const size_t body  = WireBodyLength(plain, cipherMode);
    uint8_t *b         = out + kHeaderSize;
    Put16(b, kFrameMarker);
    Put16(b + 2, status);
    Put32(b + 4, kFixedWord);
    Put32(b + 8, sequence);
    Put32(b + 12, command);
    if (n) std::memcpy(b + kBodyHeadSize, payload, n);
    // The padding is zeroed before enciphering, so the padded bytes do not depend on earlier
    // buffer contents.
    if (body > plain) std::memset(b + plain, 0, body - plain);
    if (cipherMode == 1) EncipherBuffer(b, body, b);
    out[0] = kMagic0;
    out[1] = kMagic1;
    out[2] = kProtocolByte;
    // The header stays plain, so a reader learns the mode and the body length before deciphering.
    out[3] = uint8_t(cipherMode);
    Put32(out + 4, uint32_t(body));
    return kHeaderSize + body;
}

uint32_t BodyLength(const uint8_t header[kHeaderSize]) { return Get32(header + 4); }

void DecodeBody(uint8_t *body, size_t length, int cipherMode) {
    if (cipherMode == 1) DecipherBuffer(body, length, body);
}

BodyHead ReadBodyHead(const uint8_t *body) {
    return BodyHead{Get16(body), Get16(body + 2), Get32(body + 4), Get32(body + 8), Get32(body + 12)};
}

BodyHead ReadWireBodyHead(const uint8_t *body, int cipherMode) {
    uint8_t head[kBodyHeadSize];
    std::memcpy(head, body, sizeof head);
    DecodeBody(head, sizeof head, cipherMode); // whole blocks: the same bytes as in the whole body
    return ReadBodyHead(head);
}

bool PayloadFits(size_t expected, size_t bodyLength, int cipherMode) {
    if (expected == kAnyPayload) return true;
    if (expected == kSomeRecord) return bodyLength > kBodyHeadSize;
    // A fixed record must match exactly: a 20-byte record in mode 1 needs a 40-byte body (16 + 20
    // = 36, padded to 40).
    return bodyLength == WireBodyLength(kBodyHeadSize + expected, cipherMode);
}

} // namespace zal::frame
