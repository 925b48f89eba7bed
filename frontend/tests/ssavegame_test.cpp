// The save-game slots: the list the scripts get, the name split, preview
// pacing, the overwrite question, refused names and deletions, through the
// Lua handlers over a real profile folder and a running game.
#include "frontend/ssavegame.h"

#include <gtest/gtest.h>

#include "frontend/tests/interface_host.h"

#include "frontend/tests/lua_text.h"

#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/global.h"
#include "foundation/kqp_writer.h"
#include "foundation/pak.h"
#include "foundation/plang.h"
#include "foundation/serrorhelper.h"
#include "foundation/text.h"
#include "foundation/timesource.h"
#include "frontend/fakeforms.h"
#include "frontend/kqlua_hooks.h"
#include "frontend/slua.h"
#include "frontend/tests/menu_fixture.h"
#include "render/panx_desktop.h"
#include "render/panx_element.h"
#include "render/panx_textures.h"
#include "saves/tests/savefixture.h"
#include "saves/uloadmission.h"
#include "saves/usavegame.h"
#include "simulation/ucrc.h"
#include "simulation/ugame.h"
#include "testing/files.h"
#include "testing/own_campaign.h"
#include "testing/recording_view.h"
#include "testing/scenario.h"
#include "testing/scenario_book.h"
#include "world/udatstr_globals.h"

extern "C" {
#include <lua.h>
}

namespace frontend {
namespace {

namespace fs = std::filesystem;
using testing::g_reports;

// Answers the game's questions from a list (then 0, Yes); every question
// and message is noted by the recording view.
class Answering : public zarn_testing::RecordingView {
 public:
  std::int32_t GameDialog(const std::u16string& question, const std::vector<std::u16string>& answers) override {
    zarn_testing::RecordingView::GameDialog(question, answers);
    if (replies.empty()) return 0;
    const std::int32_t r = replies.front();
    replies.pop_front();
    return r;
  }
  std::deque<std::int32_t> replies;
};

std::string text(std::int32_t n) { return foundation::utf16_to_utf8(foundation::LangGetString(n)); }

// A packed DOS date and time.
std::uint32_t dos(int y, int mo, int d, int h, int mi, int s) {
  return std::uint32_t(y - 1980) << 25 | std::uint32_t(mo) << 21 | std::uint32_t(d) << 16 | std::uint32_t(h) << 11 |
         std::uint32_t(mi) << 5 | std::uint32_t(s / 2);
}

// A TGA picture of one pixel.
std::string tga() {
  std::string t(18, '\0');
  t[2] = 2;
  t[12] = 1;
  t[14] = 1;
  t[16] = 24;
  return t + "\x10\x20\x30";
}

class SaveSlots : public ::testing::Test {
 protected:
  void SetUp() override {
    g_reports.clear();
    game_.emplace(zarn_testing::scene("walk").setup);
    world::RealProfile = u"Tester";
    folders_.put("Missions/savetest/description.txt", saves_testing::plain_description());
    folders_.link_data();
    saves::load_mission_description("savetest", false);
    saves::Lastcoldef.clear();
    zarn_testing::stage(zarn_testing::scene("walk"), *game_);
    view_.emplace();
    fs::create_directories(folders_.saves());
    foundation::InitLang();
    zarn_testing::start_interface_host(g_reports);
    Lua("got = nil; function FROMKQ_SAVEGAME_LIST(list) got = list end");
    foundation::SetGameTimeSource(&clock_);
    world::mission_campaign = 0;
    world::mission_number = 0;
  }
  void TearDown() override {
    foundation::SetGameTimeSource(nullptr);
    SSaveGameDone();
    zarn_testing::stop_interface_host();
    foundation::FreeLang();
    world::mission_campaign = 0;
    world::mission_number = 0;
    view_.reset();
    game_.reset();
  }

  void Lua(const std::string& t) { LUAScript->ToLua(t); }
  // The value of a Lua expression as text.
  std::string Eval(const std::string& expression) {
    return zarn_testing::lua_text(*LUAScript, expression);
  }
  void put(const std::string& rel, const std::string& bytes = "x") { zarn_testing::write_file(folders_.saves() / rel, bytes); }
  // An archive <name>.kqp, with a preview picture or without.
  void put_archive(const std::string& name, bool picture = true) {
    const fs::path work = folders_.root() / ("pack_" + name);
    zarn_testing::write_file(work / (picture ? "Preview.tga" : "description.txt"), picture ? tga() : "SAVE");
    foundation::PackFolder(foundation::AddBackSlash(foundation::PakGamePath(work.string())),
                           saves::save_folder() + name, false);
    fs::remove_all(work);
  }
  std::vector<std::string> Told() {
    std::vector<std::string> out;
    for (const std::string& c : view_->calls)
      if (c.rfind("GameDialog", 0) == 0) out.push_back(c);
    view_->clear();
    return out;
  }
  static std::string question(std::int32_t n, int answers = 2) { return "GameDialog " + text(n) + " " + std::to_string(answers); }
  static std::string message(std::int32_t n) { return "GameDialogOK " + text(n); }

  saves_testing::SaveFolders folders_;
  std::optional<zarn_testing::Scenario> game_;
  std::optional<Answering> view_;
  foundation::TManualTimeSource clock_{1000};
};

TEST(SaveNames, SplitIntoCampaignMissionAndName) {
  const struct {
    const char* name;
    TSaveNameParts parts;
  } cases[] = {
      {"Ru12a Bridge", {"Ru", "12a", "Bridge"}},
      {"Am05 mine", {"Am", "05 ", "mine"}},
      {"Ap12bnorth", {"Ap", "12b", "north"}},
      {"Mp015", {"Mp", "015", ""}},
      {"Rux2 test", {"", "", "Rux2 test"}},  // the fourth character is no digit
      {"Am05", {"", "", "Am05"}},            // too short
      {"am05 low", {"", "", "am05 low"}},    // codes keep their case
      {"Xy05 other", {"", "", "Xy05 other"}},
      {"Ar03_x", {"", "", "Ar03_x"}},        // the fifth is no blank, digit or letter
      {"", {"", "", ""}},
  };
  for (const auto& c : cases) {
    const TSaveNameParts p = SplitSaveName(c.name);
    EXPECT_EQ(p.Camp + "|" + p.Map + "|" + p.Name, c.parts.Camp + "|" + c.parts.Map + "|" + c.parts.Name) << c.name;
  }
}

TEST(SaveNames, PrefixOfTheRunningCampaignMission) {
  const struct {
    std::int32_t campaign, mission;
    const char* prefix;
  } cases[] = {{1, 5, "Am05 "}, {3, 16, "Ru12a"}, {4, 20, "Ap12b"}, {0, 5, ""}, {1, 0, ""}, {5, 1, ""}, {1, 21, ""}};
  for (const auto& c : cases) {
    world::mission_campaign = c.campaign;
    world::mission_number = c.mission;
    EXPECT_EQ(SaveGamePrefix(), c.prefix) << c.campaign << " " << c.mission;
  }
  world::mission_campaign = world::mission_number = 0;
  EXPECT_EQ(SaveNameFromScript("Am05 mine.kqp"), "Am05 mine");
  EXPECT_EQ(SaveNameFromScript("v1.2"), "v1");
  EXPECT_EQ(SaveNameFromScript("a.b/c"), "a.b/c");  // no extension after a separator
  EXPECT_EQ(SaveNameFromScript("Hr\xC3\xA1\xC4\x8D.kqp").substr(0, 3), "Hr\xE1");  // 8-bit
}

TEST(SaveNames, TimesAsTheListShowsThem) {
  EXPECT_EQ(SaveTimeText(dos(2026, 12, 31, 23, 59, 58)), "Thursday, 31 December 2026\r23:59:58");
  EXPECT_EQ(SaveTimeSortText(dos(2026, 12, 31, 23, 59, 58)), "2026 12 31 23:59:58");
  EXPECT_EQ(SaveTimeSortText(dos(2001, 2, 3, 4, 5, 6)), "2001 02 03 04:05:06");
  EXPECT_EQ(SaveTimeText(dos(2001, 2, 3, 4, 5, 6)), "Saturday, 3 February 2001\r04:05:06");
}

TEST_F(SaveSlots, ListHoldsTheArchivesWithoutTheReservedNames) {
  for (const char* f : {"x.kqp", "save.KQP", "save.txt", "___interrupt.kqp", "___tmp.kqp", "Ru12a Bridge.kqp",
                        "Rux2 test.kqp", "Am05 mine.kqp", "x/preview.tga", "___tmp/a", "___interrupt/a"})
    put(f);
  Lua("KQ_SAVEGAME_GET()");
  ASSERT_EQ(Eval("type(got)"), "table");
  std::map<std::string, std::string> rows;
  const int n = std::stoi(Eval("#got"));
  for (int i = 1; i <= n; ++i) {
    const std::string row = "got[" + std::to_string(i) + "]";
    rows[Eval(row + ".SAVENAME")] = Eval(row + ".CAMP") + "|" + Eval(row + ".MAP") + "|" + Eval(row + ".NAME");
  }
  EXPECT_EQ(rows, (std::map<std::string, std::string>{{"Am05 mine.kqp", "Am|05 |mine"},
                                                      {"Ru12a Bridge.kqp", "Ru|12a|Bridge"},
                                                      {"Rux2 test.kqp", "||Rux2 test"},
                                                      {"___interrupt.kqp", "||___interrupt"},
                                                      {"save.KQP", "||save"},
                                                      {"x.kqp", "||x"}}));
  // The times are the files' as the list entries carry them.
  for (std::size_t i = 0; i < SSaveGames.Saves().size(); ++i) {
    const TSaveGameEntry& s = SSaveGames.Saves()[i];
    const std::string row = "got[" + std::to_string(i + 1) + "]";
    EXPECT_EQ(Eval(row + ".SAVENAME"), s.Name);
    EXPECT_EQ(Eval(row + ".TIMESORT"), SaveTimeSortText(s.Time));
    EXPECT_EQ(Eval(row + ".TIME"), SaveTimeText(s.Time));
    EXPECT_NE(s.Time, 0u);
  }
  // No save folder: an empty list.
  fs::remove_all(folders_.saves());
  Lua("KQ_SAVEGAME_GET()");
  EXPECT_EQ(Eval("#got"), "0");
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

// Ten previews at once, then one a frame and never closer than 10 ms; a
// new listing forgets what was queued.
TEST_F(SaveSlots, PreviewsComeTenAtOnceThenOneAFrameTenMillisecondsApart) {
  put_archive("packed");
  put("unpacked/preview.tga", tga());
  static std::vector<std::string> opened;
  opened.clear();
  static render::TTextureLoaderProc real = nullptr;
  real = render::CustomTextureLoader;
  render::CustomTextureLoader = [](std::string& name) {
    const std::string asked = name;
    foundation::TKQStream s = real(name);
    if (s) opened.push_back(asked);
    return s;
  };
  Lua("ids = {} for i = 1, 30 do ids[i] = panx_create(TYPE_ELEMENT, desktop) end");
  put("damaged.kqp", "no archive");
  put_archive("nopicture", false);
  Lua("KQ_SAVEGAME_PREVIEW_GET(ids[1], 'packed.kqp') KQ_SAVEGAME_PREVIEW_GET(ids[2], 'unpacked')"
      "KQ_SAVEGAME_PREVIEW_GET(ids[3], 'damaged.kqp') KQ_SAVEGAME_PREVIEW_GET(ids[4], 'nopicture')"
      "for i = 5, 30 do KQ_SAVEGAME_PREVIEW_GET(ids[i], 'gone' .. i .. '.kqp') end");
  std::vector<render::TPANX_Element*> e;
  for (int i = 1; i <= 30; ++i) e.push_back(render::PANX_Registry.GetElement(std::stoi(Eval("ids[" + std::to_string(i) + "]"))));
  for (const render::TPANX_Element* x : e) EXPECT_EQ(x->FTextures[0].Filename, "empty.png");
  EXPECT_EQ(SSaveGames.PendingPreviews(), 30u);

  Lua("KQ_SAVEGAME_PREVIEW_INIT_LOAD()");
  EXPECT_EQ(SSaveGames.PendingPreviews(), 20u);
  // Without a renderer a loaded picture leaves no name behind; a waiting
  // one and one of a save without a picture show "empty.png".
  for (int i = 0; i < 30; ++i) EXPECT_EQ(e[std::size_t(i)]->FTextures[0].Filename, i < 2 ? "" : "empty.png") << i;
  // The archive's picture is read at the archive layer's root, mounted for
  // the load only; the folder's from the folder.
  EXPECT_EQ(opened, (std::vector<std::string>{"%custom%preview.tga",
                                              "%custom%" + saves::save_folder() + "unpacked\\preview.tga"}));
  EXPECT_FALSE(foundation::GamePak->IsSubPakFile(saves::save_folder() + "packed"));

  // The damaged archive and the one without a picture show the empty frame
  // and are not left mounted.
  EXPECT_FALSE(foundation::GamePak->IsSubPakFile(saves::save_folder() + "damaged"));
  EXPECT_FALSE(foundation::GamePak->IsSubPakFile(saves::save_folder() + "nopicture"));
  // Frames 5 ms apart: a load at the first frame, then every third.
  std::vector<std::uint64_t> loads;
  for (int frame = 0; frame < 200 && SSaveGames.PendingPreviews() > 0; ++frame) {
    const std::size_t before = SSaveGames.PendingPreviews();
    SSaveGames.LoadPreviewTick();
    ASSERT_LE(before - SSaveGames.PendingPreviews(), 1u);
    if (SSaveGames.PendingPreviews() < before) loads.push_back(clock_.Now);
    clock_.Advance(5);
  }
  ASSERT_EQ(loads.size(), 20u);
  for (std::size_t i = 1; i < loads.size(); ++i) EXPECT_EQ(loads[i] - loads[i - 1], 15u) << i;
  EXPECT_EQ(loads.front(), 1000u);

  // Exactly 10 ms is not yet enough.
  Lua("for i = 1, 3 do KQ_SAVEGAME_PREVIEW_GET(ids[i], 'packed') end");
  clock_.Advance(10 - (clock_.Now - loads.back()));
  SSaveGames.LoadPreviewTick();
  EXPECT_EQ(SSaveGames.PendingPreviews(), 3u);
  clock_.Advance(1);
  SSaveGames.LoadPreviewTick();
  EXPECT_EQ(SSaveGames.PendingPreviews(), 2u);
  // The listing empties the queue and the next frame may load at once.
  Lua("KQ_SAVEGAME_GET()");
  EXPECT_EQ(SSaveGames.PendingPreviews(), 0u);

  // A save archive mounted already (the loaded game's) stays mounted, and an
  // element deleted before its turn is passed over.
  ASSERT_TRUE(foundation::GamePak->AddPakFile(saves::save_folder() + "packed", false, -1));
  Lua("KQ_SAVEGAME_PREVIEW_GET(ids[5], 'packed') KQ_SAVEGAME_PREVIEW_GET(ids[6], 'packed') panx_delete(ids[6])");
  SSaveGames.LoadPreviewTick();
  clock_.Advance(11);
  SSaveGames.LoadPreviewTick();
  EXPECT_EQ(SSaveGames.PendingPreviews(), 0u);
  EXPECT_EQ(opened.size(), 4u);  // the one "packed" loaded before the listing, then ids[5]
  EXPECT_TRUE(foundation::GamePak->IsSubPakFile(saves::save_folder() + "packed"));
  foundation::GamePak->RemovePakFile(saves::save_folder() + "packed");
  render::CustomTextureLoader = real;
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

// Only Yes overwrites; No, a question closed with Escape or its close
// button, or one that could not be shown keep the old save.
TEST_F(SaveSlots, OnlyYesOverwritesAnExistingSave) {
  world::mission_campaign = 1;
  world::mission_number = 5;
  EXPECT_EQ(Eval("KQ_SAVEGAME_PREFIX()"), "Am05 ");
  EXPECT_EQ(Eval("KQ_SAVEGAME_SAVE('mine')"), "true");
  const fs::path file = folders_.saves() / "Am05 mine.kqp";
  ASSERT_TRUE(fs::is_regular_file(file));
  EXPECT_EQ(Told(), std::vector<std::string>{message(607)});  // a new name: no question
  game_->run(20);
  const std::string old = zarn_testing::read_file(file);
  for (const std::int32_t answer : {1, -1, 485, 486, 2}) {
    view_->replies = {answer};
    EXPECT_EQ(Eval("KQ_SAVEGAME_SAVE('mine.kqp')"), "false") << answer;
    EXPECT_EQ(Told(), std::vector<std::string>{question(619)}) << answer;
    EXPECT_EQ(zarn_testing::read_file(file), old) << answer;
  }
  view_->replies = {0};
  EXPECT_EQ(Eval("KQ_SAVEGAME_SAVE('mine')"), "true");
  EXPECT_EQ(Told(), (std::vector<std::string>{question(619), message(607)}));
  EXPECT_NE(zarn_testing::read_file(file), old);
  // An unpacked save of the name asks as well.
  put("Am05 folder/preview.tga");
  view_->replies = {1};
  EXPECT_EQ(Eval("KQ_SAVEGAME_SAVE('folder')"), "false");
  EXPECT_EQ(Told(), std::vector<std::string>{question(619)});
  EXPECT_FALSE(fs::exists(folders_.saves() / "Am05 folder.kqp"));
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

// Names that are no plain file name, or that lead out of the save folder
// through a link, touch nothing outside it.
TEST_F(SaveSlots, NamesThatCouldLeaveTheSaveFolderAreRefused) {
  const fs::path outside = folders_.root() / "outside";
  zarn_testing::write_file(outside / "keep.kqp", "keep");
  zarn_testing::write_file(outside / "dir" / "keep.txt", "keep");
  fs::create_symlink(outside / "keep.kqp", folders_.saves() / "link.kqp");
  fs::create_directory_symlink(outside / "dir", folders_.saves() / "linkdir");
  for (const char* name : {"", "..", "../outside/keep", "..\\\\outside\\\\keep", "a/b", "c:x", "tab\\tname",
                           "bell\\7", "link", "linkdir", "@temporary"}) {
    SCOPED_TRACE(name);
    const std::string arg = std::string("'") + name + "'";
    EXPECT_EQ(Eval("KQ_SAVEGAME_SAVE(" + arg + ")"), "false");
    EXPECT_EQ(Told(), std::vector<std::string>{message(622)});
    EXPECT_EQ(Eval("KQ_SAVEGAME_DELETE(" + arg + ")"), "false");
    EXPECT_EQ(Told(), std::vector<std::string>{message(621)});  // refused before the question
    g_reports.clear();
    Lua("KQ_SAVEGAME_LOAD(" + arg + ")");
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0].rfind("KQ_SAVEGAME_LOAD: Save name", 0), 0u) << g_reports[0];
    EXPECT_TRUE(simulation::GameRunning);
  }
  EXPECT_EQ(zarn_testing::read_file(outside / "keep.kqp"), "keep");
  EXPECT_EQ(zarn_testing::read_file(outside / "dir" / "keep.txt"), "keep");
  std::vector<std::string> left;
  for (const fs::directory_entry& d : fs::directory_iterator(folders_.saves())) left.push_back(d.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"link.kqp", "linkdir"}));
}

TEST_F(SaveSlots, DeletionTellsWhatReallyHappened) {
  put("x.kqp");
  put("x/preview.tga");
  put("x/sub/deeper.txt");
  put("stuck.kqp/inside.txt");  // a folder where an archive should be cannot be removed as one
  const struct {
    const char* name;
    std::vector<std::int32_t> replies;
    const char* result;
    std::vector<std::string> told;
  } steps[] = {
      {"x.kqp", {1}, "false", {question(618)}},                   // No keeps it
      {"x.kqp", {-1}, "false", {question(618)}},                  // so does a question not shown
      {"x.kqp", {0}, "true", {question(618), message(620)}},      // the archive goes, the folder stays
      {"x", {0}, "true", {question(618), message(620)}},          // then the folder with its tree
      {"x", {0}, "false", {question(618), message(621)}},         // nothing of the name is left
      {"stuck", {0}, "false", {question(618), message(621)}},     // the removal fails
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string(s.name) + " " + std::to_string(s.replies[0]));
    view_->replies = {s.replies.begin(), s.replies.end()};
    EXPECT_EQ(Eval(std::string("KQ_SAVEGAME_DELETE('") + s.name + "')"), s.result);
    EXPECT_EQ(Told(), s.told);
    if (std::string(s.name) == "x.kqp" && s.replies[0] == 0) {
      EXPECT_FALSE(fs::exists(folders_.saves() / "x.kqp"));
      EXPECT_TRUE(fs::is_directory(folders_.saves() / "x" / "sub"));
    }
  }
  EXPECT_FALSE(fs::exists(folders_.saves() / "x"));
  EXPECT_TRUE(fs::exists(folders_.saves() / "stuck.kqp" / "inside.txt"));
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

TEST_F(SaveSlots, InterruptedGameIsOfferedWhenItsSaveIsThere) {
  EXPECT_EQ(Eval("KQ_SAVENEXIT_CHECK()"), "-1");
  fs::remove_all(folders_.saves());
  EXPECT_EQ(Eval("KQ_SAVENEXIT_CHECK()"), "-1");  // no save folder
  EXPECT_TRUE(Told().empty());
  put("___interrupt.kqp");
  view_->replies = {2};
  EXPECT_EQ(Eval("KQ_SAVENEXIT_CHECK()"), "2");
  EXPECT_EQ(Told(), std::vector<std::string>{question(603, 3)});
  EXPECT_TRUE(fs::exists(folders_.saves() / "___interrupt.kqp"));
  view_->replies = {1};
  EXPECT_EQ(Eval("KQ_SAVENEXIT_CHECK()"), "1");
  EXPECT_FALSE(fs::exists(folders_.saves() / "___interrupt.kqp"));
  EXPECT_EQ(Eval("KQ_SAVENEXIT_CHECK()"), "-1");
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}


// The interface's save and load windows over the real handlers: save in a
// running mission, back to the menu, load the save from the menu's window
// and find the same game, delete it from the in-game window.
class SaveLoadWindows : public testing::MenuTest {
 protected:
  void TearDown() override {
    simulation::CloseGame();
    foundation::LeaveGameHook = nullptr;
    MenuTest::TearDown();
  }
  std::vector<std::string> Asked() {
    std::vector<std::string> out;
    for (const std::string& c : view_.calls)
      if (c.rfind("GameDialog", 0) == 0) out.push_back(c);
    view_.clear();
    return out;
  }
};

TEST_F(SaveLoadWindows, SaveGoBackLoadTheSameGameAndDeleteIt) {
  ASSERT_TRUE(zarn_testing::own_campaign_built()) << "data5.kqp was not built";
  zarn_testing::OwnCampaignGame camp;
  StartInterface();
  RunMap(cm_start_single, "Demo");
  ASSERT_TRUE(simulation::GameRunning);
  camp.game().run(30);
  const std::int32_t crc = simulation::DebugCRC(), tick = simulation::tick, units = world::njednotek;
  view_.clear();

  Lua("FROMKQ_LOADSAVE({FORMID=3,LOAD=false})");
  EXPECT_EQ(Id("SaveLoad.prefix"), -1);  // no campaign mission: no code before the name
  Lua("panx_set(SaveLoad.name, PROP_TEXT, 'at the ford')");
  Click("SaveLoad.action");
  EXPECT_TRUE(fs::is_regular_file(game_saves() / "at the ford.kqp"));
  EXPECT_EQ(Id("FormWindows[3]"), -1);
  EXPECT_EQ(Asked(), std::vector<std::string>{"GameDialogOK " + text(607)});
  camp.game().run(20);
  ASSERT_NE(simulation::DebugCRC(), crc);
  Asked();  // the mission's own question of these ticks

  // Left to the menu, the load window lists the save with its preview.
  simulation::CloseGame();
  GameScreen->Hide();
  Lua("FROMKQ_BACKTOMENU()");
  Click("MainMenu.load");
  EXPECT_EQ(Captions("SaveLoad.list"), std::vector<std::string>{"at the ford"});
  EXPECT_NE(Id("SaveLoad.previews[1]"), -1);
  EXPECT_EQ(SSaveGames.PendingPreviews(), 0u);
  Key(27);  // Escape closes the window, not the program
  EXPECT_EQ(Id("SaveLoad.window"), -1);
  EXPECT_TRUE(Shown("MainMenu.main"));
  Click("MainMenu.load");
  Click("SaveLoad.rows[1]");
  Click("SaveLoad.action");
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
  ASSERT_TRUE(simulation::GameRunning);
  EXPECT_TRUE(GameScreen->Visible());
  EXPECT_FALSE(Shown("MainMenu.root"));
  EXPECT_EQ(simulation::tick, tick);
  EXPECT_EQ(world::njednotek, units);
  EXPECT_EQ(simulation::DebugCRC(), crc);

  // Deleted from the in-game window, after the question.
  Lua("FROMKQ_LOADSAVE({FORMID=4,LOAD=true})");
  Click("SaveLoad.rows[1]");
  Click("SaveLoad.delete");
  EXPECT_FALSE(fs::exists(game_saves() / "at the ford.kqp"));
  EXPECT_EQ(Asked(), (std::vector<std::string>{"GameDialog " + text(618) + " 2", "GameDialogOK " + text(620)}));
  EXPECT_EQ(Str("#SaveLoad.saves"), "0");

  // A game left with "save and quit" is offered when the menu shows;
  // Continue plays it on and its save goes.
  ASSERT_TRUE(saves::save_game("___interrupt", ""));
  const std::int32_t left_crc = simulation::DebugCRC();
  simulation::CloseGame();
  GameScreen->Hide();
  Lua("FROMKQ_BACKTOMENU()");
  view_.clear();
  Lua("FROMKQ_DOLOGOS()");
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(Asked(), std::vector<std::string>{"GameDialog " + text(603) + " 3"});
  EXPECT_TRUE(simulation::GameRunning);
  EXPECT_EQ(simulation::DebugCRC(), left_crc);
  EXPECT_FALSE(Shown("MainMenu.root"));
  EXPECT_FALSE(fs::exists(game_saves() / "___interrupt.kqp"));
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

}  // namespace
}  // namespace frontend
