/*
 * Checks the reader of the VEHICLES section, with its subsections for chassis, wheels and tracks,
 * engines, controls and weapons, and the functions that use the resulting tables. The reading
 * tests pass text to read_section and compare the records in defvehicles; a second reading then
 * shows which fields an entry keyword resets and which survive. The buildability tests skip the
 * text and fill the tables directly, then ask je_mozne_tohle_vozidlo for a verdict and a reason
 * number. All of this works on global tables, so the fixtures reset them around each test.
 */
#include <string>

#include "world/tests/gameinit_test.h"
#include "world/udatstr_units.h"
#include "world/ugameinit_vehicles.h"
#include "world/ugameinit_weapons.h"

namespace {

using namespace gameinit_test;
using world::defvehicles;

// Adds a reset of the vehicle tables to the shared fixture, both before and after a test, because
// these tests fill global records that would otherwise reach the next one.
class GameInitVehicles : public RulesTest {
 protected:
  // The base goes first: it sets up the game folder and the general rules state, and the vehicle
  // tables are reset on top of that.
  void SetUp() override {
    RulesTest::SetUp();
    world::init_gameinit_vehicles();
  }
  // Runs in the reverse order of SetUp, so the vehicle tables are reset while the fixture's own
  // settings still hold.
  void TearDown() override {
    world::init_gameinit_vehicles();
    RulesTest::TearDown();
  }
};

// The text starts with the section word, as read_section needs; the error is the whole message,
// line included.
struct ErrorCase {
  std::string text, error;
};

TEST_F(GameInitVehicles, SectionErrorsNameTheWordAndLine) {
  const ErrorCase cases[] = {
      {"VEHICLES BOGUS x", "Unexpected identifier BOGUS in VEHICLES (at line 1)"},
      {"VEHICLES CHASSIS NAME a COLOR x", "Unexpected identifier COLOR in VEHICLES CHASSIS (at line 1)"},
      {"VEHICLES WHEELS_AND_TRACKS WHEELS 1",
       "Unexpected identifier WHEELS in VEHICLES WHEELS AND TRACKS (at line 1)"},
      {"VEHICLES CONTROLS SOUND_NAME x", "Unexpected identifier SOUND_NAME in VEHICLES CONTROLS (at line 1)"},
      {"VEHICLES ENGINES SIGHT 3", "Unexpected identifier SIGHT in VEHICLES ENGINES (at line 1)"},
      {"VEHICLES WEAPONS MOVEMENT_TYPE Foot",
       "Unexpected identifier MOVEMENT_TYPE in VEHICLES WEAPONS (at line 1)"},
      {"VEHICLES WEAPONS ATTACK RANGE 3 SIGHT 2",
       "Unexpected identifier SIGHT in VEHICLES WEAPONS ATTACK (at line 1)"},
      {"VEHICLES CHASSIS NAME a", "Unexpected identifier <end of file> in VEHICLES CHASSIS (at line 1)"},
      {"VEHICLES END_OF_CHASSIS", "Unexpected identifier END_OF_CHASSIS in VEHICLES (at line 1)"},
      {lines({"VEHICLES", "CHASSIS", "CHASSIS_TYPE 1", "", "MOVEMENT_TYPE Floating NAME x"}),
       "unknow movement type! Floating (at line 5)"},
      {"VEHICLES CHASSIS VEHICLE_TYPE Tank x", "unknow vehicle type! Tank (at line 1)"},
      {"VEHICLES CHASSIS UNIT_SIZE 3 x", "unknow unit size! 3 (at line 1)"},
      {"VEHICLES CHASSIS UNIT_SIZE custom x", "unknow unit size! custom (at line 1)"},
      {"VEHICLES CHASSIS TRAMPLE Huge 1 2 3 4", "unknow trample type! Huge (at line 1)"},
      {"VEHICLES WEAPONS ROTATE_TYPE Spin x", "unknow rotate type! Spin (at line 1)"},
      {"VEHICLES WEAPONS DISCHARGE R4 x", "unknow discharge type! R4 (at line 1)"},
      {"VEHICLES CHASSIS NATION Martian x", "unknown nation Martian (at line 1)"},
      {"VEHICLES CHASSIS CHASSIS_TYPE 101 x", "cislo>maxchassis! (at line 1)"},
      {"VEHICLES CHASSIS CHASSIS_TYPE 0 x",
       "Range check error: CHASSIS_TYPE 0 in VEHICLES CHASSIS is outside 1..100 (at line 1)"},
      {"VEHICLES CHASSIS WHEELS 9 x",
       "Range check error: WHEELS 9 in VEHICLES CHASSIS is outside 0..8 (at line 1)"},
      {"VEHICLES CHASSIS WHEELS 2 1 256 x",
       "Range check error: WHEELS 256 in VEHICLES CHASSIS is outside 0..255 (at line 1)"},
      {"VEHICLES CHASSIS WEIGHT 256 x",
       "Range check error: WEIGHT 256 in VEHICLES CHASSIS is outside 0..255 (at line 1)"},
      {"VEHICLES CHASSIS TECHNOLOGY -1 x",
       "Range check error: TECHNOLOGY -1 in VEHICLES CHASSIS is outside 0..255 (at line 1)"},
      {"VEHICLES WHEELS_AND_TRACKS TRACK 51 0 t",
       "Range check error: TRACK 51 in VEHICLES WHEELS AND TRACKS is outside 1..50 (at line 1)"},
      {"VEHICLES CONTROLS CONTROL_TYPE 6 x",
       "Range check error: CONTROL_TYPE 6 in VEHICLES CONTROLS is outside 1..5 (at line 1)"},
      {"VEHICLES ENGINES ENGINE_TYPE 0 x",
       "Range check error: ENGINE_TYPE 0 in VEHICLES ENGINES is outside 1..5 (at line 1)"},
      {"VEHICLES WEAPONS WEAPON_TYPE 201 x",
       "Range check error: WEAPON_TYPE 201 in VEHICLES WEAPONS is outside 1..200 (at line 1)"},
      {"VEHICLES WEAPONS FIRE_SYMBOL 11 fire",
       "Range check error: FIRE_SYMBOL 11 in VEHICLES WEAPONS is outside 1..10 (at line 1)"},
      {"VEHICLES WEAPONS CARGO_SIZE 300 x",
       "Range check error: CARGO_SIZE 300 in VEHICLES WEAPONS is outside 0..255 (at line 1)"},
      {"VEHICLES ENGINES CHASSIS " + std::string(100, '-') + "+ x",
       "Range check error: CHASSIS 101 in VEHICLES ENGINES is outside 1..100 (at line 1)"},
      {lines({"VEHICLES", "WEAPONS", "WEAPON_TYPE 7", "ATTACK", "RANGE 101", "END_OF_ATTACK x"}),
       "Range of weapon 7 is 101 in VEHICLES WEAPONS ATTACK, more than 100 (at line 6)"},
      {"VEHICLES WEAPONS WEAPON_TYPE 3 ATTACK MINMAX_RANGE 2 250 END_OF_ATTACK x",
       "Range of weapon 3 is 250 in VEHICLES WEAPONS ATTACK, more than 100 (at line 1)"},
      {"VEHICLES CHASSIS SPEED fast", "'fast' is not a valid integer value (at line 1)"},
  };
  for (const ErrorCase& c : cases) {
    // Both resets are needed for independent cases, since a refused section stops partway and
    // leaves its earlier entries in the tables.
    world::init_gameinit_vehicles();
    world::UGameInitInit();
    // A text that is accepted gives an empty message, so a missing refusal fails here too.
    EXPECT_EQ(section_error(c.text), c.error) << c.text;
  }
}

TEST_F(GameInitVehicles, ReadsAChassisWithEveryKeyword) {
  // Some keywords take several values: WHEELS 3 4 5 6 is a count and then three wheel numbers,
  // TRAMPLE a word and four sizes, and the ANIM keywords a list of animations followed by an
  // equally long list of speeds.
  read_section(lines({
      "VEHICLES", "VEHICLES_LABEL Vehicles", "SPEED_LABEL Speed",
      "CHASSIS", "CHASSIS_LABEL Chassis", "CHASSIS_TYPE 14", "NAME \"Half tracked\"", "SYMBOL artrack",
      "NATION Arabian", "MOVEMENT_TYPE Halftracked", "WHEELS 3 4 5 6", "VEHICLE_TYPE Mastodont",
      "UNIT_SIZE 7", "TRAMPLE Big 1 2 3 4", "RIDER_SYMBOL rider", "WEIGHT 5", "SPEED 12",
      "REPAIR 80", "DEFEND 30", "OIL 20", "DODIREZA 5", "CANS 40", "TIME 300",
      "SOUND_NAME engine2", "SOUND_TYPE 1", "PROTECTION 9", "PRODUCED_IN 3", "TECHNOLOGY 36",
      "SEL_XY -4 -22", "ANIM_ENGINE 1 2 3 4 5 6", "ANIM_CONTROL 1 2 3 4 5 6 7 8 9 10",
      "END_OF_CHASSIS", "END_OF_VEHICLES"}));
  EXPECT_EQ(defvehicles.VEHICLE_LABEL, "Vehicles");
  EXPECT_EQ(defvehicles.SPEED_LABEL, "Speed");
  EXPECT_EQ(defvehicles.CHASSIS_LABEL, "Chassis");
  // The highest chassis number, although a single chassis was read.
  EXPECT_EQ(world::nchassis, 14);
  const world::tdefchassis& c = defvehicles.chassis[14];
  EXPECT_EQ(c.name, "Half tracked");
  EXPECT_EQ(c.symbol, "artrack");
  EXPECT_EQ(c.nation, 2);
  EXPECT_EQ(c.movement_type, 3);
  EXPECT_EQ(c.nwheels, 3);
  // Puts three wheel numbers into one comparison: 4 + 10 * 5 + 100 * 6 = 654, so swapped wheels
  // would show.
  EXPECT_EQ(c.wheels[1] + 10 * c.wheels[2] + 100 * c.wheels[3], 654);
  EXPECT_EQ(c.vehicle_type, 3);
  EXPECT_EQ(c.unit_size, 3);  // the size word 7 is size class 3
  EXPECT_EQ(c.trample_type, 3);
  // The four sizes alternate between the two arrays: 1 2 3 4 becomes 1, 3 in A and 2, 4 in B.
  EXPECT_EQ(c.trample_sizeA, (world::parray<std::int32_t, 1, 2>{{1, 3}}));
  EXPECT_EQ(c.trample_sizeB, (world::parray<std::int32_t, 1, 2>{{2, 4}}));
  EXPECT_EQ(c.rider_symbol, "rider");
  EXPECT_EQ(c.weight, 5);
  EXPECT_EQ(c.speed, 12);
  EXPECT_EQ(c.repair, 80);
  EXPECT_EQ(c.defend, 30);
  // The slots are fixed by keyword, not by the order in the file: CANS is 1, OIL 2 and DODIREZA 3.
  EXPECT_EQ(c.material, (world::parray<std::int32_t, 1, 3>{{40, 20, 5}}));
  EXPECT_EQ(c.time, 300);
  EXPECT_EQ(c.sound, "engine2");
  EXPECT_TRUE(c.sound_cycle);
  EXPECT_EQ(c.protection, 9);
  EXPECT_EQ(c.produced_in, 3);
  EXPECT_EQ(c.tech, 36);
  EXPECT_EQ(c.sel_ox, -4);
  EXPECT_EQ(c.sel_oy, -22);
  // The first three of the six numbers are the animations and the last three their speeds;
  // ANIM_CONTROL splits its ten in the same way, five and five.
  EXPECT_EQ(c.anim_engine, (world::parray<std::int32_t, 1, 3>{{1, 2, 3}}));
  EXPECT_EQ(c.anim_speed_engine, (world::parray<std::int32_t, 1, 3>{{4, 5, 6}}));
  EXPECT_EQ(c.anim_control, (world::parray<std::int32_t, 1, 5>{{1, 2, 3, 4, 5}}));
  EXPECT_EQ(c.anim_speed_control, (world::parray<std::int32_t, 1, 5>{{6, 7, 8, 9, 10}}));
}

TEST_F(GameInitVehicles, ChassisEntryResetsItsListedFieldsOnly) {
  // Gives the fields checked below values that differ from their reset values, so that a field
  // left alone cannot pass for one that was reset.
  read_section(lines({"VEHICLES", "CHASSIS", "CHASSIS_TYPE 2", "NAME Old", "SYMBOL s", "RIDER_SYMBOL r",
                      "NATION Russian", "MOVEMENT_TYPE Tracked", "UNIT_SIZE 19", "WEIGHT 4",
                      "TRAMPLE Small 5 6 7 8", "TECHNOLOGY 3", "VEHICLE_TYPE Behemoth", "WHEELS 1 9",
                      "PRODUCED_IN 2", "SOUND_NAME s", "SOUND_TYPE 1", "CANS 1 OIL 2 DODIREZA 3",
                      "REPAIR 5", "SPEED 11", "DEFEND 12", "PROTECTION 13", "TIME 14",
                      "SEL_XY 1 2", "ANIM_ENGINE 1 1 1 2 2 2", "END_OF_CHASSIS", "END_OF_VEHICLES"}));
  // The entry names nothing but its number, so every change seen below comes from CHASSIS_TYPE or
  // from the start of the subsection.
  read_section("VEHICLES CHASSIS CHASSIS_TYPE 2 END_OF_CHASSIS END_OF_VEHICLES");
  const world::tdefchassis& c = defvehicles.chassis[2];
  EXPECT_EQ(c.name, "");
  EXPECT_EQ(c.symbol, "");
  EXPECT_EQ(c.rider_symbol, "");
  // The reset value is 255 and not one of the numbers the nation words give, such as 2 for Arabian
  // and 3 for Russian.
  EXPECT_EQ(c.nation, 255);
  EXPECT_EQ(c.movement_type + c.unit_size + c.weight + c.trample_type + c.tech, 0);
  // Resets to 1, the number of the word Combined, and not to 0 like its neighbours.
  EXPECT_EQ(c.vehicle_type, 1);
  EXPECT_EQ(c.nwheels, 0);
  // Here the reset value is -1, so 0 stays distinct from an entry without PRODUCED_IN.
  EXPECT_EQ(c.produced_in, -1);
  EXPECT_EQ(c.sound, "none");
  EXPECT_FALSE(c.sound_cycle);
  EXPECT_EQ(c.material, (world::parray<std::int32_t, 1, 3>{}));
  EXPECT_EQ(c.repair, 100);
  // Kept from the first reading.
  EXPECT_EQ(c.speed, 11);
  EXPECT_EQ(c.defend, 12);
  EXPECT_EQ(c.protection, 13);
  EXPECT_EQ(c.time, 14);
  // The trample type went back to 0 above, but its sizes stay: from 5 6 7 8 the second A size is
  // 7.
  EXPECT_EQ(c.trample_sizeA[2], 7);
  EXPECT_EQ(c.sel_oy, 2);
  EXPECT_EQ(c.anim_speed_engine[3], 2);
}

TEST_F(GameInitVehicles, ChassisSubsectionEmptiesEveryNameAndFillsChassisOneFirst) {
  // The higher number comes first, so the count of 5 has to survive the smaller 3 that follows.
  read_section("VEHICLES CHASSIS CHASSIS_TYPE 5 NAME Five CHASSIS_TYPE 3 NAME Three "
               "END_OF_CHASSIS END_OF_VEHICLES");
  EXPECT_EQ(world::nchassis, 5);
  // No CHASSIS_TYPE precedes the fields, so they go to chassis 1. The count stays 0, because it
  // follows the CHASSIS_TYPE numbers.
  read_section("VEHICLES CHASSIS NAME First SPEED 7 WHEELS 0 END_OF_CHASSIS END_OF_VEHICLES");
  EXPECT_EQ(world::nchassis, 0);
  EXPECT_EQ(defvehicles.chassis[1].name, "First");
  EXPECT_EQ(defvehicles.chassis[1].speed, 7);
  // WHEELS 0 is complete by itself: no wheel numbers follow the count.
  EXPECT_EQ(defvehicles.chassis[1].nwheels, 0);
  // This section never mentions chassis 5 or 3, yet their names are gone. Entering the subsection
  // empties them, so a chassis from an earlier reading does not linger by name.
  EXPECT_EQ(defvehicles.chassis[5].name, "");
  EXPECT_EQ(defvehicles.chassis[3].name, "");
}

TEST_F(GameInitVehicles, WordTablesGiveTheirNumbers) {
  // One word from a keyword's table and the number it must become.
  struct Case {
    std::string keyword, word;
    int expected;
  };
  // UNIT_SIZE values are looked up as words even when they look like numbers: 10 gives class 4 and
  // 19 gives class 5, while a 3 is refused in the error table.
  const Case cases[] = {
      {"MOVEMENT_TYPE", "Wheeled", 1},       {"MOVEMENT_TYPE", "Special_tracks", 6},
      {"MOVEMENT_TYPE", "Behemoth2", 9},     {"VEHICLE_TYPE", "Combined", 1},
      {"VEHICLE_TYPE", "Behemoth", 2},       {"UNIT_SIZE", "1", 1},
      {"UNIT_SIZE", "10", 4},                {"UNIT_SIZE", "19", 5},
      {"UNIT_SIZE", "CUSTOM", 0},            {"TRAMPLE", "Trike", 1},
      {"TRAMPLE", "Mastodont", 6},           {"ROTATE_TYPE", "Free_gyro", 4},
      {"ROTATE_TYPE", "Rotate", 7},          {"DISCHARGE", "K6", 3},
  };
  for (const Case& c : cases) {
    // Several cases write the same field, so the tables are reset to keep an earlier result from
    // passing for a new one.
    world::init_gameinit_vehicles();
    // These two keywords belong to the WEAPONS subsection; the others are read under CHASSIS.
    bool weapon = c.keyword == "ROTATE_TYPE" || c.keyword == "DISCHARGE";
    // TRAMPLE expects four sizes behind its word; without them the reader would take the end word
    // for a number.
    std::string value = c.word + (c.keyword == "TRAMPLE" ? " 0 0 0 0" : "");
    // No CHASSIS_TYPE or WEAPON_TYPE is given, so the value lands in entry 1, which is read back
    // below.
    read_section("VEHICLES " + std::string(weapon ? "WEAPONS " : "CHASSIS ") + c.keyword + " " + value +
                 (weapon ? " END_OF_WEAPONS" : " END_OF_CHASSIS") + " END_OF_VEHICLES");
    const world::tdefchassis& ch = defvehicles.chassis[1];
    const world::tdefweapon& w = defvehicles.weapons[1];
    // Picks the field that the keyword fills. DISCHARGE is the last branch, so a new keyword in
    // the table needs a branch of its own before it.
    int got = c.keyword == "MOVEMENT_TYPE" ? ch.movement_type
              : c.keyword == "VEHICLE_TYPE" ? ch.vehicle_type
              : c.keyword == "UNIT_SIZE"    ? ch.unit_size
              : c.keyword == "TRAMPLE"      ? ch.trample_type
              : c.keyword == "ROTATE_TYPE"  ? w.rotate_type
                                            : w.discharge_type;
    EXPECT_EQ(got, c.expected) << c.keyword << " " << c.word;
  }
}

TEST_F(GameInitVehicles, ReadsWheelsAndTracks) {
  // The keyword itself gives the type: WHEEL 1, TRACK 2, SPEC 3 and HOVER 4. The three values
  // behind it are the entry's number, its direction and its symbol.
  read_section(lines({"VEHICLES", "WHEELS_AND_TRACKS", "WHEEL 3 1 wheel3", "TRACK 1 0 track1",
                      "SPEC 7 2 spec7", "HOVER 2 0 hover2", "END_OF_WHEELS_AND_TRACKS", "END_OF_VEHICLES"}));
  // The highest number, set by SPEC 7, and neither the four entries nor the number read last.
  EXPECT_EQ(world::nwheels, 7);
  EXPECT_EQ(defvehicles.wheels[3].wheeltype, 1);
  EXPECT_EQ(defvehicles.wheels[3].wheeldir, 1);
  EXPECT_EQ(defvehicles.wheels[3].symbol, "wheel3");
  EXPECT_EQ(defvehicles.wheels[1].wheeltype, 2);
  EXPECT_EQ(defvehicles.wheels[7].wheeltype, 3);
  EXPECT_EQ(defvehicles.wheels[7].wheeldir, 2);
  EXPECT_EQ(defvehicles.wheels[2].wheeltype, 4);
  read_section("VEHICLES WHEELS_AND_TRACKS WHEEL 2 0 w END_OF_WHEELS_AND_TRACKS END_OF_VEHICLES");
  // The count starts again with the subsection and falls to 2.
  EXPECT_EQ(world::nwheels, 2);
  // Entry 7 keeps its symbol even though it now lies above the count, unlike the chassis names,
  // which a new subsection empties. Code that walks this table has to go by the count.
  EXPECT_EQ(defvehicles.wheels[7].symbol, "spec7");
}

TEST_F(GameInitVehicles, ReadsEnginesAndControls) {
  // CHASSIS takes a string of signs, one per chassis number from 1: a plus allows the chassis and
  // a minus does not.
  read_section(lines({
      "VEHICLES", "ENGINES", "ENGINES_LABEL Engines", "ENGINE_TYPE 2", "NAME Solar", "SYMBOL sol",
      "OIL 1", "DODIREZA 2", "CANS 3", "TIME 40", "SOUND_NAME hum", "SOUND_TYPE 1", "WEIGHT 1 4",
      "CHASSIS ++-+", "PRODUCED_IN 7", "TECHNOLOGY 45", "END_OF_ENGINES",
      "CONTROLS", "CONTROLS_LABEL Controls", "CONTROL_TYPE 3", "NAME Computer", "SYMBOL comp",
      "CHASSIS -+", "PRODUCED_IN 4", "TECHNOLOGY 32", "OIL 5", "DODIREZA 6", "CANS 7", "TIME 50",
      "WEIGHT 2 3", "END_OF_CONTROLS", "END_OF_VEHICLES"}));
  EXPECT_EQ(defvehicles.ENGINE_LABEL, "Engines");
  EXPECT_EQ(world::nengines, 2);
  // A reference into the global table, as is k below, so after the second reading both show the
  // new state without being fetched again.
  const world::tdefengine& e = defvehicles.engines[2];
  EXPECT_EQ(e.name, "Solar");
  EXPECT_EQ(e.symbol, "sol");
  EXPECT_EQ(e.material, (world::parray<std::int32_t, 1, 3>{{3, 1, 2}}));
  EXPECT_EQ(e.time, 40);
  EXPECT_EQ(e.sound, "hum");
  EXPECT_TRUE(e.sound_cycle);
  EXPECT_EQ(e.weight1, 1);
  EXPECT_EQ(e.weight2, 4);
  // From ++-+ chassis 1, 2 and 4 are allowed and 3 is not; chassis 5, past the end of the string,
  // is not allowed either.
  EXPECT_TRUE(e.chassis[1] && e.chassis[2] && !e.chassis[3] && e.chassis[4] && !e.chassis[5]);
  EXPECT_EQ(e.produced_in, 7);
  EXPECT_EQ(e.tech, 45);

  EXPECT_EQ(defvehicles.CONTROL_LABEL, "Controls");
  EXPECT_EQ(world::ncontrols, 3);
  const world::tdefcontrol& k = defvehicles.controls[3];
  EXPECT_EQ(k.name, "Computer");
  EXPECT_EQ(k.symbol, "comp");
  EXPECT_TRUE(!k.chassis[1] && k.chassis[2] && !k.chassis[3]);
  EXPECT_EQ(k.produced_in, 4);
  EXPECT_EQ(k.tech, 32);
  // Same slots as for a chassis: CANS 7, OIL 5, DODIREZA 6.
  EXPECT_EQ(k.material, (world::parray<std::int32_t, 1, 3>{{7, 5, 6}}));
  EXPECT_EQ(k.time, 50);
  EXPECT_EQ(k.weight1, 2);
  EXPECT_EQ(k.weight2, 3);

  // The entry keywords reset what their entries list and keep the rest.
  read_section("VEHICLES ENGINES ENGINE_TYPE 2 END_OF_ENGINES CONTROLS CONTROL_TYPE 3 "
               "END_OF_CONTROLS END_OF_VEHICLES");
  // The joined string is empty only if all four parts are.
  EXPECT_EQ(e.name + e.symbol + k.name + k.symbol, "");
  EXPECT_EQ(e.produced_in, -1);
  EXPECT_EQ(k.produced_in, -1);
  EXPECT_EQ(e.tech + k.tech, 0);
  EXPECT_EQ(e.sound, "none");
  EXPECT_FALSE(e.sound_cycle);
  EXPECT_EQ(e.material, (world::parray<std::int32_t, 1, 3>{}));
  EXPECT_EQ(k.material, (world::parray<std::int32_t, 1, 3>{}));
  // Both times were kept: 40 for the engine and 50 for the control.
  EXPECT_EQ(e.time + k.time, 90);
  // The upper weight limits were kept as well, 4 + 3.
  EXPECT_EQ(e.weight2 + k.weight2, 7);
  // The allowed chassis also survive, so an entry that gives no CHASSIS goes on with the old list.
  EXPECT_TRUE(e.chassis[4] && k.chassis[2]);
}

TEST_F(GameInitVehicles, ReadsAWeaponWithEveryKeyword) {
  // FIRE_SYMBOL stands before WEAPON_TYPE because it fills a list shared by the weapons, at the
  // number it names. ATTACK opens a nested subsection with its own end word, after which the
  // weapon's keywords go on.
  read_section(lines({
      "VEHICLES", "WEAPONS", "WEAPON_LABEL Weapons", "FIRE_SYMBOL 2 fire2", "WEAPON_TYPE 31",
      "NAME Tower", "SYMBOL tower", "WEIGHT 3 5", "NATION Arabian", "ROTATE_TYPE Limited", "SIGHT 8",
      "REPAIR 90", "DISCHARGE R3", "MODIFY_CHASSIS 1", "OIL 1", "DODIREZA 2", "CANS 3", "TIME 70",
      "SOUND_NAME zap", "SOUND_TYPE 1", "CARGO_SIZE 10", "BASE_WEAPON 30", "TURRETABLE 1",
      "BARRELUSEED 1", "CUSTOMLASER 2", "PAYLOADOVERRIDE 6", "ROCKETREMAINDERWEAPON 15",
      "ROCKETIGNITIONDELAY 90", "CANDESTROYENV 1", "COMMBUTTONPAGE 4",
      "ATTACK", "DAMAGE 10 20 30", "MINMAX_RANGE 2 100", "ANIM 1 7 3", "END_OF_ATTACK",
      "PRODUCED_IN 3", "TECHNOLOGY 40", "SEL_XY 5 -6", "END_OF_WEAPONS", "END_OF_VEHICLES"}));
  EXPECT_EQ(defvehicles.WEAPON_LABEL, "Weapons");
  EXPECT_EQ(defvehicles.fires[2], "fire2");
  EXPECT_EQ(world::nweapons, 31);
  const world::tdefweapon& w = defvehicles.weapons[31];
  EXPECT_EQ(w.name, "Tower");
  EXPECT_EQ(w.symbol, "tower");
  EXPECT_EQ(w.weight1, 3);
  EXPECT_EQ(w.weight2, 5);
  EXPECT_EQ(w.nation, 2);
  EXPECT_EQ(w.rotate_type, 2);
  EXPECT_EQ(w.sight, 8);
  EXPECT_EQ(w.repair, 90);
  EXPECT_EQ(w.discharge_type, 2);
  EXPECT_TRUE(w.modchassis);
  EXPECT_EQ(w.material, (world::parray<std::int32_t, 1, 3>{{3, 1, 2}}));
  EXPECT_EQ(w.time, 70);
  EXPECT_EQ(w.sound, "zap");
  EXPECT_TRUE(w.sound_cycle);
  EXPECT_EQ(w.cargo_size, 10);
  EXPECT_EQ(w.base_weapon, 30);
  EXPECT_TRUE(w.turretable);
  EXPECT_TRUE(w.BarrelUseED);
  EXPECT_EQ(w.customlaser, 2);
  EXPECT_EQ(w.PayloadOverride, 6);
  EXPECT_EQ(w.rocketremainderweapon, 15);
  EXPECT_EQ(w.rocketignitiondelay, 90);
  EXPECT_TRUE(w.candestroyenv);
  EXPECT_EQ(w.commbuttonpage, 4);
  // The ATTACK subsection turns this on; the text has no separate keyword for it.
  EXPECT_TRUE(w.canattack);
  EXPECT_EQ(w.attack.damage, (world::tdamage{{10, 20, 30}}));
  EXPECT_EQ(w.attack.minrange, 2);
  EXPECT_EQ(w.attack.maxrange, 100);  // the farthest reach is accepted
  // Taken from the second of the three ANIM numbers.
  EXPECT_EQ(w.attack.anim_type, 7);
  EXPECT_EQ(w.produced_in, 3);
  EXPECT_EQ(w.tech, 40);
  EXPECT_EQ(w.sel_ox, 5);
  EXPECT_EQ(w.sel_oy, -6);
}

TEST_F(GameInitVehicles, WeaponEntryResetsItsListedFieldsOnly) {
  // Loads weapon 4 with values away from the reset ones. SPEED-like leftovers are wanted here too:
  // SIGHT, TIME and SEL_XY must still be there at the end.
  read_section(lines({
      "VEHICLES", "WEAPONS", "WEAPON_TYPE 4", "NAME Gun", "SYMBOL g", "WEIGHT 1 2", "NATION Russian",
      "ROTATE_TYPE Free", "SIGHT 9", "DISCHARGE K6", "TECHNOLOGY 4", "CARGO_SIZE 1", "BASE_WEAPON 2",
      "CUSTOMLASER 3", "PAYLOADOVERRIDE 4", "ROCKETREMAINDERWEAPON 5", "ROCKETIGNITIONDELAY 6",
      "MODIFY_CHASSIS 1", "TURRETABLE 1", "BARRELUSEED 1", "CANDESTROYENV 1", "SOUND_TYPE 1",
      "PRODUCED_IN 8", "SOUND_NAME s", "CANS 1", "REPAIR 7", "COMMBUTTONPAGE 3", "TIME 55",
      "SEL_XY 3 4", "ATTACK DAMAGE 100 200 300 RANGE 9 END_OF_ATTACK", "END_OF_WEAPONS",
      "END_OF_VEHICLES"}));
  // WEAPON_TYPE 4 occurs twice. What is set between the two, the attack and CANDESTROYENV, shows
  // what the second one resets. CANTARGETENV is accepted as a keyword with either value.
  read_section("VEHICLES WEAPONS WEAPON_TYPE 4 ATTACK RANGE 5 END_OF_ATTACK CANTARGETENV 1 "
               "CANDESTROYENV 1 CANTARGETENV 0 WEAPON_TYPE 4 END_OF_WEAPONS END_OF_VEHICLES");
  const world::tdefweapon& w = defvehicles.weapons[4];
  EXPECT_EQ(w.name + w.symbol, "");
  // One sum covers ten fields that go back to 0.
  EXPECT_EQ(w.weight1 + w.weight2 + w.rotate_type + w.tech + w.cargo_size + w.base_weapon +
                w.customlaser + w.PayloadOverride + w.rocketremainderweapon + w.rocketignitiondelay,
            0);
  // The flag canattack is off again although ATTACK was read in this section, because the second
  // WEAPON_TYPE came after it.
  EXPECT_FALSE(w.canattack || w.modchassis || w.turretable || w.BarrelUseED || w.candestroyenv ||
               w.sound_cycle);
  EXPECT_EQ(w.produced_in, -1);
  EXPECT_EQ(w.sound, "none");
  EXPECT_EQ(w.material, (world::parray<std::int32_t, 1, 3>{}));
  EXPECT_EQ(w.repair, 100);
  // Unset is -1 here, as for produced_in.
  EXPECT_EQ(w.commbuttonpage, -1);
  // Kept: nation, sight, discharge, time, the attack and the selection offset.
  EXPECT_EQ(w.nation, 3);
  EXPECT_EQ(w.sight, 9);
  EXPECT_EQ(w.discharge_type, 3);
  EXPECT_EQ(w.time, 55);
  EXPECT_EQ(w.sel_oy, 4);
  // The reach comes from the second section's ATTACK, read before the last WEAPON_TYPE: the reset
  // turns canattack off but leaves the attack's numbers in place.
  EXPECT_EQ(w.attack.maxrange, 5);
  EXPECT_EQ(w.attack.minrange, 0);
  EXPECT_EQ(w.attack.damage[3], 300);  // an attack giving only RANGE keeps the damage
}

TEST_F(GameInitVehicles, RefusedReachLeavesTheFileClosed) {
  put("data/gameinit/vehicles.txt",
      lines({"GAMEINIT", "VEHICLES", "WEAPONS", "WEAPON_TYPE 2", "ATTACK RANGE 150 END_OF_ATTACK",
             "END_OF_WEAPONS", "END_OF_VEHICLES", "END_OF_GAMEINIT"}));
  try {
    world::read_specific_gameinit("vehicles");
    FAIL() << "a reach of 150 was accepted";
  } catch (const foundation::EReadException& e) {
    EXPECT_EQ(e.message(),
              "data\\gameinit\\vehicles.txt: Range of weapon 2 is 150 in VEHICLES WEAPONS ATTACK, more "
              "than 100 (at line 6)");
  }
  // The readers share the global text file f, so the driver has to close it on the error path too
  // and not just after a complete reading.
  EXPECT_EQ(world::f.txt.mode, foundation::TextFile::Mode::closed);
}

// ---- Buildability ------------------------------------------------------------------

class GameInitVehicleRule : public GameInitVehicles {
 protected:
  // Fills the parts after the base has reset the tables, so a test without its own call to parts
  // also starts with buildable vehicles.
  void SetUp() override {
    GameInitVehicles::SetUp();
    parts();
  }
  // Writes a small set of parts straight into the tables, without rules text. It resets them
  // first, so calling it again undoes whatever a case has changed.
  static void parts() {
    world::init_gameinit_vehicles();
    // Chassis 1 American, 2 Arabian, 3 Russian, all of weight 5; engines and
    // controls take weights 1..9 unless a case narrows them.
    for (int c = 1; c <= 3; ++c) {
      defvehicles.chassis[c].weight = 5;
      defvehicles.chassis[c].nation = static_cast<std::uint8_t>(c);
    }
    // The limits 1 to 9 enclose the chassis weight of 5, so no weight rule fails until a case
    // moves a limit.
    for (int i = 1; i <= 5; ++i) {
      defvehicles.engines[i].weight1 = defvehicles.controls[i].weight1 = 1;
      defvehicles.engines[i].weight2 = defvehicles.controls[i].weight2 = 9;
    }
    for (int w = 1; w <= 200; ++w) {
      defvehicles.weapons[w].weight1 = 1;
      defvehicles.weapons[w].weight2 = 9;
    }
    // The weapons the cases use, one per nation at least, matching the chassis numbers: 10 for
    // chassis 1, 31 for chassis 2 and 44 for chassis 3.
    defvehicles.weapons[10].nation = 1;
    defvehicles.weapons[31].nation = 2;
    defvehicles.weapons[44].nation = 3;
    defvehicles.weapons[4].nation = 3;
  }
};

TEST_F(GameInitVehicleRule, GivesTheReasonOfTheFirstFailedRule) {
  struct Case {
    const char* what;
    int chassis, engine, control, weapon;
    // Changes one limit for the case, or is null; a lambda without captures converts to this plain
    // pointer.
    void (*narrow)();
    bool result;
    int reason;
  };
  // A part number of 0 gives false with reason 0, and 471 goes with a buildable vehicle. An engine
  // whose lower limit is raised to 6 is too heavy for the chassis weight of 5 (473), and one whose
  // upper limit drops to 4 is too light (474); controls and weapons follow the same pattern. The
  // last case breaks several rules at once, and the weight rule is the one reported, which fixes
  // the order of the checks.
  const Case cases[] = {
      {"valid", 1, 1, 1, 10, nullptr, true, 471},
      {"no chassis", 0, 1, 1, 10, nullptr, false, 0},
      {"no engine", 1, 0, 1, 10, nullptr, false, 0},
      {"no control", 1, 1, 0, 10, nullptr, false, 0},
      {"no weapon", 1, 1, 1, 0, nullptr, false, 0},
      {"negative engine", 1, -1, 1, 10, nullptr, false, 472},
      {"engine too heavy", 1, 1, 1, 10, [] { defvehicles.engines[1].weight1 = 6; }, false, 473},
      {"engine too light", 1, 1, 1, 10, [] { defvehicles.engines[1].weight2 = 4; }, false, 474},
      {"control too heavy", 1, 1, 1, 10, [] { defvehicles.controls[1].weight1 = 6; }, false, 475},
      {"control too light", 1, 1, 1, 10, [] { defvehicles.controls[1].weight2 = 4; }, false, 476},
      {"weapon too heavy", 1, 1, 1, 10, [] { defvehicles.weapons[10].weight1 = 6; }, false, 477},
      {"weapon too light", 1, 1, 1, 10, [] { defvehicles.weapons[10].weight2 = 4; }, false, 478},
      {"negative weapon skips its rules", 1, 1, 1, -1,
       [] { defvehicles.weapons[10].weight1 = 6; }, true, 471},
      {"tower with remote control", 2, 1, 2, 31, nullptr, false, 479},
      {"tower with manual control", 2, 1, 1, 31, nullptr, true, 471},
      {"Russian remote", 3, 2, 2, 44, nullptr, false, 480},
      {"Russian solar", 3, 2, 3, 44, nullptr, false, 481},
      {"Russian computer combustion", 3, 1, 3, 44, nullptr, true, 471},
      {"foreign weapon", 1, 1, 1, 44, nullptr, false, 482},
      {"weights before nations", 3, 2, 2, 10, [] { defvehicles.engines[2].weight2 = 4; }, false, 474},
  };
  for (const Case& c : cases) {
    // Must come before narrow: it removes the previous case's change, and in the other order it
    // would wipe out this one's.
    parts();
    if (c.narrow) c.narrow();
    // No case expects -7, so a path that returns without writing the reason is caught, also where
    // the reason is 0.
    std::int32_t reason = -7;
    EXPECT_EQ(world::je_mozne_tohle_vozidlo(c.chassis, c.engine, c.control, c.weapon, nullptr, reason),
              c.result)
        << c.what;
    EXPECT_EQ(reason, c.reason) << c.what;
  }
}

// Numbers above the tables raise an exception instead of giving a reason. A control of -1 does so
// as well, whereas -1 as engine gives reason 472 and as weapon skips the weapon rules.
TEST_F(GameInitVehicleRule, RefusesPartNumbersOutsideTheTables) {
  std::int32_t reason = 0;
  EXPECT_THROW(world::je_mozne_tohle_vozidlo(101, 1, 1, 10, nullptr, reason), foundation::Exception);
  EXPECT_THROW(world::je_mozne_tohle_vozidlo(1, 6, 1, 10, nullptr, reason), foundation::Exception);
  EXPECT_THROW(world::je_mozne_tohle_vozidlo(1, 1, -1, 10, nullptr, reason), foundation::Exception);
  EXPECT_THROW(world::je_mozne_tohle_vozidlo(1, 1, 1, 201, nullptr, reason), foundation::Exception);
}

// The payload comes from different tables: for a person from the class in povolani, for a vehicle
// or building from the weapon in zbran. Distinct values, 8 and 3, show which one was used.
TEST_F(GameInitVehicles, LooksUpTheWeaponAndPayloadOfAUnit) {
  defvehicles.weapons[12].PayloadOverride = 3;
  world::defhumans.classes[5].PayloadOverride = 8;
  world::TKQHuman person;
  person.povolani = 5;
  world::TKQVehicle vehicle;
  vehicle.zbran = 12;
  world::TKQBuilding building;
  building.zbran = 12;
  // A plain unit has neither a weapon nor a class, so it stands for the fallback results, -1 and
  // 0.
  world::TKQUnit crate;
  EXPECT_EQ(world::GetZBran(person), -1);
  EXPECT_EQ(world::GetZBran(vehicle), 12);
  EXPECT_EQ(world::GetZBran(building), 12);
  EXPECT_EQ(world::GetZBran(crate), -1);
  EXPECT_EQ(world::GetPayloadOverride(person), 8);
  EXPECT_EQ(world::GetPayloadOverride(vehicle), 3);
  EXPECT_EQ(world::GetPayloadOverride(building), 3);
  EXPECT_EQ(world::GetPayloadOverride(crate), 0);
  // Weapon 0 means no override and gives 0, but class 0 of a person raises an exception, as does
  // weapon 201.
  vehicle.zbran = 0;
  EXPECT_EQ(world::GetPayloadOverride(vehicle), 0);
  person.povolani = 0;
  EXPECT_THROW(world::GetPayloadOverride(person), foundation::Exception);
  vehicle.zbran = 201;
  EXPECT_THROW(world::GetPayloadOverride(vehicle), foundation::Exception);
  // Put back by hand because the class table is not among the vehicle tables this test group works
  // on.
  world::defhumans.classes[5].PayloadOverride = 0;
}

}  // namespace
