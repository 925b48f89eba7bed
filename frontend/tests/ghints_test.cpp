// The hint definitions and their errors, the sliding layout, and the hints
// that the game adds through the interface script.
#include "frontend/ghints.h"

#include <gtest/gtest.h>

#include "frontend/tests/interface_host.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "foundation/plang.h"
#include "foundation/serrorhelper.h"
#include "foundation/sgettickcount64.h"
#include "frontend/ingame_calls.h"
#include "frontend/kqlua_hooks.h"
#include "frontend/missionstart.h"
#include "frontend/slua.h"
#include "frontend/tests/lua_text.h"
#include "platform/fs.h"
#include "render/panx_desktop.h"
#include "render/panx_element.h"
#include "saves/ucampaignsave.h"
#include "testing/scenario.h"

namespace frontend {
namespace {

// Gives the text of the exception that ReadHintDefs throws, or an empty string when the file is
// accepted. An accepted case replaces the global hint table, so the cases leave their last good
// table behind.
std::string parse_error(const std::string& text) {
  try {
    // The third argument is the folder put before each picture name; the error texts name only the
    // first argument, the file.
    ReadHintDefs("Interface\\HintDefAmer.txt", text, "Amer\\1024\\GameScreen\\");
  } catch (const foundation::Exception& e) {
    return e.message();
  }
  return "";
}

TEST(HintDefs, GrammarAndErrors) {
  struct Case {
    const char* text;
    const char* error;  // "" when the file is accepted
  };
  const std::vector<Case> cases = {
      {"fileformat 2\r\n", ""},
      {"FileFormat 2\r\nID 4 FILENAME a.tga ANIMCOUNT 1 SPEED 2 LOOP 3\r\n", ""},
      {"fileformat 2 id 0 filename a.tga animcount 1 speed 2 loop 3 id 255 filename b.tga animcount 1 speed 2 loop 3",
       ""},
      {"fileformat 3\r\n", "Udelej si novy EXE"},
      {"", "\"fileformat\" expected, but \"<end of file>\" found at line 1 in Interface\\HintDefAmer.txt"},
      {"fileformat 2\r\nid 1 filename a.tga animcount 1 loop 3\r\n",
       "\"speed\" expected, but \"loop\" found at line 2 in Interface\\HintDefAmer.txt"},
      {"fileformat 2\r\nfilename a.tga\r\n", "\"id\" expected, but \"filename\" found at line 2 in Interface\\HintDefAmer.txt"},
      {"fileformat 2\r\nid 1 filename a.tga animcount 1 speed 2\r\n",
       "\"loop\" expected, but \"<end of file>\" found at line 3 in Interface\\HintDefAmer.txt"},
      {"fileformat 2\r\n\r\nid 256 filename a.tga animcount 1 speed 2 loop 3\r\n",
       "\"0..255\" expected, but \"256\" found at line 3 in Interface\\HintDefAmer.txt"},
      {"fileformat 2\r\nid -1 filename a.tga animcount 1 speed 2 loop 3\r\n",
       "\"0..255\" expected, but \"-1\" found at line 2 in Interface\\HintDefAmer.txt"},
      {"fileformat 2\r\nid five filename a.tga", "Interface\\HintDefAmer.txt line 2: 'five' is not a valid integer value"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_error(c.text), c.error) << c.text;
}

TEST(HintDefs, RecordsAndPictures) {
  // Id 7 is given twice, and its second file name has a folder and another extension, which the
  // picture check below relies on.
  ReadHintDefs("d", "fileformat 2\nid 5 filename fuel.tga animcount 8 speed 100 loop 1\n"
                    "id 7 filename x.tga animcount 1 speed 1 loop 0\nid 7 filename sub\\eye.bmp animcount 2 speed 3 loop 4",
               "Amer\\1024\\GameScreen\\");
  EXPECT_EQ(GameHintsParams[5].FName, "Amer\\1024\\GameScreen\\fuel.tga");
  EXPECT_EQ(GameHintsParams[5].AnimCount, 8);
  EXPECT_EQ(GameHintsParams[5].Speed, 100);
  EXPECT_EQ(GameHintsParams[5].Loop, 1);
  EXPECT_EQ(GameHintsParams[7].AnimCount, 2);  // the later definition wins
  // HintPicture drops the folder and swaps the extension, so sub\eye.bmp becomes eye.png. Type 6
  // is in range but undefined, while -1 and 256 lie just outside the table; all of them fall back
  // to the default picture, as does a number far too large to index with.
  for (const auto& [type, picture] : std::vector<std::pair<std::int32_t, std::string>>{
           {5, "fuel.png"}, {7, "eye.png"}, {6, "hint-default.png"}, {-1, "hint-default.png"},
           {256, "hint-default.png"}, {1 << 30, "hint-default.png"}})
    EXPECT_EQ(HintPicture(type), picture) << type;

  // Reading again forgets the pictures of the earlier file.
  ReadHintDefs("d", "fileformat 2", "");
  EXPECT_EQ(HintPicture(5), "hint-default.png");
  // The numbers of the record go back to zero as well, not just its picture.
  EXPECT_EQ(GameHintsParams[5].AnimCount, 0);
}

TEST(HintLayout, SlidesInAndRestsBesideItsPredecessor) {
  // Builds hints that carry nothing but their start times, since the positions follow from those,
  // the current time and the width of the bar.
  const auto at = [](std::vector<std::uint64_t> times, std::uint64_t now, std::int32_t width) {
    std::vector<THint> hints(times.size());
    for (std::size_t i = 0; i < times.size(); ++i) hints[i].Time = times[i];
    return HintPositions(hints, now, width);
  };
  using V = std::vector<std::int32_t>;
  // A hint starts 20 short of the bar's width and moves left by one for each millisecond: 500 - 20
  // - 100 = 380.
  EXPECT_EQ(at({1000}, 1100, 500), V{380});
  EXPECT_EQ(at({1000}, 1000, 500), V{480});
  EXPECT_EQ(at({1000}, 9000, 500), V{0});  // the first rests at the left end
  // The second hint is 400 ms old and still on its way: 480 - 400 = 80, which is right of its
  // resting place at 22.
  EXPECT_EQ(at({1000, 8600}, 9000, 500), (V{0, 80}));
  // The third hint would also be at 380, but it is held 22 to the right of the one before it, so
  // it gets 402.
  EXPECT_EQ(at({1000, 8900, 8900}, 9000, 500), (V{0, 380, 402}));
  EXPECT_EQ(at({1000, 1000, 1000}, 9000, 500), (V{0, 22, 44}));
  // On a bar narrower than the starting offset the sum is negative, and the position stops at 0.
  EXPECT_EQ(at({1000}, 1100, 10), V{0});
}

// Every side's file in the game archive reads, and its pictures and the
// default one are in the archive beside it.
TEST(HintDefs, TheGamesFilesOfEverySide) {
  // The game folder, the open archive and both interface paths are globals shared with other
  // tests, so each is kept here and put back at the end. The checks between are EXPECT and not
  // ASSERT, because an ASSERT that failed would return before the restoring lines.
  const std::string saved_dir = platform::game_dir();
  platform::set_game_dir(std::filesystem::path(zarn_testing::scenario_data_archive()).parent_path().string());
  auto saved_pak = std::move(foundation::GamePak);
  foundation::PakInit();
  foundation::GamePak = std::make_unique<foundation::TPak>("GamePak", "", "Data1");
  const std::string saved_path = InterfPath, saved_path2 = InterfPath2;
  for (const char* side : {"Alien", "Amer", "Rus", "Arab"}) {
    InterfPath = std::string(side) + "\\";
    // Both paths have to be set before InitHints, which picks the side's file by them; for Amer
    // the second is Amer\1024\.
    InterfPath2 = InterfPath + "1024\\";
    EXPECT_NO_THROW(InitHints()) << side;
    for (std::int32_t type : {0, 1, 2, 3, 4}) {
      const std::string picture = HintPicture(type);
      EXPECT_TRUE(foundation::DoesGamePakFileExist("interface\\hints\\" + picture)) << side << " " << picture;
    }
    // Type 4 falls back to the default picture for each side, so the loop above has also looked
    // for that picture in the archive.
    EXPECT_EQ(HintPicture(4), "hint-default.png");
  }
  InterfPath = saved_path;
  InterfPath2 = saved_path2;
  // Reading a file without records empties the table, so that the last side's pictures don't reach
  // later tests.
  ReadHintDefs("d", "fileformat 2", "");
  foundation::GamePak = std::move(saved_pak);
  platform::set_game_dir(saved_dir);
}

// The time that the tick counter reports during these tests; it stands still until a test adds to
// it.
std::uint64_t g_now = 0;
std::uint64_t test_now() { return g_now; }
std::vector<std::string> g_reports;

class GameHintsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_reports.clear();
    foundation::SetSystemTickCount(&test_now, true);
    g_now = 100000;
    zarn_testing::start_interface_host(g_reports);
    ReadHintDefs("d", "fileformat 2 id 5 filename fuel.tga animcount 8 speed 100 loop 1", "");
    // Stands in for the interface script: MakeHint notes the picture and returns the new element's
    // handle, and chat lines are gathered apart. The bar's width of 500.7 has a fraction on
    // purpose, for the check that the layout cuts it to 500.
    LUAScript->ToLua("pictures = ''\n"
                     "function MakeHint(p) pictures = pictures .. p .. ';' return panx_create(TYPE_ELEMENT, desktop) end\n"
                     "chats = '' function FROMKQ_ADDCHAT(t) chats = chats .. t.TEXT .. ';' end\n"
                     "bar = panx_create(TYPE_ELEMENT, desktop) panx_set(bar, PROP_W, 500.7) KQ_HINTBAR_SET(bar)");
  }
  void TearDown() override {
    // The hints point at elements of the interface, so they are cleared while the interface host
    // still runs.
    ClearHints();
    PANX_Hintbar = nullptr;
    HINT_Element = nullptr;
    zarn_testing::stop_interface_host();
    AddHint_Proc = nullptr;
    foundation::SetSystemTickCount(nullptr, true);
    ReadHintDefs("d", "fileformat 2", "");
  }
  std::string Lua(const std::string& expression) { return zarn_testing::lua_text(*LUAScript, expression); }
};

TEST_F(GameHintsTest, TheGameAndScriptsAddHintsWithTheirPictures) {
  ASSERT_NE(PANX_Hintbar, nullptr);
  AddHint(u"Low on fuel\r\rmore", 5000, 5, 12, 34);
  AddHint(u"\r\rStranger", 0, 999, -1, -1);  // an unknown type draws the default picture
  AddHint(u"Ally says hi", 0, 22, -1, -1);    // a chat message: no hint element
  AddHint(u"Also unknown", 0, -7, -1, -1);
  // Four calls give three pictures: type 22 goes to the chat function instead and leaves no entry
  // in GameHints either.
  EXPECT_EQ(Lua("pictures"), "fuel.png;hint-default.png;hint-default.png;");
  EXPECT_EQ(Lua("chats"), "Ally says hi;");
  ASSERT_EQ(GameHints.size(), 3u);
  EXPECT_EQ(GameHints[0].x, 12);
  EXPECT_EQ(GameHints[0].y, 34);
  EXPECT_EQ(GameHints[0].HX, 10000);
  EXPECT_EQ(GameHints[1].Typ, 999);
  ASSERT_NE(GameHints[1].PANX_Element, nullptr);
  // The leading line breaks are skipped, and the tooltip is the first line that has text.
  EXPECT_EQ(GameHints[1].PANX_Element->FHint, u"Stranger");
  EXPECT_EQ(GameHints[0].PANX_Element->FCallback_MOUSEDOWN, "setVisible(floating_hint,false);KQ_HINTCLICK(%id,%b);");
  EXPECT_TRUE(g_reports.empty()) << g_reports.front();
}

// Orders' hints name their kind; in a campaign's first mission every hint
// adds the line that explains hints.
TEST_F(GameHintsTest, TooltipsOfSinglePlayer) {
  const std::u16string order = foundation::LangGetString(713), first = foundation::LangGetString(714);
  saves::tcampsave root, second;
  // A save with a predecessor belongs to a later mission; only root, which has none, counts as the
  // campaign's first.
  second.prev = &root;
  struct Case {
    saves::tcampsave* save;
    std::int32_t type;
    std::u16string tip;
  };
  // The text added is always "\rLine\rmore", of which only "Line" is used. Type 0 puts the order
  // word before it and the first mission adds its own line after it, so the fourth case has both.
  const std::vector<Case> cases = {
      {nullptr, 5, u"Line"},
      {nullptr, 0, order + u" Line"},
      {&root, 5, u"Line\r" + first},
      {&root, 0, order + u" Line\r" + first},
      {&second, 5, u"Line"},
  };
  for (const Case& c : cases) {
    saves::current_camp_save = c.save;
    AddHint(u"\rLine\rmore", 0, c.type, -1, -1);
    ASSERT_FALSE(GameHints.empty());
    // The tooltip is stored in the form SafeString_WIDE gives, so the expected text goes through
    // it too. The hints of earlier cases stay in the list, hence back().
    EXPECT_EQ(GameHints.back().PANX_Element->FHint, TLUA::SafeString_WIDE(c.tip)) << c.type;
  }
  // The saves are locals, so the global must not keep pointing at them.
  saves::current_camp_save = nullptr;
}

TEST_F(GameHintsTest, HintsSlideAndExpire) {
  AddHint(u"five seconds", 5000, 5, -1, -1);
  AddHint(u"until cleared", 0, 5, -1, -1);
  ASSERT_EQ(GameHints.size(), 2u);
  // Kept to show later that the surviving hint still has the same element and was not made anew.
  render::TPANX_Element* kept = GameHints[1].PANX_Element;
  g_now += 100;
  HintTick();
  EXPECT_EQ(GameHints[0].PANX_Element->FX, 380);  // the bar's width is truncated
  EXPECT_EQ(kept->FX, 402);
  // The first hint is now exactly 5000 ms old and still stays; it goes one millisecond later.
  g_now += 4900;
  HintTick();
  EXPECT_EQ(GameHints.size(), 2u);
  // Cleared so that the check below sees the flag set by the expiry and not by the adding.
  GameHintsModified = false;
  g_now += 1;
  HintTick();
  ASSERT_EQ(GameHints.size(), 1u);
  EXPECT_TRUE(GameHintsModified);
  EXPECT_EQ(GameHints[0].PANX_Element, kept);
  // With its predecessor gone, the remaining hint moves up from its place at 22 to the left end.
  EXPECT_EQ(kept->FX, 0);
  // A duration of 0 means no expiry by time, so only ClearHints removes this hint.
  g_now += 1000000;
  HintTick();
  EXPECT_EQ(GameHints.size(), 1u);
  ClearHints();
  EXPECT_TRUE(GameHints.empty());
}

TEST_F(GameHintsTest, AHintWithoutAnElementIsDropped) {
  // The returned number belongs to no element, so the hint is dropped without a report; only the
  // missing function in the second call gives one.
  LUAScript->ToLua("function MakeHint(p) return 123456 end");
  AddHint(u"nowhere", 0, 5, -1, -1);
  LUAScript->ToLua("MakeHint = nil");
  AddHint(u"no script", 0, 5, -1, -1);
  EXPECT_TRUE(GameHints.empty());
  EXPECT_EQ(g_reports.size(), 1u);  // the missing function is reported
}

}  // namespace
}  // namespace frontend
