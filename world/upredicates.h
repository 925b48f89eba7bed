// Unit predicates (module UMikroUtils).
//
// The small questions the simulation, the AI commanders, the scripts and the
// interface ask about units in every tick: may the player control a unit, is
// it ready to act or fire, is another unit an enemy, can a person heal,
// repair, build, carry, tame or hack, may a vehicle be entered or pushed,
// what does it carry.  They read the unit objects, the world-state globals
// and the game rules only; `Update_cargo` and `Unit_can_change_profession`
// (its class argument) are the only ones that change anything.  None
// allocates or draws a random number.
//
// Units are passed by pointer where a missing unit (nullptr) is allowed.  A unit
// is fit when its health is above 250 and wounded at 500 or less; full health
// is 1000.
//
// The per-side state the simulation and the interface keep for this module
// (`MikroParams` and the four per-side switches) is declared here.
//
// The unit's task list belongs to the simulation (simulation/umikrotasks.h); the
// predicates read the few facts they need of it through its task readers.
#pragma once

#include <cstdint>

#include "world/udatstr_types.h"
#include "world/udatstr_units.h"

namespace simulation {
struct tukol;
}

namespace world {

// ---- Numbers the rules test ------------------------------------------------

inline constexpr std::int32_t health_fit = 250;      // fit: health above this
inline constexpr std::int32_t health_wounded = 500;  // wounded: health at most this

inline constexpr std::uint8_t class_soldier = 1;
inline constexpr std::uint8_t class_engineer = 2;
inline constexpr std::uint8_t class_mechanic = 3;
inline constexpr std::uint8_t class_scientist = 4;
inline constexpr std::uint8_t class_sniper = 5;
inline constexpr std::uint8_t class_mortar = 8;
inline constexpr std::uint8_t class_bazooker = 9;
inline constexpr std::uint8_t class_desert_warior = 11;
inline constexpr std::uint8_t class_apeman = 12;
inline constexpr std::uint8_t class_baggie = 13;
inline constexpr std::uint8_t class_tiger = 14;
inline constexpr std::uint8_t class_apeman_soldier = 15;
inline constexpr std::uint8_t class_apeman_engineer = 16;
inline constexpr std::uint8_t class_apeman_kamikaze = 17;
inline constexpr std::uint8_t class_phororhacos = 18;
inline constexpr std::uint8_t class_frog = 19;
inline constexpr std::uint8_t class_fish = 20;
inline constexpr std::uint8_t class_prakun = 21;

// A person of these classes, or crawling, lies over two hexes: his own and
// the one behind him.
inline constexpr bool two_hexes_long(std::uint8_t klass, bool crawling) {
  return crawling || klass == class_tiger || klass == class_prakun;
}

inline constexpr std::uint8_t classtype_soldier = 1;
inline constexpr std::uint8_t classtype_engineer = 2;
inline constexpr std::uint8_t classtype_mechanic = 3;
inline constexpr std::uint8_t classtype_scientist = 4;
inline constexpr std::uint8_t classtype_noble = 5;
inline constexpr std::uint8_t classtype_apeman = 6;
inline constexpr std::uint8_t classtype_critter = 7;
inline constexpr std::uint8_t classtype_tiger = 8;

inline constexpr std::int32_t b_depot = 0;
inline constexpr std::int32_t b_warehouse = 1;
inline constexpr std::int32_t b_workshop = 2;
inline constexpr std::int32_t b_factory = 3;
inline constexpr std::int32_t b_armoury = 4;
inline constexpr std::int32_t b_barracks = 5;
inline constexpr std::int32_t b_lab = 6;
inline constexpr std::int32_t b_lab_half = 7;
inline constexpr std::int32_t b_lab_full = 8;
inline constexpr std::int32_t b_oil_mine = 29;
inline constexpr std::int32_t b_dodireza_mine = 30;
inline constexpr std::int32_t b_breastwork = 31;
inline constexpr std::int32_t b_bunker = 32;
inline constexpr std::int32_t b_turret = 33;
inline constexpr std::int32_t b_teleport = 34;
inline constexpr std::int32_t b_fort = 35;
inline constexpr std::int32_t b_control_tower = 36;
inline constexpr std::int32_t b_behemoth = 37;
inline constexpr std::int32_t b_eon = 38;

inline constexpr std::int32_t us_double_laser = 10;
inline constexpr std::int32_t us_radar = 11;
inline constexpr std::int32_t us_cargo_bay = 12;
inline constexpr std::int32_t us_crane = 13;
inline constexpr std::int32_t us_dodireza_rocket_remainder = 15;
inline constexpr std::int32_t ar_radar = 30;
inline constexpr std::int32_t ar_control_tower = 31;
inline constexpr std::int32_t ar_cargo_bay = 32;
inline constexpr std::int32_t ru_time_lapser = 49;
inline constexpr std::int32_t ru_cargo_bay = 51;
inline constexpr std::int32_t ru_crane = 52;
inline constexpr std::int32_t ru_dodireza_rocket_remainder = 55;

// A vehicle or building with one of these base weapons never fires.
bool is_nonfiring_base_weapon(std::int32_t base_weapon);

// ---- Per-side state ----------------------------------------------------------

inline constexpr int max_double_lasers = 50;

struct TMikroItem {
  bool OptoLab = false;
  bool CompLab = false;
  bool VevLab = false;
  bool BioLab = false;
  bool Factory = false;
  bool SelectedHold = false;
  bool SelectedFree = false;
  bool CrateEffect = false;
  bool VeverovoExplosionEffect = false;
  std::int32_t Computers = 0;
  std::int32_t RemoteVehicles = 0;
  std::int32_t SpecProfessions = 0;
  parray<bool, 0, 3> Nations;
  std::int32_t DoubleLasersCount = 0;
  parray<TKQUnit*, 1, max_double_lasers> DoubleLasers;
};
extern parray<TMikroItem, 0, 8> MikroParams;
extern parray<bool, 0, 8> HoldFreeMode;
extern parray<bool, 0, 8> RunAwayWoundedMode;
extern parray<bool, 0, 8> RunAwayNonCombatMode;
extern parray<bool, 0, 8> RunAwayVehiclesMode;

// Every side's MikroParams cleared; HoldFreeMode set and the running-away
// switches off for all sides (also their values at program start).
void init_mikro_params();

// ---- The task list ----------------------------------------------------------------

// The unit's current (first) task's kind, 0 without a task; its first
// parameter, 0 without a task; its target, nullptr without a task.
char current_task_kind(const TKQUnit& unit);
std::int32_t current_task_param1(const TKQUnit& unit);
TKQUnit* current_task_target(const TKQUnit& unit);
// Any task of a list: its kind (0), parameters (0) and the next task (nullptr),
// the values in brackets for a null task.
char task_kind(const simulation::tukol* task);
std::int32_t task_param1(const simulation::tukol* task);
std::int32_t task_param2(const simulation::tukol* task);
simulation::tukol* task_next(const simulation::tukol* task);

// ---- Time slowing -----------------------------------------------------------------

// What the time slowing reads of an attack of the simulation's attack list.
struct TSlowdownAttack {
  std::int32_t typ = 0;  // 21: a time-slowdown area
  std::int32_t cas = 0;  // time left
  std::int32_t xh = 0, yh = 0;
  std::int32_t odkoho_strana = 0;
};
// Called for every attack of the list by simulation::visit_attacks.
using SlowdownVisitor = void (*)(const TSlowdownAttack& attack, void* context);

// Whether the unit may act in this tick; with NewTick it spends a tick of
// credit (`Time`) and earns what the time-lapser fields and slowdown areas
// over its hex (its container's for a person inside) leave it.
bool Unit_can_process_tick(TKQUnit* unit, bool NewTick);

// ---- Small readers ---------------------------------------------------------------

inline bool unit_fit(const TKQUnit& unit) { return unit.health > health_fit; }
inline bool unit_wounded(const TKQUnit& unit) { return unit.health <= health_wounded; }
// The base weapon of a vehicle's or building's weapon; 0 for other units.
std::int32_t unit_base_weapon(const TKQUnit& unit);
// `zeropower` of a base: true outside 1..nbases or for a pool at 0 %.
bool base_zeropower(std::int32_t base);
// A side has researched technology t (1..200); false outside those.
bool side_has_tech(std::int32_t side, std::int32_t t);

// ---- Control and readiness -----------------------------------------------------

bool unit_can_be_controled(const TKQUnit& unit);
bool unit_can_be_active(const TKQUnit& unit);
bool Remote_wehicle_can_be_active(const TKQVehicle& vehicle);
TKQUnit* vozidlo_tlaceno(const TKQUnit& unit);
bool unit_ready(const TKQUnit& unit);
bool unit_ready_plus(const TKQUnit& unit);
bool unit_ready_plus2(const TKQUnit& unit);
bool unit_can_be_ready(const TKQUnit& unit);
std::int32_t unit_idle(const TKQUnit* unit);
bool unit_ready_for_fire(const TKQUnit& unit);

// ---- Attitudes -------------------------------------------------------------------

bool unit_is_enemy(const TKQUnit& a, const TKQUnit& b);
bool unit_is_enemy_of_side(std::int32_t side, const TKQUnit& b);
bool unit_is_friend(const TKQUnit& a, const TKQUnit& b);
bool unit_is_friend_fire(const TKQUnit& a, const TKQUnit& b);
bool unit_is_friend2(const TKQUnit& unit);
bool unit_is_neutral(const TKQUnit& a, const TKQUnit& b);

// ---- Vehicles: entering, leaving, pushing, fuel ----------------------------------------

bool vehicle_is_unocupied(const TKQVehicle& vehicle);
bool vehicle_can_be_entered(const TKQVehicle& vehicle);
bool vehicle_can_be_entered_by(const TKQVehicle& vehicle, const TKQUnit& person);
bool unit_can_be_entered_by(const TKQUnit& unit, const TKQUnit& person);
bool vehicle_can_be_pushed_by(const TKQVehicle& vehicle, const TKQUnit* person);
bool unit_can_be_pushed_by(const TKQUnit& unit, const TKQUnit* person);
bool unit_can_be_refueled(const TKQUnit& unit);
bool vehicle_can_be_leaved(const TKQVehicle& vehicle);
bool unit_can_be_leaved(const TKQUnit& unit);

// ---- Healing, repairing, building ------------------------------------------------

bool unit_near_lab(const TKQUnit* unit);
bool unit_near_workshop(const TKQUnit* unit);
bool unit_is_live(const TKQUnit& unit);
bool unit_is_mechanical(const TKQUnit& unit);
bool unit_can_heal(const TKQUnit& unit);
bool unit_can_gain_first_aid(const TKQUnit& unit);
bool unit_can_be_healed(const TKQUnit& unit);
bool unit_can_repair(const TKQUnit& unit);
bool unit_can_be_repaired(const TKQUnit& unit);
bool unit_can_be_fully_repaired(const TKQUnit& unit);
bool unit_can_build(const TKQUnit& unit);
bool unit_can_help_build(const TKQUnit& unit, const TKQUnit* target);
bool unit_can_repair_building(const TKQUnit& unit, const TKQUnit* target);
bool unit_can_be_builded(const TKQUnit& unit);
bool unit_can_be_repaired_building(const TKQUnit& building, const TKQUnit& worker);

// ---- Special abilities -----------------------------------------------------------

bool unit_can_crawl(const TKQUnit& unit);
bool unit_can_place_charges(const TKQUnit& unit);
bool unit_can_fire_charges(const TKQUnit& unit);
bool Unit_can_tame(const TKQUnit& unit, const TKQUnit* target);
bool Unit_can_control_remote_vehicle(const TKQUnit& unit);
bool Unit_can_control_next_remote_vehicle(const TKQUnit& unit);
bool Unit_can_change_profession(const TKQUnit& person, const TKQUnit* building,
                                std::int32_t& new_class);
bool Unit_can_hack(const TKQUnit& unit);
bool unitCanBeHackedBy(const TKQUnit& vehicle, const TKQUnit& hacker);
bool Unit_can_contaminate(const TKQUnit& unit);
bool Place_can_be_contaminate(std::int32_t x, std::int32_t y, std::int32_t side);
bool Unit_can_PlaceHiddenCamera(const TKQUnit& unit);
bool Unit_can_PlaceTeleportExit(const TKQUnit& unit);
bool Unit_can_be_invisible(const TKQUnit& unit);
bool Unit_is_invisible(const TKQUnit& unit);
bool Unit_is_visible(const TKQUnit* unit);
bool Unit_is_Stimulated(const TKQUnit* unit);

// ---- Identity and kind --------------------------------------------------------------

std::uint8_t get_class(const TKQUnit& unit);
std::uint8_t get_class_type(const TKQUnit& unit);
std::uint8_t get_kind(std::int32_t druh);
// The kind of building definition `druh`; 0 beyond the table.
std::int32_t building_kind(std::int32_t druh);
// The base weapon of a weapon: 0 for 0, the weapon's base_weapon when set,
// else the weapon itself (also outside 1..200).
std::int32_t base_weapon_of(std::int32_t weapon);
// 1 people, 2 vehicles, 3 buildings; any other unit kind fails the module's
// consistency check ("Assertion failure") and gives 0 when checks are off.
std::uint8_t get_damage_type(const TKQUnit& unit);
bool Unit_is_Nature(const TKQUnit* unit);
bool Unit_is_mastodont(const TKQUnit* unit);
bool Unit_is_buldozer(const TKQUnit* unit);
bool Unit_is_tiger(const TKQUnit* unit);
bool Unit_is_Vakomys(const TKQUnit* unit);
bool Unit_is_phororhacos(const TKQUnit* unit);
bool Unit_is_prakun(const TKQUnit* unit);
bool Unit_is_DoubleLaser(const TKQUnit* unit);
bool Unit_is_TimeLapser(const TKQUnit* unit);
inline bool Unit_is_Behemoth(const TKQUnit* unit) {
  const TKQVehicle* v = as_vehicle(unit);
  return v && v->typ_vozidla == typvozidla_behemoth;
}
bool Unit_is_Teleport(const TKQUnit* unit);
bool important_character(const TKQUnit& person);

// ---- Cargo -------------------------------------------------------------------------

bool unit_can_carry(const TKQUnit& unit);
bool unit_carry_mat(const TKQUnit& unit, std::int32_t material);
bool unit_carry(const TKQUnit& unit, bool with_artefact);
bool Unit_can_carry_next(const TKQUnit& unit, std::int32_t amount);
bool Unit_can_carry_artefact(const TKQUnit& unit);
void Update_cargo(TKQUnit& unit);
bool unit_can_store(const TKQUnit* unit);
bool IsSomethingToTransport(const TKQUnit& unit);

// The weapon helpers the cargo rules use: a cargo weapon (12, 32, 51, or a
// cargo_size above 0) and a vehicle's capacity (cargo size times 10; 10 for
// 12, 32 and 51 when their cargo_size is 0).
bool is_cargo_weapon(std::int32_t weapon);
std::int32_t vehicle_max_cargo(const TKQVehicle& vehicle);

// The same three predicates for a unit at hand.
bool Unit_is_DoubleLaser(const TKQUnit& unit);
bool Unit_is_TimeLapser(const TKQUnit& unit);
bool Unit_is_Teleport(const TKQUnit& unit);

}  // namespace world
