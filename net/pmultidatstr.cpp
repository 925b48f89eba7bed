#include "net/pmultidatstr.h"

#include "foundation/urandom.h"

#include <cstdio>

namespace net {

TWinsockAddr GameZoneHostIP;
bool GameZoneDoHost = false;
bool GameZoneDoJoin = false;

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

std::string GetWSAID(const TWinsockAddr& addr, std::uint8_t random1, std::uint8_t random2) {
  const auto b = addr.bytes();
  const unsigned port_le = b[2] | (b[3] << 8);
  const unsigned long addr_le =
      b[4] | (b[5] << 8) | (b[6] << 16) | (static_cast<unsigned long>(b[7]) << 24);
  const unsigned family_le = b[0] | (b[1] << 8);
  char text[24];
  std::snprintf(text, sizeof text, "%04X%02X%08lX%02X%04X", port_le, static_cast<unsigned>(random1),
                addr_le, static_cast<unsigned>(random2), family_le);
  return text;
}

std::string GetWSAID(const TWinsockAddr& addr) {
  const auto r1 = static_cast<std::uint8_t>(foundation::Random(256));
  const auto r2 = static_cast<std::uint8_t>(foundation::Random(256));
  return GetWSAID(addr, r1, r2);
}

}  // namespace net
