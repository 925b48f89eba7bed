/*
 * Keeps the host and join requests and formats server identifiers; the short GetWSAID only draws
 * two random bytes for the long one, whose result depends on its arguments alone.
 */
#include "net/pmultidatstr.h"

#include "foundation/urandom.h"

#include <cstdio>

namespace net {

TWinsockAddr GameZoneHostIP;
bool GameZoneDoHost = false;
bool GameZoneDoJoin = false;

std::string GetWSAID(const TWinsockAddr& addr, std::uint8_t random1, std::uint8_t random2) {
  const auto b = addr.bytes();
  // Port bytes 12 34 (hex) print as 3412.
  const unsigned port_le = b[2] | (b[3] << 8);
  // The cast keeps a last byte of 128 or more out of the sign bit.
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
