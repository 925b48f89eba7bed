// Skill tables and the parameter formulas of people.
#include <gtest/gtest.h>

#include "world/detmath.h"
#include "world/hexgeom.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_vehicles.h"
#include "world/uparams.h"
#include "world/upredicates.h"

namespace {

using namespace world;

// Gives each test the same neutral rules: classes 1 to 4 are blank apart from a class type equal
// to their number, and the upgrades hold 100. That value changes nothing where an upgrade is a
// percentage, but where it is added, as for sight or skill, a test has to set its own number
// first.
class ParamsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UGameInitInit();
    init_world_globals();
    nskills = 4;
    for (int c = 1; c <= 4; ++c) defhumans.classes[c] = tdefclass{};
    for (int c = 1; c <= 4; ++c) defhumans.classes[c].class_type = c;
    for (int u = 1; u <= 50; ++u) defupgrades[u].values = {{100, 100, 100, 100}};
  }
  // Skills go in as combat, engineering, mechanical, science, and each must fit in a byte.
  // AktivniUtok is 1 to match the attack[1] records that the tests fill.
  void fill(TKQHuman& h, int cls, int combat, int eng = 0, int mech = 0, int sci = 0) {
    h.povolani = static_cast<std::uint8_t>(cls);
    h.skills = {{static_cast<std::uint8_t>(combat), static_cast<std::uint8_t>(eng),
                 static_cast<std::uint8_t>(mech), static_cast<std::uint8_t>(sci)}};
    h.health = 1000;
    h.AktivniUtok = 1;
  }
};

TEST_F(ParamsTest, SkillTablesArePowersOfTheirCoefficientsAndTableZeroIsEmpty) {
  init_skilltabs();
  // The arguments are table and level. Level 0 gives 1, and a negative level gives the reciprocal:
  // table 2 grows by 1.04 a level, so level -10 is 1 / 1.04^10.
  EXPECT_DOUBLE_EQ(skilltab(1, 0), 1.0);
  EXPECT_DOUBLE_EQ(skilltab(4, 1), 1.08);
  EXPECT_NEAR(skilltab(6, 50), 289.002190, 1e-5);
  EXPECT_NEAR(skilltab(2, -10), 1.0 / 1.4802442849, 1e-9);
  // Table 0 yields 0 and not the unchanged base, so it cannot stand for "no bonus".
  EXPECT_EQ(get_custom_rate(1000, 0, 10), 0);
  // Levels and tables outside their ranges are clamped.
  EXPECT_DOUBLE_EQ(skilltab(4, 200), skilltab(4, 50));
  EXPECT_DOUBLE_EQ(skilltab(9, 3), skilltab(6, 3));
}

TEST_F(ParamsTest, CustomRateRoundsHalvesToEven) {
  struct Case { std::int32_t base, table, skill, want; };
  const Case cases[] = {
      {100, 1, 0, 100},
      {100, 4, 1, 108},
      {1000, 3, 2, 1124},   // 1123.6
      {-100, 4, 1, -108},
      {100, 4, -10, 46},    // 46.319...
  };
  for (const Case& c : cases)
    EXPECT_EQ(get_custom_rate(c.base, c.table, c.skill), c.want) << c.base << " " << c.table << " " << c.skill;
  // No row above lands on an exact half, so the rounding is called directly here. 32.5 goes down
  // to 32 and 47.5 up to 48, both even, while 43.75 is no half and simply goes to the nearest
  // number.
  EXPECT_EQ(round_half_even(32.5), 32);
  EXPECT_EQ(round_half_even(47.5), 48);
  EXPECT_EQ(round_half_even(43.75), 44);
}

TEST_F(ParamsTest, ClassSkillCountsDoubleInDamage) {
  defhumans.classes[1].attack[1].damage = {{100, 50, 20}};
  defhumans.classes[3].attack[1].damage = {{100, 50, 20}};
  TKQHuman soldier; fill(soldier, 1, 7);
  TKQHuman mechanic; fill(mechanic, 3, 7);
  // Combat is the own skill of class 1, so 7 counts as 14. For class 3 it stays 7, and its damage
  // grows by 1.08^7 instead of 1.08^14.
  EXPECT_EQ(get_human_skill(soldier, 1), 14);
  EXPECT_EQ(get_human_skill(mechanic, 1), 7);
  EXPECT_EQ(get_human_damage(soldier, 1), round_half_even(100 * mocnina(1.08, 14)));
  EXPECT_EQ(get_human_damage(mechanic, 1), round_half_even(100 * mocnina(1.08, 7)));
  EXPECT_EQ(get_human_damage(mechanic, 3), round_half_even(20 * mocnina(1.08, 7)));
  // Dismantling uses the engineering skill.
  TKQHuman eng; fill(eng, 1, 0, 5);
  // Class 1 does not double engineering, so level 5 enters as 5: 10 * 1.08^5 = 14.69, which rounds
  // to 15.
  defhumans.classes[1].attack[1].damage = {{10, 10, 10}};
  EXPECT_EQ(get_human_dismantle_damage(eng, 2), round_half_even(10 * mocnina(1.08, 5)));
}

TEST_F(ParamsTest, SpeedNeverDropsBelowOne) {
  TKQHuman h; fill(h, 1, 0);
  h.attr[2] = 3;
  defhumans.classes[1].speed_bonus = -10;
  // 3 - 10 = -7 is raised to 1, while the bonus of 4 below gives a plain 3 + 4 = 7.
  EXPECT_EQ(get_human_speed(h), 1);
  defhumans.classes[1].speed_bonus = 4;
  EXPECT_EQ(get_human_speed(h), 7);
}

TEST_F(ParamsTest, DefenceBonusIsCappedAtLevelFiftyButReportedUncapped) {
  TKQHuman h; fill(h, 1, 30, 10, 5, 5);  // 60 + 10 + 5 + 5 = 80
  h.attr[1] = 100;
  defhumans.classes[1].armor_bonus = 7;
  EXPECT_EQ(get_human_defend_bonus(h), 80);
  // The bonus of 80 enters the power as 50, so 100 * 1.04^50 rounds to 711. Class armour is added
  // after that and is not scaled by skill.
  EXPECT_EQ(get_human_defend_without_armor(h), round_half_even(100 * mocnina(1.04, 50)));
  EXPECT_EQ(get_human_defend(h), get_human_defend_without_armor(h) + 7);
}

TEST_F(ParamsTest, SightFollowsSleepHealthAndAttackType) {
  // These upgrades are added, not used as percentages: 8 plus the class bonus 1 gives 9, and the
  // attack type adds 3 or 2 on top, for 12 or 11.
  defupgrades[upgr_HumanSight].values[0] = 8;
  defupgrades[upgr_SniperRangeSight].values[0] = 3;
  defupgrades[upgr_BazookerRangeSight].values[0] = 2;
  defhumans.classes[1].sight_bonus = 1;
  TKQHuman h; fill(h, 1, 0);
  EXPECT_EQ(get_human_sight(h), 9);
  h.typ_utoku = typutoku_puskalaser;
  EXPECT_EQ(get_human_sight(h), 12);
  h.typ_utoku = typutoku_bazuka;
  EXPECT_EQ(get_human_sight(h), 11);
  h.Slept = 1;
  EXPECT_EQ(get_human_sight(h), -1);
  h.Slept = 0;
  // Sleep was cleared first, so health alone must cause the -1 here. A health equal to the limit
  // already counts as too low.
  h.health = hranice_umirani;
  EXPECT_EQ(get_human_sight(h), -1);
}

TEST_F(ParamsTest, EfficiencyAgainstArmourUsesTheUpgradePercentage) {
  defhumans.classes[2].attack[1].efficiency = {{100, 99, 99}};
  defupgrades[upgr_HandWeaponStrengthVsArmor].values[0] = 150;  // 99 * 150 / 100 = 148
  TKQHuman h; fill(h, 2, 0);
  // The first target kind ignores the armour upgrade, so 100 stays 100 even with the upgrade at
  // 150. The second gives 148.5, cut to 148 by integer division.
  EXPECT_EQ(get_human_efficiency(h, 1), 100);
  EXPECT_EQ(get_human_efficiency(h, 2), 148);
  defupgrades[upgr_HandWeaponStrengthVsArmor].values[0] = 2000000000;  // wraps, no UB
  defhumans.classes[2].attack[1].efficiency[3] = 100;
  // The exact product of 100 and 2000000000 does not fit in 32 bits, but after division by 100 the
  // result does, and that exact quotient is what is expected.
  EXPECT_EQ(get_human_efficiency(h, 3), 2000000000);
}

TEST_F(ParamsTest, WorkRatesUseTheirSkillAndBase) {
  TKQHuman h; fill(h, 4, 0, 1, 2, 3);  // scientist: science counts 6
  // Healing and research go by science, repairing and constructing by mechanics, building by
  // engineering. Healing, for example, is 12 * 1.08^6 = 19.04, rounded to 19. Taming returns the
  // bare factor, unrounded.
  EXPECT_EQ(get_human_healing_rate(h), round_half_even(12 * mocnina(1.08, 6)));
  EXPECT_EQ(get_human_repairing_rate(h), round_half_even(245 * mocnina(1.08, 2)));
  EXPECT_EQ(get_human_building_rate(h), round_half_even(10 * mocnina(1.08, 1)));
  EXPECT_EQ(get_human_research_rate(h), round_half_even(5 * mocnina(1.08, 6)));
  EXPECT_EQ(get_human_construct_rate(h), round_half_even(5 * mocnina(1.08, 2)));
  EXPECT_DOUBLE_EQ(get_human_skill_tame(h), mocnina(1.08, 3));  // raw skill, no doubling
}

TEST_F(ParamsTest, MineDamageScalesOnlyForPeople) {
  Mine_Damage = {{1000, 500, 3}};
  tdamage out{};
  // With no person given, the base damage is copied as it is.
  get_mine_damage(nullptr, out);
  EXPECT_EQ(out, (tdamage{{1000, 500, 3}}));
  TKQHuman h; fill(h, 1, 1);  // combat 2
  get_mine_damage(&h, out);
  // Combat 1 counts double for class 1, so the factor is 1.04^2 = 1.0816 and 1000 becomes 1082.
  // The third value, 3 * 1.0816 = 3.24, rounds back to 3.
  EXPECT_EQ(out[1], round_half_even(1000 * mocnina(1.04, 2)));
  EXPECT_EQ(out[3], 3);
}

TEST_F(ParamsTest, KamikazeStrengthEstimateIsHalved) {
  defhumans.classes[17].attack[1].efficiency = {{100, 50, 51}};
  defhumans.classes[1].attack[1].efficiency = {{100, 50, 51}};
  // The estimate sums the three efficiencies, 100 + 50 + 51 = 201, at skill 0. Class 17 gets half
  // of that, 100.5, brought to a whole 100.
  EXPECT_EQ(get_h_eff_extra(1, 0), 201);
  EXPECT_EQ(get_h_eff_extra(17, 0), 100);
}

TEST_F(ParamsTest, VehicleDriverSkillByController) {
  defupgrades[upgr_RemoteControlSkill].values[0] = 4;
  defupgrades[upgr_AIskill].values[0] = 6;
  defupgrades[upgr_ApemanDriverSkill].values[0] = 1;
  TKQHuman mech; fill(mech, 3, 0, 0, 5, 2);  // mechanical counts 10
  mech.RemoteCount = 3;
  TKQVehicle v;
  // The controller decides whose skill counts. A human controller needs v.driver and gives 0
  // without one.
  v.controler = controler_human;
  EXPECT_EQ(driver_skill(v), 0);
  v.driver = &mech;
  EXPECT_EQ(driver_skill(v), 10);
  // v.driver is still set here, so the 0 shows that a radar vehicle looks only at Remote_driver.
  v.controler = controler_radar;
  EXPECT_EQ(driver_skill(v), 0);  // no remote driver
  v.Remote_driver = &mech;
  EXPECT_EQ(driver_skill(v), 4 + 10 + 2 - 6);
  // Computer and apeman control take their level straight from an upgrade, 6 and 1, even though a
  // driver is still aboard.
  v.controler = controler_computer;
  EXPECT_EQ(driver_skill(v), 6);
  v.controler = controler_desertrider;
  EXPECT_EQ(driver_skill(v), 2);
  v.controler = controler_apeman;
  EXPECT_EQ(driver_skill(v), 1);
  v.driver = nullptr;
  v.controler = controler_human;
  // A crane without a driver still builds at the base rate of 30, since skill 0 gives a factor of
  // 1.
  EXPECT_EQ(get_crane_building_rate(v), 30);
}

TEST_F(ParamsTest, VehicleSpeedAndDefenceFollowEngineControllerAndChassis) {
  defvehicles.chassis[1].speed = 15;
  defvehicles.chassis[1].defend = 101;
  defupgrades[upgr_OilEngineSpeed].values[0] = 110;     // 15 * 110 / 100 = 16
  defupgrades[upgr_MorphlingSpeed].values[0] = 150;
  defupgrades[upgr_AdvancedChassisArmor].values[0] = 120;
  defupgrades[upgr_AIskill].values[0] = 3;
  TKQVehicle v;
  v.podvozek = 1;
  v.typ_vozidla = typvozidla_kombinovane;
  v.motor = motor_spalovaci;
  v.controler = controler_human;  // no driver: speed unchanged, half defence
  // 16.5 is cut to 16 by integer division. The missing driver costs no speed but halves the
  // defence: 101 / 2 = 50.
  EXPECT_EQ(get_vehicle_speed(v), 16);
  EXPECT_EQ(get_vehicle_defend(v), 50);
  v.typ_pohybu = pohyb_specialni_pasy;
  // The movement type brings in two more upgrades: speed 16 * 150 / 100 = 24, and the chassis
  // armour that the defence below uses before it is halved.
  EXPECT_EQ(get_vehicle_speed(v), 24);
  EXPECT_EQ(get_vehicle_defend(v), 60);  // 101 * 120 / 100 = 121, halved
  v.controler = controler_computer;
  // Back to a movement type without those upgrades, so only the computer's skill 3 acts: speed 16
  // * 1.02^3 = 16.98 rounds to 17, and defence 101 * 1.06^3 = 120.29 to 120.
  v.typ_pohybu = 1;
  EXPECT_EQ(get_vehicle_speed(v), round_half_even(16 * mocnina(1.02, 3)));
  EXPECT_EQ(get_vehicle_defend(v), round_half_even(101 * mocnina(1.06, 3)));
  // This vehicle type skips both the engine upgrade and the halving for a missing rider, so the
  // plain chassis values 15 and 101 come back.
  v.typ_vozidla = typvozidla_zvire;
  v.controler = controler_desertrider;  // no rider: unchanged
  EXPECT_EQ(get_vehicle_speed(v), 15);
  EXPECT_EQ(get_vehicle_defend(v), 101);
}

TEST_F(ParamsTest, VehicleSightDamageAndEfficiency) {
  for (int w = 1; w <= 12; ++w) defvehicles.weapons[w] = tdefweapon{};
  tdefweapon& mg = defvehicles.weapons[2];   // machine gun
  mg.canattack = true;
  mg.sight = -2;                              // below -1: radar range
  mg.attack.damage = {{40, 20, 10}};
  mg.attack.efficiency = {{300, 800, 0}};
  mg.attack.firing_time = 10;
  mg.attack.aiming_time = 30;
  defupgrades[upgr_RadarRange].values[0] = 12;
  defupgrades[upgr_ComputerVehicleSight].values[0] = 2;
  // The upgrade scales only the firing time, 10 to 15, while aiming stays 30. The new total 45 is
  // then compared with the old 40: 4500 / 40 = 112, a bonus of 12 percent.
  defupgrades[upgr_MachineGunFireRate].values[0] = 150;  // (15 + 30) * 100 / 40 - 100 = 12
  defupgrades[upgr_AIskill].values[0] = 2;
  TKQVehicle v;
  v.typ_vozidla = typvozidla_kombinovane;
  v.zbran = 2;
  v.health = 1000;
  v.controler = controler_human;
  EXPECT_EQ(get_vehicle_sight(v), -1);  // no driver
  EXPECT_EQ(get_vehicle_damage(v, 1), 0);
  v.controler = controler_computer;
  // Radar range 12 plus 2 from the computer sight upgrade. The weapon's own -2 only selects the
  // radar range and is not added.
  EXPECT_EQ(get_vehicle_sight(v), 14);
  EXPECT_EQ(get_vehicle_damage(v, 1), round_half_even(40 * mocnina(1.06, 2)));
  // 300: bonus 12 + round(12.36) = 24; 800: no skill bonus.
  EXPECT_EQ(get_vehicle_efficiency(v, 1), 300 * 124 / 100);
  // Only the fire-rate bonus of 12 applies, giving 896, whereas the efficiency of 300 above also
  // took the 12 from skill and reached 372.
  EXPECT_EQ(get_vehicle_efficiency(v, 2), 800 * 112 / 100);
  v.typ_vozidla = typvozidla_behemoth;
  defupgrades[upgr_BehemothFirepower].values[0] = 130;
  // For this type the firepower percentage replaces both the fire-rate and skill bonuses, giving
  // 1040. Damage likewise stays at the weapon's plain 40.
  EXPECT_EQ(get_vehicle_efficiency(v, 2), 800 * 130 / 100);
  EXPECT_EQ(get_vehicle_damage(v, 1), 40);
  v.health = hranice_umirani;
  EXPECT_EQ(get_vehicle_sight(v), -1);
  mg.canattack = false;
  EXPECT_EQ(get_vehicle_damage(v, 1), 0);
  EXPECT_EQ(get_vehicle_efficiency(v, 1), 0);
  // Weapon sight exactly -1 on a computer vehicle: -1 - U.
  v.health = 1000;
  v.typ_vozidla = typvozidla_kombinovane;
  mg.sight = -1;
  EXPECT_EQ(get_vehicle_sight(v), -3);
}

TEST_F(ParamsTest, BuildingDefenceDamageAndRunningRate) {
  defbuildings.buildings.clear();
  defbuildings.buildings.resize(40);
  // A building's druh indexes this list, and the kind found there decides the formula. Making both
  // equal lets the b_ constants serve as either.
  for (int d = 0; d < 40; ++d) defbuildings.buildings[d].kind = d;
  defbuildings.buildings[b_bunker].defend = 500;
  for (int w = 1; w <= 12; ++w) defvehicles.weapons[w] = tdefweapon{};
  defvehicles.weapons[1].canattack = true;
  defvehicles.weapons[1].attack.damage = {{100, 100, 100}};
  defvehicles.weapons[1].attack.efficiency = {{100, 100, 100}};
  TKQBuilding bunker;
  bunker.druh = b_bunker;
  bunker.zbran = 1;
  bunker.level = 3;
  // The building's level is the exponent: 500 * 1.08^3 = 629.86, rounded to 630.
  EXPECT_EQ(get_building_defend(bunker), round_half_even(500 * mocnina(1.08, 3)));
  EXPECT_EQ(get_building_damage(bunker, 1), 0);  // empty
  EXPECT_EQ(occ_skill(bunker), 0);
  TKQHuman soldier; fill(soldier, 1, 4);  // combat counts 8
  // Occupant slots are numbered from 1, and nuvnitr holds their count, so both must be set
  // together.
  bunker.nuvnitr = 1;
  bunker.uvnitr[1] = &soldier;
  EXPECT_EQ(occ_skill(bunker), 8);
  EXPECT_EQ(get_building_damage(bunker, 2), round_half_even(100 * mocnina(1.06, 8)));
  // The skill factor is first rounded to a whole percentage, 1.06^8 - 1 giving 59, and only then
  // applied, so the result is 159.
  EXPECT_EQ(get_building_efficiency(bunker, 3), 100 * (100 + round_half_even((mocnina(1.06, 8) - 1) * 100)) / 100);
  TKQBuilding mine;
  mine.druh = b_oil_mine;
  oil_mining_rate = 100;
  defupgrades[upgr_OilMiningSpeed].values[0] = 80;
  // The upgrade divides here, so a smaller value means a faster mine: 100 * 100 / 80 = 125.
  EXPECT_EQ(get_building_running_rate(mine), 125);
  defupgrades[upgr_OilMiningSpeed].values[0] = 0;  // no division by zero
  EXPECT_EQ(get_building_running_rate(mine), 0);
  // A kind that is neither bunker nor mine yields 0 for both damage and running rate.
  mine.druh = 5;
  EXPECT_EQ(get_building_damage(mine, 1), 0);
  EXPECT_EQ(get_building_running_rate(mine), 0);
}

TEST_F(ParamsTest, StrengthEstimatesQuarterLargeSums) {
  for (int w = 1; w <= 12; ++w) defvehicles.weapons[w] = tdefweapon{};
  defvehicles.weapons[3].canattack = true;
  defvehicles.weapons[3].attack.efficiency = {{700, 700, 700}};
  defvehicles.weapons[10].canattack = true;
  defvehicles.weapons[10].attack.efficiency = {{100, 100, 100}};
  defupgrades[upgr_AIskill].values[0] = 1;
  TKQVehicle v;
  v.controler = controler_computer;
  v.zbran = 3;
  // The sum 2100 is quartered to 525 with no skill factor applied.
  EXPECT_EQ(get_v_eff_extra(v), 525);
  defvehicles.weapons[3].attack.efficiency[3] = 699;
  // One point less, 2099, stays below the limit and takes the skill factor instead: 2224.94,
  // rounded to 2225. The limit is compared with the sum before skill, as 2225 is not quartered.
  EXPECT_EQ(get_v_eff_extra(v), round_half_even(1.06 * 2099));
  v.zbran = 10;
  EXPECT_EQ(get_v_eff_extra(v), 159);  // round(318) halved
  v.controler = controler_human;
  // Without a driver the skill is 0, so weapon 10 gives just half of its sum of 300.
  EXPECT_EQ(get_v_eff_extra(v), 150);
}

}  // namespace
