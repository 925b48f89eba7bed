#include "client_fixture.h"

namespace net::testing_client {
namespace {

// Three players: the host at 0 (its client socket is the peer `p0`), this
// client at 1, another at 2 (`p2`).  The server is `server`; every
// player's backup server is a peer of its own (`b0`, `own`, `b2`).
class ClientMigrTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    multi.Server.BackupStart = [this](TWinsockAddr& a) {
      a = own.here();
      return true;
    };
    multi.Server.BackupFill = [this](const TBackupFill& f) {
      std::lock_guard<std::mutex> g(lock);
      fills.push_back(f);
    };
    multi.Server.ReadyToMigrate = [this] { ready = true; };
    multi.Server.Abandon = [this] { abandoned = true; };
    join(server);
    players(server, {p0.here(), me(), p2.here()}, 1);
    enter_game(server);
    TPacket t;
    PutReplyTicks(t, 0, 0, std::vector<TTickRecord>(10));
    server.SendPacket(me(), t);
    ASSERT_TRUE(wait_until([&] {
      std::lock_guard<TMutex> c(multi.CommandsMutex);
      return multi.LastAddedTick == 9;
    }));
    server.drain();
  }

  void announce(Peer& from, std::int32_t pos, std::int32_t ticks, std::int32_t reach) {
    TServerMigrateParam m{};
    m.rPos = pos;
    m.rTickCount = ticks;
    m.rSeeCount = reach;
    from.send_body(me(), ServerMigrateParam, m);
  }
  // Whether the client answered an announcement of `from`.
  bool answered(Peer& from) { return from.gets(MyMigrateStatus, 500); }

  void lose_server() {
    p0.send_empty(me(), ReplyServerLost);
    ASSERT_TRUE(wait_until([&] { return multi.ServerLost.load(); }));
  }

  Peer server, p0, p2, b0, own, b2, stranger;
  std::mutex lock;
  std::vector<TBackupFill> fills;
  std::atomic<bool> ready{false}, abandoned{false};
};

TEST_F(ClientMigrTest, ServerLostCountsOnlyFromAPlayerOfTheRoom) {
  stranger.send_empty(me(), ReplyServerLost);
  server.send_empty(me(), ReplyServerLost);  // the server is no player
  platform::sleep_ms(150);
  EXPECT_FALSE(multi.ServerLost);

  lose_server();
  // The news goes on to every player, the server gets a status request.
  EXPECT_TRUE(p0.gets(ReplyServerLost, 2000));
  EXPECT_TRUE(p2.gets(ReplyServerLost, 2000));
  auto st = server.next(AskConnStatus);
  ASSERT_TRUE(st);
  EXPECT_EQ(st->packet.get<TAskConnStatus>().myOkToServQuit, 1);
  std::lock_guard<std::mutex> g(lock);
  ASSERT_EQ(fills.size(), 1u);
  const TBackupFill& f = fills[0];
  EXPECT_EQ(f.FirstTick, 0);
  EXPECT_EQ(f.LastTick, 9);
  EXPECT_FALSE(f.ServerLostBecauseServerQuit);
  EXPECT_EQ(f.Ticks.size(), 10u);
  ASSERT_EQ(f.Clients.size(), 3u);
  EXPECT_EQ(f.Clients[2].Addr, p2.here());
  EXPECT_EQ(f.MigrMyPos, 1);
  EXPECT_EQ(f.MigrOldServer, 0);
}

TEST_F(ClientMigrTest, AnnouncementsAreTakenOnlyFromTheCandidatesOwnAddress) {
  server.send_empty(me(), ReplyServerQuit);
  ASSERT_TRUE(wait_until([&] { return multi.ServerLost.load(); }));
  {
    std::lock_guard<TMutex> g(multi.PlayersMutex);
    EXPECT_FALSE(world::MultiDef.Players[0].Alive);  // the host left
  }
  announce(b2, 2, 50, 2);
  auto st = b2.next(MyMigrateStatus);
  ASSERT_TRUE(st);
  EXPECT_EQ(st->packet.get<TMyMigrateStatus>().myLastAddedTick, 9);
  // Another socket for position 2, one for this client's own position, one
  // for a position nobody holds: all refused.
  announce(stranger, 2, 99, 9);
  announce(stranger, 1, 99, 9);
  announce(stranger, 3, 99, 9);
  EXPECT_FALSE(answered(stranger));
  announce(own, 1, 40, 1);
  EXPECT_TRUE(answered(own));
  multi.OnTimeout();
  EXPECT_EQ(multi.BestServer, 2);

  // Ticks from anybody but the chosen candidate are not followed.
  TPacket t;
  PutReplyTicks(t, 10, 0, {{}});
  stranger.SendPacket(me(), t);
  server.SendPacket(me(), t);
  platform::sleep_ms(150);
  EXPECT_TRUE(multi.ServerLost);
  b2.SendPacket(me(), t);
  ASSERT_TRUE(wait_until([&] { return !multi.ServerLost; }));
  EXPECT_EQ(multi.ServerAddress(), b2.here());
  EXPECT_FALSE(multi.IAMServer());
  EXPECT_TRUE(abandoned);
  EXPECT_FALSE(ready);
}

TEST_F(ClientMigrTest, TheOwnBackupTakesOverAfterTwoSecondsAsBest) {
  lose_server();
  announce(own, 1, 60, 2);
  announce(b2, 2, 50, 1);
  ASSERT_TRUE(answered(own));
  ASSERT_TRUE(answered(b2));
  multi.OnTimeout();
  ASSERT_EQ(multi.BestServer, 1);
  advance(1900);
  multi.OnTimeout();
  EXPECT_TRUE(multi.ServerLost);
  EXPECT_FALSE(ready);
  advance(101);
  multi.OnTimeout();
  EXPECT_FALSE(multi.ServerLost);
  EXPECT_TRUE(ready);
  EXPECT_TRUE(multi.IAMServer());
  EXPECT_EQ(multi.ServerAddress(), own.here());
  EXPECT_FALSE(abandoned);
}

TEST_F(ClientMigrTest, TheBestNeedsMoreTicksAndMoreReach) {
  p2.send_empty(me(), ReplyServerLost);
  ASSERT_TRUE(wait_until([&] { return multi.ServerLost.load(); }));
  announce(b0, 0, 100, 2);
  announce(own, 1, 120, 1);
  ASSERT_TRUE(answered(b0));
  ASSERT_TRUE(answered(own));
  multi.OnTimeout();
  EXPECT_EQ(multi.BestServer, 0) << "more ticks alone do not win";
  announce(b2, 2, 130, 3);
  ASSERT_TRUE(answered(b2));
  multi.OnTimeout();
  EXPECT_EQ(multi.BestServer, 2);
}

}  // namespace
}  // namespace net::testing_client
