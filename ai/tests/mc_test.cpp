// The commander table: ids, unit membership, the take pass, the tick order,
// unit events and the save record.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "ai/umc.h"
#include "ai/umc_defend.h"
#include "ai/umc_repair.h"
#include "ai/umc_withdraw.h"
#include "foundation/exception.h"
#include "foundation/usaveloadutils.h"
#include "script/velm_events.h"
#include "simulation/umikrotasks.h"
#include "testing/recording_events.h"
#include "testing/test_world.h"
#include "world/udatstr_units.h"

namespace {

using namespace ai;

// Fixture with 120 blank people and no map. Units are named by their numbers and commanders are
// built directly in the table; since slots are given out from 0 upwards, the tests can write mc[0]
// or mc[1] for the first and second one created.
class McTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The save and load settings are global, such as the binary switch, so they are reset before
    // and after each test.
    foundation::usaveloadutils_reset();
    for (std::int16_t n = 1; n <= 120; ++n) world_.blank<world::TKQHuman>(n);
  }
  void TearDown() override {
    destroy_mcs();
    init_mc();
    foundation::usaveloadutils_reset();
  }

  static world::TKQUnit* U(std::int32_t n) { return world::jednotky[n]; }

  zarn_testing::TestWorld world_{{.width = 0, .movement = false, .running = false}};
  zarn_testing::RecordingEvents events_;

  // The script events with two values the commanders raised.
  std::vector<std::array<std::int32_t, 3>> two_value_events() const {
    // An entry of size 3 is the event code and its two values; events of other lengths are left
    // out.
    std::vector<std::array<std::int32_t, 3>> r;
    for (const auto& e : events_.raised)
      if (e.size() == 3) r.push_back({e[0], e[1], e[2]});
    return r;
  }

  // A commander of the kind with the units given to it; its id.
  static std::int32_t create(std::uint8_t typ, std::int8_t prior, std::initializer_list<std::int32_t> units = {}) {
    // A free slot is required here. With the table full the id would be -1, and masking that would
    // address slot 255.
    const std::int32_t id = get_new_mc_id();
    tmc& c = mc[std::size_t(id & 255)];
    // The id and priority must be in the record before make_units runs, because it weighs this
    // commander against the present holder of each unit.
    c.id = id;
    c.typ = typ;
    c.prior = prior;
    tlist* l = nullptr;
    tlist* end = nullptr;
    for (std::int32_t u : units) add_int_at_end(l, end, u);
    // The records of the kinds that keep candidate lists.
    if (typ == mc_defend) c.def = new TMcDefend;
    if (typ == mc_repair) c.rep = new TMcRepair;
    if (typ == mc_withdraw) c.wit = new TMcWithdraw;
    // Defend, repair and withdraw commanders begin with an empty unit table, so units passed for
    // them are ignored, as they are for a registry. For the other kinds make_units either takes a
    // unit or remembers it as claimed.
    if (typ == mc_defend || typ == mc_repair || typ == mc_withdraw)
      mc_un_new(c.units);
    else if (typ != mc_registry)
      make_units(id & 255, l, false);
    plist_destroy(l);
    return id;
  }
};

TEST_F(McTest, IdsCarryTheSlotAndGrowByUseOfTheSlot) {
  // An id is the slot plus 256 times its use count. Slot 0 starts at 256 because 0 in a unit's
  // macro means that nobody holds it.
  EXPECT_EQ(create(mc_custom, 0), 256);
  EXPECT_EQ(create(mc_custom, 0), 1);
  EXPECT_EQ(create(mc_custom, 0), 2);
  EXPECT_EQ(nmc, 3);
  EXPECT_TRUE(close_mc(1));
  EXPECT_FALSE(close_mc(1));
  EXPECT_FALSE(exist_mc(1));
  // Slot 1 is used for the second time: 1 + 256 = 257, and the third use below gives 513.
  EXPECT_EQ(create(mc_custom, 0), 257);
  EXPECT_FALSE(exist_mc(1));  // a stale id never names the newer commander
  EXPECT_TRUE(close_mc(257));
  EXPECT_EQ(create(mc_custom, 0), 513);
  // 512 would be the next use of slot 0, which still holds 256, and 258 the next use of slot 2;
  // neither has been given out yet.
  for (std::int32_t id : {0, -1, 512, 258}) EXPECT_FALSE(exist_mc(id)) << id;

  // Slots 0 to 2 are still taken, so filling starts at 3; after that no id is left and -1 comes
  // back.
  for (std::int32_t i = 3; i < kMcSlots; ++i) create(mc_custom, 0);
  EXPECT_EQ(get_new_mc_id(), -1);
  destroy_mcs();
  for (std::int32_t s = 0; s < kMcSlots; ++s) EXPECT_EQ(mc[std::size_t(s)].typ, mc_free);
}

TEST_F(McTest, EqualPriorityClaimantWaitsThenInheritsWithTasksCleared) {
  const std::int32_t holder = create(mc_base, 5, {7});
  const std::int32_t claimant = create(mc_custom, 5, {7});
  EXPECT_EQ(U(7)->macro, holder);
  // Equal priority is not enough to take a unit. The claimant keeps it in its list of remembered
  // units, which is counted by nsusp and not by nunits.
  EXPECT_EQ(mc[1].nsusp, 1);
  EXPECT_EQ(mc[1].nunits, 0);
  // A task is planted so that the change of commander has something to clear; the heir must not go
  // on with the old holder's orders.
  U(7)->ukol = simulation::new_task();
  EXPECT_TRUE(close_mc(holder));
  EXPECT_EQ(U(7)->macro, claimant);
  EXPECT_EQ(U(7)->ukol, nullptr);
  EXPECT_EQ(mc[1].nsusp, 0);
  EXPECT_EQ(mc[1].nunits, 1);

  // A higher priority takes the unit at once; the loser remembers it.
  const std::int32_t strong = create(mc_skirmish, 9, {7});
  EXPECT_EQ(U(7)->macro, strong);
  EXPECT_EQ(mc[1].nunits, 0);
  EXPECT_EQ(mc[1].nsusp, 1);
}

TEST_F(McTest, ReleasedUnitGoesToHighestPriorityThenLowerSlot) {
  struct Case {
    std::vector<std::int8_t> waiting;  // priorities of the commanders remembering unit 3
    std::int32_t winner_slot;          // -1: nobody
  };
  // The holder sits in slot 0, so the first waiting commander has slot 1. Priorities 2, 6, 6 let
  // slot 2 win as the lower of the two equals. A claimant of -128 never wins, not even alone,
  // while -127 does.
  const Case cases[] = {
      {{4, 4}, 1},
      {{2, 6, 6}, 2},
      {{-128}, -1},
      {{-128, -127}, 2},
  };
  for (const Case& c : cases) {
    init_mc();
    // init_mc clears the table but not the units, so the holder left from the previous case has to
    // be wiped by hand.
    U(3)->macro = 0;
    const std::int32_t holder = create(mc_custom, 127, {3});
    for (std::int8_t p : c.waiting) create(mc_custom, p, {3});
    close_mc(holder);
    if (c.winner_slot < 0)
      EXPECT_EQ(U(3)->macro, 0);
    else
      EXPECT_EQ(U(3)->macro, mc[std::size_t(c.winner_slot)].id) << c.winner_slot;
  }
}

TEST_F(McTest, MoveCommanderKeepsHolesAndCompactingDropsDeadOnlyFromHundred) {
  const std::int32_t id = create(mc_move, 0, {1, 2, 3});
  // The properties run parallel to the units by index; entry 2 belongs to unit 3.
  mc[0].unitprops = std::make_unique<tmcunitprops>();
  (*mc[0].unitprops)[2].akt_wp = 9;
  // The removed unit leaves a 0 in its place and the count stays at 3, so the indices of units and
  // properties still match. The hole is even saved, as the 0 in "1 0 3".
  EXPECT_TRUE(RemoveMcUnit(0, 2, 0));
  EXPECT_EQ(mc[0].nunits, 3);
  EXPECT_EQ((*mc[0].units)[1], 0);
  EXPECT_EQ(U(2)->macro, 0);
  EXPECT_FALSE(RemoveMcUnit(0, 2, 0));
  foundation::openwr_memory("m.txt");
  save_DoDeriz(0);
  foundation::closewr();
  EXPECT_NE(foundation::stream_output().find("1 0 3"), std::string::npos);
  // setrep_units closes the hole and moves the properties along: unit 3 and its value 9 go from
  // index 2 to index 1.
  setrep_units(0);
  EXPECT_EQ(mc[0].nunits, 2);
  EXPECT_EQ((*mc[0].unitprops)[1].akt_wp, 9);  // the state moved with its unit
  close_mc(id);

  // Below 100 entries a number without a unit is left standing: 99 entries stay 99 with 105 among
  // them. At 100 it is dropped, which also leaves 99, so is_in_mc has to tell the two cases apart.
  for (std::int32_t count : {99, 100}) {
    init_mc();
    for (std::int32_t n = 1; n <= 100; ++n) U(n)->macro = 0;
    create(mc_custom, 0);
    for (std::int32_t n = 1; n <= count; ++n) set_unit_macro(U(n), 0);
    (*mc[0].units)[4] = 105;  // a number no unit has
    delete world::jednotky[105];
    world::jednotky[105] = nullptr;
    setrep_units(0);
    EXPECT_EQ(mc[0].nunits, 99) << count;
    EXPECT_EQ(is_in_mc(0, 105), count == 99) << count;
    // Person 105 is put back so that the next round can delete it again.
    auto* h = new world::TKQHuman;
    h->cislo = 105;
    world::jednotky[105] = h;
  }
}

TEST_F(McTest, TickRunsRegistriesFirstThenByPriority) {
  const auto slots = [](const std::vector<McRun>& order) {
    std::vector<std::int32_t> out;
    for (const McRun& r : order) out.push_back(r.slot);
    return out;
  };
  // Slots 0..9: 2 base/3, 4 registry, 5 base/10, 7 base/3, 9 registry, 8 custom.
  for (std::int32_t s = 0; s < 10; ++s) {
    const std::uint8_t typ = s == 4 || s == 9 ? mc_registry : s == 8 ? mc_custom : mc_base;
    const std::int8_t prior = s == 5 ? 10 : s == 2 || s == 7 ? 3 : -100;
    if (typ != mc_base) {
      create(typ, prior);
      continue;
    }
    // A base commander with a person and nothing to build stays (option 1).
    create(typ, prior, {s + 1});
    mc[std::size_t(s)].options[mc_base_cont] = 1;
  }
  // These slots were fillers, needed to bring the others to their numbers; closing them leaves
  // gaps that the order must skip.
  for (std::int32_t s : {0, 1, 3, 6}) close_mc(mc[std::size_t(s)].id);
  const std::vector<McRun> order = Mc_tick_order();
  // Both registries lead, then priority 10, then the two of priority 3. Among equals the higher
  // slot runs first, so 7 comes before 2, and the custom commander in slot 8 is absent.
  EXPECT_EQ(slots(order), (std::vector<std::int32_t>{9, 4, 5, 7, 2}));
  Mc_tick();

  // Closed during the tick: skipped; created during the tick: next tick.
  close_mc(mc[7].id);
  // The new commander gets slot 0, the lowest free one. It is missing from `order`, which was
  // fixed earlier, and with priority 100 it comes right after the registries in the next one.
  create(mc_base, 100);
  for (const McRun& r : order) EXPECT_EQ(Mc_still_runs(r), r.slot != 7) << r.slot;
  EXPECT_EQ(slots(Mc_tick_order()), (std::vector<std::int32_t>{9, 4, 0, 5, 2}));
}

TEST_F(McTest, RemovingARememberedUnitThatNobodyHoldsForgetsIt) {
  struct Case {
    const char* name;
    std::uint8_t kind;   // of the claimant
    bool close_holder;   // else the holder releases the unit by script
  };
  const Case cases[] = {
      {"custom, holder closed", mc_custom, true},
      {"base, holder releases", mc_base, false},
      {"skirmish, holder closed", mc_skirmish, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    init_mc();
    U(3)->macro = 0;
    const std::int32_t holder = create(mc_custom, 5, {3, 4});
    // With priority -128 the claimant can remember units 3 and 4 but will never inherit them, so
    // they end up remembered by one commander and held by none.
    const std::int32_t claimant = create(k.kind, -128, {3, 4});
    const std::int32_t slot = claimant & 255;
    if (k.close_holder)
      close_mc(holder);
    else
      RemoveMcUnit(holder & 255, 3, 0);
    ASSERT_EQ(U(3)->macro, 0) << "a claimant of -128 never gets it back";
    ASSERT_TRUE(is_in_mc(slot, 3));
    // The unit's macro is 0, so removal has to work from the claimant's remembered list and must
    // not expect the unit to be held.
    EXPECT_NO_THROW(EXPECT_TRUE(RemoveMcUnit(slot, 3, 0)));
    EXPECT_FALSE(is_in_mc(slot, 3));
    EXPECT_FALSE(RemoveMcUnit(slot, 3, 0)) << "no longer its unit";
    EXPECT_EQ(U(3)->macro, 0);
    EXPECT_EQ(mc[std::size_t(slot)].nsusp, 1) << "unit 4 stays remembered";
  }
}

TEST_F(McTest, CustomCommanderHoldsUntilRemoved) {
  const std::int32_t id = create(mc_custom, 0, {4, 5});
  EXPECT_TRUE(Mc_tick_order().empty());  // it is never run
  Mc_tick();
  EXPECT_EQ(U(4)->macro, id);
  EXPECT_TRUE(AddMcUnit(0, 6, 0));
  EXPECT_TRUE(RemoveMcUnit(0, 4, 0));
  EXPECT_EQ(U(4)->macro, 0);
  EXPECT_EQ(*GetMcUnits(0, 0), (std::vector<std::int32_t>{5, 6}));
}

TEST_F(McTest, GetMcUnitsDistinguishesNothingFromEmpty) {
  create(mc_move, 0);
  // A move commander without units gives no value at all, while a defend commander in the same
  // state gives an empty list; callers must tell the two apart.
  EXPECT_FALSE(GetMcUnits(0, 0).has_value());
  create(mc_defend, 0);
  ASSERT_TRUE(GetMcUnits(1, 0).has_value());
  EXPECT_TRUE(GetMcUnits(1, 0)->empty());
  EXPECT_TRUE(AddMcUnit(1, 8, 0));
  EXPECT_TRUE(AddMcUnit(1, 9, 0));
  EXPECT_TRUE(AddMcUnit(1, 8, 0));  // moved to the front
  EXPECT_EQ(*GetMcUnits(1, 0), (std::vector<std::int32_t>{8, 9}));
  create(mc_registry, 0);
  // A registry holds no units and answers false, whereas a unit number out of range is an
  // exception.
  EXPECT_FALSE(AddMcUnit(2, 8, 0));
  EXPECT_THROW(AddMcUnit(0, 20001, 0), foundation::Exception);
}

TEST_F(McTest, TakePassTakesFromWeakerAndReturnsUnused) {
  const std::int32_t base = create(mc_base, 1, {10, 11});
  const std::int32_t def = create(mc_defend, 5);
  // A take pass is opened for one slot, units are registered in it, and done_get_unit closes it,
  // setting act_mc back to -1. Unit 10 comes from the weaker base and unit 12 was free.
  init_get_unit(1);
  EXPECT_TRUE(can_get_unit(def, U(10)));
  reg_get_unit(U(10));
  reg_get_unit(U(12));
  done_get_unit(1);
  EXPECT_EQ(act_mc, -1);
  EXPECT_EQ(U(10)->macro, def);
  EXPECT_EQ(U(12)->macro, def);
  EXPECT_TRUE(is_in_mc(0, 10));  // the base remembers it
  EXPECT_TRUE(can_use_unit(def, 12));

  // Next tick only unit 12 is used: 10 goes back to the base.
  events_.clear();
  // A unit has to be registered again in each pass to be kept. Unit 10 is not, so closing the pass
  // returns it to the base that remembered it and raises the return event.
  init_get_unit(1);
  reg_get_unit(U(12));
  done_get_unit(1);
  EXPECT_EQ(U(10)->macro, base);
  EXPECT_EQ(two_value_events(), (std::vector<std::array<std::int32_t, 3>>{{script::SE_McDefendReturnsUnit, def, 10}}));

  // A stronger holder cannot be robbed; opening twice is an internal error.
  const std::int32_t strong = create(mc_custom, 50, {20});
  EXPECT_FALSE(can_get_unit(def, U(20)));
  init_get_unit(1);
  EXPECT_THROW(reg_get_unit(U(20)), foundation::Exception);
  EXPECT_EQ(U(20)->macro, strong);
  // The refused unit did not close the pass, so opening another one is an error too; the call
  // after it closes the pass properly.
  EXPECT_THROW(init_get_unit(1), foundation::Exception);
  done_get_unit(1);
}

TEST_F(McTest, TakeEventThatClosesTheCommanderLeavesTheUnitFree) {
  const std::int32_t def = create(mc_defend, 5);
  // The script's handler of the take event ends the commander.
  struct Ender : script::EventWatcher {
    explicit Ender(std::int32_t id) : id(id) { script::AddEventWatcher(this); }
    ~Ender() override { script::RemoveEventWatcher(this); }
    void event_raised(std::int32_t, const std::int32_t*, std::size_t) override {
      // The handler runs inside an open pass. act_mc is set to -1 so that the commander can be
      // closed, and then back to 0, the slot whose pass the interrupted call is still working on.
      act_mc = -1;
      close_mc(id);
      act_mc = 0;
    }
    std::int32_t id;
  } ender(def);
  init_get_unit(0);
  reg_get_unit(U(30));
  // The commander no longer exists, so the pass is ended by hand instead of through done_get_unit.
  act_mc = -1;
  EXPECT_FALSE(exist_mc(def));
  EXPECT_EQ(U(30)->macro, 0);
}

TEST_F(McTest, TakeEventThatGivesTheUnitElsewhereLeavesItThere) {
  struct Case {
    const char* name;
    std::int8_t prior;  // of the commander the handler gives the unit to
    bool held;          // the unit had a weaker holder before the pass
  };
  const Case cases[] = {
      {"stronger, free unit", 20, false},
      {"weaker, free unit", 1, false},
      {"stronger, taken from a weaker holder", 20, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    destroy_mcs();
    init_mc();
    U(30)->macro = 0;
    // In the third case unit 30 has a weaker holder, which remembers it when the defend commander
    // takes it and must still do so at the end.
    const std::int32_t weak = k.held ? create(mc_custom, 0, {30}) : 0;
    const std::int32_t def = create(mc_defend, 5);
    const std::int32_t other = create(mc_base, k.prior);
    // The script's handler of the take event hands the unit to another commander.
    struct Giver : script::EventWatcher {
      explicit Giver(std::int32_t slot) : slot(slot) { script::AddEventWatcher(this); }
      ~Giver() override { script::RemoveEventWatcher(this); }
      // AddMcUnit hands the unit over regardless of priority, so even a commander of priority 1
      // gets it from the defend commander of priority 5 in the middle of the call.
      void event_raised(std::int32_t, const std::int32_t*, std::size_t) override { AddMcUnit(slot, 30, 0); }
      std::int32_t slot;
    } giver(other & 255);
    const std::int32_t slot = def & 255;
    init_get_unit(slot);
    // After the event, reg_get_unit has to look again at who holds the unit; carrying on with what
    // it knew before would list the unit with two commanders.
    EXPECT_NO_THROW(reg_get_unit(U(30)));
    done_get_unit(slot);
    EXPECT_EQ(U(30)->macro, other);
    EXPECT_TRUE(can_use_unit(other, 30));
    EXPECT_FALSE(can_use_unit(def, 30)) << "not in two commanders at once";
    if (k.held) { EXPECT_TRUE(is_in_mc(weak & 255, 30)); }
  }
}

TEST_F(McTest, UnitEventsReachTheirCommanders) {
  create(mc_skirmish, 0, {40});
  EXPECT_NO_THROW(Mc_expire(*U(40)));  // reaches the skirmish commander
  const std::int32_t rep = create(mc_repair, 0);
  U(41)->macro = rep;
  // Unit 43 is already in the repair commander's own list, so bringing it out raises no event,
  // while unit 42 does.
  add_int_at_begin(mc[1].rep->others, 43);  // in `others`
  Mc_capture(*U(41), *U(50));
  Mc_goesfromred(*U(41), *U(42));
  Mc_goesfromred(*U(41), *U(43));
  EXPECT_EQ(two_value_events(), (std::vector<std::array<std::int32_t, 3>>{{script::SE_McRepairCapturedVehicle, rep, 50},
                                                                         {script::SE_McRepairSavedVehicle, rep, 42}}));
  U(41)->macro = 0;
  // With macro 0 there is no commander to pass the event to, and that is treated as an error.
  EXPECT_THROW(Mc_expire(*U(41)), foundation::Exception);
}

TEST_F(McTest, TableRoundTripKeepsIdsAndFreedSlots) {
  for (bool binary : {false, true}) {
    init_mc();
    for (std::int32_t n = 1; n <= 120; ++n) U(n)->macro = 0;
    create(mc_custom, 7, {1, 2});             // 256
    const std::int32_t freed = create(mc_custom, 0);  // 1
    // Priority 0 cannot take unit 1 from priority 7, so it is merely remembered; the loaded table
    // must show that as nsusp 1.
    create(mc_base, 0, {1, 3});               // 2: remembers 1
    create(mc_registry, 0);                   // 3
    mc[2].options[3] = -4;
    close_mc(freed);
    foundation::SaveLoadUtils.bin = binary;
    foundation::openwr_memory(binary ? "s.bin" : "s.txt");
    save_mc_commands();
    foundation::closewr();
    const std::string bytes = foundation::stream_output();
    if (!binary) {
      // The closed slot is saved with its last id and kind 0. Without this entry the use count
      // would be lost, and id 1 could be given out again.
      EXPECT_NE(bytes.find("IDENT 1 0"), std::string::npos);
      EXPECT_LT(bytes.find("IDENT 3 3"), bytes.find("IDENT 256 8"));  // registries first
    }
    init_mc();
    foundation::openrd_memory(binary ? "s.bin" : "s.txt", bytes);
    // The caller reads the opening word itself; load_mc_commands starts with the first entry after
    // it.
    ASSERT_EQ(foundation::rdc(), kw_MC_COMMANDS);
    load_mc_commands();
    EXPECT_EQ(nmc, 4);
    EXPECT_EQ(mc[0].prior, 7);
    EXPECT_EQ(mc[0].nunits, 2);
    EXPECT_EQ(mc[2].nsusp, 1);
    EXPECT_EQ((*mc[2].susp)[0], 1);
    EXPECT_EQ(mc[2].options[3], -4);
    EXPECT_TRUE(exist_mc(3));
    // Slot 1 was empty but its earlier use was remembered, so the new id is 1 + 256 = 257.
    EXPECT_EQ(get_new_mc_id(), 257);
  }
}

TEST_F(McTest, DamagedTablesAreRefused) {
  // The numbers after IDENT are the id and the kind. Ids 5 and 261 collide because 261 & 255 is 5,
  // and an importance of 300 does not fit the 8-bit priority.
  const char* cases[] = {
      "IDENT 5 11 LAST END_OF_MC_COMMANDS",               // no such kind
      "IDENT 0 1 LAST END_OF_MC_COMMANDS",                // no id
      "IDENT 5 8 UNITS 201 END_OF_MC_COMMANDS",           // too many units
      "IDENT 5 4 REMEMBER 1 3 LAST END_OF_MC_COMMANDS",   // defend keeps no susp
      "IDENT 5 8 PARAMS 11 END_OF_MC_COMMANDS",
      "IDENT 5 8 IMPORTANCE 300 LAST END_OF_MC_COMMANDS",
      "IDENT 5 8 SPECS END_OF_SPECS LAST END_OF_MC_COMMANDS",  // custom has no block
      "IDENT 5 8 LAST IDENT 261 1 LAST END_OF_MC_COMMANDS",    // one slot twice
      "IDENT 5 8 FOO LAST END_OF_MC_COMMANDS",
      "IDENT 5 8 UNITS 2 1",                                   // cut short
  };
  for (const char* text : cases) {
    // A refused text may already have filled some slots, so each case starts from an empty table.
    init_mc();
    foundation::SaveLoadUtils.bin = false;
    foundation::openrd_memory("bad.txt", text);
    EXPECT_THROW(load_mc_commands(), foundation::Exception) << text;
  }
}

}  // namespace
