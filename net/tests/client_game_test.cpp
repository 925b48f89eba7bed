/*
 * Takes a joined client through a running game while a peer plays the server, and checks what the
 * client queues, records, resends and asks for. Every test calls `start` first; after it `ticks`
 * sends records, which the client handles on its own thread, so a test waits for a visible effect
 * before it compares. Queue, history and player table are read under their mutexes. The test clock
 * moves only through `advance`, while a direct OnTimeout call forces a resend or a silence check.
 */
#include "client_fixture.h"

namespace net::testing_client {
namespace {

class ClientGameTest : public ClientTest {
 protected:
  // Joined at position 1 of three players, in the game.
  void start(Peer& server) {
    // The order counts: the status sent by `enter_game` repeats the list version the client holds,
    // so the list has to be in place before it. Seats 0 and 2 share the server's address; only
    // seat 1 is this client.
    join(server);
    players(server, {server.here(), me(), server.here()}, 1);
    enter_game(server);
    server.drain();
  }

  void ticks(Peer& server, std::int32_t first, const std::vector<TTickRecord>& records) {
    TPacket p;
    ASSERT_EQ(PutReplyTicks(p, first, 0, records), int(records.size()));
    server.SendPacket(me(), p);
  }

  // The queued commands as (tick, id, text).
  std::vector<std::tuple<std::int32_t, std::uint32_t, std::string>> queued() {
    // The lock is held for the whole copy because ticks are added on another thread; the texts are
    // copied out, so the result stays valid after unlocking.
    std::lock_guard<TMutex> c(multi.CommandsMutex);
    std::vector<std::tuple<std::int32_t, std::uint32_t, std::string>> out;
    for (int i = 0; i < multi.Commands.Count(); ++i) {
      const TTickListItem* it = multi.Commands.GetItem(i);
      out.emplace_back(it->Tick, it->ID, it->Msg.str());
    }
    return out;
  }
  std::int32_t last_tick() {
    std::lock_guard<TMutex> c(multi.CommandsMutex);
    return multi.LastAddedTick;
  }
  int own_pending() {
    std::lock_guard<TMutex> c(multi.CommandsMutex);
    return multi.MyCommands.Count();
  }
};

TEST_F(ClientGameTest, ACommandIsResentUntilItComesBackInATick) {
  Peer server;
  start(server);
  // An empty command uses up no number: the next one still gets 1.
  multi.SendGameString("");
  multi.SendGameString("move 1");
  auto sent = server.next(MyNewCmd);
  ASSERT_TRUE(sent);
  const std::uint32_t id = sent->packet.get<TMyNewCmd>().myID;
  // The top bits hold the seat plus one, the low bits a counter: seat 1 and the first command give
  // 0x20000001.
  EXPECT_EQ(id, (2u << 28) | 1u);
  EXPECT_EQ(ReceivedCmdText(sent->packet), "move 1");
  EXPECT_EQ(sent->packet.get<TMyNewCmd>().myTime, clock.load());
  multi.OnTimeout();
  auto again = server.next(MyNewCmd);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->packet.get<TMyNewCmd>().myID, id);

  ticks(server, 0, {{}, {"move 1", id, clock}});
  ASSERT_TRUE(wait_until([&] { return last_tick() == 1; }));
  // An empty tick is queued too, with id 0 and no text, so the queue has an entry for tick 0 as
  // well.
  EXPECT_EQ(queued(), (decltype(queued()){{0, 0u, ""}, {1, id, "move 1"}}));
  EXPECT_EQ(own_pending(), 0);
  {
    std::lock_guard<TMutex> g(multi.PlayersMutex);
    // LastCmd is the id without its seat bits: 0x20000001 leaves 1 for player 1.
    EXPECT_EQ(world::MultiDef.Players[1].LastCmd, 1);
  }
  // Resends from before the tick may still be in the inbox and would be taken for new ones.
  server.drain();
  multi.OnTimeout();
  EXPECT_FALSE(server.gets(MyNewCmd));
}

TEST_F(ClientGameTest, TicksAreTakenInOrderAndGapsAskedFor) {
  Peer server;
  start(server);
  ticks(server, 0, std::vector<TTickRecord>(5));
  ASSERT_TRUE(wait_until([&] { return last_tick() == 4; }));
  // Ticks 5 to 9 are missing, so nothing of 10 to 14 is added and the request names 4, the last
  // tick held.
  ticks(server, 10, std::vector<TTickRecord>(5));
  auto ask = server.next(AskTicks);
  ASSERT_TRUE(ask);
  EXPECT_EQ(ask->packet.get<TAskTicks>().myLastTick, 4);
  EXPECT_EQ(last_tick(), 4);
  // 3..7 overlaps what is held: only 5, 6, 7 are added.
  ticks(server, 3, {{}, {}, {"a", 0x10000001u, 1}, {}, {}});
  ASSERT_TRUE(wait_until([&] { return last_tick() == 7; }));
  const auto q = queued();
  ASSERT_EQ(q.size(), 8u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(std::get<0>(q[std::size_t(i)]), i);
  // The record at index 2 of a batch that begins at 3 is tick 5.
  EXPECT_EQ(std::get<2>(q[5]), "a");
  std::lock_guard<TMutex> c(multi.CommandsMutex);
  EXPECT_EQ(multi.CommandsHist.Count(), 8);
}

TEST_F(ClientGameTest, ATickOfTwoPlayersQueuesBothAndKeepsTheFirstInTheHistory) {
  Peer server;
  start(server);
  TTickRecord rec{"a", 0x10000002u, 5};
  // The second command travels inside the first one's text. Its id 0x30000007 means seat 2,
  // command 7; 0x10000002 means seat 0, command 2.
  rec.Msg = JoinTickCommand(rec.Msg, {0x30000007u, 6, "b"});
  ticks(server, 0, {rec});
  ASSERT_TRUE(wait_until([&] { return queued().size() == 2; }));
  EXPECT_EQ(queued(), (decltype(queued()){{0, 0x10000002u, "a"}, {0, 0x30000007u, "b"}}));
  {
    std::lock_guard<TMutex> c(multi.CommandsMutex);
    ASSERT_EQ(multi.CommandsHist.Count(), 1);
    EXPECT_EQ(multi.CommandsHist.GetItems(0).ID, 0x10000002u);
  }
  std::lock_guard<TMutex> g(multi.PlayersMutex);
  EXPECT_EQ(world::MultiDef.Players[0].LastCmd, 2);
  EXPECT_EQ(world::MultiDef.Players[2].LastCmd, 7);
}

TEST_F(ClientGameTest, SilentServerAndWaitingReportsHoldTheGame) {
  Peer server;
  start(server);
  advance(3001);
  multi.OnTimeout();
  EXPECT_TRUE(multi.WaitNoResponse);
  {
    std::lock_guard<TMutex> g(multi.PlayersMutex);
    EXPECT_TRUE(world::MultiDef.Players[0].NoResponse);
  }
  ticks(server, 0, {{}});
  ASSERT_TRUE(wait_until([&] { return !multi.WaitNoResponse; }));
  TReplyWaitingFor w{};
  w.rState = std::uint8_t(TGameState::Game);
  w.rTab[2] = 1;
  server.send_body(me(), ReplyWaitingFor, w);
  // The clock has not moved since the tick lifted the hold, so this second hold comes from the
  // report and not from silence.
  ASSERT_TRUE(wait_until([&] { return multi.WaitNoResponse.load(); }));
  std::lock_guard<TMutex> g(multi.PlayersMutex);
  EXPECT_TRUE(world::MultiDef.Players[2].NoResponse);
  EXPECT_FALSE(world::MultiDef.Players[1].NoResponse);
}

TEST_F(ClientGameTest, SpeedAndDropRequestsGoToTheServer) {
  Peer server;
  start(server);
  multi.ChangeGameSpeed(-3);
  auto s = server.next(MySpeedChange);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->packet.get<TMySpeedChange>().myReqSpeed, -3);
  multi.SendDropReq(TGameState::Game);
  auto d = server.next(AskDropReq);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->packet.get<TAskDropReq>().myGameState, std::uint8_t(TGameState::Game));
}

}  // namespace
}  // namespace net::testing_client
