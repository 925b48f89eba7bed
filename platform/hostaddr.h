// The computer's own name and the IPv4 addresses a name resolves to.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The host name (at most 64 characters), empty when the system gives none.
std::string host_name();

// The IPv4 addresses `host` resolves to, in the resolver's order, at most
// `limit` of them; empty when it does not resolve.
std::vector<std::array<std::uint8_t, 4>> resolve_ipv4_all(const std::string& host, std::size_t limit);

}  // namespace platform
