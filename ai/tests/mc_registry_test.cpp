// The registry commander: its options, the refresh period, how long enemies
// stay registered, what it reports, the closing of its children and its
// save block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/umc.h"
#include "ai/umc_attack.h"
#include "ai/umc_defend.h"
#include "ai/umc_patrol.h"
#include "ai/umc_registry.h"
#include "foundation/exception.h"
#include "foundation/usaveloadutils.h"
#include "script/velm_events.h"
#include "testing/recording_events.h"
#include "testing/test_world.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/umikroactions_place.h"
#include "world/upredicates.h"

namespace {

using namespace ai;
using world::TKQUnit;

// A script list of options: bare numbers and [option, value...] lists.
struct Options {
  // Owns the whole list. Nodes are added through `end`, while the destructor passes only `head` to
  // plist_destroy, so each new node must be linked into the chain that starts here.
  tlist* head = nullptr;
  // Points at the last outer node and owns nothing. It is null exactly while the list is empty,
  // which is how `pair` decides between setting `head` and linking after the last node.
  tlist* end = nullptr;
  Options() = default;
  // Takes over the nodes and empties the source, so that only one destructor frees them. Copying
  // is deleted for the same reason. The builder methods return an lvalue reference, so a chain
  // built on a temporary needs std::move before this constructor can take it.
  Options(Options&& o) noexcept : head(o.head), end(o.end) { o.head = o.end = nullptr; }
  Options(const Options&) = delete;
  Options& operator=(const Options&) = delete;
  Options& flag(std::int32_t n) {
    add_int_at_end(head, end, n);
    return *this;
  }
  Options& pair(std::initializer_list<std::int32_t> values) {
    // Builds the inner list first, with its own tail pointer `e`, and only then links the finished
    // node into the outer list. The count is stored by hand because the inner nodes are appended
    // to `listval` directly.
    tlist* node = new tlist;
    node->value.typ = vk_list;
    tlist* e = nullptr;
    for (std::int32_t x : values) add_int_at_end(node->value.listval, e, x);
    node->value.listcount = std::int32_t(values.size());
    (end != nullptr ? end->next : head) = node;
    end = node;
    return *this;
  }
  // [option, [values...]]
  Options& with_list(std::int32_t option, std::initializer_list<std::int32_t> values) {
    // `pair({option})` leaves `end` on the new outer node, whose list holds just the option
    // number. The value list can therefore be hung behind that single element, and the count goes
    // from 1 to 2. For {20, 20, 2} under option n the result is [n, [20, 20, 2]].
    pair({option});
    tlist* inner = new tlist;
    inner->value.typ = vk_list;
    tlist* e = nullptr;
    for (std::int32_t x : values) add_int_at_end(inner->value.listval, e, x);
    inner->value.listcount = std::int32_t(values.size());
    end->value.listval->next = inner;
    end->value.listcount = 2;
    return *this;
  }
  ~Options() { plist_destroy(head); }
};

// Fixture for tests that drive registries through Mc_tick in a small world. The commander table,
// the attitudes and the save utilities are globals, so they are set up again around each test.
// Most units in these tests belong to side 1, the registry's side, or to side 2, its enemy.
class McRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::assertions_enabled = true;
    foundation::usaveloadutils_reset();
    // Makes sides 0 to 8 friends of themselves and enemies of all others. Without this the units
    // of side 2 need not count as enemies of side 1, and the expected counts would depend on
    // whatever the table held before.
    for (std::int32_t a = 0; a <= 8; ++a)
      for (std::int32_t b = 0; b <= 8; ++b)
        world::attitudes[a][b] = a == b ? world::attitude_friend : world::attitude_enemy;
  }
  // Runs before the members are destroyed, so the commanders are closed while the world and its
  // units still exist. init_mc then leaves a fresh table for the next test.
  void TearDown() override {
    destroy_mcs();
    init_mc();
    foundation::usaveloadutils_reset();
  }

  // An enemy of side 1 that side 1 sees.
  world::TKQHuman* enemy(std::int32_t x, std::int32_t y) {
    // The unit is created for side 2, then marked as seen. The sight counter is indexed by the fog
    // side that side 1 maps to, not by the side number itself.
    world::TKQHuman* h = world_.human(2, x, y, 1, 0, false);
    h->kdokolikvidi[world::side_fog[1]] = 1;
    return h;
  }
  // Moves a unit along its row; the move forgets who saw it.
  static void relocate(TKQUnit* u, std::int32_t x, bool seen) {
    // The unit has to leave the map while `xs` still holds its old column, and goes back only once
    // the new one is set. Changing `xs` first would make the removal work on the wrong hex.
    simulation::remove_unit(u, 0);
    u->xs = x;
    simulation::place_unit(u, 0);
    u->kdokolikvidi[world::side_fog[1]] = seen ? 1 : 0;
  }
  // Takes the unit out of play without destroying it. The world lives for a whole test, so a loop
  // over cases has to clear its units away or they would be counted in the next case.
  static void unplace(TKQUnit* u) {
    simulation::remove_unit(u, 0);
    u->placed = false;
  }
  // The low eight bits of a commander id are its slot in the table: id 259 is slot 3, since 259 -
  // 256 = 3. The slot must hold a registry, because its `reg` pointer is followed unchecked.
  static TMcReg& rec(std::int32_t id) { return *mc[std::size_t(id & 255)].reg; }
  // Runs `n` commander ticks; the registered counts after each refresh.
  static std::vector<std::int32_t> refreshes(std::int32_t id, std::int32_t ticks) {
    std::vector<std::int32_t> out;
    for (std::int32_t i = 0; i < ticks; ++i) {
      Mc_tick();
      // A refresh sets the index back to 1, and the ticks between refreshes count it up. Reading 1
      // straight after a tick therefore means that this very tick refreshed.
      if (rec(id).refresh_index == 1) out.push_back(rec(id).nregunits);
    }
    return out;
  }

  zarn_testing::TestWorld world_{{.width = 40, .height = 30, .movement = false, .running = false}};
  zarn_testing::RecordingEvents events_;
};

TEST_F(McRegistryTest, OptionsSetFieldsAndIgnoreTheMalformed) {
  struct Case {
    const char* name;
    Options options;
    std::int32_t refresh, stops, leaves;
    bool ignore_fog, only_important, buildings;
  };
  // The cases are pushed one at a time because Case holds an Options, which can only be moved. A
  // braced initializer for the vector would have to copy its elements.
  std::vector<Case> cases;
  // The numbers are the refresh period, the time kept after an attack stops and the time kept
  // after leaving an area. The defaults 105 and 70 are three and two periods of 35 ticks.
  cases.push_back({"defaults", Options{}, 35, 105, 70, false, false, false});
  cases.push_back({"periods and times", std::move(Options{}.pair({1, 10}).pair({5, 40}).pair({6, 20})), 10, 40, 20,
                   false, false, false});
  cases.push_back({"bare flags set", std::move(Options{}.flag(7).flag(8).flag(9)), 35, 105, 70, true, true, true});
  cases.push_back({"minus seven clears", std::move(Options{}.flag(7).flag(-7)), 35, 105, 70, false, false, false});
  cases.push_back({"a list [7, 1] is not a flag", std::move(Options{}.pair({7, 1}).pair({9, 1})), 35, 105, 70, false,
                   false, false});
  cases.push_back({"an option without its value", std::move(Options{}.pair({1}).pair({5})), 35, 105, 70, false,
                   false, false});
  cases.push_back({"unknown numbers", std::move(Options{}.flag(3).flag(11).pair({11, 4}).pair({0, 4})), 35, 105, 70,
                   false, false, false});
  // A period of 0 is raised to 1, so the registry refreshes on each tick.
  cases.push_back({"a period below one tick is one tick", std::move(Options{}.pair({1, 0})), 1, 105, 70, false,
                   false, false});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::int32_t id = builtin_McRegistry(1, c.options.head);
    const TMcReg& r = rec(id);
    EXPECT_EQ(mc[std::size_t(id & 255)].typ, mc_registry);
    EXPECT_EQ(mc[std::size_t(id & 255)].prior, -128);
    EXPECT_EQ(r.refresh_time, c.refresh);
    EXPECT_EQ(r.refresh_index, c.refresh);  // the first tick refreshes
    EXPECT_EQ(r.expire_stops_to_attack, c.stops);
    EXPECT_EQ(r.expire_leaves_area, c.leaves);
    EXPECT_EQ(r.ignore_fog, c.ignore_fog);
    EXPECT_EQ(r.only_important, c.only_important);
    EXPECT_EQ(r.buildings, c.buildings);
    close_mc(id);
  }
}

TEST_F(McRegistryTest, AreasAndUnitListsFromOptions) {
  Options o;
  o.with_list(mc_reg_area_to_guard, {10, 12, 3}).pair({mc_reg_area_to_protect, 4});
  o.with_list(mc_reg_units_to_protect, {5, 6, 7}).with_list(mc_reg_units_to_guard, {9});
  const std::int32_t id = builtin_McRegistry(2, o.head);
  // A reference into the live commander, so the checks after the option change below read the new
  // values without fetching the record again.
  const TMcReg& r = rec(id);
  EXPECT_EQ(r.side, 2);
  // The form of the value picks the kind of area: the list [10, 12, 3] becomes a circle of radius
  // 3, while the bare number 4 names area 4 of the map.
  EXPECT_EQ(r.area_to_guard.typ, areadef_circle);
  EXPECT_EQ(r.area_to_guard.r, 3);
  EXPECT_EQ(r.area_to_protect.typ, areadef_area);
  EXPECT_EQ(r.area_to_protect.ar, 4);
  EXPECT_EQ(r.units_to_protect.n, 3);
  EXPECT_EQ(r.units_to_guard.n, 1);
  Options again;
  again.with_list(mc_reg_units_to_protect, {8});  // replaces the list
  EXPECT_TRUE(builtin_McRegistryChangeOptions(id, again.head));
  EXPECT_EQ(r.units_to_protect.n, 1);
  // Unit lists are filled from index 1, so the only entry of the new list is `items[1]`.
  EXPECT_EQ(r.units_to_protect.items[1], 8);
  // id + 256 has the same low eight bits and so reaches the same slot, but it is not the id stored
  // there. The call must compare the whole id and return false, or an old id could change a newer
  // commander.
  EXPECT_FALSE(builtin_McRegistryChangeOptions(id + 256, again.head));
  EXPECT_THROW(builtin_McRegistry(9, nullptr), foundation::Exception);
}

// With the default period of 35 the refreshes fall on ticks 1, 1 + 35 = 36 and 36 + 35 = 71. The
// next would be tick 106, beyond the 80 ticks run here.
TEST_F(McRegistryTest, RefreshesOnItsFirstTickThenEveryPeriod) {
  const std::int32_t id = builtin_McRegistry(1, nullptr);
  std::vector<std::int32_t> at;
  for (std::int32_t tick = 1; tick <= 80; ++tick) {
    Mc_tick();
    if (rec(id).refresh_index == 1) at.push_back(tick);
  }
  EXPECT_EQ(at, (std::vector<std::int32_t>{1, 36, 71}));
}

TEST_F(McRegistryTest, LoweredPeriodBelowTheCountStillRefreshes) {
  const std::int32_t id = builtin_McRegistry(1, nullptr);
  for (int i = 0; i < 21; ++i) Mc_tick();  // refreshed at 1, count now 21
  ASSERT_EQ(rec(id).refresh_index, 21);
  Options o;
  o.pair({mc_reg_refresh_time, 10});
  builtin_McRegistryChangeOptions(id, o.head);
  // The count stands at 21 and the period is now 10, so the count has already passed it. This tick
  // must refresh at once; a check for equality with the period would go on counting upwards past
  // it.
  Mc_tick();
  EXPECT_EQ(rec(id).refresh_index, 1);
  std::vector<std::int32_t> at;
  for (std::int32_t tick = 1; tick <= 25; ++tick) {
    Mc_tick();
    if (rec(id).refresh_index == 1) at.push_back(tick);
  }
  EXPECT_EQ(at, (std::vector<std::int32_t>{10, 20}));
}

// Follows one enemy over four refreshes after its reason for being registered has ended. An
// attacker gets 105 ticks, and each refresh takes off 35: 70 at tick 36, 35 at tick 71 and 0 at
// tick 106, when it is dropped. One seen in the guarded area starts with 70, so it is gone by tick
// 71.
TEST_F(McRegistryTest, HowLongEnemiesStayRegistered) {
  struct Case {
    const char* name;
    bool attacks_protected, in_guarded_area, seen;
    std::vector<std::int32_t> counts;  // at the refreshes of ticks 1, 36, 71, 106
  } cases[] = {
      {"attacker of a protected unit: two more refreshes", true, false, true, {1, 1, 1, 0}},
      {"in a guarded area: one more refresh", false, true, true, {1, 1, 0, 0}},
      {"doing neither", false, false, true, {0, 0, 0, 0}},
      {"unseen attacker", true, false, false, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world::TKQHuman* own = world_.human(1, 5, 5, 1, 0, false);
    world::TKQHuman* e = enemy(20, 20);
    if (!c.seen) e->kdokolikvidi[world::side_fog[1]] = 0;
    Options o;
    // Both reasons for registering are offered in each case, so the outcome depends only on what
    // the enemy does. It starts in the centre of the guarded circle and is moved to column 30 when
    // the case wants it outside.
    o.with_list(mc_reg_units_to_protect, {own->cislo}).with_list(mc_reg_area_to_guard, {20, 20, 2});
    const std::int32_t id = builtin_McRegistry(1, o.head);
    if (c.attacks_protected) e->AttackTarget = own;
    if (!c.in_guarded_area) relocate(e, 30, c.seen);
    Mc_tick();
    // What it did stops after the first refresh.
    e->AttackTarget = nullptr;
    relocate(e, 35, c.seen);
    // The refresh of tick 1 has already run, so its count is taken directly. The 105 further ticks
    // bring the refreshes of ticks 36, 71 and 106, which gives four counts in all.
    std::vector<std::int32_t> counts{rec(id).nregunits};
    for (std::int32_t n : refreshes(id, 105)) counts.push_back(n);
    EXPECT_EQ(counts, c.counts);
    close_mc(id);
    unplace(e);
    unplace(own);
  }
}

TEST_F(McRegistryTest, WhatCountsAsAnEnemy) {
  world::TKQHuman* own = world_.human(1, 5, 5, 1, 0, false);
  own->kdokolikvidi[world::side_fog[1]] = 1;
  world::TKQHuman* unplaced = world_.human(2, 0, 0, 1, 0, false);
  unplaced->kdokolikvidi[world::side_fog[1]] = 1;
  world::TKQHuman* asleep = enemy(21, 20);
  asleep->Slept = 5;
  world::TKQHuman* fighter = enemy(22, 20);
  world::TKQHuman* hidden = world_.human(2, 23, 20, 1, 0, false);  // unseen
  Options o;
  // All five units are listed, so each fails or passes by its own state alone: own side, not on
  // the map, asleep, awake and seen, or unseen.
  o.with_list(mc_reg_units_to_guard, {own->cislo, unplaced->cislo, asleep->cislo, fighter->cislo, hidden->cislo});
  const std::int32_t id = builtin_McRegistry(1, o.head);
  Mc_tick();
  ASSERT_EQ(rec(id).nregunits, 1);
  EXPECT_EQ(rec(id).regunits[0], fighter->cislo);
  // Without the fog every enemy counts, in unit-number order.
  Options no_fog;
  // The period of 1 makes the next tick refresh, instead of waiting for the rest of the 35 ticks.
  no_fog.flag(mc_reg_ignore_fog).pair({mc_reg_refresh_time, 1});
  builtin_McRegistryChangeOptions(id, no_fog.head);
  Mc_tick();
  ASSERT_EQ(rec(id).nregunits, 2);
  EXPECT_EQ(rec(id).regunits[0], fighter->cislo);
  EXPECT_EQ(rec(id).regunits[1], hidden->cislo);
}

TEST_F(McRegistryTest, ReportsCountAndStrengthWhenTheyChange) {
  struct Case {
    const char* name;
    bool only_important;
    std::int32_t before, after;
    bool told;
  } cases[] = {
      {"3 to 5", false, 3, 5, true},
      {"3 to 5, only important", true, 3, 5, false},
      {"0 to 1, only important", true, 0, 1, true},
      {"2 to 0, only important", true, 2, 0, true},
      {"2 to 2", false, 2, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Options o;
    // Kept one period after leaving the area, so that leaving counts at the next refresh.
    o.flag(mc_reg_ignore_fog).pair({mc_reg_refresh_time, 1}).pair({mc_reg_expire_leaves_area, 1});
    o.with_list(mc_reg_area_to_guard, {20, 20, 5});
    if (c.only_important) o.flag(mc_reg_only_important);
    const std::int32_t id = builtin_McRegistry(1, o.head);
    std::vector<world::TKQHuman*> in;
    for (std::int32_t i = 0; i < 5; ++i) in.push_back(world_.human(2, 0, 0, 1, 0, false));
    // Puts the first n units inside the guarded circle, at columns 18 to 22 of row 20, and the
    // others far off in row 2. The map is updated in the same order as in `relocate`; units not
    // yet placed skip the removal.
    const auto show = [&](std::int32_t n) {
      for (std::int32_t i = 0; i < 5; ++i) {
        if (in[std::size_t(i)]->placed) simulation::remove_unit(in[std::size_t(i)], 0);
        in[std::size_t(i)]->xs = i < n ? 18 + i : 2 + i;
        in[std::size_t(i)]->ys = i < n ? 20 : 2;
        in[std::size_t(i)]->placed = true;
        simulation::place_unit(in[std::size_t(i)], 0);
      }
    };
    show(c.before);
    Mc_tick();
    // Drops the report caused by the first count, so that only the change from `before` to `after`
    // is judged.
    events_.clear();
    show(c.after);
    Mc_tick();
    EXPECT_EQ(rec(id).nregunits, c.after);
    tsila expected;
    for (std::int32_t i = 0; i < c.after; ++i) pridej_silu_jednotky(expected, *in[std::size_t(i)]);
    EXPECT_EQ(rec(id).strength.c, expected.c);
    // The event carries the registry id, the new count and the new strength. With only_important
    // set, 3 to 5 stays silent, while 0 to 1 and 2 to 0 are told because the count leaves or
    // reaches zero.
    EXPECT_EQ(events_.has({script::SE_McRegistryResultChanges, id, c.after, expected.c}), c.told);
    // `has` would accept a repeated report, so the number of events is checked as well.
    EXPECT_EQ(events_.count(script::SE_McRegistryResultChanges), c.told ? 1u : 0u);
    close_mc(id);
    for (auto* h : in) unplace(h);
  }
}

TEST_F(McRegistryTest, ClosingARegistryClosesItsChildren) {
  const std::int32_t reg = builtin_McRegistry(1, nullptr);
  const std::int32_t other = builtin_McRegistry(1, nullptr);
  std::vector<std::int32_t> children;
  for (std::uint8_t typ : {mc_defend, mc_attack, mc_patrol, mc_defend}) {
    // The children are put into the table by hand, each with a fresh id and an empty unit list.
    // That avoids their own start-up rules and leaves the link to the registry as the thing under
    // test.
    const std::int32_t id = get_new_mc_id();
    tmc& c = mc[std::size_t(id & 255)];
    c.id = id;
    c.typ = typ;
    mc_un_new(c.units);
    // Three children are already stored when the fourth is made, so only that last one goes under
    // the other registry.
    const std::int32_t under = children.size() == 3 ? other : reg;
    // A generic lambda because the three commander types are set up alike but are different
    // pointer types. Both links are filled: the registry's id and the pointer to its record.
    auto under_reg = [&](auto* p) {
      p->regid = under;
      p->Registry = &rec(under);
      return p;
    };
    if (typ == mc_defend) c.def = under_reg(new TMcDefend());
    if (typ == mc_attack) c.att = under_reg(new TMcAttack());
    if (typ == mc_patrol) c.pat = under_reg(new TMcPatrol());
    children.push_back(id);
  }
  EXPECT_TRUE(close_mc(reg));
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(exist_mc(children[i]));
    EXPECT_TRUE(events_.has({script::SE_McDone, children[i], mc_done_killed_by_reg}));
  }
  EXPECT_TRUE(exist_mc(children[3]));  // under the other registry
  // Exactly three events: one for each closed child, and none for the registry itself.
  EXPECT_EQ(events_.count(script::SE_McDone), 3u);
}

TEST_F(McRegistryTest, SaveBlockRoundTrip) {
  world::TKQHuman* a = enemy(20, 20);
  world::TKQHuman* b = enemy(21, 20);
  Options o;
  o.flag(mc_reg_ignore_fog).flag(mc_reg_buildings).pair({mc_reg_refresh_time, 12});
  o.with_list(mc_reg_area_to_guard, {20, 20, 4}).with_list(mc_reg_units_to_protect, {3, 4});
  o.with_list(mc_reg_units_to_guard, {a->cislo}).pair({mc_reg_expire_stops_to_attack, 50});
  const std::int32_t id = builtin_McRegistry(1, o.head);
  // The first tick refreshes and sets the index to 1, and three more raise it to 4. The saved line
  // is therefore REFRESH_TIME 4 12, the index before the period.
  for (int i = 0; i < 4; ++i) Mc_tick();
  // Set by hand to a value other than zero, so that a load which skipped the field would show.
  rec(id).nMcAttacks = 2;
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary);
    foundation::SaveLoadUtils.bin = binary;
    foundation::openwr_memory(binary ? "r.bin" : "r.txt");
    save_mc_commands();
    foundation::closewr();
    const std::string saved = foundation::stream_output();
    if (!binary) {
      EXPECT_NE(saved.find("REFRESH_TIME 4 12"), std::string::npos) << saved;
      EXPECT_NE(saved.find("DEADUNIT 1 " + std::to_string(a->cislo)), std::string::npos) << saved;
      EXPECT_NE(saved.find("UNITS_TO_PROTECT 2 3 4"), std::string::npos) << saved;
      // The unit numbers come first and their remaining times after them. Both enemies still have
      // the full 70 ticks given at tick 1, because the next refresh is due only at tick 13.
      EXPECT_NE(saved.find("UNITS 2 " + std::to_string(a->cislo) + " " + std::to_string(b->cislo) + " 70 70"),
                std::string::npos)
          << saved;
    }
    // A copy, not a reference: the record itself goes away with destroy_mcs, and the loaded one is
    // compared with these values. The second pass saves what the first one loaded, so errors would
    // add up.
    const TMcReg before = rec(id);
    destroy_mcs();
    init_mc();
    foundation::openrd_memory(binary ? "r.bin" : "r.txt", saved);
    // load_mc_commands starts after the opening keyword, so the caller has to read MC_COMMANDS
    // first.
    ASSERT_EQ(foundation::rdc(), kw_MC_COMMANDS);
    load_mc_commands();
    foundation::closerd();
    ASSERT_TRUE(exist_mc(id));
    const TMcReg& r = rec(id);
    EXPECT_EQ(r.id, id);
    EXPECT_EQ(r.side, 1);
    EXPECT_EQ(r.nMcAttacks, 2);
    EXPECT_EQ(r.refresh_index, before.refresh_index);
    EXPECT_EQ(r.refresh_time, 12);
    EXPECT_EQ(r.area_to_guard.r, 4);
    EXPECT_TRUE(r.ignore_fog);
    EXPECT_TRUE(r.buildings);
    EXPECT_FALSE(r.only_important);
    EXPECT_EQ(r.expire_stops_to_attack, 50);
    EXPECT_EQ(r.units_to_protect.n, 2);
    EXPECT_EQ(r.units_to_guard.n, 1);
    EXPECT_EQ(r.nregunits, 2);
    EXPECT_EQ(r.regtime[std::size_t(b->cislo)], before.regtime[std::size_t(b->cislo)]);
    EXPECT_EQ(r.lastnregunits, before.lastnregunits);
    EXPECT_EQ(r.strength.c, before.strength.c);
  }
}

TEST_F(McRegistryTest, DamagedSaveBlocksAreRefused) {
  // Loads one registry block after a valid header and returns the error message, or a marker text
  // if nothing was thrown. The stream is closed and the table emptied after the catch, so both
  // outcomes leave the next call a clean start.
  const auto load = [](const std::string& specs) -> std::string {
    init_mc();
    foundation::SaveLoadUtils.bin = false;
    foundation::openrd_memory("r.txt", "MC_COMMANDS\nIDENT 1 3\nSPECS\n" + specs);
    std::string error = "(no error)";
    try {
      foundation::rdc();
      load_mc_commands();
    } catch (const foundation::Exception& e) {
      error = e.message();
    }
    foundation::closerd();
    destroy_mcs();
    return error;
  };
  // Three units are announced, which takes three numbers and three times, but only two values
  // follow.
  EXPECT_NE(load("UNITS 3 1 2\n"), "(no error)");
  EXPECT_NE(load("UNITS 1 0 5\n").find("unit number 0"), std::string::npos);
  EXPECT_NE(load("SIDE 12\n").find("registry side"), std::string::npos);
  EXPECT_NE(load("PATH 1\n").find("PATH"), std::string::npos);
  // The block ends before its closing keyword, and the message must name the keyword that was
  // expected.
  EXPECT_NE(load("IDENT 1\n").find("END_OF_SPECS"), std::string::npos);
  // The counter-check: the same header with a complete block loads, so the refusals above come
  // from the damaged lines and not from the header.
  EXPECT_EQ(load("IDENT 1\nEND_OF_SPECS\nLAST\nEND_OF_MC_COMMANDS\n"), "(no error)");
}

}  // namespace
