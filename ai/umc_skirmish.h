// Skirmish commander (kind 7 of the commander table, ai/umc.h): the computer
// player of a skirmish game runs a whole base.
//
// The record keeps build positions in twelve groups, a main build list (the
// strategy), up to 20 vehicle groups, up to 10 fortification definitions, the
// vehicles it keeps parked and what it knows of crates.  Every 15th call it
// plans from scratch:
//
//   InitUnits      its units sorted into cranes, cargo vehicles, apemen and
//                  human workers
//   ActualizeCrates, ActualizeVehGroups   crate memory and group lists renewed
//   InitJobs       the base's buildings offer jobs (collect, build,
//                  construct, research)
//   LookMainList   the main list, line by line, takes jobs and reserves their
//                  price from the stock; line n gets priority 1.25^(100 - n)
//   ShakeJobs      jobs nobody took go; the parking job is added
//   Proportion     how many units of each category each job should get
//   Delegate       the best-suited unit for each place
//   Tasking        ordinary unit tasks that carry the jobs out
//
// No random numbers are drawn; tables are read in index order and every
// choice takes the first of equal candidates.
//
// Save block (inside SPECS; nested lines indented):
//
//   IDENT id  SIDE side  NATION nation  BASE depot  SEQ_REC internal
//   BUILDING group count      (each position group with a position)
//     x y s                   count lines
//   VEHICLE group state       (1 enabled, 2 disabled)
//     chassis control engine weapon lists, parking area, vehicle list
//   TURRET_WEAPON number 2
//     kind list, weapon list
//   TASKS
//     BUILDING kind pos | TURRET_WEAPON deft pos | ADVANTAGE deft pos |
//     VEHICLE group num | RESEARCH tech | CRATE amount | LINES extralines
//   END_OF_TASKS
//   UNITS 0 <park list>
//   AREA 0 <main parking area>
//   CRATE 1..7 <list>         (crates1..5, cratesdet, cratesunr)
//   CRATERS                   (when nejsoubedny)
//   END_OF_SPECS
#pragma once

#include <cstdint>
#include <vector>

#include "ai/umc.h"
#include "ai/umcdata.h"
#include "world/ubases.h"
#include "world/udatstr_types.h"

namespace world {
class TKQUnit;
class TKQBuilding;
class TKQVehicle;
}  // namespace world

namespace ai {

inline constexpr std::int32_t maxpos = 15;
inline constexpr std::int32_t maxvehgroup = 20;
inline constexpr std::int32_t maxdeftur = 10;
inline constexpr std::int32_t maxjobs = 20;
inline constexpr std::int32_t maxmaxbeden = 10;
inline constexpr std::int32_t skirmish_pomalost = 15;
inline constexpr std::int32_t maxposgroup = 11;
inline const world::tcost defaultcenavozidla = {{30, 0, 0}};
inline const world::tcost defaultcenazbrane = {{10, 0, 0}};

// Position groups (the script's mcs_*_pos constants are one more).
inline constexpr std::int32_t mcs_depot = 0, mcs_armoury = 1, mcs_fact = 2, mcs_lab = 3, mcs_power = 4,
                              mcs_defend = 5, mcs_ext = 6, mcs_oilmine = 7, mcs_vevmine = 8,
                              mcs_teleport = 9, mcs_tower = 10, mcs_behemoth = 11;
inline constexpr std::int32_t mcs_depot_pos = 1, mcs_behemoth_pos = 12;
// Options of the creating built-in.
inline constexpr std::int32_t mcs_PosList = 1, mcs_Strategy = 2, mcs_Parking = 3;
// First values of a strategy line.
inline constexpr std::int32_t mcs_Build = 1, mcs_Upgrade = 2, mcs_Tech = 3, mcs_Veh = 4, mcs_Fort = 5,
                              mcs_Fort_Upgrade = 6, mcs_Mat = 7, mcs_Blank = 8;

// Line types of the main list.
inline constexpr std::uint8_t i_building = 0, i_turret = 1, i_turret_upg = 2, i_vehicle = 3, i_research = 4,
                              i_material = 5, i_blank = 6;
// Job types and states.
inline constexpr std::uint8_t j_building = 0, j_construct = 1, j_research = 2, j_collect = 3, j_look = 4,
                              j_parking = 5;
inline constexpr std::uint8_t js_free = 0, js_open = 1, js_close = 2;

struct tbpos {
  std::int16_t x = 0, y = 0, s = 0;
  bool empty() const { return x == 0 && y == 0 && s == 0; }
  bool operator==(const tbpos&) const = default;
};

struct tvehgroup {
  tlist* chassis = nullptr;  // owned integer lists, in order of preference
  tlist* control = nullptr;
  tlist* engine = nullptr;
  tlist* weapon = nullptr;
  tareadef parking;  // typ 0 none, 1 the area ar
  tsezn vehnumbers;
  bool enabled = false;
};

struct tdeftur {
  tlist* kind = nullptr;    // building kinds 31..33, owned
  tlist* weapon = nullptr;  // weapons, owned
};

// One line of the main list; the fields its type uses are set.
struct tmainitem {
  std::uint8_t itemtype = i_building;
  std::uint8_t kind = 0;        // i_building
  std::int16_t pos = 0;         // i_building posb, i_turret(_upg) post
  std::int32_t deft = 0;        // i_turret(_upg)
  std::int32_t vehg = 0;        // i_vehicle
  std::int16_t num = 0;         // i_vehicle
  std::int16_t tech = 0;        // i_research
  std::int32_t amount = 0;      // i_material
  std::int32_t extralines = 0;  // i_blank
  bool operator==(const tmainitem&) const = default;
};

struct TMcSkirmish {
  TMcSkirmish() = default;
  TMcSkirmish(const TMcSkirmish&) = delete;
  TMcSkirmish& operator=(const TMcSkirmish&) = delete;
  ~TMcSkirmish();

  std::int32_t id = 0;
  std::int16_t side = 0;
  std::int16_t nation = 0;
  std::int16_t depot = 0;     // unit number of the depot, 0 none
  std::int16_t internal = 0;  // call counter 0..14
  world::parray<world::parray<tbpos, 1, maxpos>, 0, maxposgroup> defb;
  world::parray<tvehgroup, 1, maxvehgroup> vehgroup;
  world::parray<tdeftur, 1, maxdeftur> deftur;
  std::vector<tmainitem> mainlist;
  tsezn park;
  tareadef parking;
  // 1..5 crates seen by amount, 6 known by detection only, 7 unreachable;
  // hexes as x + 1024 * y.
  world::parray<tsezn, 1, 7> crates;
  bool nejsoubedny = false;
};

struct tcomps {
  std::int16_t chas = 0, eng = 0, con = 0, weap = 0;
  bool operator==(const tcomps&) const = default;
};

struct tjob {
  std::uint8_t jobtype = j_building;
  world::TKQUnit* owner = nullptr;
  std::uint8_t status = js_free;
  long double priority = 0;
  world::TKQUnit* dest = nullptr;
  const tmainitem* destitem = nullptr;
  std::uint8_t maxpeople = 0;
  std::uint8_t amount = 0;
  world::parray<std::uint8_t, 1, 4> amounts;
  tsezn people;
  tbpos destpos;
  std::int16_t destbtype = 0;
  tcomps destcomp;
  std::int16_t desttech = 0;
};

struct tbedna {
  std::int16_t x = 0, y = 0, amount = 0, vzd = 0;
};

// The planning state of one run.
struct SkirmishRun {
  std::int32_t slot = 0;
  TMcSkirmish* r = nullptr;
  world::parray<tjob, 1, maxjobs> jobs;
  std::int32_t njobs = 0;
  // 1 cranes, 2 cargo vehicles, 3 apemen, 4 human workers.
  world::parray<tsezn, 1, 4> tmp_units;
  std::int16_t zakladna = 0;
  bool mame_oil = false, mame_vev = false;
  bool opicaci_delnici = false;
  world::tcost cenavozidla{};
  tcomps komponenty;
  world::parray<tbedna, 1, maxmaxbeden> bedny;
  std::int32_t beden = 0;
  std::int32_t doporuceny = 0;
  world::tcost zasoby{};
  std::int32_t linenum = 0;
};

// ---- Set-up ------------------------------------------------------------------------------

void StartMcSkirmish(std::int32_t slot);
void McSkirmishPosList(std::int32_t slot, const tlist* list);
// The range checks of McSkirmishPosList with nothing written: a position
// value beyond 16 bits raises here.
void check_skirmish_positions(const tlist* list);
void McSkirmishStrategy(std::int32_t slot, const tlist* list);
std::int32_t McSkirmishVehGroup(std::int32_t slot, std::int32_t num, const tlist* chassis, const tlist* engines,
                                const tlist* controls, const tlist* weapons, std::int32_t parkingarea);
std::int32_t McSkirmishFortification(std::int32_t slot, std::int32_t num, const tlist* kinds,
                                     const tlist* weapons);
void McSkirmishParking(std::int32_t slot, std::int32_t vehicle, bool include);
void McSkirmishMainParking(std::int32_t slot, std::int32_t area);

// ---- The run and its steps -----------------------------------------------------------------

// 1.25^(100 - n) by repeated multiplication (or division) in long double.
long double magnitude(std::int32_t n);
// Work weight of a category: cranes 3, cargo vehicles 5, people 1.
std::int32_t category_weight(std::int32_t category);

// The commander's side (0 when no unit was classified); fills tmp_units.
std::int32_t InitUnits(SkirmishRun& run);
void ActualizeCrates(SkirmishRun& run);
void ActualizeVehGroups(SkirmishRun& run);
void InitJobs(SkirmishRun& run);
void hledej_bedny(SkirmishRun& run, const world::TKQUnit& depot, std::int32_t maxbeden);
std::int32_t get_free_job(SkirmishRun& run, std::uint8_t druh, std::int32_t param);
void LookMainList(SkirmishRun& run);
void ShakeJobs(SkirmishRun& run);
void Proportion(SkirmishRun& run);
void Delegate(SkirmishRun& run);
void Tasking(SkirmishRun& run);

// Scores and rules of the steps.
std::int32_t lab_ready(const world::TKQBuilding& lab, std::int32_t kind);
std::int32_t fact_ready(SkirmishRun& run, const world::TKQBuilding& factory, const tvehgroup& group,
                        tcomps& parts, world::tcost& price);
std::int32_t fact_ready(SkirmishRun& run, const world::TKQBuilding& factory, const tdeftur& fort, tcomps& parts,
                        world::tcost& price);
bool lepsi(std::int32_t a, std::int32_t b, const tlist* list);
std::int32_t best_fortification(SkirmishRun& run, std::int32_t deft, bool full);
std::int32_t Okoli(const SkirmishRun& run, const world::TKQBuilding& building);
bool problem(SkirmishRun& run, const world::tcost& price);
bool postavitelna(const SkirmishRun& run, std::int32_t type, const tbpos& pos);
bool job_usable(const SkirmishRun& run, const tjob& job, std::int32_t category);
long double vhodnost(const SkirmishRun& run, const tjob& job, const world::TKQUnit& unit);
bool k_parkovani(const SkirmishRun& run, const world::TKQUnit* unit);
std::int32_t get_parking_area(const TMcSkirmish& r, const world::TKQUnit* vehicle);
bool parkuje(const world::TKQUnit* unit, std::int32_t area);
// Task builders; `unit` may be switched to the vehicle the person sits in.
void exit_task(world::TKQUnit*& unit);
void task_prof_change(world::TKQUnit*& unit, world::TKQUnit* building, std::int32_t cls);

// ---- Table routines --------------------------------------------------------------------------

// The tick routine, called by Mc_tick.
void McSkirmish(std::int32_t slot);
// Called by close_mc after the units are released.
void DestroyMcSkirmish(std::int32_t slot);
// The kind's block inside SPECS of the save record.
void Save_McSkirmish(std::int32_t slot);
// Reads the block after SPECS through END_OF_SPECS: the record, or nullptr.
TMcSkirmish* Load_McSkirmish(std::int32_t slot);
// The commander hears that one of its units gave up its first task.
void McSkirmish_expire(std::int32_t slot, world::TKQUnit& unit);

// ---- Script built-ins ---------------------------------------------------------------------------

// McSkirmish (priority, units, options): a skirmish commander; its id.
// Options are lists [mcs_PosList, positions], [mcs_Strategy, lines] or
// [mcs_Parking, area]; another is "McSkirmish options list format error.".
// The unit numbers, the options and their positions are checked before a
// slot is taken, so a refused call leaves nothing.  No free slot:
// "Mc error!".
std::int32_t builtin_McSkirmish(std::int32_t priority, const tlist* units, const tlist* options);
// The configuration built-ins raise "McSkirmish config: macro not found."
// for an id that is not a live skirmish commander.
void builtin_McSSetPosList(std::int32_t id, const tlist* list);
void builtin_McSSetStrategy(std::int32_t id, const tlist* list);
std::int32_t builtin_McSAddVehicles(std::int32_t id, const tlist* chassis, const tlist* engines,
                                    const tlist* controls, const tlist* weapons, std::int32_t parkingarea);
std::int32_t builtin_McSChangeVehicles(std::int32_t id, std::int32_t group, const tlist* chassis,
                                       const tlist* engines, const tlist* controls, const tlist* weapons,
                                       std::int32_t parkingarea);
std::int32_t builtin_McSAddFortification(std::int32_t id, const tlist* kinds, const tlist* weapons);
std::int32_t builtin_McSChangeFortification(std::int32_t id, std::int32_t num, const tlist* kinds,
                                            const tlist* weapons);
void builtin_McSParking(std::int32_t id, const tlist* vehicles, bool include);
// The vehicles of group 1..20 (empty for another number).
std::vector<std::int32_t> builtin_McSGetVehList(std::int32_t id, std::int32_t group);

}  // namespace ai
