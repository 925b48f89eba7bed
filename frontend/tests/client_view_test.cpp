// The client's view hands the core's calls to the presentation.
#include "frontend/client_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "frontend/game_scroll.h"
#include "pictures/regpic.h"
#include "pictures/upalreg.h"
#include "saves/uloadmission.h"
#include "testing/files.h"
#include "testing/test_world.h"
#include "world/u_map.h"

namespace {

TEST(ClientView, DisplayedFogClassIsStoredInTheMap) {
  world::map_create(12, 10);
  frontend::ClientView& view = frontend::client_view();
  view.sectors_set_zobrfog(4, 5, 129);
  EXPECT_EQ(world::hexes[5][4].draw_fog, 129 & 127);
  view.sectors_set_zobrfog(4, 5, 132);
  EXPECT_EQ(world::hexes[5][4].draw_fog, 132 & 127);
  view.sectors_set_zobrfog(-3, 5, 129);  // off the map: nothing
  world::map_kill(world::map);
}

TEST(ClientView, DrawingRegistrationsAreMadeAndFreed) {
  frontend::ClientView& view = frontend::client_view();
  pictures::TRegPic* rp = view.new_regpic("fogobj - bedna");
  ASSERT_NE(rp, nullptr);
  EXPECT_EQ(rp->Label(), "fogobj - bedna");
  view.FreeRegPic(rp);
  EXPECT_EQ(rp, nullptr);
  view.FreeRegPic(rp);  // nullptr does nothing
}

TEST(ClientView, AScriptsNewCentringStartsTheScrollOver) {
  frontend::center_counter = 150;
  frontend::client_view().center_counter_reset();
  EXPECT_EQ(frontend::center_counter, 0);
}

// A script's colour profile goes to the profile cache, and its dialogue
// sound is looked up in the sound layers.
TEST(ClientView, ScriptColourProfilesAndDialogueSoundsReachTheirServices) {
  zarn_testing::TempGameFolder dir;
  zarn_testing::write_file(dir.path() / "Missions/m/colors2.txt", "begin ! all 30 end");
  zarn_testing::write_file(dir.path() / "sound/Dialogs/AM/01/01_Hello.wav", "RIFF");
  auto old_game = std::move(foundation::GamePak);
  auto old_sound = std::move(foundation::SoundPak);
  foundation::GamePak = std::make_unique<foundation::TPak>("GamePak", foundation::PakGamePath(dir.path().string()), "");
  foundation::SoundPak =
      std::make_unique<foundation::TPak>("SoundPak", foundation::PakGamePath((dir.path() / "sound").string()), "");
  pictures::upalreg_init();
  saves::Lastcoldef.clear();

  frontend::ClientView& view = frontend::client_view();
  view.cache_coldef("Missions\\m\\colors2.txt");
  EXPECT_NE(pictures::findcoldef("Missions\\m\\colors2.txt"), nullptr);
  EXPECT_EQ(pictures::colorproc_local, nullptr) << "caching puts no profile in force";
  EXPECT_EQ(saves::Lastcoldef, "");

  std::string name = "AM\\01\\01_Hello";
  EXPECT_TRUE(view.GetSndExists2(name));
  EXPECT_EQ(name, "Dialogs\\AM\\01\\01_Hello");
  std::string missing = "AM\\01\\01_Bye";
  EXPECT_FALSE(view.GetSndExists2(missing));

  pictures::upalreg_init();
  foundation::GamePak = std::move(old_game);
  foundation::SoundPak = std::move(old_sound);
}

}  // namespace
