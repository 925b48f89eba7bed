// A match server on 127.0.0.1 (any free port) with a clock the test sets and
// a timer that only TimerStep runs, and players that speak to it through
// their own sockets with hand-built packets.
#pragma once

#include "foundation/globaldec.h"
#include "net/pserver.h"
#include "world/udatstr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace net::testing {

// One player's socket: every valid packet it receives is kept by type.
class Peer : public TSockThread {
 public:
  Peer() { Create(false, 1000000, false, 0); }
  ~Peer() override { ShutDown(); }

  TWinsockAddr here() const { return MakeAddr(127, 0, 0, 1, FinalPortUDP); }

  // The next packet of that type, waiting up to `ms`.
  std::optional<TPacket> next(std::uint8_t mode, int ms = 3000) {
    auto& q = kept_[mode];
    if (!q.empty()) return take(q);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
      const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                               until - std::chrono::steady_clock::now()).count());
      auto r = inbox_.pop(std::max(left, 1));
      if (!r) break;
      if (r->packet.mode() == mode) return r->packet;
      kept_[r->packet.mode()].push_back(r->packet);
    }
    return std::nullopt;
  }
  // Every packet of that type that has come in so far (after a barrier).
  std::vector<TPacket> all(std::uint8_t mode) {
    drain();
    std::vector<TPacket> out(kept_[mode].begin(), kept_[mode].end());
    kept_[mode].clear();
    return out;
  }
  void drain() {
    while (auto r = inbox_.pop(0)) kept_[r->packet.mode()].push_back(r->packet);
  }
  void forget() {
    drain();
    kept_.clear();
  }

 protected:
  void OnPacket(const TWinsockAddr& from, int size, const std::uint8_t* data) override {
    TReceivedPacket r{from, {}};
    if (ReadDatagram(data, std::size_t(size), r.packet)) inbox_.push(std::move(r));
  }

 private:
  static TPacket take(std::deque<TPacket>& q) {
    TPacket p = q.front();
    q.pop_front();
    return p;
  }
  TPacketInbox inbox_;
  std::map<std::uint8_t, std::deque<TPacket>> kept_;
};

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world::MultiDef = {};  // the match definition a client test may have filled
    foundation::MyPassword.clear();
    foundation::ServerName = "Arena";
    foundation::UseMod = false;
    foundation::ModDir.clear();
    TServerOptions o;
    o.fixed_port = false;
    o.port = 0;
    o.manual_timer = true;
    o.clock = [this] { return clock_.load(); };
    if (dedicated_) {
      o.dedicated = true;
      o.dedi_server_name = [] { return std::string("Dedi Arena"); };
      o.dedi_clear_login = [this](std::uint16_t plid) { cleared_logins.push_back(plid); };
    }
    ASSERT_TRUE(server.Start(o));
    addr = MakeAddr(127, 0, 0, 1, server.FinalPortUDP);
  }
  void TearDown() override {
    server.ShutDown();
    foundation::ServerName.clear();
    foundation::MyPassword.clear();
  }

  void advance(std::uint64_t ms) { clock_ += ms; }

  Peer& peer(int i) {
    while (int(peers_.size()) <= i) peers_.push_back(std::make_unique<Peer>());
    return *peers_[std::size_t(i)];
  }

  void send(Peer& from, TPacket p) { from.SendPacket(addr, p); }
  template <class B>
  void send(Peer& from, std::uint8_t mode, const B& body) {
    TPacket p;
    PutBody(p, mode, body);
    send(from, p);
  }
  void send_empty(Peer& from, std::uint8_t mode) {
    TPacket p;
    PutEmpty(p, mode);
    send(from, p);
  }

  // A join request as the game builds it.
  TAskJoin ask(const std::string& name, bool host = false) {
    TAskJoin a{};
    a.myVersion = ProtocolVersion;
    a.myName.set(name);
    a.myYourAddr = AddrToWire(addr);
    a.myIAMServer = host;
    if (host) SetHostToken(a.myYourAddr, server.HostToken());
    a.myPassword.set(foundation::MyPassword);
    return a;
  }
  // The join result, or none when the server did not answer.
  std::optional<int> join(Peer& p, const TAskJoin& a, int wait_ms = 2000) {
    send(p, AskJoin, a);
    auto r = p.next(ReplyJoin, wait_ms);
    if (!r) return std::nullopt;
    return int(r->get<TReplyJoin>().rResult);
  }
  // Joins peers 0 (the host) .. n - 1.
  void join_players(int n) {
    for (int i = 0; i < n; ++i)
      ASSERT_EQ(join(peer(i), ask("P" + std::to_string(i), i == 0)), JoinOk) << i;
  }

  // The server's status for this peer (also refreshes its LastTime);
  // `report` carries the versions it then holds.
  TReplyConnStatus status(Peer& p, bool report = false, std::int32_t qlen = 0, bool ok_quit = false) {
    TAskConnStatus a{};
    if (report) {
      std::lock_guard<std::mutex> g(server.Lock);
      a.myNM = a.myLastOkTeam = server.NMVersion;
      a.myMap = server.MapVersion;
    }
    a.myQLen = qlen;
    a.myOkToServQuit = ok_quit;
    send(p, AskConnStatus, a);
    auto r = p.next(ReplyConnStatus);
    EXPECT_TRUE(r);
    return r ? r->get<TReplyConnStatus>() : TReplyConnStatus{};
  }
  // Waits until the server has handled everything this peer sent.
  void barrier(Peer& p) {
    send_empty(p, AskServerInfo);
    ASSERT_TRUE(p.next(ReplyServerInfo));
  }

  // Peers 0 .. n - 1 have everything sent to them so far, and forget it.
  void settle(int n) {
    for (int i = 0; i < n; ++i) {
      barrier(peer(i));
      peer(i).forget();
    }
  }

  void param(Peer& p, std::int32_t& id, TCPParam kind, std::int32_t p1, std::int32_t p2 = 0,
             std::int32_t p3 = 0, std::string_view text = {}) {
    TPacket pk;
    PutMyNewParam(pk, kind, ++id, p1, p2, p3, text);
    send(p, pk);
  }

  // Every player reports its versions and the host starts the match.
  void start_game(int players, bool pseudo = true) {
    for (int i = 0; i < players; ++i) status(peer(i), true);
    TAskStartGame s{};
    s.myPseudo = pseudo;
    send(peer(0), AskStartGame, s);
    barrier(peer(0));
  }

  TServer server;
  TWinsockAddr addr;
  // Written on the server thread under its Lock.
  std::vector<std::uint16_t> cleared_logins;

 protected:
  bool dedicated_ = false;

 private:
  std::atomic<std::uint64_t> clock_{1'000'000};
  std::vector<std::unique_ptr<Peer>> peers_;
};

}  // namespace net::testing
