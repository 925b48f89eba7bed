// UPnP port mapping.
//
// A player who hosts a match (and the dedicated server when it creates its
// server) asks the Internet gateway of the local network to forward the
// game's UDP port to this computer, so that players outside the network can
// join.  The gateway is found by SSDP discovery with a short time-out, so
// that server creation goes on soon when there is none, or read straight
// from its device description when its URL is known; the mapping is one
// AddPortMapping call of the gateway's WAN connection service.  Every
// failure ends in false: nothing is retried and nothing reaches the player.
// An existing mapping of the same port is left to the gateway's own rules.
//
// The calls block until the gateway answers or the time-out passes; they
// run on the main thread during server creation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace net {

// Where and how long to look for the gateway.
struct TNatOptions {
  int discover_ms = 1000;        // how long SSDP discovery waits for answers (the library's least: 1 s)
  std::string multicast_if;      // address or interface the search goes out on; empty = the system's
  std::uint16_t local_port = 0;  // source port of the search; 0 = any free port
  std::string minissdpd_socket;  // the discovery daemon's socket; empty = the system's usual one
  std::string description_url;   // set: no discovery, the gateway is read from this description
};

// The options NAT_ADD uses.
extern TNatOptions NatOptions;

// One gateway and its WAN connection service.
class TNatGateway {
 public:
  TNatGateway();
  ~TNatGateway();
  TNatGateway(const TNatGateway&) = delete;
  TNatGateway& operator=(const TNatGateway&) = delete;

  // Discovers the gateway (or reads its description); false when none
  // answered in time or no device offers a WAN connection service.
  bool Find(const TNatOptions& options);
  bool Found() const { return found_; }
  // This computer's address on the way to the gateway, after Find.
  const std::string& LanAddr() const { return lan_addr_; }

  // Maps external `port` of `protocol` ("UDP", "TCP") to the same port of
  // `internal_client`; false when the gateway refuses.
  bool AddPortMapping(std::uint16_t port, std::string_view protocol, const std::string& internal_client,
                      const std::string& description);
  bool DeletePortMapping(std::uint16_t port, std::string_view protocol);
  // The gateway's public address as dotted text, empty when unavailable.
  std::string ExternalIPAddress();

 private:
  struct Service;
  std::unique_ptr<Service> service_;
  bool found_ = false;
  std::string lan_addr_;
};

// The computer's IPv4 address as dotted text: the last of the first 11
// addresses its host name resolves to; empty when the name does not resolve.
std::string LocalIP();

// Maps `port` to this computer through the gateway NatOptions find: the
// protocol in upper case, internal client LocalIP (the address on the way
// to the gateway when LocalIP is empty or a loopback address), enabled, with
// `description`.  True when the gateway accepted it.
bool NAT_ADD(std::uint16_t port, std::string_view protocol, std::string_view description);

// The game server's mapping: NAT_ADD (port, "UDP", "REZEVEVOD").
bool NAT_ADD_KQHOST(std::uint16_t port);

}  // namespace net
