// A module that answers with arbitrary bytes: the parameter exports return
// one of their documented codes, never read or write outside the session's
// and the caller's buffers, and never hang.
//
// Input: [calls][what][cipher mode][record size] then the byte stream the
// module sends. The stream is written into a socket pair once the first
// request has arrived (bytes waiting before a request are given up as
// unasked) and the module's side is then closed for writing, so every call
// ends on the bytes or on their end, without waiting for a time-out.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "device_registry.h"
#include "dispatch.h"
#include "dvr_alarm_host.h"
#include "frame_codec.h"
#include "fuzz_check.h"
#include "platform.h"
#include "zalAlarmHost.h"

namespace {

namespace frame = zal::frame;

struct Call {
    bool get;
    int32_t type;
};

// Exchanges of both exports, reads and writes with and without a record.
const Call kCalls[] = {
    {true, PARA_NETWORK}, {true, PARA_ALARMHOST}, {true, PARA_SERIAL},
    {true, PARA_STATE},   {true, PARA_VERSION},   {true, PARA_RELAY_STATE},
    {false, PARA_ARM},    {false, PARA_RESET},    {false, PARA_ALARMHOST},
};

constexpr size_t kControlBytes = 4;

uint32_t Le(const uint8_t *p, size_t n) {
    uint32_t v = 0;
    for (size_t i = 0; i < n; ++i) v |= uint32_t(p[i]) << (8 * i);
    return v;
}

// What the first exchange of a plain session must make of `stream`: the
// result, and on 0 the reply payload bytes it copies. The session has not
// seen an echo before its first reply, so that reply is taken whatever its
// head says. `record`: the payload size a status-0 reply must have
// (frame::kAnyPayload and the like).
int32_t ExpectedFirstResult(const uint8_t *stream, size_t n, size_t record, std::vector<uint8_t> &payload) {
    if (n < frame::kHeaderSize) return -1;
    uint32_t body = Le(stream + 4, 4);
    if (body < frame::kBodyHeadSize || body > frame::kMaxBody || n - frame::kHeaderSize < body) return -1;
    const uint8_t *b = stream + frame::kHeaderSize;
    uint16_t status  = uint16_t(Le(b + 2, 2));
    if (status != 0) return status;
    const size_t length = body - frame::kBodyHeadSize;
    if (record == frame::kSomeRecord ? length == 0 : record != frame::kAnyPayload && length != record) return -1;
    payload.assign(b + frame::kBodyHeadSize, b + body);
    return 0;
}

DeviceHandle SessionOn(int socket, int cipherMode) {
    auto link = std::make_unique<zal::DeviceLink>();
    link->sendBuffer.reset(new uint8_t[frame::kBufferSize]);
    link->recvBuffer.reset(new uint8_t[frame::kHeaderSize + frame::kBufferSize]);
    link->socket     = socket; // blocking, as a connected session's socket is
    link->connected  = 1;
    link->cipherMode = cipherMode;
    return zal::Registry().Add(std::make_shared<zal::DvrAlarmHost>(std::move(link)), zal::Registry().Generation());
}

// Reads whole request frames until the session's end closes; false at the end.
bool ReadRequest(int fd) {
    uint8_t header[frame::kHeaderSize];
    if (::recv(fd, header, sizeof header, MSG_WAITALL) != ssize_t(sizeof header)) return false;
    std::vector<uint8_t> body(Le(header + 4, 4));
    return ::recv(fd, body.data(), body.size(), MSG_WAITALL) == ssize_t(body.size());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // Every call ends on the module's bytes or on their end; only the first
    // waits, for the module's thread. A new connection (to no module) fails fast.
    zal::DefaultSessionTiming().exchangeMs = 1000;
    zal::DefaultSessionTiming().connectMs  = 20;
    return zalSdkInit();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < kControlBytes) return 0;
    const int calls         = 1 + data[0] % 3;
    const Call &call        = kCalls[data[1] % std::size(kCalls)];
    const int cipherMode    = data[2] & 1;
    const size_t recordSize = data[3];
    const uint8_t *stream   = data + kControlBytes;
    const size_t streamSize = size - kControlBytes;

    int pair[2];
    FUZZ_REQUIRE(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) == 0);
    constexpr size_t kNotYet = SIZE_MAX;
    std::atomic<size_t> written{kNotYet};
    std::thread module([&] {
        if (!ReadRequest(pair[1])) return;
        size_t sent = 0;
        while (sent < streamSize) {
            ssize_t n = ::send(pair[1], stream + sent, streamSize - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n <= 0) break; // the socket's buffer is full: the module sent that much
            sent += size_t(n);
        }
        written = sent;
        ::shutdown(pair[1], SHUT_WR);
        while (ReadRequest(pair[1])) {
        }
    });
    DeviceHandle handle = SessionOn(pair[0], cipherMode);

    for (int i = 0; i < calls; ++i) {
        // Exactly as large as the caller says, so a write past it is caught.
        std::unique_ptr<uint8_t[]> record(recordSize ? new uint8_t[recordSize]() : nullptr);
        int32_t result = call.get
                             ? zalAlarmHostGetPara(handle, call.type, nullptr, 0, record.get(), int32_t(recordSize))
                             : zalAlarmHostSetPara(handle, call.type, record.get(), int32_t(recordSize));
        FUZZ_REQUIRE(result >= -1 && result <= 65535);
        bool exchanged = !(call.type == PARA_VERSION && recordSize < 12);
        if (i == 0 && cipherMode == 0 && exchanged) {
            // The call may return on the module's bytes before the module's
            // thread has said how many it sent.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (written == kNotYet && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
            FUZZ_REQUIRE(written != kNotYet);
            std::vector<uint8_t> payload;
            const size_t expected = call.get ? zal::GetRoute(call.type).reply : frame::kAnyPayload;
            FUZZ_REQUIRE(result == ExpectedFirstResult(stream, written, expected, payload));
            size_t copied = call.get ? std::min(recordSize, payload.size()) : 0;
            FUZZ_REQUIRE(std::equal(record.get(), record.get() + copied, payload.begin()));
            FUZZ_REQUIRE(
                std::all_of(record.get() + copied, record.get() + recordSize, [](uint8_t b) { return b == 0; }));
        }
    }
    FUZZ_REQUIRE(qmrDestory(handle) == 0); // shuts the session's end down
    module.join();
    ::close(pair[1]);
    return 0;
}
