// Activity codes: the values of a unit's `activity` (module UDatStr).
//
// A unit is always in exactly one activity, which lasts `nfazi` phases while
// `faze` counts the phases done; when it ends the unit is idle (act_none)
// and the task executor starts the next one from the unit's task list.
// Codes 1 to 6 are the steps to a neighbouring hex relative to the facing;
// the path search packs them four bits each into a unit's route (`plan`),
// together with the turns 7 and 8 and the track switch 10.
#pragma once

#include <cstdint>

namespace world {

inline constexpr std::int32_t act_none = 0;                       // idle
inline constexpr std::int32_t act_forward_left = 1;               // step forward and one sixth to the left
inline constexpr std::int32_t act_forward = 2;                    // step straight ahead
inline constexpr std::int32_t act_forward_right = 3;              // step forward and one sixth to the right
inline constexpr std::int32_t act_back_right = 4;                 // step backwards, to the right
inline constexpr std::int32_t act_back = 5;                       // step straight backwards
inline constexpr std::int32_t act_back_left = 6;                  // step backwards, to the left
inline constexpr std::int32_t act_left = 7;                       // turn one sixth to the left on the spot
inline constexpr std::int32_t act_right = 8;                      // turn one sixth to the right on the spot
inline constexpr std::int32_t act_wait = 9;                       // wait for `nfazi` ticks
inline constexpr std::int32_t act_change_tracks = 10;             // switch the movement kind between 5 and 6
inline constexpr std::int32_t act_animate = 11;                   // a stand-alone animation (`typanim`)
inline constexpr std::int32_t act_hover_rise = 12;                // a hovering vehicle rises
inline constexpr std::int32_t act_hover_settle = 13;              // a hovering vehicle settles
inline constexpr std::int32_t act_heal = 14;                      // heal the human `cilcinnosti`
inline constexpr std::int32_t act_repair_vehicle = 15;            // repair a vehicle
inline constexpr std::int32_t act_stand_up = 16;                  // get up from crawling
inline constexpr std::int32_t act_lie_down = 17;                  // lie down to crawl
inline constexpr std::int32_t act_build = 18;                     // a building under construction or upgrade
inline constexpr std::int32_t act_help_build = 19;                // help to construct a building
inline constexpr std::int32_t act_repair_building = 20;           // repair a building
inline constexpr std::int32_t act_arrive = 21;                    // arrive on the map
inline constexpr std::int32_t act_change_class = 22;              // change class inside a building
inline constexpr std::int32_t act_factory_construct = 23;         // produce a vehicle or fit a weapon
inline constexpr std::int32_t act_factory_inside = 24;            // a finished vehicle waits to come out
inline constexpr std::int32_t act_drive_out = 25;                 // a vehicle drives out of its factory
inline constexpr std::int32_t act_research = 26;                  // a laboratory researches
inline constexpr std::int32_t act_mine = 27;                      // a mine extracts oil or veverovo
inline constexpr std::int32_t act_make_power = 28;                // a power plant produces
inline constexpr std::int32_t act_suspend = 29;                   // a building stopped by damage
inline constexpr std::int32_t act_stand_by = 30;                  // production or research paused
inline constexpr std::int32_t act_on_hold = 31;                   // a building's working cycle
inline constexpr std::int32_t act_attack = 32;                    // attack (the shots are the weapon step's)
inline constexpr std::int32_t act_attack_left = 33;               // turn left to face the target, then attack
inline constexpr std::int32_t act_attack_right = 34;              // turn right to face the target, then attack
inline constexpr std::int32_t act_tame = 35;                      // tame an animal
inline constexpr std::int32_t act_capture = 36;                   // capture a building
inline constexpr std::int32_t act_weapon_change_wait = 37;        // wait at a factory for a weapon change
inline constexpr std::int32_t act_push_vehicle = 38;              // push a vehicle that has no fuel
inline constexpr std::int32_t act_bulldozer_forward = 39;         // weapon shot sequence, started by the firing code
inline constexpr std::int32_t act_bulldozer_backwards = 40;       // weapon shot sequence, aiming for `aiming_time`
inline constexpr std::int32_t act_lay_mine = 41;                  // lay a mine
inline constexpr std::int32_t act_make_invisible = 42;            // become invisible
inline constexpr std::int32_t act_invisible = 43;                 // stay invisible
inline constexpr std::int32_t act_hack = 44;                      // hack a vehicle
inline constexpr std::int32_t act_teleport = 45;                  // moved by a spontaneous teleport
inline constexpr std::int32_t act_teleport_jump = 46;             // go through a teleport
inline constexpr std::int32_t act_contaminate = 47;               // contaminate a veverovo deposit
inline constexpr std::int32_t act_teleport_recharge = 48;         // a teleport recharges
inline constexpr std::int32_t act_no_material = 49;               // a building without material or base
inline constexpr std::int32_t act_dismantle = 50;                 // dismantle a building
inline constexpr std::int32_t act_drive_in_recycler = 51;         // a vehicle drives into a recycling building
inline constexpr std::int32_t act_recycle = 52;                   // a building recycles a vehicle
inline constexpr std::int32_t act_behemoth_done = 53;             // a behemoth's construction is finished
inline constexpr std::int32_t act_wrong_nation_wait = 54;         // a builder waits at a site of another nation
inline constexpr std::int32_t act_veverovo_rocket_ignition = 55;  // a veverovo rocket ignites
inline constexpr std::int32_t act_eon = 56;                       // a building of kind 38 takes in a unit
inline constexpr std::int32_t act_behemoth_start = 57;            // a new behemoth starts up
inline constexpr std::int32_t act_hold_phase = 58;                // held at a phase within 1 to `nfazi`
inline constexpr std::int32_t act_unplaced = 59;                  // a recycled vehicle vanishes
inline constexpr std::int32_t act_wait_material = 60;             // a factory waits for material

inline constexpr std::int32_t max_activity = 60;  // a higher `activity` is reset to act_none

// How many times a unit has been set to act_build from another activity
// (or made with it): while it stays, no unit has come under construction,
// and the unit grid's list of units under construction holds.
inline std::uint64_t activity_build_sets = 0;

// A unit's activity: a number that counts its settings to act_build.
class tactivity {
 public:
  constexpr tactivity() = default;
  tactivity(std::int32_t v) : v_(v) { count(0, v); }  // NOLINT: the number it holds
  tactivity(const tactivity& o) : v_(o.v_) { count(0, v_); }
  tactivity& operator=(std::int32_t v) {
    count(v_, v);
    v_ = v;
    return *this;
  }
  tactivity& operator=(const tactivity& o) { return *this = o.v_; }
  operator std::int32_t() const { return v_; }  // NOLINT: read as the number

 private:
  static void count(std::int32_t was, std::int32_t v) {
    if (v == act_build && was != act_build) ++activity_build_sets;
  }
  std::int32_t v_ = 0;
};
static_assert(sizeof(tactivity) == sizeof(std::int32_t));

}  // namespace world
