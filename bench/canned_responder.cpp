/*
 * A loopback responder. Start binds a kernel-chosen port and starts an accept thread. That thread
 * gives each connection its own thread, which reads a request frame, discards its body and sends
 * the same prebuilt reply. The destructor unwinds in a fixed order so that no thread blocks
 * forever.
 */
#include "canned_responder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "frame_codec.h"

namespace bench {

namespace frame = zal::frame;

CannedResponder::CannedResponder(size_t replyPayload) {
    std::vector<uint8_t> payload(replyPayload, 0x5A);
    reply_.resize(frame::kHeaderSize + frame::kBodyHeadSize + replyPayload);
    // Fixed, so it echoes nothing of the request: sequence 0, command 0.
    frame::BuildFrame(reply_.data(), reply_.size(), 0, 0, 0, 0, payload.data(), payload.size());
}

CannedResponder::~CannedResponder() {
    // Shutting the listening socket makes accept4 fail, which ends AcceptLoop; joining that thread
    // first means the lists below can no longer grow.
    if (listenFd_ >= 0) ::shutdown(listenFd_, SHUT_RDWR);
    if (acceptThread_.joinable()) acceptThread_.join();
    {
        std::lock_guard<std::mutex> g(mutex_);
        // Shutdown wakes each Serve blocked in recv, so the joins below return.
        for (int fd : connections_) ::shutdown(fd, SHUT_RDWR);
    }
    for (auto &t : servers_) t.join();
    // Closing only after the joins keeps a descriptor number from being reused while its server
    // still reads it.
    for (int fd : connections_) ::close(fd);
    if (listenFd_ >= 0) ::close(listenFd_);
}

bool CannedResponder::Start() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family      = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len     = sizeof a;
    // Port 0 from the zeroed address lets the kernel choose a port; getsockname then reports the
    // chosen one.
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 ||
        ::listen(listenFd_, SOMAXCONN) != 0 || ::getsockname(listenFd_, reinterpret_cast<sockaddr *>(&a), &len) != 0)
        return false;
    port_         = ntohs(a.sin_port);
    acceptThread_ = std::thread(&CannedResponder::AcceptLoop, this);
    return true;
}

void CannedResponder::AcceptLoop() {
    for (;;) {
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return; // shut down
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::lock_guard<std::mutex> g(mutex_);
        connections_.push_back(fd);
        servers_.emplace_back(&CannedResponder::Serve, this, fd);
    }
}

void CannedResponder::Serve(int fd) {
    std::vector<uint8_t> body(frame::kMaxBody);
    uint8_t header[frame::kHeaderSize];
    for (;;) {
        if (::recv(fd, header, sizeof header, MSG_WAITALL) != ssize_t(sizeof header)) return;
        uint32_t length = frame::BodyLength(header);
        // A body larger than kMaxBody, or a short read, ends this connection.
        if (length > body.size() || ::recv(fd, body.data(), length, MSG_WAITALL) != ssize_t(length)) return;
        if (::send(fd, reply_.data(), reply_.size(), MSG_NOSIGNAL) != ssize_t(reply_.size())) return;
    }
}

} // namespace bench
