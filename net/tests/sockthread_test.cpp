#include "net/psockthread.h"

#include "platform/time.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace net {
namespace {

// An endpoint that hands valid packets to its inbox, answers AskTicks with
// the next three ticks and notes when its timeout runs.
class Endpoint : public TSockThread {
 public:
  ~Endpoint() override { ShutDown(); }

  TPacketInbox inbox;
  std::atomic<int> invalid{0};

  std::vector<std::uint64_t> timeout_times() {
    std::lock_guard<std::mutex> g(lock_);
    return times_;
  }
  TWinsockAddr here() const { return MakeAddr(127, 0, 0, 1, FinalPortUDP); }

 protected:
  void OnPacket(const TWinsockAddr& from, int size, const std::uint8_t* data) override {
    TReceivedPacket r{from, {}};
    if (!ReadDatagram(data, std::size_t(size), r.packet)) {
      ++invalid;
      return;
    }
    if (r.packet.mode() == AskTicks) {
      const std::int32_t last = r.packet.get<TAskTicks>().myLastTick;
      TPacket reply;
      PutReplyTicks(reply, last + 1, 0, {{}, {"go", 0x10000001u, 9}, {}});
      SendPacket(from, reply);
    }
    inbox.push(std::move(r));
  }
  void OnTimeout() override {
    std::lock_guard<std::mutex> g(lock_);
    times_.push_back(platform::tick_count_ms());
  }

 private:
  std::mutex lock_;
  std::vector<std::uint64_t> times_;
};

TEST(SockThread, TwoEndpointsExchangePacketsOnTheLoopback) {
  Endpoint server, client;
  server.Create(false, 150, false, 0);
  client.Create(false, 100, false, 0);
  ASSERT_FALSE(server.ErrNoProto);
  ASSERT_FALSE(client.ErrNoProto);
  EXPECT_NE(server.FinalPortUDP, 0);
  EXPECT_EQ(server.LoopbackAddr, MakeAddr(127, 0, 0, 1, 0));

  for (int i = 0; i < 3; ++i) {
    TAskTicks ask{};
    ask.myLastTick = 100 * i;
    TPacket p;
    PutBody(p, AskTicks, ask);
    client.SendPacket(server.here(), p);  // from the test's thread: queued
  }
  std::vector<std::uint8_t> junk(40, 7);
  client.SendData(server.here(), int(junk.size()), junk.data());

  for (int i = 0; i < 3; ++i) {
    auto asked = server.inbox.pop(5000);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->from, client.here());
    EXPECT_EQ(std::int32_t{asked->packet.get<TAskTicks>().myLastTick}, 100 * i);
    auto ticks = client.inbox.pop(5000);
    ASSERT_TRUE(ticks);
    EXPECT_EQ(ticks->packet.mode(), ReplyTicks);
    EXPECT_EQ(std::int32_t{ticks->packet.get<TReplyTicks>().rFirstTick}, 100 * i + 1);
    const auto records = ReadReplyTicks(ticks->packet);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].Msg, "go");
  }
  for (int i = 0; i < 200 && server.invalid == 0; ++i) platform::sleep_ms(10);
  EXPECT_EQ(server.invalid, 1);
  server.ShutDown();
  client.ShutDown();
  EXPECT_EQ(client.StatPacketsSend, 4);
  EXPECT_EQ(client.StatBytesSend, 3 * 12 + 40);
  EXPECT_EQ(server.StatPacketsRecv, 4);
  EXPECT_EQ(server.StatBytesRecv, 3 * 12 + 40);
  EXPECT_EQ(client.StatPacketsRecv, 3);
}

TEST(SockThread, AFixedPortInUseFailsTheStart) {
  Endpoint first, second;
  first.Create(false, 100, true, 0);
  ASSERT_FALSE(first.ErrNoProto);
  second.Create(true, 100, true, first.FinalPortUDP);
  EXPECT_TRUE(second.ErrNoProto);
  EXPECT_FALSE(second.InitComplete);
  second.ShutDown();
  EXPECT_TRUE(second.timeout_times().empty());
}

TEST(SockThread, DisabledHandlersCountButDoNotRun) {
  Endpoint quiet, sender;
  quiet.Create(false, 50, true, 0);
  sender.Create(false, 1000, true, 0);
  TPacket p;
  PutEmpty(p, AskLeave);
  sender.SendPacket(quiet.here(), p);
  for (int i = 0; i < 500 && quiet.StatPacketsRecv == 0; ++i) platform::sleep_ms(10);
  EXPECT_EQ(quiet.StatPacketsRecv, 1);
  EXPECT_FALSE(quiet.inbox.pop(0));
  EXPECT_TRUE(quiet.timeout_times().empty());
}

TEST(SockThread, ForcedTimeoutRunsAtOnceAndRestartsThePeriod) {
  Endpoint e;
  const std::uint64_t start = platform::tick_count_ms();
  e.Create(false, 1500, false, 0);
  e.ForceTimeout();
  while (e.timeout_times().size() < 2 && platform::tick_count_ms() - start < 10000)
    platform::sleep_ms(10);
  const auto t = e.timeout_times();
  ASSERT_GE(t.size(), 2u);
  EXPECT_LT(t[0] - start, 1400u) << "forced run came with the period";
  EXPECT_GE(t[1] - t[0], 1450u) << "the period restarts at the forced run";
}

TEST(SockThread, TimeoutStaysPeriodicWhilePacketsArrive) {
  Endpoint busy, sender;
  busy.Create(false, 200, false, 0);
  sender.Create(false, 1000, true, 0);
  const std::uint64_t start = platform::tick_count_ms();
  TPacket p;
  PutEmpty(p, AskLeave);
  while (platform::tick_count_ms() - start < 1200) {
    sender.SendPacket(busy.here(), p);
    platform::sleep_ms(20);
  }
  EXPECT_GE(busy.timeout_times().size(), 3u);
  EXPECT_GT(busy.StatPacketsRecv, 10);
}

TEST(SockThread, AddressHelpers) {
  struct Case { TWinsockAddr a; bool local; const char* text; };
  const Case cases[] = {
      {MakeAddr(10, 1, 2, 3, 27963), true, "10.1.2.3:27963"},
      {MakeAddr(172, 16, 0, 1, 1), true, "172.16.0.1:1"},
      {MakeAddr(172, 32, 0, 1, 1), false, "172.32.0.1:1"},
      {MakeAddr(192, 168, 9, 9, 80), true, "192.168.9.9:80"},
      {MakeAddr(127, 0, 0, 1, 5), false, "127.0.0.1:5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsLocal(c.a), c.local) << c.text;
    EXPECT_EQ(NetAddrToString(c.a, true), c.text);
    EXPECT_TRUE(JeToUDP(c.a));
  }
  EXPECT_EQ(NetAddrToString(TWinsockAddr{}, true), "");
  TWinsockAddr r;
  ASSERT_TRUE(ResolveIP("127.0.0.1", r, 27963));
  EXPECT_TRUE(CompareWSA(r, MakeAddr(127, 0, 0, 1, 27963)));
  EXPECT_FALSE(ResolveIP("0.0.0.0", r, 1));
}

}  // namespace
}  // namespace net
