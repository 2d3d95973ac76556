/*
 * Checks the Rc5 block cipher on one 8-byte block in both directions. It also checks the module's
 * EncipherBuffer and DecipherBuffer: they process whole 8-byte blocks only, leave a trailing
 * partial block unwritten in the output, return the number of bytes processed, and work when
 * source and destination are the same buffer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "rc5.h"

namespace {

TEST(Rc5, PublishedVectorForAllZeroKey) {
    const uint8_t key[16]     = {};
    const uint8_t plain[8]    = {};
    const uint8_t expected[8] = {0x21, 0xA5, 0xDB, 0xEE, 0x15, 0x4B, 0x8F, 0x6D};
    zal::Rc5 cipher(key);
    uint8_t out[8];
    // One block is enciphered and compared with the expected bytes, then deciphered back to the
    // plaintext.
    cipher.EncipherBlock(plain, out);
    EXPECT_EQ(0, std::memcmp(out, expected, 8));
    uint8_t back[8];
    cipher.DecipherBlock(out, back);
    EXPECT_EQ(0, std::memcmp(back, plain, 8));
}

TEST(ModuleCipher, RoundTripsWholeBlocksAndLeavesATailAlone) {
    // 44 bytes are five 8-byte blocks plus a 4-byte tail.
    std::vector<uint8_t> plain(44);
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = uint8_t(i * 7 + 3);
    std::vector<uint8_t> sealed(plain.size(), 0xEE), opened(plain.size(), 0xCC);
    zal::EncipherBuffer(plain.data(), 40, sealed.data());
    EXPECT_NE(0, std::memcmp(sealed.data(), plain.data(), 40));
    // DecipherBuffer is given all 44 bytes, but the four tail bytes are not written and keep their
    // 0xCC fill.
    zal::DecipherBuffer(sealed.data(), 44, opened.data());
    EXPECT_EQ(0, std::memcmp(opened.data(), plain.data(), 40));
    for (size_t i = 40; i < 44; ++i) EXPECT_EQ(0xCC, opened[i]) << "tail byte " << i;
}

// The product key on the same buffer for source and destination. The sealed
// bytes come from a separate RC5 implementation checked against the
// published vector above.
TEST(ModuleCipher, EnciphersAndDeciphersInPlace) {
    using Bytes        = std::vector<uint8_t>;
    const Bytes plain  = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const Bytes sealed = {0xCA, 0x2C, 0x69, 0x97, 0xBE, 0xDD, 0xB1, 0x44,
                          0xE5, 0x29, 0xDC, 0x4F, 0x9F, 0xBF, 0x5B, 0x5E};
    Bytes block        = plain;
    // The return value, 16, is the number of bytes processed.
    EXPECT_EQ(16u, zal::EncipherBuffer(block.data(), block.size(), block.data()));
    EXPECT_EQ(sealed, block);
    EXPECT_EQ(16u, zal::DecipherBuffer(block.data(), block.size(), block.data()));
    EXPECT_EQ(plain, block);
}

} // namespace
