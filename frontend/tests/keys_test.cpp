// Keys of the game view: game key codes, hot keys, icon actions and the key
// record.
#include "frontend/u_keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/timesource.h"
#include "frontend/u_mouse.h"
#include "frontend/u_sel.h"
#include "simulation/gameengine.h"
#include "testing/files.h"
#include "testing/test_world.h"
#include "world/pgameuidef.h"
#include "world/u_map.h"
#include "world/u_msg.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace {

using frontend::game_key_down;
using frontend::game_key_up;
using frontend::ssAlt;
using frontend::ssCtrl;
using frontend::ssShift;
using zarn_testing::TestWorld;

// The case table sets this before each conversion, and the readers below see it through caps(). It
// has to be false again at the end of a test, or a later one would get its letters with Caps Lock
// on.
bool g_caps = false;
bool caps() { return g_caps; }

// Copies the bodies of the queued messages in list order and then empties the queue with msg_init.
// A second call therefore gives only what was queued since the first, which lets a test check its
// key presses one after another.
std::vector<std::string> take_messages() {
  std::vector<std::string> out;
  for (const simulation::tmsg* m = simulation::queue_b.get(); m != nullptr; m = m->next.get()) out.push_back(m->body);
  simulation::msg_init();
  return out;
}

// The expected codes are the key plus a modifier: Shift adds 1024 (65 becomes 1089), Ctrl adds 512
// (53 becomes 565) and Alt adds 256 (65 becomes 321). Caps Lock turns Shift round for letters, so
// Shift and Caps Lock together give plain 65 and 'a'. It leaves digits alone: 49 with both is
// still 1073 and '!'.
TEST(GameKeyCodes, ModifiersCapsLockAndCharacters) {
  struct Case {
    std::uint32_t key;
    frontend::TShiftState shift;
    bool caps;
    std::int32_t code;
    char character;
  };
  const Case cases[] = {
      {65, 0, false, 65, 'a'},          {65, ssShift, false, 1089, 'A'},  {65, 0, true, 1089, 'A'},
      {65, ssShift, true, 65, 'a'},     {49, ssShift, false, 1073, '!'},  {53, ssCtrl, false, 565, 0},
      {37, ssCtrl, false, 549, 0},      {65, ssAlt, false, 321, 0},       {32, 0, false, 32, ' '},
      {103, 0, false, 103, '7'},        {191, ssShift, false, 1215, '?'}, {222, ssShift, false, 1246, '"'},
      {49, ssShift, true, 1073, '!'},   {186, ssShift, false, 1210, ':'}, {192, 0, false, 192, '`'},
      {219, ssShift, false, 1243, '{'}, {107, 0, false, 107, '+'},        {112, 0, false, 112, 0},
  };
  frontend::set_caps_lock_source(&caps);
  for (const Case& c : cases) {
    g_caps = c.caps;
    std::int32_t code = 0;
    // Starts at 1 so that the cases expecting 0, such as Ctrl+53, pass only if the conversion
    // really writes a zero.
    char character = 1;
    frontend::prevod_znaku(c.key, c.shift, code, character);
    EXPECT_EQ(code, c.code) << c.key << " " << c.shift << " " << c.caps;
    EXPECT_EQ(character, c.character) << c.key << " " << c.shift << " " << c.caps;
  }
  g_caps = false;
  frontend::set_caps_lock_source(nullptr);
}

// The low byte of the code holds the icon and the high byte marks it as an icon action. Decoding
// asks only for a bit in common with 0xBB: 0x01 has one, while 0x44 has none and gives
// IT_ICONTYPE_END, as does 27 with its empty high byte.
TEST(GameKeyCodes, IconActionCodes) {
  EXPECT_EQ(frontend::EncodeIconAction(world::IT_Stop), 0xBB03u);
  EXPECT_EQ(frontend::DecodeIconAction(0xBB03), world::IT_Stop);
  EXPECT_EQ(frontend::DecodeIconAction(0x0103), world::IT_Stop);  // shares bit 0 of 0xBB
  EXPECT_EQ(frontend::DecodeIconAction(0x4403), world::IT_ICONTYPE_END);
  EXPECT_EQ(frontend::DecodeIconAction(27), world::IT_ICONTYPE_END);
}

// Sets up a small running world with side 1 as the player, the view at the map's origin, tick 50
// and a clock moved by hand. Most of this lives in globals, so the destructor has to put them back
// for the tests that follow.
class Keys : public ::testing::Test {
 protected:
  Keys() : w({.width = 30, .height = 24, .seed = 5, .movement = true, .running = true}) {
    frontend::set_caps_lock_source(&caps);
    world::ktery_hrac = 1;
    world::mvr.x = world::mvr.y = 0;
    world::mvr.dx = 800;
    world::mvr.dy = 600;
    simulation::tick = 50;
    simulation::msg_init();
    foundation::SetGameTimeSource(&clock_);
    reset();
    frontend::USelInit();
    frontend::mouse_prepare();
  }
  // Runs before the members are destroyed, so the time source is detached while clock_ still
  // exists and the unit pointers are cleared while the world still holds their units.
  ~Keys() override {
    frontend::USelDone();
    frontend::mouse_destroy_all_structures();
    reset();
    simulation::msg_init();
    foundation::SetGameTimeSource(nullptr);
    frontend::set_caps_lock_source(nullptr);
    world::ktery_hrac = 0;
  }
  static void reset() {
    world::ActiveUnit = world::SelectedUnit = world::oldActiveUnit = world::fictive_unit = nullptr;
    world::center_on_unit = 0;
    frontend::reset_state_zobr();
    frontend::akt_command = 0;
    frontend::scroll_dir_x = frontend::scroll_dir_y = 0;
    // No group has the number -1, so the first digit key of a test cannot count as the second half
    // of a double press.
    frontend::LastSelectGroupNumber = -1;
    frontend::LastSelectGroupTime = 0;
  }
  // Marking a unit selected and making it the active one are separate steps. The icon orders
  // depend on ActiveUnit, so a test that wants orders needs both.
  world::TKQHuman* selected_soldier(std::int32_t hx, std::int32_t hy) {
    world::TKQHuman* h = w.human(1, hx, hy);
    frontend::SetSelected(h, 1);
    world::ActiveUnit = h;
    return h;
  }
  static bool icon(std::uint8_t it, frontend::TShiftState shift = 0) {
    return game_key_down(frontend::EncodeIconAction(it), shift);
  }
  // Enters targeting directly, without an icon key, so the tests of leaving it do not depend on
  // how it was entered.
  static void wait_for_target() {
    frontend::akt_command = world::com_move;
    frontend::SetCursorState(frontend::CursorState_WaitForTarget);
  }

  foundation::TManualTimeSource clock_{100000};
  TestWorld w;
};

TEST_F(Keys, GroupKeysSelectAndCentreOnADoublePress) {
  world::TKQHuman* a = selected_soldier(5, 5);
  // Stands far from the first soldier, so centring on the group has to move a view that starts at
  // 0, 0.
  world::TKQHuman* b = w.human(1, 20, 18);
  frontend::SetSelected(b, 1);
  EXPECT_TRUE(game_key_down('3', ssCtrl));  // Ctrl+3 sets group 3
  frontend::deselect_all();

  EXPECT_TRUE(game_key_down('3', 0));
  EXPECT_EQ(a->selected, 1);
  EXPECT_EQ(b->selected, 1);
  const std::int32_t x0 = world::mvr.x, y0 = world::mvr.y;
  // The gap counts from the previous press, not the first. The presses come at 100000, 100600 and
  // 101000 ms: 600 ms is too long for a double press, the last 400 ms is short enough.
  clock_.Advance(600);
  EXPECT_TRUE(game_key_down('3', 0));  // 600 ms later: selects only
  EXPECT_EQ(world::mvr.x, x0);
  EXPECT_EQ(world::mvr.y, y0);
  clock_.Advance(400);
  EXPECT_TRUE(game_key_down('3', 0));  // within 500 ms: centres on the group
  EXPECT_TRUE(world::mvr.x != x0 || world::mvr.y != y0);

  // Ctrl+5 without an active unit empties group 5.
  EXPECT_TRUE(game_key_down('5', ssCtrl));
  // Only the active unit is taken away here, the selected marks are not touched, so the empty
  // group shows that the key goes by ActiveUnit.
  world::ActiveUnit = nullptr;
  EXPECT_TRUE(game_key_down('5', ssCtrl));
  EXPECT_TRUE(frontend::numberedgroup[5].members.empty());
  // Shift+digit toggles the group.
  EXPECT_TRUE(game_key_down('3', ssShift));
  EXPECT_FALSE(frontend::numberedgroup[3].isselected);
}

TEST_F(Keys, ScrollingTargetingAndUnhandledKeys) {
  EXPECT_TRUE(game_key_down(37, ssCtrl));
  // Left is negative and down is positive. Ctrl gives a step of 2 here, Shift with the down key
  // below a step of 1.
  EXPECT_EQ(frontend::scroll_dir_x, -2);
  EXPECT_FALSE(game_key_up(37, 0));  // the raw key ends it, modifiers or not
  EXPECT_EQ(frontend::scroll_dir_x, 0);
  EXPECT_TRUE(game_key_down(40, ssShift));
  EXPECT_EQ(frontend::scroll_dir_y, 1);
  game_key_up(40, ssShift);
  EXPECT_EQ(frontend::scroll_dir_y, 0);

  // The result tells whether the key was used up. Escape is used up only when there is a targeting
  // to cancel, as the second press below shows.
  EXPECT_FALSE(game_key_down(27, 0)) << "Escape in the normal state goes on to the scripts";
  EXPECT_FALSE(game_key_down(112, 0));
  wait_for_target();
  EXPECT_TRUE(game_key_down(27, 0));
  EXPECT_EQ(frontend::GetCursorState(), frontend::CursorState_Normal);

  // While targeting the stop icon only ends the targeting; other icons do nothing.
  selected_soldier(6, 6);
  wait_for_target();
  EXPECT_TRUE(icon(world::IT_Walk));
  EXPECT_EQ(frontend::GetCursorState(), frontend::CursorState_WaitForTarget);
  EXPECT_TRUE(icon(world::IT_Stop));
  EXPECT_EQ(frontend::GetCursorState(), frontend::CursorState_Normal);
  // Covers both icons above: the soldier is active, yet the stop icon was spent on leaving the
  // targeting and gave him no stop order.
  EXPECT_TRUE(take_messages().empty());
}

TEST_F(Keys, IconActionsBecomeOrdersOrTargeting) {
  // Without an active unit only the first table acts; the key is handled.
  EXPECT_TRUE(icon(world::IT_Stop));
  EXPECT_TRUE(icon(world::IT_Move));
  EXPECT_EQ(frontend::GetCursorState(), frontend::CursorState_Normal);
  EXPECT_TRUE(take_messages().empty());

  const std::int32_t a = selected_soldier(7, 7)->cislo;
  EXPECT_TRUE(icon(world::IT_Stop));
  // The order text carries tick 50 from the fixture. The sign before the letter is '>' for a plain
  // press and '+' when Shift is held, as with the crawl icon next.
  EXPECT_EQ(take_messages(), std::vector<std::string>{TestWorld::order(50, '>', 'S', {a})});
  EXPECT_TRUE(icon(world::IT_Crawl, ssShift));
  EXPECT_EQ(take_messages(), std::vector<std::string>{TestWorld::order(50, '+', 'C', {a})});
  EXPECT_TRUE(icon(world::IT_ExitVehicle));
  EXPECT_EQ(take_messages(), std::vector<std::string>{TestWorld::order(50, '>', 'U', {a})});

  EXPECT_TRUE(icon(world::IT_Move));
  EXPECT_EQ(frontend::GetCursorState(), frontend::CursorState_WaitForTarget);
  EXPECT_EQ(frontend::akt_command, world::com_move);
  // Without this the next icon would be swallowed, since during targeting icons other than stop do
  // nothing.
  frontend::reset_state_zobr();
  EXPECT_TRUE(icon(world::IT_PlaceExp));
  EXPECT_EQ(frontend::akt_command, world::com_place_exp);
  EXPECT_TRUE(frontend::click_under);
  frontend::reset_state_zobr();
  EXPECT_TRUE(icon(world::IT_Heal));
  EXPECT_FALSE(frontend::click_under) << "every icon action clears click_under";
  EXPECT_TRUE(take_messages().empty());
}

TEST_F(Keys, NextIdleUnitIsSelectedAloneAndCentred) {
  world::TKQHuman* a = selected_soldier(4, 4);
  world::TKQHuman* b = w.human(1, 12, 10);
  w.human(2, 14, 10);  // another side's
  // The walk starts after this number, so the first press must find b. The second starts at b,
  // passes over the other side's soldier and comes back to a.
  frontend::LastIdleUnit = a->cislo;
  EXPECT_TRUE(game_key_down(190, 0));
  EXPECT_EQ(frontend::LastIdleUnit, b->cislo);
  EXPECT_EQ(b->selected, 1);
  EXPECT_EQ(a->selected, 0);
  EXPECT_EQ(world::center_on_unit, b->cislo);
  EXPECT_TRUE(game_key_down(190, 0));
  EXPECT_EQ(frontend::LastIdleUnit, a->cislo) << "the walk wraps round the table";
}

TEST_F(Keys, RecordLinesWhileRecording) {
  const zarn_testing::TempFolder dir("zarn_keys_");
  const std::filesystem::path file = dir / "record.txt";
  frontend::record_open(file.string());
  frontend::record_mode = true;
  simulation::tick = 1234;
  game_key_down(65, ssShift);
  game_key_down('E', ssCtrl);  // Ctrl+E is not recorded
  game_key_up(65, 0);
  frontend::record_mode = false;
  // Closed before the file is read back, so the lines are on the disk. A line holds the tick in
  // six digits, D or U, the raw key and the shift state, and ends in CR LF.
  frontend::record_close();
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "001234 D 65 1\r\n001234 U 65 0\r\n");
}

}  // namespace
