/*
 * Lets scripts place, replace, scatter, list and remove the obstacles that stand on map hexes.
 * Every creation here goes through create_object, which checks the kind and picture number and
 * asks the world before it builds. Objects are found either through their hex or by walking the
 * table prekazky from 1 to nprekazek; area routines first turn the area number into its selection
 * mask. Blocking, movement costs and sight are derived from the objects, so a change has to be
 * followed by a recompute, which the list and area routines run once at their end.
 */
#include "script/velmfce_environment.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/urandom.h"
#include "script/uservices.h"
#include "script/velmfce_units.h"
#include "script/velmfunctions.h"
#include "script/velmvalue.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/uareasel.h"
#include "world/udatstr_globals.h"
#include "world/uenv.h"
#include "world/ugameinit_env.h"
#include "world/umikrodata.h"
#include "world/usight.h"

namespace script {

namespace {

using world::tprekazka;

// Usable kinds taken from a script's list; further entries are ignored.
constexpr std::int32_t kMaxTreeSets = 30;
// Draws from the area within one trial before that trial is given up.
constexpr std::int32_t kHexPicks = 100;
// Starting value of the best score; a hex that scores this much or more is never chosen.
constexpr std::int32_t kNoCandidate = 10000;
// No hex of a ring farther out than this lies on any map.
constexpr std::int32_t kFarthestRing = world::kHexRows + world::kHexRowWidth;

void enter(const char* name, tvelm_routine routine) { enter_velm_routine_by_name(name, routine); }

bool is_kind(std::int32_t kind) { return kind >= 1 && kind <= world::maxenviroments; }

// Pictures of the kind; 0 for a number that names no kind.
std::int32_t picture_count(std::int32_t kind) {
  return is_kind(kind) ? world::defenviroments.enviroments[kind].count : 0;
}

// The hex table is indexed row first, and the validity test must come before the access because
// scripts pass arbitrary numbers.
tprekazka* object_at(std::int32_t x, std::int32_t y) {
  return world::valid_hex(x, y) ? static_cast<tprekazka*>(world::hexes[y][x].prek) : nullptr;
}

// Fills the creation record and creates the object when the check accepts
// it; whether it was created.
bool create_object(std::int32_t x, std::int32_t y, std::int32_t kind, std::int32_t number) {
  // Both numbers are checked before they are narrowed to a byte below; without this, 257 would
  // turn into 1 and create a different object. The kind also indexes the definition table.
  if (!is_kind(kind) || number < 1 || number > 255) return false;
  world::tenviromentcreate cr;
  cr.x = x;
  cr.y = y;
  cr.nsada = std::uint8_t(kind);
  cr.ncislo = cr.nkoruna = std::uint8_t(number);
  // The size field is 1 for a picture whose shape has a count of 0, and 0 for one with a shape of
  // its own.
  cr.nvelikost = world::defenviroments.enviroments[kind].shapes[number].count == 0 ? 1 : 0;
  if (!world::can_create_enviroment(cr)) return false;
  return world::create_enviroment(cr) != nullptr;
}

// rand_velm counts from 0, so 1 is added: a kind with 4 pictures gives 1 to 4.
std::int32_t random_picture(std::int32_t kind) { return foundation::rand_velm(picture_count(kind)) + 1; }

// The selection of an area, or nullptr for an unknown number, an area without a selection or one
// with an empty box. Callers treat all of these alike, as an area with nothing in it.
const world::tselection* selection_of(std::int32_t area) {
  if (area < 1 || area > world::nareas || world::areas[area] == nullptr) return nullptr;
  const world::tselection* s = world::areas[area]->sel;
  return s != nullptr && s->dx > 0 && s->dy > 0 ? s : nullptr;
}

// The hex lies in the selection's box and its mask byte has bit 0 set.
bool in_mask(const world::tselection& s, std::int32_t x, std::int32_t y) {
  // The difference is taken in 64 bits so that extreme coordinates cannot overflow. The mask is
  // stored row by row: with x0 = 10, y0 = 20 and dx = 5, hex (12, 21) gives k = 2, j = 1 and byte
  // 1 * 5 + 2 = 7. A mask shorter than its box counts as unmarked past its end.
  const std::int64_t k = std::int64_t(x) - s.x0, j = std::int64_t(y) - s.y0;
  if (k < 0 || k >= s.dx || j < 0 || j >= s.dy) return false;
  const std::size_t at = std::size_t(j) * std::size_t(s.dx) + std::size_t(k);
  return at < s.data.size() && (s.data[at] & 1) != 0;
}

// Whether the area picker can answer a hex on the map off its border (a
// byte that is not 0): without one every pick would fail.
bool has_usable_hex(const world::tselection& s) {
  for (std::int32_t j = 0; j < s.dy; ++j)
    for (std::int32_t k = 0; k < s.dx; ++k) {
      const std::size_t at = std::size_t(j) * std::size_t(s.dx) + std::size_t(k);
      if (at < s.data.size() && s.data[at] != 0 && !world::invalid_or_bordering_hex(s.x0 + k, s.y0 + j)) return true;
    }
  return false;
}

// The recompute shared by the removals. It must run after the last object is gone, since it works
// from the world as it then stands.
void rebuild_after_removal() {
  world::nastav_blokovani();
  world::nastav_narocnosti();
  simulation::reset_LOS();
}

// ---- Placing --------------------------------------------------------------------------

// `random` draws the picture number (for a hex on the map only).
void PlaceEnvironment(tvalue& r, std::int32_t x, std::int32_t y, std::int32_t kind, std::int32_t number,
                      bool random = false) {
  if (world::invalid_hex(x, y)) return set_bool(r, false);
  set_bool(r, true);
  if (random) number = random_picture(kind);
  // The result was already set to true and stays so when the object is refused. Only a real
  // creation leads to the recompute.
  if (create_object(x, y, kind, number)) {
    simulation::reset_LOS();
    world::nastav_vsechno();
  }
}

void ReplaceEnvironment(tvalue& r, std::int32_t x, std::int32_t y, std::int32_t kind, std::int32_t number) {
  if (world::invalid_hex(x, y)) return set_bool(r, false);
  set_bool(r, true);
  // The old object is destroyed before the new one is checked, so it cannot stand in its way. If
  // the new one is then refused, the old one is not brought back, which is why the recompute below
  // does not depend on success.
  if (tprekazka* old = object_at(x, y); old != nullptr) world::destroy_enviroment(old);
  create_object(x, y, kind, number);
  world::nastav_vsechno();
}

// Takes entries [x, y, kind] or [x, y, kind, number]; values after the fourth are ignored, and
// without a number a random picture is drawn. A bad entry is skipped and the rest still go in:
// [[5, 6, 3], [5, 7, 3, 2], [9]] tries two objects and marks the list as malformed. The answer is
// the number created.
void PlaceEnvironmentList(tvalue& r, const tlist* items) {
  std::int32_t created = 0;
  bool malformed = false, refused = false;
  for (const tlist* n = items; n != nullptr; n = n->next) {
    std::vector<std::int32_t> v;
    if (n->value.typ == vk_list) {
      for (const tlist* e = n->value.listcount > 0 ? n->value.listval : nullptr; e != nullptr && v.size() < 4;
           e = e->next)
        v.push_back(to_int(e->value));
    } else if (n->value.typ != vk_none) {
      // A bare value becomes a single number, which the length test below then rejects as
      // malformed.
      v.push_back(to_int(n->value));
    }
    if (v.size() < 3) {
      malformed = true;
      continue;
    }
    // The draw happens before the hex is tested, so an entry off the map also advances the random
    // stream.
    const std::int32_t number = v.size() >= 4 ? v[3] : random_picture(v[2]);
    if (world::valid_hex(v[0], v[1]) && create_object(v[0], v[1], v[2], number))
      ++created;
    else
      refused = true;
  }
  simulation::reset_LOS();
  world::nastav_vsechno();
  // Errors are only remembered during the loop and reported here, after the map is consistent
  // again, at most once for each sort however many entries failed.
  if (malformed) runtime_error(akt_thread, "PlaceEnvironmentList: list format error.");
  if (refused) runtime_error(akt_thread, "PlaceEnvironmentList: creating environment error.");
  set_int(r, created);
}

void PlaceTreesToArea(tvalue& r, std::int32_t area, const tlist* kinds, std::int32_t count, std::int32_t trials,
                      std::int32_t distance) {
  set_int(r, 0);
  const world::tselection* sel = selection_of(area);
  if (count <= 0 || sel == nullptr) return;
  std::vector<std::int32_t> usable;
  for (const tlist* n = kinds; n != nullptr && std::int32_t(usable.size()) < kMaxTreeSets; n = n->next) {
    const std::int32_t k = to_int(n->value);
    // Undefined kinds are dropped without an error. A kind listed twice is kept twice and so is
    // drawn twice as often.
    if (k >= 1 && k <= 99 && world::defenviroments.enviroments[k].defined) usable.push_back(k);
  }
  if (usable.empty() || !has_usable_hex(*sel)) return;
  std::int32_t created = 0;
  // Each round is one attempt at one object. A round without a free hex, or whose object is
  // refused, is not repeated, so fewer than count may be created.
  for (std::int32_t i = 0; i < count && world::nprekazek < world::maxprekazek; ++i) {
    std::int32_t best = kNoCandidate, bx = 0, by = 0;
    // Keeps the least crowded of the hexes tried. A score of 0 cannot be beaten and ends the
    // search early; among equal scores the first one found stays. With trials at 0 or below no
    // round finds a hex.
    for (std::int32_t t = 0; t < trials && best > 0; ++t) {
      std::int32_t x = -1, y = -1;
      bool found = false;
      for (std::int32_t p = 0; p < kHexPicks && !found; ++p) {
        select_random_hex_in_area(area, x, y);
        found = !world::invalid_or_bordering_hex(x, y);
      }
      // An occupied hex uses up the trial, just like a failed pick.
      if (!found || object_at(x, y) != nullptr) continue;
      const std::int32_t score = environment_crowding(x, y, distance);
      if (score < best) {
        best = score;
        bx = x;
        by = y;
      }
    }
    if (best >= kNoCandidate) continue;
    const std::int32_t kind = usable[std::size_t(foundation::rand_velm(std::int32_t(usable.size())))];
    if (create_object(bx, by, kind, random_picture(kind))) ++created;
  }
  simulation::reset_LOS();
  world::nastav_vsechno();
  set_int(r, created);
}

// ---- Removing -------------------------------------------------------------------------

void RemoveEnvironment(tvalue& r, std::int32_t x, std::int32_t y, bool rebuild) {
  tprekazka* o = object_at(x, y);
  if (o == nullptr) return set_bool(r, false);
  world::destroy_enviroment(o);
  // Without the rebuild, blocking, movement costs and sight keep their old state until a later
  // call recomputes them; this suits a script that removes many objects and rebuilds with the
  // last.
  if (rebuild) rebuild_after_removal();
  set_bool(r, true);
}

void RemoveEnvironmentArea(tvalue& r, std::int32_t area) {
  const world::tselection* s = selection_of(area);
  if (s == nullptr) return set_bool(r, false);
  // A removal moves the last object into the freed place, which is then
  // looked at again.
  for (std::int32_t i = 1; i <= world::nprekazek;) {
    tprekazka* o = world::prekazky[i];
    if (o != nullptr && in_mask(*s, o->xs, o->ys))
      world::destroy_enviroment(o);
    else
      ++i;
  }
  rebuild_after_removal();
  // The answer means that the area exists, not that something was removed.
  set_bool(r, true);
}

// ---- Reading --------------------------------------------------------------------------

void ListEnvironmentArea(tvalue& r, std::int32_t area) {
  empty_list(r);
  const world::tselection* s = selection_of(area);
  if (s == nullptr) return;
  tlist* cursor = nullptr;
  // Each object becomes one inner list of x, y, kind and cislo_v_sade, in table order. An unknown
  // area gives an empty list.
  for (std::int32_t i = 1; i <= world::nprekazek; ++i) {
    const tprekazka* o = world::prekazky[i];
    if (o == nullptr || !in_mask(*s, o->xs, o->ys)) continue;
    tvalue item;
    empty_list(item);
    tlist* c = nullptr;
    for (const std::int32_t v : {o->xs, o->ys, std::int32_t(o->sada), std::int32_t(o->cislo_v_sade)})
      add_int_at_end(item, c, v);
    add_item_at_end(r, cursor, item);
    finalize_var(item);
  }
}

void GetEnvironmentType(tvalue& r, std::int32_t x, std::int32_t y) {
  const tprekazka* o = object_at(x, y);
  set_int(r, o != nullptr ? std::int32_t(o->sada) : -1);
}

// Three answers: -1 for no object on the hex, 0 for one that cannot be destroyed, 1 for one that
// can. A script must therefore not read the result as a plain truth value.
void IsEnvironmentDestroyable(tvalue& r, std::int32_t x, std::int32_t y) {
  const tprekazka* o = object_at(x, y);
  if (o == nullptr) return set_int(r, -1);
  const std::int32_t kind = o->sada;
  set_int(r, is_kind(kind) && world::defenviroments.enviroments[kind].destroy ? 1 : 0);
}

}  // namespace

std::int32_t environment_crowding(std::int32_t x, std::int32_t y, std::int32_t distance) {
  std::int32_t score = 0;
  const std::int32_t rings = std::min(distance, kFarthestRing);
  for (std::int32_t ring = 1; ring <= rings; ++ring)
    world::for_each_ring_hex(x, y, ring, [&](std::int32_t hx, std::int32_t hy) {
      // Integer division makes near objects weigh more: one on ring 1 and two on ring 3 give 120 +
      // 40 + 40 = 200. From ring 121 on an object adds 0. The hex itself is not counted, since the
      // rings start at 1.
      if (object_at(hx, hy) != nullptr) score += 120 / ring;
    });
  return score;
}

// The slot number is the argument's position in the script call, shared by the integer and list
// arrays: PlaceTreesToArea has its list at l[1] between i[0] and i[2].
void register_environment_builtins() {
  enter("PlaceEnvironment", [](tvalue& r, tvelm_args& a) { PlaceEnvironment(r, a.i[0], a.i[1], a.i[2], a.i[3]); });
  enter("PlaceRandEnvironment",
        [](tvalue& r, tvelm_args& a) { PlaceEnvironment(r, a.i[0], a.i[1], a.i[2], 0, true); });
  enter("ReplaceEnvironment", [](tvalue& r, tvelm_args& a) { ReplaceEnvironment(r, a.i[0], a.i[1], a.i[2], a.i[3]); });
  enter("PlaceEnvironmentList", [](tvalue& r, tvelm_args& a) { PlaceEnvironmentList(r, a.l[0]); });
  enter("PlaceTreesToArea",
        [](tvalue& r, tvelm_args& a) { PlaceTreesToArea(r, a.i[0], a.l[1], a.i[2], a.i[3], a.i[4]); });
  enter("RemoveEnvironment", [](tvalue& r, tvelm_args& a) { RemoveEnvironment(r, a.i[0], a.i[1], true); });
  enter("RemoveEnvironmentWithoutRebuild",
        [](tvalue& r, tvelm_args& a) { RemoveEnvironment(r, a.i[0], a.i[1], false); });
  enter("RemoveEnvironmentArea", [](tvalue& r, tvelm_args& a) { RemoveEnvironmentArea(r, a.i[0]); });
  enter("IsEnvironment", [](tvalue& r, tvelm_args& a) { set_bool(r, object_at(a.i[0], a.i[1]) != nullptr); });
  enter("GetEnvironmentType", [](tvalue& r, tvelm_args& a) { GetEnvironmentType(r, a.i[0], a.i[1]); });
  enter("IsEnvironmentDestroyable", [](tvalue& r, tvelm_args& a) { IsEnvironmentDestroyable(r, a.i[0], a.i[1]); });
  enter("ListEnvironmentArea", [](tvalue& r, tvelm_args& a) { ListEnvironmentArea(r, a.i[0]); });
}

}  // namespace script
