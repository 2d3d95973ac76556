#include "keepalive_scheduler.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <system_error>

namespace zal {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How soon a keepalive that found a caller inside an exchange tries again.
constexpr milliseconds kBusyRetry{5};
// Longest wait on sockets: sessions added meanwhile are seen this soon.
constexpr milliseconds kLongestPoll{20};
// One wake-up serves every timer that falls due within this much of the
// first: no timer fires early, none later than this.
constexpr milliseconds kSlack{10};

int MsUntil(Deadline at) {
    auto left = std::chrono::ceil<milliseconds>(at - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

} // namespace

KeepaliveScheduler &KeepaliveScheduler::Shared() {
    // Never destroyed: its thread may outlive every static at exit.
    static KeepaliveScheduler *scheduler = new KeepaliveScheduler;
    return *scheduler;
}

bool KeepaliveScheduler::Add(DeviceLink &link) {
    std::lock_guard<std::mutex> g(mutex_);
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread(&KeepaliveScheduler::Run, this);
        } catch (const std::system_error &) {
            return false;
        }
    }
    auto found = slotOf_.find(&link);
    size_t slot;
    if (found != slotOf_.end()) {
        slot = found->second;
    } else {
        if (freeSlots_.empty()) {
            slot = entries_.size();
            entries_.emplace_back();
        } else {
            slot = freeSlots_.back();
            freeSlots_.pop_back();
        }
        entries_[slot]            = Entry{};
        entries_[slot].link       = &link;
        entries_[slot].generation = ++generations_;
        slotOf_.emplace(&link, slot);
    }
    Schedule(slot, milliseconds(link.timing.keepalivePeriodMs));
    if (entries_[slot].timer < sleepingUntil_) changed_.notify_one();
    return true;
}

void KeepaliveScheduler::Remove(DeviceLink &link) {
    std::lock_guard<std::mutex> g(mutex_);
    auto found = slotOf_.find(&link);
    if (found == slotOf_.end()) return;
    const size_t slot = found->second;
    slotOf_.erase(found);
    // An exchange in flight holds the session's turn.
    if (entries_[slot].active) {
        Deactivate(slot);
        link.lock.Leave();
    }
    entries_[slot].link = nullptr; // its timers go stale
    freeSlots_.push_back(slot);
}

void KeepaliveScheduler::Schedule(size_t slot, Deadline::duration delay) {
    Entry &e   = entries_[slot];
    e.timer    = Clock::now() + delay;
    auto queue = std::find_if(queues_.begin(), queues_.end(), [delay](const Queue &q) { return q.delay == delay; });
    if (queue == queues_.end()) queue = queues_.insert(queues_.end(), Queue{delay, {}});
    queue->timers.push_back({e.timer, slot, e.generation});
}

KeepaliveScheduler::Entry *KeepaliveScheduler::Live(const Timer &t) {
    Entry &e = entries_[t.slot];
    return e.link != nullptr && e.generation == t.generation && e.timer == t.at ? &e : nullptr;
}

void KeepaliveScheduler::FireDue(Deadline now) {
    // Firing sets new timers, always later than now, and may add a queue.
    for (size_t q = 0; q < queues_.size(); ++q) {
        while (!queues_[q].timers.empty() && queues_[q].timers.front().at <= now) {
            const Timer t = queues_[q].timers.front();
            queues_[q].timers.pop_front();
            if (Entry *e = Live(t)) {
                e->timer = Deadline::max();
                OnTimer(t.slot);
            }
        }
    }
}

Deadline KeepaliveScheduler::NextTimer() {
    Deadline next = Deadline::max();
    for (Queue &q : queues_) {
        while (!q.timers.empty() && !Live(q.timers.front())) q.timers.pop_front();
        if (!q.timers.empty()) next = std::min(next, q.timers.front().at);
    }
    return next;
}

void KeepaliveScheduler::Deactivate(size_t slot) {
    entries_[slot].active = false;
    auto it               = std::find(active_.begin(), active_.end(), slot);
    *it                   = active_.back();
    active_.pop_back();
}

void KeepaliveScheduler::Run() {
    std::vector<platform::PollItem> items;
    std::vector<std::pair<size_t, uint64_t>> watched; // slot and generation
    std::unique_lock<std::mutex> g(mutex_);
    for (;;) {
        FireDue(Clock::now());
        if (!starting_.empty()) BeginAll();
        const Deadline next = NextTimer();
        const Deadline wake = next == Deadline::max() ? next : next + kSlack;
        if (active_.empty()) {
            sleepingUntil_ = wake;
            if (wake == Deadline::max())
                changed_.wait(g);
            else
                changed_.wait_until(g, wake);
            sleepingUntil_ = Deadline::min();
            continue;
        }
        items.clear();
        watched.clear();
        for (size_t slot : active_) {
            const Entry &e = entries_[slot];
            items.push_back({e.link->socket, e.phase == Phase::Connecting, false});
            watched.push_back({slot, e.generation});
        }
        const int timeout = std::min(static_cast<int>(kLongestPoll.count()), MsUntil(wake));
        g.unlock();
        int error = platform::kOk;
        int ready = platform::PollMany(items.data(), items.size(), timeout, error);
        g.lock();
        for (size_t i = 0; ready > 0 && i < items.size(); ++i) {
            const Entry &e = entries_[watched[i].first];
            // Removed meanwhile, done, or connected anew: not this socket's business any more.
            if (!items[i].ready || !e.active || e.generation != watched[i].second || e.link->socket != items[i].socket)
                continue;
            OnReady(watched[i].first);
        }
    }
}

void KeepaliveScheduler::OnTimer(size_t slot) {
    Entry &e         = entries_[slot];
    DeviceLink &link = *e.link;
    if (e.phase != Phase::Waiting) return Finish(slot, -1); // the exchange timed out
    // Only when no caller is inside an exchange on the session.
    if (!link.lock.TryEnter()) return Schedule(slot, kBusyRetry);
    if (link.released) {
        link.lock.Leave();
        return;
    }
    e.active = true;
    active_.push_back(slot);
    starting_.push_back(slot);
}

void KeepaliveScheduler::BeginAll() {
    // One poll tells which of the sockets hold bytes nobody asked for, instead
    // of a look into each: only those are looked into (NeedsNewConnection).
    items_.clear();
    for (size_t slot : starting_) items_.push_back({entries_[slot].link->socket, false, false});
    int error = platform::kOk;
    if (platform::PollMany(items_.data(), items_.size(), 0, error) < 0)
        for (auto &item : items_) item.ready = true;
    for (size_t i = 0; i < starting_.size(); ++i) Begin(starting_[i], items_[i].ready);
    starting_.clear();
}

void KeepaliveScheduler::Begin(size_t slot, bool mayHoldBytes) {
    DeviceLink &link = *entries_[slot].link;
    Schedule(slot, milliseconds(link.timing.keepaliveTimeoutMs));
    if (!NeedsNewConnection(link, mayHoldBytes)) return SendRequest(slot);
    // The stream cannot be trusted: connect anew, within the keepalive's time-out.
    link.loggedIn      = 0;
    int error          = platform::kOk;
    platform::Socket s = FreshSocket(link, error);
    int started        = s == platform::kInvalidSocket ? error : platform::ConnectStart(s, link.address, link.port);
    if (started == platform::kInProgress) {
        entries_[slot].phase = Phase::Connecting;
        return;
    }
    if (started != platform::kOk) return Finish(slot, -1);
    Connected(slot);
}

void KeepaliveScheduler::Connected(size_t slot) {
    DeviceLink &link   = *entries_[slot].link;
    link.connected     = 1;
    link.streamSuspect = false;
    SendRequest(slot);
}

void KeepaliveScheduler::SendRequest(size_t slot) {
    Entry &e         = entries_[slot];
    DeviceLink &link = *e.link;
    uint8_t *out     = scratch_.data();
    size_t frameSize =
        frame::BuildFrame(out, frame::kBufferSize, link.cipherMode, 0, link.sequence, frame::CMD_KEEPALIVE, nullptr, 0);
    link.streamSuspect = true;
    int error          = platform::kOk;
    // A frame this small that does not go out at once meets a module that reads nothing.
    if (platform::SendNow(link.socket, out, frameSize, error) != static_cast<long>(frameSize)) return Finish(slot, -1);
    e.phase = Phase::Awaiting;
    e.have  = 0;
}

void KeepaliveScheduler::OnReady(size_t slot) {
    DeviceLink &link = *entries_[slot].link;
    if (entries_[slot].phase == Phase::Awaiting) return TakeReply(slot);
    if (platform::ConnectFinish(link.socket) != platform::kOk) return Finish(slot, -1);
    Connected(slot);
}

void KeepaliveScheduler::TakeReply(size_t slot) {
    Entry &e              = entries_[slot];
    DeviceLink &link      = *e.link;
    const size_t capacity = frame::kHeaderSize + frame::kBufferSize;
    // A reply that comes whole in one read is taken in the scheduler's own
    // buffer, which stays in cache; only one that drips is kept in the session's.
    uint8_t *in = e.have == 0 ? scratch_.data() : link.recvBuffer.get();
    int error   = platform::kOk;
    long n      = platform::ReceiveNow(link.socket, in + e.have, capacity - e.have, error);
    if (n < 0 && (error == platform::kWouldBlock || error == platform::kInterrupted)) return;
    if (n <= 0) return Finish(slot, -1);
    e.have += static_cast<size_t>(n);
    const bool inSession = in != scratch_.data();
    if (inSession) link.recvUsed = std::max(link.recvUsed, e.have);
    const long bodyLength = FindReply(link, frame::CMD_KEEPALIVE, in, e.have);
    if (bodyLength < 0) return Finish(slot, -1);
    if (bodyLength == 0) {
        if (!inSession && e.have > 0) {
            if (!link.HaveBuffers()) return Finish(slot, -1);
            std::memcpy(link.recvBuffer.get(), in, e.have);
            link.recvUsed = std::max(link.recvUsed, e.have);
        }
        return;
    }
    link.streamSuspect = e.have > frame::kHeaderSize + static_cast<size_t>(bodyLength);
    int result         = TakeWholeReply(link, in, static_cast<uint32_t>(bodyLength), nullptr, 0, frame::kAnyPayload);
    // A reply read whole clears the fault, whatever its status.
    link.linkFault = 0;
    Finish(slot, result);
}

void KeepaliveScheduler::Finish(size_t slot, int result) {
    Entry &e         = entries_[slot];
    DeviceLink &link = *e.link;
    Deactivate(slot);
    link.lock.Leave();
    if (result != 0) {
        if (++e.failures >= link.timing.keepaliveFailuresForFault) {
            link.linkFault = 1;
            link.loggedIn  = 0;
        }
    } else {
        e.failures = 0;
    }
    e.phase = Phase::Waiting;
    Schedule(slot, milliseconds(link.timing.keepalivePeriodMs));
}

} // namespace zal
