/*
 * Wraps miniupnpc so that a UDP or TCP port can be forwarded from the Internet gateway to this
 * computer. Find must succeed first: it fills the Service object with the control URL and service
 * type that the mapping and address calls then use, and without it those calls return false or
 * empty text. NAT_ADD runs the whole path on a temporary gateway: find it, choose the client
 * address, add the mapping.
 */
#include "net/natupnp.h"

#include "platform/hostaddr.h"

#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>

#include <algorithm>
#include <cctype>
#include <exception>

namespace net {

TNatOptions NatOptions;

// Owns what the library allocates for the gateway's URLs. They are freed only when have_urls is
// set, so a search that found nothing releases nothing.
struct TNatGateway::Service {
  UPNPUrls urls{};
  IGDdatas data{};
  bool have_urls = false;
  ~Service() {
    if (have_urls) FreeUPNPUrls(&urls);
  }
};

namespace {

std::string upper(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return out;
}

// The library takes a null pointer, not an empty string, as the request for its default.
const char* or_null(const std::string& s) { return s.empty() ? nullptr : s.c_str(); }

}  // namespace

TNatGateway::TNatGateway() = default;
TNatGateway::~TNatGateway() = default;

bool TNatGateway::Find(const TNatOptions& options) {
  // Replacing the object also frees the URLs of an earlier Find, so the method can be called
  // again.
  service_ = std::make_unique<Service>();
  found_ = false;
  lan_addr_.clear();
  char lan[64] = {};
  int igd = 0;
  if (!options.description_url.empty()) {
    igd = UPNP_GetIGDFromUrl(options.description_url.c_str(), &service_->urls, &service_->data, lan, sizeof lan);
  } else {
    // One search round for the gateway device type (later versions of the
    // device answer it too): the library waits a whole round for each type.
    static const char* const kTypes[] = {"urn:schemas-upnp-org:device:InternetGatewayDevice:1", nullptr};
    int error = 0;
    UPNPDev* devices = upnpDiscoverDevices(kTypes, std::max(options.discover_ms, 1), or_null(options.multicast_if),
                                           or_null(options.minissdpd_socket), options.local_port, 0, 2, &error, 0);
    if (!devices) return false;
    igd = UPNP_GetValidIGD(devices, &service_->urls, &service_->data, lan, sizeof lan);
    // The list can go now, because urls and data hold their own copies.
    freeUPNPDevlist(devices);
  }
  // Both calls fill the URLs whenever they return non-zero.
  service_->have_urls = igd != 0;
  // Any non-zero result counts, but only with a control URL, since every later command is posted
  // to it.
  found_ = igd != 0 && service_->urls.controlURL && service_->urls.controlURL[0] != '\0';
  lan_addr_ = lan;
  return found_;
}

bool TNatGateway::AddPortMapping(std::uint16_t port, std::string_view protocol, const std::string& internal_client,
                                 const std::string& description) {
  if (!found_) return false;
  const std::string p = std::to_string(port);
  // External and internal port are the same. The null remote host admits any sender, and the lease
  // of "0" asks for a mapping without expiry.
  return UPNP_AddPortMapping(service_->urls.controlURL, service_->data.first.servicetype, p.c_str(), p.c_str(),
                             internal_client.c_str(), description.c_str(), upper(protocol).c_str(), nullptr,
                             "0") == UPNPCOMMAND_SUCCESS;
}

bool TNatGateway::DeletePortMapping(std::uint16_t port, std::string_view protocol) {
  if (!found_) return false;
  const std::string p = std::to_string(port);
  return UPNP_DeletePortMapping(service_->urls.controlURL, service_->data.first.servicetype, p.c_str(),
                                upper(protocol).c_str(), nullptr) == UPNPCOMMAND_SUCCESS;
}

std::string TNatGateway::ExternalIPAddress() {
  if (!found_) return {};
  char ip[40] = {};
  if (UPNP_GetExternalIPAddress(service_->urls.controlURL, service_->data.first.servicetype, ip) !=
      UPNPCOMMAND_SUCCESS)
    return {};
  return ip;
}

std::string LocalIP() {
  const auto addresses = platform::resolve_ipv4_all(platform::host_name(), 11);
  if (addresses.empty()) return {};
  const auto& a = addresses.back();
  return std::to_string(a[0]) + '.' + std::to_string(a[1]) + '.' + std::to_string(a[2]) + '.' +
         std::to_string(a[3]);
}

bool NAT_ADD(std::uint16_t port, std::string_view protocol, std::string_view description) {
  try {
    TNatGateway gateway;
    // The local gateway object ends with this call, but its destructor sends no delete request, so
    // the mapping outlives it.
    if (!gateway.Find(NatOptions)) return false;
    // A host name that resolves to a loopback address (as Debian's own
    // hosts entry does) names no address the gateway could forward to.
    std::string client = LocalIP();
    if (client.empty() || client.starts_with("127.")) client = gateway.LanAddr();
    return gateway.AddPortMapping(port, protocol, client, std::string(description));
  } catch (const std::exception&) {
    return false;
  }
}

bool NAT_ADD_KQHOST(std::uint16_t port) { return NAT_ADD(port, "UDP", "REZEVEVOD"); }

}  // namespace net
