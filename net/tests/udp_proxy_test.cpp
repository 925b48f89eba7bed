// The lossy UDP link (testing/udp_proxy) between two real sockets: numbered
// datagrams go from a client through the proxy to a target that echoes
// them, and what arrives shows the drops, the delay and the swaps.
#include "platform/udp.h"
#include "testing/child_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

platform::SockAddrBytes loopback(std::uint16_t port) {
  return {2, 0, std::uint8_t(port >> 8), std::uint8_t(port & 0xFF), 127, 0, 0, 1};
}

struct Arrival {
  std::uint32_t number;
  Clock::time_point at;
};

// Every datagram that reaches `s` until none came for `quiet_ms`.
std::vector<Arrival> receive_all(platform::UdpSocket& s, int quiet_ms, bool echo) {
  std::vector<Arrival> got;
  for (;;) {
    if (!platform::wait(s, nullptr, 0, quiet_ms).readable) return got;
    std::uint8_t buf[64];
    platform::SockAddrBytes from;
    for (long n; (n = s.receive(buf, sizeof buf, from)) >= 0;) {
      if (n != 4) continue;
      std::uint32_t v;
      std::memcpy(&v, buf, 4);
      got.push_back({v, Clock::now()});
      if (echo) s.send_to(from, buf, 4);
    }
  }
}

std::vector<std::uint32_t> numbers(const std::vector<Arrival>& a) {
  std::vector<std::uint32_t> out;
  for (const Arrival& x : a) out.push_back(x.number);
  return out;
}

// A proxy from a client socket to an echoing target socket.
class ProxyLink {
 public:
  explicit ProxyLink(std::vector<std::string> switches) {
    EXPECT_TRUE(client.open(0) && target.open(0));
    std::vector<std::string> argv = {std::string(ZARN_BINARY_DIR) + "/testing/udp_proxy/udp_proxy", "--target",
                                     "127.0.0.1:" + std::to_string(target.bound_port())};
    argv.insert(argv.end(), switches.begin(), switches.end());
    EXPECT_TRUE(proxy.start(argv));
    std::string line;
    EXPECT_TRUE(proxy.read_line(line)) << "the proxy did not start";
    port = std::uint16_t(std::atoi(line.c_str()));
    EXPECT_NE(port, 0) << line;
  }

  // Sends 0..count-1 from the client, `gap` apart, while the target echoes;
  // returns what the target saw, the client's echoes in `echoes`.
  std::vector<Arrival> run(std::uint32_t count, std::chrono::microseconds gap, std::vector<Arrival>* echoes,
                           std::vector<Clock::time_point>* sent = nullptr) {
    std::vector<Arrival> at_target;
    std::thread at_t([&] { at_target = receive_all(target, 700, true); });
    std::thread at_c([&] { *echoes = receive_all(client, 700, false); });
    for (std::uint32_t i = 0; i < count; ++i) {
      if (sent) sent->push_back(Clock::now());
      client.send_to(loopback(port), &i, 4);
      std::this_thread::sleep_for(gap);
    }
    at_t.join();
    at_c.join();
    return at_target;
  }

  // Stops the proxy and reads its counts line.
  std::string stop() {
    kill(proxy.pid(), SIGTERM);
    std::string line;
    EXPECT_TRUE(proxy.read_line(line));
    return line;
  }

  platform::UdpSocket client, target;
  zarn_testing::ChildProcess proxy;
  std::uint16_t port = 0;
};

TEST(UdpProxy, PassesEverythingBothWaysInOrderByDefault) {
  ProxyLink link({});
  std::vector<Arrival> echoes;
  const auto at_target = link.run(200, std::chrono::microseconds(200), &echoes);
  std::vector<std::uint32_t> all(200);
  for (std::uint32_t i = 0; i < 200; ++i) all[i] = i;
  EXPECT_EQ(numbers(at_target), all);
  EXPECT_EQ(numbers(echoes), all);
  EXPECT_EQ(link.stop(), "received 400 dropped 0 reordered 0 sent 400");
}

TEST(UdpProxy, DropsTheSameShareForTheSameSeed) {
  std::vector<std::uint32_t> first;
  for (int run = 0; run < 2; ++run) {
    ProxyLink link({"--drop", "0.3", "--seed", "7"});
    std::vector<Arrival> echoes;
    const auto got = numbers(link.run(1000, std::chrono::microseconds(100), &echoes));
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
    // 700 expected of 1000 (a spread of about 15); both directions drop.
    EXPECT_GT(got.size(), 600u);
    EXPECT_LT(got.size(), 800u);
    EXPECT_LT(echoes.size(), got.size());
    // Every datagram the proxy took either went out or was counted dropped.
    std::ostringstream counts;
    counts << "received " << 1000 + got.size() << " dropped " << 1000 - echoes.size() << " reordered 0 sent "
           << got.size() + echoes.size();
    EXPECT_EQ(link.stop(), counts.str());
    if (run == 0) first = got;
    else EXPECT_EQ(got, first) << "the seed picks the same datagrams";
  }
}

TEST(UdpProxy, DelaysEachDatagram) {
  ProxyLink link({"--delay", "80", "--jitter", "20"});
  std::vector<Arrival> echoes;
  std::vector<Clock::time_point> sent;
  const auto at_target = link.run(20, std::chrono::milliseconds(5), &echoes, &sent);
  ASSERT_EQ(at_target.size(), 20u);
  ASSERT_EQ(echoes.size(), 20u);
  // Lower bounds only: the link holds each datagram at least delay - jitter
  // each way.
  for (const Arrival& a : at_target) EXPECT_GE(a.at - sent[a.number], std::chrono::milliseconds(60)) << a.number;
  for (const Arrival& a : echoes) EXPECT_GE(a.at - sent[a.number], std::chrono::milliseconds(120)) << a.number;
}

TEST(UdpProxy, ReordersWithoutLosing) {
  ProxyLink link({"--reorder", "0.3", "--seed", "3"});
  std::vector<Arrival> echoes;
  auto got = numbers(link.run(300, std::chrono::microseconds(300), &echoes));
  ASSERT_EQ(got.size(), 300u);
  std::size_t swapped = 0;
  for (std::size_t i = 1; i < got.size(); ++i) swapped += got[i] < got[i - 1];
  EXPECT_GT(swapped, 30u) << "about 90 of 300 are held back";
  std::sort(got.begin(), got.end());
  for (std::uint32_t i = 0; i < 300; ++i) ASSERT_EQ(got[i], i);
  EXPECT_EQ(echoes.size(), 300u);
}

}  // namespace
