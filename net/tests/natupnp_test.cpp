// Port mapping against the test gateway (upnp_gateway.py), a real HTTP and
// SSDP peer on the loopback interface.
#include "net/natupnp.h"

#include "platform/udp.h"
#include "testing/child_process.h"
#include "testing/files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace net {
namespace {

std::uint16_t free_udp_port() {
  platform::UdpSocket s;
  return s.open(0) ? s.bound_port() : 0;
}

// The address the mapping should name: the host name's, or the address on
// the way to the loopback gateway when the name gives no usable one.
std::string expected_client() {
  const std::string ip = LocalIP();
  return ip.empty() || ip.starts_with("127.") ? "127.0.0.1" : ip;
}

class NatTest : public ::testing::Test {
 protected:
  void TearDown() override { NatOptions = {}; }

  // Starts the gateway with `extra` switches and reads its URL.
  void StartGateway(std::vector<std::string> extra = {}) {
    std::vector<std::string> argv = {"python3", std::string(ZARN_SOURCE_DIR) + "/net/tests/upnp_gateway.py",
                                     "--log", log_path()};
    argv.insert(argv.end(), extra.begin(), extra.end());
    ASSERT_TRUE(gateway_.start(argv));
    ASSERT_TRUE(gateway_.read_line(url_)) << "the gateway did not start";
    ASSERT_TRUE(url_.starts_with("http://127.0.0.1:")) << url_;
  }

  std::string log_path() const { return (dir_.path() / "gateway.log").string(); }
  std::vector<std::string> log_lines() const {
    std::ifstream in(log_path());
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  // Options for discovery on the loopback only, from `port`.
  TNatOptions LoopbackSearch(std::uint16_t port) const {
    TNatOptions o;
    o.discover_ms = 1000;
    o.multicast_if = "127.0.0.1";
    o.local_port = port;
    o.minissdpd_socket = (dir_.path() / "no-daemon.sock").string();
    return o;
  }

  zarn_testing::TempFolder dir_;
  zarn_testing::ChildProcess gateway_;
  std::string url_;
};

TEST_F(NatTest, MapsTheGamePortThroughTheDescription) {
  StartGateway();
  NatOptions.description_url = url_;
  EXPECT_TRUE(NAT_ADD_KQHOST(27963));
  EXPECT_TRUE(NAT_ADD(4100, "tcp", "second"));
  EXPECT_EQ(log_lines(), (std::vector<std::string>{
                             "AddPortMapping 27963 UDP 27963 " + expected_client() + " REZEVEVOD",
                             "AddPortMapping 4100 TCP 4100 " + expected_client() + " second"}));

  TNatGateway gw;
  ASSERT_TRUE(gw.Find(NatOptions));
  EXPECT_EQ(gw.LanAddr(), "127.0.0.1");
  EXPECT_EQ(gw.ExternalIPAddress(), "198.51.100.23");
  EXPECT_TRUE(gw.DeletePortMapping(27963, "udp"));
  EXPECT_FALSE(gw.DeletePortMapping(27963, "UDP")) << "the mapping is gone";
}

TEST_F(NatTest, RefusalGivesFalse) {
  StartGateway({"--refuse", "4000"});
  NatOptions.description_url = url_;
  EXPECT_FALSE(NAT_ADD(4000, "UDP", "refused"));
  // A mapping of the port to another computer is a conflict too.
  TNatGateway gw;
  ASSERT_TRUE(gw.Find(NatOptions));
  EXPECT_TRUE(gw.AddPortMapping(4001, "UDP", "10.1.2.3", "other"));
  EXPECT_FALSE(gw.AddPortMapping(4001, "UDP", "10.1.2.4", "mine"));
  EXPECT_EQ(log_lines().size(), 3u);
}

TEST_F(NatTest, DiscoversTheGatewayOverSsdpOnTheLoopback) {
  const std::uint16_t port = free_udp_port();
  ASSERT_NE(port, 0);
  StartGateway({"--ssdp-peer-port", std::to_string(port)});
  std::string ssdp;
  ASSERT_TRUE(gateway_.read_line(ssdp));
  if (ssdp != "ssdp on") GTEST_SKIP() << "no multicast on the loopback interface: " << ssdp;
  NatOptions = LoopbackSearch(port);
  EXPECT_TRUE(NAT_ADD_KQHOST(27963));
  EXPECT_EQ(log_lines(),
            (std::vector<std::string>{"AddPortMapping 27963 UDP 27963 " + expected_client() + " REZEVEVOD"}));
}

TEST_F(NatTest, WithoutAGatewayEndsFalseWithinTheTimeOut) {
  const std::uint16_t port = free_udp_port();
  ASSERT_NE(port, 0);
  NatOptions = LoopbackSearch(port);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(NAT_ADD_KQHOST(27963));
  // A bound against a hang, far above the time-out.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));

  // A description URL where nothing listens.
  NatOptions = {};
  NatOptions.description_url = "http://127.0.0.1:" + std::to_string(port) + "/rootDesc.xml";
  EXPECT_FALSE(NAT_ADD(27963, "UDP", "x"));
  TNatGateway gw;
  EXPECT_FALSE(gw.Find(NatOptions));
  EXPECT_FALSE(gw.AddPortMapping(27963, "UDP", "10.0.0.1", "x"));
  EXPECT_EQ(gw.ExternalIPAddress(), "");
}

}  // namespace
}  // namespace net
