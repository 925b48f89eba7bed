// Information texts of the unit panel, status icons and production queues.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/plang.h"
#include "foundation/text.h"
#include "predicates_fixture.h"
#include "simulation/umikrotasks.h"
#include "world/namelists.h"
#include "world/uexp.h"
#include "world/ugameinit_tech.h"
#include "world/uinfo.h"
#include "world/uinfotexts.h"
#include "world/uparams.h"

namespace {

using namespace world;
using predicates_test::kindDef;
using predicates_test::kManned;

// kLaser and kBay index the weapon table, kChassis and kMastodon the chassis table.
constexpr std::int32_t kLaser = 9, kBay = 80, kChassis = 5, kMastodon = 31;

// The fields of a TInfoItem count from 1: the label is i[1] and the value i[2].
TInfoItem item(const char16_t* label, const char16_t* value) { return TInfoItem{{label, value}}; }

// Used in failure messages, since UTF-16 text has to become UTF-8 before it can be streamed
// legibly.
std::string show(const TInfoItem& i) {
  return "(" + foundation::utf16_to_utf8(i[1]) + ", " + foundation::utf16_to_utf8(i[2]) + ")";
}

// Fills the global tables with small round numbers and neutral upgrades, so that an expected text
// can be worked out by hand. Tests then change single upgrades, and the units made by the helpers
// read the tables at the time of each call.
class InfoTextsTest : public predicates_test::PredicatesTest {
 protected:
  void SetUp() override {
    PredicatesTest::SetUp();
    // With four skills, a request for skill 5 is out of range, which SkillLinesFollowTheLevel
    // relies on.
    nskills = 4;
    init_namelists();
    uinfo_reset();
    // For upgrades that are percentages, 100 changes nothing. For those that are skill levels,
    // such as upgr_AIskill, it would mean level 100, so tests that show such a level set it
    // themselves.
    for (int u = 1; u <= maxupgrades; ++u) defupgrades[u].values = {{100, 100, 100, 100}};
    // Every label reads as its number: L311 ...
    foundation::Lang = {};
    // With labels that spell their own number, a test shows which text was chosen and needs no
    // language data.
    for (int n = 311; n <= 358; ++n)
      foundation::Lang.LangData.push_back({std::uint32_t(n), u"L" + foundation::utf8_to_utf16(std::to_string(n))});
    // This label lies outside the loop's range; it is expected for a skill whose limit is 0.
    foundation::Lang.LangData.push_back({396, u"L396"});
    // The bonus names are found through speed_bonus_desc and armor_bonus_desc, which soldier()
    // sets to 3 and 4.
    defBonusNames[3] = u"Fast";
    defBonusNames[4] = u"Armoured";
    defPeopleNames[1] = u"Soldier";
    defPeopleNames[class_apeman] = u"Apeman";
    defBuildNames[b_bunker] = u"Bunker";
    // The first index picks the kind of part: 0 for chassis, 1 for engines, 3 for weapons.
    defVehicleNames[0][kChassis] = u"Tracks";
    defVehicleNames[1][motor_spalovaci] = u"Oil engine";
    defVehicleNames[3][kLaser] = u"Laser";
    defVehicleNames[3][kBay] = u"Bay";
    defvehicles.chassis[kChassis].speed = 50;
    defvehicles.chassis[kChassis].defend = 40;
    defvehicles.chassis[kMastodon].speed = 30;
    tdefweapon& laser = defvehicles.weapons[kLaser];
    laser.canattack = true;
    // The three values are the basic efficiency against the three kinds of target, shown in rows
    // 3, 4 and 5 of the parameter tables.
    laser.attack.efficiency = {{100, 100, 100}};
  }
  // The texts and name lists are global, so they are emptied before the base fixture takes down
  // the world.
  void TearDown() override {
    foundation::Lang = {};
    init_namelists();
    PredicatesTest::TearDown();
  }
  void upgrade(std::int32_t n, std::int32_t value) { defupgrades[n].values[0] = value; }

  // Soldier: combat 30 (60 doubled, also the defence bonus sum), speed 10
  // + 2, strength 20, armour 70.
  TKQHuman* soldier() {
    // This is the shared class record, not a copy: later changes to it affect soldiers that
    // already exist.
    tdefclass& c = defhumans.classes[class_soldier];
    c.speed_bonus = 2;
    c.speed_bonus_desc = 3;
    c.armor_bonus = 70;
    c.armor_bonus_desc = 4;
    // Three different values let a test see which target a row stands for.
    c.attack[1].efficiency = {{100, 80, 60}};
    TKQHuman* h = person(class_soldier);
    h->skills = {{30, 0, 0, 0}};
    h->attr = {{20, 10}};
    // Selects attack[1], the one given efficiencies above.
    h->AktivniUtok = 1;
    return h;
  }
  // The third skill is the mechanical one. The name serves the vehicle lines that print the
  // driver.
  TKQHuman* mechanic(std::uint8_t mech) {
    TKQHuman* h = person(class_mechanic);
    h->skills = {{0, 0, mech, 0}};
    h->jmeno = "Anna";
    return h;
  }
  // Without a driver argument the vehicle is empty, which for a human-controlled one also changes
  // its defence and its icons.
  TKQVehicle* tank(std::uint8_t control, TKQUnit* driver = nullptr) {
    TKQVehicle* v = vehicle(control);
    v->podvozek = kChassis;
    v->zbran = kLaser;
    v->typ_pohybu = 1;
    v->driver = driver;
    return v;
  }
};

TEST_F(InfoTextsTest, NumberFormats) {
  EXPECT_EQ(int_to_bonus(5), u"+5");
  EXPECT_EQ(int_to_bonus(0), u"+0");
  EXPECT_EQ(int_to_bonus(-3), u"-3");
  EXPECT_EQ(int_to_bonus_space(5), u" + 5");
  EXPECT_EQ(int_to_bonus_space(0), u" + 0");
  EXPECT_EQ(int_to_bonus_space(-3), u" - 3");
  // The parameter is wider than 32 bits, so the sign can be split off even here: 2147483648 would
  // not fit a 32-bit int.
  EXPECT_EQ(int_to_bonus_space(-2147483648LL), u" - 2147483648");
  struct Case {
    double r;
    const char16_t* want;
  };
  // The text is (r - 1) * 100, rounded, with its sign. 0.875 gives -12.5, and the tie goes to the
  // even -12; 46.9016 gives 4590.16 and so 4590.
  const Case cases[] = {{1.5, u"+50%"}, {1.0, u"+0%"}, {0.75, u"-25%"},
                        {1.125, u"+12%"},  // 12.5: halves go to even
                        {1.135, u"+14%"}, {0.875, u"-12%"}, {46.9016, u"+4590%"}};
  for (const Case& c : cases) {
    TInfoItem i;
    build_info_percent(u"x", i, c.r);
    EXPECT_EQ(i, item(u"x", c.want)) << c.r << " " << show(i);
  }
  TInfoItem i;
  build_info_number(u"n", -7, i);
  EXPECT_EQ(i, item(u"n", u"-7"));
  build_info_bonus(u"b", 7, i);
  EXPECT_EQ(i, item(u"b", u"+7"));
}

// Rows 1 to 5 are speed, defence and the efficiency against three targets. Columns hold the basic
// value, the skill's bonus, a further bonus and the result. A skill of 30 is doubled to 60 but
// counts as 50 in the factors: 1.04^50 = 7.107 for defence and 1.08^50 = 46.90 for attack.
TEST_F(InfoTextsTest, HumanParameterTable) {
  TKQHuman* h = soldier();
  upgrade(upgr_HandWeaponStrengthVsArmor, 150);
  struct Case {
    int row, column;
    TInfoItem want;
  };
  const Case cases[] = {
      {1, 1, item(u"L311", u"10")},
      {1, 2, item(u"Fast", u"+2")},
      {1, 3, empty_item},
      {1, 4, item(u"L312", u"12")},
      {2, 1, item(u"L313", u"20")},
      {2, 2, item(u"L314 60", u"+611%")},  // the label shows 60, the factor is level 50's
      {2, 3, item(u"Armoured", u"+50")},   // armour 70 shown as at most 50
      {2, 4, item(u"L315", u"212")},       // round(20 * 1.04^50) + 70
      {3, 1, item(u"L316", u"100")},
      {3, 2, item(u"L317 2x30", u"+4590%")},
      {3, 3, empty_item},  // the hand-weapon upgrade acts on armour only
      {3, 4, item(u"L350", u"4690")},
      {4, 3, item(u"L325", u"+50%")},
      {4, 4, item(u"L351", u"5628")},  // 80 * 150 / 100 at level 50
      {5, 1, item(u"L316", u"60")},
      {6, 1, empty_item},
      {1, 5, empty_item},
  };
  for (const Case& c : cases) {
    // The cell starts with old text, so that an empty result has to be written and cannot pass by
    // being left alone.
    TInfoItem i = item(u"stale", u"stale");
    info_human(*h, c.row, c.column, i);
    EXPECT_EQ(i, c.want) << c.row << "," << c.column << " " << show(i);
  }
  // A class that does not double combat and has no bonuses.
  TKQHuman* m = mechanic(2);
  // The label shows "3" without the "2x", because this class does not double its combat skill.
  m->skills[1] = 3;
  TInfoItem i;
  info_human(*m, 3, 2, i);
  EXPECT_EQ(i[1], u"L317 3");
  info_human(*m, 1, 2, i);
  EXPECT_EQ(i, empty_item);
  info_human(*m, 2, 3, i);
  EXPECT_EQ(i, empty_item);
}

// The lines split a result into its parts. Defence is strength 20, then 122 from skill since 20 *
// 7.107 = 142, then armour 70.
TEST_F(InfoTextsTest, HumanLines) {
  TKQHuman* h = soldier();
  EXPECT_EQ(info_human_skill(*h, 1), u"L311 10, Fast");
  EXPECT_EQ(info_human_skill(*h, 2), u"L313 20, L314 +60, Armoured");
  EXPECT_EQ(info_human_skill(*h, 4), u"L318 +60");
  EXPECT_EQ(info_human_skill(*h, 0), u"???");
  EXPECT_EQ(info_human_speed(*h), u"L312: 10 + 2");
  EXPECT_EQ(info_human_defend(*h), u"L315: 20 + 122 + 70");
  // Negative bonuses are treated differently from line to line: the skill line drops the bonus
  // name, the speed line shows "- 4", and the defence line leaves out the armour part.
  defhumans.classes[class_soldier].speed_bonus = -4;
  defhumans.classes[class_soldier].armor_bonus = -5;
  EXPECT_EQ(info_human_skill(*h, 1), u"L311 10");
  EXPECT_EQ(info_human_speed(*h), u"L312: 10 - 4");
  EXPECT_EQ(info_human_defend(*h), u"L315: 20 + 122");

  // Below the basic value the human line spells the minus.
  defhumans.classes[class_engineer].attack[1].efficiency = {{100, 80, 60}};
  // Without combat skill the factor is 1, so the upgrade alone makes the difference: 80 * 50 / 100
  // = 40, shown as "80 - 40". The first target is not touched by this upgrade.
  TKQHuman* e = person(class_engineer);
  e->AktivniUtok = 1;
  upgrade(upgr_HandWeaponStrengthVsArmor, 50);
  EXPECT_EQ(info_human_efficiency(*e, 1), u"L350: 100 + 0");
  EXPECT_EQ(info_human_efficiency(*e, 2), u"L351: 80 - 40");
}

TEST_F(InfoTextsTest, SkillLinesFollowTheLevel) {
  TKQHuman* h = mechanic(5);
  // Skill 3 at level 5, with a basic level of 2. The limit for the next level counts from the
  // basic level, so the same level reached from a higher start has a lower limit index.
  h->experiences[3] = 9000;  // 300 shown in single player
  h->bskills[3] = 2;
  TInfoItem i;
  info_human_skill_new(*h, 3, 1, i);
  EXPECT_EQ(i, item(u"L320", u"5"));
  info_human_skill_new(*h, 3, 2, i);
  EXPECT_EQ(i, item(u"L322:", u"300"));
  info_human_skill_new(*h, 3, 3, i);
  EXPECT_EQ(i, item(u"L323:", u"11000"));  // bas_explimits[5 - 2 + 1]
  h->limits[3] = 5;
  info_human_skill_new(*h, 3, 4, i);
  EXPECT_EQ(i, empty_item);
  // A limit of 0 gives a label without a value, where a limit of 5 gave an empty cell.
  h->limits[3] = 0;
  info_human_skill_new(*h, 3, 4, i);
  EXPECT_EQ(i, item(u"L396", u""));
  // At level 10 there is no next level to reach, so column 3 empties while the experience stays.
  // At level 11 the experience goes as well.
  h->skills[3] = 10;
  info_human_skill_new(*h, 3, 3, i);
  EXPECT_EQ(i, empty_item);
  info_human_skill_new(*h, 3, 2, i);
  EXPECT_EQ(i[1], u"L322:");
  h->skills[3] = 11;
  info_human_skill_new(*h, 3, 2, i);
  EXPECT_EQ(i, empty_item);
  info_human_skill_new(*h, 1, 1, i);
  EXPECT_EQ(i, item(u"L318", u"0"));
  info_human_skill_new(*h, 5, 1, i);
  EXPECT_EQ(i, empty_item);
}

TEST_F(InfoTextsTest, NamesAndClasses) {
  TKQHuman* h = soldier();
  // A person without a name gets a general text in its place.
  EXPECT_EQ(info_human_name(*h), u"L353");
  h->jmeno = "Bob";
  EXPECT_EQ(info_human_name(*h), u"Bob");
  // The class line prints the plain skill of 30, not the doubled 60 used in the effect lines.
  EXPECT_EQ(info_human_class(*h), u"Soldier L354 30");
  // The class skill of a class of no skill is combat.
  defhumans.classes[class_apeman].class_type = classtype_apeman;
  TKQHuman* ape = person(class_apeman, 1);
  // Combat is 2 and the second skill is 7, so the answer 2 shows which one was taken.
  ape->skills = {{2, 7, 0, 0}};
  EXPECT_EQ(GetClassSkillLevel(*ape), u"2");
  EXPECT_EQ(info_human_class(*ape), u"Apeman L354 2");
  ape->strana = 0;  // a wild animal shows no level
  EXPECT_EQ(info_human_class(*ape), u"Apeman");
}

// The second argument chooses the growth of the bonus: 2% per level for table 1 and 6% for table
// 3. Skill 8 thus gives 1.02^8 = 1.17 or 1.06^8 = 1.59.
TEST_F(InfoTextsTest, DriverInfoByController) {
  // These three upgrades are levels added to or used as a skill, not percentages, so the neutral
  // 100 of SetUp has to be replaced.
  upgrade(upgr_RemoteControlSkill, 2);
  upgrade(upgr_AIskill, 7);
  upgrade(upgr_ApemanDriverSkill, 3);
  TKQHuman* remote = mechanic(3);
  // Each vehicle beyond the first costs the remote driver 2 levels. With three vehicles that is 4,
  // so 2 * 3 + 2 - 4 = 4, and 1.06^4 gives +26%.
  remote->RemoteCount = 3;  // 2 + 6 + 2 - 6 = 4
  TKQHuman* plain = person(class_soldier);
  // A soldier does not double the mechanical skill, so the label is "4" and not "2x4".
  plain->skills[3] = 4;
  TKQVehicle* radar = tank(controler_radar);
  radar->Remote_driver = remote;
  struct Case {
    TKQVehicle* v;
    int table;
    TInfoItem want;
  };
  const Case cases[] = {
      {tank(controler_human, mechanic(4)), 3, item(u"L327 2x4", u"+59%")},  // factor of skill 8
      {tank(controler_human, mechanic(4)), 1, item(u"L327 2x4", u"+17%")},
      {tank(controler_human, plain), 3, item(u"L327 4", u"+26%")},
      {tank(controler_human), 3, empty_item},
      {radar, 3, item(u"L329 2x3+2-4", u"+26%")},
      {tank(controler_radar), 3, empty_item},
      {tank(controler_computer), 3, item(u"L331 7", u"+50%")},  // 1.06^7 = 1.5036
      {tank(controler_desertrider), 3, item(u"L328 ", u"+0%")},
      {tank(controler_apeman), 3, item(u"L332 3", u"+19%")},
      {tank(0), 3, empty_item},
  };
  for (const Case& c : cases) {
    TInfoItem i = item(u"stale", u"stale");
    build_driver_info(*c.v, c.table, i);
    EXPECT_EQ(i, c.want) << int(c.v->controler) << " " << show(i);
  }
  // With a single vehicle there is no deduction, and its part of the label disappears.
  remote->RemoteCount = 1;
  TInfoItem i;
  build_driver_info(*radar, 3, i);
  EXPECT_EQ(i[1], u"L329 2x3+2");
}

TEST_F(InfoTextsTest, VehicleParameterTable) {
  TKQVehicle* v = tank(controler_human, mechanic(4));
  const TInfoItem speed_driver = item(u"L327 2x4", u"+17%"), driver = item(u"L327 2x4", u"+59%");
  // Reads the vehicle anew on each call, so the checks below see every change made to it or to the
  // upgrades in between.
  auto cell = [&](int row, int column) {
    TInfoItem i = item(u"stale", u"stale");
    info_vehicle(*v, row, column, i);
    return i;
  };
  EXPECT_EQ(cell(1, 1), item(u"L333", u"50"));
  // In the speed and armour rows the bonuses fill the columns from the left. While the engine is
  // neutral the driver stands in column 2; once the engine counts, the driver moves to column 3.
  EXPECT_EQ(cell(1, 2), speed_driver);  // the engine adds nothing
  EXPECT_EQ(cell(1, 3), empty_item);
  EXPECT_EQ(cell(1, 4), item(u"L334", u"59"));  // round(50 * 1.02^8)
  EXPECT_EQ(cell(2, 2), driver);
  EXPECT_EQ(cell(2, 3), empty_item);
  // 40 * 1.06^8 = 63.75, rounded to 64.
  EXPECT_EQ(cell(2, 4), item(u"L335", u"64"));
  EXPECT_EQ(cell(3, 1), item(u"L336", u"100"));
  EXPECT_EQ(cell(3, 2), driver);
  EXPECT_EQ(cell(3, 3), empty_item);
  // The engine's bonus is shown as an amount, not as a percentage: 20% of the chassis speed of 50
  // is +10.
  upgrade(upgr_OilEngineSpeed, 120);
  upgrade(upgr_AdvancedChassisArmor, 150);
  upgrade(upgr_LaserDamage, 120);
  v->typ_pohybu = movement_HalfTracked;
  EXPECT_EQ(cell(1, 2), item(u"L337", u"+10"));
  EXPECT_EQ(cell(1, 3), speed_driver);
  EXPECT_EQ(cell(2, 2), item(u"L338", u"+50%"));
  EXPECT_EQ(cell(2, 3), driver);
  // In the weapon rows column 3 belongs to the weapon's upgrade, and the driver keeps column 2.
  EXPECT_EQ(cell(5, 3), item(u"L349", u"+20%"));
  EXPECT_EQ(cell(5, 4)[1], u"L352");
  // The behemoth's firepower adds to the weapon's bonus.
  v->typ_vozidla = typvozidla_behemoth;
  upgrade(upgr_BehemothFirepower, 130);
  // The two bonuses are added and not multiplied: 20 + 30 = 50, where multiplying would give 56.
  EXPECT_EQ(cell(3, 3), item(u"L349", u"+50%"));
  // A mastodon shows its results only.
  v->podvozek = kMastodon;
  for (int row : {1, 2})
    for (int column : {1, 2, 3}) EXPECT_EQ(cell(row, column), empty_item) << row << "," << column;
  EXPECT_EQ(cell(1, 4)[1], u"L334");
  EXPECT_EQ(cell(6, 1), empty_item);
}

// Fixes the exact text "100 + -50" for these two lines, in contrast to the human line, which
// prints "80 - 40".
TEST_F(InfoTextsTest, EfficiencyBelowBasicKeepsThePlusInVehicleAndBuildingLines) {
  upgrade(upgr_LaserDamage, 50);
  // Level 0 removes the computer's own bonus, so the halved laser alone decides the result.
  upgrade(upgr_AIskill, 0);
  TKQVehicle* v = tank(controler_computer);
  EXPECT_EQ(info_vehicle_efficiency(*v, 2), u"L351: 100 + -50");
  TKQBuilding* turret = building(b_turret);
  turret->zbran = kLaser;
  EXPECT_EQ(info_building_efficiency(*turret, 3), u"L352: 100 + -50");
  TInfoItem i;
  info_building(*turret, 3, 3, i);
  EXPECT_EQ(i, empty_item);  // a negative bonus is not shown
}

// Goes through the controllers and compares the three lines that describe skill, kind of control
// and driver. The skill line includes the remote upgrade, 2 * 3 + 2 = 8, while the driver line
// gives the driver's own doubled skill, 6.
TEST_F(InfoTextsTest, VehicleLines) {
  upgrade(upgr_RemoteControlSkill, 2);
  upgrade(upgr_AIskill, 7);
  upgrade(upgr_ApemanDriverSkill, 3);
  TKQHuman* driver = mechanic(4);
  TKQVehicle* manned = tank(controler_human, driver);
  TKQVehicle* empty = tank(controler_human);
  TKQHuman* remote = mechanic(3);
  TKQVehicle* radar = tank(controler_radar);
  radar->Remote_driver = remote;
  TKQVehicle* unlinked = tank(controler_radar);
  // No person drives this one, so the last line shows the computer's level 7 in place of a name.
  TKQVehicle* computer = tank(controler_computer);
  TKQVehicle* ridden = tank(controler_desertrider, driver);
  TKQVehicle* unridden = tank(controler_desertrider);
  TKQVehicle* ape = tank(controler_apeman);
  struct Case {
    TKQVehicle* v;
    const char16_t *skill, *type4, *type5;
  };
  const Case cases[] = {
      {manned, u"L346 +8", u"L340", u"Anna (8)"},
      {empty, u"L343", u"L343", u""},
      {radar, u"L347 +8", u"L342", u"Anna (6)"},  // the remote driver sits in no tower
      {unlinked, u"L345", u"L345", u""},
      {computer, u"L339", u"L341", u"L330 7"},
      {ridden, u"", u"", u"Anna"},
      {unridden, u"L344", u"L344", u""},
      {ape, u"", u"L340", u"L332 3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(info_vehicle_skill(*c.v), c.skill) << int(c.v->controler);
    EXPECT_EQ(info_vehicle_type4(*c.v), c.type4) << int(c.v->controler);
    EXPECT_EQ(info_vehicle_type5(*c.v), c.type5) << int(c.v->controler);
  }
  TKQBuilding* tower = building(b_control_tower);
  // The same vehicle changes its text as soon as the remote driver sits in a control tower.
  remote->jeuvnitr = tower;
  EXPECT_EQ(info_vehicle_type4(*radar), u"L341");

  EXPECT_EQ(info_vehicle_speed(*empty), u"L334: 50 + 0");
  EXPECT_EQ(info_vehicle_defend(*empty), u"L335: 40 - 20");  // no driver halves it
  EXPECT_EQ(info_vehicle_type1(*manned), u"Tracks");
  EXPECT_EQ(info_vehicle_type2(*manned), u"Oil engine");
  EXPECT_EQ(info_vehicle_type3(*manned), u"Laser");
  // A cargo bay takes the weapon's place and adds its load to the name, here 20 of 50.
  manned->zbran = kBay;
  manned->Kolik_ceho_veze[0] = 20;
  EXPECT_EQ(info_vehicle_type3(*manned), u"Bay (20/50)");
  manned->zbran = 0;
  EXPECT_EQ(info_vehicle_type3(*manned), u"");
  // This chassis shows no engine name, although the vehicle's engine is unchanged.
  manned->podvozek = kMastodon;
  EXPECT_EQ(info_vehicle_type2(*manned), u"");
}

// Follows one bunker from empty to manned to unarmed, and uses a turret and a factory for
// contrast.
TEST_F(InfoTextsTest, BuildingCellsAndLines) {
  upgrade(upgr_AIskill, 2);
  TKQBuilding* bunker = building(b_bunker);
  bunker->zbran = kLaser;
  TInfoItem i = item(u"stale", u"stale");
  build_occ_info(*bunker, 3, i);
  EXPECT_EQ(i, empty_item);  // empty bunker
  TKQHuman* crew = soldier();
  crew->skills[1] = 3;  // 6 doubled
  bunker->nuvnitr = 1;
  // Slots inside a building count from 1, and the number of occupants is kept apart from them;
  // both have to be set.
  bunker->uvnitr[1] = crew;
  build_occ_info(*bunker, 3, i);
  EXPECT_EQ(i, item(u"L326 2x3", u"+42%"));
  TKQBuilding* turret = building(b_turret);
  // A turret has no crew and takes the computer's level: 1.06^2 = 1.124, so +12%.
  build_occ_info(*turret, 3, i);
  EXPECT_EQ(i, item(u"L331 2", u"+12%"));
  // build_occ_info leaves the cell as it was for a building of another kind, while info_building
  // further down empties it.
  i = item(u"kept", u"kept");
  build_occ_info(*building(b_factory), 3, i);
  EXPECT_EQ(i, item(u"kept", u"kept"));

  upgrade(upgr_LaserDamage, 120);
  struct Case {
    int row, column;
    TInfoItem want;
  };
  const Case cases[] = {
      {1, 1, empty_item},
      {2, 4, empty_item},
      {3, 1, item(u"L336", u"100")},
      {3, 2, item(u"L326 2x3", u"+42%")},
      {4, 3, item(u"L349", u"+20%")},
      {5, 4, item(u"L352", u"162")},  // 100 * (100 + 20 + 42) / 100, level 6 giving +42
  };
  // Rows 1 and 2 stay empty for buildings. In row 5 the bonuses add up to 162; multiplying 1.2 by
  // 1.42 would give 170.
  for (const Case& c : cases) {
    i = item(u"stale", u"stale");
    info_building(*bunker, c.row, c.column, i);
    EXPECT_EQ(i, c.want) << c.row << "," << c.column << " " << show(i);
  }
  i = item(u"stale", u"stale");
  info_building(*building(b_factory), 3, 2, i);
  EXPECT_EQ(i, empty_item);

  EXPECT_EQ(info_building_type1(*bunker), u"Bunker");
  EXPECT_EQ(info_building_type2(*bunker), u"Laser");
  // The crew member has no name yet, so the general text stands with the doubled skill, 2 * 3 = 6.
  EXPECT_EQ(info_building_type3(*bunker), u"L353 (6)");
  crew->jmeno = "Bob";
  EXPECT_EQ(info_building_type3(*bunker), u"Bob (6)");
  bunker->zbran = 0;
  EXPECT_EQ(info_building_type2(*bunker), u"L357");
  // A building of a manned kind without anyone inside gets its own text, whereas a turret gets
  // none.
  TKQBuilding* manned = make<TKQBuilding>(1);
  manned->druh = kManned;
  EXPECT_EQ(info_building_type3(*manned), u"L358");
  EXPECT_EQ(info_building_type3(*turret), u"");
}

// An idle time of 40 is enough for the idle icon outside in free mode but not inside a building,
// where 60 is. The right icon then tells where the person is, and the idle icon moves to the left.
TEST_F(InfoTextsTest, StatusIconsOfPeople) {
  TKQBuilding* home = building(b_barracks);
  TKQVehicle* car = tank(controler_human);
  struct Case {
    const char* what;
    std::int32_t idle_time;
    bool freemode;
    TKQUnit* inside;
    std::int32_t health;
    std::int32_t left, right;
  };
  const Case cases[] = {
      {"idle in free mode", 40, true, nullptr, full_health, fi_none, fi_idle},
      {"holding", 0, false, nullptr, full_health, fi_none, fi_hold},
      {"long idle in a building", 60, false, home, full_health, fi_idle, fi_in_building},
      {"short idle in a building", 40, false, home, full_health, fi_none, fi_in_building},
      {"in a vehicle", 0, true, car, full_health, fi_none, fi_in_vehicle},
      {"dying", 40, true, nullptr, 100, fi_none, fi_none},
  };
  for (const Case& c : cases) {
    TKQHuman* h = person(class_soldier);
    h->IdleTime = c.idle_time;
    h->freemode = c.freemode;
    h->jeuvnitr = c.inside;
    h->health = c.health;
    // Neither result may keep the 7: both icons have to be written even when there is nothing to
    // show.
    std::int32_t left = 7, right = 7;
    GetUnitIcon(*h, left, right);
    EXPECT_EQ(left, c.left) << c.what;
    EXPECT_EQ(right, c.right) << c.what;
  }
}

TEST_F(InfoTextsTest, StatusIconsOfVehicles) {
  TKQHuman* driver = mechanic(1);
  auto icons = [](const TKQVehicle& v) {
    std::int32_t left, right;
    GetUnitIcon(v, left, right);
    return std::pair{left, right};
  };
  TKQVehicle* v = tank(controler_human, driver);
  v->freemode = true;
  v->out_of_fuel = true;
  // Two icons at once: the missing fuel takes the left place and the driver the right.
  EXPECT_EQ(icons(*v), std::pair(fi_no_fuel, fi_in_vehicle));
  // Only a left icon: it goes out as the right one.
  TKQVehicle* c = tank(controler_computer);
  EXPECT_EQ(icons(*c), std::pair(fi_none, fi_hold));
  c->freemode = true;
  // Idle for long enough to count, so the empty result comes from the weapon. With a cargo bay on
  // the same vehicle the idle icon appears.
  c->IdleTime = 40;
  EXPECT_EQ(icons(*c), std::pair(fi_none, fi_none));  // a fighting vehicle is never idle
  c->zbran = us_cargo_bay;
  EXPECT_EQ(icons(*c), std::pair(fi_none, fi_idle));
  EXPECT_EQ(icons(*tank(controler_human)), std::pair(fi_none, fi_no_human));
  EXPECT_EQ(icons(*tank(controler_radar)), std::pair(fi_none, fi_remote_unlinked));
  TKQVehicle* r = tank(controler_radar);
  r->Remote_driver = driver;
  EXPECT_EQ(icons(*r), std::pair(fi_none, fi_remote_linked));
  TKQVehicle* wreck = tank(controler_human);
  // With so little health the missing driver is no longer reported.
  wreck->health = 100;
  EXPECT_EQ(icons(*wreck), std::pair(fi_none, fi_none));
}

// The cases show what takes precedence. Construction hides everything, even the missing power.
// Lack of power comes with a pause on the left when the work stands by. An idle lab is recognised
// by its activity, since its idle time is 0.
TEST_F(InfoTextsTest, StatusIconsOfBuildings) {
  struct Case {
    const char* what;
    std::int32_t kind, activity, weapon, idle_time;
    bool low_power;
    std::int32_t left, right;
  };
  const Case cases[] = {
      {"under construction", b_factory, act_build, 0, 60, true, fi_none, fi_none},
      {"paused without power", b_factory, act_stand_by, 0, 0, true, fi_paused, fi_no_energy},
      {"bunker without weapon or crew", b_bunker, 0, 1, 0, false, fi_no_weapon, fi_no_human},
      {"turret with a weapon", b_turret, 0, kLaser, 0, false, fi_none, fi_none},
      {"idle lab", b_lab_full, 0, 0, 0, false, fi_none, fi_idle},
      {"factory waiting for workers", b_factory, act_factory_construct, 0, 60, false, fi_none, fi_no_human},
      {"factory at work", b_factory, act_factory_construct, 0, 40, false, fi_none, fi_none},
      {"warehouse", b_warehouse, 0, 0, 60, false, fi_none, fi_none},
  };
  for (const Case& c : cases) {
    TKQBuilding* b = building(c.kind);
    b->activity = c.activity;
    b->zbran = static_cast<std::uint8_t>(c.weapon);
    b->IdleTime = c.idle_time;
    b->LowPower = c.low_power;
    std::int32_t left, right;
    GetUnitIcon(*b, left, right);
    EXPECT_EQ(left, c.left) << c.what;
    EXPECT_EQ(right, c.right) << c.what;
  }
}

TEST_F(InfoTextsTest, QueuesHoldAtMostTenItems) {
  // Sized once at the start, because the tasks point at each other and growing the vector would
  // move them.
  std::vector<simulation::tukol> tasks(14);
  for (std::size_t n = 0; n < tasks.size(); ++n) {
    const std::int32_t k = static_cast<std::int32_t>(n);
    tasks[n].druh = n == 1 ? 'x' : 'j';
    // Each parameter packs two parts into bytes. param1 holds the chassis in the low byte and the
    // engine above it, param2 the control and the weapon. Task 2 thus reads as 12, 2, 3, 22.
    tasks[n].param1 = 10 + k + 256 * 2;
    tasks[n].param2 = 3 + 256 * (20 + k);
    tasks[n].dalsi = n + 1 < tasks.size() ? &tasks[n + 1] : nullptr;
  }
  TKQBuilding* f = building(b_factory);
  f->ukol = &tasks[0];
  // The vehicle under construction comes first and is not part of the task list. With it there are
  // 13 + 1 = 14 candidates for 10 places.
  f->activity = act_factory_construct;
  f->crchassis = 5;
  f->crengine = 1;
  f->crcontrol = 2;
  f->crweapon = kLaser;
  parray<TVehicleItem, 0, 9> items;
  std::int32_t count = -1;
  Get_Factory_Queue(*f, items, count);
  ASSERT_EQ(count, 10);
  EXPECT_EQ(items[0], (TVehicleItem{5, 1, 2, kLaser}));
  EXPECT_EQ(items[1], (TVehicleItem{10, 2, 3, 20}));
  EXPECT_EQ(items[2], (TVehicleItem{12, 2, 3, 22}));  // the 'x' task is skipped
  EXPECT_EQ(items[9], (TVehicleItem{19, 2, 3, 29}));
  // Without construction the cr fields are ignored, and the first task moves up to place 0.
  f->activity = 0;
  Get_Factory_Queue(*f, items, count);
  EXPECT_EQ(count, 10);
  EXPECT_EQ(items[0], (TVehicleItem{10, 2, 3, 20}));
  // An empty list has to set the count to 0, while old items may remain in the array.
  f->ukol = nullptr;
  Get_Factory_Queue(*f, items, count);
  EXPECT_EQ(count, 0);

  std::vector<simulation::tukol> lab_tasks(3);
  // A lab queues 'i' tasks, so the 'j' task in the middle is passed over and 10 is followed by 12.
  const char lab_kinds[] = {'i', 'j', 'i'};
  for (std::size_t n = 0; n < lab_tasks.size(); ++n) {
    lab_tasks[n].druh = lab_kinds[n];
    lab_tasks[n].param1 = 10 + static_cast<std::int32_t>(n);
    lab_tasks[n].dalsi = n + 1 < lab_tasks.size() ? &lab_tasks[n + 1] : nullptr;
  }
  TKQBuilding* lab = building(b_lab);
  lab->ukol = &lab_tasks[0];
  // The running research, 7, leads the list in the same way as the factory's current vehicle.
  lab->activity = act_research;
  lab->research = 7;
  parray<std::int32_t, 0, 9> techs;
  Get_Lab_Queue(*lab, techs, count);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(techs[0], 7);
  EXPECT_EQ(techs[1], 10);
  EXPECT_EQ(techs[2], 12);
  lab->activity = 0;
  Get_Lab_Queue(*lab, techs, count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(techs[0], 10);
  // The building belongs to the fixture and outlives the local tasks, so it must not keep pointing
  // at them.
  lab->ukol = nullptr;
}

}  // namespace
