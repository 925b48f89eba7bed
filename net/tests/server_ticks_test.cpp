// The running match on the server through real sockets: command intake,
// tick hand-out, resends, speed, the queue warning, pauses, drops, the host
// hand-off and a backup server's migration.
#include "net/tests/server_fixture.h"

#include "platform/time.h"

#include <thread>

namespace net::testing {
namespace {

// Each test begins in a running match with peer 0 as host and peers 1 and 2 as players, their
// queues emptied so that it sees only packets it caused itself.
class GameTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    join_players(3);
    start_game(3);
    settle(3);
  }

  // A command id holds the sender's position plus one in its top four bits and the sequence number
  // below: peer 1 with seq 1 gives 0x20000001, and the time sent is 100 + 1 = 101. Passing
  // `prefix` puts another player's number there.
  void cmd(int from, std::uint32_t seq, const std::string& text, int prefix = -1) {
    TPacket p;
    PutMyNewCmd(p, (std::uint32_t(prefix < 0 ? from + 1 : prefix) << 28) | seq, 100 + seq, text);
    send(peer(from), p);
    barrier(peer(from));  // the players' commands arrive in the order sent
  }
  // The tick records a peer received in one timer run, in order.
  std::vector<TTickRecord> ticks_of(Peer& p, int* packets = nullptr, std::int32_t* first = nullptr) {
    barrier(p);
    std::vector<TTickRecord> out;
    const auto all = p.all(ReplyTicks);
    for (std::size_t i = 0; i < all.size(); ++i) {
      // Set only when a packet came in, so callers start it at -1 to tell "nothing received" from
      // tick 0.
      if (i == 0 && first) *first = all[i].get<TReplyTicks>().rFirstTick;
      for (auto& r : ReadReplyTicks(all[i])) out.push_back(r);
    }
    if (packets) *packets = int(all.size());
    return out;
  }
  // Runs the timer after every peer's packets are in; returns once its
  // packets have reached the peers.
  void step() {
    for (int i = 0; i < 3; ++i) barrier(peer(i));
    // manual_timer is set, so this call runs one timer period on the test's own thread and nothing
    // else hands out ticks.
    server.TimerStep();
    for (int i = 0; i < 3; ++i) barrier(peer(i));
  }
};

TEST_F(GameTest, CommandsAreFiledUnderTheNewestUnsentTick) {
  {
    std::lock_guard<std::mutex> g(server.Lock);
    EXPECT_EQ(server.GameState, TGameState::Game);
    EXPECT_EQ(server.GameSpeed, 35);
  }
  cmd(1, 1, "move");
  cmd(2, 1, "fire");
  cmd(1, 3, "gap");     // ignored until 2 arrives
  cmd(1, 1, "repeat");  // ignored
  // The id claims player 0 but comes from peer 1's socket. It does not use up sequence number 2
  // either, since "next" is accepted with it further down.
  cmd(1, 2, "forged", 1);  // player 0's prefix: ignored
  step();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    std::int32_t first = -1;
    const auto t = ticks_of(peer(i), nullptr, &first);
    EXPECT_EQ(first, 0);
    ASSERT_EQ(t.size(), 5u);
    // Both accepted commands share the first tick in order of arrival. One run hands out five
    // ticks, and the other four go out empty.
    const auto cmds = SplitTickCommands(t[0]);
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0], (TTickCmd{0x20000001u, 101, "move"}));
    EXPECT_EQ(cmds[1], (TTickCmd{0x30000001u, 101, "fire"}));
    EXPECT_EQ(CommandSender(cmds[1].ID), 2);
    for (int k = 1; k < 5; ++k) EXPECT_TRUE(t[std::size_t(k)].Msg.empty());
  }
  // After the hand-out a command starts the next tick; so does one that
  // would take a tick's text to 255 characters.
  cmd(1, 2, "next");
  // The 9 is what a further command adds to a tick's text besides its own characters. The command
  // therefore opens the second tick, whose own ID field carries its id.
  cmd(2, 2, std::string(242, 'x'));  // "next" + 9 + 242 = 255
  step();
  const auto t = ticks_of(peer(0));
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(t[0].Msg, "next");
  EXPECT_EQ(t[1].Msg, std::string(242, 'x'));
  EXPECT_EQ(t[1].ID, 0x30000002u);
  std::lock_guard<std::mutex> g(server.Lock);
  // Two runs of five ticks each; LastTick is the number the next tick will get.
  EXPECT_EQ(server.LastTick, 10);
  // The command with sequence 3 was dropped and not kept for later, so the count stops at 2.
  EXPECT_EQ(server.Clients[1]->LastCmdID, 2);
}

TEST_F(GameTest, BigTicksSplitIntoSeveralPacketsAndMissingTicksAreResent) {
  for (std::uint32_t s = 1; s <= 5; ++s) {
    // The texts run from 'b' for the first command to 'f' for the fifth, which makes the order of
    // the ticks visible.
    cmd(1, s, std::string(111, char('a' + s)));  // 120-byte records
    barrier(peer(1));
    // Each command its own tick: the server has "sent" the one before.
    std::lock_guard<std::mutex> g(server.Lock);
    // A sent tick takes no more commands. Without this, two commands would share a tick, as 111 +
    // 9 + 111 = 231 stays below 255.
    server.Ticks.GetItems(server.Ticks.Count() - 1).Sent = true;
  }
  step();
  int packets = 0;
  const auto t = ticks_of(peer(2), &packets);
  // Five records of 120 bytes make 600 bytes, which are spread over three packets.
  EXPECT_EQ(packets, 3);
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(t[4].Msg, std::string(111, 'f'));

  step();  // ticks 5..9
  peer(2).forget();
  TAskTicks a{};
  // The last tick the player has, so the resend starts one later: ticks 7, 8 and 9, up to but not
  // including LastTick 10.
  a.myLastTick = 6;
  send(peer(2), AskTicks, a);
  std::int32_t first = -1;
  const auto resent = ticks_of(peer(2), nullptr, &first);
  EXPECT_EQ(first, 7);
  EXPECT_EQ(resent.size(), 3u);
  a.myLastTick = 9;  // nothing at or above LastTick
  send(peer(2), AskTicks, a);
  EXPECT_TRUE(ticks_of(peer(2)).empty());
}

TEST_F(GameTest, OnlyTheHostChangesTheSpeedWithinTenToAThousand) {
  // The cases build on each other, as each starts from the speed the one before left. A request
  // counts in steps of 5: 10 + 127 * 5 = 645, then 645 + 635 = 1280 is held to 1000, and -1 gives
  // 995.
  struct Case { int from; int req; std::int32_t speed; std::int32_t tick_length; };
  const Case cases[] = {
      {1, -10, 35, 30},     // not the host: ignored, the start period 150 ms stays
      {0, -10, 10, 10},     // 35 - 50 held to 10, a 50 ms period
      {0, 127, 645, 645},
      {0, 127, 1000, 1000},
      {0, -1, 995, 995},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.req);
    TMySpeedChange m{};
    // The request travels as a signed byte, so 127 is the largest single step up.
    m.myReqSpeed = std::int8_t(c.req);
    send(peer(c.from), MySpeedChange, m);
    const auto st = status(peer(c.from));
    // The timer period divided among the five ticks of a run: 150 / 5 = 30 at the start, 50 / 5 =
    // 10 after the second case.
    EXPECT_EQ(st.rTickLength, c.tick_length);
    std::lock_guard<std::mutex> g(server.Lock);
    EXPECT_EQ(server.GameSpeed, c.speed);
  }
}

TEST_F(GameTest, ALongQueueHoldsBackTheTicks) {
  status(peer(2), false, 60);  // threshold 35 * 3 / 2 = 52
  step();
  EXPECT_TRUE(ticks_of(peer(0)).empty());
  EXPECT_TRUE(server.QueueWarning);
  // A queue of exactly 52 still holds the ticks back; they flow again only below the threshold, at
  // 51.
  status(peer(2), false, 52);
  step();
  EXPECT_TRUE(ticks_of(peer(0)).empty());
  status(peer(2), false, 51);
  step();
  // The runs that were held back are not made up for: the player gets the usual five ticks.
  EXPECT_EQ(ticks_of(peer(0)).size(), 5u);
}

TEST_F(GameTest, FallingBehindStartsASyncPauseOfThreeSeconds) {
  // Nine runs of five ticks. The player's request for ticks after 4 then lies 45 - 4 = 41 behind,
  // one past the limit.
  for (int i = 0; i < 9; ++i) step();  // LastTick 45
  settle(3);
  TAskTicks a{};
  a.myLastTick = 4;  // 41 behind, limit 40
  send(peer(1), AskTicks, a);
  auto paused = peer(0).next(ReplyPaused);
  ASSERT_TRUE(paused);
  EXPECT_EQ(paused->get<TReplyPaused>().rPaused, 1);
  auto note = peer(2).next(ReplyChatMsg);
  ASSERT_TRUE(note);
  EXPECT_EQ(note->get<TReplyChatMsg>().rMsg.cMsg.str(), "SYNC PAUSE - P1 requested 41 Ticks");
  EXPECT_EQ(status(peer(0)).rPaused, 1);

  advance(2000);
  // Fresh reports keep the players from counting as silent, so the pause is the only thing that
  // holds the ticks back.
  for (int i = 0; i < 3; ++i) status(peer(i));
  step();
  EXPECT_TRUE(ticks_of(peer(0)).empty());
  EXPECT_FALSE(peer(0).next(ReplyPaused, 100));
  advance(1000);
  for (int i = 0; i < 3; ++i) status(peer(i));
  // At 3000 ms the pause is over and this run announces it; the ticks are checked after the run
  // that follows.
  step();
  auto resumed = peer(0).next(ReplyPaused);
  ASSERT_TRUE(resumed);
  EXPECT_EQ(resumed->get<TReplyPaused>().rPaused, 0);
  step();
  EXPECT_EQ(ticks_of(peer(0)).size(), 5u);

  // Chat texts pause and resume the same way.
  TMyNewChatMsg m{};
  m.myMsg.set("#PAUSE#");
  // Sent by player 2, so a pause by chat does not need the host. The message id is left at 0, the
  // first one expected from this player.
  send(peer(2), MyNewChatMsg, m);
  auto p2 = peer(1).next(ReplyPaused);
  ASSERT_TRUE(p2);
  EXPECT_EQ(p2->get<TReplyPaused>().rPaused, 1);
}

TEST_F(GameTest, SilentPlayersStopTheTicksAndMayBeDroppedAfterTenSeconds) {
  // Player 2 alone does not report after this. step() does send a server-info query from its
  // socket, but that does not count as a sign of life.
  advance(3100);
  status(peer(0));
  status(peer(1));
  step();
  auto waiting = peer(1).next(ReplyWaitingFor);
  ASSERT_TRUE(waiting);
  const auto w = waiting->get<TReplyWaitingFor>();
  EXPECT_EQ(w.rState, std::uint8_t(TGameState::Game));
  EXPECT_EQ((std::vector<int>{w.rTab[0], w.rTab[1], w.rTab[2]}), (std::vector<int>{0, 0, 1}));
  EXPECT_TRUE(ticks_of(peer(0)).empty());

  TAskDropReq drop{};
  drop.myGameState = std::uint8_t(TGameState::Game);
  send(peer(0), AskDropReq, drop);  // 3.1 s: too early
  barrier(peer(0));
  TAskDropReq stale{};
  // The request names the state in which the player saw the silence, and the server acts only if
  // it is still in that state.
  stale.myGameState = std::uint8_t(TGameState::Load);
  advance(7000);
  // Both active players report again after the clock moves, which leaves player 2 as the only one
  // silent, for 3100 + 7000 = 10100 ms.
  status(peer(0));
  status(peer(1));
  send(peer(1), AskDropReq, stale);  // another state's view: nothing
  barrier(peer(1));
  {
    std::lock_guard<std::mutex> g(server.Lock);
    EXPECT_FALSE(server.Clients[2]->Dead);
  }
  send(peer(0), AskDropReq, drop);  // 10.1 s
  auto dropped = peer(1).next(ReplyChatMsg);
  ASSERT_TRUE(dropped);
  EXPECT_EQ(dropped->get<TReplyChatMsg>().rMsg.cType, MMT_PlayerDrop);
  EXPECT_EQ(dropped->get<TReplyChatMsg>().rMsg.cMsg.str(), "P2");
  {
    std::lock_guard<std::mutex> g(server.Lock);
    EXPECT_TRUE(server.Clients[2]->Dead);
    EXPECT_FALSE(server.Clients[2]->Alive);
    // A player dropped from a match stays in the list, marked Dead, and the others keep their
    // positions. In the lobby the entry is removed.
    EXPECT_EQ(server.Clients.size(), 3u);
  }
  // The end of the silence is announced once, and the ticks flow again.
  peer(1).forget();
  step();
  auto over = peer(1).next(ReplyWaitingFor);
  ASSERT_TRUE(over);
  EXPECT_EQ(over->get<TReplyWaitingFor>().rTab[2], 0);
  EXPECT_EQ(ticks_of(peer(1)).size(), 5u);
  step();
  EXPECT_TRUE(peer(1).all(ReplyWaitingFor).empty());
}

TEST_F(GameTest, TheLeavingHostHandsOffUntilEveryoneConfirms) {
  // Stop() does not return until the other players have confirmed, so it needs its own thread
  // while this one answers for them.
  std::thread stopper([&] { server.Stop(); });
  // The host is the one leaving, so it is neither told nor asked to confirm.
  for (int i = 1; i < 3; ++i) {
    ASSERT_TRUE(peer(i).next(ReplyServerQuit)) << i;
    status(peer(i), false, 0, true);
  }
  stopper.join();
  EXPECT_TRUE(server.AllPlayersReadyToServerQuit);
  EXPECT_FALSE(peer(0).next(ReplyServerQuit, 50));
}

// A backup server filled by a client that lost its server announces itself
// until it is chosen, then relocates the match.
TEST_F(ServerTest, ABackupServerAnnouncesItselfAndTakesOver) {
  TServer backup;
  TServerOptions o;
  o.fixed_port = false;
  o.port = 0;
  // The handlers stay off while the test fills the client list and the match state by hand;
  // EnableHandlers() comes only when they are complete.
  o.start_disabled = true;
  o.manual_timer = true;
  ASSERT_TRUE(backup.Start(o));
  const TWinsockAddr at = MakeAddr(127, 0, 0, 1, backup.FinalPortUDP);
  {
    std::lock_guard<std::mutex> g(backup.Lock);
    for (int i = 0; i < 2; ++i) {
      auto c = std::make_unique<TClientInfo>();
      c->Alive = true;
      c->Addr = peer(i).here();
      c->Name = "B" + std::to_string(i);
      backup.Clients.push_back(std::move(c));
    }
    backup.MigrMyPos = 1;
    // Positions in the client list: entry 0 belonged to the lost server's host, and entry 1 is
    // this backup's own player.
    backup.MigrOldServer = 0;
    backup.ServerLostBecauseServerQuit = true;
    backup.LastTick = 77;
    backup.GameState = TGameState::FindServer;
  }
  backup.EnableHandlers();
  backup.TimerStep();
  auto ann = peer(0).next(ServerMigrateParam);
  ASSERT_TRUE(ann);
  EXPECT_EQ(ann->get<TServerMigrateParam>().rPos, 1);
  EXPECT_EQ(ann->get<TServerMigrateParam>().rSeeCount, 0);
  EXPECT_EQ(ann->get<TServerMigrateParam>().rTickCount, 77);

  auto migrate_status = [&](int from, std::int32_t msgs) {
    TMyMigrateStatus m{};
    m.myLastAddedTick = 77;
    m.myLastMsgsFromClientCount = 4;
    // How many messages the client already has. The server fills up to this number with
    // placeholders, so its next message to that client gets id 3.
    m.myMsgsToClientCount = msgs;
    TPacket p;
    PutBody(p, MyMigrateStatus, m);
    peer(from).SendPacket(at, p);
  };
  migrate_status(1, 2'000'000'000);  // placeholders past the bound: refused
  migrate_status(0, 3);
  TPacket info;
  PutEmpty(info, AskServerInfo);
  // A barrier written out by hand, because barrier() sends to the fixture's own server and not to
  // this backup.
  for (int i = 0; i < 2; ++i) {
    peer(i).SendPacket(at, info);
    ASSERT_TRUE(peer(i).next(ReplyServerInfo));
  }
  peer(0).forget();
  backup.TimerStep();
  ann = peer(0).next(ServerMigrateParam);
  ASSERT_TRUE(ann);
  // Only player 0's report counted. Player 1's was refused as a whole, so it is not marked as
  // seeing this server and gets no placeholders.
  EXPECT_EQ(ann->get<TServerMigrateParam>().rSeeCount, 1);
  {
    std::lock_guard<std::mutex> g(backup.Lock);
    EXPECT_EQ(backup.Clients[0]->MsgCount(), 3);
    EXPECT_EQ(backup.Clients[0]->MsgsFromClientCount, 4);
    EXPECT_FALSE(backup.Clients[1]->PlayerSeeMe);
    EXPECT_EQ(backup.Clients[1]->MsgCount(), 0);
    // Stands for the moment the backup is chosen; the next timer run relocates the match and
    // clears the flag.
    backup.ReadyToMigrate = true;
  }
  backup.TimerStep();
  auto left = peer(0).next(ReplyChatMsg);
  auto moved = peer(0).next(ReplyChatMsg);
  ASSERT_TRUE(left && moved);
  // The old host is reported as gone first, then the new one is named by its own player, B1.
  EXPECT_EQ(left->get<TReplyChatMsg>().rMsg.cType, MMT_PlayerLeft);
  EXPECT_EQ(left->get<TReplyChatMsg>().rID, 3);  // continues the client's numbering
  EXPECT_EQ(left->get<TReplyChatMsg>().rMsg.cMsg.str(), "B0");
  EXPECT_EQ(moved->get<TReplyChatMsg>().rMsg.cType, MMT_ServerRelocated);
  EXPECT_EQ(moved->get<TReplyChatMsg>().rMsg.cMsg.str(), "B1");
  std::lock_guard<std::mutex> g(backup.Lock);
  EXPECT_EQ(backup.GameState, TGameState::Game);
  EXPECT_FALSE(backup.ReadyToMigrate);
}


TEST(ServerGlobals, ABackupServerStartsDisabledOnAFreePort) {
  // The server is a process-wide object, so the test needs a state in which no earlier one is
  // still running.
  ASSERT_FALSE(ServerThread);
  ASSERT_TRUE(BackupServerStart());
  ASSERT_TRUE(ServerThread);
  EXPECT_NE(SrvP1, 0);
  EXPECT_EQ(_ServerAddr, MakeAddr(127, 0, 0, 1, SrvP1));
  // Neither packets nor the timer are handled yet; a backup stays passive until its handlers are
  // enabled.
  EXPECT_FALSE(ServerThread->EnabledOnPacket);
  EXPECT_FALSE(ServerThread->EnabledOnTimeout);
  EXPECT_EQ(ServerThread->TimerPeriod(), InitialServerDelay);
  // A second call reports success while the first server keeps running, so the single ServerStop()
  // below is enough.
  EXPECT_TRUE(BackupServerStart());  // one server per process
  ServerStop();
  EXPECT_FALSE(ServerThread);
}

}  // namespace
}  // namespace net::testing
