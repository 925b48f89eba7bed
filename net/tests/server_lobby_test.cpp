// The match server's lobby through real sockets: queries, joins, the player
// list, parameters, chat and the lobby time-out.
#include "net/tests/server_fixture.h"

namespace net::testing {
namespace {

// Peer 5 never joins, so every answer it gets here is one the server gives to a stranger.
TEST_F(ServerTest, AnswersStatusAndServerInfoQueries) {
  // Set before join_players because ask() copies this global into each request; the same text
  // makes rHasPassword 1 further down.
  foundation::MyPassword = "pw";
  join_players(2);
  send_empty(peer(5), AskGenericStatus);
  auto st = peer(5).next(ReplyGenericStatus);
  ASSERT_TRUE(st);
  const auto s = st->get<TReplyGenericStatus>();
  EXPECT_EQ(s.rGameVer, 124);
  EXPECT_EQ(s.rNumPl, 2);
  EXPECT_EQ(s.rMaxPl, 12);
  EXPECT_EQ(s.rServerName.str(), "Arena");
  EXPECT_EQ(s.rUniqueID, server.MapRandSeed);
  EXPECT_EQ(s.rHasPassword, 1);
  EXPECT_EQ(s.rIsDedi, 0);
  // The reply is expected to hold no more than the first 20 characters of the version text.
  EXPECT_EQ(s.rVer.str(), foundation::KQ_VER.substr(0, 20));

  TAskGenericStatusMS ms{};
  // The value is echoed back so the asker can match a reply to its request. Its top bit is set and
  // its four bytes differ, so a sign change or swapped bytes would show.
  ms.SendTime = 0xABCD1234u;
  send(peer(5), AskGenericStatusMS, ms);
  auto st2 = peer(5).next(ReplyGenericStatusMS);
  ASSERT_TRUE(st2);
  EXPECT_EQ(st2->get<TReplyGenericStatusMS>().rSendTime, 0xABCD1234u);
  EXPECT_EQ(st2->get<TReplyGenericStatusMS>().rNumPl, 2);

  send_empty(peer(5), AskServerInfo);
  auto info = peer(5).next(ReplyServerInfo);
  ASSERT_TRUE(info);
  // Names come in join order and each ends with \r, the last one included.
  EXPECT_EQ(info->get<TReplyServerInfo>().rDetails.str(), "P0\rP1\r");

  // Anything else from a stranger gets the not-joined notice.
  send_empty(peer(5), AskPlayerList);
  auto nj = peer(5).next(ReplyConnStatus);
  ASSERT_TRUE(nj);
  EXPECT_EQ(nj->get<TReplyConnStatus>().rJoined, 0);
}

// The first client must be this process's own: the loopback and the
// server's token.  Forged host joins get no answer at all.
TEST_F(ServerTest, OnlyTheInProcessClientBecomesHost) {
  // Built without the host flag or the token, and kept for the end of the test, where the same
  // request succeeds.
  TAskJoin plain = ask("Mallory");
  // The expected outcome is silence, which join() returns as nullopt and not as a result code. The
  // full wait is spent on it, hence 300 ms in place of the default 2000.
  EXPECT_EQ(join(peer(1), plain, 300), std::nullopt);
  // Claims to be the host, but myYourAddr holds the bare address because ask() writes the token
  // only for a host request.
  TAskJoin claims = ask("Mallory");
  claims.myIAMServer = 1;
  EXPECT_EQ(join(peer(1), claims, 300), std::nullopt);
  TAskJoin guessed = ask("Mallory", true);
  // ask() has already written the right token; this overwrites it with one that differs in the
  // lowest bit. The rest of the request is what a real host sends, so the token alone decides.
  SetHostToken(guessed.myYourAddr, server.HostToken() ^ 1);
  EXPECT_EQ(join(peer(1), guessed, 300), std::nullopt);
  {
    std::lock_guard<std::mutex> g(server.Lock);
    EXPECT_TRUE(server.Clients.empty());
  }
  EXPECT_EQ(join(peer(0), ask("Host", true)), JoinOk);
  // The very request that got no answer in the empty room is accepted once the host is in.
  EXPECT_EQ(join(peer(1), plain), JoinOk);
  std::lock_guard<std::mutex> g(server.Lock);
  ASSERT_EQ(server.Clients.size(), 2u);
  EXPECT_EQ(server.Clients[0]->Name, "Host");
  EXPECT_EQ(server.ServerOwner, peer(0).here());
}

// Each case spoils one or more fields of an otherwise valid request, and the result names the
// first check that fails. With both version and password wrong the answer is JoinDiffVersion, so
// the version is checked before the password.
TEST_F(ServerTest, JoinChecksComeInOrder) {
  foundation::MyPassword = "secret";
  join_players(1);
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*edit)(TAskJoin&);
    int result;
  };
  const Case cases[] = {
      {"right password", [](TAskJoin&) {}, JoinOk},
      {"wrong password", [](TAskJoin& a) { a.myPassword.set("guess"); }, JoinDiffPassword},
      {"wrong version before password",
       [](TAskJoin& a) { a.myVersion = 123; a.myPassword.set("guess"); }, JoinDiffVersion},
      {"developer build", [](TAskJoin& a) { a.myIsDEV = 1; }, JoinDiffVersion},
      {"program checksum", [](TAskJoin& a) { a.myPCRC = 77; }, JoinDiffPCRC},
      {"different mod", [](TAskJoin& a) { a.myCurrentMod.set("Other"); }, JoinDiffMod},
      {"mod version", [](TAskJoin& a) { a.myModVersion = 2.5f; }, JoinDiffModVersion},
      {"mod checksum", [](TAskJoin& a) { a.myModCRC = 5; }, JoinDiffModCRC},
  };
  // Starts at 1 since peer 0 is the host. A new socket and name for each case keep an earlier
  // answer from affecting the next, as a repeated join from a joined address is answered Ok.
  int n = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TAskJoin a = ask("J" + std::to_string(n));
    c.edit(a);
    EXPECT_EQ(join(peer(n), a), c.result);
    ++n;
  }
  std::lock_guard<std::mutex> g(server.Lock);
  // The host and the one accepted case, J1: a refused join leaves no entry behind.
  EXPECT_EQ(server.Clients.size(), 2u);
}

TEST_F(ServerTest, AModServerNamesItsModAndARepeatedJoinIsAnsweredOk) {
  foundation::UseMod = true;
  foundation::ModDir = "Warpath";
  TAskJoin host = ask("Host", true);
  // Differs from ModDir only in case and is still accepted, so mod names are compared without
  // regard to case.
  host.myCurrentMod.set("warpath");
  EXPECT_EQ(join(peer(0), host), JoinOk);
  // Sent by hand and not through join(), which returns only the result code, while this test also
  // reads ServerMod. ask() leaves the mod name unset, so the request counts as a different mod.
  send(peer(1), AskJoin, ask("Plain"));
  auto r = peer(1).next(ReplyJoin);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->get<TReplyJoin>().rResult, JoinDiffMod);
  EXPECT_EQ(r->get<TReplyJoin>().ServerMod.str(), "Warpath");
  // The same address joins a second time: the answer is Ok again and the list keeps a single
  // entry.
  EXPECT_EQ(join(peer(0), host), JoinOk);
  std::lock_guard<std::mutex> g(server.Lock);
  EXPECT_EQ(server.Clients.size(), 1u);
}

TEST_F(ServerTest, FullAndLockedRooms) {
  join_players(2);
  std::int32_t id = 0;
  // Computers take places too: 2 players + 10 computers = 12, the rMaxPl that the status reply
  // reports. param() raises id before sending, so these requests carry ids 1 to 10.
  for (int i = 0; i < 10; ++i) param(peer(0), id, CpAddComputer, 1);
  barrier(peer(0));
  EXPECT_EQ(join(peer(2), ask("Late")), JoinFull);
  param(peer(0), id, CpKickPlayer, 3);  // the first computer
  // The kick has left 11 of 12 places taken, so the next refusal can only come from the lock. The
  // kick goes by player id, and ids 1 and 2 belong to the two players.
  param(peer(0), id, CpServerLocked, 1);
  barrier(peer(0));
  EXPECT_EQ(join(peer(2), ask("Late")), JoinLocked);
  param(peer(0), id, CpServerLocked, 0);
  barrier(peer(0));
  EXPECT_EQ(join(peer(2), ask("Late")), JoinOk);
  std::lock_guard<std::mutex> g(server.Lock);
  EXPECT_EQ(server.Computers.size(), 9u);
  EXPECT_EQ(server.Computers[0]->Name, "COMP1");
}

TEST_F(ServerTest, PlayerListAndMapSettingsAfterParameterChanges) {
  join_players(3);
  // One counter per sender, because the server follows parameter ids separately for each client.
  std::int32_t ids[3] = {0, 0, 0};
  // Position 255 leaves the choice to the server, which takes the lowest free one: P1 gets 0 here,
  // and P2, asking for the same team below, gets 1.
  param(peer(1), ids[1], CpMyTeamAndPos, 1, 255);
  auto l1 = peer(1).next(ReplyPlayerList);
  ASSERT_TRUE(l1);
  // One change brings three packets. next() puts packets of other types aside by type, so these
  // checks do not depend on the order of arrival.
  ASSERT_TRUE(peer(1).next(ReplyPlayerListUID));
  ASSERT_TRUE(peer(1).next(ReplyPlayerListAvatar));
  param(peer(2), ids[2], CpMyTeamAndPos, 1, 255);
  auto l2 = peer(2).next(ReplyPlayerList);
  ASSERT_TRUE(l2);
  const auto list = l2->get<TReplyPlayerList>();
  EXPECT_EQ(list.rCount, 3);
  // The receiver's own index in rTab, so the same list carries a different value for each player.
  EXPECT_EQ(list.rYourPos, 2);
  EXPECT_EQ(list.rTab[1].Team, 1);
  EXPECT_EQ(list.rTab[1].TeamPos, 0);
  EXPECT_EQ(list.rTab[2].TeamPos, 1);
  EXPECT_EQ(list.rTab[2].Name.str(), "P2");
  // The host is reached at the address the newcomer used.
  EXPECT_EQ(AddrFromWire(list.rTab[0].Addr).ip_addr, addr.ip_addr);

  // The same id twice changes nothing the second time.
  TPacket again;
  // Takes id 2 with nation 2. The second packet reuses id 2 with nation 3 and is ignored, so the
  // nation stays 2.
  PutMyNewParam(again, CpMyNation, ++ids[1], 2, 0, 0, "");
  send(peer(1), again);
  ASSERT_TRUE(peer(1).next(ReplyPlayerList));
  PutMyNewParam(again, CpMyNation, ids[1], 3, 0, 0, "");
  send(peer(1), again);
  // An ignored parameter brings no reply to wait for; the answer to the barrier's query shows that
  // the server is past it.
  barrier(peer(1));
  {
    std::lock_guard<std::mutex> g(server.Lock);
    EXPECT_EQ(server.Clients[1]->Nation, 2);
  }

  // The first leaves; the next player for team 1 takes position 0.
  send_empty(peer(1), AskLeave);
  auto bye = peer(1).next(ReplyConnStatus);
  ASSERT_TRUE(bye);
  EXPECT_EQ(bye->get<TReplyConnStatus>().rJoined, 0);
  ASSERT_TRUE(join(peer(3), ask("P3")));
  // The assignment resets the counter and passes it by reference, so the newcomer's first
  // parameter goes out with id 1 and does not continue P1's numbering.
  param(peer(3), ids[1] = 0, CpMyTeamAndPos, 1, 255);
  barrier(peer(3));
  {
    std::lock_guard<std::mutex> g(server.Lock);
    ASSERT_EQ(server.Clients.size(), 3u);
    // The list has closed up to P0, P2, P3, so index 2 is the newcomer. P2 still holds position 1,
    // which leaves 0 as the lowest free one.
    EXPECT_EQ(server.Clients[2]->TeamPos, 0);
  }

  // Map settings: a parameter 27 sends both the settings and the lists;
  // indexes out of range and an unchanged map name send nothing.
  settle(1);
  // The settle above threw away the lists sent for earlier changes, so the packets read next come
  // from this one.
  param(peer(0), ids[0], CpMapParam, 27, 4);
  auto mp = peer(0).next(ReplyMapParams);
  ASSERT_TRUE(mp);
  EXPECT_EQ(mp->get<TReplyMapParams>().rMapParams[27], 4);
  EXPECT_TRUE(peer(0).next(ReplyPlayerList));
  param(peer(0), ids[0], CpMapParam, 60, 1);
  param(peer(0), ids[0], CpMapParam, -1, 1);
  param(peer(0), ids[0], CpMap, 0, 0, 0, "");
  // all() returns only what has already arrived. Without the barrier an empty result could just
  // mean that the reply was still on its way.
  barrier(peer(0));
  EXPECT_TRUE(peer(0).all(ReplyMapParams).empty());
  param(peer(0), ids[0], CpMap, 0, 0, 0, "Delta");
  auto mp2 = peer(0).next(ReplyMapParams);
  ASSERT_TRUE(mp2);
  EXPECT_EQ(mp2->get<TReplyMapParams>().rMapName.str(), "Delta");
  EXPECT_EQ(mp2->get<TReplyMapParams>().rRndSeed, server.MapRandSeed);
}

// Only the host changes the match: forged settings from a player, and a
// host's move of an unknown player id, change nothing.
TEST_F(ServerTest, OnlyTheHostChangesTheMatch) {
  join_players(2);
  std::int32_t id = 0;
  std::uint16_t host_plid;
  // Taken before the requests: an accepted change would raise a version, so equal values at the
  // end show that nothing was applied.
  std::int32_t nm, map;
  {
    std::lock_guard<std::mutex> g(server.Lock);
    host_plid = server.Clients[0]->PLID;
    nm = server.NMVersion;
    map = server.MapVersion;
  }
  param(peer(1), id, CpMap, 0, 0, 0, "Mine");
  param(peer(1), id, CpServerLocked, 1);
  param(peer(1), id, CpMapParam, 3, 9);
  param(peer(1), id, CpBuildingRestrictions, 0, 0, 0, "xx");
  param(peer(1), id, CpTechRestrictions, 0, 0, 0, "yy");
  param(peer(1), id, CpTeams, 1, 2);
  param(peer(1), id, CpKickPlayer, host_plid);
  param(peer(1), id, CpAddComputer, 1);
  // The last argument names the player to move. Left at 0, as in the other tests, the request
  // moves the sender; here a player tries to move the host.
  param(peer(1), id, CpMyTeamAndPos, 3, 4, host_plid);
  TAskStartGame start{};
  start.myPseudo = 1;
  // Both players report current versions first, so the start is turned down because of who sends
  // it and not for a missing report.
  status(peer(0), true);
  status(peer(1), true);
  send(peer(1), AskStartGame, start);
  barrier(peer(1));
  std::int32_t host_id = 0;
  param(peer(0), host_id, CpMyTeamAndPos, 2, 0, 999);
  barrier(peer(0));
  std::lock_guard<std::mutex> g(server.Lock);
  EXPECT_EQ(server.NMVersion, nm);
  EXPECT_EQ(server.MapVersion, map);
  EXPECT_EQ(server.MapName, "");
  EXPECT_FALSE(server.ServerLocked);
  EXPECT_EQ(server.Clients.size(), 2u);
  EXPECT_TRUE(server.Computers.empty());
  EXPECT_EQ(server.Clients[0]->Team, 0);
  // Still the full 52 entries; the two-character text sent above did not replace them.
  EXPECT_EQ(server.BudRestrictions.size(), 52u);
  EXPECT_EQ(server.GameState, TGameState::ChatRoom);
}

TEST_F(ServerTest, SettingsAvatarAndIdentity) {
  join_players(2);
  std::int32_t id = 0;
  // The text is split at semicolons: 3 goes to slot 0, the unreadable x becomes 0 in slot 1, 7
  // goes to slot 2, and slot 3, which got no text, holds 255. The number 1 is the sex.
  param(peer(1), id, CPAVATAR, 1, 0, 0, "3;x;7");
  param(peer(1), id, CPSID, 42, 0, 0, "sid-1");
  // Three settings travel as numbers and the fourth as text; together they fill the four bytes 1,
  // 2, 3, 4.
  param(peer(1), id, CpSettings, 1, 2, 3, "4");
  barrier(peer(1));
  std::lock_guard<std::mutex> g(server.Lock);
  const TClientInfo& c = *server.Clients[1];
  EXPECT_EQ(c.Avatar[0], 3);
  EXPECT_EQ(c.Avatar[1], 0);
  EXPECT_EQ(c.Avatar[2], 7);
  EXPECT_EQ(c.Avatar[3], 255);
  EXPECT_EQ(c.AvatarSex, 1);
  EXPECT_EQ(c.SID, "sid-1");
  EXPECT_EQ(c.UID, 42u);
  EXPECT_EQ(c.Settings, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
}

TEST_F(ServerTest, ChatGoesToItsRecipientsInOrder) {
  join_players(3);
  // Discards the join notices, which are ReplyChatMsg packets too and would spoil the counts
  // below.
  settle(3);
  auto say = [&](int from, std::int32_t id, const std::string& text) {
    TMyNewChatMsg m{};
    // Chat ids start at 0, unlike parameter ids, whose first value is 1.
    m.myID = id;
    m.myMsg.set(text);
    send(peer(from), MyNewChatMsg, m);
  };
  // The digits before \1 are the recipients' positions, so "02" reaches players 0 and 2 and not
  // the sender.
  say(1, 0, std::string("02\1hello"));
  say(1, 0, std::string("02\1repeat"));  // same id: ignored
  say(1, 2, std::string("02\1gap"));     // gap: ignored
  // Id 1 is still accepted after the gap, so a refused message does not move the expected id.
  say(1, 1, std::string("0\1second"));
  // The sender comes first, so the server has handled its lines; the barriers that follow make
  // sure the copies have reached the receivers.
  barrier(peer(1));
  for (int i = 0; i < 3; ++i) barrier(peer(i));
  const auto to0 = peer(0).all(ReplyChatMsg);
  ASSERT_EQ(to0.size(), 2u);
  EXPECT_EQ(to0[0].get<TReplyChatMsg>().rMsg.cMsg.str(), "hello");
  EXPECT_EQ(to0[0].get<TReplyChatMsg>().rMsg.cParam1, 1);
  EXPECT_EQ(to0[1].get<TReplyChatMsg>().rMsg.cMsg.str(), "second");
  EXPECT_TRUE(peer(1).all(ReplyChatMsg).empty());
  const auto to2 = peer(2).all(ReplyChatMsg);
  ASSERT_EQ(to2.size(), 1u);
  // Player 2 saw its own join notice before: the line is its second.
  EXPECT_EQ(to2[0].get<TReplyChatMsg>().rID, 1);

  TAskChatMsg again{};
  // The count of messages player 0 says it has. Ids start at 0, so the resend begins at id 1: the
  // notices for P1 and P2, then "hello" and "second", four in all.
  again.MyMsgCount = 1;
  send(peer(0), AskChatMsg, again);
  barrier(peer(0));
  const auto resent = peer(0).all(ReplyChatMsg);
  ASSERT_EQ(resent.size(), 4u);
  EXPECT_EQ(resent[0].get<TReplyChatMsg>().rID, 1);
  EXPECT_EQ(resent[0].get<TReplyChatMsg>().rMsg.cType, MMT_PlayerJoined);
  EXPECT_EQ(resent[3].get<TReplyChatMsg>().rMsg.cMsg.str(), "second");
}

TEST_F(ServerTest, SilentLobbyPlayersAreDroppedAfterFiveSeconds) {
  join_players(3);
  advance(4900);
  // Only the host reports, which moves its last-heard time to 4900 ms. The others stay at the time
  // of their join, still under the limit at this step.
  status(peer(0));
  server.TimerStep();
  {
    std::lock_guard<std::mutex> g(server.Lock);
    EXPECT_EQ(server.Clients.size(), 3u);
  }
  advance(200);  // the host spoke 200 ms ago, the others 5100 ms ago
  // Clears the join notices from the host's queue, so the two chat packets read below are the
  // time-outs.
  settle(1);
  server.TimerStep();
  {
    std::lock_guard<std::mutex> g(server.Lock);
    ASSERT_EQ(server.Clients.size(), 1u);
  }
  std::vector<std::string> gone;
  for (int i = 0; i < 2; ++i) {
    auto m = peer(0).next(ReplyChatMsg);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->get<TReplyChatMsg>().rMsg.cType, MMT_PlayerTimeout);
    gone.push_back(m->get<TReplyChatMsg>().rMsg.cMsg.str());
  }
  EXPECT_EQ(gone, (std::vector<std::string>{"P1", "P2"}));
  // A dropped player is a stranger again and gets the not-joined notice.
  send_empty(peer(1), AskPlayerList);
  auto nj = peer(1).next(ReplyConnStatus);
  ASSERT_TRUE(nj);
  EXPECT_EQ(nj->get<TReplyConnStatus>().rJoined, 0);
}

TEST_F(ServerTest, AMatchLoadsUntilEveryPlayerHasLoaded) {
  join_players(2);
  // Without the pseudo flag the match stops in Load first; GameTest starts with the flag and is in
  // Game at once.
  start_game(2, false);
  {
    std::lock_guard<std::mutex> g(server.Lock);
    EXPECT_EQ(server.GameState, TGameState::Load);
  }
  settle(2);
  TAskConnStatus loaded{};
  loaded.myLoaded = 1;
  send(peer(1), AskConnStatus, loaded);
  barrier(peer(1));
  server.TimerStep();
  auto w = peer(0).next(ReplyWaitingFor);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->get<TReplyWaitingFor>().rState, std::uint8_t(TGameState::Load));
  // While loading, 1 marks a player who is done. In a running match the same table marks the
  // silent ones with 1.
  EXPECT_EQ(w->get<TReplyWaitingFor>().rTab[0], 0);
  EXPECT_EQ(w->get<TReplyWaitingFor>().rTab[1], 1);
  EXPECT_EQ(join(peer(2), ask("Late")), JoinGameRunning);
  send(peer(0), AskConnStatus, loaded);
  // The report must be handled before the timer runs, because it is that step that moves the match
  // to Game.
  barrier(peer(0));
  server.TimerStep();
  std::lock_guard<std::mutex> g(server.Lock);
  EXPECT_EQ(server.GameState, TGameState::Game);
}

class DediTest : public ServerTest {
 protected:
  void SetUp() override {
    // Must come before the base SetUp, which reads the flag while it builds the server's options.
    dedicated_ = true;
    ServerTest::SetUp();
  }
};

// The dedicated server's own client is the host; it names an administering
// player, who then has the host's rights.
TEST_F(DediTest, TheDedicatedServerNamesItsAdministrator) {
  join_players(3);
  send_empty(peer(5), AskGenericStatus);
  auto st = peer(5).next(ReplyGenericStatus);
  ASSERT_TRUE(st);
  EXPECT_EQ(st->get<TReplyGenericStatus>().rIsDedi, 1);
  // The name comes from the dedi_server_name hook and not from foundation::ServerName, which SetUp
  // sets to "Arena".
  EXPECT_EQ(st->get<TReplyGenericStatus>().rServerName.str(), "Dedi Arena");
  {
    std::lock_guard<std::mutex> g(server.Lock);  // the hook runs under it
    // The hook got each new player's id once, in join order, starting at 1.
    EXPECT_EQ(cleared_logins, (std::vector<std::uint16_t>{1, 2, 3}));
  }

  std::int32_t ids[3] = {0, 0, 0};
  param(peer(1), ids[1], CpDediHostID, 2);  // only the server's own client may
  param(peer(2), ids[2], CpServerLocked, 1);
  barrier(peer(1));
  barrier(peer(2));
  {
    std::lock_guard<std::mutex> g(server.Lock);
    EXPECT_EQ(server.DediServerHostID, -1);
    EXPECT_FALSE(server.ServerLocked);
  }
  // The 2 is a position in the list, not a player id: it marks rTab[2], whose player has id 3.
  param(peer(0), ids[0], CpDediHostID, 2);
  auto list = peer(0).next(ReplyPlayerList);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->get<TReplyPlayerList>().rTab[2].IsDediHost, 1);
  EXPECT_EQ(list->get<TReplyPlayerList>().rTab[1].IsDediHost, 0);
  // The request refused before now works. The counter has gone on to 2, so the server does not
  // take it for a repeat.
  param(peer(2), ids[2], CpServerLocked, 1);
  barrier(peer(2));
  std::lock_guard<std::mutex> g(server.Lock);
  EXPECT_TRUE(server.ServerLocked);
}

}  // namespace
}  // namespace net::testing
