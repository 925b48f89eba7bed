#include "client_fixture.h"

#include "foundation/global.h"
#include "net/pserver.h"

namespace net::testing_client {
namespace {

// The hosting player's client against the real match server of this
// process, on the real clock: the join carries the host mark, the lobby
// fills, the game starts and an order comes back inside a tick.
TEST_F(ClientTest, TheHostCarriesACommandThroughTheRealServer) {
  const std::int32_t port = foundation::GlobalMyPort;
  foundation::GlobalMyPort = 0;  // any free port
  real_clock = true;
  UseProcessServer(multi);
  ASSERT_TRUE(multi.CreateServer());
  foundation::GlobalMyPort = port;
  EXPECT_TRUE(multi.IAMServer());
  ASSERT_TRUE(wait_until([&] {
    std::lock_guard<TMutex> g(multi.PlayersMutex);
    return world::MultiDef.PlayerCount == 1;
  }, 5000));
  ASSERT_TRUE(wait_until([&] { return multi.NMVersion > 0 && multi.MapVersion > 0; }, 5000));
  multi.LastOkTeam = multi.NMVersion.load();  // the lobby room's team check passed
  multi.Loaded = true;
  multi.StartGame(false);
  ASSERT_TRUE(wait_until([&] { return multi.GameState == TGameState::Game; }, 10000));
  multi.SendGameString("hello");
  ASSERT_TRUE(wait_until([&] {
    std::lock_guard<TMutex> c(multi.CommandsMutex);
    for (int i = 0; i < multi.Commands.Count(); ++i)
      if (multi.Commands.GetItem(i)->Msg.str() == "hello") return multi.MyCommands.Count() == 0;
    return false;
  }, 5000));
  multi.DoneMulti();
  EXPECT_FALSE(ServerThread);
  EXPECT_FALSE(multi.Joined());
}

// The old server (scripted) is lost; this client's real backup server
// announces itself, is chosen after two seconds and takes over the match.
TEST_F(ClientTest, TheOwnRealBackupServerTakesOverALostMatch) {
  real_clock = true;
  UseProcessServer(multi);
  Peer server, p0, p2;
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
  p0.send_empty(me(), ReplyServerLost);
  ASSERT_TRUE(wait_until([&] { return multi.ServerLost.load(); }));
  // The backup announces itself to the other players too.
  auto ann = p2.next(ServerMigrateParam, 3000);
  ASSERT_TRUE(ann);
  const TWinsockAddr backup = ann->from;  // the process's server
  EXPECT_EQ(ann->packet.get<TServerMigrateParam>().rPos, 1);
  EXPECT_EQ(ann->packet.get<TServerMigrateParam>().rTickCount, 9);
  ASSERT_TRUE(wait_until([&] { return !multi.ServerLost; }, 6000));
  EXPECT_TRUE(multi.IAMServer());
  EXPECT_EQ(multi.ServerAddress(), backup);
  // The new server tells the room that it moved.
  ASSERT_TRUE(wait_until([&] {
    std::lock_guard<TMutex> m(multi.MsgsMutex);
    for (const TChatLine& l : multi.MsgsFromServer)
      if (l.Type == MMT_ServerRelocated) return true;
    return false;
  }, 5000));
  multi.DoneMulti();
  EXPECT_FALSE(ServerThread);
}

}  // namespace
}  // namespace net::testing_client
