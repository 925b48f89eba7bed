#include "foundation/winsockaddr.h"

namespace foundation {

std::array<std::uint8_t, 16> TWinsockAddr::bytes() const {
  // Fields as the host stores them: family in host order (little-endian on
  // every target), the port already in network order.
  std::array<std::uint8_t, 16> b{};
  b[0] = static_cast<std::uint8_t>(ip_family & 0xFF);
  b[1] = static_cast<std::uint8_t>(ip_family >> 8);
  b[2] = static_cast<std::uint8_t>(ip_port & 0xFF);
  b[3] = static_cast<std::uint8_t>(ip_port >> 8);
  for (int i = 0; i < 4; ++i) b[4 + i] = ip_addr[i];
  for (int i = 0; i < 8; ++i) b[8 + i] = ip_zero[i];
  return b;
}

// The stored port holds the network-order bytes: high byte first in memory.
// Read back as a little-endian number that is the byte-swapped value.
std::uint16_t to_network_port(std::uint16_t port) {
  return static_cast<std::uint16_t>((port >> 8) | (port << 8));
}
std::uint16_t from_network_port(std::uint16_t stored) { return to_network_port(stored); }

}  // namespace foundation
