/*
 * Relays TCP between clients on a free loopback port and a broker on another, on one thread that
 * polls a wake pipe, the listener and both ends of each pair. Test threads set flags under mutex_,
 * wake the poll and wait on changed_. The relay thread reads those flags at the top of each round
 * and does cuts and resets itself, so only it touches pairs_ until the destructor has joined it.
 * Client bytes are forwarded or kept in held_, and broker bytes are cut into whole MQTT packets
 * that are forwarded or kept in heldReplyBytes_.
 */
#include "broker_relay.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace zalgate::test {

namespace {

// Port 0 lets bind pick a free port, which the constructor then reads back with getsockname.
sockaddr_in Loopback(int port) {
    sockaddr_in a{};
    a.sin_family      = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port        = htons(static_cast<std::uint16_t>(port));
    return a;
}

// A relay adds no delay of its own (Nagle's wait for the peer's ACK).
void NoDelay(int fd) {
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// Loops because send may take only part of the buffer, and MSG_NOSIGNAL turns a write to a closed
// peer into a failure instead of SIGPIPE; a zero or failed send gives false.
bool SendAll(int fd, const char *data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The size of the MQTT packet at the start of `bytes`; 0 until it is whole.
std::size_t WholePacket(const std::string &bytes) {
    // Byte 0 is the packet type, and bytes 1 to 4 carry the remaining length, seven bits each,
    // lowest group first, with the top bit set while more follow. For 0x30 0xC1 0x02 the length is
    // 0x41 + (2 << 7) = 321, so the packet is 3 + 321 = 324 bytes.
    std::size_t length = 0;
    for (std::size_t i = 1; i < bytes.size() && i <= 4; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        length |= std::size_t(b & 0x7f) << (7 * (i - 1));
        if ((b & 0x80) == 0) return bytes.size() >= i + 1 + length ? i + 1 + length : 0;
    }
    return 0;
}

} // namespace

BrokerRelay::BrokerRelay(int brokerPort) : brokerPort_(brokerPort) {
    listener_      = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a  = Loopback(0);
    socklen_t size = sizeof a;
    if (bind(listener_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || listen(listener_, 8) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr *>(&a), &size) != 0) {
        close(listener_);
        throw std::runtime_error("the relay cannot listen");
    }
    port_   = ntohs(a.sin_port);
    thread_ = std::thread([this] { Run(); });
}

BrokerRelay::~BrokerRelay() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    // The relay thread may sit in poll with no timeout, and the wake pipe makes it see stop_.
    // Sockets close only after the join, so none is closed under the poll.
    wake_.Wake();
    thread_.join();
    CloseAll();
    close(listener_);
}

void BrokerRelay::Hold() {
    std::lock_guard lock(mutex_);
    hold_ = true;
}

bool BrokerRelay::WaitForHeld(const std::string &text, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // held_ gathers the bytes of every client, so text split across two reads still matches.
    return changed_.wait_for(lock, timeout, [&] { return held_.find(text) != std::string::npos; });
}

void BrokerRelay::CutAndResume() {
    std::unique_lock lock(mutex_);
    cut_ = true;
    wake_.Wake();
    // Blocks with no timeout until the relay thread has closed every pair and cleared held_ and
    // hold_; the wait releases mutex_ so that thread can take it.
    changed_.wait(lock, [this] { return !cut_; });
}

void BrokerRelay::HoldReplies() {
    std::lock_guard lock(mutex_);
    holdReplies_ = true;
}

bool BrokerRelay::WaitForHeldReplies(std::size_t packets, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return heldReplies_ >= packets; });
}

void BrokerRelay::ReleaseRepliesAndReset(std::size_t pings) {
    std::unique_lock lock(mutex_);
    reset_      = true;
    resetPings_ = pings;
    wake_.Wake();
    // Blocks until ResetAll has run on the relay thread and cleared reset_.
    changed_.wait(lock, [this] { return !reset_; });
}

bool BrokerRelay::PassReplies(Pair &p) {
    // Each round takes one whole packet off the front, and a trailing partial packet stays in
    // fromBroker for the next read. Kept packets are counted one each.
    for (std::size_t size = WholePacket(p.fromBroker); size > 0; size = WholePacket(p.fromBroker)) {
        {
            std::lock_guard lock(mutex_);
            if (holdReplies_) {
                heldReplyBytes_.append(p.fromBroker, 0, size);
                ++heldReplies_;
                changed_.notify_all();
                p.fromBroker.erase(0, size);
                continue;
            }
        }
        if (!SendAll(p.client, p.fromBroker.data(), size)) return false;
        p.fromBroker.erase(0, size);
    }
    return true;
}

// Under mutex_.
void BrokerRelay::ResetAll() {
    std::string bytes = heldReplyBytes_;
    // 0xD0 0x00 is an MQTT PINGRESP with zero remaining length. Every client gets the same bytes:
    // all kept packets from every pair, then the pings.
    for (std::size_t i = 0; i < resetPings_; ++i) bytes += std::string("\xd0\x00", 2);
    for (const Pair &p : pairs_) {
        SendAll(p.client, bytes.data(), bytes.size());
        const linger reset{1, 0};
        // Linger on with a zero timeout makes the close in CloseAll abort with a reset rather than
        // a normal close.
        setsockopt(p.client, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    }
    CloseAll();
    heldReplyBytes_.clear();
    heldReplies_ = 0;
    holdReplies_ = false;
    reset_       = false;
    changed_.notify_all();
}

void BrokerRelay::Accept() {
    const int client = accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    const int broker    = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in a = Loopback(brokerPort_);
    // The connect blocks the relay thread; if the broker refuses, the client just accepted is
    // closed at once.
    if (connect(broker, reinterpret_cast<const sockaddr *>(&a), sizeof a) != 0) {
        close(broker);
        close(client);
        return;
    }
    NoDelay(client);
    NoDelay(broker);
    pairs_.push_back({client, broker, {}});
}

void BrokerRelay::CloseAll() {
    for (const Pair &p : pairs_) {
        close(p.client);
        close(p.broker);
    }
    pairs_.clear();
}

void BrokerRelay::Run() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stop_) return;
            if (cut_) {
                CloseAll();
                held_.clear();
                hold_ = false;
                cut_  = false;
                changed_.notify_all();
            }
            if (reset_) ResetAll();
        }
        // Slot 0 is the wake pipe and slot 1 the listener, then 2+2i and 3+2i are pair i's client
        // and broker. pairs_ does not change between here and the loop below, so the indexes line
        // up.
        std::vector<pollfd> fds = {{wake_.ReadFd(), POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const Pair &p : pairs_) {
            fds.push_back({p.client, POLLIN, 0});
            fds.push_back({p.broker, POLLIN, 0});
        }
        if (poll(fds.data(), fds.size(), -1) <= 0) continue;
        if (fds[0].revents != 0) wake_.Drain();
        std::vector<Pair> open;
        for (std::size_t i = 0; 2 + 2 * i < fds.size(); ++i) {
            Pair &p    = pairs_[i];
            bool alive = true;
            char buffer[16384];
            if (fds[2 + 2 * i].revents != 0) {
                const ssize_t n = recv(p.client, buffer, sizeof buffer, 0);
                std::lock_guard lock(mutex_);
                if (n <= 0) {
                    alive = false;
                } else if (hold_) {
                    held_.append(buffer, static_cast<std::size_t>(n));
                    changed_.notify_all();
                } else {
                    alive = SendAll(p.broker, buffer, static_cast<std::size_t>(n));
                }
            }
            if (alive && fds[3 + 2 * i].revents != 0) {
                const ssize_t n = recv(p.broker, buffer, sizeof buffer, 0);
                if (n > 0) p.fromBroker.append(buffer, static_cast<std::size_t>(n));
                alive = n > 0 && PassReplies(p);
            }
            if (alive) {
                open.push_back(std::move(p));
            } else {
                close(p.client);
                close(p.broker);
            }
        }
        // Dropped pairs were closed above, and the survivors keep their order. Accepting after
        // this replacement puts the new pair into the next round's poll.
        pairs_ = std::move(open);
        if (fds[1].revents != 0) Accept();
    }
}

} // namespace zalgate::test
