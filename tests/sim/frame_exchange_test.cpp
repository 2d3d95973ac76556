// The simulator's side of the frame exchange, checked against literal bytes.
#include <gtest/gtest.h>

#include "frame_codec.h"
#include "hand_frames.h"
#include "sim_fixture.h"

namespace simtest {
namespace {

using namespace zal::frame;

// The reply to a plain keepalive is identical to the request. The log parses the header: body
// length 16 from bytes 4–7, sequence 7 from offset 16 and command 0x17 = 23 from offset 20.
TEST_F(SimulatorTest, PlainKeepaliveGetsTheLiteralReplyAndIsLogged) {
    const Bytes request = {0x5A, 0x41, 0x14, 0x00, 0x10, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
                           0x00, 0x00, 0x01, 0x0B, 0x07, 0x00, 0x00, 0x00, 0x17, 0x00, 0x00, 0x00};
    // Marker 1, status 0, fixed word, sequence 7 and command 23 echoed.
    const Bytes reply = {0x5A, 0x41, 0x14, 0x00, 0x10, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
                         0x00, 0x00, 0x01, 0x0B, 0x07, 0x00, 0x00, 0x00, 0x17, 0x00, 0x00, 0x00};
    EXPECT_EQ(Exchange(request, 24), reply);

    // Waits until the log holds the entry before taking a copy with Requests.
    ASSERT_TRUE(sim.WaitForRequests(1, 2000));
    const auto log = sim.Requests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].raw, request);
    EXPECT_EQ(log[0].cipherMode, 0);
    EXPECT_EQ(log[0].bodyLength, 16u);
    EXPECT_EQ(log[0].sequence, 7u);
    EXPECT_EQ(log[0].command, 23u);
    EXPECT_EQ(log[0].status, 0);
    EXPECT_TRUE(log[0].payload.empty());
}

// The header travels in clear and only the body is enciphered. The length byte 0x18 = 24 is the 21
// meaningful bytes rounded up to whole 8-byte blocks.
TEST_F(SimulatorTest, CipherModeRequestGetsAnEncipheredReplyWithTheRecord) {
    EXPECT_TRUE(client->Send(CipherRequest(0x01020304, CMD_GET_SERIAL)));
    const Bytes reply = client->Read(8 + 24);
    ASSERT_EQ(reply.size(), 32u);
    // 16-byte head + 5-byte record = 21, padded to 24.
    EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 8), (Bytes{0x5A, 0x41, 0x14, 0x01, 0x18, 0x00, 0x00, 0x00}));
    Bytes body(reply.begin() + 8, reply.end());
    // Deciphers in place. resize(21) then drops the 3 padding bytes.
    zal::DecipherBuffer(body.data(), body.size(), body.data());
    body.resize(21);
    const Bytes expected = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x0B, 0x04, 0x03, 0x02,
                            0x01, 0x13, 0x00, 0x00, 0x00, 0x02, 0x03, 0x03, 0x00, 0x01}; // RS485, 9600, 8 bits, none, 1
    EXPECT_EQ(body, expected);

    ASSERT_TRUE(sim.WaitForRequests(1, 2000));
    const auto log = sim.Requests();
    EXPECT_EQ(log[0].cipherMode, 1);
    EXPECT_EQ(log[0].bodyLength, 24u);
    EXPECT_EQ(log[0].sequence, 0x01020304u);
    EXPECT_EQ(log[0].command, uint32_t(CMD_GET_SERIAL));
    // The request body of 16 bytes was padded to (16 + 8) / 8 * 8 = 24. The simulator logs the 8
    // deciphered zero bytes of padding as the payload.
    EXPECT_EQ(log[0].payload, Bytes(8, 0)); // the padding, deciphered
}

// A network record is written, checked directly in the simulator, and read back over the wire. The
// 26-byte record makes a 50-byte reply with a body length of 16 + 26 = 42.
TEST_F(SimulatorTest, RecordWrittenOverTheWireIsReadBack) {
    NetworkPara net{{10, 1, 2, 3}, {255, 255, 0, 0}, {10, 1, 0, 1}, 4000, {1, 2, 3, 4, 5, 6}, {127, 0, 0, 1}, 2135};
    const Bytes record = RecordBytes(net);
    EXPECT_EQ(Exchange(PlainRequest(0, CMD_SET_NETWORK, record), 24).size(), 24u);
    EXPECT_EQ(RecordBytes(sim.Network()), record);

    const Bytes reply = Exchange(PlainRequest(1, CMD_GET_NETWORK), 24 + 26);
    ASSERT_EQ(reply.size(), 50u);
    EXPECT_EQ(Le32(reply, 4), 42u);
    EXPECT_EQ(Bytes(reply.begin() + 24, reply.end()), record);
}

// The version reply carries exactly the 20 bytes that were set, with no padding. The body length
// is 16 + 20 = 36, and nothing further follows.
TEST_F(SimulatorTest, VersionReplyCarriesExactlyThePayloadSet) {
    const Bytes text(20, 'v');
    sim.SetVersionPayload(text);
    const Bytes reply = Exchange(PlainRequest(0, CMD_GET_VERSION), 24 + 20);
    ASSERT_EQ(reply.size(), 44u);
    EXPECT_EQ(Le32(reply, 4), 36u);
    EXPECT_EQ(Bytes(reply.begin() + 24, reply.end()), text);
    EXPECT_TRUE(client->ReadSome(50).empty());
}

// Log-out gets no reply. The next reply carries sequence 2, and the log still records the log-out
// first.
TEST_F(SimulatorTest, LogoutIsNotAnswered) {
    ASSERT_TRUE(client->Send(PlainRequest(1, CMD_LOGOUT, {0, 0, 0, 0})));
    const Bytes reply = Exchange(PlainRequest(2, CMD_KEEPALIVE), 24);
    ASSERT_EQ(reply.size(), 24u);
    EXPECT_EQ(Le32(reply, 16), 2u); // the keepalive's, not the log-out's
    ASSERT_TRUE(sim.WaitForRequests(2, 2000));
    EXPECT_EQ(sim.Requests()[0].command, uint32_t(CMD_LOGOUT));
}

// Command 11 is refused with kStatusUnknownCommand. The command field at offset 20 still echoes
// 11.
TEST_F(SimulatorTest, UnknownCommandIsRefusedWithAStatus) {
    const Bytes reply = Exchange(PlainRequest(5, 11), 24);
    ASSERT_EQ(reply.size(), 24u);
    EXPECT_EQ(Le16(reply, 10), m360sim::kStatusUnknownCommand);
    EXPECT_EQ(Le32(reply, 20), 11u);
}

// Only a header is sent in each case. The second magic byte is 0x42 instead of 0x41, the length 15
// is below the 16-byte head, or the length 0x8401 = 33793 is too large. Each must end in an
// orderly close with nothing logged.
TEST_F(SimulatorTest, MalformedHeaderClosesTheConnection) {
    const struct {
        const char *name;
        Bytes header;
    } cases[] = {
        {"wrong magic", {0x5A, 0x42, 0x14, 0x00, 0x10, 0x00, 0x00, 0x00}},
        {"body shorter than its head", {0x5A, 0x41, 0x14, 0x00, 0x0F, 0x00, 0x00, 0x00}},
        {"body larger than a frame buffer", {0x5A, 0x41, 0x14, 0x00, 0x01, 0x84, 0x00, 0x00}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RawClient other(sim.Port());
        ASSERT_TRUE(other.Send(c.header));
        EXPECT_EQ(other.WaitForEnd(), RawClient::End::Closed);
    }
    EXPECT_TRUE(sim.Requests().empty());
}

// The count includes the fixture's client. The first Exchange makes sure both connections are
// being served before the count is checked.
TEST_F(SimulatorTest, ConnectionsAreCountedUntilTheClientLeaves) {
    RawClient second(sim.Port());
    ASSERT_EQ(Exchange(PlainRequest(0, CMD_KEEPALIVE), 24).size(), 24u);
    ASSERT_TRUE(second.Send(PlainRequest(0, CMD_KEEPALIVE)));
    ASSERT_EQ(second.Read(24).size(), 24u);
    EXPECT_EQ(sim.OpenConnections(), 2u);
    second.Close();
    EXPECT_TRUE(sim.WaitForOpenConnections(1, 2000)) << sim.OpenConnections() << " open";
}

// All 250 clients send before any of them reads. Each reply must carry its own client's sequence.
// The expected count of 251 includes the fixture's client.
TEST_F(SimulatorTest, ServesManyConnectionsAtOnce) {
    constexpr size_t kClients = 250;
    std::vector<std::unique_ptr<RawClient>> clients;
    for (size_t i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<RawClient>(sim.Port()));
        ASSERT_TRUE(clients.back()->Send(PlainRequest(uint32_t(i), CMD_KEEPALIVE)));
    }
    for (size_t i = 0; i < kClients; ++i) {
        const Bytes reply = clients[i]->Read(24);
        ASSERT_EQ(reply.size(), 24u) << i;
        EXPECT_EQ(Le32(reply, 16), i);
    }
    EXPECT_EQ(sim.OpenConnections(), kClients + 1);
}

} // namespace
} // namespace simtest
