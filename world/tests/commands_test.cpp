// Command acceptance and the default command of a right-click.
#include <functional>
#include <string>
#include <utility>

#include "predicates_fixture.h"
#include "testing/recording_view.h"
#include "world/u_fogobj.h"
#include "world/u_map.h"
#include "world/ucommands.h"
#include "world/uenv.h"
#include "world/ugameinit_env.h"

namespace predicates_test {
namespace {

// Supplies small builders for placed units and a hand-filled fog memory. They are public because
// the case tables hold lambdas that receive a CommandsTest& and call them from outside the class,
// where protected members could not be reached through that reference.
class CommandsTest : public PredicatesTest {
 protected:
  void SetUp() override {
    PredicatesTest::SetUp();
    // The map is 20 by 20, so coordinates such as (-5, 900) in the tests are off it.
    map_create(20, 20);
    artifact_use = {};
    view_.artefact_icon = 1;
    forget_fog();
    // Gives each side the fog of its own number, so a test can set jakvidet[1] and know that it
    // concerns side 1.
    for (int s = 0; s <= 8; ++s) side_fog[s] = s;
  }
  void TearDown() override {
    map_kill(map);
    forget_fog();
    PredicatesTest::TearDown();
  }

 public:
  // A placed unit with its own number.
  template <class T>
  T* placed(T* u) {
    // A number is handed out only if the unit has none, counting from 101, so units get distinct
    // numbers and one set beforehand is kept.
    u->placed = true;
    if (u->cislo == 0) u->cislo = static_cast<std::int16_t>(++next_number_);
    return u;
  }
  TKQHuman* man(std::uint8_t cls, std::uint8_t side = 1) { return placed(person(cls, side)); }
  TKQBuilding* house(std::int32_t kind, std::uint8_t side = 1) { return placed(building(kind, side)); }
  TKQVehicle* car(std::uint8_t side = 1) {
    // A soldier of the same side is put in as driver, so every car adds two units and uses up two
    // numbers.
    TKQVehicle* v = placed(vehicle(controler_human, side));
    v->driver = man(class_soldier, side);
    return v;
  }
  TKQUnit* crate(std::uint8_t type) {
    TKQUnit* c = placed(make<TKQUnit>(0));
    c->CrateType = type;
    return c;
  }
  // A remembered object of the fog of war's memory, as the command module
  // reads it.
  static void remember(const tfogobj& o) {
    auto* f = new simulation::tfogobj;
    f->typ = o.typ;
    f->x = o.x;
    f->y = o.y;
    f->view = o;
    simulation::fogobjs[simulation::nfogobj++] = f;
  }
  // Deletes what remember allocated and sets the count to 0. With an empty memory it does nothing,
  // so both SetUp and TearDown may call it.
  static void forget_fog() {
    for (std::int32_t i = 0; i < simulation::nfogobj; ++i) {
      delete simulation::fogobjs[i];
      simulation::fogobjs[i] = nullptr;
    }
    simulation::nfogobj = 0;
  }

  // The interface's picked artefact use comes from the view.
  zarn_testing::RecordingView view_;
  std::int32_t next_number_ = 100;
};

// One row of the rule table. make returns the asking unit first and the target second, and runs
// when its row is reached, so globals it sets are in place for that row's call.
struct UnitCase {
  const char* name;
  TCommands command;
  bool TestAtt;
  bool Add;
  bool expected;
  std::function<std::pair<TKQUnit*, TKQUnit*>(CommandsTest&)> make;
};

TEST_F(CommandsTest, AcceptsCommandsOnUnitsByTheRuleTable) {
  using P = std::pair<TKQUnit*, TKQUnit*>;
  // The target sits in a bunker of his own side. Two rows use this set-up with the same command,
  // and Add alone turns the refusal into acceptance.
  auto in_bunker = [](CommandsTest& t) {
    TKQHuman* h = t.man(class_soldier, 2);
    h->jeuvnitr = t.house(b_bunker, 2);
    return P{t.man(class_soldier, 1), h};
  };
  // A damaged vehicle of side 2 before a mechanic of side 1: TestAtt decides, with repair accepted
  // when it is false and refused when it is true.
  auto enemy_wreck = [](CommandsTest& t) {
    TKQVehicle* v = t.car(2);
    v->health = 400;
    return P{t.man(class_mechanic, 1), v};
  };
  auto engineer_with_oil_to_store = [](std::uint8_t side) {
    // The inner lambda runs after the outer one has returned, so side is captured by value; a
    // reference would dangle by then.
    return [side](CommandsTest& t) {
      TKQHuman* e = t.man(class_engineer, 1);
      e->conese = 2;
      return P{e, t.house(b_depot, side)};
    };
  };
  // type goes to CrateType and stav1 tells whether the crate may be taken: type 4 is refused with
  // 0 and accepted with 1.
  auto engineer_to_crate = [](std::uint8_t type, std::int32_t stav1) {
    return [type, stav1](CommandsTest& t) {
      TKQUnit* c = t.crate(type);
      c->stav1 = stav1;
      return P{t.man(class_engineer, 1), c};
    };
  };
  // Picks slot 7 in the view and writes the mode into that slot for side 1, so both must name the
  // same index. kind 1 makes a person, 2 a vehicle and other values a depot: artefact(12, 2, 3)
  // aims mode 12 at an enemy depot.
  auto artefact = [](std::int16_t mode, std::uint8_t target_side, int kind) {
    return [=](CommandsTest& t) {
      t.view_.artefact_icon = 7;
      artifact_use[1][7].state = mode;
      // The casts give all branches one pointer type; pointers to different derived classes have
      // no common type for the conditional operator.
      TKQUnit* target = kind == 1 ? static_cast<TKQUnit*>(t.man(class_soldier, target_side))
                        : kind == 2 ? static_cast<TKQUnit*>(t.car(target_side))
                                    : static_cast<TKQUnit*>(t.house(b_depot, target_side));
      return P{t.man(class_scientist, 1), target};
    };
  };
  // The base matters for a lab but not for a depot: capture of an enemy lab works with base 0 and
  // fails with base 1, while the enemy depot is taken even with base 1.
  auto engineer_on = [](std::int32_t kind, std::uint8_t side, std::int16_t base) {
    return [=](CommandsTest& t) {
      TKQBuilding* b = t.house(kind, side);
      b->base = base;
      return P{t.man(class_engineer, 1), b};
    };
  };
  // Puts a mechanic into the tower from both ends, since the link is stored twice: jeuvnitr on the
  // person, and nuvnitr with uvnitr, whose entries count from 1, on the building. asker 0 stands
  // for no unit, 1 for a friendly vehicle, 2 for an enemy one and 3 for a person.
  auto tower_link = [](int asker) {
    return [asker](CommandsTest& t) {
      TKQBuilding* tower = t.house(b_control_tower, 1);
      TKQHuman* m = t.man(class_mechanic, 1);
      m->jeuvnitr = tower;
      m->skills[3] = 3;
      tower->nuvnitr = 1;
      tower->uvnitr[1] = m;
      TKQUnit* unit = asker == 0 ? nullptr
                      : asker == 1 ? static_cast<TKQUnit*>(t.car(1))
                      : asker == 2 ? static_cast<TKQUnit*>(t.car(2))
                                   : static_cast<TKQUnit*>(t.man(class_soldier, 1));
      return P{unit, tower};
    };
  };
  // Neighbouring rows often share a set-up and change one flag, side or mode, so a failure points
  // at the rule that moved. Dropping the friend test does not open an enemy store: unloading there
  // is refused with TestAtt false as well.
  const UnitCase cases[] = {
      {"link of a nil unit to a tower with a free driver", com_link, true, false, true, tower_link(0)},
      {"link of a friendly vehicle", com_link, true, false, true, tower_link(1)},
      {"link of an enemy vehicle", com_link, true, false, false, tower_link(2)},
      {"link of an enemy vehicle without friend test", com_link, false, false, true, tower_link(2)},
      {"link of a person", com_link, true, false, false, tower_link(3)},
      {"attack on a person in a bunker", com_attack, true, false, false, in_bunker},
      {"attack on a person in a bunker with Add", com_attack, true, true, true, in_bunker},
      {"repair of an enemy vehicle without friend test", com_repair, false, false, true, enemy_wreck},
      {"repair of an enemy vehicle with friend test", com_repair, true, false, false, enemy_wreck},
      {"unload into a friendly store", com_unload, true, false, true, engineer_with_oil_to_store(1)},
      {"unload into an enemy store without friend test", com_unload, false, false, false,
       engineer_with_oil_to_store(2)},
      {"multi transport from an enemy store without friend test", com_transport_multi, false, false, false,
       engineer_with_oil_to_store(2)},
      {"multi transport from a friendly store", com_transport_multi, true, false, true,
       engineer_with_oil_to_store(1)},
      {"oil transport from an oil crate", com_transport_oil, true, false, true, engineer_to_crate(2, 0)},
      {"cans transport from an oil crate", com_transport_cans, true, false, false, engineer_to_crate(2, 0)},
      {"take an artefact crate not yet free", com_take, true, false, false, engineer_to_crate(4, 0)},
      {"take an artefact crate set free", com_take, true, false, true, engineer_to_crate(4, 1)},
      {"artefact on enemy person, mode 12", com_UseArtefact, true, false, true, artefact(12, 2, 1)},
      {"artefact on enemy building, mode 12", com_UseArtefact, true, false, true, artefact(12, 2, 3)},
      {"artefact on friend, mode 12", com_UseArtefact, true, false, false, artefact(12, 1, 1)},
      {"artefact on enemy vehicle, mode 13", com_UseArtefact, true, false, false, artefact(13, 2, 2)},
      {"artefact on friendly vehicle, mode 10", com_UseArtefact, true, false, true, artefact(10, 1, 2)},
      {"artefact on any unit, mode 4", com_UseArtefact, true, false, true, artefact(4, 2, 3)},
      {"artefact on a person, mode 5", com_UseArtefact, true, false, false, artefact(5, 2, 1)},
      {"artefact on a hex mode aimed at a unit", com_UseArtefact, true, false, false, artefact(3, 2, 1)},
      {"capture of an enemy depot", com_capture_building, true, false, true, engineer_on(b_depot, 2, 1)},
      {"capture of an enemy lab outside a base", com_capture_building, true, false, true,
       engineer_on(b_lab, 2, 0)},
      {"capture of an enemy lab of a base", com_capture_building, true, false, false,
       engineer_on(b_lab, 2, 1)},
      {"capture of an own depot", com_capture_building, true, false, false, engineer_on(b_depot, 1, 0)},
      {"dismantle by an engineer", com_Dismantle, true, false, true, engineer_on(b_lab, 1, 0)},
      {"space shifting on a building", com_SpaceShifting, true, false, false, engineer_on(b_lab, 1, 0)},
      {"space shifting on a vehicle", com_SpaceShifting, true, false, true,
       [](CommandsTest& t) { return P{t.man(class_scientist, 1), t.car(2)}; }},
      {"recycle in a factory", com_Recycle, true, false, true,
       [](CommandsTest& t) { return P{t.car(1), t.house(b_factory, 1)}; }},
      {"recycle in a factory under construction", com_Recycle, true, false, false,
       [](CommandsTest& t) {
         TKQBuilding* f = t.house(b_factory, 1);
         // Same vehicle and factory as in the row above; being under construction is the sole
         // difference and makes recycling impossible.
         f->activity = act_build;
         return P{t.car(1), f};
       }},
      {"command on an unplaced target", com_move, true, false, false,
       [](CommandsTest& t) {
         TKQHuman* h = t.man(class_soldier, 1);
         h->placed = false;
         return P{t.man(class_soldier, 1), h};
       }},
      {"command on the unit itself", com_move, true, false, false,
       [](CommandsTest& t) {
         TKQHuman* h = t.man(class_soldier, 1);
         return P{h, h};
       }},
      {"command without a rule", com_CenterOnUnit, true, false, false,
       [](CommandsTest& t) { return P{t.man(class_soldier, 1), t.man(class_soldier, 1)}; }},
      {"link of a nil unit to a target without drivers", com_link, true, false, false,
       [](CommandsTest& t) { return P{nullptr, t.house(b_lab, 1)}; }},
  };
  for (const UnitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the artefact modes before make runs, or a mode set by an earlier row would still be
    // in slot 7.
    artifact_use = {};
    auto [unit, target] = c.make(*this);
    EXPECT_EQ(UnitCanProcessCommand(unit, target, c.command, c.TestAtt, c.Add), c.expected);
  }
}

// Column 8 holds one situation per row: free at y = 4, a tree at 5, an oil crate at 6 and an
// unseen hex at 7.
TEST_F(CommandsTest, AcceptsCommandsOnHexes) {
  TKQHuman* soldier = man(class_soldier, 1);
  TKQHuman* engineer = man(class_engineer, 1);
  // Static, so the object outlives the map that points to it. sada 5 selects the definition that
  // the next line marks as destroyable, which the hidden camera case depends on.
  static tprekazka tree;
  tree.sada = 5;
  defenviroments.enviroments[5].destroy = true;
  hexes[5][8].prek = &tree;
  TKQUnit* oil = crate(2);
  hexes[6][8].jedn = oil;
  hexes[7][8].jakvidet[1] = -1;
  struct HexCase {
    const char* name;
    TKQUnit* unit;
    std::int32_t x, y;
    TCommands command;
    bool expected;
  };
  // An accepted command does not prove that the hex is on the map: time shifting is allowed at
  // (-1, -1), whereas a move to (-3, 500) is refused.
  const HexCase cases[] = {
      {"move to a free hex", soldier, 8, 4, com_move, true},
      {"move onto a tree", soldier, 8, 5, com_move, false},
      {"move off the map", soldier, -3, 500, com_move, false},
      {"ground attack on a seen hex", soldier, 8, 4, com_AttackGround, true},
      {"ground attack on an unseen hex", soldier, 8, 7, com_AttackGround, false},
      {"hidden camera on a destroyable object", soldier, 8, 5, com_PlaceHiddenCamera, true},
      {"hidden camera on bare ground", soldier, 8, 4, com_PlaceHiddenCamera, false},
      {"oil transport from an oil crate", engineer, 8, 6, com_transport_oil, true},
      {"veverovo transport from an oil crate", engineer, 8, 6, com_transport_vev, false},
      {"multi transport by a soldier", soldier, 8, 6, com_transport_multi, false},
      {"teleport exit by a soldier", soldier, 8, 4, com_PlaceTeleportExit, false},
      {"time shifting anywhere", soldier, -1, -1, com_TimeShifting, true},
      {"artefact on a hex without the mode", soldier, 8, 4, com_UseArtefact, false},
  };
  for (const HexCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The call takes the coordinates by reference and may move them, so it gets copies and the
    // const table stays as written.
    std::int32_t x = c.x, y = c.y;
    EXPECT_EQ(UnitCanProcessCommand(c.unit, nullptr, x, y, c.command, true, false), c.expected);
  }
  // The same hex that refused the artefact in the last row accepts it once the picked slot holds
  // the art_place mode.
  view_.artefact_icon = 2;
  artifact_use[1][2].state = art_place;
  std::int32_t x = 8, y = 4;
  EXPECT_TRUE(UnitCanProcessCommand(soldier, nullptr, x, y, com_UseArtefact, true, false));
  hexes[5][8].prek = nullptr;
  hexes[6][8].jedn = nullptr;
}

// Remembered buildings are found by any hex of their shape, and the caller's coordinates are then
// moved to the anchor.
TEST_F(CommandsTest, FogBuildingCommandsMoveTheHexToTheAnchor) {
  static thexshape shape;
  shape.count = 3;
  // Points are offsets from the anchor: with the object at (10, 10) they cover (10, 10), (11, 10)
  // and (11, 11), the three hexes flagged below.
  shape.points = {{0, 0}, {1, 0}, {1, 1}};
  TKQBuilding* remembered = building(b_depot, 2);
  remember({1, 10, 10, &shape, remembered});
  for (auto [x, y] : {std::pair{10, 10}, std::pair{11, 10}, std::pair{11, 11}}) hexes[y][x].any_fog_obj = true;
  TKQHuman* soldier = man(class_soldier, 1);
  std::int32_t x = 11, y = 11;
  EXPECT_TRUE(UnitCanProcessCommand(soldier, nullptr, x, y, com_AttackFogBuilding, true, false));
  EXPECT_EQ(std::pair(x, y), std::pair(10, 10));
  // The previous call rewrote x and y to (10, 10), so the click is set again to test that
  // GetDefaultCommand moves it as well.
  x = 11, y = 11;
  EXPECT_EQ(GetDefaultCommand(man(class_engineer, 1), nullptr, x, y, false), com_CaptureFogBuilding);
  EXPECT_EQ(std::pair(x, y), std::pair(10, 10));
  // A friendly remembered building is no attack target.
  remembered->strana = 1;
  x = 11, y = 10;
  EXPECT_FALSE(UnitCanProcessCommand(soldier, nullptr, x, y, com_AttackFogBuilding, true, false));
  // A hex off the shape, and one off the map, answer no.
  x = 12, y = 10;
  EXPECT_FALSE(ExistEnemyFogObjectAtPos(x, y, 1, 1));
  x = -5, y = 900;
  // The coordinates must be checked against the map before hexes is read, as [900][-5] lies far
  // outside the array.
  EXPECT_FALSE(ExistEnemyFogObjectAtPos(x, y, 1, 1));
  EXPECT_FALSE(ExistFogObjectForCaptureAtPos(x, y, 1));
  // A remembered crate under the click of a carrier means taking it.
  remember({2, 4, 4, nullptr, nullptr});
  hexes[4][4].any_fog_obj = true;
  x = 4, y = 4;
  EXPECT_EQ(GetDefaultCommand(man(class_engineer, 1), nullptr, x, y, false), com_take);
  EXPECT_TRUE(ExistEnemyFogObjectAtPos(x, y, 2, 1));
}

// Walks down the order in which a right-click is decided, changing one property at a time between
// calls.
TEST_F(CommandsTest, DefaultCommandFollowsThePriorityOrder) {
  // An engineer's click on an enemy building he can capture means entering it.
  TKQHuman* engineer = man(class_engineer, 1);
  TKQBuilding* enemy_depot = house(b_depot, 2);
  defbuildings.buildings[kindDef(b_depot)].humans = 6;
  EXPECT_EQ(GetDefaultCommand(engineer, enemy_depot, false), com_enter_building);

  // A damaged friendly building he may also enter: enter, unless nearly down.
  TKQBuilding* own_depot = house(b_depot, 1);
  own_depot->maxhealth = 1000;
  // At 600 of 1000 the engineer enters; at 200 of 1000, below, repair comes first. The limit lies
  // somewhere between the two.
  own_depot->health = 600;
  EXPECT_EQ(GetDefaultCommand(engineer, own_depot, false), com_enter_building);
  own_depot->health = 200;
  EXPECT_EQ(GetDefaultCommand(engineer, own_depot, false), com_repair_building);

  // An invisible enemy: forced move before anything else.
  TKQHuman* ghost = man(class_soldier, 2);
  ghost->activity = act_invisible;
  ghost->cincilx = 1;
  // Confirms that activity and cincilx together make the unit invisible; otherwise the next call
  // would test an ordinary enemy, who is attacked.
  ASSERT_TRUE(Unit_is_invisible(*ghost));
  EXPECT_EQ(GetDefaultCommand(man(class_soldier, 1), ghost, false), com_force_move);
  ghost->strana = 1;
  EXPECT_EQ(GetDefaultCommand(man(class_soldier, 1), ghost, false), com_move);

  // Plain enemies are attacked; a friend is walked to; a person inside is left alone.
  TKQHuman* soldier = man(class_soldier, 1);
  EXPECT_EQ(GetDefaultCommand(soldier, man(class_soldier, 2), false), com_attack);
  EXPECT_EQ(GetDefaultCommand(soldier, man(class_soldier, 1), false), com_move);
  TKQHuman* sitting = man(class_soldier, 1);
  sitting->jeuvnitr = own_depot;
  EXPECT_EQ(GetDefaultCommand(soldier, sitting, false), com_none);

  // Oneself, nullptr and unplaced units.
  EXPECT_EQ(GetDefaultCommand(soldier, soldier, false), com_none);
  EXPECT_EQ(GetDefaultCommand(nullptr, soldier, false), com_none);
  // Built without placed(), so he is off the map. As the acting unit he gets no command, but as a
  // target he still yields a move, although UnitCanProcessCommand refuses an unplaced target.
  TKQHuman* away = person(class_soldier, 1);
  EXPECT_EQ(GetDefaultCommand(away, soldier, false), com_none);
  EXPECT_EQ(GetDefaultCommand(soldier, away, false), com_move);
  EXPECT_EQ(GetDefaultCommand(own_depot, nullptr, false), com_none);
  // Without a target a building has a default command only when someone is inside; raising the
  // count is enough, with no entry in uvnitr.
  own_depot->nuvnitr = 1;
  EXPECT_EQ(GetDefaultCommand(own_depot, nullptr, false), com_move);
}

}  // namespace
}  // namespace predicates_test
