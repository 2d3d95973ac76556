// Modules that break the connection or never answer, played by the test's own
// Winsock peer: the codes a caller then gets come from real Winsock.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "kit_started.h"
#include "zalAlarmHost.h"

namespace {

using wintest::OwnedSocket;

class BrokenLink : public wintest::KitStarted {
protected:
    void SetUp() override {
        KitStarted::SetUp();
        ASSERT_NE(0, listener.Port());
        ASSERT_EQ(0, qmrCreate("127.0.0.1", listener.Port(), &handle));
        module = listener.Accept();
        ASSERT_TRUE(module.Valid());
    }

    int32_t Reboot() { return zalAlarmHostSetPara(handle, PARA_REBOOT, nullptr, 0); }

    // A broken stream is never used again: the next call connects anew, and
    // fails when that connection is closed before it answers.
    void ExpectTheNextCallToConnectAnew() {
        int32_t result = 0;
        std::thread caller([&] { result = Reboot(); });
        OwnedSocket again = listener.Accept();
        EXPECT_TRUE(again.Valid());
        wintest::CloseGracefully(std::move(again));
        caller.join();
        EXPECT_EQ(-1, result);
        EXPECT_EQ(0, qmrDestory(handle));
    }

    // Reads the relay states, the module answering `delayMs` after the
    // request came: relays bytes 01 02, the request's sequence and command echoed.
    int32_t ReadRelaysAnsweredAfter(int delayMs, RelayStatePara &relays) {
        int32_t result = 0;
        std::thread caller(
            [&] { result = zalAlarmHostGetPara(handle, PARA_RELAY_STATE, nullptr, 0, &relays, sizeof relays); });
        std::vector<uint8_t> request = wintest::ReceiveExactly(module.Get(), 24, 5000);
        EXPECT_EQ(24u, request.size());
        request.resize(24);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        std::vector<uint8_t> reply = {0x5A, 0x41, 0x14, 0x00, 18,   0,    0,    0,
                                      0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x0B};
        reply.insert(reply.end(), request.begin() + 16, request.end());
        reply.insert(reply.end(), {0x01, 0x02});
        EXPECT_EQ(26, ::send(module.Get(), reinterpret_cast<const char *>(reply.data()), int(reply.size()), 0));
        caller.join();
        return result;
    }

    wintest::LoopbackListener listener;
    OwnedSocket module;
    DeviceHandle handle = 0;
};

TEST_F(BrokenLink, AResetConnectionFailsTheCallAndTheNextConnectsAnew) {
    wintest::Reset(std::move(module));
    EXPECT_EQ(10054, Reboot());
    ExpectTheNextCallToConnectAnew();
}

TEST_F(BrokenLink, AClosedConnectionFailsTheExchangeAndTheNextConnectsAnew) {
    wintest::CloseGracefully(std::move(module));
    // The request still goes out; the reply finds the end of the stream.
    EXPECT_EQ(-1, Reboot());
    ExpectTheNextCallToConnectAnew();
}

// The socket's own time-out ends on a tick of the system clock; the call
// still ends within a few milliseconds of its 5 s.
TEST_F(BrokenLink, ASilentModuleFailsTheReadAfterItsTimeOut) {
    VersionPara version;
    std::memset(&version, 0xEE, sizeof version);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(-1, zalAlarmHostGetPara(handle, PARA_VERSION, nullptr, 0, &version, sizeof version));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_GE(ms.count(), 5000);
    EXPECT_LE(ms.count(), 5100);
    EXPECT_EQ('\xEE', version.text[0]);

    // The request did go out, as a plain frame: header, then the body head.
    uint8_t request[24] = {};
    ASSERT_EQ(24, ::recv(module.Get(), reinterpret_cast<char *>(request), sizeof request, 0));
    const uint8_t header[8] = {0x5A, 0x41, 0x14, 0x00, 16, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(request, header, sizeof header));
    EXPECT_EQ(0xF3, request[8 + 12]); // CMD_GET_VERSION, sequence 0 before it
    EXPECT_EQ(0, request[8 + 8]);
}

// The first, coarse part of the wait runs out well before the 5 s; the
// socket is used on after it, and a reply that comes then is taken.
TEST_F(BrokenLink, AReplyLateInTheTimeOutIsTaken) {
    RelayStatePara relays{};
    EXPECT_EQ(0, ReadRelaysAnsweredAfter(4700, relays));
    EXPECT_EQ(0x01, relays.mask[0]);
    EXPECT_EQ(0x02, relays.mask[1]);
    // The same connection goes on: nothing left in it, nothing to connect anew for.
    relays = {};
    EXPECT_EQ(0, ReadRelaysAnsweredAfter(0, relays));
    EXPECT_EQ(0x02, relays.mask[1]);
}

// A reply after the time-out answers nothing: the next call connects anew.
TEST_F(BrokenLink, AReplyAfterTheTimeOutFailsTheCallAndTheNextConnectsAnew) {
    RelayStatePara relays{};
    EXPECT_EQ(-1, ReadRelaysAnsweredAfter(5300, relays));
    EXPECT_EQ(0, relays.mask[0]);
    ExpectTheNextCallToConnectAnew();
}

} // namespace
