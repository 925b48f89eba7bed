/*
 * Checks the text helpers and the channel store of the chat lobby without a network. The first
 * tests call free functions on colours, names and list items. The others feed lines and member
 * names into a TIRCChannelManager and look at what its Update puts into two text boxes, two name
 * lists and a fake tab bar. Channels take changes at once, while the views follow at the next
 * Update. CurrChanName and IRC_VERSION are process-wide and outlive a single test.
 */
#include "net/irc_channels.h"
#include "net/irc_misc.h"
#include "net/tests/irc_views_fixture.h"
#include "render/panx_kinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace net {
namespace {

using net_test::IrcViewsTest;
using net_test::read_item;

TEST(IrcColours, CodesWriteRedGreenBlueOfTheWindowsValue) {
  // The value has red in its low byte, so the bytes come out reversed: 7236197 is 0x6E6A65 and
  // becomes #C656A6E, and 16711680, 0xFF0000, becomes #C0000FF.
  const std::vector<std::pair<std::int32_t, std::string>> cases = {
      {7236197, "#C656A6E"},  {7901862, "#CA69278"}, {5000268, "#C4C4C4C"},  {9933715, "#C939397"},
      {3779022, "#CCEA939"},  {12235433, "#CA9B2BA"}, {10066329, "#C999999"}, {16711680, "#C0000FF"},
      {16072426, "#CEA3EF5"}, {6973287, "#C67676A"}, {1335451, "#C9B6014"}};
  for (const auto& [colour, code] : cases) EXPECT_EQ(GetIRCCC(colour), code) << colour;
  EXPECT_EQ(CText("hi", kIrcDefault), "#C656A6Ehi");
}

TEST(IrcVersion, CarriesTheSteamIdOnlyWhileTheBridgeGivesOne) {
  SetIRCVERSIONInfo("Not Set");
  EXPECT_EQ(IRC_VERSION, "KQ IRC v3.0;");
  IRCOwnSteamID = [] { return std::uint64_t(0x0110000100ABCDEFull); };
  SetIRCVERSIONInfo("");
  EXPECT_EQ(IRC_VERSION, "KQ IRC v3.0;#0110000100ABCDEF#");
  IRCOwnSteamID = nullptr;
  // Builds the global text again after the hook is gone, which keeps the id out of later tests.
  SetIRCVERSIONInfo("");
}

TEST(IrcNames, HelpersStripStatusAndTag) {
  EXPECT_EQ(StripOperatorChars("@+bob"), "bob");
  EXPECT_EQ(GetOperatorChars("@+bob"), "@+");
  EXPECT_EQ(StripKQP("_KQP_player1"), "player1");
  // StripKQP also cuts a tag from the middle but leaves one that ends the name, while HasKQP
  // accepts it at the start only.
  EXPECT_EQ(StripKQP("x_KQP_player1"), "xplayer1");
  EXPECT_EQ(StripKQP("player_KQP_"), "player_KQP_");
  EXPECT_TRUE(HasKQP("_KQP_a"));
  EXPECT_FALSE(HasKQP("x_KQP_a"));
  EXPECT_EQ(CleanName("@b*o+b"), "bob");
  EXPECT_EQ(CleanName("@"), "");
  EXPECT_EQ(GetNameFromData("{name='All'}"), "All");
  EXPECT_EQ(GetNameFromData(IRCNameItem("@a]]b'\"c\\", 0)), "a]]b'\"c\\");
  EXPECT_EQ(GetNameFromData("plain"), "plain");
}

TEST(IrcNames, ItemTextsReadBackExactlyAndNeverRunAsCode) {
  const struct {
    std::string member;
    std::int64_t id;
    std::string fields;  // name|nick|iskqp|op|steamid
  } cases[] = {
      {"@_KQP_player1", 76561198000000001, "_KQP_player1|player1|true|@|76561198000000001"},
      {"+guest", 0, "guest|guest|false|+|0"},
      {"x_KQP_player1", 0, "x_KQP_player1|xplayer1|true||0"},
      {"a'}..os.exit()--", 0, "a'}..os.exit()--|a'}..os.exit()--|false||0"},
      {"q\\\"]]=]x[[", 0, "q\\\"]]=]x[[|q\\\"]]=]x[[|false||0"},
      {"@%{name='x'}", 0, "{name='x'}|{name='x'}|false|@%|0"},
  };
  // Each item has to pass as a literal before read_item runs it in a real Lua state. The iskqp
  // field is true for x_KQP_player1 although HasKQP refuses that form, so the two are not
  // interchangeable.
  for (const auto& c : cases) {
    const std::string item = IRCNameItem(c.member, c.id);
    EXPECT_TRUE(render::PANX_IsLuaLiteral(item)) << item;
    EXPECT_EQ(read_item(item), c.fields) << item;
  }
}

// Wires a store to the views, with the own nick in me_ and outgoing lines kept in sent_. The
// server channel is added first, so it is tab 0, and #lobby, the current one, is tab 1.
class IrcStore : public IrcViewsTest {
 protected:
  void SetUp() override {
    IrcViewsTest::SetUp();
    store_.MyNick = [this] { return me_; };
    store_.Send = [this](const std::string& s) { sent_.push_back(s); };
    store_.SetViews(views_);
    server_ = store_.AddChannel("irc.test");
    chan_ = store_.AddChannel("#lobby");
    store_.SetCurrChannel(chan_);
  }
  // AddNames gathers members and ProcessNames puts the gathered list in force, so both calls are
  // needed.
  void Names(const std::string& names) {
    store_.AddNames("#lobby", names);
    store_.ProcessNames("#lobby");
  }

  TFakeTabControl tabs_;
  TIRCChannelManager store_{&tabs_};
  TIRCChannel* server_ = nullptr;
  TIRCChannel* chan_ = nullptr;
  std::string me_ = "_KQP_me";
  std::vector<std::string> sent_;
};

TEST_F(IrcStore, AChannelKeepsItsLast1000Lines) {
  for (int i = 1; i <= 1001; ++i) chan_->AddLine("line " + std::to_string(i), kIrcDefault);
  ASSERT_EQ(chan_->FLines.size(), 1000u);
  EXPECT_EQ(chan_->FLines.front(), u" #C656A6Eline 2");
  EXPECT_EQ(chan_->FLines.back(), u" #C656A6Eline 1001");
  // Counts additions since the last call, dropped lines included, then starts again from zero:
  // 1001 here although 1000 are stored.
  EXPECT_EQ(chan_->LastAddCheck(), 1001);
  EXPECT_EQ(chan_->LastAddCheck(), 0);
}

TEST_F(IrcStore, ViewsGetAllLinesOnceThenOnlyNewOnes) {
  chan_->AddLine("first", kIrcDefault);
  store_.Update();
  server_->AddLine("in the server channel", kIrcServer);
  store_.Update();
  EXPECT_EQ(Shown(0), " #C656A6Efirst");
  EXPECT_EQ(Shown(1), " #C656A6Efirst");
  EXPECT_EQ(tabs_.CaptionCount(), 2);
  EXPECT_EQ(tabs_.Caption(1), u"#lobby");
  EXPECT_EQ(tabs_.ActivePage(), 1);
  EXPECT_TRUE(tabs_.TabFlashing(0));  // the server channel has an unread line

  chan_->AddLine("second", kIrcOther);
  // The second Update finds nothing new and must not append the line again.
  store_.Update();
  store_.Update();
  EXPECT_EQ(Shown(0), " #C656A6Efirst\r #CA69278second");

  // The player picks the server tab: it becomes current and stops flashing.
  tabs_.SetActivePage(0);
  store_.Update();
  EXPECT_EQ(CurrChanName, "irc.test");
  EXPECT_EQ(Shown(1), " #C4C4C4Cin the server channel");
  EXPECT_FALSE(tabs_.TabFlashing(0));
}

TEST_F(IrcStore, ATextBoxKeepsAtMost3000Lines) {
  store_.Update();
  for (int round = 0; round < 4; ++round) {
    // A round stays below the 1000 lines a channel keeps, so none is lost before Update copies
    // them. The last text is 3 * 900 + 899 = 3599.
    for (int i = 0; i < 900; ++i) chan_->AddLine(std::to_string(round * 900 + i), kIrcDefault);
    store_.Update();
  }
  EXPECT_EQ(views_.TextBox[0]->GetLineCount(), 2999);
  EXPECT_EQ(foundation::utf16_to_utf8(views_.TextBox[0]->GetColouredText(2998)), " #C656A6E3599");
}

TEST_F(IrcStore, NameListsFollowTheMembersAndKeepTheSelection) {
  store_.Update();
  Names("@_KQP_player1 +guest carol");
  store_.ProcessSteamID("_KQP_player1", 42);
  store_.Update();
  EXPECT_EQ(Items(), (std::vector<std::string>{"{name='All'}", IRCNameItem("@_KQP_player1", 42),
                                               IRCNameItem("+guest", 0), IRCNameItem("carol", 0)}));
  EXPECT_EQ(Items(1), Items(0));
  views_.Names[0]->SetItemIndex(3);  // carol

  // guest leaves: the lists shrink, carol stays selected.
  Names("@_KQP_player1 carol");
  store_.Update();
  EXPECT_EQ(Items().size(), 3u);
  EXPECT_EQ(GetNameFromData(Items()[2]), "carol");
  // The selection follows the name, not the row: carol moves from row 3 to row 2.
  EXPECT_EQ(views_.Names[0]->FItemIndex, 2);
  EXPECT_EQ(views_.Names[1]->FItemIndex, 0);

  // Names for another channel wait for their own end of names.
  store_.AddNames("#other", "zed");
  store_.ProcessNames("#lobby");
  // Ending the names of #lobby with none gathered for it empties its member list, while zed stays
  // stored under #other.
  EXPECT_EQ(chan_->FNames.size(), 0u);
  store_.ProcessNames("#other");  // no such channel: shown in the current one
  EXPECT_EQ(chan_->FLines.back(), u" #C656A6E(NAMES) #other:zed");
}

TEST_F(IrcStore, TaggedMembersAreAskedForTheirVersionOneAFrame) {
  std::string names = "_KQP_me";  // never asked: that is the player
  for (int i = 0; i < 10; ++i) names += " @_KQP_p" + std::to_string(i);
  names += " plain";
  Names(names);
  // Two frames more than there are tagged members, so a repeated question would show up as an
  // eleventh line.
  for (int frame = 0; frame < 12; ++frame) store_.Update();
  ASSERT_EQ(sent_.size(), 10u);
  EXPECT_EQ(sent_[0], "PRIVMSG _KQP_p0 :\x01VERSION:\x01");
  EXPECT_EQ(sent_[9], "PRIVMSG _KQP_p9 :\x01VERSION:\x01");
}

}  // namespace
}  // namespace net
