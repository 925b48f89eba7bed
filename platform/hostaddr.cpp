/*
 * Asks the system for the computer's name and its resolver for IPv4 addresses, giving empty
 * results on failure.
 */
#include "platform/hostaddr.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace platform {

std::string host_name() {
  // The zeroed last byte is never offered to gethostname, so the text always ends.
  char name[65] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

std::vector<std::array<std::uint8_t, 4>> resolve_ipv4_all(const std::string& host, std::size_t limit) {
  std::vector<std::array<std::uint8_t, 4>> out;
  if (host.empty()) return out;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;  // one entry per address, not one per socket type
  addrinfo* res = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &res) != 0) return out;
  for (const addrinfo* a = res; a && out.size() < limit; a = a->ai_next) {
    std::array<std::uint8_t, 4> ip{};
    std::memcpy(ip.data(), &reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr, 4);
    out.push_back(ip);
  }
  freeaddrinfo(res);
  return out;
}

}  // namespace platform
