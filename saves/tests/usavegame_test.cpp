#include "saves/usavegame.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ai/umcdata.h"
#include "foundation/exception.h"
#include "foundation/pak.h"
#include "foundation/text.h"
#include "saves/tests/savefixture.h"
#include "saves/ucampaignsave.h"
#include "saves/uloadmission.h"
#include "saves/umapstream.h"
#include "script/velmlex.h"
#include "script/velmsave.h"
#include "script/velmtags.h"
#include "simulation/ucrc.h"
#include "simulation/ugame.h"
#include "simulation/ugame_view.h"
#include "testing/archives.h"
#include "testing/files.h"
#include "testing/recording_view.h"
#include "testing/scenario.h"
#include "testing/scenario_book.h"
#include "world/udatstr_globals.h"
#include "world/udebrief.h"
#include "world/upredicates.h"

namespace {

namespace fs = std::filesystem;
using saves_testing::SaveFolders;

// A scene's game in the mission "savetest", played for `ticks`.
struct SavedScene {
  SaveFolders folders;
  zarn_testing::Scenario game;
  explicit SavedScene(const char* name, std::int32_t ticks = 0)
      : game(zarn_testing::scene(name).setup) {
    world::RealProfile = u"Tester";  // the engine's set-up chose none
    folders.put("Missions/savetest/description.txt", saves_testing::plain_description());
    folders.link_data();
    saves::load_mission_description("savetest", false);
    saves::Lastcoldef.clear();  // no colour file read for this game
    zarn_testing::stage(zarn_testing::scene(name), game);
    if (ticks > 0) game.run(ticks);
  }
};

// The entries of an archive on disk, each with its bytes.
std::map<std::string, std::string> archive_entries(const fs::path& kqp) {
  std::string stem = kqp.string();
  stem.resize(stem.size() - 4);
  foundation::TPak pak("test", "", "|" + foundation::PakGamePath(stem));
  std::map<std::string, std::string> out;
  for (const auto& [name, item] : pak.Files) {
    auto bytes = pak.GetMemAndReadFile(name);
    out[name] = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    EXPECT_NE(item->CompType, foundation::CT_ZLIB) << name << " is stored with zlib";
  }
  return out;
}

std::string description_of(const fs::path& kqp) { return archive_entries(kqp)["description.txt"]; }

// The folders inside a folder (work folders left behind).
std::vector<fs::path> folders_in(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const fs::directory_entry& e : fs::directory_iterator(dir))
    if (e.is_directory()) out.push_back(e.path());
  return out;
}

std::int32_t units_now() {
  std::int32_t n = 0;
  for (std::int32_t i = 1; i <= world::njednotek; ++i) n += world::jednotky[i] != nullptr;
  return n;
}

TEST(SavedGame, ArchiveHoldsTheListedFiles) {
  SavedScene s("walk", 30);
  ASSERT_TRUE(saves::save_game("slot", ""));
  const auto entries = archive_entries(s.folders.saves() / "slot.kqp");
  std::vector<std::string> names;
  for (const auto& [name, bytes] : entries) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"description.txt", "dialogs.bin", "map.bin2", "map_extra.txt", "nodes.bin",
                                             "velm.txt"}));
  EXPECT_EQ(entries.at("description.txt"),
            "SAVE\r\n"
            "  MISSION savetest\r\n"
            "  MAP map.txt\r\n"
            "  VELM velm.txt\r\n"
            "  DIALOGS dialogs.bin\r\n"
            "END_OF_SAVE\r\n");
  EXPECT_EQ(folders_in(s.folders.saves()), std::vector<fs::path>{}) << "the work folder stays behind";
}

// The description's lines for the states a save carries.
TEST(SavedGame, DescriptionListsTheCarriedState) {
  SavedScene s("walk", 5);
  saves::tcampsave node{"Am01_3", 0};
  struct Case {
    const char* what;
    saves::tcampsave* camp;
    std::int32_t answer;
    const char* input;
    const char* output;
    bool identifiers, paused, loaded;
    const char* expected;
  };
  const Case cases[] = {
      {"campaign, answer 1", &node, 1, "", "", false, false, false,
       "SAVE\r\n  CAMPAIGN Am Am01_3\r\n  MISSION savetest\r\n  MAP map.txt\r\n  VELM velm.txt\r\n"
       "  DIALOGS dialogs.bin\r\nEND_OF_SAVE\r\n"},
      {"campaign, answer 3", &node, 3, "", "", false, false, false,
       "SAVE\r\n  ANSWER 3 CAMPAIGN Am Am01_3\r\n  MISSION savetest\r\n  MAP map.txt\r\n  VELM velm.txt\r\n"
       "  DIALOGS dialogs.bin\r\nEND_OF_SAVE\r\n"},
      {"input, output, identifiers, paused, loaded before", nullptr, 1, "Missions\\savetest\\in.txt", "out.txt", true,
       true, true,
       "SAVE\r\n  MISSION savetest\r\n  UNIT_IDENTIFIERS unit_idents.txt\r\n"
       "  INPUT_FILE input.txt OUTPUT_FILE out.txt COLDEF Missions\\savetest\\colors.txt\r\n"
       "  MAP map.txt\r\n  VELM velm.txt\r\n  SAVED_AND_LOADED DIALOGS dialogs.bin\r\n  GAMEWASPAUSED\r\n"
       "END_OF_SAVE\r\n"},
  };
  for (const Case& c : cases) {
    zarn_testing::RecordingView view;
    view.paused_by_user = c.paused;
    world::akt_camp = "Am";
    saves::current_camp_save = c.camp;
    saves::current_answer = c.answer;
    saves::current_input = c.input;
    saves::current_output = c.output;
    saves::Lastcoldef = c.identifiers ? "Missions\\savetest\\colors.txt" : "";
    simulation::sejvovano = c.loaded;
    if (c.identifiers)
      script::prepare_unit_identifiers();
    else
      script::destroy_unit_identifiers();
    ASSERT_TRUE(saves::save_game("slot", "")) << c.what;
    EXPECT_EQ(description_of(s.folders.saves() / "slot.kqp"), c.expected) << c.what;
  }
  saves::current_camp_save = nullptr;
  saves::current_input.clear();
  saves::current_output.clear();
  saves::Lastcoldef.clear();
  simulation::sejvovano = false;
  script::destroy_unit_identifiers();
}

// Saved, thrown away, loaded through the game's load mode: the same world,
// dialogue log and pause.
TEST(SavedGame, LoadsBackTheSameGame) {
  SavedScene s("battle", 60);
  simulation::DialogLog(nullptr, u"Hold the ridge", simulation::lt_Hint, 7, 9, simulation::la_CenterOnPlace);
  const auto log = simulation::DialogsLog;
  const std::int32_t crc = simulation::DebugCRC(), units = units_now(), tick = simulation::tick;
  zarn_testing::RecordingView view;
  view.paused_by_user = true;
  saves::Lastcoldef = "Missions\\savetest\\night.txt";  // a script chose other colours
  ASSERT_TRUE(saves::save_game("slot", ""));
  simulation::DialogsLog.clear();
  view.paused_by_user = false;
  saves::Lastcoldef.clear();

  simulation::CloseGame();  // as the game screen does before a load
  simulation::LoadSavedGame("slot");
  EXPECT_EQ(simulation::tick, tick);
  EXPECT_EQ(units_now(), units);
  EXPECT_EQ(simulation::DebugCRC(), crc);
  EXPECT_EQ(simulation::DialogsLog, log);
  EXPECT_TRUE(view.paused_by_user);
  EXPECT_TRUE(simulation::sejvovano);
  EXPECT_EQ(view.count("include_lua_script %map%Missions\\savetest\\map"), 1u);
  // The colours the script chose come back to every palette.
  const auto at = [&](std::string_view call) {
    return std::find(view.calls.begin(), view.calls.end(), call) - view.calls.begin();
  };
  EXPECT_EQ(view.count("reload_coldefs Missions\\savetest\\night.txt"), 1u);
  EXPECT_LT(at("reload_coldefs Missions\\savetest\\night.txt"), at("colors_was_changed"));
  EXPECT_LT(at("colors_was_changed"), at("prepare_grass_palette"));
  EXPECT_LT(at("prepare_grass_palette"), std::ptrdiff_t(view.calls.size()));
  EXPECT_EQ(saves::Lastcoldef, "Missions\\savetest\\night.txt");
  saves::Lastcoldef.clear();
  EXPECT_FALSE(foundation::GamePak->IsSubPakFile(foundation::PakGamePath((s.folders.saves() / "slot").string())))
      << "the save stays mounted";
}

TEST(SavedGame, AutoSaveReplacesTheOldOneAndItsFolder) {
  SavedScene s("walk", 10);
  zarn_testing::write_file(s.folders.saves() / "AutoSave" / "map.bin2", "old");
  ASSERT_TRUE(saves::save_game("AutoSave", ""));
  EXPECT_FALSE(fs::exists(s.folders.saves() / "AutoSave"));
  const std::string first = zarn_testing::read_file(s.folders.saves() / "AutoSave.kqp");
  s.game.run(20);
  ASSERT_TRUE(saves::save_game("AutoSave", ""));
  EXPECT_NE(zarn_testing::read_file(s.folders.saves() / "AutoSave.kqp"), first);
  const std::int32_t crc = simulation::DebugCRC();
  simulation::CloseGame();
  simulation::LoadSavedGame("AutoSave");
  EXPECT_EQ(simulation::DebugCRC(), crc);
}

TEST(SavedGame, DeletingASaveTakesItsArchiveAndItsFolder) {
  SavedScene s("walk", 2);
  ASSERT_TRUE(saves::save_game("___interrupt", ""));
  fs::create_directories(s.folders.saves() / "___interrupt");
  zarn_testing::write_file(s.folders.saves() / "___interrupt" / "preview.tga", "x");
  ASSERT_TRUE(saves::save_game("other", ""));
  EXPECT_TRUE(saves::DeleteSaveGame("___interrupt"));
  EXPECT_FALSE(fs::exists(s.folders.saves() / "___interrupt.kqp"));
  EXPECT_FALSE(fs::exists(s.folders.saves() / "___interrupt"));
  EXPECT_FALSE(saves::DeleteSaveGame("___interrupt"));  // nothing left of that name
  EXPECT_FALSE(saves::DeleteSaveGame("..\\other"));
  EXPECT_TRUE(fs::is_regular_file(s.folders.saves() / "other.kqp"));
}

TEST(SavedGame, TemporarySaveGoesToTempSavesWithoutQuickCopy) {
  SavedScene s("walk", 10);
  saves::was_quicksaved = false;
  ASSERT_TRUE(saves::save_for_quick_restart());
  saves::was_quicksaved = true;
  ASSERT_TRUE(saves::save_game("@x", ""));
  EXPECT_TRUE(saves::was_quicksaved);
  ASSERT_TRUE(fs::exists(s.folders.temp_saves() / "x.kqp"));
  for (const auto& [name, bytes] : archive_entries(s.folders.temp_saves() / "x.kqp"))
    EXPECT_FALSE(name.starts_with("QuickSave")) << name;
  saves::was_quicksaved = false;
}

// After a quick-restart point every save carries it; loading such a save
// rebuilds ___tmp, and quick restart goes back to the point, not the save.
TEST(SavedGame, SavesCarryTheQuickRestartPoint) {
  SavedScene s("walk", 20);
  script::prepare_unit_identifiers();  // every file of the point, unit_idents.txt among them
  saves::was_quicksaved = false;
  ASSERT_TRUE(saves::save_for_quick_restart());
  saves::was_quicksaved = true;
  const std::int32_t at_point = simulation::DebugCRC();
  s.game.run(40);
  ASSERT_TRUE(saves::save_game("slot", ""));
  std::vector<std::string> quick;
  for (const auto& [name, bytes] : archive_entries(s.folders.saves() / "slot.kqp"))
    if (name.starts_with("QuickSave\\")) quick.push_back(name.substr(10));
  EXPECT_EQ(quick, (std::vector<std::string>{"description.txt", "dialogs.bin", "map.bin2", "map_extra.txt",
                                             "nodes.bin", "unit_idents.txt", "velm.txt"}))
      << "no input.txt without a campaign input";
  const std::int32_t at_slot = simulation::DebugCRC();

  fs::remove(s.folders.saves() / "___tmp.kqp");
  saves::was_quicksaved = false;
  simulation::CloseGame();  // as the game screen does before a load
  simulation::LoadSavedGame("slot");
  EXPECT_EQ(simulation::DebugCRC(), at_slot);
  EXPECT_TRUE(saves::was_quicksaved);
  ASSERT_TRUE(fs::exists(s.folders.saves() / "___tmp.kqp"));
  EXPECT_FALSE(fs::exists(s.folders.saves() / "___tmp"));

  simulation::CloseGame();
  simulation::DoQuickRestart();
  EXPECT_EQ(simulation::DebugCRC(), at_point);
  EXPECT_TRUE(saves::was_quicksaved) << "loading ___tmp keeps quick restart";
  EXPECT_FALSE(simulation::sejvovano);
  script::destroy_unit_identifiers();
  saves::was_quicksaved = false;
}

TEST(SavedGame, OrdinarySaveWithoutPointCarriesNoQuickCopy) {
  SavedScene s("walk", 5);
  saves::was_quicksaved = false;
  ASSERT_TRUE(saves::save_game("slot", ""));
  simulation::CloseGame();  // as the game screen does before a load
  simulation::LoadSavedGame("slot");
  EXPECT_FALSE(saves::was_quicksaved);
}

// A save that fails on the way leaves the old save whole and returns
// false; the next save works.
TEST(SavedGame, FailedSaveKeepsTheOldOne) {
  SavedScene s("walk", 10);
  ASSERT_TRUE(saves::save_game("slot", ""));
  const std::string old = zarn_testing::read_file(s.folders.saves() / "slot.kqp");
  s.game.run(10);
  EXPECT_FALSE(saves::save_game("slot", foundation::PakGamePath((s.folders.root() / "no_preview.tga").string())));
  EXPECT_EQ(zarn_testing::read_file(s.folders.saves() / "slot.kqp"), old);
  {
    zarn_testing::FileSizeLimit limit(4096);  // the map stream cannot be written whole
    EXPECT_FALSE(saves::save_game("slot", ""));
  }
  EXPECT_EQ(zarn_testing::read_file(s.folders.saves() / "slot.kqp"), old);
  EXPECT_EQ(folders_in(s.folders.saves()), std::vector<fs::path>{}) << "a failed save left its work folder";
  zarn_testing::write_file(s.folders.root() / "shot.tga", "picture");
  ASSERT_TRUE(saves::save_game("slot", foundation::PakGamePath((s.folders.root() / "shot.tga").string())));
  EXPECT_FALSE(fs::exists(s.folders.root() / "shot.tga"));
  EXPECT_EQ(archive_entries(s.folders.saves() / "slot.kqp").at("Preview.tga"), "picture");
}

TEST(SavedGame, RefusesDamagedDescriptions) {
  SavedScene s("walk", 5);
  struct Case {
    const char* what;
    const char* description;  // nullptr: none
    const char* fault;
  };
  const Case cases[] = {
      {"no description", nullptr, "description.txt"},
      {"no end", "SAVE MISSION savetest", "END_OF_SAVE missing"},
      {"unknown mission", "SAVE MISSION nowhere MAP map.txt END_OF_SAVE", "description.txt is empty or doesn`t exist"},
  };
  for (const Case& c : cases) {
    const fs::path dir = s.folders.saves() / "bad";
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (c.description) zarn_testing::write_file(dir / "description.txt", c.description);
    std::string error;
    try {
      saves::load_game("bad", false);
    } catch (const foundation::Exception& e) {
      error = e.what();
    }
    EXPECT_NE(error.find(c.fault), std::string::npos) << c.what << ": " << error;
  }
}

// The loading screen's reading of a description: the campaign position
// from an archive or a folder; an end before END_OF_SAVE is "Save
// corrupted!" and leaves the archive unmounted.
TEST(SavedGame, DescriptionReadingGivesThePositionAndRefusesAnEarlyEnd) {
  SavedScene s("walk", 1);
  const std::string good = "SAVE\r\n  ANSWER 2 CAMPAIGN Am Am01-0$N\r\n  MISSION __Am\\02_cont\r\n  MAP map.txt\r\nEND_OF_SAVE\r\n";
  zarn_testing::write_test_kqp(s.folders.saves(), "good.kqp", {{"description.txt", good}});
  const saves::SaveDescription d = saves::read_save_description("good");
  EXPECT_EQ(d.campaign, "Am");
  EXPECT_EQ(d.campaign_save, "Am01-0$N");
  EXPECT_EQ(d.answer, 2);
  EXPECT_EQ(d.mission, "__Am\\02_cont");
  EXPECT_FALSE(foundation::GamePak->IsSubPakFile("good"));
  fs::create_directories(s.folders.saves() / "plain");
  zarn_testing::write_file(s.folders.saves() / "plain" / "description.txt", "SAVE MISSION savetest END_OF_SAVE");
  EXPECT_EQ(saves::read_save_description("plain").mission, "savetest");
  EXPECT_EQ(saves::read_save_description("plain").answer, 1);

  zarn_testing::write_test_kqp(s.folders.saves(), "torn.kqp", {{"description.txt", "SAVE MISSION savetest"}});
  fs::create_directories(s.folders.saves() / "cut");
  zarn_testing::write_file(s.folders.saves() / "cut" / "description.txt", "SAVE CAMPAIGN Am");
  for (const char* name : {"torn", "cut", "none"}) {
    std::string error;
    try {
      saves::read_save_description(name);
    } catch (const foundation::Exception& e) {
      error = e.what();
    }
    EXPECT_NE(error.find("Save corrupted!"), std::string::npos) << name << ": " << error;
    EXPECT_NE(error.find(name), std::string::npos) << error;
    EXPECT_FALSE(foundation::GamePak->IsSubPakFile(name)) << name;
  }
}

// ---- A loaded game in a fresh process --------------------------------------------------

constexpr const char* kChildEnv = "ZARN_SAVED_GAME_CHILD";

// The child's half: the save of the parent loaded into a new process, the
// scene's later orders given, the rest of the game played; the checksums
// written to a file.  Runs only when the parent starts it.
TEST(SavedGameChild, PlaysOnFromTheSave) {
  const char* env = std::getenv(kChildEnv);
  if (env == nullptr) GTEST_SKIP() << "run by FreshProcessGoesOnAsTheGameStraight";
  std::istringstream in(env);
  std::string scene_name, root, out;
  std::int32_t from = 0, total = 0;
  in >> scene_name >> from >> total >> root >> out;
  const zarn_testing::Scene& scene = zarn_testing::scene(scene_name);
  zarn_testing::Scenario game(scene.setup);
  foundation::ProfilesPath = foundation::AddBackSlash(foundation::PakGamePath(root + "/profiles"));
  world::RealProfile = u"Tester";
  foundation::GamePak->AddPakFile(foundation::PakGamePath(root + "/missions"), false, -1);
  simulation::LoadSavedGame("fresh");
  for (const zarn_testing::SceneOrder& o : scene.orders)
    if (o.tick > from) game.order(o.tick, o.type, o.code, o.units, o.tail);
  game.run(total - from);
  std::ofstream f(out);
  for (std::uint32_t v : game.sums()) f << v << '\n';
}

// This test program started again as a child running the one test
// `filter`, with `arg` in the environment variable `env`.
pid_t start_child(const char* env, const std::string& arg, const char* filter) {
  const std::string filter_arg = std::string("--gtest_filter=") + filter;
  const pid_t pid = fork();
  if (pid == 0) {
    setenv(env, arg.c_str(), 1);
    execl("/proc/self/exe", "saves_tests", filter_arg.c_str(), nullptr);
    _exit(127);
  }
  return pid;
}

bool child_succeeded(pid_t pid) {
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::uint32_t> run_child(const std::string& arg) {
  const std::string out = arg.substr(arg.rfind(' ') + 1);
  const pid_t pid = start_child(kChildEnv, arg, "SavedGameChild.PlaysOnFromTheSave");
  EXPECT_TRUE(child_succeeded(pid)) << "the child failed";
  std::vector<std::uint32_t> sums;
  std::ifstream f(out);
  for (std::uint32_t v; f >> v;) sums.push_back(v);
  return sums;
}

// Saved at tick T, loaded in a new process: 10,000 ticks with the same
// checksum after every tick as the game played straight.
TEST(SavedGameDeterminism, FreshProcessGoesOnAsTheGameStraight) {
  struct Case {
    const char* scene;
    std::int32_t at;
  };
  constexpr std::int32_t kTotal = 10000;
  for (const Case& c : {Case{"base", 100}, Case{"battle", 40}}) {
    std::vector<std::uint32_t> straight;
    {
      SavedScene s(c.scene);
      s.game.run(kTotal);
      straight = s.game.sums();
    }
    SavedScene s(c.scene, c.at);
    ASSERT_TRUE(saves::save_game("fresh", ""));
    const std::string out = (s.folders.root() / "sums.txt").string();
    const std::vector<std::uint32_t> child = run_child(std::string(c.scene) + " " + std::to_string(c.at) + " " +
                                                       std::to_string(kTotal) + " " + s.folders.root().string() +
                                                       " " + out);
    ASSERT_EQ(child.size(), std::size_t(kTotal - c.at)) << c.scene;
    std::size_t first = 0;
    while (first < child.size() && child[first] == straight[std::size_t(c.at) + first]) ++first;
    EXPECT_EQ(first, child.size()) << c.scene << ": checksums part at tick " << c.at + 1 + std::int32_t(first);
  }
}

}  // namespace

namespace {

// Through the archive in one process: saved at tick T, the game closed and
// the save loaded, the checksums go on as the game straight.
TEST(SavedGameDeterminism, LoadedArchiveGoesOnAsTheGameStraight) {
  const std::int32_t kAt = 100, kTotal = 400;
  for (const char* name : {"walk", "battle", "base", "building"}) {
    std::vector<std::uint32_t> straight;
    {
      SavedScene s(name);
      s.game.run(kTotal);
      straight = s.game.sums();
    }
    SavedScene s(name, kAt);
    ASSERT_TRUE(saves::save_game("slot", ""));
    simulation::CloseGame();
    simulation::LoadSavedGame("slot");
    s.game.run(kTotal - kAt);
    std::size_t first = 0;
    while (first < straight.size() && s.game.sums()[first] == straight[first]) ++first;
    EXPECT_EQ(first, straight.size()) << name << ": checksums part at tick " << first + 1;
  }
}

}  // namespace

namespace {

// The side switches changed after the first ticks (when the options stop
// being applied) are part of the save: the loaded game goes on with them.
TEST(SavedGameDeterminism, SideSwitchesChangedLateGoOnAfterTheLoad) {
  const std::int32_t kChange = 120, kAt = 150, kTotal = 400;
  const auto change = [] {
    simulation::SetHoldFreeMode(false);
    simulation::SetRunAwayWoundedMode(true);
    simulation::SetRunAwayVehiclesMode(true);
  };
  std::vector<std::uint32_t> straight;
  {
    SavedScene s("battle", kChange);
    change();
    s.game.run(kTotal - kChange);
    straight = s.game.sums();
  }
  SavedScene s("battle", kChange);
  change();
  s.game.run(kAt - kChange);
  ASSERT_TRUE(saves::save_game("slot", ""));
  simulation::CloseGame();
  simulation::LoadSavedGame("slot");
  EXPECT_FALSE(world::HoldFreeMode[1]);
  EXPECT_TRUE(world::RunAwayWoundedMode[1]);
  EXPECT_TRUE(world::RunAwayVehiclesMode[1]);
  s.game.run(kTotal - kAt);
  std::size_t first = 0;
  while (first < straight.size() && s.game.sums()[first] == straight[first]) ++first;
  EXPECT_EQ(first, straight.size()) << "checksums part at tick " << first + 1;
}

}  // namespace

namespace {

// The AI's registered-job lists are filled by nothing in the game, so a
// save has none to keep; what their reset at the start of a game also
// does, side 0's attitudes made neutral, must not undo the loaded ones.
TEST(SavedGame, KeepsTheAttitudesOfSideZero) {
  SavedScene s("battle", 120);
  world::attitudes[0][1] = world::attitude_enemy;
  world::attitudes[0][2] = world::attitude_friend;
  ASSERT_TRUE(saves::save_game("slot", ""));
  simulation::CloseGame();
  simulation::LoadSavedGame("slot");
  EXPECT_EQ(world::attitudes[0][1], world::attitude_enemy);
  EXPECT_EQ(world::attitudes[0][2], world::attitude_friend);
  for (std::int32_t side = 0; side <= 8; ++side) EXPECT_EQ(ai::regenemies[side], nullptr) << side;
}

}  // namespace

namespace {

// ---- Damaged and cut saves ---------------------------------------------------------------

// The demo mission of the game's data, saved part way: its script state
// cut at every byte is refused, naming the file, and leaves the script as
// it was; through the whole load, a cut script state and an empty map
// stream are refused and the whole save loads.
TEST(SavedGame, RefusesACutScriptStateAndAnEmptyMapStream) {
  const fs::path data5 = fs::path(zarn_testing::scenario_data_archive()).parent_path() / "data5";
  ASSERT_TRUE(fs::is_regular_file(data5.string() + ".kqp")) << "data5.kqp was not built";
  SaveFolders folders;
  zarn_testing::Scenario game({.width = 20, .height = 20, .seed = 3, .archives = {foundation::PakGamePath(data5.string())}});
  world::RealProfile = u"Tester";
  zarn_testing::RecordingView view;
  simulation::CloseGame();
  simulation::LoadGame("Demo");
  game.run(150);
  ASSERT_GT(script::GetTag(3), 0) << "the demo's counting trigger never ran";
  ASSERT_TRUE(saves::save_game("demo", ""));
  const std::map<std::string, std::string> entries = archive_entries(folders.saves() / "demo.kqp");
  const std::string velm = entries.at("velm.txt");
  ASSERT_NE(velm.find("\r\nTAGS\r\n1\r\n1\r\n"), std::string::npos) << "the demo's tags were not saved";

  const std::string state = script::VELM_state_text();
  std::size_t refused = 0;
  for (std::size_t cut = 0; cut < velm.size(); ++cut) {
    std::string error;
    try {
      script::VELM_load_state_text("demo\\velm.txt", std::string_view(velm).substr(0, cut));
    } catch (const foundation::Exception& e) {
      error = e.what();
    }
    const bool ok = error.rfind("demo\\velm.txt: line ", 0) == 0 && error.find("the file ends early") != std::string::npos;
    refused += ok;
    EXPECT_TRUE(ok) << "cut at " << cut << " of " << velm.size() << ": " << (error.empty() ? "loaded" : error);
    if (!ok) break;
  }
  EXPECT_EQ(refused, velm.size());
  EXPECT_EQ(script::VELM_state_text(), state) << "a refused file changed the script state";

  // The save unpacked, with one file damaged.
  const std::int32_t crc = simulation::DebugCRC();
  struct Case {
    const char* file;
    std::size_t keep;  // bytes kept of the file
    const char* fault;
  };
  const Case cases[] = {
      {"velm.txt", 86, "GameSaves\\cut\\velm.txt: line "},
      {"map.bin2", 0, "GameSaves\\cut\\map.bin2: the file ends before its end marker"},
      {"map.bin2", entries.at("map.bin2").size() - 1, "GameSaves\\cut\\map.bin2: the file ends before its end marker"},
  };
  for (const Case& c : cases) {
    fs::remove_all(folders.saves() / "cut");
    for (const auto& [name, bytes] : entries)
      zarn_testing::write_file(folders.saves() / "cut" / name, name == c.file ? bytes.substr(0, c.keep) : bytes);
    std::string error;
    try {
      simulation::CloseGame();
      saves::load_game("cut", false);
    } catch (const foundation::Exception& e) {
      error = e.what();
    }
    EXPECT_NE(error.find(c.fault), std::string::npos) << c.file << " cut at " << c.keep << ": " << error;
  }
  fs::remove_all(folders.saves() / "cut");
  for (const auto& [name, bytes] : entries) zarn_testing::write_file(folders.saves() / "cut" / name, bytes);
  simulation::CloseGame();
  simulation::LoadSavedGame("cut");
  EXPECT_EQ(simulation::DebugCRC(), crc);
  EXPECT_EQ(script::VELM_state_text(), velm);
}

// ---- Save names ----------------------------------------------------------------------------

// A name that is no plain file name is refused by saving, loading and
// deleting, and nothing outside the save folder changes.
TEST(SavedGame, RefusesNamesThatAreNoPlainFileName) {
  SavedScene s("walk", 5);
  const fs::path victim = s.folders.root() / "profiles" / "victim.kqp";
  zarn_testing::write_file(victim, "keep");
  ASSERT_TRUE(saves::save_game("kept", ""));
  struct Case {
    std::string name;
    const char* fault;
  };
  const Case cases[] = {
      {"", "is empty"},
      {"@", "is empty"},
      {"..\\..\\..\\victim", "holds a path separator"},
      {"../../victim", "holds a path separator"},
      {"@..\\..\\victim", "holds a path separator"},
      {"a/b", "holds a path separator"},
      {"..", "is \"..\""},
      {".", "is \".\""},
      {"c:victim", "holds a colon"},
      {std::string("line\nbreak"), "holds a control character"},
      {std::string("tab\tname"), "holds a control character"},
      {std::string("del\x7F"), "holds a control character"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(saves::save_game(c.name, "")) << c.name;
    std::string error;
    try {
      saves::load_game(c.name);
    } catch (const foundation::Exception& e) {
      error = e.what();
    }
    EXPECT_NE(error.find("Save name \""), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find(c.fault), std::string::npos) << c.name << ": " << error;
    if (c.name != "@") {  // DeleteSave knows no at-sign: "@" is a plain name there
      EXPECT_THROW(saves::DeleteSave(c.name), foundation::Exception) << c.name;
    }
  }
  EXPECT_EQ(zarn_testing::read_file(victim), "keep");
  EXPECT_FALSE(fs::exists(s.folders.saves() / ".kqp"));
  EXPECT_TRUE(fs::is_regular_file(s.folders.saves() / "kept.kqp")) << "a refused delete removed saves";

  // The archive reached through a link in the save folder lies outside it.
  fs::create_symlink(victim, s.folders.saves() / "link.kqp");
  EXPECT_FALSE(saves::save_game("link", ""));
  EXPECT_EQ(zarn_testing::read_file(victim), "keep");
  EXPECT_THROW(saves::load_game("link"), foundation::Exception);

  // Dots and blanks inside a name are a name like any other.
  for (const char* name : {"Almost there...", "Am01 slot 2", "x..y"}) {
    EXPECT_TRUE(saves::save_game(name, "")) << name;
    EXPECT_TRUE(fs::is_regular_file(s.folders.saves() / (std::string(name) + ".kqp"))) << name;
  }
}

// ---- The campaign of a campaign save -------------------------------------------------------

// missions.dat text as UTF-16LE with its byte-order mark.
std::string utf16_file(const std::string& text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t c : foundation::cp1252_to_utf16(text)) {
    bytes.push_back(char(c & 0xFF));
    bytes.push_back(char(c >> 8));
  }
  return bytes;
}

// A program just started names the campaign "Am" without having read it:
// loading a save of that campaign reads it.
TEST(SavedGame, LoadingReadsTheCampaignNotReadYet) {
  SavedScene s("walk", 5);
  s.folders.put("Campaigns/Am/missions.dat",
                utf16_file("CAMPAIGN Frontier\r\nMISSION 1 MAP 01 NEXT 2\r\nMISSION 2 MAP 02\r\nEND_OF_CAMPAIGN\r\n"));
  s.folders.link_data();
  saves::read_campaign("Am");
  ASSERT_EQ(saves::campaign.name, "Frontier");
  saves::current_camp_save = saves::savetree;
  ASSERT_TRUE(saves::save_game("slot", ""));

  saves::Close_save_tree(saves::savetree);
  saves::clear_campaign_position();
  saves::campaign = saves::tcampaign{};
  world::akt_camp = "Am";
  simulation::CloseGame();
  simulation::LoadSavedGame("slot");
  EXPECT_EQ(saves::campaign.name, "Frontier");
  EXPECT_EQ(saves::campaign.missions[1].map, "01");
  ASSERT_NE(saves::savetree, nullptr);
  EXPECT_EQ(saves::current_camp_save, saves::savetree);
  saves::Close_save_tree(saves::savetree);
  saves::clear_campaign_position();
  saves::campaign = saves::tcampaign{};
}

// ---- Two processes saving into one profile -------------------------------------------------

constexpr const char* kRaceEnv = "ZARN_SAVE_RACE_CHILD";
constexpr std::int32_t kRaceRounds = 100;

// One process's half: its own game saved again and again into its own
// slot and into the slot both share, while the other process does the
// same; after each save its own slot holds this game's map stream.  The
// last checksum and tick go to a file.
TEST(SavedGameChild, SavesBesideAnotherProcess) {
  const char* env = std::getenv(kRaceEnv);
  if (env == nullptr) GTEST_SKIP() << "run by TwoProcessesSavingIntoOneProfileKeepTheirOwnGames";
  std::istringstream in(env);
  std::int32_t k = 0;
  std::string root;
  in >> k >> root;
  SavedScene s("battle", 10 * k);
  foundation::ProfilesPath = foundation::AddBackSlash(foundation::PakGamePath(root + "/profiles"));
  const fs::path saves = fs::path(root) / "profiles" / "normal" / "Tester" / "GameSaves";
  // Both start saving together.
  zarn_testing::write_file(fs::path(root) / ("ready" + std::to_string(k)), "");
  for (int i = 0; i < 6000 && !fs::exists(fs::path(root) / ("ready" + std::to_string(3 - k))); ++i) usleep(1000);
  const std::string own = "slot" + std::to_string(k);
  for (std::int32_t round = 0; round < kRaceRounds; ++round) {
    s.game.run(k + 1);
    const std::string map = saves::save_map_bytes("map.bin2").stream;
    ASSERT_TRUE(saves::save_game(own, "")) << "round " << round;
    ASSERT_EQ(archive_entries(saves / (own + ".kqp")).at("map.bin2"), map)
        << "round " << round << ": the save holds another game";
    ASSERT_TRUE(saves::save_game("shared", "")) << "round " << round;
  }
  std::ofstream(fs::path(root) / ("game" + std::to_string(k))) << simulation::DebugCRC() << ' ' << simulation::tick;
}

// Two processes saving into one profile at once: each slot loads and holds
// its own process's last game, the shared slot one of the two, and no work
// folder stays behind.
TEST(SavedGameConcurrency, TwoProcessesSavingIntoOneProfileKeepTheirOwnGames) {
  SavedScene s("battle");
  const std::string root = s.folders.root().string();
  const pid_t first = start_child(kRaceEnv, "1 " + root, "SavedGameChild.SavesBesideAnotherProcess");
  const pid_t second = start_child(kRaceEnv, "2 " + root, "SavedGameChild.SavesBesideAnotherProcess");
  EXPECT_TRUE(child_succeeded(first)) << "the first process failed";
  EXPECT_TRUE(child_succeeded(second)) << "the second process failed";
  std::map<std::string, std::pair<std::int32_t, std::int32_t>> games;  // slot: checksum, tick
  for (int k : {1, 2}) {
    std::ifstream f(s.folders.root() / ("game" + std::to_string(k)));
    std::int32_t crc = 0, tick = 0;
    ASSERT_TRUE(f >> crc >> tick) << "process " << k << " wrote no game";
    games["slot" + std::to_string(k)] = {crc, tick};
  }
  ASSERT_NE(games["slot1"], games["slot2"]);
  for (const auto& [slot, game] : games) {
    simulation::CloseGame();
    simulation::LoadSavedGame(slot);
    EXPECT_EQ(std::make_pair(simulation::DebugCRC(), simulation::tick), game) << slot;
  }
  simulation::CloseGame();
  simulation::LoadSavedGame("shared");
  const auto shared = std::make_pair(simulation::DebugCRC(), simulation::tick);
  EXPECT_TRUE(shared == games["slot1"] || shared == games["slot2"]) << "the shared slot holds neither game";
  EXPECT_EQ(folders_in(s.folders.saves()), std::vector<fs::path>{}) << "a work folder stays behind";
}

}  // namespace
