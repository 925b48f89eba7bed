/*
 * Parses the VEHICLES rules word by word into the shared defvehicles record. read_defvehicles
 * dispatches on a subsection word and hands over to a reader that consumes everything through its
 * own end word, then goes on with the next subsection. The chassis reader keeps a current index:
 * an entry keyword moves it, and the keywords after it write into that entry. Words that stand for
 * codes go through one table lookup. init_gameinit_vehicles puts the record and its counters back
 * to their starting values.
 */
#include "world/ugameinit_vehicles.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "world/ugameinit_people.h"
#include "world/ugameinit_weapons.h"

namespace world {

tdefvehicles defvehicles;
std::int32_t nwheels = 0, nchassis = 0, nengines = 0, ncontrols = 0, nweapons = 0;

namespace {

struct tword {
  std::string_view word;
  std::uint8_t value;
};

constexpr tword kMovementTypes[] = {{"Wheeled", 1}, {"Tracked", 2}, {"Halftracked", 3},
                                    {"Foot", 4}, {"Special_Wheel", 5}, {"Special_tracks", 6},
                                    {"Hover", 7}, {"Behemoth", 8}, {"Behemoth2", 9}};
constexpr tword kVehicleTypes[] = {{"Combined", 1}, {"Behemoth", 2}, {"Mastodont", 3}};
constexpr tword kUnitSizes[] = {{"1", 1}, {"2", 2}, {"7", 3}, {"10", 4}, {"19", 5}, {"CUSTOM", 0}};
constexpr tword kTrampleTypes[] = {{"Trike", 1}, {"Small", 2}, {"Big", 3},
                                   {"Behemoth", 4}, {"Hover", 5}, {"Mastodont", 6}};
constexpr tword kRotateTypes[] = {{"Firm", 1}, {"Limited", 2}, {"Free", 3}, {"Free_gyro", 4},
                                  {"Bulldozer", 5}, {"Head", 6}, {"Rotate", 7}};
constexpr tword kDischargeTypes[] = {{"R2", 1}, {"R3", 2}, {"K6", 3}};

// Compares the word exactly, so case matters, and returns the code paired with it. With kUnitSizes
// the word "7" yields 3 and "19" yields 5; the text is never converted to a number. No return
// follows the error call, so the function relies on read_error not coming back.
std::uint8_t read_table_word(std::span<const tword> table, std::string_view error) {
  std::string w = read_word();
  for (const tword& t : table)
    if (t.word == w) return t.value;
  read_error(std::string(error) + message_word(w), f.line);
}

// Wheels, trample sizes, time, speed, defend, protection, selection offset and the animation
// arrays are left as they were. Old wheel numbers stay in their array too, but nwheels = 0 marks
// none of them as used.
void reset_chassis(tdefchassis& c) {
  c.name.clear();
  c.symbol.clear();
  c.rider_symbol.clear();
  c.nation = 255;
  c.movement_type = c.unit_size = c.weight = c.trample_type = c.tech = 0;
  c.vehicle_type = 1;
  c.nwheels = 0;
  c.produced_in = -1;
  c.sound = "none";
  c.sound_cycle = false;
  c.material.fill(0);
  c.repair = 100;
}

}  // namespace

std::uint8_t read_movement_type() { return read_table_word(kMovementTypes, "unknow movement type! "); }
std::uint8_t read_vehicle_type() { return read_table_word(kVehicleTypes, "unknow vehicle type! "); }
std::uint8_t read_unit_size() { return read_table_word(kUnitSizes, "unknow unit size! "); }
std::uint8_t read_trample_type() { return read_table_word(kTrampleTypes, "unknow trample type! "); }
std::uint8_t read_rotate_type() { return read_table_word(kRotateTypes, "unknow rotate type! "); }
std::uint8_t read_discharge_type() {
  return read_table_word(kDischargeTypes, "unknow discharge type! ");
}

void read_wheels(tdefchassis& c) {
  constexpr const char* S = "VEHICLES CHASSIS";
  std::int32_t k = read_int_in(0, 8, "WHEELS", S);
  // The count is limited to the 8 slots before it bounds the loop. Input 2 5 9 gives nwheels 2,
  // wheels[1] 5 and wheels[2] 9, while slots 3 to 8 keep their earlier contents.
  c.nwheels = k;
  for (std::int32_t i = 1; i <= k; ++i) c.wheels[i] = read_byte("WHEELS", S);
}

void read_defvehicles_wheels_and_tracks() {
  constexpr const char* S = "VEHICLES WHEELS AND TRACKS";
  // Only the counter restarts; records from an earlier reading stay until their number is given
  // again.
  nwheels = 0;
  for (;;) {
    std::string w = read_word();
    std::int32_t type = 0;
    if (w == "WHEEL") type = 1;
    else if (w == "TRACK") type = 2;
    else if (w == "SPEC") type = 3;
    else if (w == "HOVER") type = 4;
    else if (w == "END_OF_WHEELS_AND_TRACKS") return;
    else read_unexpected(w, S);
    std::int32_t n = read_int_in(1, maxwheels, w, S);
    // Numbers may come in any order and with gaps: entry 7 followed by entry 3 leaves nwheels at
    // 7.
    nwheels = std::max(nwheels, n);
    tdefwheel& e = defvehicles.wheels[n];
    e.wheeldir = read_int();
    e.symbol = read_word();
    e.wheeltype = type;
  }
}

void read_defvehicles_chassis() {
  constexpr const char* S = "VEHICLES CHASSIS";
  for (tdefchassis& c : defvehicles.chassis) c.name.clear();
  nchassis = 0;
  std::int32_t cur = 1;
  for (;;) {
    std::string w = read_word();
    // Bound before the keyword is handled, so it still refers to the old entry while CHASSIS_TYPE
    // changes cur. That branch therefore resets through the index, and the next turn of the loop
    // binds the new entry.
    tdefchassis& c = defvehicles.chassis[cur];
    if (w == "CHASSIS_LABEL") {
      defvehicles.CHASSIS_LABEL = read_word();
    } else if (w == "CHASSIS_TYPE") {
      std::int32_t n = read_int();
      // Both limits are checked before cur changes, because cur indexes the table on the next
      // turn.
      if (n > maxchassis) read_error("cislo>maxchassis!", f.line);
      if (n < 1) range_error(n, 1, maxchassis, w, S);
      cur = n;
      nchassis = std::max(nchassis, n);
      reset_chassis(defvehicles.chassis[cur]);
    } else if (w == "NAME") {
      c.name = read_word();
    } else if (w == "SYMBOL") {
      c.symbol = read_word();
    } else if (w == "NATION") {
      c.nation = read_nation();
    } else if (w == "MOVEMENT_TYPE") {
      c.movement_type = read_movement_type();
    } else if (w == "WHEELS") {
      read_wheels(c);
    } else if (w == "VEHICLE_TYPE") {
      c.vehicle_type = read_vehicle_type();
    } else if (w == "UNIT_SIZE") {
      c.unit_size = read_unit_size();
    } else if (w == "TRAMPLE") {
      // The sizes alternate between the two kinds: after the type word, 10 20 30 40 gives
      // trample_sizeA 10 and 30, trample_sizeB 20 and 40.
      c.trample_type = read_trample_type();
      c.trample_sizeA[1] = read_int();
      c.trample_sizeB[1] = read_int();
      c.trample_sizeA[2] = read_int();
      c.trample_sizeB[2] = read_int();
    } else if (w == "RIDER_SYMBOL") {
      c.rider_symbol = read_word();
    } else if (w == "WEIGHT") {
      c.weight = read_byte(w, S);
    } else if (w == "SPEED") {
      c.speed = read_int();
    } else if (w == "REPAIR") {
      c.repair = read_byte(w, S);
    } else if (w == "DEFEND") {
      c.defend = read_int();
    } else if (w == "SOUND_NAME") {
      c.sound = read_word();
    } else if (w == "SOUND_TYPE") {
      c.sound_cycle = read_int() == 1;
    } else if (w == "PROTECTION") {
      c.protection = read_int();
    } else if (w == "SEL_XY") {
      c.sel_ox = read_int();
      c.sel_oy = read_int();
    } else if (w == "ANIM_ENGINE") {
      for (int i = 1; i <= 3; ++i) c.anim_engine[i] = read_int();
      for (int i = 1; i <= 3; ++i) c.anim_speed_engine[i] = read_int();
    } else if (w == "ANIM_CONTROL") {
      for (int i = 1; i <= 5; ++i) c.anim_control[i] = read_int();
      for (int i = 1; i <= 5; ++i) c.anim_speed_control[i] = read_int();
    } else if (w == "END_OF_CHASSIS") {
      return;
    } else if (!read_part_cost_keyword(w, c, S)) {
      // Reached when the shared cost reader returned false, in which case it has read nothing
      // beyond w.
      read_unexpected(w, S);
    }
  }
}

void read_defvehicles() {
  for (;;) {
    std::string w = read_word();
    if (w == "VEHICLES_LABEL") defvehicles.VEHICLE_LABEL = read_word();
    else if (w == "SPEED_LABEL") defvehicles.SPEED_LABEL = read_word();
    else if (w == "CHASSIS") read_defvehicles_chassis();
    else if (w == "WHEELS_AND_TRACKS") read_defvehicles_wheels_and_tracks();
    else if (w == "CONTROLS") read_defvehicles_controls();
    else if (w == "ENGINES") read_defvehicles_engines();
    else if (w == "WEAPONS") read_defvehicles_weapons();
    else if (w == "END_OF_VEHICLES") return;
    else read_unexpected(w, "VEHICLES");
  }
}

void init_gameinit_vehicles() {
  // These defaults differ from those of reset_chassis: vehicle_type and repair are 0 here, and
  // become 1 and 100 once CHASSIS_TYPE selects the entry.
  defvehicles = {};
  nwheels = nchassis = nengines = ncontrols = nweapons = 0;
}

}  // namespace world
