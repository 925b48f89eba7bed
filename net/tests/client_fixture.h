// A real match client on 127.0.0.1 against scripted peers of the test: each
// peer is a socket thread that hands every valid packet to its inbox and
// sends what the test builds by hand.  The client runs on a clock the test
// moves; its own 100 ms timer runs too, and the test may run the timer
// step itself.
#pragma once

#include "foundation/plang.h"
#include "foundation/text.h"
#include "frontend/multi_tick.h"
#include "net/multi.h"
#include "platform/time.h"
#include "world/udatstr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace net::testing_client {

class Peer : public TSockThread {
 public:
  Peer() { Create(false, 100000, false, 0); }
  ~Peer() override { ShutDown(); }

  TPacketInbox inbox;
  TWinsockAddr here() const { return MakeAddr(127, 0, 0, 1, FinalPortUDP); }

  // The next packet of `mode`, passing over others; none after `ms`.
  std::optional<TReceivedPacket> next(std::uint8_t mode, int ms = 3000) {
    const std::uint64_t end = platform::tick_count_ms() + std::uint64_t(ms);
    while (platform::tick_count_ms() < end) {
      auto r = inbox.pop(20);
      if (r && r->packet.mode() == mode) return r;
    }
    return std::nullopt;
  }
  // Whether a packet of `mode` arrives within `ms`.
  bool gets(std::uint8_t mode, int ms = 300) { return next(mode, ms).has_value(); }
  void drain() {
    while (inbox.pop(30)) {
    }
  }

  template <class B>
  void send_body(const TWinsockAddr& to, std::uint8_t mode, const B& body) {
    TPacket p;
    PutBody(p, mode, body);
    SendPacket(to, p);
  }
  void send_empty(const TWinsockAddr& to, std::uint8_t mode) {
    TPacket p;
    PutEmpty(p, mode);
    SendPacket(to, p);
  }

 protected:
  void OnPacket(const TWinsockAddr& from, int size, const std::uint8_t* data) override {
    TReceivedPacket r{from, {}};
    if (ReadDatagram(data, std::size_t(size), r.packet)) inbox.push(std::move(r));
  }
  void OnTimeout() override {}
};

inline bool wait_until(const std::function<bool()>& pred, int ms = 3000) {
  const std::uint64_t end = platform::tick_count_ms() + std::uint64_t(ms);
  while (!pred()) {
    if (platform::tick_count_ms() >= end) return false;
    platform::sleep_ms(2);
  }
  return true;
}

class ClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world::MultiDef = {};
    for (int n : {879, 880, 881, 883, 884, 1021, 1023, 1039})
      foundation::Lang.LangData.push_back({std::uint32_t(n), u"text " + foundation::utf8_to_utf16(std::to_string(n))});
    multi.Hooks.Now = [this] {
      return real_clock ? std::uint32_t(platform::tick_count_ms()) : clock.load();
    };
    multi.Hooks.LuaQueue = [this](const std::string& s) {
      std::lock_guard<std::mutex> g(lua_lock);
      lua.push_back(s);
    };
    multi.InitMulti();
    ASSERT_TRUE(multi.Client);
    ASSERT_FALSE(multi.Client->ErrNoProto);
  }
  void TearDown() override {
    if (multi.Client) multi.Client->ShutDown();
    foundation::Lang.LangData.clear();
  }

  TWinsockAddr me() const { return MakeAddr(127, 0, 0, 1, multi.Client->FinalPortUDP); }
  std::vector<std::string> lua_calls() {
    std::lock_guard<std::mutex> g(lua_lock);
    return lua;
  }
  void advance(std::uint32_t ms) { clock += ms; }

  // JoinServer on another thread; the test plays the server.  The clock
  // moves on while the join waits, so that retries come.
  std::future<bool> join_async(const TWinsockAddr& to, bool move_clock = false) {
    return std::async(std::launch::async, [this, to, move_clock] {
      std::atomic<bool> done{false};
      std::thread mover;
      if (move_clock)
        mover = std::thread([&] {
          while (!done) {
            advance(250);
            platform::sleep_ms(3);
          }
        });
      const bool r = multi.JoinServer(to, false);
      done = true;
      if (mover.joinable()) mover.join();
      return r;
    });
  }

  // Joins `server`, answering the first AskJoin with JoinOk.
  void join(Peer& server) {
    auto f = join_async(server.here());
    auto ask = server.next(AskJoin);
    ASSERT_TRUE(ask);
    TReplyJoin r{};
    r.rResult = JoinOk;
    server.send_body(ask->from, ReplyJoin, r);
    ASSERT_TRUE(f.get());
    server.drain();
  }

  // A status reply as the server sends it.
  static TReplyConnStatus status(TGameState state, std::int32_t nm = 0, std::int32_t map = 0) {
    TReplyConnStatus s{};
    s.rJoined = 1;
    s.rGameState = std::uint8_t(state);
    s.rNMVersion = nm;
    s.rMapVersion = map;
    s.rTickLength = 40;
    s.rAliveMask = 0xFFF;
    s.rLastParamID = -1;
    return s;
  }

  // Fills the player table as a ReplyPlayerList: `addrs` are the players'
  // client addresses; this client is at `my_pos`.
  void players(Peer& server, const std::vector<TWinsockAddr>& addrs, int my_pos, std::int32_t version = 1) {
    TReplyPlayerList l{};
    l.rVersion = version;
    l.rCount = std::int8_t(addrs.size());
    l.rYourPos = std::int8_t(my_pos);
    for (std::size_t i = 0; i < addrs.size(); ++i) {
      l.rTab[i].Addr = AddrToWire(addrs[i]);
      l.rTab[i].Name.set("P" + std::to_string(i));
      l.rTab[i].Team = 1;
      l.rTab[i].Side = std::int8_t(i % 8 + 1);
      l.rTab[i].Color = std::int8_t(i % 8 + 1);
    }
    server.send_body(me(), ReplyPlayerList, l);
    ASSERT_TRUE(wait_until([&] { return multi.NMVersion == version; }));
  }

  // Brings the joined client into the game.
  void enter_game(Peer& server) {
    server.send_body(me(), ReplyConnStatus, status(TGameState::Game, multi.NMVersion, multi.MapVersion));
    ASSERT_TRUE(wait_until([&] { return multi.GameState == TGameState::Game; }));
  }

  std::atomic<std::uint32_t> clock{1000};
  std::atomic<bool> real_clock{false};  // the steady clock in place of `clock`
  std::mutex lua_lock;
  std::vector<std::string> lua;
  TMulti multi;
};

}  // namespace net::testing_client
