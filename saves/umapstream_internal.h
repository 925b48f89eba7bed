// Inside the map state stream: keyword numbers, the reference table and the
// section readers and writers shared by the umapstream*.cpp files.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/usaveloadutils.h"
#include "world/u_fogobj.h"
#include "world/udatstr_units.h"

namespace saves {

// Keyword numbers: positions in foundation::cidents.
namespace kw {
enum : int {
  MAIN_DEFINITIONS = 1, END_OF_MAIN_DEFINITIONS, SIZE, TICK, HEXES, END_OF_HEXES, LINE, NODES, END_OF_NODES,
  ENVIROMENT, END_OF_ENVIROMENT, ON_HEX, SET, TREE, UNITS, END_OF_UNITS, UNIT, POS, SIDE, HP, SPEED, ACTION,
  STATE, PLAN, ATTACK, SELECTION, TASKS, END_OF_TASKS, TASK, DRAW, FROM_TO_POS, FROM_TO_XY, LAST_ACTION, TYPE,
  MOVE, HUMAN, NAME, ATTR, SKILLS, INSIDE, COLORS, SEQ, VEHICLE, NATION, DRIVER, WEAPON_DEST_DIR, ANIM, LEAN,
  SMOKE_INTENSITY, SMOKE_ELEMENTS, USER_INTERFACE, END_OF_USER_INTERFACE, ACTIVE_UNIT, NUMBERED_GROUP, VIEW,
  DEFINITION, END_OF_DEFINITION, GAME_STATE, END_OF_GAME_STATE, BUILDING, COLOR_CODE, SEQ_REC, IS_DRIVER,
  IS_LAKE, MOUSE_TEXTS, PLAYER_NUMBER, GRASS_COLOR, RANDOMS, END_OF_RANDOMS, RANDOM_SEED, WIND_TIME,
  WIND_STRENGTH, WIND_SCATTER, FACE, GROUND_BMP, MAP_GBI, WATER_BINIMAGE, WATERFALL, EAGLES, WAVES, NEW_UNITS,
  END_OF_NEW_UNITS, UNITMODE, WEAPON_LOADING, ANIM_STATES, DYING, CLASS, SEX, CHASSIS, COMBINATION, ANIM_BODY,
  ANIM_LEGS, BLOOD, WATER_COLORS, MUCHY_RECT, ANIMGROUND, END_OF_ANIMGROUND, EXTERNAL_NODES, LEVEL, IS_MASON,
  IS_INSIDE, BASES, END_OF_BASES, BASE, CANS, OIL, DODIREZA, POOL, POOL_NUM, PARAMS, TECHS, END_OF_TECHS,
  AREAS, END_OF_AREAS, AREA, COLOR, SHORTCUT, DATA, ACTIVE, VISIBLE, ATTITUDES, END_OF_ATTITUDES, SPECS,
  END_OF_SPECS, UNPLACED, IDENT, LAST, GALERY, BUILDRETRIES, IS_REMOTE_DRIVER, REMOTECOUNT, COLDMEAT,
  END_OF_COLDMEAT, MEAT_DEF, END_OF_MEAT_DEF, TASKDELAY, AGGRESSIVITY, APEMAN_PARAMS, CRATE, BSKILLS,
  EXPERIENCES, REQUEST, SERVE_FOR, FUEL, TURRET_WEAPON, CHARGE, SPEAKER, CRAWL, CARGO, CONSTRUCT, RESEARCH,
  SUSPEND, FOG_TYPE, RESTRICTS, END_OF_RESTRICTS, TRANSPORT, IMPORTANCE, EXTERNAL_SECTORS, LINES, LIMITS,
  TELEPORT_EXIT, ACTION_PARAMS, PATROL, REMEMBER, LAST_MISSION, FOGSIDES, SEE_AREA, END_OF_SEE_AREA, NEW_FUEL,
  CRATE_TYPE, MISSION_OBJECTIVES, MISSION_OBJECTIVES_FULL, COLOR_MINIMAP, FOGOBJ, END_OF_FOGOBJ, FOG_BUILDING,
  FOG_CRATE, END_OF_FOG_CRATE, END_OF_FOG_BUILDING, FOG_SHAPE, MISSILES, END_OF_MISSILES, ONE_MISSILE,
  END_OF_ONE_MISSILE, EXPLOSIONS, END_OF_EXPLOSIONS, CRATERS, END_OF_CRATERS, ACTION_PARAMS2, LAPSER_EFECTS,
  END_OF_LAPSER_EFECTS, TAMER, ACTIVE_ATTACK, LASER_EFECTS, END_OF_LASER_EFECTS, ATTACKS, END_OF_ATTACKS,
  SMALL_VERSION, VOICE, MC_COMMANDS, END_OF_MC_COMMANDS, UNSUITABLE, MICROLOGIC, REGID, AREA_DONT_LEAVE,
  AREA_TO_GUARD, AREA_TO_PROTECT, AREA_RETREAT_PEOPLE, AREA_RETREAT_VEHICLES, REFRESH_TIME, UNITS_TO_PROTECT,
  EXPIRE_STOPS_TO_ATTACK, EXPIRE_LEAVES_AREA, IGNORE_FOG, ONLY_IMPORTANT, ADVANTAGE, CHANGE_TO_SOLDIERS,
  CHANGE_TO_MECHANICS, RETREAT_LIVES_PEOPLE, RETREAT_LIVES_VEHICLES, OUT_OF_FUEL, DISTANCE, ARTIFACT, CEFF,
  REFF, SUM, STRENGTH, ENOUGH, DEFEND, FLAG, PATH, DEBRIEFING, END_OF_DEBRIEFING, COPY, NOSTOP, HIT, OTHER,
  DEADUNIT, SORTNUM, MASHA_FLAG, DISMANTLE, CRATERS_NEW, END_OF_CRATERS_NEW, LOADED, AREA_EXTRA, CONTACTS,
  END_OF_CONTACTS, SIDE_OPTIONS, END_OF_SIDE_OPTIONS,
  END = foundation::kEndOfStream,
};
}  // namespace kw

// ---- Reading helpers ----------------------------------------------------------------

// The next keyword; a word that is no keyword raises "Unknown keyword found".
int rdk();
// An int read and checked against lo..hi: outside, the error names `what`,
// the value and the bounds.
std::int32_t rdi_in(const char* what, std::int32_t lo, std::int32_t hi);
// Raises the stream error "<text>" (the loader adds the file's name).
[[noreturn]] void bad(const std::string& text);
// Reads keyword k or raises "Keyword '<k>' expected".
void expect_kw(int k);

// The depot's unit number of each base of the BASES section (0 for none),
// entries 1..nbases; empty when the stream has no BASES section.
extern std::vector<std::int32_t> base_depots;

// The seeds of the RANDOMS section, put back after the units were made.
extern bool seeds_read;
extern std::array<std::int32_t, 23> seeds_loaded;

// ---- The reference table ---------------------------------------------------------------

// A field that names a unit by number, set by finish_ref.
void ini_ref();
void add_ref(std::int32_t number, std::function<void(world::TKQUnit*)> set);
// Registers a plain unit field; a typed field takes only a unit of its class.
void add_ref(std::int32_t number, world::TKQUnit** field);
void add_ref(std::int32_t number, world::TKQHuman** field);
void add_ref(std::int32_t number, world::TKQVehicle** field);
void add_ref(std::int32_t number, world::TKQBuilding** field);
template <world::LinkKind K>
void add_ref(std::int32_t number, world::UnitLink<K>* field) {
  add_ref(number, [field](world::TKQUnit* u) { *field = u; });
}
void finish_ref();
// The serving-request fields read ("SERVE_FOR"): the unit and the number of
// the requester (0 for none), resolved after finish_ref.
void add_serve_ref(world::TKQUnit* unit, std::int32_t requester);

// The number written for a referenced unit: its `cislo`, 0 for none and
// for a unit outside the unit table (a crate of the crate list is -1).
inline std::int32_t ref_number(const world::TKQUnit* u) { return u != nullptr && u->cislo > 0 ? u->cislo : 0; }

// One line of the stream: the keyword and its numbers.
inline void kv(int k, std::initializer_list<std::int32_t> values) {
  foundation::wrc(k);
  for (std::int32_t v : values) foundation::wri(v);
  foundation::ln();
}

// ---- Sections (umapstream_units.cpp, umapstream_tables.cpp) ------------------------------

void save_units_new();
void load_units_new();
// After the references are resolved: every driver and occupant is inside
// the unit that holds it, and every person inside is held by his
// container, else the load is refused naming the units.  Occupants that
// could not be made again leave their lists.
void check_containers();
void save_fogobj();
void load_fogobj();
// One fogged copy of a building: "FOG_BUILDING" ... "END_OF_FOG_BUILDING"
// (the keyword read by the caller).
void save_fogbuilding(const simulation::tfogobj& f);
void load_fogbuilding();

void save_attitudes();
void load_attitudes();
void save_techs();
void load_techs();
void save_restricts();
void load_restricts();
void save_mission_objectives();
void load_mission_objectives_full();
void load_mission_objectives();
void save_specs();
void load_specs();
void save_bases();
void load_bases();
void save_see_area();
void load_see_area();
void save_attacks();
void load_attacks();
void save_randoms();
void load_randoms();
void save_coldmeat();
void load_coldmeat();
void save_user_interface();
void load_user_interface();
// The numbered groups read, handed to the interface once the references
// are resolved.
void finish_numbered_groups();
void save_missiles();
void load_missiles();
void save_explosions();
void load_explosions();
void save_craters_new();
void load_craters_new();
void load_craters();
void save_lapser_efects();
void load_lapsers_efect();
void save_laser_efects();
void load_lasers_efect();
void save_debriefing();
void load_debriefing();
void save_macros();
void load_macros();
void save_areas();
void load_areas();
void save_contacts();
void load_contacts();
void save_side_options();
void load_side_options();

// Small-version streams: drawing coordinates converted on reading.
std::int32_t convert_small_x(std::int32_t x);
std::int32_t convert_small_y(std::int32_t y);

}  // namespace saves
