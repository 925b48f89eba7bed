// Multiplayer and online services: addresses and the start requests of the
// command line.
//
// The lockstep match runs over UDP between the players and one match server
// (a player who hosts, or a dedicated server); the master servers list the
// open games and hand out their addresses, the ladder and statistics
// services take the results, the IRC lobby carries the chat.  The command
// line asks to host (/H), to join a server by address (/J) or to join a game
// that the master servers know (MPJOIN); the lobby reads these requests.
//
// TWinsockAddr, 16 bytes, as the socket layer stores an IPv4 address:
//
//   offset  size  field
//   0       2     ip_family   2 for IPv4 (host order)
//   2       2     ip_port     network byte order
//   4       4     ip_addr     the four address bytes in their written order
//   8       8     ip_zero     0
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace net {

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

// The server address to join, and the host and join requests.
extern TWinsockAddr GameZoneHostIP;
extern bool GameZoneDoHost;
extern bool GameZoneDoJoin;

// The server identifier: 20 upper-case hexadecimal digits: the port field as
// stored read as a 16-bit little-endian number (4), a random byte (2), the
// four address bytes read as a 32-bit little-endian number (8), a random
// byte (2), the address family (4).  The random bytes come from the shared
// generator.
std::string GetWSAID(const TWinsockAddr& addr);
std::string GetWSAID(const TWinsockAddr& addr, std::uint8_t random1, std::uint8_t random2);

}  // namespace net
