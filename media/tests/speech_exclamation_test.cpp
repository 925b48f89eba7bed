// The names of speech recordings and the switches that keep units quiet.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "media/exclamation_seam.h"
#include "media/speechnames.h"
#include "simulation/gameengine.h"
#include "testing/files.h"
#include "testing/test_world.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"

namespace {

namespace fs = std::filesystem;

// The mod's sound folder and the main sound folder, served as layers, with
// the German language folders tried first.
class SpeechNames : public ::testing::Test {
 protected:
  // Moving the sets out leaves both globals null. A test that does not call mount() therefore runs
  // with no sound layer at all.
  void SetUp() override {
    old_main_ = std::move(foundation::SoundPak);
    old_mod_ = std::move(foundation::SoundPak_Dir);
    old_ext_ = foundation::LangDirExt;
    old_ext2_ = foundation::LangDirExt2;
    // The extension is put straight after the folder name: "Dialogs" becomes "Dialogs.GER\\" with
    // the first and plain "Dialogs\\" with the second, which is the fallback.
    foundation::LangDirExt = ".GER\\";
    foundation::LangDirExt2 = "\\";
  }
  void TearDown() override {
    foundation::SoundPak = std::move(old_main_);
    foundation::SoundPak_Dir = std::move(old_mod_);
    foundation::LangDirExt = old_ext_;
    foundation::LangDirExt2 = old_ext2_;
  }
  // Four bytes will do as contents, because these tests ask only whether a recording exists.
  void file(const std::string& rel) {
    const fs::path p = dir_.path() / rel;
    fs::create_directories(p.parent_path());
    zarn_testing::write_file(p, "RIFF");
  }
  // Called after the files are written. Both layers are plain folders, given as the second
  // argument of TPak; an archive would go in the third.
  void mount() {
    foundation::SoundPak =
        std::make_unique<foundation::TPak>("SoundPak", foundation::PakGamePath((dir_.path() / "main").string()), "");
    foundation::SoundPak_Dir =
        std::make_unique<foundation::TPak>("SoundPak", foundation::PakGamePath((dir_.path() / "mod").string()), "");
  }
  zarn_testing::TempGameFolder dir_;
  std::unique_ptr<foundation::TPak> old_main_, old_mod_;
  std::string old_ext_, old_ext2_;
};

// A name that is found is rewritten to the path where it was found, still without an extension,
// and one that is not found stays as it was. Callers can therefore go on using the same string
// either way.
TEST_F(SpeechNames, DialogueRecordingsAreFoundModFirstAndLanguageFirst) {
  file("main/dialogs/am/01/01_intro.wav");
  file("main/dialogs.ger/am/01/01_intro.wav");
  file("main/dialogs/am/01/01_bye.wav");
  file("mod/sound/dialogs/am/01/01_bye.wav");
  file("main/dialogs/am/01/01_only.wav");
  mount();
  // Intro exists in both main folders and the German one wins. Only has just the plain version and
  // falls back to it. Bye is in the main folder and in the mod, and the mod's copy is taken even
  // though it is not in a German folder.
  struct Case {
    const char* name;
    bool found;
    const char* becomes;
  } cases[] = {
      {"AM\\01\\01_Intro", true, "Dialogs.GER\\AM\\01\\01_Intro"},
      {"AM\\01\\01_Only", true, "Dialogs\\AM\\01\\01_Only"},
      {"AM\\01\\01_Bye", true, "Sound\\Dialogs\\AM\\01\\01_Bye"},
      {"AM\\01\\01_None", false, "AM\\01\\01_None"},
  };
  for (const Case& c : cases) {
    std::string name = c.name;
    EXPECT_EQ(media::GetSndExists2(name), c.found) << c.name;
    EXPECT_EQ(name, c.becomes);
  }
  // The mod's sound folder comes first (its Sound\Dialogs before the
  // main Dialogs); a missing layer holds nothing.
  std::string none = "AM\\01\\01_Intro";
  // A null layer is a normal case, as when no mod is running, and must leave the name alone.
  EXPECT_FALSE(media::GetSndExists(nullptr, none, "Dialogs"));
  EXPECT_EQ(none, "AM\\01\\01_Intro");
}

// Both layers are null here, since mount() is not called.
TEST_F(SpeechNames, NoSoundLayersFindNothing) {
  std::string name = "AM\\01\\01_Intro";
  EXPECT_FALSE(media::GetSndExists2(name));
  EXPECT_EQ(name, "AM\\01\\01_Intro");
}

// Each switch that silences units, alone over a running game past its
// tenth tick.
TEST(Exclamations, TheGameAndScriptSwitchesGateThem) {
  // The defaults describe a running game in which units may speak, so each case below names only
  // what differs from that.
  struct Switches {
    bool loading = false, edit = false, disabled = false, special = false, script_off = false, in_video = false,
         stop_talking = false, video = false;
    std::int32_t tick = 100;
  };
  // Writes every switch each time, including those left at their defaults, so nothing carries over
  // from the case before.
  const auto apply = [](const Switches& s) {
    world::loading = s.loading;
    world::edit_mode = s.edit;
    world::DisableExclamations = s.disabled;
    world::SpecEnableExclamations = s.special;
    world::VelmDisableExclamations = s.script_off;
    world::ExclamationsInVideo = s.in_video;
    world::stop_talking = s.stop_talking;
    world::ingame_video = s.video;
    simulation::tick = s.tick;
  };
  // Two switches act as exceptions. The special one lifts only the general ban. The video one
  // lifts the ban during videos and the script's silencing of units, but not the script's own
  // switch-off. The tick limit includes 10.
  struct Case {
    const char* what;
    Switches s;
    bool allowed;
  } cases[] = {
      {"a running game", {}, true},
      {"loading", {.loading = true}, false},
      {"the editor", {.edit = true}, false},
      {"switched off", {.disabled = true}, false},
      {"switched off but specially enabled", {.disabled = true, .special = true}, true},
      {"the script switched them off", {.script_off = true}, false},
      {"off by the script even in videos", {.script_off = true, .in_video = true}, false},
      {"the script silences units", {.stop_talking = true}, false},
      {"a game video", {.video = true}, false},
      {"silenced, but let through in videos", {.in_video = true, .stop_talking = true}, true},
      {"a video, but let through", {.in_video = true, .video = true}, true},
      {"tick 9", {.tick = 9}, false},
      {"tick 10", {.tick = 10}, true},
  };
  for (const Case& c : cases) {
    apply(c.s);
    EXPECT_EQ(media::exclamations_allowed(), c.allowed) << c.what;
  }
  // Puts the globals back to a state with all switches off and the game at tick 0, for the tests
  // that follow in the same program.
  apply(Switches{.tick = 0});
}

}  // namespace
