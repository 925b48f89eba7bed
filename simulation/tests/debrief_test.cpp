/*
 * Exercises the debriefing statistics and the dialogue log through the global state they work on.
 * The fixture puts those globals in a known condition, and small helpers add units and bases. A
 * statistics test first calls LogDebriefing(true), which leaves one empty item per side. Events
 * then gather in a side's last item, and LogDebriefing(false) fills that item with counts and
 * opens the next. The log tests call DialogLog and then read DialogsLog, or double-click entries
 * and watch the map view. Because the state is global, each test relies on SetUp and TearDown for
 * isolation.
 */
#include "world/udebrief.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/globaldec.h"
#include "testing/recording_view.h"
#include "testing/test_world.h"
#include "world/destroy_seam.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/uinfo.h"

namespace {

using namespace world;
using namespace simulation;

class Debrief : public ::testing::Test {
 protected:
  // Side 1 is the watched side in single player, so by default it is the side whose samples are
  // recorded. The kill counters are separate globals from the debriefing lists and are zeroed on
  // their own.
  void SetUp() override {
    ktery_hrac = 1;
    Multiplayer = false;
    MatDiff = 0;
    nbases = 0;
    foundation::HumansKilled.fill(0);
    foundation::VehiclesKilled.fill(0);
    foundation::BuildingsKilled.fill(0);
    udebrief_reset();
  }
  // The table holds raw pointers to bases owned by the fixture, so its entries are nulled before
  // bases_ and pools_ are destroyed. The probe is cleared too, or a later test would still call
  // this one's lambda.
  void TearDown() override {
    for (std::int32_t b = 1; b <= nbases; ++b) bases[b] = nullptr;
    nbases = 0;
    MatDiff = 0;
    FreeDebriefing();
    InitDialogsLog();
    destroy_seam_probe = nullptr;
  }

  template <class T>
  T* unit(std::int32_t side, bool placed = true, std::int32_t x = 0, std::int32_t y = 0) {
    // Takes the slot after the last used one, so units made in a row get different numbers. The
    // position is only written to the fields; no hex is told about the unit.
    T* u = world_.blank<T>(njednotek + 1);
    u->strana = static_cast<std::uint8_t>(side);
    u->narod = 1;
    u->placed = placed;
    u->xs = x;
    u->ys = y;
    return u;
  }
  // Adds a base at the next 1-based index. The base points to its pool and the table points to the
  // base without owning them; the two vectors keep both alive for the whole test.
  void base(std::int32_t side, std::int32_t cans, std::int32_t oil, std::int32_t vev) {
    auto p = std::make_unique<tpool>();
    p->side = static_cast<std::uint8_t>(side);
    p->mats[1] = cans;
    p->mats[2] = oil;
    p->mats[3] = vev;
    auto b = std::make_unique<tbase>();
    b->side = static_cast<std::uint8_t>(side);
    b->pool = p.get();
    ++nbases;
    bases[nbases] = b.get();
    pools_.push_back(std::move(p));
    bases_.push_back(std::move(b));
  }

  zarn_testing::TestWorld world_{{.width = 0, .movement = false, .running = false}};
  std::vector<std::unique_ptr<tpool>> pools_;
  std::vector<std::unique_ptr<tbase>> bases_;
};

// Of three humans on side 1 one is not placed, so the sample counts 2. The plain TKQUnit adds to
// none of the counts, and the 5 crates come from the base's pool.
TEST_F(Debrief, SampleFillsTheItemBeforeAndOpensOneForTheNextInterval) {
  unit<TKQHuman>(1);
  unit<TKQHuman>(1);
  unit<TKQHuman>(1, false);  // not placed
  unit<TKQVehicle>(1);
  unit<TKQBuilding>(1);
  unit<TKQUnit>(1);           // a crate
  unit<TKQHuman>(2);          // side 2 is not recorded
  base(1, 5, 7, 9);

  LogDebriefing(true);
  for (std::int32_t s = 0; s <= 8; ++s) EXPECT_EQ(Debriefing[s].size(), 1u) << s;
  LogDebriefingEvent(ev_building_built, 1, 0);

  LogDebriefing(false);  // tick 350
  ASSERT_EQ(Debriefing[1].size(), 2u);
  const TDebriefingItem& i0 = Debriefing[1][0];
  EXPECT_EQ(i0.Humans, 2);
  EXPECT_EQ(i0.Vehicles, 1);
  EXPECT_EQ(i0.Buildings, 1);
  EXPECT_EQ(i0.Crates, 5);
  EXPECT_EQ(i0.Oil, 7);
  EXPECT_EQ(i0.Veverovo, 9);
  const TSideStrength st = side_strength(1);
  EXPECT_EQ(i0.HumansStrength, st.h_str);
  EXPECT_EQ(i0.BuildingsStrength, st.b_str);
  EXPECT_EQ(i0.Events, (std::vector<TEventItem>{{ev_building_built, 0}}));
  EXPECT_EQ(Debriefing[1][1], TDebriefingItem{});

  // The sample has closed item 0, so this event must land in item 1 and leave the single event of
  // item 0 alone.
  LogDebriefingEvent(ev_ape_tamed, 1, 0);
  EXPECT_EQ(Debriefing[1][1].Events.size(), 1u);
  EXPECT_EQ(Debriefing[1][0].Events.size(), 1u);
  // A side that is not recorded keeps a single empty item.
  ASSERT_EQ(Debriefing[2].size(), 1u);
  EXPECT_EQ(Debriefing[2][0], TDebriefingItem{});
}

// MatDiff is taken off each base before adding, not once off the total: crates give (20 - 10) +
// (30 - 10) = 30, where a single deduction would give 40. Oil gives 70000 + 0, which is stored in
// 16 bits as 70000 - 65536 = 4464.
TEST_F(Debrief, ResourcesOfASidesBasesAddUpAndWrapAt16Bits) {
  MatDiff = 10;
  base(1, 20, 70010, 10);
  base(1, 30, 10, 10);
  base(3, 1000, 1000, 1000);  // not recorded
  LogDebriefing(true);
  LogDebriefing(false);
  const TDebriefingItem& i0 = Debriefing[1][0];
  EXPECT_EQ(i0.Crates, 30);
  EXPECT_EQ(i0.Oil, static_cast<std::uint16_t>(70000));
  EXPECT_EQ(i0.Veverovo, 0);
}

TEST_F(Debrief, MultiplayerRecordsEverySideWithAPlayer) {
  Multiplayer = true;
  // A Nation of -1 marks a side without a player. Only side 4 gets one, so it is sampled although
  // the watched side is still 1, and side 3 keeps its single item.
  for (std::int32_t s = 1; s <= 8; ++s) MultiDef.Colors[s].Nation = s == 4 ? 1 : -1;
  unit<TKQHuman>(4);
  LogDebriefing(true);
  LogDebriefing(false);
  EXPECT_EQ(Debriefing[4].size(), 2u);
  EXPECT_EQ(Debriefing[4][0].Humans, 1);
  EXPECT_EQ(Debriefing[3].size(), 1u);
  for (std::int32_t s = 1; s <= 8; ++s) MultiDef.Colors[s].Nation = -1;
  Multiplayer = false;
}

// The side lists run from 0 to 8, so 9 has no list. The second call must neither fill nor append
// anything.
TEST_F(Debrief, WatchedSideOutsideTheSidesTakesNoSample) {
  ktery_hrac = 9;
  unit<TKQHuman>(1);
  LogDebriefing(true);
  LogDebriefing(false);
  for (std::int32_t s = 0; s <= 8; ++s) EXPECT_EQ(Debriefing[s], std::vector<TDebriefingItem>(1)) << s;
}

// The victim's event names the killer's side and the killer's event names the victim's side. A
// killer of -1 is booked as side 0: in the building case side 3 records 0, side 0 records 3, and
// side 0's building counter becomes 1.
TEST_F(Debrief, KilledUnitsAreCreditedToBothSides) {
  LogDebriefing(true);
  struct Case {
    std::uint8_t typ;
    std::int32_t victim, nation, killer;
    std::vector<TEventItem> victim_events, killer_events;
    std::int32_t humans, vehicles, buildings;  // the killer side's counters
  };
  const Case cases[] = {
      {typ_human, 1, 1, 2, {{ev_human_killed, 2}}, {{ev_kill_human, 1}}, 1, 0, 0},
      {typ_vehicle, 2, 1, 1, {{ev_vehicle_destroyed, 1}}, {{ev_destroy_vehicle, 2}}, 0, 1, 0},
      {typ_building, 3, 1, -1, {{ev_building_destroyed, 0}}, {{ev_destroy_building, 3}}, 0, 0, 1},
      {typ_human, 0, 0, 1, {}, {}, 0, 0, 0},   // nature
      {typ_unit, 1, 1, 2, {}, {}, 0, 0, 0},    // a crate
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.typ) * 10 + c.victim);
    // Every case starts from empty lists and counters, so the expected values are absolute and do
    // not build up over the table.
    udebrief_reset();
    LogDebriefing(true);
    foundation::HumansKilled.fill(0);
    foundation::VehiclesKilled.fill(0);
    foundation::BuildingsKilled.fill(0);
    TKQUnit* u = nullptr;
    switch (c.typ) {
      case typ_human: u = world_.blank<TKQHuman>(); break;
      case typ_vehicle: u = world_.blank<TKQVehicle>(); break;
      case typ_building: u = world_.blank<TKQBuilding>(); break;
      default: u = world_.blank<TKQUnit>(); break;
    }
    u->strana = static_cast<std::uint8_t>(c.victim);
    u->narod = static_cast<std::uint8_t>(c.nation);
    LogUnitKilled(u, c.killer);
    const std::int32_t k = c.killer < 0 ? 0 : c.killer;
    EXPECT_EQ(Debriefing[c.victim][0].Events, c.victim_events);
    if (k != c.victim) {
      EXPECT_EQ(Debriefing[k][0].Events, c.killer_events);
    }
    EXPECT_EQ(foundation::HumansKilled[k], c.humans);
    EXPECT_EQ(foundation::VehiclesKilled[k], c.vehicles);
    EXPECT_EQ(foundation::BuildingsKilled[k], c.buildings);
  }
  // A null victim and sides on either end beyond 0 to 8 must be ignored. Nothing is compared here;
  // getting through the calls is the check.
  LogUnitKilled(nullptr, 1);
  LogDebriefingEvent(ev_ape_tamed, 9, 1);
  LogDebriefingEvent(ev_ape_tamed, -1, 1);
}

TEST_F(Debrief, MessagesAboutOtherSidesReachTheLogOnlyAsDialogue) {
  // The probe is a plain function pointer, so its lambda cannot capture and needs a static vector.
  // That vector outlives the test, hence the clear.
  static std::vector<std::string> probed;
  probed.clear();
  destroy_seam_probe = [](const char* op, const void*) { probed.push_back(op); };
  TKQHuman* own = unit<TKQHuman>(1);
  TKQHuman* enemy = unit<TKQHuman>(2);
  DialogLog(enemy, u"Enemy: hint", lt_Hint, 0, 0, la_CenterOnUnit);
  DialogLog(enemy, u"Enemy: hello", lt_Dialog, 0, 0, la_CenterOnUnit);
  DialogLog(own, u"Mine", lt_SkillUp, 7, 8, la_SelectUnit);
  DialogLog(nullptr, u"Oil", lt_Discovery, 12, 11, la_CenterOnPlace);
  // The probe fires for all four messages, including the enemy hint that is then dropped from the
  // log.
  EXPECT_EQ(probed.size(), 4u);
  // An entry that refers to a unit stores -1 and the unit's number, and ignores the passed
  // position (7, 8). An entry that refers to a place stores the two numbers swapped: 12, 11 goes
  // in and 11, 12 comes out, column first.
  EXPECT_EQ(DialogsLog, (std::vector<TDialogLog>{
                            {u"Enemy: hello", lt_Dialog, la_CenterOnUnit, -1, enemy->cislo},
                            {u"Mine", lt_SkillUp, la_SelectUnit, -1, own->cislo},
                            {u"Oil", lt_Discovery, la_CenterOnPlace, 11, 12},
                        }));
  ClearDialogsLog();
  EXPECT_TRUE(DialogsLog.empty());
}

// The four sets must split the log types without gap or overlap, so the memberships add up to
// exactly 1. A type added to no set gives 0, and one added to two gives 2.
TEST_F(Debrief, LogTypesFallIntoTheViewersGroups) {
  for (std::uint8_t t = lt_Dialog; t <= lt_Tamed; ++t) {
    const TLogType k = static_cast<TLogType>(t);
    EXPECT_EQ(in_set_lt_Dialogs(k) + in_set_lt_Hints(k) + in_set_lt_Query(k) + in_set_lt_Others(k), 1) << int(t);
  }
  EXPECT_TRUE(in_set_lt_Query(lt_QueryChoosenAnswer));
  EXPECT_TRUE(in_set_lt_Others(lt_Tamed));
}

TEST_F(Debrief, DoubleClickCentresOnLivingPlacedUnitsAndValidPlaces) {
  map_create(40, 30);
  // An odd view size shows the rounding: half of 201 is 100 and half of 101 is 50, the offsets
  // used at the end of this test.
  mvr.idx = 201;
  mvr.idy = 101;
  zarn_testing::RecordingView view;

  TKQHuman* alive = unit<TKQHuman>(1, true, 20, 15);
  TKQHuman* dead = unit<TKQHuman>(1, true, 5, 5);
  TKQHuman* unplaced = unit<TKQHuman>(1, false, 6, 6);
  // The entries are clicked by index below: 0 dead, 1 unplaced, 2 off the map, 3 a tip, 4 a living
  // unit, 5 a place. The place is passed row first, so 15, 20 means column 20, row 15, the living
  // unit's own hex.
  DialogLog(dead, u"x", lt_Dead, 0, 0, la_CenterOnUnit);
  DialogLog(unplaced, u"x", lt_Idle, 0, 0, la_SelectUnit);
  DialogLog(nullptr, u"x", lt_Discovery, 500, 3, la_CenterOnPlace);  // off the map
  DialogLog(nullptr, u"Tip: build a depot", lt_Hint, 0, 0, la_None);
  DialogLog(alive, u"x", lt_Building, 0, 0, la_SelectUnit);
  DialogLog(nullptr, u"x", lt_Discovery, 15, 20, la_CenterOnPlace);
  // The log keeps only the unit's number, so an empty slot in the table is how a double click
  // finds that the unit is gone.
  jednotky[dead->cislo] = nullptr;  // it died
  world_.adopt(dead);

  const tmapviewrect before = mvr;
  // Indices -1 and 99 lie outside the six entries, and 0 to 2 have no valid target. None of them
  // may move the map or call the view.
  for (std::int32_t i : {-1, 0, 1, 2, 99}) ProcessDialogLogDblClick(i);
  EXPECT_EQ(mvr.x, before.x);
  EXPECT_EQ(mvr.y, before.y);
  EXPECT_TRUE(view.calls.empty());

  ProcessDialogLogDblClick(3);
  ProcessDialogLogDblClick(4);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"GameDialogOK \n build a depot", "deselect_all",
                                                  "select_unit " + std::to_string(alive->cislo)}));
  const tmapviewrect on_unit = mvr;
  // Puts the map back first, so that the match with on_unit comes from entry 5 centring by itself.
  mvr = before;
  ProcessDialogLogDblClick(5);
  EXPECT_EQ(mvr.x, on_unit.x);
  EXPECT_EQ(mvr.y, on_unit.y);

  std::int32_t px = 0, py = 0;
  hex_coordinates(20, 15, px, py);
  mvr = before;
  mvr.x = px - 100;
  mvr.y = py - 50;
  // The expected corner must go through the same normalising as the real one, or a change made
  // there would look like a wrong centring.
  NormalizeMvrXY();
  EXPECT_EQ(on_unit.x, mvr.x);
  EXPECT_EQ(on_unit.y, mvr.y);
}

// The names are looked up by event number, so an event inserted in only one of the two places
// would shift the names after it.
TEST_F(Debrief, EventNamesFollowTheEventNumbers) {
  EXPECT_STREQ(EventTypeStr[ev_vehicle_constructed], "ev_vehicle_constructed");
  EXPECT_STREQ(EventTypeStr[ev_kill_human], "ev_kill_human");
  EXPECT_STREQ(EventTypeStr[ev_technology_invented], "ev_technology_invented");
}

}  // namespace
