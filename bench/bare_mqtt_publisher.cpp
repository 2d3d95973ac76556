/*
 * A minimal MQTT 3.1.1 publisher on a blocking loopback socket. The constructor sends CONNECT,
 * waits for CONNACK, and only then starts a reader thread that counts acknowledgements. Publish
 * appends QoS 1 packets to batch_ and counts them in sent_, and Flush writes the whole batch.
 * Publishes that are batched but not yet flushed therefore already count as unacknowledged.
 */
#include "bare_mqtt_publisher.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "benches.h"

namespace bench {

namespace {

// MQTT remaining-length encoding: seven bits per byte, low bits first, with 0x80 marking that more
// bytes follow; 200 becomes 0xC8 0x01.
void AppendLength(std::vector<std::uint8_t> &out, std::size_t n) {
    do {
        std::uint8_t byte = n & 0x7f;
        n >>= 7;
        if (n != 0) byte |= 0x80;
        out.push_back(byte);
    } while (n != 0);
}

// Prefixes the bytes with their length as two big-endian bytes.
void AppendString(std::vector<std::uint8_t> &out, const std::string &s) {
    out.push_back(static_cast<std::uint8_t>(s.size() >> 8));
    out.push_back(static_cast<std::uint8_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

void WriteAll(int fd, const std::vector<std::uint8_t> &bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) Fail("bare publisher: send failed");
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

BareMqttPublisher::BareMqttPublisher(int port, const std::string &clientId) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family      = AF_INET;
    to.sin_port        = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr *>(&to), sizeof to) != 0) Fail("bare publisher: connect failed");
    int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // CONNECT: MQTT 3.1.1, clean session, keepalive 0 (no pings needed).
    std::vector<std::uint8_t> body;
    AppendString(body, "MQTT");
    body.insert(body.end(), {4, 0x02, 0, 0});
    AppendString(body, clientId);
    std::vector<std::uint8_t> connect{0x10};
    AppendLength(connect, body.size());
    connect.insert(connect.end(), body.begin(), body.end());
    WriteAll(fd_, connect);
    std::uint8_t connack[4];
    for (std::size_t got = 0; got < sizeof connack;) {
        const ssize_t n = ::recv(fd_, connack + got, sizeof connack - got, 0);
        if (n <= 0) Fail("bare publisher: no CONNACK");
        got += static_cast<std::size_t>(n);
    }
    // CONNACK is 0x20, a length of 2, flags and a return code; a nonzero return code is a refusal.
    if (connack[0] != 0x20 || connack[3] != 0) Fail("bare publisher: refused");
    // The reader starts only now, so the four CONNACK bytes are never counted as an
    // acknowledgement.
    reader_ = std::thread([this] { ReadAcknowledgements(); });
}

BareMqttPublisher::~BareMqttPublisher() {
    const std::vector<std::uint8_t> disconnect{0xe0, 0};
    WriteAll(fd_, disconnect);
    ::shutdown(fd_, SHUT_RDWR);
    reader_.join();
    ::close(fd_);
}

void BareMqttPublisher::Publish(const std::string &topic, const std::string &payload) {
    // Ids run from 1 to 65535 and wrap back to 1, never 0.
    messageId_ = static_cast<std::uint16_t>(messageId_ % 65535 + 1);
    batch_.push_back(0x32); // PUBLISH, QoS 1
    AppendLength(batch_, 2 + topic.size() + 2 + payload.size());
    AppendString(batch_, topic);
    batch_.push_back(static_cast<std::uint8_t>(messageId_ >> 8));
    batch_.push_back(static_cast<std::uint8_t>(messageId_));
    batch_.insert(batch_.end(), payload.begin(), payload.end());
    ++sent_;
}

void BareMqttPublisher::Flush() {
    WriteAll(fd_, batch_);
    batch_.clear();
}

// Every packet the broker sends us is a 4-byte PUBACK.
void BareMqttPublisher::ReadAcknowledgements() {
    std::uint8_t buffer[65536];
    std::size_t bytes = 0;
    for (;;) {
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        bytes += static_cast<std::size_t>(n);
        // Dividing the total byte count by four credits a PUBACK split across two reads once it is
        // complete.
        acknowledged_.store(bytes / 4);
    }
}

} // namespace bench
