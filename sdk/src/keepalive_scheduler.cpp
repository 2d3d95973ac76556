#include "keepalive_scheduler.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace zal {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How soon a keepalive that found a caller inside an exchange tries again.
constexpr milliseconds kBusyRetry{5};
// Longest wait on sockets: sessions added meanwhile are seen this soon.
constexpr milliseconds kLongestPoll{20};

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
    Entry &e = entries_[&link];
    Schedule(&link, e, Clock::now() + milliseconds(link.timing.keepalivePeriodMs));
    changed_.notify_one();
    return true;
}

void KeepaliveScheduler::Remove(DeviceLink &link) {
    std::lock_guard<std::mutex> g(mutex_);
    auto it = entries_.find(&link);
    if (it == entries_.end()) return;
    timers_.erase({it->second.timer, &link});
    // An exchange in flight holds the session's turn.
    if (active_.erase(&link)) link.lock.Leave();
    entries_.erase(it);
}

void KeepaliveScheduler::Schedule(DeviceLink *link, Entry &e, Deadline at) {
    timers_.erase({e.timer, link});
    e.timer = at;
    timers_.insert({at, link});
}

void KeepaliveScheduler::Run() {
    std::vector<platform::PollItem> items;
    std::vector<DeviceLink *> watched;
    std::unique_lock<std::mutex> g(mutex_);
    for (;;) {
        while (!timers_.empty() && timers_.begin()->first <= Clock::now()) {
            DeviceLink *link = timers_.begin()->second;
            OnTimer(*link, entries_.at(link));
        }
        if (active_.empty()) {
            if (timers_.empty()) {
                changed_.wait(g);
            } else {
                const Deadline next = timers_.begin()->first; // the timer may go while we wait
                changed_.wait_until(g, next);
            }
            continue;
        }
        items.clear();
        watched.clear();
        for (DeviceLink *link : active_) {
            items.push_back({link->socket, entries_.at(link).phase == Phase::Connecting, false});
            watched.push_back(link);
        }
        int timeout = static_cast<int>(kLongestPoll.count());
        if (!timers_.empty()) timeout = std::min(timeout, MsUntil(timers_.begin()->first));
        g.unlock();
        int error = platform::kOk;
        int ready = platform::PollMany(items.data(), items.size(), timeout, error);
        g.lock();
        for (size_t i = 0; ready > 0 && i < items.size(); ++i) {
            // Removed meanwhile, or connected anew: not this socket's business any more.
            if (!items[i].ready || !active_.count(watched[i]) || watched[i]->socket != items[i].socket) continue;
            OnReady(*watched[i], entries_.at(watched[i]));
        }
    }
}

void KeepaliveScheduler::OnTimer(DeviceLink &link, Entry &e) {
    if (e.phase != Phase::Waiting) return Finish(link, e, -1); // the exchange timed out
    // Only when no caller is inside an exchange on the session.
    if (!link.lock.TryEnter()) return Schedule(&link, e, Clock::now() + kBusyRetry);
    if (link.released) {
        link.lock.Leave();
        timers_.erase({e.timer, &link});
        return;
    }
    active_.insert(&link);
    Begin(link, e);
}

void KeepaliveScheduler::Begin(DeviceLink &link, Entry &e) {
    e.replyBy = Clock::now() + milliseconds(link.timing.keepaliveTimeoutMs);
    Schedule(&link, e, e.replyBy);
    if (!NeedsNewConnection(link)) return SendRequest(link, e);
    // The stream cannot be trusted: connect anew, within the keepalive's time-out.
    link.loggedIn = 0;
    int error = platform::kOk;
    platform::Socket s = FreshSocket(link, error);
    int started = s == platform::kInvalidSocket ? error : platform::ConnectStart(s, link.address, link.port);
    if (started == platform::kInProgress) {
        e.phase = Phase::Connecting;
        return;
    }
    if (started != platform::kOk) return Finish(link, e, -1);
    link.connected = 1;
    link.streamSuspect = false;
    SendRequest(link, e);
}

void KeepaliveScheduler::SendRequest(DeviceLink &link, Entry &e) {
    uint8_t *out = link.sendBuffer.get();
    size_t frameSize = frame::BuildFrame(out, frame::kBufferSize, link.cipherMode, 0, link.sequence,
                                         frame::CMD_KEEPALIVE, nullptr, 0);
    link.sendUsed = std::max(link.sendUsed, frameSize);
    link.streamSuspect = true;
    int error = platform::kOk;
    // A frame this small that does not go out at once meets a module that reads nothing.
    if (platform::SendNow(link.socket, out, frameSize, error) != static_cast<long>(frameSize))
        return Finish(link, e, -1);
    e.phase = Phase::Awaiting;
    e.have = 0;
}

void KeepaliveScheduler::OnReady(DeviceLink &link, Entry &e) {
    if (e.phase == Phase::Awaiting) return TakeReply(link, e);
    if (platform::ConnectFinish(link.socket) != platform::kOk) return Finish(link, e, -1);
    link.connected = 1;
    link.streamSuspect = false;
    SendRequest(link, e);
}

void KeepaliveScheduler::TakeReply(DeviceLink &link, Entry &e) {
    const size_t capacity = frame::kHeaderSize + frame::kBufferSize;
    uint8_t *in = link.recvBuffer.get();
    int error = platform::kOk;
    long n = platform::ReceiveNow(link.socket, in + e.have, capacity - e.have, error);
    if (n < 0 && (error == platform::kWouldBlock || error == platform::kInterrupted)) return;
    if (n <= 0) return Finish(link, e, -1);
    e.have += static_cast<size_t>(n);
    link.recvUsed = std::max(link.recvUsed, e.have);
    if (e.have < frame::kHeaderSize) return;
    uint32_t bodyLength = frame::BodyLength(in);
    if (bodyLength == 0 || bodyLength > frame::kMaxBody) return Finish(link, e, -1);
    const size_t want = frame::kHeaderSize + bodyLength;
    if (e.have < want) return;
    link.streamSuspect = e.have > want;
    int result = TakeWholeReply(link, bodyLength, nullptr, 0, false);
    // A reply read whole clears the fault, whatever its status.
    link.linkFault = 0;
    Finish(link, e, result);
}

void KeepaliveScheduler::Finish(DeviceLink &link, Entry &e, int result) {
    active_.erase(&link);
    link.lock.Leave();
    if (result != 0) {
        if (++e.failures >= link.timing.keepaliveFailuresForFault) {
            link.linkFault = 1;
            link.loggedIn = 0;
        }
    } else {
        e.failures = 0;
    }
    e.phase = Phase::Waiting;
    Schedule(&link, e, Clock::now() + milliseconds(link.timing.keepalivePeriodMs));
}

} // namespace zal
