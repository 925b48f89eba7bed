/*
 * Checks the IRC client component from the bottom up: splitting lines into tokens, building mode
 * commands, running handlers, then whole connections. The offline tests push lines in through
 * ProcessResponse or look at what OnSend records. The IrcServer tests connect to a local server
 * and call Poll in a loop until a state or value is reached. Offline, a nick or mode set is stored
 * at once; while connected it is a request that counts when the server confirms it.
 */
#include "net/irc.h"
#include "net/tests/ngircd_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace net {
namespace {

using net_test::NgircdTest;

std::vector<std::string> tokens_of(const std::string& line, TTokenSyntax syntax = TTokenSyntax::tsResponse) {
  TIrcToken t;
  t.SetSyntax(syntax);
  t.SetTokenString(line);
  std::vector<std::string> out;
  for (std::int32_t i = 0; i < t.Count(); ++i) out.push_back(t.Tokens(i));
  return out;
}

TEST(IrcTokens, SplitsLinesAsTheServerSendsThem) {
  struct Case {
    std::string line;
    std::vector<std::string> tokens;
  };
  // Token 0 is the sender and is empty without a prefix, so the command is token 1 in either case.
  // Runs of blanks separate tokens until a colon or a byte 1 starts the last one, which keeps its
  // blanks, even at the end. An empty last part gives no token, and a blank line gives none at
  // all.
  const std::vector<Case> cases = {
      {":bob!b@host PRIVMSG #chan :hello there", {"bob!b@host", "PRIVMSG", "#chan", "hello there"}},
      {"PING :irc.example", {"", "PING", "irc.example"}},
      {"   NOTICE   *  :x  y ", {"", "NOTICE", "*", "x  y "}},
      {":a PRIVMSG me \x01VERSION x\x01", {"a", "PRIVMSG", "me", "\x01VERSION x\x01"}},
      {"PRIVMSG #c :", {"", "PRIVMSG", "#c"}},
      {"", {}},
      {"    ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(tokens_of(c.line), c.tokens) << c.line;
  // Without the response syntax a colon is text and there is no prefix.
  EXPECT_EQ(tokens_of(":a b", TTokenSyntax::tsMessage), (std::vector<std::string>{":a", "b"}));
  // A CTCP text loses its framing bytes first.
  EXPECT_EQ(tokens_of("\x01PING 123\x01", TTokenSyntax::tsCTCP), (std::vector<std::string>{"PING", "123"}));
}

TEST(IrcTokens, ATokenReadsAsAtMost512Characters) {
  TIrcToken t;
  t.SetTokenString("PRIVMSG #c :" + std::string(700, 'x'));
  // A long token is cut to 512 characters and an index past the end gives an empty string. From
  // joins the tokens from the given one on, cut in the same way and without the colon.
  EXPECT_EQ(t.Tokens(3).size(), 512u);
  EXPECT_EQ(t.Tokens(9), "");
  EXPECT_EQ(t.From(1), "PRIVMSG #c " + std::string(512, 'x'));
}

TEST(IrcModes, ModeCommandDropsThenAdds) {
  // The first argument is the wanted set and the second the present one: o is dropped, i and w are
  // added. Equal sets give an empty command.
  EXPECT_EQ(UserModeCommand(umInvisible | umWallops, umOperator), "-o+iw");
  EXPECT_EQ(UserModeCommand(umInvisible, umInvisible), "");
  EXPECT_EQ(UserModeCommand(0, umInvisible | umServerNotices), "-is");
  EXPECT_EQ(UserModeCommand(umServerNotices, 0), "+s");
}

TEST(IrcHandlers, ChainsRunNewestFirstUntilOneBreaks) {
  TSlyIrc irc;
  std::vector<std::string> ran;
  // Registered in lowercase on purpose of the check: names match in either case, so both handlers
  // land in one chain.
  irc.Handlers().AddHandler("privmsg", [&](TSlyIrc&, const std::string&, bool&, const TIrcToken&) { ran.push_back("old"); });
  irc.Handlers().AddHandler("PRIVMSG", [&](TSlyIrc&, const std::string& c, bool& brk, const TIrcToken& t) {
    ran.push_back("new " + c + " " + t.Tokens(3));
    // Setting brk ends the chain, so on "stop" the older handler does not run.
    brk = t.Tokens(3) == "stop";
  });
  bool suppress = true;
  irc.ProcessResponse(":x PRIVMSG #c go", suppress);
  irc.ProcessResponse(":x PRIVMSG #c stop", suppress);
  EXPECT_EQ(ran, (std::vector<std::string>{"new PRIVMSG go", "old", "new PRIVMSG stop"}));
  // Removes the newest handler alone; the older one is in force again.
  irc.Handlers().DeleteHandler("PRIVMSG");
  ran.clear();
  irc.ProcessResponse(":x PRIVMSG #c stop", suppress);
  EXPECT_EQ(ran, (std::vector<std::string>{"old"}));
  // The flag began as true, so ProcessResponse itself has cleared it.
  EXPECT_FALSE(suppress);
}

TEST(IrcComponent, CommandsOutsideRegistrationAreDroppedAndNickOnlyStored) {
  TSlyIrc irc;
  std::vector<std::string> sent;
  irc.OnSend = [&](TSlyIrc&, const std::string& s) { sent.push_back(s); };
  irc.SetNick("");
  // An empty nick is replaced by this default.
  EXPECT_EQ(irc.Nick(), "MyNick");
  irc.SetNick("Zed");
  irc.SetUserModes(umInvisible);
  EXPECT_EQ(irc.Nick(), "Zed");
  EXPECT_EQ(irc.UserModes(), umInvisible);
  EXPECT_TRUE(sent.empty());  // OnSend sees what is sent; nothing was
  EXPECT_EQ(irc.State(), isNotConnected);
}

TEST(IrcComponent, AnUnresolvableHostAbortsAndComesBackDisconnected) {
  TSlyIrc irc;
  std::vector<TSlyIrcState> states;
  irc.OnAfterStateChange = [&](TSlyIrc& c) { states.push_back(c.State()); };
  // The .invalid domain is reserved and never resolves, so the lookup is certain to fail.
  irc.SetHost("no-such-host.invalid");
  irc.Connect();
  // The result of pump is not looked at, because after a timeout the comparison below fails
  // anyway.
  NgircdTest::pump([&] { irc.Poll(); }, [&] { return states.size() >= 3; });
  EXPECT_EQ(states, (std::vector<TSlyIrcState>{isResolvingHost, isAborting, isNotConnected}));
}

class IrcServer : public NgircdTest {
 protected:
  // Starts connecting and returns; the caller has to poll. The callback captures the fixture, so
  // lines of all clients opened here end up in received_, marked with the nick.
  void Open(TSlyIrc& irc, const std::string& nick) {
    irc.SetHost("127.0.0.1");
    irc.SetPort(port_text());
    irc.SetNick(nick);
    irc.SetAltNick(nick + "_alt");
    irc.SetUsername("tester");
    irc.OnReceive = [this](TSlyIrc& c, const std::string& line) { received_.push_back(c.Nick() + "< " + line); };
    irc.Connect();
  }
  bool Seen(const std::string& piece) const {
    for (const std::string& l : received_)
      if (l.find(piece) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> received_;
};

TEST_F(IrcServer, RegistersFollowsModesAndAnswersPing) {
  TSlyIrc irc;
  std::vector<TSlyIrcState> states;
  irc.OnAfterStateChange = [&](TSlyIrc& c) { states.push_back(c.State()); };
  std::vector<std::string> sent;
  irc.OnSend = [&](TSlyIrc&, const std::string& s) { sent.push_back(s); };
  irc.SetUserModes(umInvisible);
  Open(irc, "alice");
  // The server confirms the mode in a reply of its own, so being ready is not enough.
  ASSERT_TRUE(pump([&] { irc.Poll(); }, [&] { return irc.State() == isReady && (irc.UserModes() & umInvisible); }));
  EXPECT_EQ(states, (std::vector<TSlyIrcState>{isResolvingHost, isConnecting, isConnected, isRegistering, isReady}));
  // The address used for connecting has been replaced by the server's own name.
  EXPECT_EQ(irc.Host(), kServerName);
  EXPECT_EQ(irc.Nick(), "alice");
  ASSERT_GE(sent.size(), 3u);
  EXPECT_EQ(sent[0], "NICK alice");
  EXPECT_EQ(sent[1].rfind("USER tester AComputer", 0), 0u) << sent[1];
  EXPECT_EQ(sent[2], "MODE alice +i");

  // The server's own PING is answered with its parameter.
  bool suppress = false;
  irc.ProcessResponse("PING :token-17", suppress);
  EXPECT_EQ(sent.back(), "PONG token-17");

  // A nick change confirmed by the server becomes the actual nick;
  // asking for the same nick twice sends it once.
  irc.SetNick("alice2");
  irc.SetNick("alice2");
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "NICK alice2"), 1);
  ASSERT_TRUE(pump([&] { irc.Poll(); }, [&] { return irc.Nick() == "alice2"; }));

  irc.SetUserModes(umWallops);
  // The confirmed set is i and the wanted one is w, which gives -i+w.
  EXPECT_EQ(sent.back(), "MODE alice2 -i+w");
  ASSERT_TRUE(pump([&] { irc.Poll(); }, [&] { return irc.UserModes() == umWallops; }));

  irc.Close();
  // Close just begins the shutdown; polling completes it.
  EXPECT_EQ(irc.State(), isDisconnecting);
  ASSERT_TRUE(pump([&] { irc.Poll(); }, [&] { return irc.State() == isNotConnected; }));
}

TEST_F(IrcServer, ANickConflictTriesTheAlternativeThenQuits) {
  TSlyIrc first, second, third;
  Open(first, "bob");
  // The first client must hold the nick before the second asks for it, or the conflict could fall
  // on either.
  ASSERT_TRUE(pump([&] { first.Poll(); }, [&] { return first.State() == isReady; }));
  Open(second, "bob");
  ASSERT_TRUE(pump([&] { first.Poll(); second.Poll(); }, [&] { return second.State() == isReady; }));
  EXPECT_EQ(second.Nick(), "bob_alt");

  // Both the nick and the alternative are taken: the third quits.
  std::vector<std::string> sent;
  third.OnSend = [&](TSlyIrc&, const std::string& s) { sent.push_back(s); };
  Open(third, "bob");
  // isNotConnected is also the state before connecting, so a sent line is required as a sign that
  // the attempt was made.
  ASSERT_TRUE(pump([&] { first.Poll(); second.Poll(); third.Poll(); },
                   [&] { return third.State() == isNotConnected && !sent.empty(); }));
  EXPECT_NE(std::find(sent.begin(), sent.end(), "NICK bob_alt"), sent.end());
  EXPECT_EQ(sent.back(), "QUIT :Nick conflict");
}

TEST_F(IrcServer, ALostServerAbortsTheConnection) {
  TSlyIrc irc;
  Open(irc, "carol");
  ASSERT_TRUE(pump([&] { irc.Poll(); }, [&] { return irc.State() == isReady; }));
  // Called by hand in mid-test. The framework calls it again after the test body, so TearDown has
  // to bear a second run.
  TearDown();  // the server goes away
  ASSERT_TRUE(pump([&] { irc.Poll(); }, [&] { return irc.State() == isNotConnected; }));
}

}  // namespace
}  // namespace net
