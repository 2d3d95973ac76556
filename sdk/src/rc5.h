// RC5-32/12/16 in electronic-codebook form, as the module uses it for frame bodies.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zal {

// Enciphers `length` bytes (whole 8-byte blocks) from src into dst; returns length.
// Any trailing partial block is left alone.
size_t EncipherBuffer(const uint8_t *src, size_t length, uint8_t *dst);
// Deciphers the whole 8-byte blocks of `length` bytes; trailing bytes are neither
// deciphered nor copied. Returns length.
size_t DecipherBuffer(const uint8_t *src, size_t length, uint8_t *dst);

// A cipher with an explicit key, for tests against published vectors.
class Rc5 {
public:
    explicit Rc5(const uint8_t key[16]);
    void EncipherBlock(const uint8_t in[8], uint8_t out[8]) const;
    void DecipherBlock(const uint8_t in[8], uint8_t out[8]) const;

private:
    uint32_t s_[26];
};

} // namespace zal
