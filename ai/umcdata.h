// The AI commanders' toolbox (module UMcData): fixed unit lists, integer
// lists, area definitions, fighting strengths, their save blocks, and the
// per-side registered-job lists.
//
// Integer lists are script lists (world/velmvalue.h): chains of `tlist`
// nodes, each holding a script value `tvalue` whose kind is 1 (integer).
// The commanders keep unit and place numbers in them.  Nodes are owned by
// the list that links them; plist_destroy and finalize_var free them
// recursively.
//
// Save blocks, in text form of the keyword stream (words, lines as shown):
//
//   unit or integer list    count [line when count > 4]
//                           v1 v2 ... v19 [line] v20 ... v39 [line] v40 ...
//                           line
//   optional place          0                 (no place)
//                           1 place
//   area definition         type [ar | x y r]            (type 0, 1, 2)
//   strength                STRENGTH
//                             REFF
//                               r11 r12 r13
//                               r21 r22 r23
//                               r31 r32 r33
//                             CEFF c1 c2 c3
//                             SUM c
//                           END_OF_DEFINITION
//
// Readers check every count before use and raise the stream's load error
// (text, " at line ", line) for damaged input.  All of it belongs to the main
// thread; `mckoef` is working storage of one comparison at a time.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "world/velmvalue.h"
#include "world/udatstr_types.h"

namespace world {
class TKQUnit;
}

namespace ai {

// ---- Fixed unit lists -----------------------------------------------------------------

inline constexpr std::int32_t kSeznCapacity = 200;

struct tsezn {
  std::int32_t n = 0;
  world::parray<std::int32_t, 1, kSeznCapacity> items;  // 1..n hold unit numbers
};

// Appends while fewer than 200 entries; a full list drops the number.
void additem(tsezn& list, std::int32_t number);
bool is_in_sezn(std::int32_t number, const tsezn& list);
// Removes the first occurrence and closes the gap; false when absent.
bool excl_sezn(std::int32_t number, tsezn& list);
// True when already present; otherwise appends when there is room, false.
bool incl_sezn(std::int32_t number, tsezn& list);
bool incl_sezn_full(std::int32_t number, tsezn& list);
// Removes the entry at 1-based index; false outside 1..n.
bool excl_sezn_index(std::int32_t index, tsezn& list);
void empty_sezn(tsezn& list);
void save_sezn(const tsezn& list);
void load_sezn(tsezn& list);

// ---- Script values and integer lists ----------------------------------------------------

// The script values, lists and chain helpers of the scripting library.
using script::add_int_at_begin;
using script::add_int_at_end;
using script::copy_plist;
using script::finalize_var;
using script::is_in_plist;
using script::plist_destroy;
using script::plist_length;
using script::tlist;
using script::to_int;
using script::tvalue;
using script::vk_int;
using script::vk_list;
using script::vk_none;
using script::vk_real;
using script::vk_string;

void save_plist(const tlist* list);
// The target must be empty.
void load_plist(tlist*& list);

// ---- Area definitions ---------------------------------------------------------------

inline constexpr std::uint8_t areadef_none = 0;
inline constexpr std::uint8_t areadef_area = 1;
inline constexpr std::uint8_t areadef_circle = 2;

struct tareadef {
  std::uint8_t typ = areadef_none;
  std::int32_t ar = 0;            // map area 1..nareas (typ 1)
  std::int32_t x = 0, y = 0, r = 0;  // centre and radius in hexes (typ 2)
};

// A list [x, y, r] gives a circle, a shorter list typ 0, any other value the
// map area of its integer value.
void get_areadef(tareadef& def, const tvalue& value);
// The unit's hex (for a person inside a building or vehicle, that unit's)
// inside the definition.  A map area number that names no area is outside.
bool is_in_areadef(const world::TKQUnit& unit, const tareadef& def);
void save_areadef0(const tareadef& def);
void save_areadef(std::int32_t keyword, const tareadef& def);
// One line of a save block: the keyword, then its value.
void save_keyword_int(std::int32_t keyword, std::int32_t value);
void save_keyword_flag(std::int32_t keyword, bool value);
// After the caller has read the keyword.
void load_areadef(tareadef& def);
void save_area_place(std::int32_t place);
void load_area_place(std::int32_t& place);

// ---- Strength -----------------------------------------------------------------------

struct tsila {
  // [class of the units counted][efficiency against targets of class 1..3]
  world::parray<world::parray<std::int32_t, 1, 3>, 1, 3> reff;
  world::parray<std::int32_t, 1, 3> ceff;  // row sums
  std::int32_t c = 0;                        // sum of all
};

using tsila3 = std::array<std::int32_t, 3>;  // efficiencies 1..3 times the unit's worth

// Working weights of porovnej_sily: [0] mine, [1] theirs, classes 1..3 at 0..2.
extern std::array<std::array<double, 3>, 2> mckoef;

void resetuj_silu(tsila& s);
tsila3 spocti_silu_z_vlastnosti(std::int32_t kind, std::int32_t side, std::int32_t health,
                                 std::int32_t speed, std::int32_t defence, std::int32_t sight,
                                 std::int32_t range, std::int32_t eff1, std::int32_t eff2,
                                 std::int32_t eff3);
tsila3 spocti_silu(const world::TKQUnit& unit);
// Adds to row `cls` (1..3; another class is a range-check error).
void pricti_silu(tsila& s, std::int32_t cls, const tsila3& values);
void pridej_silu_jednotky(tsila& s, const world::TKQUnit& unit);
// My force against theirs: 1 when both are empty, 0 when mine is, 99999
// when theirs is; otherwise the ratio of the weighted effects.
double porovnej_sily(const tsila& mine, const tsila& theirs);
void save_sila(const tsila& s);
// After the caller has read "STRENGTH"; through "END_OF_DEFINITION".
void load_sila(tsila& s);

// ---- Registered jobs -----------------------------------------------------------------

struct tregjob {
  world::TKQUnit* obj = nullptr;
  std::int32_t base = 0;
  std::int32_t value = 0;
  tregjob* next = nullptr;
};

extern world::parray<tregjob*, 0, 8> regenemies;
extern world::parray<tregjob*, 0, 8> regwounded;
extern world::parray<tregjob*, 0, 8> regdamaged;
extern world::parray<tregjob*, 0, 8> regdestroyed;

// Side 0's attitudes to sides 1..8 neutral.
void init_neutral_attacks();
// init_neutral_attacks, then all 36 lists freed (a game starts).
void init_regjobs();
void delete_joblist(tregjob*& list);
void unregistry_enemy(std::int32_t side, const world::TKQUnit* unit);
// A unit's tasks pass to a replacement: the side's enemy jobs follow it;
// with no new unit they are dropped.
void reassign_enemy(std::int32_t side, world::TKQUnit* old_unit, world::TKQUnit* new_unit);

// Keyword numbers of the commander save blocks (one table for every kind).
inline constexpr int kw_UNITS = 15;
inline constexpr int kw_END_OF_DEFINITION = 57;
inline constexpr int kw_PARAMS = 110;
inline constexpr int kw_SPECS = 123;
inline constexpr int kw_END_OF_SPECS = 124;
inline constexpr int kw_IDENT = 126;
inline constexpr int kw_LAST = 127;
inline constexpr int kw_IMPORTANCE = 157;
inline constexpr int kw_REMEMBER = 164;
inline constexpr int kw_MC_COMMANDS = 200;
inline constexpr int kw_END_OF_MC_COMMANDS = 201;
inline constexpr int kw_CEFF = 224;
inline constexpr int kw_REFF = 225;
inline constexpr int kw_SUM = 226;
inline constexpr int kw_STRENGTH = 227;
inline constexpr int kw_POS = 18;
inline constexpr int kw_SIDE = 19;
inline constexpr int kw_STATE = 23;
inline constexpr int kw_ATTACK = 25;
inline constexpr int kw_BUILDING = 60;
inline constexpr int kw_SEQ_REC = 62;
inline constexpr int kw_NEW_UNITS = 81;
inline constexpr int kw_AREAS = 113;
inline constexpr int kw_AGGRESSIVITY = 137;
inline constexpr int kw_END_OF_AREAS = 114;
inline constexpr int kw_AREA = 115;
inline constexpr int kw_ACTIVE = 119;
inline constexpr int kw_RESEARCH = 151;
inline constexpr int kw_RESTRICTS = 154;
inline constexpr int kw_LIMITS = 160;
inline constexpr int kw_PATROL = 163;
inline constexpr int kw_REGID = 204;
inline constexpr int kw_AREA_DONT_LEAVE = 205;
inline constexpr int kw_AREA_TO_GUARD = 206;
inline constexpr int kw_AREA_TO_PROTECT = 207;
inline constexpr int kw_AREA_RETREAT_PEOPLE = 208;
inline constexpr int kw_AREA_RETREAT_VEHICLES = 209;
inline constexpr int kw_REFRESH_TIME = 210;
inline constexpr int kw_UNITS_TO_PROTECT = 211;
inline constexpr int kw_EXPIRE_STOPS_TO_ATTACK = 212;
inline constexpr int kw_EXPIRE_LEAVES_AREA = 213;
inline constexpr int kw_IGNORE_FOG = 214;
inline constexpr int kw_ONLY_IMPORTANT = 215;
inline constexpr int kw_ADVANTAGE = 216;
inline constexpr int kw_CHANGE_TO_SOLDIERS = 217;
inline constexpr int kw_CHANGE_TO_MECHANICS = 218;
inline constexpr int kw_RETREAT_LIVES_PEOPLE = 219;
inline constexpr int kw_RETREAT_LIVES_VEHICLES = 220;
inline constexpr int kw_OUT_OF_FUEL = 221;
inline constexpr int kw_DISTANCE = 222;
inline constexpr int kw_ENOUGH = 228;
inline constexpr int kw_DEFEND = 229;
inline constexpr int kw_FLAG = 230;
inline constexpr int kw_PATH = 231;
inline constexpr int kw_NOSTOP = 235;
inline constexpr int kw_DEADUNIT = 238;

}  // namespace ai
