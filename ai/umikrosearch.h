// Hex path search (module UMikroSearch).
//
// A unit that has to move asks for the cheapest way across the hex map to
// a set of goal hexes and gets back only the first few moves of it, packed
// into one integer, the plan.  A goal routine chosen by the unit's task
// first marks the goals in the goal grid of the one search record; the
// engine then expands states from the unit's position in passes of growing
// cost bound until a goal is good enough, the open list runs dry or the
// step limit of 36,000 expansions is reached.  Nothing is ever suspended:
// a search runs to its end inside the call and pays its steps plus one out
// of the credit `kreditu_k_dispozici` that all units share; the activity
// cycle refills the credit once per tick, and a unit without a plan waits
// while the credit is negative.
//
// Three variants share the engine, chosen by size class and movement kind:
//
//   variant  units                               state                  moves
//   1        size classes 1, 2                   hex                    direction + 1
//   7        size classes 3..5, typ_pohybu != 5,6 hex, facing            codes 1..8
//   Spec     size classes 3..5, typ_pohybu 5, 6  hex, facing, chassis   codes 1..8, 10
//
// Facing 6 stands for "any facing": the normal 7 and Spec forms track the
// facing only while the plan holds fewer than seven moves (`maxstep`) and
// go on direction-free; the full forms (maxstep = 2^31 - 1) track it along
// the whole way.
//
// The plan: 4-bit groups, lowest first, one move each; a zero group ends
// it.  The entry points return -1 (no way), 0 (stay) or a plan cut to its
// low 16 bits (four moves).
//
//   bits  31..28 27..24 23..20 19..16 15..12 11..8  7..4   3..0
//                 mv 7   mv 6   mv 5   mv 4   mv 3   mv 2   mv 1
//
// The open list is two stacks in one array: the front end grows from
// buf[0], the back end from buf[maxsearch - 1].  The running pass takes its
// states from the end `akt1` names; states whose estimate exceeds the bound
// go to the other end and the ends swap roles after the pass.  Taking moves
// the newest entry into the taken slot, so within a pass the first stored
// state is expanded first and the rest newest first; this order decides
// between equally cheap ways.  A state whose cost differs from its cost
// grid entry has been bettered since and is dropped when taken.
//
// The record is allocated once and reused.  Goal and cost grids of the
// variants 1 and 7 are the arrays of world::search (so the map's info
// numbers show them); the Spec cost grid is this module's own.  The grid
// of variant 7 is stored as planes, one per facing, each indexed by hex;
// the Spec grid keeps a hex's facing states together in one block and its
// direction-free states in planes.  The direction-free part of a large
// unit's search, all in facing 6, so reads one dense plane.  A reset
// restores only the part of a grid that the last searches wrote (a box of
// columns and rows per grid), which leaves the same grid as filling all of
// it; goal routines therefore write marks only through set_goal1,
// set_goal7 and the lowering forms.
//
// Everything runs on the main thread inside the game tick; searches are
// strictly sequential.
#pragma once

#include <cstdint>
#include <vector>

#include "world/udatstr_units.h"
#include "world/umikrodata.h"

namespace ai {


// ---- Constants -------------------------------------------------------------------

inline constexpr std::int32_t maxsearch = 960000;           // open list entries
inline constexpr std::int32_t max_kroku1 = 36000;           // expansion step limits
inline constexpr std::int32_t max_kroku7 = 36000;
inline constexpr std::int32_t max_krokuSpec = 36000;
inline constexpr std::int32_t pausal_kreditu_za_hledani = 1;  // charged per search on top of the steps
inline constexpr std::int32_t maximalne_mozno_nasetrit_kreditu = 20000;
inline constexpr std::int32_t obdrzi_kreditu_za_tik = 20000;
inline constexpr std::int32_t bestmvpts_lidi = 25;  // distance estimate per hex
inline constexpr std::int32_t bestmvpts_auta = 25;
inline constexpr std::int32_t const5 = 5;           // price factor of a goal mark
inline constexpr std::int32_t mc_zavazeni_pevne = 3000;  // passing a fixed obstacle (move commanders)
inline constexpr std::int32_t Full_search_on = 12;
inline constexpr std::int32_t Full_search_off = 30;
inline constexpr std::int32_t maxstep_normal = 16777216;    // normal 7 / Spec forms
inline constexpr std::int32_t maxstep_full = 2147483647;    // full forms
inline constexpr std::int16_t no_cost = 32767;              // cost grid: no way known
inline constexpr std::uint8_t no_goal = 255;                // goal grid: not a goal
inline constexpr std::int32_t no_result = 32767;            // bestres: nothing found

// Obstruction classes (`zavazeni`) as the price rules read them.
inline constexpr std::int32_t zavazeni_several = -1;  // zavazeji7: more than one unit
inline constexpr std::int32_t price_blocked = -1;     // cena7: blocked by units

// ---- The search record -----------------------------------------------------------

// One open list entry.
struct tsearchpoz {
  std::int16_t xpoz = 0, ypoz = 0;
  std::uint8_t smpoz = 0;   // facing 0..6 (7, Spec)
  std::uint8_t podvpoz = 0; // chassis state 1, 2 (Spec)
  std::int32_t startpoz = 0;  // plan
  std::int32_t hodnpoz = 0;   // cost
};

// Columns x0..x1 and rows y0..y1 of a grid that may differ from the reset
// state; empty when x0 > x1.
struct tdirtybox {
  std::int32_t x0 = 0, x1 = 520, y0 = 0, y1 = 399;  // all of it until the first reset
  void widen(std::int32_t x, std::int32_t y) {
    if (x < x0) x0 = x;
    if (x > x1) x1 = x;
    if (y < y0) y0 = y;
    if (y > y1) y1 = y;
  }
  void clear() { x0 = 521, x1 = -1, y0 = 400, y1 = -1; }
};

struct tsearch {
  std::vector<tsearchpoz> buf;       // maxsearch entries once allocated
  std::int32_t buf1 = 1;             // front entries buf[0 .. buf1-2]
  std::int32_t buf2 = maxsearch;     // back entries buf[buf2 .. maxsearch-1]
  bool akt1 = true;                  // the running pass takes from the front
  std::int32_t bestres = no_result;  // best goal: cost + 5 x mark
  std::int32_t beststart = 0;        // its plan
  std::int32_t cilx = 0, cily = 0;   // target of the distance estimate
  std::int32_t bestmvpts = 0;        // estimate weight per hex: 25 or 0
  bool expired = false;              // the step limit was reached
  bool cilexists = false;            // a goal exists
  bool makrosearch = false;          // unit of a move commander
  bool stojivcili = false;           // the job is where the unit stands
  std::int32_t testkroky = 0;        // expansion steps of this search
  std::int32_t testpokusy = 0, testmem = 0, testmax = 0;  // statistics
  std::int32_t maxstep = maxstep_normal;
  bool spec_free_apart = false;      // the last Spec pass was of a full form

  // Grid index of a hex: x major, then y.
  static std::size_t at(std::int32_t x, std::int32_t y) {
    return static_cast<std::size_t>(x) * 400 + static_cast<std::size_t>(y);
  }
  // Hexes of one plane.
  static constexpr std::size_t cells = std::size_t(521) * 400;
  // Index of a state with facing f (0..6) and, for Spec, chassis p (1, 2).
  static std::size_t at7(std::int32_t x, std::int32_t y, int f) {
    return static_cast<std::size_t>(f) * cells + at(x, y);
  }
  // The Spec cost grid keeps a hex's twelve facing states (facings 0..5
  // of both chassis states) in one 32-byte block, chassis p at entries
  // 8 (p - 1) .. 8 (p - 1) + 5, so that a detailed expansion reads one
  // line per hex; the direction-free states (facing 6) follow as two
  // planes, one per chassis state.  The normal forms cost the
  // direction-free states of both chassis states alike and read them from
  // the first plane only (spec_free_apart false); the full forms keep them
  // apart.
  static constexpr std::size_t spec_block = 16;        // entries per hex
  static constexpr std::size_t spec_chassis = 8;       // chassis 2's first entry
  static constexpr std::size_t spec_free = spec_block * cells;  // first free plane
  static constexpr std::size_t spec_size = spec_free + 2 * cells;
  static std::size_t atSpec(std::int32_t x, std::int32_t y, int f, int p, bool apart) {
    return f < 6 ? at(x, y) * spec_block + std::size_t(p - 1) * spec_chassis + std::size_t(f)
                 : spec_free + (apart ? std::size_t(p - 1) * cells : 0) + at(x, y);
  }
  static bool in_grid(std::int32_t x, std::int32_t y) {
    return x >= 0 && x <= 520 && y >= 0 && y <= 399;
  }

  // Goal marks (255 none, 0 goal, 1..254 a way may end here at 5 x mark).
  // Variant 1 has one per hex; 7 and Spec share seven per hex (facings
  // 0..5 and 6 for any).  Hexes must lie in the grid (in_grid).
  std::uint8_t goal1(std::int32_t x, std::int32_t y) const { return g1_[at(x, y)]; }
  std::uint8_t goal7(std::int32_t x, std::int32_t y, int f) const { return g7_[at7(x, y, f)]; }
  void set_goal1(std::int32_t x, std::int32_t y, std::uint8_t v) {
    g1_[at(x, y)] = v;
    box_g1_.widen(x, y);
  }
  void set_goal7(std::int32_t x, std::int32_t y, int f, std::uint8_t v) {
    g7_[at7(x, y, f)] = v;
    box_g7_.widen(x, y);
  }
  // Write v only when it is below the present mark; true when written.
  bool lower_goal1(std::int32_t x, std::int32_t y, std::uint8_t v);
  bool lower_goal7(std::int32_t x, std::int32_t y, int f, std::uint8_t v);

  // Cost grids: the cheapest cost known for a state, 32767 none.
  std::int16_t cost1(std::int32_t x, std::int32_t y) const { return m1_[at(x, y)]; }
  std::int16_t cost7(std::int32_t x, std::int32_t y, int f) const { return m7_[at7(x, y, f)]; }
  std::int16_t costSpec(std::int32_t x, std::int32_t y, int f, int p) const {
    return ms_[atSpec(x, y, f, p, spec_free_apart)];
  }

  // Takes the arrays (once) and points at them.
  void ensure_allocated() {
    if (!arrays_taken()) take_arrays();
  }

  // Internals of the engine.
  std::uint8_t* g1_ = nullptr;   // world::search.goals1
  std::int16_t* m1_ = nullptr;   // world::search.map1
  std::uint8_t* g7_ = nullptr;   // world::search.goals7 (also goalsspec)
  std::int16_t* m7_ = nullptr;   // world::search.map7
  std::int16_t* ms_ = nullptr;   // the Spec cost grid (atSpec), 64-byte aligned in mapspec_
  std::vector<std::int16_t> mapspec_;
  // buf's and mapspec_'s arrays when ensure_allocated last took them.
  const tsearchpoz* buf_base_ = nullptr;
  const std::int16_t* spec_base_ = nullptr;
  // The arrays taken are still the ones in place (each is only ever sized
  // whole, so an array left in place kept its size).
  bool arrays_taken() const {
    const world::tsearch& w = world::search;
    return g1_ != nullptr && g1_ == w.goals1.data() && m1_ == w.map1.data() && g7_ == w.goals7.data() &&
           m7_ == w.map7.data() && buf_base_ == buf.data() && spec_base_ == mapspec_.data();
  }
  void take_arrays();
  // box_m1_ holds the one-hex states stored by uloz1 and those expanded;
  // the cost grid differs only within one hex of it.
  tdirtybox box_g1_, box_m1_, box_g7_;
  // Cost grids with facings: the facing planes and the direction-free
  // planes (facing 6) apart, since most states are direction-free.
  tdirtybox box_m7_, box_m7free_, box_ms_, box_msfree_;
};

// The one record, reused by every search.
extern tsearch search;

// Shared credit of search steps; saved with the game.
extern std::int32_t kreditu_k_dispozici;
// Counters of zavazeji7 for several units, classes 1..4 (index 0 unused).
extern std::int32_t zavazi[5];
// Tick count (ms) when the goal preparation of the last search ended.
extern std::uint32_t meter_timing;
// Reach limits the target-search goal routines read (set by hledej_cile).
extern std::int32_t MaxDistReach;
extern std::int32_t MaxDistAttack;
// Statistics, never read by the game: searches charged to the credit and
// their expansion steps since the module start.
extern std::int64_t searches_charged;
extern std::int64_t search_steps_charged;

// Module start: credit 0, counters 0, the record reset.
void UMikroSearchInit();

// The activity cycle's refill at the start of a tick: the credit is first
// limited to 20,000, then raised by 20,000.
void pridej_kredit_za_tik();

// ---- Entry points ----------------------------------------------------------------

// The way to the target of the unit's current task: a plan, 0 or -1.
// Size classes outside 1..5 and a target hex off the map or marked
// unreachable give -1 without a search and without charge; a flight task
// ('{') with nothing to flee from (cilx = cily = 0) gives 0 the same way.
// States dearer than 32,766 cannot be held in the 16-bit cost grid and are
// treated as out of reach.
//
// Each search first lets a goal set-up reset the record, mark the goals of
// the unit's task and store the start state: `setup`, or with nullptr the
// set-up of the unit's variant (inisearch1, inisearch7, inisearchSpec).
using tgoal_setup = void (*)(tsearch& s, world::TKQUnit& unit);
std::int32_t hledej_cestu(world::TKQUnit& unit, std::int32_t maxnar, tgoal_setup setup = nullptr);
// The search of a unit looking for work or targets itself: a plan, 0 or -1.
std::int32_t hledej_cile(world::TKQUnit& unit, std::int32_t maxnar, tgoal_setup setup = nullptr);
// A short search out of another unit's way: a plan or 0.  Units of size
// class 5 (and outside 1..4) do not step aside: 0 without a search.
std::int32_t zkousej_uhnout(world::TKQUnit& unit, std::int32_t maxnar, tgoal_setup setup = nullptr);

// The full-search switch of vehicles: on from 12 hexes before the target,
// off again from 30.  Non-vehicles: false.
bool Test_full_search(const world::TKQUnit& unit, std::int32_t distance);
bool Test_full_search(const world::TKQUnit* unit, const world::TKQUnit* target);

// ---- Engine ----------------------------------------------------------------------

// Set-ups (the goal preparation of ai/umikrosearch_goals1.h and ai/umikrosearch_goals7.h) and
// resets.
void inisearch1(tsearch& s, world::TKQUnit& unit);
void inisearch7(tsearch& s, world::TKQUnit& unit);
void inisearchSpec(tsearch& s, world::TKQUnit& unit);
void clrsearch1(tsearch& s);
void clrsearch7(tsearch& s);
void clrsearchSpec(tsearch& s);
// The start state: the unit's hex (with facing smer; Spec: chassis
// typ_pohybu - 4), cost 0, plan 0, into the current pass.
void store_start1(tsearch& s, const world::TKQUnit& unit);
void store_start7(tsearch& s, const world::TKQUnit& unit);
void store_startSpec(tsearch& s, const world::TKQUnit& unit);

// One pass with cost bound max; cilene turns the distance estimate on.
void zkousej1(tsearch& s, world::TKQUnit& unit, std::int32_t max, bool cilene);
void zkousej7(tsearch& s, world::TKQUnit& unit, std::int32_t max, bool cilene);
void zkousej7full(tsearch& s, world::TKQUnit& unit, std::int32_t max, bool cilene);
void zkousejSpec(tsearch& s, world::TKQUnit& unit, std::int32_t max, bool cilene);
void zkousejSpecfull(tsearch& s, world::TKQUnit& unit, std::int32_t max, bool cilene);
// One expansion step; false when the pass is over.
bool krok1(tsearch& s, world::TKQUnit& unit, std::int32_t max, bool cilene);
bool krok7(tsearch& s, world::TKQUnit& unit, std::int32_t max, bool cilene);
bool krok7full(tsearch& s, world::TKQUnit& unit, std::int32_t max, bool cilene);
bool krokSpec(tsearch& s, world::TKQUnit& unit, std::int32_t max, bool cilene);
bool krokSpecfull(tsearch& s, world::TKQUnit& unit, std::int32_t max, bool cilene);

// Store a reached state; now puts it into the current pass.
void uloz1(tsearch& s, std::int32_t x, std::int32_t y, bool now, std::int32_t cost,
           std::int32_t move, std::int32_t plan);
void uloz7(tsearch& s, std::int32_t x, std::int32_t y, bool now, std::int32_t cost,
           std::int32_t move, std::int32_t plan, std::int32_t facing);
void uloz7full(tsearch& s, std::int32_t x, std::int32_t y, bool now, std::int32_t cost,
               std::int32_t move, std::int32_t plan, std::int32_t facing);
void ulozSpec(tsearch& s, std::int32_t x, std::int32_t y, bool now, std::int32_t cost,
              std::int32_t move, std::int32_t plan, std::int32_t chassis, std::int32_t facing);
void ulozSpecfull(tsearch& s, std::int32_t x, std::int32_t y, bool now, std::int32_t cost,
                  std::int32_t move, std::int32_t plan, std::int32_t chassis,
                  std::int32_t facing);
// Take the next state of the current pass; false when there is none.
bool vyber1(tsearch& s, std::int32_t& x, std::int32_t& y, std::int32_t& cost,
            std::int32_t& plan);
bool vyber7(tsearch& s, std::int32_t& x, std::int32_t& y, std::int32_t& cost, std::int32_t& plan,
            std::int32_t& facing);
bool vyberSpec(tsearch& s, std::int32_t& x, std::int32_t& y, std::int32_t& cost,
               std::int32_t& plan, std::int32_t& facing, std::int32_t& chassis);
// The current pass's end of the list is empty.
bool prazdny(const tsearch& s);

// Plan packing: move e appended to plan g.  The short form holds four
// moves and packs only while g < limit; the long form holds seven and
// packs while g < 2^24.
std::int32_t pack_plan4(std::int32_t g, std::int32_t e, std::int32_t limit);
std::int32_t pack_plan7(std::int32_t g, std::int32_t e);

// ---- Step prices -------------------------------------------------------------------

// A one-hex unit entering (x, y) in direction k: low 16 bits, 0 impassable.
std::int32_t cena1(const world::TKQUnit& unit, std::int32_t x, std::int32_t y, int k);
// A large unit leaving (x, y) in direction k (6: staying): > 0 the price,
// 0 impassable ground, -1 blocked by units.
std::int32_t cena7(world::TKQUnit& unit, std::int32_t x, std::int32_t y, int k);
// A ten-hex unit moving with move m in direction k at facing s.
std::int32_t cena10(world::TKQUnit& unit, std::int32_t x, std::int32_t y, int m, int k, int s);
// Obstruction class of the unit on a hex as the searching unit sees it.
std::int32_t zavazeji1(const world::TKQUnit& unit, std::int32_t x, std::int32_t y);
// Obstruction class of a hex for a large unit: 0, a class, or -1 for
// several units with their counts in zavazi.
std::int32_t zavazeji7(const world::TKQUnit& unit, std::int32_t x, std::int32_t y);

// The states the last search took and priced: its charged steps less the
// one step of each pass that found the pass's end empty or the step limit
// reached.
inline std::int32_t expansions(const tsearch& s) { return s.testkroky - s.testpokusy; }

// Fill length / 4 words of 32 bits with two 16-bit 32767s, or all bits set.
void clrmem8_7fff7fff(void* address, std::size_t length);
void clrmem8_ffffffff(void* address, std::size_t length);

}  // namespace ai
