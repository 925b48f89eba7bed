// Rules of vehicles (module UGameInit): the VEHICLES section and its records.
//
// A vehicle is put together from four numbered parts of the VEHICLES
// section: a chassis (1..100), an engine (1..5), a control (1..5) and a
// weapon (1..200; "weapon" covers every tool a vehicle or building carries:
// guns, cargo bays, cranes, radars).  The section holds five subsections,
// each closed by END_OF_ + its word:
//
//   WHEELS_AND_TRACKS  wheel and track pictures 1..50 that chassis name
//   CHASSIS            the chassis; each subsection empties every name first
//   CONTROLS           the controls        (readers in ugameinit_weapons.cpp)
//   ENGINES            the engines
//   WEAPONS            the weapons, each with an optional attack block
//
// An entry keyword (CHASSIS_TYPE n, ENGINE_TYPE n, ...) selects entry n,
// raises the counter to n and resets the fields listed with its reader;
// keywords before the first entry keyword fill entry 1.  Every other field
// keeps what an earlier reading left, so a second reading overlays the first.
//
// Chassis and weapons name their movement, vehicle, size, trample, rotation
// and discharge types by words, read by the word readers below; a word not
// in its table is a rules error ("unknow movement type! Floating").
#pragma once

#include <cstdint>
#include <string>

#include "world/udatstr_types.h"
#include "world/ugameinit.h"

namespace world {

// A wheel or track picture set of WHEELS_AND_TRACKS.
struct tdefwheel {
  std::string symbol;           // picture set name
  std::int32_t wheeltype = 0;   // 1 wheel, 2 track, 3 special, 4 hover
  std::int32_t wheeldir = 0;    // the direction value given with it
};

struct tdefchassis {
  std::string name;
  std::string symbol;  // picture set name
  std::uint8_t nation = 0;         // 255 when not given
  std::uint8_t movement_type = 0;  // read_movement_type
  std::int32_t nwheels = 0;        // wheel entries used, 0..8
  parray<std::uint8_t, 1, 8> wheels;  // numbers into defvehicles.wheels
  std::uint8_t trample_type = 0;   // read_trample_type
  parray<std::int32_t, 1, 2> trample_sizeA;  // grass trampling sizes
  parray<std::int32_t, 1, 2> trample_sizeB;  // grass trampling sizes of the second kind
  std::string rider_symbol;  // picture set name of the rider
  std::uint8_t vehicle_type = 0;   // read_vehicle_type; 1 unless given
  std::uint8_t unit_size = 0;      // size class 0..5 (read_unit_size)
  std::uint8_t weight = 0;         // compared with the parts' weight ranges
  parray<std::int32_t, 1, 3> material;  // 1 crates, 2 oil, 3 veverovo
  std::int32_t time = 0;           // construction time
  std::string sound;               // engine sound; "none" unless given
  bool sound_cycle = false;        // the sound loops
  std::int32_t speed = 0;  // basic speed
  std::int32_t defend = 0;  // basic defence
  std::int32_t protection = 0;  // protection value
  std::int32_t produced_in = 0;    // -1 unless given
  std::uint8_t tech = 0;           // technology needed
  parray<std::int32_t, 1, 3> anim_engine;        // per engine type
  parray<std::int32_t, 1, 5> anim_control;       // per control type
  parray<std::int32_t, 1, 3> anim_speed_engine;  // animation speeds per engine type
  parray<std::int32_t, 1, 5> anim_speed_control;  // animation speeds per control type
  std::int32_t sel_ox = 0, sel_oy = 0;  // offset of the selection mark
  std::uint8_t repair = 0;         // 100 unless given
};

// Engines: 1 combustion, 2 solar, 3 veverovo.
struct tdefengine {
  std::string name, symbol;
  parray<bool, 1, 100> chassis;    // chassis that may carry it
  parray<std::int32_t, 1, 3> material;  // costs: 1 crates, 2 oil, 3 veverovo
  std::int32_t time = 0;  // construction time
  std::int32_t weight1 = 0, weight2 = 0;  // least and greatest chassis weight
  std::string sound;               // "none" unless given
  bool sound_cycle = false;  // the sound loops
  std::int32_t produced_in = 0;    // -1 unless given
  std::uint8_t tech = 0;  // technology that it needs
};

// Controls: 1 manual, 2 remote, 3 computer, 4 rider, 5 apeman.
struct tdefcontrol {
  std::string name, symbol;  // name and picture set name
  parray<std::int32_t, 1, 3> material;  // costs
  std::int32_t time = 0;  // construction time
  std::int32_t weight1 = 0, weight2 = 0;  // least and greatest chassis weight
  parray<bool, 1, 100> chassis;
  std::int32_t produced_in = 0;    // -1 unless given
  std::uint8_t tech = 0;  // technology needed
};

struct tdefweapon {
  std::string name, symbol;  // name and picture set name
  std::uint8_t nation = 0;
  bool canattack = false;          // the weapon has an attack
  bool modchassis = false;         // MODIFY_CHASSIS
  tdefattack attack;               // anim_type: the attack type of its vehicle
  std::int32_t sight = 0;  // sight value
  std::uint8_t rotate_type = 0;    // read_rotate_type
  std::uint8_t discharge_type = 0; // read_discharge_type
  parray<std::int32_t, 1, 3> material;  // costs
  std::int32_t time = 0;  // construction time
  std::int32_t weight1 = 0, weight2 = 0;  // least and greatest chassis weight
  std::string sound;               // "none" unless given
  bool sound_cycle = false;  // the sound loops
  std::int32_t produced_in = 0;    // -1 unless given
  std::uint8_t tech = 0;  // technology needed
  std::int32_t sel_ox = 0, sel_oy = 0;  // offset of the selection mark
  std::uint8_t cargo_size = 0;     // cargo capacity
  std::int32_t base_weapon = 0;  // base weapon number (getBaseWeapon)
  bool turretable = false;  // set by TURRETABLE
  bool BarrelUseED = false;  // set by BARRELUSEED
  std::int32_t customlaser = 0;    // laser style
  std::int32_t PayloadOverride = 0;  // payload override of the weapon's attacks (GetPayloadOverride)
  std::int32_t rocketremainderweapon = 0;  // weapon number of the rocket's remainder
  std::int32_t rocketignitiondelay = 0;  // 0: VeverovoRocketIgnition_Delay applies
  std::uint8_t repair = 0;         // 100 unless given
  bool candestroyenv = false;      // may target and destroy environment objects
  std::int32_t commbuttonpage = 0; // -1: the default page
};

struct tdefvehicles {
  std::string VEHICLE_LABEL, SPEED_LABEL;  // labels
  parray<tdefwheel, 1, 50> wheels;  // wheel and track entries; counter nwheels
  std::string CHASSIS_LABEL;  // label
  parray<tdefchassis, 1, 100> chassis;  // chassis entries; counter nchassis
  std::string ENGINE_LABEL;  // label
  parray<tdefengine, 1, 5> engines;  // ; counter nengines
  std::string CONTROL_LABEL;  // label
  parray<tdefcontrol, 1, 5> controls;  // ; counter ncontrols
  std::string WEAPON_LABEL;  // label
  parray<tdefweapon, 1, 200> weapons;  // ; counter nweapons
  parray<std::string, 1, 10> fires;  // fire picture set names
};
extern tdefvehicles defvehicles;
// Highest entry numbers of the last subsections read.
extern std::int32_t nwheels, nchassis, nengines, ncontrols, nweapons;

inline constexpr std::int32_t maxchassis = 100;
inline constexpr std::int32_t maxwheels = 50;
inline constexpr std::int32_t maxengines = 5;
inline constexpr std::int32_t maxcontrols = 5;
inline constexpr std::int32_t maxweapons = 200;

// The VEHICLES section, after its word, up to END_OF_VEHICLES.
void read_defvehicles();
void read_defvehicles_chassis();
void read_defvehicles_wheels_and_tracks();

// One word of `f` through its table; a word not in it is a rules error.
//   movement  Wheeled 1, Tracked 2, Halftracked 3, Foot 4, Special_Wheel 5,
//             Special_tracks 6, Hover 7, Behemoth 8, Behemoth2 9
//   vehicle   Combined 1, Behemoth 2, Mastodont 3
//   size      1 1, 2 2, 7 3, 10 4, 19 5, CUSTOM 0
//   trample   Trike 1, Small 2, Big 3, Behemoth 4, Hover 5, Mastodont 6
//   rotate    Firm 1, Limited 2, Free 3, Free_gyro 4, Bulldozer 5, Head 6,
//             Rotate 7
//   discharge R2 1, R3 2, K6 3
std::uint8_t read_movement_type();
std::uint8_t read_vehicle_type();
std::uint8_t read_unit_size();
std::uint8_t read_trample_type();
std::uint8_t read_rotate_type();
std::uint8_t read_discharge_type();

// A count 0..8 and that many wheel entry numbers into the chassis.
void read_wheels(tdefchassis& chassis);

// Program start: the vehicle records zero and the counters 0.
void init_gameinit_vehicles();

// The cost and production keywords that chassis, controls, engines and
// weapons share; false for any other word.
template <class Part>
bool read_part_cost_keyword(const std::string& w, Part& p, const char* section) {
  if (w == "OIL") {
    p.material[2] = read_int();
  } else if (w == "DODIREZA") {
    p.material[3] = read_int();
  } else if (w == "CANS") {
    p.material[1] = read_int();
  } else if (w == "TIME") {
    p.time = read_int();
  } else if (w == "PRODUCED_IN") {
    p.produced_in = read_int();
  } else if (w == "TECHNOLOGY") {
    p.tech = read_byte(w, section);
  } else {
    return false;
  }
  return true;
}

}  // namespace world
