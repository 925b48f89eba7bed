/*
 * Checks the lobby client, TIRCThread_2016, mostly against a local IRC server. The name and
 * version helpers need no network. In the other tests Pump calls Update on the listed clients
 * until a condition holds, so what needs a server reply is waited for, while local effects are
 * checked straight after Say. One client is given the views, and its channels are compared with
 * what they show. The frame-step test goes through UpdateIRCThread and the global IRCThread
 * instead. TearDown puts back globals such as IRCPort and IRCOwnSteamID.
 */
#include "net/irc_lobby.h"

#include "foundation/global.h"
#include "foundation/pgameopt.h"
#include "foundation/pglobal.h"
#include "foundation/text.h"
#include "frontend/sirc_lua.h"
#include "net/tests/irc_views_fixture.h"
#include "net/tests/ngircd_fixture.h"
#include "platform/clipboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace net {
namespace {

using net_test::NgircdTest;
using net_test::read_item;

std::string line_text(const std::u16string& line) { return foundation::utf16_to_utf8(line); }

// The lines of a channel as UTF-8.
std::vector<std::string> lines_of(const TIRCChannel* c) {
  std::vector<std::string> out;
  // A missing channel gives no lines, so has_line on a null pointer is false and not a crash.
  if (c)
    for (const std::u16string& l : c->FLines) out.push_back(line_text(l));
  return out;
}

bool has_line(const TIRCChannel* c, const std::string& piece) {
  for (const std::string& l : lines_of(c))
    if (l.find(piece) != std::string::npos) return true;
  return false;
}

// The fields of the list item naming `name` (the server orders members
// as it likes); empty when there is none.
std::string item_named(const std::vector<std::string>& items, const std::string& name) {
  for (const std::string& item : items)
    if (GetNameFromData(item) == name) return read_item(item);
  return {};
}

// The flag turns letters after the first to lowercase: RBobSmithN becomes Rbobsmithn. Brackets,
// braces and underscores stay, while blanks, hyphens, backslashes and quotes are dropped.
TEST(IrcLobbyNames, PlayerNamesBecomeNickUserAndRealname) {
  const std::string chat = RemoveBadUsernameChars("Bob Smith!", false);
  EXPECT_EQ(chat, "BobSmith");
  EXPECT_EQ(RemoveBadUsernameChars(std::string(kKQPTag) + chat, false), "_KQP_BobSmith");
  EXPECT_EQ(RemoveBadUsernameChars(chat, true), "Bobsmith");
  EXPECT_EQ(RemoveBadUsernameChars("R" + chat + "N", true), "Rbobsmithn");
  EXPECT_EQ(RemoveBadUsernameChars("a[b]{c}_d-e\\f'g", false), "a[b]{c}_def" "g");
  // Status characters and a leading tag go, but a tag further in stays, unlike with StripKQP.
  EXPECT_EQ(RemoveUserTag("@+_KQP_bob"), "bob");
  EXPECT_EQ(RemoveUserTag("x_KQP_bob"), "x_KQP_bob");
}

TEST(IrcLobbyNames, OnlyNewerPlayersVersionAnswersGiveASteamId) {
  std::int64_t id = 0;
  // An answer needs the right program name, a new enough version (2.9 is refused, 3.0 accepted)
  // and an id between # signs. The id is hexadecimal, and blanks around it are allowed.
  EXPECT_FALSE(ProcessVersion("KQ IRC v2.9;#0110000100000001#", id));
  EXPECT_FALSE(ProcessVersion("Other v3.0;#0110000100000001#", id));
  EXPECT_FALSE(ProcessVersion("KQ IRC v3.0;", id));
  EXPECT_TRUE(ProcessVersion("KQ IRC v3.0;# 0110000100000001 #", id));
  EXPECT_EQ(id, 0x0110000100000001);
}

TEST(IrcLobbyNames, TextWithoutAChannelGoesOutAsARawLine) {
  // The name is global and an earlier test may have left one. With it empty and no target given,
  // the text goes out unchanged.
  CurrChanName.clear();
  TIRCThread_2016 client;
  std::vector<std::string> sent;
  client.Irc().OnSend = [&](TSlyIrc&, const std::string& s) { sent.push_back(s); };
  client.Say("WHOIS someone", "");
  client.Say("/ME waves", "bob");
  client.Say("/me waves", "bob");
  client.Say("/mE waves", "bob");
  // The literals are split after \x01 because a hex escape takes in all hex digits that follow,
  // and the A and C of ACTION are such digits.
  EXPECT_EQ(sent, (std::vector<std::string>{"WHOIS someone", "PRIVMSG bob :\x01" "ACTION waves\x01",
                                            "PRIVMSG bob :\x01" "ACTION waves\x01",
                                            "PRIVMSG bob :\x01" "ACTION waves\x01"}));
}

// Holds the views and the list of clients to pump. clients_ has raw pointers while the tests own
// the clients, so one that is destroyed in mid-test must leave the list first.
class IrcLobby : public NgircdTest {
 protected:
  void SetUp() override {
    NgircdTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone, so it is asked
    // for here before the views are opened.
    if (IsSkipped() || HasFatalFailure()) return;
    views_.Open();
    IRCPort = port_text();
    foundation::IRCCHANNELNAME = "#zarnfall";
  }
  void TearDown() override {
    frontend::WantIRCThread = false;
    // The client goes first, while the views and the server it works with still exist.
    IRCThread.reset();
    IRCPort = "6667";
    IRCOwnSteamID = nullptr;
    SetIRCVERSIONInfo("");
    if (!IsSkipped()) views_.Close();
    NgircdTest::TearDown();
  }
  // A client connected to the test server as "_KQP_" + name, in the lobby channel.
  std::unique_ptr<TIRCThread_2016> Join(const std::string& name, const TIRCViews& views = {}) {
    auto c = std::make_unique<TIRCThread_2016>();
    c->SetIRCParams(RemoveBadUsernameChars(name, true), std::string(kKQPTag) + name, "", "R" + name + "N");
    c->Connect("127.0.0.1", views);
    clients_.push_back(c.get());
    // EXPECT, since a function that returns a value cannot use ASSERT; after a timeout the client
    // is still returned and the test goes on. Having the lobby as current channel implies that
    // connecting, registering and joining are done.
    EXPECT_TRUE(Pump([&] { return c->Channels().CurrChannel() && c->Channels().CurrChannel()->FName == "#zarnfall"; }));
    return c;
  }
  bool Pump(const std::function<bool()>& done) {
    return pump(
        [&] {
          // All listed clients advance in each round, as one may wait for a line that another has
          // yet to send.
          for (TIRCThread_2016* c : clients_) c->Update();
        },
        done);
  }
  TIRCChannel* Lobby(TIRCThread_2016& c) { return c.Channels().GetChannel("#zarnfall"); }

  net_test::IrcViews views_;
  std::vector<TIRCThread_2016*> clients_;
};

TEST_F(IrcLobby, TwoPlayersChatAndLearnEachOthersSteamIds) {
  IRCOwnSteamID = [] { return std::uint64_t(0x0110000100ABCDEFull); };
  auto alice = Join("alice", views_.views);
  auto bob = Join("bob");
  TIRCChannel* lobby = Lobby(*alice);
  ASSERT_NE(lobby, nullptr);
  EXPECT_TRUE(has_line(alice->Channels().GetChannelP(0), "Ready"));
  EXPECT_EQ(alice->Channels().GetChannelP(0)->FName, kServerName);  // renamed by the welcome
  // Join waited for bob's own view of the channel; the line that tells alice about him may arrive
  // later.
  ASSERT_TRUE(Pump([&] { return has_line(lobby, "bob Joined"); })) << testing::PrintToString(lines_of(lobby));

  // The name lists: "All", then the members; alice opened the channel.
  const std::string bob_item = "_KQP_bob|bob|true||" + std::to_string(0x0110000100ABCDEFll);
  // The item is complete once bob's version answer is in, so the wait covers his id as well as the
  // member count. The hook is process-wide, which is why both players show the same id.
  ASSERT_TRUE(Pump([&] {
    const auto items = views_.Items();
    return items.size() == 3 && item_named(items, "_KQP_bob") == bob_item;
  })) << testing::PrintToString(views_.Items());
  EXPECT_EQ(views_.Items()[0], "{name='All'}");
  EXPECT_EQ(item_named(views_.Items(), "_KQP_alice"), "_KQP_alice|alice|true|@|" + std::to_string(0x0110000100ABCDEFll));

  // Chat with a colour byte, a private line, a notice and an emote.
  bob->Say("hello ^C4red", "");
  bob->Say("psst", "_KQP_alice");
  bob->Irc().Send("NOTICE _KQP_alice :just so you know");
  bob->Say("/me waves", "");
  // The emote is sent last over bob's one connection, so once alice has it the lines before it
  // have arrived too and need no wait.
  ASSERT_TRUE(Pump([&] { return has_line(lobby, "** #CA69278bob waves#C656A6E **"); }));
  EXPECT_TRUE(has_line(lobby, GetIRCCC(kIrcName)));
  // The typed ^C arrives as byte 3. The literal is split so that the digit 4 does not become part
  // of the hex escape.
  EXPECT_TRUE(has_line(lobby, "bob:" + GetIRCCC(kIrcOther) + " hello \x03" "4red"));
  EXPECT_TRUE(has_line(lobby, "From bob:" + GetIRCCC(kIrcPrivate) + " psst"));  // no tab of its own
  ASSERT_NE(alice->Channels().GetChannel("_KQP_bob"), nullptr);                 // the notice opened one
  EXPECT_TRUE(has_line(alice->Channels().GetChannel("_KQP_bob"), "#C939397(NOTICE) just so you know"));
  EXPECT_TRUE(has_line(Lobby(*bob), "bob:" + GetIRCCC(kIrcMine) + " hello"));  // my own line at once
  EXPECT_NE(views_.Shown().find("bob waves"), std::string::npos);

  // PART, JOIN and QUIT lines, and the lists shrink to the members + "All".
  bob->Irc().Send("PART #zarnfall");
  ASSERT_TRUE(Pump([&] { return has_line(lobby, "bob Left") && views_.Items().size() == 2; }));
  bob->Irc().Send("JOIN #zarnfall");
  ASSERT_TRUE(Pump([&] { return lobby->FNames.size() == 2 && views_.Items().size() == 3; }));
  // Off the list before the reset, or Pump would update a destroyed client. The last entry is bob
  // because he joined last.
  clients_.pop_back();
  bob.reset();  // leaves with QUIT
  ASSERT_TRUE(Pump([&] { return has_line(lobby, "bob Quit") && views_.Items().size() == 2; }));
}

TEST_F(IrcLobby, ATakenNickIsReplacedByAShortenedName) {
  auto first = Join("alice");
  auto second = Join("alice");
  ASSERT_TRUE(Pump([&] { return second->Irc().State() == isReady; }));
  const std::string nick = second->GetIRCName();
  EXPECT_NE(nick, "_KQP_alice");
  // "_KQP_alice" is 10 long: the first 3 letters of the user name and a number.
  EXPECT_EQ(nick.rfind("_KQP_ali", 0), 0u) << nick;
  // At most 10 characters: the 8 of _KQP_ali and up to two digits.
  EXPECT_LE(nick.size(), std::string("_KQP_ali98").size());
  EXPECT_EQ(IRCName.rfind("ali", 0), 0u);
}

TEST_F(IrcLobby, SlashCommands) {
  auto alice = Join("alice", views_.views);
  TIRCChannel* lobby = Lobby(*alice);
  ASSERT_NE(lobby, nullptr);
  alice->Say("/HELP", "");
  EXPECT_TRUE(has_line(lobby, "#C999999  /time - Displays your local time"));
  alice->Say("/time", "");
  EXPECT_TRUE(has_line(lobby, "#C999999Local Time: "));
  // Without the IRCGetMyIP hook the command reports an error; with it the address is shown and
  // also copied to the clipboard.
  alice->Say("/myip", "");  // no master-server client here
  EXPECT_TRUE(has_line(lobby, "#C0000FFError recieving IP from MasterServer"));
  IRCGetMyIP = [] { return std::string("203.0.113.9"); };
  alice->Say("/myip", "");
  IRCGetMyIP = nullptr;
  EXPECT_TRUE(has_line(lobby, "#C999999Your IP is: 203.0.113.9"));
  EXPECT_EQ(platform::clipboard_text(), "203.0.113.9");
  alice->Say("/togglescreen", "");

  alice->Say("/nick Alicia", "");
  // IRCName changes at once and carries no tag. The tagged nick follows when the server confirms
  // it, and the member list gets a wait of its own.
  EXPECT_EQ(IRCName, "Alicia");
  ASSERT_TRUE(Pump([&] { return alice->GetIRCName() == "_KQP_Alicia"; }));
  ASSERT_TRUE(Pump([&] { return !lobby->FNames.empty() && StripOperatorChars(lobby->FNames[0]) == "_KQP_Alicia"; }));

  alice->Say("/clear", "");
  EXPECT_TRUE(lobby->FLines.empty());
  // The channel was emptied at once, but the text box follows at this Update.
  alice->Update();
  EXPECT_EQ(views_.Shown(), "");

  alice->Say("/leave", "");
  ASSERT_TRUE(Pump([&] { return alice->Channels().GetChannel("#zarnfall") == nullptr; }));
  // After leaving, the client falls back to the server channel, in its own state and in the global
  // CurrChanName.
  EXPECT_EQ(alice->Channels().CurrChannel(), alice->Channels().GetChannelP(0));
  EXPECT_EQ(CurrChanName, kServerName);
}

TEST_F(IrcLobby, AThousandLinesAChannelAndUnknownLinesShown) {
  auto alice = Join("alice", views_.views);
  auto bob = Join("bob");
  TIRCChannel* lobby = Lobby(*alice);
  for (int i = 1; i <= 1001; ++i) bob->Say("line " + std::to_string(i), "");
  ASSERT_TRUE(Pump([&] { return has_line(lobby, "line 1001"); }))
      << lobby->FLines.size() << " " << line_text(lobby->FLines.back());
  ASSERT_EQ(lobby->FLines.size(), 1000u);
  EXPECT_EQ(line_text(lobby->FLines.front()).find("line 1 "), std::string::npos);
  EXPECT_NE(line_text(lobby->FLines.front()).find("bob:" + GetIRCCC(kIrcOther) + " line 2"), std::string::npos);
  // The box got every line as it came (it keeps up to 3000).
  render::TPANX_TextBox* box = views_.views.TextBox[0];
  EXPECT_GE(box->GetLineCount(), 1001);
  EXPECT_NE(line_text(box->GetColouredText(box->GetLineCount() - 1)).find(" line 1001"), std::string::npos);

  // A command the server does not know gives a numeric the lobby does not
  // handle; a line of a command nobody knows is shown the same way.
  alice->Irc().Send("BOGUS one two");
  TIRCChannel* server = alice->Channels().GetChannelP(0);
  ASSERT_TRUE(Pump([&] { return has_line(server, "Unknown Command: "); }));
  EXPECT_TRUE(has_line(server, "#CA9B2BAUnknown Command: #C656A6E\"" + std::string(kServerName) + "\", \"421\""));
  bool suppress = false;
  // Fed straight into the client, so the result is there without pumping.
  alice->Irc().ProcessResponse(":x!y@z FROB #zarnfall :what is this", suppress);
  EXPECT_TRUE(has_line(server, "Unknown Command: #C656A6E\"x!y@z\", \"FROB\", \"#zarnfall\", \"what is this\""));
}

TEST_F(IrcLobby, AHostileNickShowsExactlyAndRunsNothing) {
  // The placeholder is replaced by the item's text. The test's Lua host keeps the finished call
  // and does not run it, so it can be compared below.
  views_.views.Names[0]->FCALLBACK_ITEMADDED = "added(%data)";
  auto alice = Join("alice", views_.views);
  // The server lets brackets, backslashes and braces through in nicks.
  const std::string hostile = "_KQP_]]x\\[[{y}";
  // Built by hand instead of with Join, so that the user name and real name stay plain and just
  // the nick is odd.
  auto evil = std::make_unique<TIRCThread_2016>();
  evil->SetIRCParams("evil", hostile, "", "Revil");
  evil->Connect("127.0.0.1", {});
  clients_.push_back(evil.get());
  TIRCChannel* lobby = Lobby(*alice);
  ASSERT_TRUE(Pump([&] { return lobby->FNames.size() == 2 && views_.Items().size() == 3; }));
  EXPECT_EQ(item_named(views_.Items(), hostile), hostile + "|]]x\\[[{y}|true||0");
  EXPECT_TRUE(has_line(lobby, ") ]]x\\[[{y} Joined"));

  // Quotes cannot pass the server; a name reply that carries them anyway.
  bool suppress = false;
  // Reply 353 brings names and 366 ends the list, which then replaces the old one: the odd nick is
  // gone and the three items are All, alice and the new name.
  alice->Irc().ProcessResponse(":" + std::string(kServerName) +
                                   " 353 _KQP_alice = #zarnfall :@_KQP_alice a'b\"c'}os.exit(1)--",
                               suppress);
  alice->Irc().ProcessResponse(":" + std::string(kServerName) + " 366 _KQP_alice #zarnfall :End", suppress);
  alice->Update();
  ASSERT_EQ(views_.Items().size(), 3u);
  EXPECT_EQ(item_named(views_.Items(), "a'b\"c'}os.exit(1)--"), "a'b\"c'}os.exit(1)--|a'b\"c'}os.exit(1)--|false||0");
  // Every text the list handed to Lua passed the item as a literal table.
  int added = 0;
  for (const std::string& text : views_.LuaTexts()) {
    if (text.rfind("added(", 0) == 0) {
      ++added;
      EXPECT_EQ(text.rfind("added({name=", 0), 0u) << text;
    }
  }
  EXPECT_GE(added, 3);
}

TEST_F(IrcLobby, TheFrameStepFollowsTheInterfacesWish) {
  // mkdtemp writes the final name into this array, so it has to be writable. The directory becomes
  // the configuration home before the option tree is set up.
  char tmpl[] = "/tmp/zarn_irc_cfg_XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  ::setenv("XDG_CONFIG_HOME", tmpl, 1);
  foundation::InitRegTree(foundation::GameOpt, u"Zarnfall\\normal\\Tester");
  foundation::GameOpt->WriteString("MultiPlayerName", "Bob Smith!");
  const std::string host = foundation::IRCHOSTNAME;
  foundation::IRCHOSTNAME = "127.0.0.1";
  // The ids come as text box, then name list, for each of the two pairs; the lobby finds its views
  // through them.
  frontend::IRCBoxIds = views_.ids;
  IRCInit();

  frontend::WantIRCThread = true;
  // One frame step creates the client because the wish is set. Its names derive from
  // MultiPlayerName, where "Bob Smith!" loses the blank and the exclamation mark.
  UpdateIRCThread();
  ASSERT_NE(IRCThread, nullptr);
  EXPECT_EQ(IRCName, "BobSmith");
  EXPECT_EQ(IRCThread->Irc().Username(), "Bobsmith");
  EXPECT_EQ(IRCThread->Irc().RealName(), "Rbobsmithn");
  ASSERT_TRUE(pump(UpdateIRCThread, [&] { return CurrChanName == "#zarnfall"; }));
  EXPECT_EQ(IRCThread->GetIRCName(), "_KQP_BobSmith");
  ASSERT_TRUE(pump(UpdateIRCThread, [&] { return views_.Items().size() == 2; }));

  frontend::IRCSendText("hi all", "");
  EXPECT_TRUE(has_line(Lobby(*IRCThread), "BobSmith:" + GetIRCCC(kIrcMine) + " hi all"));

  // The server goes away: the lobby shows it and connects again.
  IRCThread->Irc().Reset();
  UpdateIRCThread();
  // The channel name alone could be left over from the first connection, so the state is asked for
  // as well.
  ASSERT_TRUE(pump(UpdateIRCThread, [&] { return CurrChanName == "#zarnfall" && IRCThread->Irc().State() == isReady; }));

  frontend::WantIRCThread = false;
  // Clearing the wish takes effect in the next frame step, which destroys the client.
  UpdateIRCThread();
  EXPECT_EQ(IRCThread, nullptr);
  IRCDone();
  foundation::IRCHOSTNAME = host;
  foundation::GameOpt.reset();
  ::unsetenv("XDG_CONFIG_HOME");
  std::filesystem::remove_all(tmpl);
}

}  // namespace
}  // namespace net
