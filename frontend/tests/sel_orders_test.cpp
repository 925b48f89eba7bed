// The order messages the selection writes for the player's commands.
#include "frontend/u_sel_orders.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "drawing/u_overlay.h"
#include "frontend/artefacticon.h"
#include "frontend/selection_seam.h"
#include "frontend/wndmsg.h"
#include "pictures/u_drawdat.h"
#include "simulation/gameengine.h"
#include "simulation/ugame_view.h"
#include "testing/scenario.h"
#include "testing/test_world.h"
#include "world/hexgeom.h"
#include "world/u_msg.h"
#include "world/udatstr.h"

namespace {

using frontend::GenMessage;
using world::TKQHuman;

// The queued messages, oldest first; the queue emptied.
std::vector<std::string> take_messages() {
  // The bodies are copied before msg_init empties the queue, so each call leaves the next check
  // with just its own messages.
  std::vector<std::string> out;
  for (const simulation::tmsg* m = simulation::queue_b.get(); m != nullptr; m = m->next.get()) out.push_back(m->body);
  simulation::msg_init();
  return out;
}

class SelOrders : public ::testing::Test {
 protected:
  // Tick 1234 gives the prefix 001234 of the expected texts. These values are globals, so they are
  // set here and not taken over from an earlier test.
  SelOrders() : w({.width = 30, .height = 24, .seed = 3, .movement = false, .running = true}) {
    simulation::msg_init();
    simulation::tick = 1234;
    frontend::ShiftState = 0;
    world::ActiveUnit = nullptr;
  }
  ~SelOrders() override {
    simulation::msg_init();
    world::ActiveUnit = nullptr;
    world::ktery_hrac = 0;
    frontend::ShiftState = 0;
  }

  // A selected person on no hex counted as placed, in table slot `number`.
  TKQHuman* selected(std::int32_t number, std::uint8_t side = 1) {
    // The flag is written directly, not through a click, so ActiveUnit stays null. A test that
    // needs an active unit sets it itself.
    TKQHuman* h = w.numbered<TKQHuman>(number, side);
    h->placed = true;
    h->selected = 1;
    return h;
  }

  zarn_testing::TestWorld w;
};

// A text starts with the tick in six digits, then > for a plain order or + for an appended one,
// then a byte for the kind. In most layouts a four-digit count, a colon and the unit numbers
// follow: M0002:0017,0205 is kind M for units 17 and 205.
TEST_F(SelOrders, BuildersWriteTheirLayouts) {
  selected(17);
  selected(205);
  // The low byte of 300 is 300 - 256 = 44, hence unitcr:0044 in the build row; sm follows it as
  // 0002.
  frontend::bc.ntyp = 300;  // taken as a byte
  frontend::bc.unitcr.sm = 2;
  struct Case {
    const char* what;
    void (*build)();
    std::string text;
  };
  // Literals are split after a hex escape because the escape takes in all hex digits that follow,
  // so the zeros of the count would become part of the byte. The row for one unit names unit 17
  // itself and gets the count 0001, although two units are selected.
  const Case cases[] = {
      {"move", [] { frontend::gen_msg_move(100, 37, false, false); }, "001234>M0002:0017,0205 to:0100,0037 "},
      {"append", [] { frontend::gen_msg_move(100, 37, false, true); }, "001234+M0002:0017,0205 to:0100,0037 "},
      {"single", [] { frontend::gen_msg_single('S', false, false); }, "001234>S0002:0017,0205"},
      {"unit", [] { frontend::gen_msg_single_unit('A', 9, false, false); }, "001234>A0002:0017,0205 unit:0009 "},
      {"unit xy", [] { frontend::gen_msg_single_unit_xy('T', 0, 5, 6, false, false); },
       "001234>T0002:0017,0205 unit:0000  to:0005,0006 "},
      {"unit par", [] { frontend::gen_msg_single_unit_param('<', 9, 3, false, false); },
       "001234><0002:0017,0205 unit:0009  par:0003 "},
      {"xy par", [] { frontend::gen_msg_single_xy_param('e', 5, 6, 2, false, false); },
       "001234>e0002:0017,0205 to:0005,0006  par:0002 "},
      {"one unit", [] { frontend::gen_msg_single_1unit_param('8', 17, 1, false); }, "001234>80001:0017 par:0001 "},
      {"build", [] { frontend::gen_msg_build(7, 8, false, false); },
       "001234>B0002:0017,0205 to:0007,0008 unitcr:0044,0002 "},
      {"upgrade", [] { frontend::gen_msg_upgrade(3, false, false); }, "001234>b0002:0017,0205 unitcr:0003 "},
      {"class", [] { frontend::gen_msg_chprof(4, false, false); }, "001234>P0002:0017,0205 prof:0004 "},
      {"construct", [] { frontend::gen_msg_construct(1, 2, 3, 4, false, false); },
       "001234>j0002:0017,0205 comb:0001 0002 0003 0004 "},
      {"research", [] { frontend::gen_msg_research(12, false, false); }, "001234>i0002:0017,0205 tech:0012 "},
      {"weapon", [] { frontend::gen_msg_placeweapon(6, false, false); }, "001234>w0002:0017,0205 weapon:0006 "},
      {"charge", [] { frontend::gen_msg_place(false, 0, 3, 4, false, false); },
       "001234>p0002:0017,0205 unit:0000  x:0003  y:0004 0 "},
      {"explosive", [] { frontend::gen_msg_place(true, 12, 3, 4, false, false); },
       "001234>p0002:0017,0205 unit:0012  x:0003  y:0004 1 "},
      {"custom", [] { frontend::gen_msg_custom(1, -2, 3, true, false, 2, 5, 4); },
       "001234>\x9b" "0000 s:0002 c:1;-2;3;4;5;1; "},
      {"lua text", [] { frontend::gen_msg_LuaText("go", 1, false); }, "001234>\x9e" "0000 s:0001 c:go; "},
      {"lua units", [] { frontend::gen_msg_lua_custom("go", 1, false, false); },
       "001234>\x9f" "0000 s:0001 c:go; 0002:0017,0205"},
      {"diplomacy", [] { frontend::gen_msg_Diplomacy(1, 2, 3); }, "001234>\x9d" "0001 0002 0003 "},
  };
  for (const Case& c : cases) {
    c.build();
    EXPECT_EQ(take_messages(), std::vector<std::string>{c.text}) << c.what;
  }
}

// At most 40 units go into one message, so 85 make pages of 40, 40 and 5, which carry the same
// tick and the same target.
TEST_F(SelOrders, PagesLargeSelectionsWithOneTick) {
  std::vector<std::int32_t> numbers;
  for (std::int32_t n = 1; n <= 85; ++n) selected(n), numbers.push_back(n);
  w.numbered<TKQHuman>(86, 1)->placed = true;  // not selected
  frontend::gen_msg_move(3, 4, false, false);
  const auto got = take_messages();
  EXPECT_EQ(got, zarn_testing::TestWorld::orders(1234, '>', 'M', numbers, " to:0003,0004 "));
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[2].substr(8, 5), "0005:");

  // A one-message builder stops after the first 40.
  frontend::gen_msg_research(1, false, false);
  ASSERT_EQ(take_messages().size(), 1u);
}

// With ktery_hrac at 1, a selected unit of side 2 is left out of the order. The second argument is
// the Ctrl flag, which narrows the order to the active unit and does not fall back on the
// selection.
TEST_F(SelOrders, ControlAndCtrl) {
  TKQHuman* mine = selected(3, 1);
  TKQHuman* other = selected(4, 2);
  world::ktery_hrac = 1;
  frontend::gen_msg_single('S', false, false);
  EXPECT_EQ(take_messages(), std::vector<std::string>{"001234>S0001:0003"});

  frontend::gen_msg_single('S', true, false);  // Ctrl without an active unit
  EXPECT_TRUE(take_messages().empty());
  world::ActiveUnit = other;  // of another side
  frontend::gen_msg_single('S', true, false);
  EXPECT_TRUE(take_messages().empty());
  world::ActiveUnit = mine;
  frontend::gen_msg_single('S', true, false);
  EXPECT_EQ(take_messages(), std::vector<std::string>{"001234>S0001:0003"});

  // A nonzero value is not enough: with 2 the unit is left out, and an order without units is not
  // queued at all.
  mine->selected = 2;  // not plainly selected
  world::ActiveUnit = nullptr;
  frontend::gen_msg_single('S', false, false);
  EXPECT_TRUE(take_messages().empty());
}

// Numbers above 9999 still take four characters. The first one holds the thousands and runs on
// past 9 in the character table, so 10001 is 10 thousands and 001, written :001. In M0040::001 the
// first colon ends the count and the second is that digit.
TEST_F(SelOrders, FiveDigitNumbersAndLongTextsFit) {
  for (std::int32_t n = 10001; n <= 10040; ++n) selected(n);
  frontend::gen_msg_move(3, 4, false, false);
  auto got = take_messages();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].substr(0, 18), "001234>M0040::001,");

  // A script text that leaves room for 21 units only: the message fits,
  // no number is cut off.
  const std::string text(120, 'x');
  frontend::gen_msg_lua_custom(text, 1, false, false);
  got = take_messages();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_LE(got[0].size(), simulation::kMaxOrderMessage);
  // The count follows 8 characters of head, 14 up to the start of the text, the 120 of the text,
  // and a semicolon and a space. With 21 units the message has 144 + 5 + 21 * 5 - 1 = 253
  // characters; a 22nd would make it 258.
  EXPECT_EQ(got[0].substr(8 + 14 + text.size() + 2, 5), "0021:");
}

TEST_F(SelOrders, FormationGroupsOfFourteen) {
  std::vector<frontend::TFormationEntry> f;
  for (std::int32_t n = 1; n <= 30; ++n) {
    selected(n);
    f.push_back({n, n % 3, -(n % 2)});
  }
  // Groups are cut by entries, before the units are checked: without unit 2 the first group has 13
  // units and is not filled up from the second, which still has 14.
  world::jednotky[2]->selected = 0;  // no longer controllable
  frontend::SetKeyboardShiftState(frontend::ssShift);
  frontend::gen_msg_move_formation(10, 10, f);
  frontend::SetKeyboardShiftState(0);
  const auto got = take_messages();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].substr(0, 31), "001234+f0013:0001(0011,0009),00");
  EXPECT_EQ(got[1].substr(8, 5), "0014:");
  EXPECT_EQ(got[2], "001234+f0002:0029(0012,0009),0030(0010,0010)");
}

TEST_F(SelOrders, GenMessageChoosesByTarget) {
  selected(5);
  TKQHuman* patient = selected(6);
  patient->selected = 0;
  patient->health = 1000;
  struct Case {
    world::TCommands command;
    std::int32_t target, x, y;
    std::vector<std::string> text;
  };
  // These three globals supply parameters that GenMessage does not take: 7 ends up in the q order,
  // 2 in the order of kind 7 and state 4 in the V order.
  frontend::cilcislo = 7;
  frontend::ArtefactIcon = 2;
  world::artifact_use[0][2].state = 4;
  // The target picks the form of the order: com_attack on unit 6 writes A with the unit number,
  // and with target 0 it writes a with the hex. com_UseArtefact puts the target number in the
  // first to field and 0 in the second, so hex 4,5 does not appear.
  const Case cases[] = {
      {world::com_move, 0, 4, 5, {"001234>M0001:0005 to:0004,0005 "}},
      {world::com_move, 6, 4, 5, {"001234>\x82" "0001:0005 unit:0006 "}},
      {world::com_attack, 6, 0, 0, {"001234>A0001:0005 unit:0006 "}},
      {world::com_attack, 0, 4, 5, {"001234>a0001:0005 to:0004,0005 "}},
      {world::com_heal, 6, 0, 0, {"001234>L0001:0005 unit:0006 "}},
      {world::com_heal, 0, 4, 5, {}},
      {world::com_repair_building, 6, 0, 0, {}},
      {world::com_take, 0, 4, 5, {"001234>c0001:0005 to:0004,0005 "}},
      {world::com_PlaceTeleportExit2, 0, 4, 5, {"001234>q0001:0005 to:0004,0005  par:0007 "}},
      {world::com_UseArtefact, 6, 4, 5, {"001234>70001:0005 to:0006,0000  par:0002 "}},
      {world::com_AttackFogCrate, 0, 4, 5, {"001234>V0001:0005 to:0004,0005  par:0004 "}},
      {world::com_enter, 6, 0, 0, {"001234>E0001:0005 unit:0006 "}},
      {world::com_none, 6, 4, 5, {}},
  };
  for (const Case& c : cases) {
    GenMessage(c.command, c.target, c.x, c.y);
    EXPECT_EQ(take_messages(), c.text) << int(c.command) << " on " << c.target;
  }
  world::artifact_use[0][2].state = 0;

  world::ingame_video = true;
  GenMessage(world::com_move, 0, 4, 5);
  world::ingame_video = false;
  EXPECT_TRUE(take_messages().empty());
}

TEST_F(SelOrders, AnOrderStartsItsMarkFromTheMouse) {
  selected(5);
  TKQHuman* target = selected(6);
  target->selected = 0;
  target->draw_x = 321;
  target->draw_y = 123;
  drawing::animsel_init();
  frontend::MouseX = 40;
  frontend::MouseY = 50;
  GenMessage(world::com_move, 0, 4, 5);
  GenMessage(world::com_move, 6, 4, 5);
  take_messages();
  // This check stops the test on failure, since the entries read below need two marks. They count
  // from 1, in the order of the calls.
  ASSERT_EQ(drawing::nasel, 2);
  std::int32_t hx = 0, hy = 0;
  world::hex_coordinates(4, 5, hx, hy);
  const drawing::tasel& to_hex = drawing::asel[1];
  const drawing::tasel& to_unit = drawing::asel[2];
  EXPECT_EQ((std::array{to_hex.barva, to_hex.startx, to_hex.starty, to_hex.cilx, to_hex.cily}),
            (std::array{1, 40, 50, hx, hy}));
  EXPECT_EQ((std::array{to_unit.barva, to_unit.cilx, to_unit.cily}), (std::array{3, 321, 123}));
  drawing::animsel_init();
}

TEST_F(SelOrders, GameOptionByteFollowsItsCode) {
  // 150 is 0x96, so the option travels as one raw byte behind the code byte, not as four digits;
  // the value 1 does follow as 0001.
  simulation::gen_msg_game_option(150, 1);
  EXPECT_EQ(take_messages(), std::vector<std::string>{"001234>\x95\x96" "0000 0001 "});
}

// The message the interface writes is the order the interpreter carries out.
TEST(SelOrdersRoundTrip, MoveReachesTheTarget) {
  zarn_testing::Scenario s({.width = 40, .height = 30, .seed = 4});
  auto units = s.add("human 1 at 10,12 class 1\nhuman 1 at 10,14 class 1");
  for (world::TKQUnit* u : units) u->selected = 1;
  simulation::msg_init();
  frontend::ShiftState = 0;
  GenMessage(world::com_move, 0, 20, 12);
  // GenMessage only queues the order; the units move once run_until lets the game run. The empty
  // queue at the end shows that the order was taken out.
  ASSERT_NE(simulation::queue_b, nullptr);
  EXPECT_TRUE(s.run_until([&] { return units[0]->xs == 20 && units[0]->ys == 12; }, 400));
  EXPECT_EQ(simulation::queue_b, nullptr);
}

}  // namespace
