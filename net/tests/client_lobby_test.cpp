/*
 * Plays the server's side of the lobby: discovery, joining and refusals, status polls, parameters,
 * chat, hosting and leaving. JoinServer, CreateServer and LeaveServer wait for answers, so where
 * one is expected they run through std::async while the test thread replies, and the future is
 * collected afterwards. Tests of a joined client begin with `join`, and those that need seats then
 * send a player list. Replies are handled on the client's socket thread, hence the waits before
 * comparing and the locks around shared lists.
 */
#include "client_fixture.h"

#include <map>

namespace net::testing_client {
namespace {

// LAN discovery goes to the peer's address on 127.0.0.1 (the client's query
// address; a container has no broadcast route to rely on).
TEST_F(ClientTest, LanDiscoveryListsTheServerUntilItStopsAnswering) {
  Peer server;
  // The query address has to be set before the refresh, which sends the request there.
  multi.LanQueryAddr = server.here();
  multi.RefreshServerList();
  auto ask = server.next(AskGenericStatus);
  ASSERT_TRUE(ask);
  TReplyGenericStatus r{};
  r.rGameVer = ProtocolVersion;
  r.rNumPl = 3;
  r.rMaxPl = 12;
  r.rServerName.set("Room");
  r.rMapName.set("Ridge");
  r.rUsername.set("hoster");
  r.rVer.set("1.24");
  server.send_body(ask->from, ReplyGenericStatus, r);
  ASSERT_TRUE(wait_until([&] {
    std::lock_guard<TMutex> g(multi.ServersMutex);
    return multi.Servers.size() == 1;
  }));
  {
    std::lock_guard<TMutex> g(multi.ServersMutex);
    const TServerItem& s = multi.Servers[0];
    EXPECT_EQ(s.Addr, server.here());
    EXPECT_EQ(s.ServerName, "Room");
    EXPECT_EQ(s.MapName, "Ridge");
    EXPECT_EQ(s.Host, "hoster");
    EXPECT_EQ(s.NumPl, 3);
    // The clock stands at 1000 when the reply comes, so the entry expires at 3000. It is still
    // listed at 2999 and gone at exactly 3000.
    EXPECT_EQ(s.ExpireTime, clock + 2000);
  }
  advance(1999);
  multi.OnTimeout();
  {
    std::lock_guard<TMutex> g(multi.ServersMutex);
    EXPECT_EQ(multi.Servers.size(), 1u);
  }
  advance(1);
  multi.OnTimeout();
  std::lock_guard<TMutex> g(multi.ServersMutex);
  EXPECT_TRUE(multi.Servers.empty());
}

TEST_F(ClientTest, JoinHandshakeMakesThePeerTheServer) {
  Peer server;
  multi.MyName = "Anna";
  auto f = join_async(server.here());
  auto ask = server.next(AskJoin);
  ASSERT_TRUE(ask);
  const auto a = ask->packet.get<TAskJoin>();
  EXPECT_EQ(a.myVersion, ProtocolVersion);
  EXPECT_EQ(a.myName.str(), "Anna");
  EXPECT_EQ(AddrFromWire(a.myYourAddr), server.here());
  EXPECT_EQ(a.myIAMServer, 0);
  TReplyJoin r{};
  r.rResult = JoinOk;
  server.send_body(ask->from, ReplyJoin, r);
  ASSERT_TRUE(f.get());
  EXPECT_TRUE(multi.Joined());
  EXPECT_EQ(multi.GameState, TGameState::ChatRoom);
  EXPECT_EQ(multi.ServerAddress(), server.here());
  EXPECT_EQ(multi.Status(), u"");
  // The Steam id goes to the server as the first parameter.
  auto steam = server.next(MyNewParam);
  ASSERT_TRUE(steam);
  EXPECT_EQ(steam->packet.get<TMyNewParam>().myParamType, CPSTEAMID);
  // Parameter numbers begin at 1, unlike chat lines, which begin at 0.
  EXPECT_EQ(steam->packet.get<TMyNewParam>().myParamID, 1);
  // A second join while joined sends nothing.
  server.drain();
  // This call can run on the test thread because a joined client returns at once without waiting
  // for a reply.
  EXPECT_FALSE(multi.JoinServer(server.here(), false));
  EXPECT_FALSE(server.gets(AskJoin));
}

TEST_F(ClientTest, JoinRefusalsGiveTheirStatusTexts) {
  // The "text N" entries come from the language table filled by the fixture; the text for
  // JoinDiffPCRC is a fixed one.
  const std::pair<TMultiJoinRes, std::u16string> cases[] = {
      {JoinFull, u"text 879"},          {JoinLocked, u"text 880"},
      {JoinGameRunning, u"text 881"},   {JoinDiffVersion, u"text 884"},
      {JoinDiffModVersion, u"text 1021"}, {JoinDiffModCRC, u"text 1023"},
      {JoinDiffPCRC, u"Error: zarn dll different"}, {JoinDiffPassword, u"text 1039"},
  };
  // One client goes through all cases, so each refusal must also leave it able to ask again.
  Peer server;
  for (const auto& [res, text] : cases) {
    auto f = join_async(server.here());
    auto ask = server.next(AskJoin);
    ASSERT_TRUE(ask);
    TReplyJoin r{};
    r.rResult = res;
    server.send_body(ask->from, ReplyJoin, r);
    EXPECT_FALSE(f.get()) << int(res);
    EXPECT_FALSE(multi.Joined());
    EXPECT_EQ(multi.Status(), text) << int(res);
    server.drain();
  }
}

TEST_F(ClientTest, SilentServerGivesNoResponseAfterTheRetries) {
  Peer server;
  // The clock jumps 250 ms about every 3 ms of real time, so the retries run out quickly.
  auto f = join_async(server.here(), true);
  EXPECT_FALSE(f.get());
  EXPECT_EQ(multi.Status(), u"text 883");
  int asks = 0;
  while (server.next(AskJoin, 200)) ++asks;
  EXPECT_EQ(asks, 19);  // 20 counts, the last one gives up
}

TEST_F(ClientTest, ReplyJoinFromAnyoneButTheTargetIsIgnored) {
  Peer server, forger;
  auto f = join_async(server.here());
  auto ask = server.next(AskJoin);
  ASSERT_TRUE(ask);
  TReplyJoin ok{};
  ok.rResult = JoinOk;
  forger.send_body(me(), ReplyJoin, ok);
  // An ignored packet leaves nothing to wait for, so the test allows it a fixed time to do harm.
  platform::sleep_ms(100);
  EXPECT_FALSE(multi.Joined());
  TReplyJoin full{};
  full.rResult = JoinFull;
  // The join is still waiting for its target, whose refusal now decides the result. Had the forged
  // JoinOk counted, the future would give true.
  server.send_body(me(), ReplyJoin, full);
  EXPECT_FALSE(f.get());
  EXPECT_EQ(multi.Status(), u"text 879");
  EXPECT_EQ(multi.ServerAddress(), TWinsockAddr{});
}

TEST(ClientMod, OnlyPlainFolderNamesAreFollowed) {
  // The third name has 20 letters and passes, the fourth has 21 and fails. A blank or an
  // underscore is allowed; separators, a colon, a tab and two dots in a row are not.
  const std::pair<const char*, bool> cases[] = {
      {"Reforged", true}, {"my mod_2", true}, {"abcdefghijklmnopqrst", true},
      {"abcdefghijklmnopqrstu", false}, {"", false}, {".", false}, {"..", false},
      {"..\\..\\evil", false}, {"a/b", false}, {"a\\b", false}, {"C:mods", false},
      {"x..y", false}, {"tab\there", false},
  };
  for (const auto& [dir, ok] : cases) EXPECT_EQ(AcceptableServerMod(dir), ok) << dir;
}

TEST_F(ClientTest, JoinDiffModSwitchesOnlyIntoAPlainInstalledFolder) {
  std::vector<std::string> switched;
  // Every mod counts as installed here, so a refusal below can only come from the name.
  multi.Hooks.ModInstalled = [](const std::string&) { return true; };
  multi.Hooks.ModChangeJoin = [&](const std::string& dir) { switched.push_back(dir); };
  Peer server;
  // The empty name is followed here although AcceptableServerMod refuses it, so a join handles it
  // apart from that check.
  const std::pair<const char*, bool> cases[] = {
      {"Reforged", true}, {"..\\..\\Windows", false}, {"C:evil", false}, {"a/../b", false}, {"", true},
  };
  for (const auto& [mod, follow] : cases) {
    switched.clear();
    auto f = join_async(server.here());
    auto ask = server.next(AskJoin);
    ASSERT_TRUE(ask);
    TReplyJoin r{};
    r.rResult = JoinDiffMod;
    r.ServerMod.set(mod);
    server.send_body(ask->from, ReplyJoin, r);
    EXPECT_EQ(f.get(), follow) << mod;
    if (follow) {
      ASSERT_EQ(switched.size(), 1u);
      EXPECT_EQ(switched[0], mod);
      EXPECT_EQ(Multi_ServerToJoin, server.here());
    } else {
      EXPECT_TRUE(switched.empty()) << mod;
      EXPECT_EQ(multi.Status(), u"text 1021") << mod;
    }
    server.drain();
  }
  const auto calls = lua_calls();
  // Two of the five cases are followed, "Reforged" and the empty name; the refused ones queue no
  // such call.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "FROMKQ_MULTIPLAYER_MODCHANGE();"), 2);
}

TEST_F(ClientTest, StatusPollFetchesListsAndMapSettings) {
  Peer server;
  join(server);
  advance(1000);  // the next poll is due
  multi.OnTimeout();
  auto ask = server.next(AskConnStatus);
  ASSERT_TRUE(ask);
  EXPECT_EQ(ask->packet.get<TAskConnStatus>().myNM, 0);
  // Both versions differ from the 0 the client holds, which makes it ask for the lists and the map
  // settings.
  server.send_body(me(), ReplyConnStatus, status(TGameState::ChatRoom, 3, 2));
  // `gets` throws away packets of other modes while it looks, so the order of this list matters
  // unless a request is sent again.
  for (std::uint8_t m : {AskPlayerList, AskPlayerListUID, AskPlayerListAvatar, AskMapParams})
    EXPECT_TRUE(server.gets(m, 2000)) << int(m);
  EXPECT_TRUE(wait_until([] { return frontend::MultiTickLength == 40; }));

  players(server, {server.here(), me()}, 1, 3);
  {
    std::lock_guard<TMutex> g(multi.PlayersMutex);
    EXPECT_EQ(world::MultiDef.PlayerCount, 2);
    EXPECT_EQ(world::MultiDef.PlayersMyPos, 1);
    EXPECT_EQ(world::MultiDef.Players[0].Name.str(), "P0");
    EXPECT_EQ(world::MultiDef.Players[1].Addr, me());
    EXPECT_EQ(world::MultiDef.Players[1].Ping, -1);
  }
  // Seat 1 gives the prefix (1 + 1) << 28, the top bits of the ids of this client's commands.
  EXPECT_EQ(multi.ClPrefix, 2u << 28);
  // An older list is not taken once the table is filled.
  TReplyPlayerList old{};
  old.rVersion = 2;
  old.rCount = 1;
  // Nothing signals a refused list. The map reply sent next from the same socket serves as the
  // marker: once MapVersion is 2, PlayerCount must still be 2 and not 1.
  server.send_body(me(), ReplyPlayerList, old);

  TReplyMapParams m{};
  m.rMapVersion = 2;
  m.rMapName.set("Ridge");
  m.rRndSeed = -5;
  m.rPeopleNum = 7;
  m.rMapParams[59] = -3;
  m.rTeamPositions[8] = 4;
  m.rServerLocked = 1;
  m.rBudRestrictions.set("abc");
  server.send_body(me(), ReplyMapParams, m);
  ASSERT_TRUE(wait_until([&] { return multi.MapVersion == 2; }));
  // PlayersMutex guards the map settings in MultiDef as well as the player table.
  std::lock_guard<TMutex> g(multi.PlayersMutex);
  EXPECT_EQ(world::MultiDef.PlayerCount, 2);
  EXPECT_EQ(world::MultiDef.MapName, "Ridge");
  EXPECT_EQ(world::MultiDef.RndSeed, -5);
  EXPECT_EQ(world::MultiDef.PeopleNum, 7);
  EXPECT_EQ(world::MultiDef.MapParams[59], -3);
  EXPECT_EQ(world::MultiDef.TeamPositions[8], 4);
  EXPECT_EQ(world::MultiDef.BudRestrictions.str(), "abc");
  EXPECT_TRUE(multi.ServerLocked);
}

TEST_F(ClientTest, ConfirmedParametersLeaveTheQueue) {
  Peer server;
  join(server);  // parameter 1: the Steam id
  // The loop gives each parameter a value equal to its number, 2 to 6, so the value shows below
  // which one was sent.
  for (int i = 2; i <= 6; ++i) multi.ChangeParam(CpMyColor, i, 0, 0, "");
  TReplyConnStatus s = status(TGameState::ChatRoom);
  // One number confirms everything up to it: 1 to 5 leave the queue and 6 stays. The -1 that
  // `status` fills in confirms none.
  s.rLastParamID = 5;
  server.send_body(me(), ReplyConnStatus, s);
  ASSERT_TRUE(wait_until([&] {
    std::lock_guard<TMutex> g(multi.ParamsMutex);
    return multi.ParamsQ.size() == 1;
  }));
  // Drops earlier sends of the confirmed parameters, which `next` would otherwise return first.
  server.drain();
  multi.OnTimeout();
  auto p = server.next(MyNewParam);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->packet.get<TMyNewParam>().myParamID, 6);
  EXPECT_EQ(p->packet.get<TMyNewParam>().myParam1, 6);
}

TEST_F(ClientTest, ServerDroppingOrSilenceUnjoins) {
  Peer server;
  join(server);
  TReplyConnStatus s = status(TGameState::ChatRoom);
  // A status with rJoined 0 is how the server tells a client that it is no longer in the room.
  s.rJoined = 0;
  server.send_body(me(), ReplyConnStatus, s);
  ASSERT_TRUE(wait_until([&] { return !multi.Joined(); }));
  EXPECT_EQ(multi.GameState, TGameState::NotConnected);
  EXPECT_EQ(lua_calls().back(), "FROMKQ_MULTIROOM_CONNSTATUS_NOTJOINED();");

  join(server);
  // Silence works in two steps: after 4001 ms the client only shows that it waits, and at 10001 ms
  // in all it gives up the room.
  advance(4001);
  multi.OnTimeout();
  EXPECT_TRUE(multi.ChatWaitForServer);
  EXPECT_TRUE(multi.Joined());
  advance(6000);
  multi.OnTimeout();
  EXPECT_FALSE(multi.Joined());
  EXPECT_TRUE(multi.ChatConnLost);
  EXPECT_EQ(lua_calls().back(), "FROMKQ_MULTIROOM_TIMEOUT();");
}

TEST_F(ClientTest, ChatIsTakenInOrderAndOwnLinesAreResentUntilAccepted) {
  Peer server;
  join(server);
  auto line = [&](std::int32_t id, const char* text) {
    TReplyChatMsg c{};
    c.rID = id;
    c.rMsg.cMsg.set(text);
    server.send_body(me(), ReplyChatMsg, c);
  };
  line(0, "a");
  line(2, "c");
  line(1, "b");
  ASSERT_TRUE(wait_until([&] {
    std::lock_guard<TMutex> g(multi.MsgsMutex);
    return multi.MsgsFromServer.size() == 2;
  }));
  // Gives a wrongly kept "c" time to show up before the size is checked again.
  platform::sleep_ms(50);
  {
    std::lock_guard<TMutex> g(multi.MsgsMutex);
    ASSERT_EQ(multi.MsgsFromServer.size(), 2u);
    EXPECT_EQ(multi.MsgsFromServer[0].Msg, "a");
    EXPECT_EQ(multi.MsgsFromServer[1].Msg, "b");
  }
  TReplyConnStatus s = status(TGameState::ChatRoom);
  // The server has three lines and the client two, so the client asks and names its own count, 2.
  s.rMsgsOnServer = 3;
  server.send_body(me(), ReplyConnStatus, s);
  auto ask = server.next(AskChatMsg);
  ASSERT_TRUE(ask);
  EXPECT_EQ(ask->packet.get<TAskChatMsg>().MyMsgCount, 2);

  multi.SendAllChatMsg("hello");
  auto sent = server.next(MyNewChatMsg);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->packet.get<TMyNewChatMsg>().myID, 0);
  // One character per seat, '0' + seat for seats 0 to 11, then \x01 and the text. The escape ends
  // at the 'h' only because that is no hex digit; a text beginning with a to f would need a split
  // literal.
  EXPECT_EQ(sent->packet.get<TMyNewChatMsg>().myMsg.str(), std::string("0123456789:;\x01hello"));
  multi.OnTimeout();
  EXPECT_TRUE(server.gets(MyNewChatMsg));  // not accepted yet: again
  // One accepted line covers number 0, so the client stops sending it.
  s.rMsgsFromClientCount = 1;
  server.send_body(me(), ReplyConnStatus, s);
  ASSERT_TRUE(wait_until([&] {
    std::lock_guard<TMutex> g(multi.MsgsMutex);
    return multi.LastMsgsFromClientCount == 1;
  }));
  server.drain();
  multi.OnTimeout();
  EXPECT_FALSE(server.gets(MyNewChatMsg));
}

// The texts of the team messages a split line became, in order of their
// numbers (the timer resends them meanwhile).
std::vector<std::string> split_lines(Peer& server, std::size_t prefix) {
  // Keyed by message number, so a resend overwrites its own entry and the walk over the map gives
  // the lines in sending order.
  std::map<std::int32_t, std::string> by_id;
  // The window is fixed, not ended by a count, so that surplus lines are noticed too.
  const std::uint64_t end = platform::tick_count_ms() + 400;
  while (platform::tick_count_ms() < end) {
    auto m = server.inbox.pop(20);
    if (!m || m->packet.mode() != MyNewChatMsg) continue;
    const auto c = m->packet.get<TMyNewChatMsg>();
    const std::string t = c.myMsg.str();
    EXPECT_LE(t.size(), 127u);
    // The min keeps substr from throwing when a text is shorter than the prefix.
    by_id[c.myID] = t.substr(std::min(prefix, t.size()));
  }
  std::vector<std::string> out;
  for (const auto& [id, t] : by_id) out.push_back(t);
  return out;
}

TEST_F(ClientTest, SplitChatFitsTheFieldInABigRoom) {
  Peer server;
  join(server);
  std::vector<TWinsockAddr> addrs(12, server.here());
  players(server, addrs, 0);
  {
    std::lock_guard<TMutex> g(multi.PlayersMutex);
    world::MultiDef.Players[0].Name = std::string(20, 'N');
    world::MultiDef.Players[0].IsSpec = true;  // a spectator writes to all twelve
  }
  const std::string prefix = multi.TeamChatPrefix();
  // The prefix takes 39 of the 127 characters and leaves 88, less than the usual cut at 90, so the
  // cut has to shrink with it.
  ASSERT_EQ(prefix.size(), 12u + 1 + 1 + 20 + 5);
  std::string text;
  // A running alphabet shows a lost or swapped piece, which a single repeated letter would hide.
  for (int i = 0; i < 200; ++i) text += char('a' + i % 26);
  server.drain();
  multi.SendChatMsgSplit(text);
  const auto lines = split_lines(server, prefix.size());
  // The first line holds at most 85 characters beside its dots and the next 88, together 173, so
  // 200 need a third.
  ASSERT_GE(lines.size(), 3u);
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string l = lines[i];
    // Only the first line ends in dots; they are taken off so that the pieces join up to the
    // original text.
    if (i == 0) {
      ASSERT_EQ(l.substr(l.size() - 3), "...");
      l.resize(l.size() - 3);
    }
    joined += l;
  }
  EXPECT_EQ(joined, text) << "characters were lost";
}

TEST_F(ClientTest, SplitChatCutsAtNinetyInASmallRoom) {
  Peer server;
  join(server);
  players(server, {server.here(), me()}, 1);
  const std::string prefix = multi.TeamChatPrefix();
  server.drain();
  multi.SendChatMsgSplit(std::string(200, 'x'));
  const auto lines = split_lines(server, prefix.size());
  // 200 characters split into 90, 90 and 20, and the dots come on top of the first 90.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::string(90, 'x') + "...");
  EXPECT_EQ(lines[1], std::string(90, 'x'));
  EXPECT_EQ(lines[2], std::string(20, 'x'));
  multi.SendChatMsgSplit("one two three");
  // The earlier lines may still be resent in this window; the new one has the highest number and
  // so comes last.
  EXPECT_EQ(split_lines(server, prefix.size()).back(), "one two three");
}

}  // namespace
}  // namespace net::testing_client

namespace net::testing_client {
namespace {

TEST_F(ClientTest, HostingStartsTheServerJoinsItSignedAndStartsTheGame) {
  Peer server;
  bool stopped = false;
  multi.Server.Start = [&](TWinsockAddr& a) {
    a = server.here();
    return true;
  };
  // Running follows the flag that Stop sets, so the client sees the server end once it has stopped
  // it.
  multi.Server.Running = [&](TWinsockAddr& a) {
    a = server.here();
    return !stopped;
  };
  multi.Server.Stop = [&] { stopped = true; };
  // The changed byte must turn up in the AskJoin below, which shows that the hook ran before the
  // packet was sent.
  multi.Server.SignHostJoin = [](TWireAddr& a) { a[8] = 0xAB; };
  // CreateServer also joins the server it started and waits for the reply, so it needs a thread of
  // its own.
  auto f = std::async(std::launch::async, [&] { return multi.CreateServer(); });
  auto ask = server.next(AskJoin);
  ASSERT_TRUE(ask);
  const auto a = ask->packet.get<TAskJoin>();
  EXPECT_EQ(a.myIAMServer, 1);
  EXPECT_EQ(a.myYourAddr[8], 0xAB);
  TReplyJoin r{};
  r.rResult = JoinOk;
  server.send_body(ask->from, ReplyJoin, r);
  ASSERT_TRUE(f.get());
  EXPECT_TRUE(multi.IAMServer());
  EXPECT_TRUE(multi.IAMHost());
  server.drain();
  multi.StartGame(true);
  auto start = server.next(AskStartGame);
  ASSERT_TRUE(start);
  EXPECT_EQ(start->packet.get<TAskStartGame>().myPseudo, 1);

  // Leaving stops the server and asks to leave until the server lets go.
  auto leave = std::async(std::launch::async, [&] { multi.LeaveServer(); });
  ASSERT_TRUE(server.next(AskLeave));
  TReplyConnStatus s = status(TGameState::ChatRoom);
  s.rJoined = 0;
  // This status ends the wait inside LeaveServer, so it has to be sent before `leave.get()`.
  server.send_body(me(), ReplyConnStatus, s);
  leave.get();
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(multi.Joined());
  EXPECT_FALSE(multi.IAMServer());
}

TEST_F(ClientTest, AServerThatCannotStartLeavesAStatus) {
  multi.Server.Start = [](TWinsockAddr&) { return false; };
  // No thread is needed: when Start fails, the call returns without trying to join.
  EXPECT_FALSE(multi.CreateServer());
  EXPECT_EQ(multi.Status(), u"Unable to create server");
  // After DoneMulti there is no client, and CreateServer must refuse instead of using it.
  multi.DoneMulti();
  EXPECT_TRUE(multi.OffLine);
  EXPECT_FALSE(multi.Client);
  EXPECT_FALSE(multi.CreateServer());
  multi.InitMulti();  // for the fixture's tear-down
}

}  // namespace
}  // namespace net::testing_client
