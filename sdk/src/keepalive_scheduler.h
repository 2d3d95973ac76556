// The keepalive of every session, driven by one shared thread.
//
// A session's keepalive is due one period after it was started and one period
// after the end of its previous exchange, so deadlines stay staggered as the
// sessions' starts were. An exchange starts only when no caller is inside one
// on the session (else it is tried again shortly), never waits on a socket,
// and takes its reply as the bytes come: a silent or dripping module holds up
// no other session's keepalive. Timers fire up to a few milliseconds late,
// never early, so that one wake-up and one poll serve every session due then.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "device_link.h"

namespace zal {

class KeepaliveScheduler {
public:
    // The process's scheduler; its thread starts with the first keepalive.
    static KeepaliveScheduler &Shared();

    // Starts the keepalive of `link`. False when the thread cannot be started.
    bool Add(DeviceLink &link);
    // Ends it at once, also in the middle of an exchange: on return the
    // scheduler no longer touches the link.
    void Remove(DeviceLink &link);

private:
    enum class Phase { Waiting, Connecting, Awaiting };
    // A session's keepalive. Slots are reused, never freed, so a timer tells
    // from its slot alone whether it is still current.
    struct Entry {
        DeviceLink *link    = nullptr; // null: the slot is free
        uint64_t generation = 0;       // tells this session's timers from an earlier one's
        Phase phase         = Phase::Waiting;
        bool active         = false;           // an exchange in flight: its socket is watched
        Deadline timer      = Deadline::max(); // when the wait, or the exchange, is over
        int failures        = 0;
        size_t have         = 0; // reply bytes taken so far
    };
    // A timer is stale once its entry was set again or removed; stale ones
    // are dropped as they reach the front.
    struct Timer {
        Deadline at;
        size_t slot;
        uint64_t generation;
    };
    // Timers of one delay are set in time order, so each queue stays sorted:
    // setting and firing one costs the same with 10 sessions or 10 000.
    struct Queue {
        Deadline::duration delay;
        std::deque<Timer> timers;
    };

    void Run();
    void Schedule(size_t slot, Deadline::duration delay);
    Entry *Live(const Timer &t);
    void FireDue(Deadline now);
    Deadline NextTimer();
    void Deactivate(size_t slot);
    void OnTimer(size_t slot);
    void OnReady(size_t slot);
    void BeginAll();
    void Begin(size_t slot, bool mayHoldBytes);
    void Connected(size_t slot);
    void SendRequest(size_t slot);
    void TakeReply(size_t slot);
    void Finish(size_t slot, int result);

    std::mutex mutex_; // guards everything below; the thread works under it
    std::condition_variable changed_;
    std::thread thread_;
    std::deque<Entry> entries_; // slots
    std::vector<size_t> freeSlots_;
    std::unordered_map<DeviceLink *, size_t> slotOf_;
    std::deque<Queue> queues_; // one per delay in use, a few
    uint64_t generations_ = 0;
    // Until when the thread waits on changed_; an earlier timer must wake it.
    Deadline sleepingUntil_ = Deadline::min();
    std::vector<size_t> active_;   // slots with an exchange in flight
    std::vector<size_t> starting_; // of those, the ones whose turn was just taken
    std::vector<platform::PollItem> items_;
    // Keepalive frames go out from and come in here: one buffer that stays in
    // cache instead of a page of every session's.
    std::vector<uint8_t> scratch_ = std::vector<uint8_t>(frame::kHeaderSize + frame::kBufferSize);
};

} // namespace zal
