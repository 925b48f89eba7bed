/*
 * Lowers, flattens, shades, destroys and regrows the grass stored in packed bits on the map's
 * nodes. The node operations fetch a node through node_at, do nothing when it lies outside the
 * lattice, rewrite its bits and report the change through mark; the hex operations repeat them
 * over the nodes of a hex. Trampling starts in slapni_na_travu, which for a vehicle takes the
 * footprint that kde_co_auto_seslapne leaves in pol and npol, and ends by renewing the movement
 * classes around it. Recovery starts in regeneruj_travu, which draws a stride and a starting
 * offset, walks the map with them and raises uprightness one step at a time.
 */
#include "world/umikrodata_grass.h"

#include <algorithm>

#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_vehicles.h"
#include "world/umikrodata.h"
#include "world/usight.h"

namespace world {

// Holds the result of the latest kde_co_auto_seslapne call, which slapni_na_travu reads straight
// after it; the next call overwrites it. Entries run from 1 to npol and entry 0 stays unused.
std::array<tslap, 21> pol{};
std::int32_t npol = 0;

namespace {

constexpr const char* kModule = "UMikroData";
constexpr std::int32_t kMaxShapePoints = 255;

// Rows come first in the lattice: nodes[ny][nx]. The null for a node outside it lets the
// operations below work on hexes at the border without checks of their own.
tnode* node_at(std::int32_t nx, std::int32_t ny) {
  return invalid_node(nx, ny) ? nullptr : &nodes[ny][nx];
}

std::int32_t amount_of(const tnode& n) { return 8 * (n.trava1 & 15) + (n.trava2 & 7); }
std::int32_t uprightness_of(const tnode& n) { return n.trava2 >> 3; }

// Splits the amount over both bytes and keeps their other bits: 37 is stored as 4 in trava1 and 5
// in trava2. The amount must be 0..127, as 128 would put 16 into the upper half of trava1.
void set_amount(tnode& n, std::int32_t a) {
  n.trava1 = static_cast<std::uint8_t>((n.trava1 & 0xF0) | (a / 8));
  n.trava2 = static_cast<std::uint8_t>((n.trava2 & 0xF8) | (a % 8));
}

void fog(std::int32_t nx, std::int32_t ny) {
  simulation::fog_trava(nx, ny);
}
void fog_hex(std::int32_t x, std::int32_t y) {
  simulation::fog_trava_hex(x, y);
}

void mark(tnode& n, std::int32_t nx, std::int32_t ny) {
  n.objektek |= 1;
  fog(nx, ny);
}

bool unit_on(std::int32_t x, std::int32_t y) { return valid_hex(x, y) && hexes[y][x].jedn != nullptr; }

// Adding 6 brings negative directions into 0..5 too: -1 becomes 5, and 7 becomes 1.
int dir6(int d) { return ((d % 6) + 6) % 6; }

struct Hex {
  std::int32_t x, y;
};
// A negative k walks against direction d. The result may lie off the map; nothing is checked here.
Hex step(Hex p, int d, std::int32_t k = 1) {
  d = dir6(d);
  return {p.x + k * dxh[d], p.y + k * dyh[d]};
}

// The three own nodes of a hex: centre, then corners 0 and 1.
template <typename F>
void for_own_nodes(std::int32_t x, std::int32_t y, F&& f) {
  if (invalid_hex(x, y)) return;
  std::int32_t cx, cy;
  hex_to_node(x, y, cx, cy);
  f(cx, cy);
  f(cx + dxn[0], cy + dyn[0]);
  f(cx + dxn[1], cy + dyn[1]);
}

// The declared count is held to the number of points really stored, and a null shape or a negative
// count gives 0, so callers can loop without further tests.
std::int32_t shape_points(const thexshape* s) {
  if (s == nullptr) return 0;
  const std::int32_t n = std::min<std::int32_t>(s->count, static_cast<std::int32_t>(s->points.size()));
  ZARN_ASSERT(n <= kMaxShapePoints, kModule);
  return std::clamp<std::int32_t>(n, 0, kMaxShapePoints);
}

// What a unit tramples lies within its shape's 16-bit offsets and a few
// rings of its hex.  From a hex farther out than this nothing reaches the
// map, and the steps from one near the ends of the 32-bit range would
// leave that range.
constexpr std::int32_t kTrampleReach = 1 << 20;
bool beyond_trampling_reach(std::int32_t x, std::int32_t y) {
  return x < -kTrampleReach || x > kTrampleReach || y < -kTrampleReach || y > kTrampleReach;
}

void trample_node(std::int32_t nx, std::int32_t ny, std::int32_t a, std::int32_t b, std::int32_t limit) {
  sniz_travu(nx, ny, a);
  poloz_travu(nx, ny, b, limit);
}

}  // namespace

std::int32_t grass_amount(std::int32_t nx, std::int32_t ny) {
  const tnode* n = node_at(nx, ny);
  return n ? amount_of(*n) : 0;
}

std::int32_t grass_uprightness(std::int32_t nx, std::int32_t ny) {
  const tnode* n = node_at(nx, ny);
  return n ? uprightness_of(*n) : 0;
}

// The amount stops at 0 but has no upper clamp, so a must not be negative. Uprightness is left
// alone.
void sniz_travu(std::int32_t nx, std::int32_t ny, std::int32_t a) {
  tnode* n = node_at(nx, ny);
  if (n == nullptr) return;
  set_amount(*n, std::max(amount_of(*n) - a, 0));
  mark(*n, nx, ny);
}

// After the reduction by a, a value over limit becomes limit, and one in the last two steps up to
// it drops to limit - 2, so a second pass presses lower than the first. With limit 25 and a = 1,
// 31 goes to 25, then to 23, then to 22. The second pass thereby also takes the uprightness class
// from 3 to 2.
void poloz_travu(std::int32_t nx, std::int32_t ny, std::int32_t a, std::int32_t limit) {
  tnode* n = node_at(nx, ny);
  if (n == nullptr) return;
  std::int32_t u = std::max(uprightness_of(*n) - a, 0);
  if (u > limit) u = limit;
  else if (u > limit - 2) u = limit - 2;
  u = std::clamp(u, 0, 31);
  n->trava2 = static_cast<std::uint8_t>((n->trava2 & 7) | (u << 3));
  mark(*n, nx, ny);
}

// v is the shade in hundredths, and chance settles the remainder: 250 gives 2, or 3 when the draw
// is below 50; -150 gives -1 or -2. The draw is taken even when the remainder is 0, so the count
// of numbers used does not depend on v.
void nastav_odstin_travy(std::int32_t nx, std::int32_t ny, std::int32_t v) {
  tnode* n = node_at(nx, ny);
  if (n == nullptr) return;
  std::int32_t s = std::clamp(v / 100, -3, 3);
  const std::int32_t r = foundation::rand_velm(100);
  const std::int32_t frac = (v < 0 ? -(v % 100) : v % 100);
  if (r < frac) s += v < 0 ? -1 : 1;
  n->odstin = static_cast<std::int8_t>(std::clamp(s, -3, 3));
  mark(*n, nx, ny);
}

// The change applies only while the shade is above it, and hundredths are dropped. With v = -200 a
// shade of 1 goes to -1, then to -3, and further calls return without marking the node.
void zmen_odstin_travy(std::int32_t nx, std::int32_t ny, std::int32_t v) {
  tnode* n = node_at(nx, ny);
  if (n == nullptr) return;
  const std::int32_t d = v / 100;
  if (d >= n->odstin) return;
  n->odstin = static_cast<std::int8_t>(std::clamp(n->odstin + d, -3, 3));
  mark(*n, nx, ny);
}

void sniz_travu_hexu(std::int32_t x, std::int32_t y, std::int32_t a) {
  for_own_nodes(x, y, [a](std::int32_t nx, std::int32_t ny) { sniz_travu(nx, ny, a); });
}

// Each node on the lattice takes its own random draw, in the order centre, corner 0, corner 1;
// another order would hand the draws to other nodes.
void nastav_odstin_travy_hexu(std::int32_t x, std::int32_t y, std::int32_t v) {
  for_own_nodes(x, y, [v](std::int32_t nx, std::int32_t ny) { nastav_odstin_travy(nx, ny, v); });
}

void zmen_odstin_travy_hexu(std::int32_t x, std::int32_t y, std::int32_t v) {
  for_own_nodes(x, y, [v](std::int32_t nx, std::int32_t ny) { zmen_odstin_travy(nx, ny, v); });
}

// Corners are shared with the neighbouring hexes, so grazing here thins their grass as well.
void ukousni_travu(std::int32_t x, std::int32_t y) {
  std::int32_t cx, cy;
  hex_to_node(x, y, cx, cy);
  sniz_travu(cx, cy, 9);
  for (int d = 0; d < 6; ++d) sniz_travu(cx + dxn[d], cy + dyn[d], 3);
}

void znic_travu(std::int32_t x, std::int32_t y) {
  if (invalid_hex(x, y)) return;
  std::int32_t cx, cy;
  hex_to_node(x, y, cx, cy);
  for (int d = 0; d <= 6; ++d) {
    tnode* n = node_at(cx + dxn[d], cy + dyn[d]);
    if (n == nullptr) continue;
    // Together these two values mean height 0, a leftover amount of 7 and uprightness 31. Both the
    // zero height and the full uprightness make regeneruj_travu_hexu return early, so this node
    // does not recover.
    n->trava1 = 0;
    n->trava2 = 255;
    n->objektek |= 1;
  }
  fog_hex(x, y);
}

// Clears a hex on its side towards (rx, ry): the corner in that direction loses everything, while
// the corners on either side of it and the node at offset 6 are thinned.
void znic_travu_spec(std::int32_t x, std::int32_t y, std::int32_t rx, std::int32_t ry) {
  if (invalid_hex(x, y)) return;
  const int a = dir6(urci_smer(x, y, rx, ry));
  std::int32_t cx, cy;
  hex_to_node(x, y, cx, cy);
  if (tnode* n = node_at(cx + dxn[a], cy + dyn[a])) {
    n->trava1 = 0;
    n->trava2 = 0;
    n->objektek |= 1;
  }
  const int rest[3] = {(a + 1) % 6, (a + 5) % 6, 6};
  for (int d : rest) {
    tnode* n = node_at(cx + dxn[d], cy + dyn[d]);
    if (n == nullptr) continue;
    std::int32_t am = amount_of(*n);
    // Amounts over 65 count as 70 before 30 is taken off: 127 and 66 both end at 40, 65 at 35, and
    // 30 or less at 0.
    if (am > 65) am = 70;
    am = am > 30 ? am - 30 : 0;
    n->trava1 = static_cast<std::uint8_t>((n->trava1 & 0xF0) | (am / 8));
    // The mask 136 keeps bits 3 and 7, the lowest and highest bits of the uprightness, so 31 falls
    // to 17 while the low three bits take the new amount.
    n->trava2 = static_cast<std::uint8_t>((n->trava2 & 136) | (am % 8));
    n->objektek |= 1;
  }
  fog_hex(x, y);
}

// Places hexes relative to the facing f. The level of an entry selects the chassis's trample sizes
// in slapni_na_travu. Hexes off the map are listed too; their nodes drop out later.
void kde_co_auto_seslapne(const TKQVehicle& vehicle, std::int32_t x, std::int32_t y, int f) {
  npol = 0;
  auto add = [](Hex h, std::uint8_t t) {
    // The longest footprint, the behemoth's, has 5 + 4 + 4 + 3 + 3 = 19 entries and so fits; an
    // entry past 20 would be dropped silently.
    if (npol >= 20) return;
    pol[++npol] = {h.x, h.y, t};
  };
  const Hex p{x, y};
  std::uint8_t tt = 0;
  if (vehicle.podvozek >= 1 && vehicle.podvozek <= maxchassis)
    tt = defvehicles.chassis[vehicle.podvozek].trample_type;
  auto small = [&] {
    add(step(p, f), 2);
    add(step(p, f + 1), 1);
    add(step(p, f + 2), 1);
    add(step(p, f + 3), 2);
    add(step(p, f + 4), 1);
    add(step(p, f + 5), 1);
    add(p, 2);
  };
  switch (tt) {
    case trampletype_trike:
      add(step(p, f), 1);
      add(step(p, f + 2), 1);
      add(step(p, f + 4), 1);
      add(step(p, f + 3), 2);
      add(p, 2);
      break;
    case trampletype_small: small(); break;
    case trampletype_big: {
      // The big footprint is the small one plus three more hexes to the rear.
      small();
      const Hex back = step(p, f, -1);
      add(step(p, f, -2), 2);
      add(step(back, f + 2), 1);
      add(step(back, f + 4), 1);
      break;
    }
    case trampletype_behemoth:
      // The middle line of five hexes gets level 2. The lines beside it have four hexes and the
      // outer ones three, all at level 1, which fills a hexagon of radius 2.
      for (int i = -2; i <= 2; ++i) add(step(p, f, i), 2);
      for (int i = -2; i <= 1; ++i) add(step(step(p, f + 1), f, i), 1);
      for (int i = -2; i <= 1; ++i) add(step(step(p, f + 5), f, i), 1);
      for (int i = 0; i <= 2; ++i) add(step(step(p, f + 1, 2), f, -i), 1);
      for (int i = 0; i <= 2; ++i) add(step(step(p, f + 5, 2), f, -i), 1);
      break;
    case trampletype_hover:
      for (int i = 1; i <= 6; ++i) add(step(p, f + i), 2);
      add(p, 2);
      break;
    case trampletype_mastodont:
      add(step(p, f), 1);
      add(step(p, f + 1), 2);
      add(step(p, f + 2), 2);
      add(step(p, f + 3), 1);
      add(step(p, f + 4), 2);
      add(step(p, f + 5), 2);
      add(p, 1);
      break;
    default: break;
  }
}

void slapni_na_travu(TKQUnit* unit, std::int32_t x, std::int32_t y, int f) {
  if (unit == nullptr) return;
  // A building tramples round its own hex, any other unit round (x, y).
  if (unit->FTyp == typ_building ? beyond_trampling_reach(unit->xs, unit->ys) : beyond_trampling_reach(x, y)) return;
  switch (unit->FTyp) {
    case typ_human:
    case typ_unit: {
      std::int32_t cx, cy;
      hex_to_node(x, y, cx, cy);
      // On grass of uprightness 31 the first step takes the centre to 22 and the corners, through
      // the limit, to 25.
      trample_node(cx, cy, 3, 9, 25);
      for (int d = 0; d < 6; ++d) trample_node(cx + dxn[d], cy + dyn[d], 1, 3, 25);
      spocti_narocnosti_v_kruhu(x, y, 1);
      break;
    }
    case typ_vehicle: {
      const auto& v = static_cast<const TKQVehicle&>(*unit);
      ZARN_ASSERT(v.podvozek >= 1 && v.podvozek <= maxchassis, kModule);
      if (v.podvozek < 1 || v.podvozek > maxchassis) return;
      const tdefchassis& ch = defvehicles.chassis[v.podvozek];
      kde_co_auto_seslapne(v, x, y, f);
      for (std::int32_t i = 1; i <= npol; ++i) {
        const int level = pol[i].t;
        ZARN_ASSERT(level == 1 || level == 2, kModule);
        if (level != 1 && level != 2) continue;
        const std::int32_t a = ch.trample_sizeA[level], b = ch.trample_sizeB[level];
        std::int32_t cx, cy;
        hex_to_node(pol[i].x, pol[i].y, cx, cy);
        // The limit of 15 puts each touched node in uprightness class 1 or lower. Adjacent
        // footprint hexes share corners, so one corner can be pressed several times in a single
        // call.
        trample_node(cx, cy, 3 * a, 3 * b, 15);
        for (int d = 0; d < 6; ++d) trample_node(cx + dxn[d], cy + dyn[d], a, b, 15);
      }
      // The classes derive from the nodes, so they are renewed after the whole footprint has been
      // pressed.
      if (unit->velikost == 3) spocti_narocnosti_v_kruhu(x, y, 2);
      else if (unit->velikost == 4 || unit->velikost == 5) spocti_narocnosti_v_kruhu(x, y, 3);
      break;
    }
    case typ_building: {
      const auto& b = static_cast<const TKQBuilding&>(*unit);
      Hex last{unit->xs, unit->ys};
      const std::int32_t nt = shape_points(unit->tvar);
      for (std::int32_t i = 0; i < nt; ++i) {
        const Hex h{unit->xs + unit->tvar->points[i].x, unit->ys + unit->tvar->points[i].y};
        znic_travu(h.x, h.y);
        last = h;
      }
      const std::int32_t no = shape_points(b.okoli);
      for (std::int32_t i = 0; i < no; ++i) {
        const Hex h{unit->xs + b.okoli->points[i].x, unit->ys + b.okoli->points[i].y};
        if (valid_hex(h.x, h.y)) znic_travu_spec(h.x, h.y, unit->xs, unit->ys);
        last = h;
      }
      // The renewal is centred on the last hex handled: the last point of okoli, else of tvar,
      // else the building's own hex. The order of the shape's points therefore decides which
      // classes are renewed.
      spocti_narocnosti_v_kruhu(last.x, last.y, 6);
      break;
    }
    default: break;
  }
}

void regeneruj_travu() {
  if (map == nullptr) return;
  // The stride is drawn first because it bounds the offset. A call visits about one cell in
  // step_len, and the random offset shifts which ones.
  const std::int32_t step_len = foundation::rand_trava(40) + 60;
  const std::int32_t skip = foundation::rand_trava(step_len);
  const std::int32_t hmaxy = map->hmaxy;
  // Row y holds the cells 0 .. hmaxx[y] of the walk.
  auto advance = [&](std::int32_t& cx, std::int32_t& cy, std::int32_t n) {
    cx += n;
    // Carries the overrun into the following rows: where hmaxx is 99, cell 130 becomes cell 30 of
    // the next row. The row test comes first so that hmaxx is not read past the last row.
    while (cy <= hmaxy && cx > map->hmaxx[cy]) {
      cx -= map->hmaxx[cy] + 1;
      ++cy;
    }
  };
  std::int32_t x = 0, y = 0;
  advance(x, y, skip);
  // The walk's hexes lie far apart: the nodes of the hex eight steps ahead
  // (its centre's and, a row above, its corners') are fetched while this
  // one is handled.
  constexpr int kLead = 8;
  std::int32_t xa = x, ya = y;
  for (int k = 0; k < kLead; ++k) advance(xa, ya, step_len);
  while (y <= hmaxy) {
    if (ya <= hmaxy) {
      std::int32_t nx, ny;
      hex_to_node(xa, ya, nx, ny);
      if (!invalid_node(nx, ny)) __builtin_prefetch(&nodes[ny][nx]);
      if (!invalid_node(nx - 1, ny - 1)) __builtin_prefetch(&nodes[ny - 1][nx - 1]);
      advance(xa, ya, step_len);
    }
    if (valid_hex(x, y)) {
      regeneruj_travu_hexu(x, y, 0);
      if (y > map->hminy && x > map->hminx[y]) {
        regeneruj_travu_hexu(x, y, 1);
        regeneruj_travu_hexu(x, y, 2);
      }
    }
    advance(x, y, step_len);
  }
}

void regeneruj_travu_hexu(std::int32_t x, std::int32_t y, int j) {
  if (invalid_hex(x, y)) return;
  std::int32_t nx, ny;
  hex_to_node(x, y, nx, ny);
  if (j == 1) {
    nx += dxn[5];
    ny += dyn[5];
  } else if (j == 2) {
    nx += dxn[0];
    ny += dyn[0];
  }
  // Most nodes have nothing to regrow: their test comes before the units',
  // which read other records.
  tnode* n = node_at(nx, ny);
  // An amount below 8 has height 0 and counts as no grass. Uprightness 31 has to return here,
  // since 32 would not fit the five bits written below.
  if (n == nullptr || (n->trava1 & 15) == 0 || uprightness_of(*n) == 31) return;
  if (hexes[y][x].jedn != nullptr) return;
  const bool inside = y >= map->hminy && x >= map->hminx[y];
  // A corner also touches two other hexes, and a unit on either of them holds back its recovery.
  if (j == 1 && inside && (unit_on(x - 1, y - 1) || unit_on(x, y - 1))) return;
  if (j == 2 && inside && (unit_on(x - 1, y - 1) || unit_on(x - 1, y))) return;
  const std::int32_t u = uprightness_of(*n) + 1;
  n->trava2 = static_cast<std::uint8_t>((n->trava2 & 7) | (u << 3));
  fog(nx, ny);
  // At these values the class u / 8 steps up: 15 to 16 goes from class 1 to 2, while 16 to 17
  // stays in class 2. The renewal of 19 hexes below waits for such a step.
  if (u != 8 && u != 16 && u != 24) return;
  mark(*n, nx, ny);
  const Hex p{x, y};
  for (int i = 0; i < 6; ++i) {
    const Hex h = step(p, i);
    spocti_narocnosti(h.x, h.y);
  }
  spocti_narocnosti(x, y);
  // The second ring: six hexes two steps straight out, and the six lying between them.
  for (int i = 0; i < 6; ++i) {
    const Hex a = step(p, i, 2);
    spocti_narocnosti(a.x, a.y);
    const Hex b = step(step(p, i), i + 1);
    spocti_narocnosti(b.x, b.y);
  }
}

}  // namespace world
