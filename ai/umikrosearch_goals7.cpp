// Goal preparation of large units: the set-ups of the 7 and Spec searches
// and the goal routines of vehicles.
#include "ai/umikrosearch_goals7.h"

#include <algorithm>
#include <vector>

#include "ai/umikrosearch_crates.h"
#include "ai/umikrosearch_internal.h"
#include "ai/umikrosearch_jobs.h"
#include "simulation/umikrotasks.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/uareasel.h"
#include "world/uchecks.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_types.h"
#include "world/ugameinit.h"
#include "world/ugameinit_behaviour.h"
#include "world/ugameinit_env.h"
#include "world/umikrodata.h"
#include "world/upredicates.h"
#include "world/ushapes.h"

namespace ai {

using world::hexes;
using world::TKQUnit;

namespace {

constexpr const char* kModule = "UMikroSearch";

// A hex carries seven marks: indices 0 to 5 for the facings and this seventh one, which is written
// whenever a facing is marked, so a reader can ask about the hex without naming a facing.
constexpr int kAny = 6;                      // the any-facing mark
constexpr std::int32_t kCloseSide = 5;       // beside a small target in close combat
constexpr std::int32_t kCloseSide7 = 10;     // beside a seven-hex target
constexpr std::int32_t kBesideHex = 10;      // the two hexes beside a reversing place
constexpr std::int32_t kLastHexOfReach = 5;  // a firing position in the last 86 units
// The two flag values share the grid with real marks, so priprav_cil_tounit7 must not be given a
// value that ends up as 254: the second walk would take its own goals for unvisited ring hexes and
// spread on through them.
constexpr std::int32_t kFlagRing = 254;      // tounit7: body and the ring round it
constexpr std::int32_t kFlagDone = 253;      // tounit7: walked a second time

// The 20 hexes at distance 3 round a ten-hex vehicle facing 0, and the one
// or two facings (offsets from the target's facing; 6 none) that put the
// nose to its body from each.
constexpr std::int8_t okoli_x_24[20] = {0, 1, 2, 3, 3, 3, 3, 3, 2, 1, 0, -1, -2, -3, -3, -3, -3, -3, -2, -1};
// The three tables are read with one common index, so an entry can only be added or moved in all
// of them together. Entry 1 is the offset (1, -2) with facings 3 and 4; for a target facing 1 the
// offset is turned with it and the facings become 4 and 5.
constexpr std::int8_t okoli_y_24[20] = {-3, -2, -1, 0, 1, 2, 3, 4, 4, 4, 4, 3, 2, 1, 0, -1, -2, -3, -3, -3};
constexpr std::int8_t utok_na_10[2][20] = {
    {3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2},
    {6, 4, 4, 6, 5, 5, 5, 6, 0, 0, 6, 1, 1, 6, 2, 2, 2, 6, 3, 3},
};

// Brings a computed cost into the range of real goals: -3 becomes 0 and 300 becomes 254. The upper
// limit matters because 255 would read as no goal.
std::uint8_t mark_of(std::int32_t v) { return static_cast<std::uint8_t>(std::clamp<std::int32_t>(v, 0, 254)); }
// The remainder of a negative number is negative in C++, hence the second addition: -1 gives -1,
// then 5, which is the direction before 0. Callers can therefore write k + 5 or f + 3 without
// wrapping.
int dir_mod(int d) { return ((d % 6) + 6) % 6; }

// (x, y) moved n steps in direction k (any integer).
struct thexpos {
  std::int32_t x, y;
};
// A direction has one fixed offset on this grid, so n steps are a plain multiplication, and a
// negative n walks backwards while the direction keeps its meaning as a facing. The result may lie
// off the map; the caller or the marking helper has to test it.
thexpos step(std::int32_t x, std::int32_t y, int k, std::int32_t n = 1) {
  const int d = dir_mod(k);
  return {x + n * world::dxh[d], y + n * world::dyh[d]};
}
// An offset turned to facing f.
thexpos rotated(std::int32_t a, std::int32_t b, int f) {
  f = dir_mod(f);
  return {a * world::rotx[f][0] + b * world::rotx[f][1], a * world::roty[f][0] + b * world::roty[f][1]};
}

// For places where the facing does not matter: the loop runs to kAny inclusive, so the six facings
// and the any-facing mark agree. Hexes off the map are dropped silently, which lets callers pass
// ring and area hexes untested.
void set_all(tsearch& s, std::int32_t x, std::int32_t y, std::int32_t v) {
  if (!world::valid_hex(x, y)) return;
  for (int f = 0; f <= kAny; ++f) s.set_goal7(x, y, f, mark_of(v));
}
// Overwrites one facing and the any-facing mark and leaves the other five facings alone. Calling
// it for several facings of a hex adds places; the any-facing mark then holds the value written
// last.
void set_pos(tsearch& s, std::int32_t x, std::int32_t y, int k, std::int32_t v) {
  if (!world::valid_hex(x, y)) return;
  s.set_goal7(x, y, dir_mod(k), mark_of(v));
  s.set_goal7(x, y, kAny, mark_of(v));
}
// Writes only where the facing's present mark is worse, and reports whether it did, so a caller
// can raise cilexists on real changes. The limit is tested before mark_of, since clamping would
// turn a value of 255 or more into a goal of 254.
bool lower_pos(tsearch& s, std::int32_t x, std::int32_t y, int k, std::int32_t v) {
  if (!world::valid_hex(x, y) || v >= no_goal || !s.lower_goal7(x, y, dir_mod(k), mark_of(v))) return false;
  s.set_goal7(x, y, kAny, mark_of(v));
  return true;
}

// Only ever raises the step limit to maxstep_full; when the test fails, a limit set earlier stays
// as it is.
void full_search_near(tsearch& s, const TKQUnit& unit, std::int32_t distance) {
  if (Test_full_search(unit, distance)) s.maxstep = maxstep_full;
}
std::int32_t distance_to(const TKQUnit& unit, std::int32_t x, std::int32_t y) {
  return world::vzdalenost(unit.xs, unit.ys, x, y);
}

// A unit that is no vehicle is not special. The answer picks which reset lazy_reset uses, so it
// has to agree with the variant the search is run in.
bool is_spec(const TKQUnit& unit) {
  const world::TKQVehicle* v = world::as_vehicle(&unit);
  return v != nullptr && (v->typ_pohybu == world::pohyb_specialni_kola || v->typ_pohybu == world::pohyb_specialni_pasy);
}
bool is_bulldozer(const TKQUnit& unit) { return unit.typ_utoku == world::typutoku_bulldozer; }

// The reset of the unit's variant before a routine's first mark while no
// goal exists yet.
void lazy_reset(tsearch& s, const TKQUnit& unit) {
  // cilexists serves as the latch: the first caller clears the record and raises it, and later
  // calls return here, so marks written in between survive. Units of size 1 or 2 use the one-hex
  // record, because priprav_cil_prijed_k_shape also serves persons.
  if (s.cilexists) return;
  if (unit.velikost == 1 || unit.velikost == 2)
    clrsearch1(s);
  else if (is_spec(unit))
    clrsearchSpec(s);
  else
    clrsearch7(s);
  s.cilexists = true;
}

// Owns a shape for the length of a block.
class owned_shape {
 public:
  explicit owned_shape(world::thexshape* p = nullptr) : p_(p) {}
  ~owned_shape() { world::destroy_shape(p_); }
  owned_shape(const owned_shape&) = delete;
  owned_shape& operator=(const owned_shape&) = delete;
  // The old shape is destroyed before the new one is stored, so p must not be the shape already
  // held. A new shape built from the old one is fine, because the argument is complete before this
  // runs.
  void reset(world::thexshape* p) {
    world::destroy_shape(p_);
    p_ = p;
  }
  world::thexshape* get() const { return p_; }
  // Hands the shape to the caller, who must destroy it; the member is emptied so that the
  // destructor does not free it a second time.
  world::thexshape* release() {
    world::thexshape* p = p_;
    p_ = nullptr;
    return p;
  }
  // An empty owner counts as zero points, and the loops over rings rely on that: they need no null
  // test before operator[], which itself checks neither the pointer nor the index.
  std::int32_t size() const { return p_ != nullptr ? world::shape_points(*p_) : 0; }
  world::tshortpoint operator[](std::int32_t i) const { return p_->points[std::size_t(i)]; }

 private:
  world::thexshape* p_;
};

// The ring next to a shape, n hexes out (n >= 1).
world::thexshape* ring_round(const world::thexshape* shape, int n) {
  // Works on a shape of its own, so the caller's shape is neither changed nor freed.
  owned_shape inner(world::union_shape(shape, nullptr));
  owned_shape ring(inner.get() != nullptr ? world::near_shape(*inner.get()) : nullptr);
  // Each round adds the last ring to the filled inner shape and takes the neighbours of the
  // result. For n = 2 the first ring joins the inner shape and its neighbours are the second ring.
  // For n = 1 the loop does not run. The result belongs to the caller and may be null.
  for (int i = 1; i < n && ring.get() != nullptr; ++i) {
    inner.reset(world::union_shape(ring.get(), inner.get()));
    ring.reset(world::near_shape(*inner.get()));
  }
  return ring.release();
}

// The hexes next to a building's footprint and the hexes round it, n out.
world::thexshape* building_ring(const world::TKQBuilding& b, int n) {
  // Counting starts outside okoli and tvar together, so ring 1 is the first one beyond the hexes
  // round the building, not the one touching its walls. The points are offsets from the building's
  // position.
  owned_shape body(world::union_shape(b.okoli, b.tvar));
  if (body.size() == 0) return nullptr;
  return ring_round(body.get(), n);
}

bool holds(std::int32_t x, std::int32_t y, const TKQUnit* u) {
  return world::valid_hex(x, y) && hexes[y][x].jedn == u;
}

// Substitute rings 1..SUBST_TARGET_COUNT round (x, y), all seven marks set.
void substitute_rings7(tsearch& s, std::int32_t x, std::int32_t y) {
  for (std::int32_t j = 1; j <= world::defml.search_subst_target_count; ++j) {
    const std::int32_t v = j * world::defml.search_subst_target_incr;
    // The cost grows with the ring number: with an increment of 20, ring 3 gets 60. Ring hexes
    // beyond the map edge are dropped in set_all, and high products are held at 254.
    world::for_each_ring_hex(x, y, j, [&](std::int32_t hx, std::int32_t hy) { set_all(s, hx, hy, v); });
  }
}

// A firing position by how the vehicle's weapon turns.
void mark_firing_hex(tsearch& s, const TKQUnit& unit, std::int32_t hx, std::int32_t hy, std::int32_t x,
                     std::int32_t y, std::int32_t v) {
  const world::TKQVehicle* veh = world::as_vehicle(&unit);
  // Kinds 1, 2, 5 and 6 have to point the whole vehicle at the target, so only the facing from
  // this hex towards (x, y) is marked. Kinds 3 and 4 may stand in any facing. A unit that is no
  // vehicle, or has another kind, gets no firing position.
  switch (veh != nullptr ? veh->druh_otaceni : 0) {
    case 1: case 2: case 5: case 6: set_pos(s, hx, hy, world::urci_smer(hx, hy, x, y), v); break;
    case 3: case 4: set_all(s, hx, hy, v); break;
    default: break;
  }
}

// Close combat against a person, a crate or nothing: round the hex (x, y).
void close_small(tsearch& s, const TKQUnit& unit, std::int32_t x, std::int32_t y, std::int32_t value) {
  // With neither a unit nor an obstacle on the hex, the vehicle may drive onto it: the places are
  // the hex itself in six facings and the next hex in each direction, facing onwards. Otherwise it
  // has to stop short with its nose towards the target.
  const bool free_hex = world::valid_hex(x, y) && hexes[y][x].jedn == nullptr && hexes[y][x].prek == nullptr;
  for (int k = 0; k < 6; ++k) {
    if (free_hex) {
      set_pos(s, x, y, k, value);
      const thexpos n = step(x, y, k);
      set_pos(s, n.x, n.y, k, value);
      continue;
    }
    // Two steps back against the facing puts the centre of a seven-hex body so that its front hex
    // touches the target. With value 0 the straight places get 0.
    const thexpos p = step(x, y, k, -2);
    set_pos(s, p.x, p.y, k, value);
    if (world::Unit_is_mastodont(&unit) || is_bulldozer(unit)) continue;
    // The places one hex to the left and right keep the same facing and cost 5 more. Mastodons and
    // bulldozers were skipped above and may only come in straight.
    for (int side : {k + 1, k + 5}) {
      const thexpos q = step(p.x, p.y, side);
      set_pos(s, q.x, q.y, k, value + kCloseSide);
    }
  }
}

void close_vehicle(tsearch& s, const TKQUnit& unit, std::int32_t x, std::int32_t y, std::int32_t value,
                   const TKQUnit& target) {
  const bool mastodon = world::Unit_is_mastodont(&unit);
  switch (target.velikost) {
    case 3:
      for (int k = 0; k < 6; ++k) {
        // Two seven-hex bodies touch when their centres are three apart, one step more than
        // against a single hex. The side places cost 10 more here.
        const thexpos p = step(x, y, k, -3);
        set_pos(s, p.x, p.y, k, value);
        if (mastodon) continue;
        for (int side : {k + 1, k + 5}) {
          const thexpos q = step(p.x, p.y, side);
          set_pos(s, q.x, q.y, k, value + kCloseSide7);
        }
      }
      break;
    case 4: {
      const int f = dir_mod(target.smer);
      for (int i = 0; i < 20; ++i) {
        const thexpos o = rotated(okoli_x_24[i], okoli_y_24[i], f);
        // The offset turns with the target and its facing is added to the table's; sums above 5
        // are wrapped in set_pos. In the second row 6 means that there is no second facing, not
        // the any-facing mark, so it has to be tested before f is added.
        set_pos(s, x + o.x, y + o.y, f + utok_na_10[0][i], value);
        if (!mastodon && utok_na_10[1][i] != 6) set_pos(s, x + o.x, y + o.y, f + utok_na_10[1][i], value);
      }
      break;
    }
    case 5:
      // The larger body pushes the ring out to distance 4, and each hex gets just the facing that
      // looks at the target's centre.
      world::for_each_ring_hex(x, y, 4, [&](std::int32_t hx, std::int32_t hy) {
        if (world::valid_hex(hx, hy)) set_pos(s, hx, hy, world::urci_smer(hx, hy, x, y), value);
      });
      break;
    default:
      break;
  }
}

void close_building(tsearch& s, std::int32_t x, std::int32_t y, std::int32_t value, const world::TKQBuilding& b) {
  const owned_shape ring(building_ring(b, 1));
  for (std::int32_t i = 0; i < ring.size(); ++i) {
    const std::int32_t px = x + ring[i].x, py = y + ring[i].y;
    if (!world::valid_hex(px, py)) continue;
    // The vehicle's centre stands on the ring, its nose one hex ahead, and the building has to
    // begin at the second hex. Facings that look past the building fail the test, while a hex at a
    // corner can get several.
    for (int k = 0; k < 6; ++k) {
      const thexpos t = step(px, py, k, 2);
      if (holds(t.x, t.y, &b)) set_pos(s, px, py, k, value);
    }
  }
}

// The entrances of a building the vehicle may back up to.
void entrances(tsearch& s, TKQUnit& unit, const TKQUnit* building) {
  const world::TKQBuilding* b = world::as_building(building);
  if (b == nullptr || b->vchody == nullptr) return;
  // A separate count of entrances is not kept: nearest stays at -1 when there are none, and then
  // the step limit is not touched.
  const std::int32_t n = world::shape_points(*b->vchody);
  std::int32_t nearest = -1;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t hx = b->xs + b->vchody->points[std::size_t(i)].x;
    const std::int32_t hy = b->ys + b->vchody->points[std::size_t(i)].y;
    // Only entrances the one-hex test accepts get places, but the distance below is taken over all
    // of them, so a blocked entrance close by can still ask for the full search.
    if (world::zkus_jet1(&unit, hx, hy, 6) != 0) priprav_cil_zacouvej_ke_vchodu(s, unit, hx, hy, 0);
    const std::int32_t d = distance_to(unit, hx, hy);
    if (nearest < 0 || d < nearest) nearest = d;
  }
  if (nearest >= 0) full_search_near(s, unit, nearest);
}

void store_start(tsearch& s, TKQUnit& unit, bool spec) {
  if (spec)
    store_startSpec(s, unit);
  else
    store_start7(s, unit);
}

// The set-up of both variants.
void inisearch_large(tsearch& s, TKQUnit& unit, bool spec) {
  // A unit without a task counts as kind ' ': the record is still reset, and the function then
  // ends without goal or start state.
  const char k = unit.ukol != nullptr ? unit.ukol->druh : ' ';
  // These two kinds keep the record as it stands; priprav_cil_search7 is called for them instead,
  // and the start is stored only if cilexists is raised afterwards.
  if (k != '^' && k != '~') {
    if (spec)
      clrsearchSpec(s);
    else
      clrsearch7(s);
  }
  if (unit.ukol == nullptr) return;
  simulation::tukol& t = *unit.ukol;
  TKQUnit* T = t.cilobj;
  // Writes the target's present position into the task itself, so a target that has moved is
  // followed, and the closing start_here at the end reads the new hex.
  if (T != nullptr) {
    t.cilxs = T->xs;
    t.cilys = T->ys;
  }
  const std::int32_t x = t.cilxs, y = t.cilys;
  auto start_here = [&](std::int32_t cx, std::int32_t cy) {
    store_start(s, unit, spec);
    s.cilx = cx;
    s.cily = cy;
    s.bestmvpts = bestmvpts_auta;
  };
  switch (k) {
    case '+':
      Priprav_cil_utec7(s, unit, x, y, t.param1);
      break;
    case '6': case 'M': case 'P': case 'X': case 'a': {
      // An area takes precedence over a target unit, and a target unit over the plain hex. With an
      // area there is no single goal hex, so cilx and cily are left alone.
      const std::int32_t area = t.param2;
      if (area > 0)
        priprav_cil_area7(s, area);
      else if (T != nullptr)
        priprav_cil_tounit7(s, unit, T, 0);
      else
        priprav_cil7(s, unit, x, y, nullptr);
      store_start(s, unit, spec);
      s.bestmvpts = bestmvpts_auta;
      if (area <= 0) {
        s.cilx = t.cilxs;
        s.cily = t.cilys;
      }
      return;
    }
    case '<': case 'v':
      // A unit of another size gets no entrance marked here, yet still leaves the switch by the
      // break and has its start state stored.
      if (spec || unit.velikost == 4)
        priprav_cil_entrance10(s, unit, T);
      else if (unit.velikost == 3)
        priprav_cil_entrance7(s, unit, T);
      break;
    case '>':
      priprav_cil_uhni7(s, unit);
      store_start(s, unit, spec);
      s.cilx = unit.xs;
      s.cily = unit.ys;
      s.bestmvpts = 0;
      return;
    case 'A': case '|':
      priprav_cil_att7(s, unit, x, y, 0, T);
      // The goal hex stored for these kinds is the unit's own position, not the target's, unlike
      // in the cases that leave by break.
      start_here(unit.xs, unit.ys);
      return;
    case 'B': case 'f':
      priprav_cil_stav(s, unit, 0);
      break;
    case 'C':
      priprav_cil_zacouvej_k_hexu(s, unit, x, y, 0);
      break;
    case 'N':
      // With odhrace set the routine starts with cilexists false, even though the record has just
      // been reset; the same is done for 'V' and 's'.
      if (unit.odhrace) s.cilexists = false;
      Priprav_cil_vezmi(s, unit, T, 0, unit.odhrace, t.param1, x, y);
      break;
    case 'O': case 'h': case 'o':
      priprav_cil_zacouvej(s, unit, T, 0);
      break;
    case 'Q':
      if (T == nullptr) return;
      Priprav_cil_zajed_do_tovarny(s, unit, T, 0);
      start_here(T->xs, T->ys);
      return;
    case 'V':
      if (unit.odhrace) s.cilexists = false;
      Priprav_cil_vyloz(s, unit, T);
      break;
    case '^': case '~':
      priprav_cil_search7(s, unit, spec);
      // Without a job the record was not reset: nothing goes into it.
      if (s.cilexists) store_start(s, unit, spec);
      return;
    case 'q':
      if (T == nullptr) return;
      priprav_cil_prijed_pred_hex(s, unit, T->xs, T->ys, 0);
      start_here(T->xs, T->ys);
      return;
    case 's':
      if (unit.odhrace) s.cilexists = false;
      // Stored before the call and not written again after it, so whatever the routine puts into
      // cilx and cily stands. Going through start_here would overwrite it.
      s.cilx = x;
      s.cily = y;
      Priprav_cil_sbirej(s, unit, T, t.param2, unit.odhrace, t.param1, x, y);
      store_start(s, unit, spec);
      s.bestmvpts = bestmvpts_auta;
      return;
    default:
      return;  // no goal, no start state
  }
  start_here(t.cilxs, t.cilys);
}

}  // namespace

// ---- The set-ups -------------------------------------------------------------------

void inisearch7_goals(tsearch& s, TKQUnit& unit) { inisearch_large(s, unit, false); }

void inisearchSpec_goals(tsearch& s, TKQUnit& unit) { inisearch_large(s, unit, true); }

// ---- Places ------------------------------------------------------------------------

void priprav_cil7(tsearch& s, TKQUnit& unit, std::int32_t x, std::int32_t y, const TKQUnit* target) {
  // A target unit overrides the coordinates passed in.
  if (target != nullptr) {
    x = target->xs;
    y = target->ys;
  }
  if (world::invalid_hex(x, y)) return;
  const std::int32_t c = unit.velikost == 5 ? world::zkus_jet19(&unit, x, y, x, y, 6)
                                            : world::zkus_jet7(&unit, x, y, x, y, 6);
  // Substitutes are needed when the body cannot stand here at all (0), or when it is blocked (-1)
  // by something other than result 1 of zavazeji7. For several blockers the counters in zavazi
  // decide, and they are read straight after the call that goes with them.
  bool spread = c == 0;
  if (c == -1) {
    const std::int32_t z = zavazeji7(unit, x, y);
    spread = z == zavazeni_several ? zavazi[2] > 0 || zavazi[3] > 0 || zavazi[4] > 0 : z != 1;
  }
  // The hex stays a full goal even when it is blocked, so the rings only add worse places round
  // it.
  set_all(s, x, y, 0);
  if (spread) substitute_rings7(s, x, y);
}

void priprav_cil_area7(tsearch& s, std::int32_t area) {
  if (area < 1 || area > world::nareas || !world::areas.in_range(area)) return;
  const world::tarea* a = world::areas[area];
  if (a == nullptr || a->sel == nullptr) return;
  const world::tselection& sel = *a->sel;
  // The bitmap must hold the whole rectangle before it is indexed; a shorter one is ignored as a
  // whole instead of being read in part.
  if (sel.dx <= 0 || sel.dy <= 0 || sel.data.size() < std::size_t(sel.dx) * std::size_t(sel.dy)) return;
  // Row by row, bit 0 tells whether a hex is selected. With dx = 5, row 2 and column 3 read entry
  // 13 and stand for the hex (x0 + 3, y0 + 2).
  for (std::int32_t row = 0; row < sel.dy; ++row)
    for (std::int32_t col = 0; col < sel.dx; ++col)
      if (sel.data[std::size_t(row) * sel.dx + col] & 1) set_all(s, sel.x0 + col, sel.y0 + row, 0);
}

// The goals lie two hexes from the target's body, because the centre of a seven-hex vehicle has to
// stand there for its own edge to touch. The marks of facing 0 double as visited flags, so the
// grid must hold no goals near the target beforehand. A person inside a container is replaced by
// the container.
void priprav_cil_tounit7(tsearch& s, TKQUnit&, const TKQUnit* target, std::int32_t value) {
  if (const world::TKQHuman* h = world::as_human(target); h != nullptr && h->jeuvnitr != nullptr)
    target = h->jeuvnitr;
  if (target == nullptr || world::invalid_hex(target->xs, target->ys)) return;
  s.ensure_allocated();
  // Breadth-first walks in queue order; a growing queue holds bodies of
  // any size.
  std::vector<thexpos> queue;
  auto flag = [&](std::int32_t x, std::int32_t y, std::uint8_t v) {
    s.set_goal7(x, y, 0, v);
    s.set_goal7(x, y, kAny, v);
  };
  // 1: the body and the ring round it.
  flag(target->xs, target->ys, kFlagRing);
  queue.push_back({target->xs, target->ys});
  // Neighbours are flagged as soon as they are seen, which keeps a hex from being queued twice,
  // but only hexes of the target itself are queued. The flags therefore end one ring outside the
  // body.
  for (std::size_t i = 0; i < queue.size(); ++i) {
    const thexpos p = queue[i];
    for (int k = 0; k < 6; ++k) {
      const thexpos n = step(p.x, p.y, k);
      if (world::invalid_hex(n.x, n.y) || s.goal7(n.x, n.y, 0) != no_goal) continue;
      flag(n.x, n.y, kFlagRing);
      if (hexes[n.y][n.x].jedn == target) queue.push_back(n);
    }
  }
  // 2: the hexes next to that ring become goals.
  queue.assign(1, {target->xs, target->ys});
  // Starts again from the centre, now following the flags instead of the body. The centre gets
  // flagged and queued through its neighbours, so it is cleared like the rest.
  for (std::size_t i = 0; i < queue.size(); ++i) {
    const thexpos p = queue[i];
    for (int k = 0; k < 6; ++k) {
      const thexpos n = step(p.x, p.y, k);
      if (world::invalid_hex(n.x, n.y)) continue;
      const std::uint8_t m = s.goal7(n.x, n.y, 0);
      // Changing 254 to 253 marks the hex as walked; without it the queue would not end. A hex
      // that still has no goal lies just outside the flagged ring and becomes a goal; it is not
      // queued, so the walk stops there.
      if (m == kFlagRing) {
        flag(n.x, n.y, kFlagDone);
        queue.push_back(n);
      } else if (m == no_goal) {
        set_all(s, n.x, n.y, value);
      }
    }
  }
  // 3: the flags go.
  for (const thexpos& p : queue) flag(p.x, p.y, no_goal);
}

// ---- Fighting ----------------------------------------------------------------------

void priprav_cil_att7(tsearch& s, TKQUnit& unit, std::int32_t x, std::int32_t y, std::int32_t value,
                      const TKQUnit* target) {
  // A target standing off the map leaves the coordinates passed in as they are.
  if (target != nullptr && world::valid_hex(target->xs, target->ys)) {
    x = target->xs;
    y = target->ys;
  }
  // The order counts: a reach of 1 goes to close combat before sight is considered. A
  // longer-reaching unit whose target is unseen drives up to the target instead of looking for a
  // firing position.
  if (unit.max_dosah_utoku == 1) return priprav_cil_att7_close(s, unit, x, y, value, target);
  if (detail::target_unseen(unit, target)) return priprav_cil_tounit7(s, unit, target, 0);
  detail::firing_sweep(unit, x, y, target, [&](std::int32_t hx, std::int32_t hy, bool last_hex) {
    mark_firing_hex(s, unit, hx, hy, x, y, last_hex ? value + kLastHexOfReach : value);
  });
}

void priprav_cil_att7_close(tsearch& s, TKQUnit& unit, std::int32_t x, std::int32_t y, std::int32_t value,
                            const TKQUnit* target) {
  // Without a given target, whoever stands on the hex is attacked, but the unit is kept from
  // picking itself.
  if (target == nullptr) {
    const TKQUnit* on = world::unit_at(x, y);
    if (on != &unit) target = on;
  }
  // Either test alone is enough for the full search. A zero coordinate counts as no position, so
  // the second test is skipped then.
  if ((target != nullptr && Test_full_search(&unit, target)) ||
      (x != 0 && y != 0 && Test_full_search(unit, distance_to(unit, x, y))))
    s.maxstep = maxstep_full;
  // An empty hex is handled as a person would be, which leads to close_small and its case for a
  // free hex.
  const std::uint8_t kind = target != nullptr ? target->FTyp : world::typ_human;
  if (kind == world::typ_human || kind == world::typ_unit)
    close_small(s, unit, x, y, value);
  else if (kind == world::typ_vehicle)
    close_vehicle(s, unit, x, y, value, *target);
  else if (const world::TKQBuilding* b = world::as_building(target))
    close_building(s, x, y, value, *b);
}

// ---- Manoeuvres --------------------------------------------------------------------

void priprav_cil_entrance7(tsearch& s, TKQUnit& unit, const TKQUnit* building) { entrances(s, unit, building); }

void priprav_cil_entrance10(tsearch& s, TKQUnit& unit, const TKQUnit* building) { entrances(s, unit, building); }

void priprav_cil_zacouvej_ke_vchodu(tsearch& s, TKQUnit& unit, std::int32_t x, std::int32_t y,
                                    std::int32_t value) {
  // The centre stands one step out for size 3 and two for larger bodies, facing away, so the
  // vehicle has its rear towards the entrance. Marks are lowered, not set, so neighbouring
  // entrances do not spoil each other's better places.
  const std::int32_t c = unit.velikost == 3 ? 1 : 2;
  for (int k = 0; k < 6; ++k) {
    const thexpos n = step(x, y, k, c);
    lower_pos(s, n.x, n.y, k, value);
  }
}

void priprav_cil_prijed_pred_hex(tsearch& s, TKQUnit& unit, std::int32_t x, std::int32_t y,
                                 std::int32_t value) {
  full_search_near(s, unit, distance_to(unit, x, y));
  for (int k = 0; k < 6; ++k) {
    // Two steps back and facing the hex: the front of a seven-hex body then stands directly before
    // it.
    const thexpos n = step(x, y, k, -2);
    lower_pos(s, n.x, n.y, k, value);
  }
}

void priprav_cil_zacouvej_k_hexu(tsearch& s, TKQUnit& unit, std::int32_t x, std::int32_t y,
                                 std::int32_t value) {
  full_search_near(s, unit, distance_to(unit, x, y));
  const std::int32_t c = unit.velikost == 3 ? 1 : 2;
  for (int k = 0; k < 6; ++k) {
    // One step further out than at an entrance, so that the rear ends beside the hex and does not
    // cover it. For size 3 and value 0 the place two steps out gets 0, and the two beside it get
    // 10 with the same facing.
    const thexpos n1 = step(x, y, k, c + 1);
    const thexpos back = step(x, y, k, c);
    const thexpos n2 = step(back.x, back.y, k + 5);
    const thexpos n3 = step(back.x, back.y, k + 1);
    // cilexists is raised only when a mark was really lowered; places off the map or already as
    // good do not count.
    if (lower_pos(s, n1.x, n1.y, k, value)) s.cilexists = true;
    if (lower_pos(s, n2.x, n2.y, k, value + kBesideHex)) s.cilexists = true;
    if (lower_pos(s, n3.x, n3.y, k, value + kBesideHex)) s.cilexists = true;
  }
}

void priprav_cil_zacouvej(tsearch& s, TKQUnit& unit, const TKQUnit* target, std::int32_t value) {
  if (Test_full_search(&unit, target)) s.maxstep = maxstep_full;
  if (target == nullptr || world::as_vehicle(&unit) == nullptr) return;
  // Distance from the vehicle's centre to the first hex behind its rear: 2 for size 3, 3
  // otherwise. The branches below build on it and use facings that point away from the target.
  const std::int32_t shift = unit.velikost == 3 ? 2 : 3;
  const std::int32_t tx = target->xs, ty = target->ys;
  switch (target->FTyp) {
    case world::typ_human:
    case world::typ_unit:
      for (int k = 0; k < 6; ++k) {
        const thexpos n = step(tx, ty, k, shift);
        lower_pos(s, n.x, n.y, k, value);
      }
      break;
    case world::typ_vehicle:
      if (target->velikost == 3) {
        for (int k = 0; k < 6; ++k) {
          // One step more than for a person, because a seven-hex target reaches one hex out from
          // its own centre.
          const thexpos n = step(tx, ty, k, shift + 1);
          set_pos(s, n.x, n.y, k, value);
        }
      } else if (target->velikost == 4) {
        // The places come from a prepared shape chosen by the size of the reversing vehicle and
        // turned with the target.
        const world::thexshape& places = world::defshapes[unit.velikost == 3 ? 2 : 3];
        const int f = dir_mod(target->smer);
        const std::int32_t n = world::shape_points(places);
        for (std::int32_t i = 0; i < n; ++i) {
          const thexpos o = rotated(places.points[std::size_t(i)].x, places.points[std::size_t(i)].y, f);
          const std::int32_t px = tx + o.x, py = ty + o.y;
          // urci_smer gives the direction towards the target; adding 3 turns the vehicle round so
          // that its rear is there.
          if (world::valid_hex(px, py)) set_pos(s, px, py, world::urci_smer(px, py, tx, ty) + 3, value);
        }
      }
      break;
    case world::typ_building: {
      const world::TKQBuilding& b = *world::as_building(target);
      const owned_shape ring(building_ring(b, unit.velikost == 4 ? 2 : 1));
      s.cilexists = true;
      for (std::int32_t i = 0; i < ring.size(); ++i) {
        const std::int32_t px = tx + ring[i].x, py = ty + ring[i].y;
        if (!world::valid_hex(px, py)) continue;
        for (int k = 0; k < 6; ++k) {
          // The ring alone does not tell which way to stand: a facing counts only if the hex just
          // behind the rear belongs to this building.
          const thexpos rear = step(px, py, k, -shift);
          if (holds(rear.x, rear.y, &b)) set_pos(s, px, py, k, value);
        }
      }
      break;
    }
    default:
      break;
  }
}

void Priprav_cil_zajed_do_tovarny(tsearch& s, TKQUnit& unit, const TKQUnit* factory, std::int32_t value) {
  if (Test_full_search(&unit, factory)) s.maxstep = maxstep_full;
  if (factory == nullptr) return;
  const int f = dir_mod(factory->smer);
  // The same exit can be used in two ways: facing back into the factory, or facing outwards with
  // the rear to it. For a factory facing 2 these are facings 5 and 2. A unit of size 4 stands one
  // hex further out when its rear is in front of the factory.
  const thexpos nose_in = step(factory->xs, factory->ys, f, 4);
  const thexpos rear_in = step(factory->xs, factory->ys, f, unit.velikost == 4 ? 5 : 4);
  lower_pos(s, nose_in.x, nose_in.y, f + 3, value);
  lower_pos(s, rear_in.x, rear_in.y, f, value);
}

// ---- Building sites ----------------------------------------------------------------

void priprav_cil_stav(tsearch& s, TKQUnit& unit, std::int32_t value) {
  if (unit.ukol == nullptr) return;
  const simulation::tukol& t = *unit.ukol;
  // The planned building is described by a creation request built from the task: param1 is its
  // type and the low byte of param2 its facing. The goals are laid round the shape this check
  // returns, not round the task's single hex.
  world::tbuildingcreate cr;
  cr.unitcr.nplaced = true;
  cr.unitcr.x = t.cilxs;
  cr.unitcr.y = t.cilys;
  cr.unitcr.sm = static_cast<std::uint8_t>(t.param2 & 0xFF);
  cr.unitcr.side = unit.strana;
  cr.unitcr.nnat = unit.narod;
  cr.unitcr.nhp = 1;
  cr.ntyp = t.param1;
  cr.nlevel = 0;
  cr.nbase = 0;
  std::int32_t error_code = 0;
  const bool allowed = world::can_create_building(cr, true, error_code, true);
  // A refusal still leads to goals when LzeUhnout is set, but without a shape there is nothing to
  // drive up to.
  if ((allowed || cr.LzeUhnout) && cr.nbudetvar != nullptr)
    priprav_cil_prijed_k_shape(s, unit, t.cilxs, t.cilys, value, *cr.nbudetvar);
  // The shape belongs to this function and may go only now, since the goal routine reads it by
  // reference.
  world::destroy_shape(cr.nbudetvar);
}

void priprav_cil_prijed_k_shape(tsearch& s, TKQUnit& unit, std::int32_t x, std::int32_t y, std::int32_t value,
                                const world::thexshape& shape) {
  // shift is both the ring to stand on and the distance from the centre back to the shape: 1 for a
  // person, 2 for size 3, 3 for other vehicles. A null body afterwards means a person, who needs
  // no facing.
  std::int32_t shift = 0;
  const world::thexshape* body = nullptr;
  if (world::as_human(&unit) != nullptr) {
    shift = 1;
  } else if (world::as_vehicle(&unit) != nullptr) {
    shift = unit.velikost == 3 ? 2 : 3;
    body = &world::defshapes[shift == 2 ? 4 : 5];
  } else {
    world::consistency_failure("priprav_cil_zacouvej_k_shape", kModule, __LINE__);
    return;
  }
  const owned_shape ring(ring_round(&shape, shift));
  std::int32_t nearest = -1;
  // Called just before a mark is written, because the reset inside would wipe a mark made earlier.
  // When no place is found the record is not reset here and the step limit stays.
  auto marked = [&](std::int32_t px, std::int32_t py) {
    lazy_reset(s, unit);
    const std::int32_t d = distance_to(unit, px, py);
    if (nearest < 0 || d < nearest) nearest = d;
  };
  for (std::int32_t i = 0; i < ring.size(); ++i) {
    const world::tshortpoint p = ring[i];
    const std::int32_t px = x + p.x, py = y + p.y;
    if (!world::valid_hex(px, py)) continue;
    if (body == nullptr) {
      marked(px, py);
      s.set_goal1(px, py, mark_of(value));
      continue;
    }
    for (int k = 0; k < 6; ++k) {
      // The ring and the shape are both offsets from (x, y), so this test works on p and not on
      // map coordinates. The shape must lie shift steps behind the chosen facing, which means the
      // vehicle backs up to it.
      const thexpos toward = step(p.x, p.y, k, -shift);
      if (!world::in_shape({static_cast<std::int16_t>(toward.x), static_cast<std::int16_t>(toward.y)}, &shape))
        continue;
      bool overlaps = false;
      const std::int32_t nb = world::shape_points(*body);
      for (std::int32_t j = 0; j < nb && !overlaps; ++j) {
        const thexpos o = rotated(body->points[std::size_t(j)].x, body->points[std::size_t(j)].y, unit.smer);
        overlaps = world::in_shape({static_cast<std::int16_t>(p.x + o.x), static_cast<std::int16_t>(p.y + o.y)},
                                   &shape);
      }
      if (overlaps) continue;
      marked(px, py);
      set_pos(s, px, py, k, value);
    }
  }
  // Only places really marked count for the distance; -1 means there were none.
  if (nearest >= 0) full_search_near(s, unit, nearest);
}

}  // namespace ai
