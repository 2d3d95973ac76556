// The keepalive of every session, driven by one shared thread.
//
// A session's keepalive is due one period after it was started and one period
// after the end of its previous exchange, so deadlines stay staggered as the
// sessions' starts were. An exchange starts only when no caller is inside one
// on the session (else it is tried again shortly), never waits on a socket,
// and takes its reply as the bytes come: a silent or dripping module holds up
// no other session's keepalive.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <unordered_set>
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
    struct Entry {
        Phase phase = Phase::Waiting;
        Deadline timer;   // when the wait, or the exchange, is over
        Deadline replyBy; // end of the exchange's time-out
        int failures = 0;
        size_t have = 0;  // reply bytes taken so far
    };

    void Run();
    void Schedule(DeviceLink *link, Entry &e, Deadline at);
    void OnTimer(DeviceLink &link, Entry &e);
    void OnReady(DeviceLink &link, Entry &e);
    void Begin(DeviceLink &link, Entry &e);
    void SendRequest(DeviceLink &link, Entry &e);
    void TakeReply(DeviceLink &link, Entry &e);
    void Finish(DeviceLink &link, Entry &e, int result);

    std::mutex mutex_; // guards everything below; the thread works under it
    std::condition_variable changed_;
    std::thread thread_;
    std::unordered_map<DeviceLink *, Entry> entries_;
    std::set<std::pair<Deadline, DeviceLink *>> timers_;
    std::unordered_set<DeviceLink *> active_; // an exchange in flight: its socket is watched
};

} // namespace zal
