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
  multi.Hooks.Now = nullptr;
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

}  // namespace
}  // namespace net::testing_client
