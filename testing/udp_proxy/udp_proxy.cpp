// A lossy UDP link for the network tests.
//
//   udp_proxy --target HOST:PORT [--listen PORT] [--drop F] [--delay MS]
//             [--jitter MS] [--reorder F] [--seed N]
//
// Listens on PORT of every interface (0, the default: a free port) and
// prints the bound port as the first line on stdout.  Each client (source
// address) gets an upstream socket of its own towards the target, so that
// the target's replies find their way back to that client.  Every datagram,
// in either direction, is dropped with probability F (--drop), otherwise
// sent after MS milliseconds (--delay) plus an even spread of up to
// +-jitter; with probability --reorder it is held back until the next
// datagram of its flow and direction has gone out (at most 200 ms), so that
// the two arrive swapped.  Each flow and direction draws its chances from a
// random stream of its own seeded from --seed, so a run that sends the same
// datagrams in the same order drops and swaps the same ones, however the
// two directions interleave.  SIGTERM or SIGINT ends it with one line on stdout:
// "received R dropped D reordered O sent S".
#include "platform/udp.h"

#include <poll.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using platform::SockAddrBytes;

volatile std::sig_atomic_t g_stop = 0;

struct Options {
  std::uint16_t listen = 0;
  SockAddrBytes target{};
  double drop = 0, reorder = 0;
  int delay_ms = 0, jitter_ms = 0;
  std::uint64_t seed = 1;
};

// splitmix64: the same stream on every compiler and library.
struct Random {
  std::uint64_t s;
  std::uint64_t next() {
    std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double unit() { return double(next() >> 11) * 0x1.0p-53; }  // [0, 1)
};

struct Datagram {
  platform::UdpSocket* out;
  SockAddrBytes to;
  std::vector<std::uint8_t> bytes;
};

// One client: its address and the socket that speaks for it to the target.
struct Flow {
  SockAddrBytes client;
  std::unique_ptr<platform::UdpSocket> upstream;
};

// A datagram held back for reordering, per flow and direction.
struct Held {
  Datagram d;
  Clock::time_point deadline;
};

class Proxy {
 public:
  explicit Proxy(const Options& o) : o_(o) {}

  bool open() { return listen_.open(o_.listen); }
  std::uint16_t port() const { return listen_.bound_port(); }

  void run() {
    while (!g_stop) {
      release_due();
      std::vector<pollfd> fds = {{listen_.fd(), POLLIN, 0}};
      for (const Flow& f : flows_) fds.push_back({f.upstream->fd(), POLLIN, 0});
      if (::poll(fds.data(), nfds_t(fds.size()), wait_ms()) <= 0) continue;
      if (fds[0].revents & POLLIN) drain(listen_, -1);
      for (std::size_t i = 1; i < fds.size(); ++i)
        if (fds[i].revents & POLLIN) drain(*flows_[i - 1].upstream, int(i - 1));
    }
    std::printf("received %llu dropped %llu reordered %llu sent %llu\n", ull(received_), ull(dropped_),
                ull(reordered_), ull(sent_));
    std::fflush(stdout);
  }

 private:
  static unsigned long long ull(std::uint64_t v) { return v; }

  // Reads every waiting datagram of `s`: from a client (flow -1) or from the
  // target for flow `flow`.
  void drain(platform::UdpSocket& s, int flow) {
    std::uint8_t buf[65536];
    SockAddrBytes from;
    for (long n; (n = s.receive(buf, sizeof buf, from)) >= 0;) {
      if (flow < 0) {
        Flow* f = flow_of(from);
        if (f) take(int(f - flows_.data()) * 2, Datagram{f->upstream.get(), o_.target, {buf, buf + n}});
      } else {
        take(flow * 2 + 1, Datagram{&listen_, flows_[std::size_t(flow)].client, {buf, buf + n}});
      }
    }
  }

  Flow* flow_of(const SockAddrBytes& client) {
    if (client[0] == 0 && client[1] == 0) return nullptr;
    for (Flow& f : flows_)
      if (f.client == client) return &f;
    auto up = std::make_unique<platform::UdpSocket>();
    if (!up->open(0)) return nullptr;
    flows_.push_back(Flow{client, std::move(up)});
    return &flows_.back();
  }

  // One datagram of `lane` (flow * 2 + direction) enters the link.
  void take(int lane, Datagram d) {
    ++received_;
    Random& random = streams_.try_emplace(lane, Random{o_.seed * 0x10001ull + std::uint64_t(lane)}).first->second;
    const double drop = random.unit(), swap = random.unit(), spread = random.unit();
    if (drop < o_.drop) {
      ++dropped_;
      return;
    }
    const auto now = Clock::now();
    const auto due = now + std::chrono::milliseconds(o_.delay_ms) +
                     std::chrono::microseconds(std::int64_t((spread * 2 - 1) * o_.jitter_ms * 1000));
    auto held = held_.find(lane);
    if (held == held_.end() && swap < o_.reorder) {
      ++reordered_;
      held_.emplace(lane, Held{std::move(d), now + std::chrono::milliseconds(200)});
      return;
    }
    schedule(due, std::move(d));
    if (held != held_.end()) {
      schedule(due, std::move(held->second.d));  // goes out right after
      held_.erase(held);
    }
  }

  void schedule(Clock::time_point due, Datagram d) { queue_.emplace(std::make_pair(due, seq_++), std::move(d)); }

  void release_due() {
    const auto now = Clock::now();
    for (auto it = held_.begin(); it != held_.end();) {
      if (it->second.deadline > now) {
        ++it;
        continue;
      }
      schedule(now, std::move(it->second.d));
      it = held_.erase(it);
    }
    while (!queue_.empty() && queue_.begin()->first.first <= now) {
      Datagram& d = queue_.begin()->second;
      d.out->send_to(d.to, d.bytes.data(), d.bytes.size());
      ++sent_;
      queue_.erase(queue_.begin());
    }
  }

  // Until the next datagram is due (at most 50 ms, so that a stop is seen).
  int wait_ms() const {
    auto next = Clock::now() + std::chrono::milliseconds(50);
    if (!queue_.empty() && queue_.begin()->first.first < next) next = queue_.begin()->first.first;
    for (const auto& [lane, h] : held_)
      if (h.deadline < next) next = h.deadline;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
    return ms < 0 ? 0 : int(ms);
  }

  Options o_;
  std::map<int, Random> streams_;  // by lane
  platform::UdpSocket listen_;
  std::vector<Flow> flows_;
  std::map<int, Held> held_;
  std::map<std::pair<Clock::time_point, std::uint64_t>, Datagram> queue_;
  std::uint64_t seq_ = 0, received_ = 0, dropped_ = 0, reordered_ = 0, sent_ = 0;
};

[[noreturn]] void usage(const std::string& why) {
  std::fprintf(stderr,
               "udp_proxy: %s\nusage: udp_proxy --target HOST:PORT [--listen PORT] [--drop F] [--delay MS] "
               "[--jitter MS] [--reorder F] [--seed N]\n",
               why.c_str());
  std::exit(2);
}

double fraction(const std::string& s, const char* name) {
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (end == s.c_str() || *end != '\0' || !(v >= 0 && v <= 1)) usage(std::string(name) + " wants 0..1, not " + s);
  return v;
}

long number(const std::string& s, const char* name, long max) {
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (end == s.c_str() || *end != '\0' || v < 0 || v > max)
    usage(std::string(name) + " wants 0.." + std::to_string(max) + ", not " + s);
  return v;
}

Options parse(int argc, char** argv) {
  Options o;
  bool have_target = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) usage("missing value after " + a);
    const std::string v = argv[++i];
    if (a == "--listen") {
      o.listen = std::uint16_t(number(v, "--listen", 65535));
    } else if (a == "--target") {
      const auto colon = v.rfind(':');
      std::array<std::uint8_t, 4> ip{};
      if (colon == std::string::npos || !platform::resolve_ipv4(v.substr(0, colon), ip))
        usage("--target wants HOST:PORT, not " + v);
      const auto port = std::uint16_t(number(v.substr(colon + 1), "--target port", 65535));
      o.target = {2, 0, std::uint8_t(port >> 8), std::uint8_t(port & 0xFF), ip[0], ip[1], ip[2], ip[3]};
      have_target = true;
    } else if (a == "--drop") {
      o.drop = fraction(v, "--drop");
    } else if (a == "--reorder") {
      o.reorder = fraction(v, "--reorder");
    } else if (a == "--delay") {
      o.delay_ms = int(number(v, "--delay", 60000));
    } else if (a == "--jitter") {
      o.jitter_ms = int(number(v, "--jitter", 60000));
    } else if (a == "--seed") {
      o.seed = std::uint64_t(number(v, "--seed", 0x7FFFFFFF));
    } else {
      usage("unknown switch " + a);
    }
  }
  if (!have_target) usage("no --target");
  if (o.jitter_ms > o.delay_ms) o.jitter_ms = o.delay_ms;  // nothing leaves before it came
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = parse(argc, argv);
  std::signal(SIGTERM, [](int) { g_stop = 1; });
  std::signal(SIGINT, [](int) { g_stop = 1; });
  Proxy proxy(o);
  if (!proxy.open()) {
    std::fprintf(stderr, "udp_proxy: cannot bind UDP port %u\n", unsigned(o.listen));
    return 1;
  }
  std::printf("%u\n", unsigned(proxy.port()));
  std::fflush(stdout);
  proxy.run();
  return 0;
}
