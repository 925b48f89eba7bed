// Vehicle upkeep: fuel use, solar recharge, refuelling from cargo, behemoth
// components, weapon queries, the active-unit check and remarks.
#include "simulation/uupkeep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/umikrosearch.h"
#include "foundation/urandom.h"
#include "simulation/gameengine.h"
#include "simulation/umikrotasks.h"
#include "testing/recording_view.h"
#include "testing/test_world.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_vehicles.h"
#include "world/uinfo.h"
#include "world/umikroactions_place.h"
#include "world/upredicates.h"

namespace {

using namespace world;
using namespace simulation;

// The remarks, the interface's choice of an active unit and the hint texts all go into this one
// list, so a test checks their order as well as their content by comparing a single vector.
std::vector<std::string> calls;
void rec(const std::string& s) { calls.push_back(s); }

// A plain remark reads "ex 9 32 by 1": kind, param and the number of the speaking unit. " forced"
// and " letter 77" appear between them when the flag is set or the letter is not 0.
void probe(std::int32_t kind, TKQUnit* unit, std::int32_t param, bool flag, std::int32_t letter) {
  rec("ex " + std::to_string(kind) + " " + std::to_string(param) + (flag ? " forced" : "") +
      (letter != 0 ? " letter " + std::to_string(letter) : "") + " by " + std::to_string(unit->cislo));
}

// The remarks and the interface's choice of an active unit, in the words
// of the tests.
class UpkeepView : public zarn_testing::RecordingView {
 public:
  void ProcessExclamation(std::int32_t kind, TKQUnit* unit, std::int32_t param, bool flag,
                          std::int32_t letter) override {
    probe(kind, unit, param, flag, letter);
  }
  void find_and_set_active_unit() override { rec("find"); }
};

// The upkeep code works on globals, so SetUp gives them known values before each test. A test that
// asks renewed() must first put its unit in SelectedUnit.
class Upkeep : public ::testing::Test {
 protected:
  void SetUp() override {
    // Recharging depends on the tick plus the unit's number, so tests with solar vehicles set
    // their own tick.
    tick = 100;
    ktery_hrac = 1;
    calls.clear();
    // Interface hints of the local player, by their time.
    SIH_Proc = [](const std::u16string&, std::int32_t ms, bool) { rec("text " + std::to_string(ms)); };
    // SIH_Proc and HintTexts are globals that outlive the fixture, so TearDown clears both. The
    // hook logs just the duration, which keeps the tests free of the wording of the hints.
    HintTexts = std::make_unique<foundation::TUnicodeStringList>();
    common_hints = 0;
    info_zmeneno = ikony_zmeneny = false;
    // The same rate at levels 0 to 3 makes the expected fuel independent of the side's technology:
    // 2 per step for solar engines, 7 for combustion engines.
    for (std::int32_t l = 0; l <= 3; ++l) {
      defupgrades[upgr_solar_fuel_use].values[l] = 2;
      defupgrades[upgr_OilEngineConsumption].values[l] = 7;
    }
    // Class numbers mean nothing to the tests until tied to a class type: 3 is the mechanic here
    // and 1 the soldier, which decides whether a dry vehicle gets pushed.
    defhumans.classes[3].class_type = classtype_mechanic;
    defhumans.classes[1].class_type = classtype_soldier;
  }
  void TearDown() override {
    SIH_Proc = nullptr;
    HintTexts.reset();
    // The random remark test writes into this search result, so it is put back for whatever runs
    // next.
    ai::search.bestres = ai::no_result;
  }

  template <class U>
  U* unit(std::int32_t side = 1) {
    // Setting placed marks the unit as standing on the map but enters it on no hex. Tests that
    // look at hexes or sight go through on_map() as well.
    U* u = world_.unit<U>(std::uint8_t(side));
    u->placed = true;
    return u;
  }
  TKQVehicle* vehicle(std::uint8_t motor, std::int32_t fuel, std::int32_t maxfuel, std::int32_t side = 1) {
    TKQVehicle* v = unit<TKQVehicle>(side);
    v->motor = motor;
    v->controler = controler_human;
    v->fuel = fuel;
    v->maxfuel = maxfuel;
    // Column 5, row 6, so once on the map the vehicle is found at hexes[6][5].
    v->xs = 5;
    v->ys = 6;
    return v;
  }
  // The vehicle on the map with its sight, as the tick finds it.
  TKQVehicle* on_map(TKQVehicle* v) {
    place_unit(v, 1);
    return v;
  }
  TKQHuman* human(std::uint8_t povolani, std::int32_t side = 1) {
    TKQHuman* h = unit<TKQHuman>(side);
    h->povolani = povolani;
    return h;
  }
  static std::string tasks(const TKQUnit& u) {
    std::string s;
    // Letters come out in the order of the task list, the current task first: "UtM" means U now,
    // then t, then M.
    for (const tukol* t = u.ukol; t != nullptr; t = t->dalsi) s += t->druh;
    return s;
  }
  // Whether the selected unit's parameters were renewed since the last
  // question: the renewal marks its info panel.
  static bool renewed() {
    // Asking clears the marks, so a second call in a row gives false. Each step of a test
    // therefore has to ask once, and a skipped question leaks into the next one.
    const bool r = info_zmeneno;
    info_zmeneno = ikony_zmeneny = false;
    return r;
  }

  zarn_testing::TestWorld world_{{.width = 30, .height = 24, .seed = 11, .movement = false, .running = false}};
  UpkeepView view_;
};

TEST_F(Upkeep, FuelIsUsedOnlyInMovingActivitiesAndByEngine) {
  struct Case {
    std::uint8_t motor;
    std::int32_t activity;
    std::int32_t maxfuel;
    std::int32_t expected;
  };
  // Activities 1, 8, 10 and 12 burn fuel here, while 0, 9 and 11 do not. Combustion goes from 5000
  // to 5000 - 7 = 4993, solar to 5000 - 2 = 4998. A maxfuel of 0 switches consumption off.
  const Case cases[] = {
      {motor_spalovaci, 1, 5000, 4993}, {motor_spalovaci, 8, 5000, 4993}, {motor_spalovaci, 10, 5000, 4993},
      {motor_spalovaci, 12, 5000, 4993}, {motor_spalovaci, 0, 5000, 5000}, {motor_spalovaci, 9, 5000, 5000},
      {motor_spalovaci, 11, 5000, 5000}, {motor_spalovaci, 1, 0, 5000}, {motor_solarni, 3, 5000, 4998},
      {motor_veverovy, 3, 5000, 5000},
  };
  tick = 101;  // (tick + 1) % 4 != 0: no solar recharge
  for (const Case& c : cases) {
    TKQVehicle* v = vehicle(c.motor, 5000, c.maxfuel);
    // The number sets the phase of the solar recharge, which comes when tick + cislo divides by 4.
    // Fixed at 1, with tick 101 the sum is 102, so no case gains fuel.
    v->cislo = 1;
    v->activity = c.activity;
    SelectedUnit = v;
    zpracuj_fuel(*v);
    EXPECT_EQ(v->fuel, c.expected) << int(c.motor) << " activity " << c.activity;
    EXPECT_FALSE(v->out_of_fuel);
    EXPECT_FALSE(renewed());
  }
  EXPECT_TRUE(calls.empty());
}

TEST_F(Upkeep, LowFuelWarnsExceptSolar) {
  // The warning looks at the fuel left after the burn and is strict: 1007 - 7 = 1000 lies below
  // 4100 / 4 = 1025 and warns, 1032 - 7 = 1025 equals it and does not. The solar vehicle stays
  // silent even with 48 left.
  TKQVehicle* comb = vehicle(motor_spalovaci, 1007, 4100);
  comb->activity = 1;
  zpracuj_fuel(*comb);  // 1000 < 4100 / 4
  TKQVehicle* full = vehicle(motor_spalovaci, 1032, 4100);
  full->activity = 1;
  zpracuj_fuel(*full);  // 1025, not below a quarter
  TKQVehicle* sol = vehicle(motor_solarni, 50, 4100);
  sol->activity = 1;
  tick = 102;  // (tick + 3) % 4 != 0: no recharge
  zpracuj_fuel(*sol);
  EXPECT_EQ(calls, (std::vector<std::string>{"ex 9 32 by 1"}));
}

TEST_F(Upkeep, CombustionVehicleRunningDryWithMechanicGetsOutAndPushes) {
  for (std::uint8_t cls : {std::uint8_t(3), std::uint8_t(1)}) {
    calls.clear();
    TKQHuman* driver = human(cls);
    // The tank holds 5 and a step costs 7, so the fuel must stop at 0 instead of going to -2.
    TKQVehicle* v = on_map(vehicle(motor_spalovaci, 5, 4000));
    v->driver = driver;
    v->activity = 2;
    pridej_dalsi_ukol(v, true)->druh = 'M';
    SelectedUnit = v;
    v->rychlost = 50;
    // The mark of the hint given in the first pass is wiped, so the second pass starts from the
    // same state and expects the text again.
    common_hints = 0;
    zpracuj_fuel(*v);
    EXPECT_EQ(v->fuel, 0);
    EXPECT_TRUE(v->out_of_fuel);
    EXPECT_TRUE(renewed());
    EXPECT_EQ(v->rychlost, 0) << "a dry vehicle stands";
    EXPECT_EQ(hexes[6][5].jedn, v) << "back on the map";
    EXPECT_EQ(common_hints, c_h_b[10]) << "common hint 10 (out of fuel)";
    const std::string n = std::to_string(v->cislo);
    EXPECT_EQ(calls, (std::vector<std::string>{"text 30000", "ex 9 33 forced by " + n}));
    if (cls == 3) {
      // The new tasks go in front of the M already waiting, so the old order is kept for later.
      // With a mechanic the t aims at the vehicle itself on its own hex; a soldier gets just the
      // U.
      EXPECT_EQ(tasks(*v), "UtM");
      EXPECT_EQ(v->ukol->dalsi->cilobj, v);
      EXPECT_EQ(v->ukol->dalsi->cilxs, 5);
      EXPECT_EQ(v->ukol->dalsi->cilys, 6);
    } else {
      EXPECT_EQ(tasks(*v), "UM");
    }

    // Dry and moving: the driver says so, no second text.
    calls.clear();
    zpracuj_fuel(*v);
    // This time the remark is not forced and carries the driver's number, not the vehicle's.
    EXPECT_EQ(calls, (std::vector<std::string>{"ex 9 33 by " + std::to_string(driver->cislo)}));
  }
}

TEST_F(Upkeep, RunningDryGivesTheTextOnlyToTheLocalPlayerAndNoTasksWithoutDriver) {
  // Side 2 is not ktery_hrac, so neither the text nor the hint mark appears, while the forced
  // remark still comes. The panel is renewed because that follows SelectedUnit, not the side.
  TKQVehicle* v = on_map(vehicle(motor_spalovaci, 3, 4000, 2));
  v->activity = 1;
  SelectedUnit = v;
  zpracuj_fuel(*v);
  EXPECT_TRUE(v->out_of_fuel);
  EXPECT_EQ(tasks(*v), "");
  EXPECT_TRUE(renewed());
  EXPECT_EQ(common_hints, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"ex 9 33 forced by 1"}));
  calls.clear();
  zpracuj_fuel(*v);  // no driver and nobody pushing: silence
  EXPECT_TRUE(calls.empty());
}

TEST_F(Upkeep, SolarVehicleRechargesEveryFourthTickAndDrivesAgainAbove1000) {
  TKQVehicle* v = on_map(vehicle(motor_solarni, 985, 1200));
  v->out_of_fuel = true;
  // With number 3 the recharge falls on ticks 1, 5 and 9. The vehicle reaches 995 at tick 1 and
  // stays unusable, then 1005 at tick 5, which clears out_of_fuel and renews the panel. The gain
  // at tick 9 renews nothing.
  v->cislo = 3;
  SelectedUnit = v;
  std::vector<std::int32_t> fuel;
  std::vector<std::int32_t> renewals;
  for (tick = 1; tick <= 9; ++tick) {
    zpracuj_fuel(*v);
    fuel.push_back(v->fuel);
    if (renewed()) renewals.push_back(tick);
  }
  // (tick + 3) % 4 == 0 at ticks 1, 5 and 9.
  EXPECT_EQ(fuel, (std::vector<std::int32_t>{995, 995, 995, 995, 1005, 1005, 1005, 1005, 1015}));
  EXPECT_FALSE(v->out_of_fuel);
  EXPECT_EQ(renewals, std::vector<std::int32_t>{5});  // only when it became usable
  EXPECT_TRUE(calls.empty());

  // Percent rounded to nearest (ties to even), plus the amount, capped at maxfuel.
  struct Case {
    double percent;
    std::int32_t amount, fuel, maxfuel, expected;
  };
  // With this tank 0.25 gives 2.5, rounded to the even 2, and 0.75 gives 7.5, rounded to 8. In the
  // fourth case 10 + 7 = 17, and in the fifth 95 + 10 is cut to 100.
  const Case cases[] = {{0.25, 0, 0, 100, 2}, {0.75, 0, 0, 100, 8}, {0.375, 0, 0, 100, 4},
                        {1.0, 7, 0, 100, 17}, {1.0, 0, 95, 100, 100}, {1.0, 0, 100, 100, 100}};
  tick = 1;
  for (const Case& c : cases) {
    solarrechargepercent = c.percent;
    solarrechargeamount = c.amount;
    v->fuel = c.fuel;
    v->maxfuel = c.maxfuel;
    zpracuj_fuel(*v);
    EXPECT_EQ(v->fuel, c.expected) << c.percent << " " << c.amount;
  }
}

TEST_F(Upkeep, CargoTruckBurnsOneOilPerTickUntilAFifthOfTheTank) {
  defvehicles.weapons[40].cargo_size = 10;
  TKQVehicle* v = on_map(vehicle(motor_spalovaci, 10000, 100000));
  v->zbran = 40;
  v->out_of_fuel = true;
  v->Kolik_ceho_veze[0] = 6;
  v->Kolik_ceho_veze[mat_oil] = 4;
  SelectedUnit = v;
  std::vector<std::int32_t> fuel;
  std::int32_t renewals = 0;
  for (int k = 0; k < 5; ++k) {
    refuel_from_cargo(*v);
    fuel.push_back(v->fuel);
    if (renewed()) ++renewals;
  }
  // One oil adds 100000 / 30 rounded up, 3334. Burning goes on while the fuel is below 20000:
  // 16668 still takes one, 20002 does not. So three of the four oils go, and entry 0 falls by the
  // same three.
  EXPECT_EQ(fuel, (std::vector<std::int32_t>{13334, 16668, 20002, 20002, 20002}));
  EXPECT_EQ(v->Kolik_ceho_veze[mat_oil], 1);
  EXPECT_EQ(v->Kolik_ceho_veze[0], 3);
  EXPECT_FALSE(v->out_of_fuel);
  EXPECT_EQ(renewals, 3);

  // No oil, another engine or no cargo bay: nothing.
  TKQVehicle* dry = vehicle(motor_spalovaci, 0, 100000);
  dry->zbran = 40;
  SelectedUnit = dry;
  refuel_from_cargo(*dry);
  EXPECT_FALSE(renewed());
  TKQVehicle* sol = vehicle(motor_solarni, 0, 100000);
  sol->zbran = 40;
  sol->Kolik_ceho_veze[mat_oil] = 2;
  SelectedUnit = sol;
  refuel_from_cargo(*sol);
  EXPECT_FALSE(renewed());
  TKQVehicle* gun = vehicle(motor_spalovaci, 0, 100000);
  gun->zbran = 41;
  gun->Kolik_ceho_veze[mat_oil] = 2;
  SelectedUnit = gun;
  refuel_from_cargo(*gun);
  EXPECT_FALSE(renewed());
  EXPECT_EQ(dry->fuel + sol->fuel + gun->fuel, 0);
  EXPECT_TRUE(calls.empty());
}

TEST_F(Upkeep, BehemothComponentsFollowTheChassis) {
  TKQVehicle* b = vehicle(motor_spalovaci, 100, 100);
  b->typ_vozidla = typvozidla_behemoth;
  b->xs = 20;
  b->ys = 30;
  b->draw_x = 777;
  b->draw_y = 888;
  TKQVehicle* c = vehicle(motor_spalovaci, 0, 0);
  c->WeaponDX = 2;
  c->WeaponDY = 1;
  b->BehemothWeapons[4] = c;
  struct Case {
    std::uint8_t smer;
    std::int32_t x, y;
  };
  // (dx, dy) = (2, 1) turned by rotx/roty of each facing.
  const Case cases[] = {{0, 22, 31}, {1, 21, 32}, {2, 19, 31}, {3, 18, 29}, {4, 19, 28}, {5, 21, 29}};
  for (const Case& k : cases) {
    b->smer = k.smer;
    UpdateBehemothComponents(*b);
    EXPECT_EQ(c->xs, k.x) << int(k.smer);
    EXPECT_EQ(c->ys, k.y) << int(k.smer);
    EXPECT_EQ(c->smer, k.smer);
    // Weapon directions are six times finer than facings, so facing 5 becomes 30.
    EXPECT_EQ(c->zbran_cilsmer, k.smer * 6);
    EXPECT_EQ(b->zbran_cilsmer, k.smer * 6);
    EXPECT_EQ(c->draw_x, 777);
    EXPECT_EQ(c->draw_y, 888);
  }
  b->typ_vozidla = typvozidla_kombinovane;  // not a behemoth: untouched
  b->smer = 0;
  UpdateBehemothComponents(*b);
  // 21 is left from facing 5; an update at facing 0 would have moved it to 22.
  EXPECT_EQ(c->xs, 21);
}

TEST_F(Upkeep, RocketIgnitionDelayFallsBackToTheRule) {
  defvehicles.weapons[7].rocketignitiondelay = 40;
  defvehicles.weapons[8].rocketignitiondelay = 0;
  TKQVehicle* v = vehicle(motor_spalovaci, 0, 0);
  v->zbran = 7;
  EXPECT_EQ(getRocketIgnitionDelay(*v), 40);
  v->zbran = 8;
  // A delay of 0 in the weapon table counts as not set and gives the rule's 175, as do a vehicle
  // with weapon 0 and a unit that is no vehicle.
  EXPECT_EQ(getRocketIgnitionDelay(*v), 175);
  v->zbran = 0;
  EXPECT_EQ(getRocketIgnitionDelay(*v), 175);
  EXPECT_EQ(getRocketIgnitionDelay(*human(1)), 175);
}

TEST_F(Upkeep, ActiveUnitIsClearedWhenTheUnitCanNoLongerBeActive) {
  TKQVehicle* v = vehicle(motor_spalovaci, 100, 100);  // manual, no driver, not pushed
  TKQHuman* h = human(1);
  ActiveUnit = h;
  CheckActiveUnit(*h);
  EXPECT_EQ(ActiveUnit, h);
  // The check judges the unit handed in: ActiveUnit is h at this point, yet passing v empties it
  // and asks the interface for another.
  CheckActiveUnit(*v);
  EXPECT_EQ(ActiveUnit, nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"find"}));
  CheckActiveUnit(*v);  // none active: nothing to choose
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(Upkeep, ExclamationMapsNamesToCodes) {
  TKQHuman* h = human(1);
  exclamation(*h, "at_Order_completed", "ex_MovementCompleted", false);
  exclamation(*h, "at_imposible_order", "ex_none", false);
  exclamation(*h, "at_others", "ex_idle", true);
  exclamation(*h, "at_nothing", "ex_idle", true);
  exclamation(*h, "at_others", "ex_nothing", true);
  // "ex_none" is a known name with code 0 and is still sent. An unknown name in either place drops
  // the whole remark, so five calls leave three entries.
  EXPECT_EQ(calls, (std::vector<std::string>{"ex 2 16 by 1", "ex 8 0 by 1", "ex 9 34 forced by 1"}));
  EXPECT_EQ(exclamation_param_code("ex_upon_arrival"), 35);
}

TEST_F(Upkeep, RandomRemarksDrawFromTheVoiceStreamByFirstTask) {
  struct Case {
    char druh;
    std::int32_t plan, bestres;
    bool odhrace;
  };
  // For A the search result decides: 100 is below 200 and means combat without a second draw, 200
  // draws but can't win since no draw is below 0, and 700 wins every draw from 0 to 499 and
  // becomes an order.
  const Case cases[] = {{'M', 1, 0, true},   {'C', 3, 0, true},   {'a', 1, 0, true},  {'A', 1, 100, true},
                        {'A', 1, 700, true}, {'A', 1, 200, true}, {'M', 1, 0, false}, {'A', 1, 900, false},
                        {'M', 0, 0, true},   {'M', -1, 0, true},  {'x', 1, 0, true}};
  std::int32_t orders = 0, combats = 0;
  for (const Case& c : cases) {
    TKQHuman* h = human(1);
    h->plan = c.plan;
    h->odhrace = c.odhrace;
    pridej_dalsi_ukol(h, c.odhrace)->druh = c.druh;
    ai::search.bestres = c.bestres;
    for (std::int32_t seed = 1; seed <= 200; ++seed) {
      // Expected outcome and draws from a copy of the stream.
      foundation::init_rand(seed);
      std::string expected;
      std::int32_t draws = 0;
      // A plan below 1 must leave the stream untouched, not merely stay silent.
      if (c.plan >= 1) {
        ++draws;
        if (foundation::rand_hlasky(100) < 5) {
          bool order = c.druh == 'C' || c.druh == 'M' || c.druh == 'a';
          bool combat = false;
          if (c.druh == 'A') {
            order = c.bestres >= 200 && (++draws, foundation::rand_hlasky(500) < c.bestres - 200);
            combat = !order;
          }
          const std::string n = std::to_string(h->cislo);
          // Without odhrace nothing is said, though the draws above are still made. C, a and A
          // orders carry letter 77, the code of M, just as M does.
          if (c.odhrace && order) {
            expected = "ex 1 2 letter 77 by " + n;
            ++orders;
          }
          if (c.odhrace && combat) {
            expected = "ex 4 0 by " + n;
            ++combats;
          }
        }
      }
      // The next number of the stream shows its position. If zkus_neco_rict draws once too often
      // or too seldom, the comparison below fails even where the remark itself is right.
      const std::int32_t after = foundation::rand_hlasky(1000000);
      foundation::init_rand(seed);
      calls.clear();
      zkus_neco_rict(*h);
      EXPECT_EQ(calls, expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected})
          << c.druh << " seed " << seed;
      EXPECT_EQ(foundation::rand_hlasky(1000000), after) << c.druh << " draws " << draws;
    }
  }
  // At 5 in 100 most seeds expect silence, so these two make sure that both kinds of remark really
  // came up.
  EXPECT_GT(orders, 0);
  EXPECT_GT(combats, 0);
}

}  // namespace
