/*
 * Checks the frame builder against fixed bytes and sizes. It covers the layout of a plain frame,
 * where the sequence, command and payload sit, and how a ciphered body is padded. It also checks
 * that a ciphered body deciphers back to the plain one, and that a payload over MaxPayload is
 * refused. Build calls BuildFrame into a kBufferSize buffer and trims the buffer to the returned
 * length, so whole frames can be compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "frame_codec.h"
#include "rc5.h"

namespace {

using namespace zal::frame;

// The payload is taken by value so that the temporary lists in the tests have storage for data().
std::vector<uint8_t> Build(int mode, uint32_t seq, uint32_t cmd, std::vector<uint8_t> payload) {
    std::vector<uint8_t> out(kBufferSize);
    size_t n = BuildFrame(out.data(), out.size(), mode, 0, seq, cmd, payload.data(), payload.size());
    // A refused build returns 0, which leaves an empty vector.
    out.resize(n);
    return out;
}

TEST(FrameCodec, PlainRequestWithoutPayloadIs24Bytes) {
    // An 8-byte header is followed by a 16-byte body head, with every word little-endian. The body
    // length 16 sits at bytes 4 to 7, sequence 7 and command 0x17 in the last two words.
    const std::vector<uint8_t> expected = {
        0x5A, 0x41, 0x14, 0x00, 0x10, 0x00, 0x00, 0x00, // "ZA", protocol, mode 0, body 16
        0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x0B, // marker 1, status 0, fixed word
        0x07, 0x00, 0x00, 0x00, 0x17, 0x00, 0x00, 0x00, // sequence 7, command 23
    };
    EXPECT_EQ(expected, Build(0, 7, CMD_KEEPALIVE, {}));
}

TEST(FrameCodec, PlainArmRequestCarriesItsRecord) {
    // The 4 payload bytes follow the 16-byte head, so the body is 20 bytes and the frame 8 + 20 =
    // 28. From byte 16 on come the sequence low byte first, the command 1 and then the payload.
    auto frame = Build(0, 0x01020304, CMD_ARM, {1, 0, 0, 0});
    ASSERT_EQ(28u, frame.size());
    EXPECT_EQ(20u, BodyLength(frame.data()));
    EXPECT_EQ((std::vector<uint8_t>{0x04, 0x03, 0x02, 0x01, 0x01, 0, 0, 0, 1, 0, 0, 0}),
              std::vector<uint8_t>(frame.begin() + 16, frame.end()));
}

TEST(FrameCodec, CipheredBodiesArePaddedToWholeBlocksPlusOne) {
    struct Case {
        size_t payload;
        uint32_t body;
    } cases[] = {{0, 24}, {1, 24}, {7, 24}, {8, 32}, {4, 24}, {65, 88}};
    for (auto c : cases) {
        auto frame = Build(1, 0, CMD_SET_ALARMHOST, std::vector<uint8_t>(c.payload, 0xAB));
        EXPECT_EQ(c.body, BodyLength(frame.data())) << "payload " << c.payload;
        EXPECT_EQ(8 + c.body, frame.size());
        EXPECT_EQ(1, HeaderCipherMode(frame.data()));
    }
}

TEST(FrameCodec, CipheredBodyDecodesToThePlainOne) {
    std::vector<uint8_t> payload = {9, 8, 7, 6, 5};
    auto plain                   = Build(0, 42, CMD_BYPASS, payload);
    // Same sequence, command and payload in both modes, so the frames differ only by cipher and
    // padding.
    auto sealed                  = Build(1, 42, CMD_BYPASS, payload);
    // The body is enciphered block by block from the start of the body head.
    uint8_t firstBlock[8];
    // The first 8 plain body bytes, enciphered, must equal the sealed frame's first body block.
    // This shows the cipher starts right after the header.
    zal::EncipherBuffer(plain.data() + 8, 8, firstBlock);
    EXPECT_EQ(0, std::memcmp(firstBlock, sealed.data() + 8, 8));
    // Deciphers in place. Only the plain body's length is then compared, so the padding after it
    // is not checked.
    DecodeBody(sealed.data() + 8, sealed.size() - 8, 1);
    EXPECT_TRUE(std::equal(plain.begin() + 8, plain.end(), sealed.begin() + 8));
    BodyHead head = ReadBodyHead(sealed.data() + 8);
    EXPECT_EQ(1, head.marker);
    // The bytes 00 00 01 0B of the fixed word, read little-endian.
    EXPECT_EQ(0x0B010000u, head.fixed);
    EXPECT_EQ(42u, head.sequence);
    EXPECT_EQ(uint32_t(CMD_BYPASS), head.command);
}

TEST(FrameCodec, RefusesAPayloadThatDoesNotFit) {
    std::vector<uint8_t> out(kBufferSize);
    std::vector<uint8_t> big(kBufferSize);
    for (int mode : {0, 1}) {
        // Asked for each mode, because the ciphered body carries padding and the plain one does
        // not.
        size_t max = MaxPayload(kBufferSize, mode);
        EXPECT_GE(max, 33760u) << "mode " << mode;
        // One byte over the limit makes BuildFrame return 0.
        EXPECT_EQ(0u, BuildFrame(out.data(), out.size(), mode, 0, 0, CMD_ARM, big.data(), max + 1));
        // Exactly the limit still builds, and the frame fits the buffer.
        size_t n = BuildFrame(out.data(), out.size(), mode, 0, 0, CMD_ARM, big.data(), max);
        EXPECT_GT(n, 0u);
        EXPECT_LE(n, kBufferSize);
    }
}

} // namespace
