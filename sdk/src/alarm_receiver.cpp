// The process-wide alarm receiver: its thread and its three exports.
#include <atomic>
#include <ctime>
#include <new>
#include <thread>

#include "alarm_queue.h"
#include "platform.h"
#include "zalAlarmHost.h"

namespace zal {
namespace {

struct AlarmReceiver {
    platform::Socket socket = platform::kInvalidSocket;
    std::atomic<int> stop{0};
    zalWindow window = nullptr;
    uint32_t message = 0;
    platform::Waker readEvent;
    AlarmQueue queue;
    std::thread thread;

    ~AlarmReceiver() { platform::Close(socket); }
};

AlarmReceiver *g_receiver = nullptr;

void ReceiveLoop(AlarmReceiver *r) {
    uint8_t datagram[kMaxDatagram];
    while (!r->stop.load()) {
        if (!r->readEvent.WaitSignalled()) continue;
        int error = 0;
        long n = platform::ReceiveDatagram(r->socket, datagram, sizeof datagram, error);
        // An empty datagram is ignored: anyone could send one to stop reception.
        if (n <= 0) continue;
        uint32_t now = static_cast<uint32_t>(static_cast<uint64_t>(std::time(nullptr)));
        if (r->queue.PushDatagram(datagram, static_cast<size_t>(n), now))
            platform::PostNotification(r->window, r->message);
    }
}

// Brings a receiver up; false leaves nothing running for Destroy to stop.
bool Start(AlarmReceiver &r, uint32_t port) {
    if (!r.readEvent.Valid() || !r.queue.Allocate()) return false;
    int error = 0;
    r.socket = platform::OpenUdpBound(static_cast<uint16_t>(port), error);
    if (r.socket == platform::kInvalidSocket) return false;
    r.stop = 0;
    if (!r.readEvent.Watch(r.socket)) return false;
    try {
        r.thread = std::thread(ReceiveLoop, &r);
    } catch (const std::system_error &) {
        return false;
    }
    return true;
}

void Destroy(AlarmReceiver *r) {
    r->stop = 1;
    if (r->thread.joinable()) {
        r->readEvent.Wake();
        r->thread.join();
    }
    r->queue.Clear();
    delete r;
}

} // namespace
} // namespace zal

using namespace zal;

extern "C" {

ZAL_API int32_t ZAL_CALL zalAlarmRcvEnable(uint32_t port, zalWindow window, uint32_t message) {
    if (!window) return -1;
    if (g_receiver) return 0;
    AlarmReceiver *r = new (std::nothrow) AlarmReceiver;
    if (!r) return -2;
    r->window = window;
    r->message = message;
    if (!Start(*r, port)) {
        // A failed start leaves the receiver disabled, so the next enable
        // tries again and reports its own outcome.
        Destroy(r);
        return -1;
    }
    g_receiver = r;
    return 0;
}

ZAL_API int32_t ZAL_CALL zalAlarmRcvDisable(void) {
    if (!g_receiver) return 0;
    AlarmReceiver *r = g_receiver;
    g_receiver = nullptr;
    Destroy(r);
    return 0;
}

ZAL_API int32_t ZAL_CALL zalAlarmRcvInfoGet(AlarmRcvInfo *record) {
    if (!record) return -1;
    if (!g_receiver) return -2;
    return g_receiver->queue.TakeOldest(*record) ? 0 : -1;
}

} // extern "C"
