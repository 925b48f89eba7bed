// An IPv4 socket address as the socket layer stores it (TWinsockAddr), 16
// bytes:
//
//   offset  size  field
//   0       2     ip_family   2 for IPv4 (host order)
//   2       2     ip_port     network byte order
//   4       4     ip_addr     the four address bytes in their written order
//   8       8     ip_zero     0
//
// The command line, the world's player records and the network layer share
// it.
#pragma once

#include <array>
#include <cstdint>

namespace foundation {

struct TWinsockAddr {
  std::uint16_t ip_family = 0;
  std::uint16_t ip_port = 0;  // network byte order
  std::array<std::uint8_t, 4> ip_addr{};
  std::array<std::uint8_t, 8> ip_zero{};

  // The 16 bytes as a socket stores them.
  std::array<std::uint8_t, 16> bytes() const;
  bool operator==(const TWinsockAddr&) const = default;
};

// The standard port of the game.
constexpr std::uint16_t kStandardPort = 27963;

// Port in host order <-> the stored network byte order.
std::uint16_t to_network_port(std::uint16_t port);
std::uint16_t from_network_port(std::uint16_t stored);

}  // namespace foundation
