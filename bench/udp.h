// Loopback UDP helpers for the alarm benchmarks.
#pragma once

#include <cstdint>
#include <vector>

namespace bench {

// A UDP socket bound to any local interface (as the kit's receiver binds) on
// `port`, 0 for an ephemeral one; the bound port goes to `bound`.
int BoundUdpSocket(uint16_t port, uint16_t &bound);
// A port that was free a moment ago.
uint16_t FreeUdpPort();
// Sends one datagram to 127.0.0.1:port.
void SendDatagramTo(int fd, uint16_t port, const std::vector<uint8_t> &datagram);

} // namespace bench
