// Request and reply frames laid out byte by byte, independently of the
// frame codec, so that a mistake shared by codec and simulator shows.
#pragma once

#include <cstdint>
#include <vector>

#include "rc5.h"

namespace simtest {

using Bytes = std::vector<uint8_t>;

inline void Append32(Bytes &b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// Marker 1, status, fixed word 00 00 01 0B, sequence, command, payload.
inline Bytes PlainBody(uint32_t sequence, uint32_t command, const Bytes &payload = {}, uint16_t status = 0) {
    Bytes b = {0x01, 0x00, uint8_t(status), uint8_t(status >> 8), 0x00, 0x00, 0x01, 0x0B};
    Append32(b, sequence);
    Append32(b, command);
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

inline Bytes Frame(uint8_t cipherMode, const Bytes &wireBody) {
    Bytes f = {0x5A, 0x41, 0x14, cipherMode};
    Append32(f, uint32_t(wireBody.size()));
    f.insert(f.end(), wireBody.begin(), wireBody.end());
    return f;
}

inline Bytes PlainRequest(uint32_t sequence, uint32_t command, const Bytes &payload = {}) {
    return Frame(0, PlainBody(sequence, command, payload));
}

// Zero-padded to whole blocks with at least one padding byte, then enciphered.
inline Bytes CipherRequest(uint32_t sequence, uint32_t command, const Bytes &payload = {}) {
    Bytes body = PlainBody(sequence, command, payload);
    body.resize((body.size() + 8) / 8 * 8, 0);
    zal::EncipherBuffer(body.data(), body.size(), body.data());
    return Frame(1, body);
}

template <typename Record> Bytes RecordBytes(const Record &r) {
    const auto *p = reinterpret_cast<const uint8_t *>(&r);
    return {p, p + sizeof r};
}

} // namespace simtest
