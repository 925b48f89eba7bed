// Multiplayer addresses and the start requests of the command line
// (module PMultiDatStr; the subsystem is described in net/net.h).
//
// The command line asks to host (/H), to join a server by address (/J) or
// to join a game that the master servers know (MPJOIN); the lobby reads
// these requests.  The address record is the foundation's
// (foundation/winsockaddr.h).
#pragma once

#include "foundation/winsockaddr.h"

#include <cstdint>
#include <string>

namespace net {

using foundation::TWinsockAddr;
using foundation::kStandardPort;
using foundation::to_network_port;
using foundation::from_network_port;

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
