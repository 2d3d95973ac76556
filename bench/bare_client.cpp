/*
 * A blocking loopback client for the exchange benchmark. Connect opens the socket, Exchange sends
 * a ready-made frame and reads one reply into a fixed buffer, and PlainRequest builds the
 * payload-free request it sends.
 */
#include "bare_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "frame_codec.h"

namespace bench {

namespace frame = zal::frame;

BareClient::~BareClient() {
    if (fd_ >= 0) ::close(fd_);
}

bool BareClient::Connect(uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family      = AF_INET;
    a.sin_port        = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // On failure fd_ stays open and is closed by the destructor.
    return ::connect(fd_, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
}

bool BareClient::Exchange(const std::vector<uint8_t> &request) {
    // MSG_NOSIGNAL turns a closed peer into a failed send instead of SIGPIPE.
    if (::send(fd_, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size())) return false;
    if (::recv(fd_, reply_.data(), frame::kHeaderSize, MSG_WAITALL) != ssize_t(frame::kHeaderSize)) return false;
    uint32_t length = frame::BodyLength(reply_.data());
    // A zero length, or one larger than the 0x8400-byte buffer, fails the exchange; the body then
    // overwrites the header.
    if (length == 0 || length > reply_.size()) return false;
    return ::recv(fd_, reply_.data(), length, MSG_WAITALL) == ssize_t(length);
}

std::vector<uint8_t> PlainRequest(uint32_t command) {
    std::vector<uint8_t> request(frame::kHeaderSize + frame::kBodyHeadSize);
    frame::BuildFrame(request.data(), request.size(), 0, 0, 0, command, nullptr, 0);
    return request;
}

} // namespace bench
