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
#include "saves/tests/savefixture.h"
#include "saves/ucampaignsave.h"
#include "saves/uloadmission.h"
#include "script/velmlex.h"
#include "simulation/ucrc.h"
#include "simulation/udebrief.h"
#include "simulation/ugame.h"
#include "simulation/ugame_view.h"
#include "testing/files.h"
#include "testing/recording_view.h"
#include "testing/scenario.h"
#include "testing/scenario_book.h"
#include "world/udatstr_globals.h"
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
  EXPECT_FALSE(fs::exists(s.folders.saves() / "temp")) << "the work folder stays behind";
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
  script::prepare_unit_identifiers();  // the seven files, unit_idents.txt among them
  saves::was_quicksaved = false;
  ASSERT_TRUE(saves::save_for_quick_restart());
  saves::was_quicksaved = true;
  const std::int32_t at_point = simulation::DebugCRC();
  s.game.run(40);
  ASSERT_TRUE(saves::save_game("slot", ""));
  std::vector<std::string> quick;
  for (const auto& [name, bytes] : archive_entries(s.folders.saves() / "slot.kqp"))
    if (name.starts_with("QuickSave\\")) quick.push_back(name.substr(10));
  EXPECT_EQ(quick, (std::vector<std::string>{"description.txt", "dialogs.bin", "map.bin2", "nodes.bin",
                                             "unit_idents.txt", "velm.txt"}))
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

std::vector<std::uint32_t> run_child(const std::string& arg) {
  const std::string out = arg.substr(arg.rfind(' ') + 1);
  const pid_t pid = fork();
  if (pid == 0) {
    setenv(kChildEnv, arg.c_str(), 1);
    execl("/proc/self/exe", "saves_tests", "--gtest_filter=SavedGameChild.PlaysOnFromTheSave", nullptr);
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed";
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
