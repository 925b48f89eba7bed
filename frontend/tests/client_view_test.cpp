// The client's view hands the core's calls to the presentation.
#include "frontend/client_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drawing/u_draw.h"
#include "drawing/u_fleky.h"
#include "drawing/u_ground.h"
#include "drawing/u_sectors.h"
#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/pdebug.h"
#include "foundation/ucolutils.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "frontend/dxcontrols.h"
#include "frontend/game_scroll.h"
#include "frontend/gamescreen.h"
#include "frontend/scampaign.h"
#include "pictures/regpic.h"
#include "pictures/u_layer.h"
#include "pictures/u_rectman.h"
#include "pictures/upalreg.h"
#include "saves/uloadmission.h"
#include "simulation/ugame_result.h"
#include "testing/files.h"
#include "testing/golden_image.h"
#include "testing/scenario.h"
#include "testing/test_world.h"
#include "world/fog_display.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"

namespace {

// Checks that a fog value is stored in the map without its top bit, that the affected sectors are
// queued without duplicates, and that the sector grid belongs to one map at a time.
TEST(ClientView, DisplayedFogIsStoredAndQueuesItsSectors) {
  world::map_create(12, 10);
  frontend::ClientView& view = frontend::client_view();
  view.sectors_set_zobrfog(4, 5, 129);  // the map gets its sector grid
  ASSERT_TRUE(drawing::sectors_ready());
  // The low seven bits are kept, so 129 is stored as 1 and 132 as 4. The view takes x before y,
  // while hexes is indexed by row first.
  EXPECT_EQ(world::hexes[5][4].draw_fog, 129 & 127);
  EXPECT_EQ(view.sectors_get_zobrfog_old(4, 5), 0);
  const std::int32_t queued = drawing::u_sectors::changecount_visible;
  EXPECT_GE(queued, 1);
  view.sectors_set_zobrfog(4, 5, 132);
  EXPECT_EQ(world::hexes[5][4].draw_fog, 132 & 127);
  // The getter answers in another numbering than the stored value: a stored 1 reads as 0 and a
  // stored 4 as 2.
  EXPECT_EQ(view.sectors_get_zobrfog_old(4, 5), 2);
  EXPECT_EQ(drawing::u_sectors::changecount_visible, queued) << "its sectors are queued once";
  EXPECT_THROW(view.sectors_set_zobrfog(-3, 5, 129), foundation::Exception) << "off the map";
  // A new map gets a grid of its own.
  world::map_create(30, 20);
  // The grid still belongs to the first map here; preparing must bind it to the new one and start
  // with an empty queue.
  view.sectors_prepare();
  EXPECT_EQ(drawing::u_sectors::sec_map, world::map);
  EXPECT_EQ(drawing::u_sectors::changecount_visible, 0);
  // The grid is closed before its map is destroyed.
  drawing::sectors_close();
  world::map_kill(world::map);
}

// Follows one ground patch through fog changes and a save. Changing the hex alone does not touch
// the patch; the separate fleky calls pass the new state on.
TEST(ClientView, GroundPatchesFollowTheFogAndTheSavedGame) {
  world::map_create(12, 10);
  frontend::ClientView& view = frontend::client_view();
  drawing::fleky_init();
  view.sectors_set_zobrfog(6, 5, 132);  // unexplored
  // The patch takes its fog from the hex at creation, so the 132 set just before gives it state 2.
  drawing::fleky_create_new(6, 5, 6, 1);
  ASSERT_EQ(drawing::fleky[0].fog, 2);
  view.sectors_set_zobrfog(6, 5, 129);
  view.fleky_hex_je_nove_videt(6, 5);
  EXPECT_EQ(drawing::fleky[0].fog, 0);
  view.sectors_set_zobrfog(6, 5, 130);
  view.fleky_hex_upadl_do_fogu(6, 5);
  EXPECT_EQ(drawing::fleky[0].fog, 0) << "a seen patch stays seen";
  view.fleky_reset_fog();
  // Unlike the call for a hex falling into fog, the reset reads the hex again, and the 130 set
  // above now counts as state 1.
  EXPECT_EQ(drawing::fleky[0].fog, 1);
  const std::vector<world::tsaveloadflek> saved = view.fleky_save();
  ASSERT_EQ(saved.size(), 1u);
  view.fleky_clear();
  // Clearing must also remove the hex's reference to the patch, and loading must put it back, as
  // the check after the load shows.
  EXPECT_EQ(world::hexes[5][6].fleky, 0);
  EXPECT_TRUE(view.fleky_save().empty());
  view.fleky_load_storenew(saved[0]);
  EXPECT_EQ(view.fleky_save(), saved);
  EXPECT_EQ(world::hexes[5][6].fleky, 1);
  drawing::fleky_close();
  drawing::sectors_close();
  world::map_kill(world::map);
}

TEST(ClientView, DrawingRegistrationsAreMadeAndFreed) {
  frontend::ClientView& view = frontend::client_view();
  pictures::TRegPic* rp = view.new_regpic("fogobj - bedna");
  ASSERT_NE(rp, nullptr);
  EXPECT_EQ(rp->Label(), "fogobj - bedna");
  // The pointer is passed by reference and set to null, which makes the repeated call below
  // harmless.
  view.FreeRegPic(rp);
  EXPECT_EQ(rp, nullptr);
  view.FreeRegPic(rp);  // nullptr does nothing
}

TEST(ClientView, AScriptsNewCentringStartsTheScrollOver) {
  // Any value other than 0 would do; it only has to differ from the expected result.
  frontend::center_counter = 150;
  frontend::client_view().center_counter_reset();
  EXPECT_EQ(frontend::center_counter, 0);
}

// A script's colour profile goes to the profile cache, and its dialogue
// sound is looked up in the sound layers.
TEST(ClientView, ScriptColourProfilesAndDialogueSoundsReachTheirServices) {
  zarn_testing::TempGameFolder dir;
  zarn_testing::write_file(dir.path() / "Missions/m/colors2.txt", "begin ! all 30 end");
  // Four bytes are enough, because the lookup asks only whether the file exists and does not
  // decode it.
  zarn_testing::write_file(dir.path() / "sound/Dialogs/AM/01/01_Hello.wav", "RIFF");
  // The global paks are moved aside and put back at the end, so later tests do not read from the
  // temporary folder.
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
  // A successful lookup rewrites its argument to the name below the sound folder, still without
  // the extension, so callers should go on with the changed name.
  EXPECT_EQ(name, "Dialogs\\AM\\01\\01_Hello");
  std::string missing = "AM\\01\\01_Bye";
  EXPECT_FALSE(view.GetSndExists2(missing));

  pictures::upalreg_init();
  foundation::GamePak = std::move(old_game);
  foundation::SoundPak = std::move(old_sound);
}

// Entry i of a grey palette: level i in both channels' halves (565).
pictures::tpal grey() {
  pictures::tpal p{};
  for (std::size_t i = 0; i < 256; ++i) p[i] = foundation::rgb_to_hicolor(std::int32_t(i), std::int32_t(i), std::int32_t(i));
  return p;
}
// Entry i after a profile's "all k".
std::uint16_t scaled(std::size_t i, double k) {
  std::int32_t r = 0, g = 0, b = 0;
  // Scaling starts from the palette entry, not from i, because storing a colour in 16 bits has
  // already dropped its low bits. The floating-point division leaves the rounding to the last
  // step.
  foundation::hicolor_to_rgb(grey()[i], r, g, b);
  return foundation::rgb_to_hicolor_round(r / 100.0 * k, g / 100.0 * k, b / 100.0 * k);
}

// A mission's profile and a script's reach every registered palette; a
// damaged one is refused with a log line and changes nothing a script had.
TEST(ClientView, ColourProfilesRecolourTheRegisteredPalettes) {
  // Four profiles cover the cases: two valid ones that choose people, one damaged profile read by
  // a script and one damaged profile of a new mission.
  zarn_testing::TempGameFolder dir;
  zarn_testing::write_file(dir.path() / "Missions/m/colors.txt", "begin ? type human ! all 50 end");
  zarn_testing::write_file(dir.path() / "Missions/m/night.txt", "begin ? type human ! all 20 end");
  zarn_testing::write_file(dir.path() / "Missions/m/bad.txt", "begin ! all many end");
  zarn_testing::write_file(dir.path() / "Missions/n/colors.txt", "begin ! rgb 100 100 x end");
  auto old_game = std::move(foundation::GamePak);
  foundation::GamePak = std::make_unique<foundation::TPak>("GamePak", foundation::PakGamePath(dir.path().string()), "");
  const bool saved565 = foundation::PixForm565;
  // Set before the palettes are built, since both they and the expected values are 565 colours.
  foundation::PixForm565 = true;
  // Logging is switched on because the refusals are checked in the log file at the end of the
  // test.
  foundation::UseLogsInFinal = true;
  foundation::ForceFlush = true;
  foundation::PDebugInit({});
  pictures::upalreg_init();
  saves::Lastcoldef.clear();
  auto people = std::make_unique<pictures::tpal>(grey());
  auto tree = std::make_unique<pictures::tpal>(grey());
  pictures::registry_palette(people.get(), 6, 1, "u-m-sol", 3);
  pictures::registry_palette(tree.get(), 4, 1, "STree: Oak", 4);

  frontend::ClientView& view = frontend::client_view();
  view.reload_coldefs("Missions\\m\\colors.txt");
  // Reading a profile and recolouring are separate steps; the palettes are compared only after
  // this call.
  view.colors_was_changed();
  EXPECT_EQ((*people)[200], scaled(200, 50));
  EXPECT_EQ((*tree)[200], grey()[200]) << "the profile chose people only";
  EXPECT_EQ(saves::Lastcoldef, "Missions\\m\\colors.txt");

  view.read_coldefs("Missions\\m\\night.txt");
  view.colors_was_changed();
  // A scale of 20 percent applied on top of the earlier 50 would leave 10 percent, so this tells
  // recolouring from the base apart from recolouring the last result.
  EXPECT_EQ((*people)[200], scaled(200, 20)) << "from the base colours, not the last change";
  EXPECT_NE(pictures::findcoldef("Missions\\m\\colors.txt"), nullptr) << "a script keeps the cache";

  view.read_coldefs("Missions\\m\\bad.txt");
  view.colors_was_changed();
  EXPECT_EQ((*people)[200], scaled(200, 20));
  // A refused script profile leaves the name of the last accepted one in place, along with its
  // colours.
  EXPECT_EQ(saves::Lastcoldef, "Missions\\m\\night.txt");

  // The next game's damaged profile: none of the last game's stays in force.
  view.reload_coldefs("Missions\\n\\colors.txt");
  view.colors_was_changed();
  // Here the mission call has dropped the old profile before the new one was refused, so the
  // palette is back at its base colours instead of keeping the night profile.
  EXPECT_EQ((*people)[200], grey()[200]);
  EXPECT_EQ(pictures::colorproc_local, nullptr);
  EXPECT_EQ(saves::Lastcoldef, "");

  // The log is closed before it is read, so its lines are in the file by then.
  foundation::PDebugDone();
  foundation::UseLogsInFinal = false;
  foundation::ForceFlush = false;
  const std::string log =
      zarn_testing::read_file(dir.path() / "debug" / ("LOG_" + foundation::ComputerName() + "_grerror.txt"));
  EXPECT_NE(log.find("Colour profile refused: Missions\\m\\bad.txt(1)"), std::string::npos) << log;
  EXPECT_NE(log.find("Colour profile refused: Missions\\n\\colors.txt(1)"), std::string::npos) << log;

  view.destroy_coldefs();
  EXPECT_EQ(pictures::colorproc_global, nullptr);
  // The registry works on the palettes through raw pointers, so it is reset before people and tree
  // are freed at the end of the test.
  pictures::upalreg_init();
  saves::Lastcoldef.clear();
  foundation::PixForm565 = saved565;
  foundation::GamePak = std::move(old_game);
}

// A mission that ends in a result that leaves it (won, video, victory
// screen, left) takes the game screen away in the client.
TEST(ClientView, LeavingAMissionHidesTheGameScreen) {
  using namespace frontend;
  Desktop = DXCreate<TDXDesktop>(600, 800);
  GameScreen = DXCreate<TGameScreen>(Desktop, 600, 800, 0, 0);
  // The current view is remembered and restored below, because the result handler reaches the
  // client through the global view.
  world::GameView& previous = world::view();
  world::set_view(&client_view());
  for (const std::int32_t code : {simulation::kResultWon, simulation::kResultVideo, simulation::kResultVictoryScreen,
                                  simulation::kResultLeave}) {
    // Shown again in each round, since the round before has hidden it; otherwise only the first
    // result would be tested.
    GameScreen->Show();
    world::end_of_mission = code;
    simulation::HandleEndOfMission();
    EXPECT_FALSE(GameScreen->Visible()) << "result " << code;
  }
  // The result code and the video flag are globals that the loop may leave set, so they are
  // cleared for the tests that follow.
  world::end_of_mission = 0;
  play_special_video = false;
  world::set_view(&previous);
  // The screen was created on the desktop and is freed before it. The global pointers are cleared
  // as well, so that nothing refers to the freed forms.
  GameScreen->Free();
  GameScreen = nullptr;
  Desktop->Free();
  Desktop = nullptr;
  ActiveForm = nullptr;
}

}  // namespace

// In a started mission the client's view drives the drawing: its sector
// grid from the first fog change, one drawing step per game tick, the
// frames of the map view (a golden frame of the person's surroundings on
// the overview ground), and the map's close freeing the grid.
//
//   ZARN_UPDATE_GOLDEN=1 build/debug/tests/frontend_tests --gtest_filter=ClientView.Mission*
TEST(ClientView, MissionDrivesTheDrawingOncePerTick) {
  world::GameView& previous = world::view();
  world::set_view(&frontend::client_view());
  const bool saved565 = foundation::PixForm565;
  foundation::PixForm565 = true;
  {
    // The inner block ends the scenario while the client's view and the 565 format are still in
    // force; both are restored only afterwards.
    zarn_testing::Scenario s({.width = 40, .height = 30, .seed = 4});
    s.add("human 1 at 10,12 class 1");
    world::druh_fogu = 0;  // the fog of war shown
    // The fog mode alone changes no hex; this call recomputes the displayed fog and so queues the
    // sectors checked below.
    simulation::zmena_zobr_fogu();
    EXPECT_TRUE(drawing::sectors_of_current_map());
    EXPECT_GT(drawing::u_sectors::changecount_visible, 0) << "every hex changed";
    EXPECT_EQ(drawing::u_draw::newticks, 0);
    EXPECT_NE(pictures::win, nullptr) << "the engine's work window";
    // The count was 0 before the run, so seven game ticks must give exactly seven drawing steps,
    // with none skipped or doubled.
    s.run(7);
    EXPECT_EQ(drawing::u_draw::newticks, 7);
    // The map window has the size of the golden picture, 256 by 192; changing one requires
    // changing the other.
    world::mvr.dx = 256;
    world::mvr.dy = 192;
    world::mvr.x = 180;
    world::mvr.y = 120;
    drawing::ground_set_image_mode(true);
    frontend::DoDrawTick(90000);
    EXPECT_TRUE(pictures::rectman_getfulldraw()) << "the first frame of the map";
    const pictures::player view = drawing::get_final_layer();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->x, 0);
    EXPECT_EQ(zarn_testing::match_golden("client_mission_view", view->surface, 256, 192, view->words()), "");
    // A second frame with no game tick in between must find nothing to redraw, which shows that
    // the first one emptied the list of changed rectangles.
    frontend::DoDrawTick(90030);
    EXPECT_FALSE(pictures::rectman_getfulldraw());
    EXPECT_EQ(pictures::rects, 0) << "nothing changed";
    // Image mode and fog mode are globals, so both are set again before the scenario ends.
    drawing::ground_set_image_mode(false);
    world::druh_fogu = 2;
    // Called while the scenario's map still exists, so the check shows that closing the map view
    // itself frees the grid.
    frontend::client_view().draw_closemap();
    EXPECT_FALSE(drawing::sectors_ready());
  }
  foundation::PixForm565 = saved565;
  world::set_view(&previous);
}
