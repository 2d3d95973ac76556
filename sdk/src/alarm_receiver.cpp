// The process-wide alarm receiver: its thread and its exports.
#include <atomic>
#include <ctime>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

#include "alarm_queue.h"
#include "platform.h"
#include "zalAlarmHost.h"

namespace zal {
namespace {

// The socket, its wake-up and the thread of one enabled period.
struct Listener {
    // A start-up of the sockets layer of its own, so that zalSdkDeInit's
    // clean-up does not end the socket.
    bool holdsSockets       = false;
    platform::Socket socket = platform::kInvalidSocket;
    std::atomic<int> stop{0};
    zalWindow window = nullptr;
    uint32_t message = 0;
    platform::Waker readEvent;
    std::thread thread;

    ~Listener() {
        platform::Close(socket);
        if (holdsSockets) platform::StopSockets();
    }
};

// Enable and disable run one at a time under `lifecycle`. Takes touch only
// the queue, which has its own lock and is open exactly while enabled, so no
// mix of calls from any threads reaches freed memory.
struct Receiver {
    std::mutex lifecycle;
    std::unique_ptr<Listener> listener; // null: disabled
    AlarmQueue queue;
};

Receiver &TheReceiver() {
    // Never destroyed: a receiver still enabled at exit keeps its thread's state.
    alignas(Receiver) static unsigned char storage[sizeof(Receiver)];
    static Receiver *const receiver = new (storage) Receiver;
    return *receiver;
}

void ReceiveLoop(Listener *l, AlarmQueue *queue) {
    platform::PrepareReceiveThread();
    uint8_t datagram[kMaxDatagram];
    CompactAlarm alarm;
    while (!l->stop.load()) {
        int error = 0;
        // A datagram that has already arrived is taken without waiting: under
        // load one wait serves a whole burst.
        long n = platform::ReceiveDatagram(l->socket, datagram, sizeof datagram, error);
        if (n < 0) {
            l->readEvent.WaitSignalled();
            continue;
        }
        // An empty datagram is ignored: anyone could send one to stop reception.
        if (n == 0) continue;
        uint32_t now = static_cast<uint32_t>(static_cast<uint64_t>(std::time(nullptr)));
        // Decoded aside, so that a datagram without a record leaves the queue alone.
        if (!DecodeAlarmDatagram(datagram, static_cast<size_t>(n), now, alarm)) continue;
        queue->Push(alarm);
        platform::PostNotification(l->window, l->message);
    }
}

// Binds the socket and starts the thread; false leaves no thread running.
bool Listen(Listener &l, AlarmQueue &queue, uint32_t port) {
    if (!l.readEvent.Valid()) return false;
    // Only while the kit has started the layer.
    l.holdsSockets = platform::JoinSockets();
    if (!l.holdsSockets) return false;
    int error = 0;
    l.socket  = platform::OpenUdpBound(static_cast<uint16_t>(port), error);
    if (l.socket == platform::kInvalidSocket) return false;
    if (!l.readEvent.Watch(l.socket)) return false;
    try {
        l.thread = std::thread(ReceiveLoop, &l, &queue);
    } catch (const std::system_error &) {
        return false;
    }
    return true;
}

// Takes the oldest record: 0, -1 queue empty, -2 receiver not enabled.
int32_t Take(CompactAlarm &alarm) {
    AlarmQueue::Take taken = TheReceiver().queue.TakeOldest(alarm);
    if (taken == AlarmQueue::Take::Closed) return -2;
    return taken == AlarmQueue::Take::Taken ? 0 : -1;
}

} // namespace
} // namespace zal

using namespace zal;

extern "C" {

ZAL_API int32_t ZAL_CALL zalAlarmRcvEnable(uint32_t port, zalWindow window, uint32_t message) {
    if (!window) return -1;
    Receiver &r = TheReceiver();
    std::lock_guard<std::mutex> g(r.lifecycle);
    if (r.listener) return 0;
    std::unique_ptr<Listener> l(new (std::nothrow) Listener);
    if (!l || !r.queue.Open()) return -2;
    l->window  = window;
    l->message = message;
    if (!Listen(*l, r.queue, port)) {
        // A failed start leaves the receiver disabled, so the next enable
        // tries again and reports its own outcome.
        r.queue.Close();
        return -1;
    }
    r.listener = std::move(l);
    return 0;
}

ZAL_API int32_t ZAL_CALL zalAlarmRcvDisable(void) {
    Receiver &r = TheReceiver();
    std::lock_guard<std::mutex> g(r.lifecycle);
    if (!r.listener) return 0;
    Listener &l = *r.listener;
    l.stop      = 1;
    l.readEvent.Wake();
    l.thread.join();
    r.listener.reset();
    r.queue.Close();
    return 0;
}

ZAL_API int32_t ZAL_CALL zalAlarmRcvInfoGet(AlarmRcvInfo *record) {
    if (!record) return -1;
    CompactAlarm alarm;
    int32_t result = Take(alarm);
    // The full record is filled after the queue's lock is released.
    if (result == 0) ExpandAlarm(alarm, *record);
    return result;
}

ZAL_API int32_t ZAL_CALL zalAlarmRcvInfoGetEx(AlarmRcvInfo *record, uint32_t size) {
    if (!record || size < ALARM_HEAD_SIZE) return -1;
    CompactAlarm alarm;
    int32_t result = Take(alarm);
    if (result == 0) {
        size_t extent = AlarmExtent(alarm.head);
        WriteAlarm(alarm, record, size < extent ? size : extent);
    }
    return result;
}

} // extern "C"
