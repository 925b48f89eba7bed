/*
 * Turns terrain, slopes, grass and objects into small class numbers stored in each hex, and turns
 * those classes into movement costs through lookup tables filled once by mikrodat_init. The
 * classes build on each other: hex types give blocking marks, the people's class comes from the
 * nodes round the hex, and the vehicle classes read blocking, slopes and people's classes of the
 * hex and its neighbours. A change must therefore be renewed in that order, over the whole map
 * with nastav_vsechno or round one place with the local and circle variants. Cost queries answer 0
 * for impassable; the zkus_ functions add occupancy and answer -1 for a place taken by a unit.
 * Search results and info numbers for display are served from here too.
 */
#include "world/umikrodata.h"

#include <algorithm>
#include <array>
#include <vector>

#include "foundation/exception.h"
#include "world/detmath.h"
#include "world/hexgeom.h"
#include "world/hexgeom_costs.h"
#include "world/u_map.h"
#include "world/u_mapgrid.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/uenv.h"
#include "world/ugameinit.h"
#include "world/ugameinit_env.h"
#include "world/umikrodata_grass.h"
#include "world/upredicates.h"
#include "world/usight.h"
#include "world/uview.h"

namespace world {

// Mask over the blocking bits that the vehicle cost queries heed; 15 keeps both bits 0 and 1. It
// acts only at query time: the classes stored in terenproauta are computed without it, so changing
// it needs no renewal of the map.
std::uint8_t searchmode = 15;

// Slope factor for people in tenths: the row is the slope class (svah / 8), the column the angle
// between move and slope in steps of a sixth turn, folded to 0..3. The zero rows 5 and 6 make such
// slopes impassable, since the cost becomes 0.
const std::array<std::array<std::uint8_t, 4>, 7> zakl_tab_pro_svahy = {{{10, 10, 10, 10},
                                                                       {13, 12, 10, 7},
                                                                       {16, 14, 12, 9},
                                                                       {20, 18, 14, 12},
                                                                       {24, 21, 16, 14},
                                                                       {0, 0, 0, 0},
                                                                       {0, 0, 0, 0}}};

namespace {
constexpr std::array<std::int32_t, 16> grass_base(std::int32_t step) {
  std::array<std::int32_t, 16> t{};
  for (int m = 0; m < 16; ++m) t[m] = 100 + step * m;
  return t;
}
}  // namespace

const std::array<std::int32_t, 16> zakl_tab_pro_travu = grass_base(6);
const std::array<std::int32_t, 16> zakl_tab_pro_udup_travu = grass_base(2);

// Vehicle factor in percent: the row is the movement type, the column the slope index s made by
// vehicle_classes_of. Columns 1..8 serve its p values and 10..17 its q values less 9; columns 9
// and 18 are where it caps steeper ground and must stay 0. Types 1 and 5 already end at column 4,
// so a class 3 slope along the move (2 * 3 - 1 = 5) stops them.
const std::array<std::array<std::int32_t, 19>, 10> zakl_tab_aut_pro_svahy = {{
    {},
    {100, 120, 160, 160, 220, 0, 0, 0, 0, 0, 90, 120, 80, 130, 0, 0, 0, 0, 0},
    {100, 110, 130, 130, 150, 150, 200, 200, 250, 0, 90, 120, 80, 130, 90, 150, 110, 180, 0},
    {100, 120, 160, 160, 220, 150, 200, 200, 250, 0, 90, 120, 80, 130, 90, 150, 110, 180, 0},
    {100, 110, 130, 130, 150, 150, 200, 170, 250, 0, 90, 120, 80, 130, 90, 150, 110, 180, 0},
    {100, 120, 160, 160, 220, 0, 0, 0, 0, 0, 90, 120, 80, 130, 0, 0, 0, 0, 0},
    {130, 150, 170, 170, 200, 200, 270, 270, 330, 0, 120, 160, 110, 170, 120, 200, 150, 240, 0},
    {100, 100, 100, 100, 100, 0, 0, 0, 0, 0, 100, 100, 100, 100, 0, 0, 0, 0, 0},
    {100, 100, 100, 100, 100, 0, 0, 0, 0, 0, 100, 100, 100, 100, 0, 0, 0, 0, 0},
    {100, 100, 100, 100, 100, 0, 0, 0, 0, 0, 100, 100, 100, 100, 0, 0, 0, 0, 0},
}};

// Indexed by direction, then svah (8 * class + direction), then the people's class of the hex.
std::array<std::array<std::array<std::uint16_t, 65>, kSlopeValues>, 6> tab_narocnost_lidi_na_svahu{};
// Indexed by movement type, then vehicle class 64 * s + a. The 1217 entries end at 64 * 19 = 1216,
// one past the last slope block, and row 0 stays zero.
std::array<std::array<std::uint16_t, 1217>, 10> tab_narocnost_pro_auta{};

const std::array<std::uint8_t, 7> cinnosti = {0, 2, 1, 3, 5, 4, 6};
const std::array<std::uint8_t, 9> smercinnosti = {0, 5, 0, 1, 2, 3, 4, 5, 1};

tsearch search;
bool search_buldozer = false;
std::int32_t last_info = 0;

// Marks all hexes as having no goal (255) and no distance (32767). The arrays ending in 7 hold
// seven entries for each hex, one for each direction and one for staying. The getters below give
// the same two values while nothing is allocated, so readers need no check of their own.
void tsearch::allocate() {
  const std::size_t n = static_cast<std::size_t>(kHexRowWidth) * 400;
  goals1.assign(n, 255);
  map1.assign(n, 32767);
  goals7.assign(n * 7, 255);
  map7.assign(n * 7, 32767);
}
std::uint8_t tsearch::goal1(std::int32_t x, std::int32_t y) const {
  return allocated() ? goals1[at(x, y)] : 255;
}
std::int16_t tsearch::dist1(std::int32_t x, std::int32_t y) const {
  return allocated() ? map1[at(x, y)] : 32767;
}
std::uint8_t tsearch::goal7(std::int32_t x, std::int32_t y, int d) const {
  return allocated() ? goals7[at7(x, y, d)] : 255;
}
std::int16_t tsearch::dist7(std::int32_t x, std::int32_t y, int d) const {
  return allocated() ? map7[at7(x, y, d)] : 32767;
}

namespace {

constexpr const char* kModule = "UMikroData";

// Anything but a vehicle gets type 0, whose row in the cost table is all zero. The type is tested
// before the cast, as only a TKQVehicle has typ_pohybu.
std::uint8_t movement_type(const TKQUnit* unit) {
  if (unit == nullptr || unit->FTyp != typ_vehicle) return 0;
  return static_cast<const TKQVehicle*>(unit)->typ_pohybu;
}

// The range test comes first because sada indexes the table of environments.
bool env_destroyable(const tprekazka* o) {
  return o->sada >= 1 && o->sada <= maxenviroments && defenviroments.enviroments[o->sada].destroy;
}

bool water_like(std::uint8_t teren) { return teren == 4 || teren == 5 || teren == 8; }


// Visits the centre and then the rings 1 to r. The centre is visited for r = 0 and for negative r
// as well, and an invalid centre does not stop the rings.
template <typename F>
void for_each_in_circle(std::int32_t x, std::int32_t y, std::int32_t r, F&& f) {
  if (valid_hex(x, y)) f(x, y);
  for (std::int32_t j = 1; j <= r; ++j)
    for_each_ring_hex(x, y, j, [&](std::int32_t hx, std::int32_t hy) {
      if (valid_hex(hx, hy)) f(hx, hy);
    });
}

// Each row has its own bounds, so x must be taken from hminx and hmaxx of that row. Without a map
// nothing is visited.
template <typename F>
void for_each_hex(F&& f) {
  if (map == nullptr) return;
  for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
    for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) f(x, y);
}

template <typename F>
void for_each_in_square(std::int32_t x, std::int32_t y, std::int32_t r, F&& f) {
  for (std::int32_t hy = y - r; hy <= y + r; ++hy)
    for (std::int32_t hx = x - r; hx <= x + r; ++hx)
      if (valid_hex(hx, hy)) f(hx, hy);
}

// Wrappers for the seam's function pointers.
std::uint16_t seam_auto(std::int32_t x, std::int32_t y, int d, int t) {
  return narocnost_hexu_pro_auto(x, y, d, t);
}

}  // namespace

// Fills both cost tables from the base tables above. Until it has run they hold zeros, which the
// cost queries treat as impassable ground.
void priprav_tabulky() {
  for (auto& a : tab_narocnost_lidi_na_svahu)
    for (auto& b : a) b.fill(0);
  for (int j = 0; j < 6; ++j)
    for (int k = 0; k < 7; ++k)
      for (int l = 0; l < 6; ++l) {
        // Angle between the move j and the slope l, folded so that left and right turns weigh the
        // same: j = 5, l = 0 gives 5 and then 1; j = 4, l = 0 gives 4 and then 2.
        int c = (j - l + 6) % 6;
        if (c == 4) c = 2;
        if (c == 5) c = 1;
        auto& row = tab_narocnost_lidi_na_svahu[j][8 * k + l];
        for (int u = 0; u < 4; ++u)
          for (int m = 0; m < 16; ++m) {
            const double up = zakl_tab_pro_travu[m];
            const double flat = zakl_tab_pro_udup_travu[m];
            // The upper grass bits u blend linearly from the flat table (u = 0) to the full one (u
            // = 3). For m = 5, u = 3 the grass gives 130; on slope class 1 with c = 0 the factor
            // is 13 tenths, so v = 130 * 13 / 10 * 0.25 = 42.25.
            const double v = ((up - flat) * u / 3 + flat) * zakl_tab_pro_svahy[k][c] / 10 * 0.25;
            row[16 * u + m] = static_cast<std::uint16_t>(round_half_even(v));
          }
        // Computed classes end at 16 * 3 + 15 = 63; the entry after them is the impassable one.
        row[64] = 0;
      }
  for (auto& a : tab_narocnost_pro_auta) a.fill(0);
  for (int t = 1; t <= 9; ++t)
    for (int s = 0; s <= 18; ++s)
      for (int a = 1; a <= 20; ++a) {
        // Type 1 with s = 1 and a = 8 costs 120 * 0.25 * 8 / 4 = 60. The loop starts at a = 1, so
        // an average of 0 keeps cost 0, impassable.
        const double v = zakl_tab_aut_pro_svahy[t][s] * 0.25 * a / 4;
        tab_narocnost_pro_auta[t][64 * s + a] = static_cast<std::uint16_t>(round_half_even(v));
      }
}

// Must run before costs are asked for: it fills the tables and hooks the functions of this module
// into the movement_costs pointers, through which other modules reach them.
void mikrodat_init() {
  priprav_tabulky();
  movement_costs.nastav_vsechno = &nastav_vsechno;
  movement_costs.narocnost_hexu_pro_auto = &seam_auto;
  movement_costs.zkus_jet1 = &zkus_jet1;
  movement_costs.zkus_jet7 = &zkus_jet7;
  movement_costs.zkus_jet19 = &zkus_jet19;
}

void spocti_teren_pro_lidi(std::int32_t x, std::int32_t y) {
  if (invalid_hex(x, y)) return;
  thex& h = hexes[y][x];
  // Terrain with no positive nartab value bars people, and through people_blocked it also bars
  // vehicles on this hex and on its neighbours.
  if (detail::nartab_of(h.teren) <= 0) {
    h.terenprolidi = kPeopleBlocked;
    return;
  }
  std::int32_t cx, cy;
  hex_to_node(x, y, cx, cy);
  std::int32_t sh = 0, su = 0;
  for (int d = 0; d <= 6; ++d) {
    const std::int32_t nx = cx + dxn[d], ny = cy + dyn[d];
    if (invalid_node(nx, ny)) continue;
    const tnode& n = nodes[ny][nx];
    // The hex's own node weighs 3 and the six round it 1 each, 9 in all. With grass 12 in the
    // middle and 6 around, sh / 9 = (36 + 36) / 9 = 8; with upper bits 3 and 1, su / 9 = 15 / 9 =
    // 1, and the class is 8 + 16 = 24. Nodes off the map add nothing while the divisor stays 9.
    const std::int32_t w = d == 6 ? 3 : 1;
    sh += w * (n.trava1 & 15);
    su += w * (n.trava2 >> 6);
  }
  // Only a change is written: each write refreshes the hex's copy in the
  // map grid.
  const std::uint8_t cls = static_cast<std::uint8_t>(sh / 9 + 16 * (su / 9));
  if (h.terenprolidi != cls) h.terenprolidi = cls;
}

namespace {

// What the vehicle classes of a hex read of it and of its neighbours.
struct ClassInput {
  bool there = false;  // on the map
  bool people_blocked = false;
  std::uint8_t svah = 0;
  std::uint8_t blokovano = 0;
  std::int32_t nart = 0;
};

ClassInput class_input(std::int32_t x, std::int32_t y) {
  // Off the map the default input is returned; its packed form is 0, the value the circle renewal
  // writes for such hexes.
  if (invalid_hex(x, y)) return {};
  const thex& n = hexes[y][x];
  return {true, n.terenprolidi == kPeopleBlocked, n.svah, n.blokovano, detail::nartab_of(n.teren)};
}

// The seven vehicle classes of a hex of the map (directions 0..5 and
// staying, 6) in one pass over its neighbours: the blocking, the terrain
// average and the slopes read do not depend on the direction.  in(i) is
// the input of the neighbour in direction i, in(6) that of the hex.
template <typename Input>
void vehicle_classes_of(Input&& in, std::array<std::uint16_t, 7>& out) {
  // Blocked is the starting value for all seven, so the early returns below leave the hex closed
  // in each direction.
  out.fill(kVehicleBlocked);
  if ((in(6).blokovano & 3) != 0) return;
  std::array<std::uint8_t, 7> svah{};
  std::array<bool, 7> there{};
  std::int32_t sum = 0, count = 0;
  for (int i = 0; i <= 6; ++i) {
    const ClassInput& n = in(i);
    // A neighbour off the map neither blocks nor counts in the average, unlike one with impassable
    // terrain, which closes the hex.
    if (!n.there) continue;
    if (n.people_blocked) return;
    sum += n.nart;
    ++count;
    there[std::size_t(i)] = true;
    svah[std::size_t(i)] = n.svah;
  }
  // Average of nart in quarters, rounded down: a sum of 15 over seven hexes gives 60 / 7 = 8. The
  // cost table is filled for a from 1 to 20, an average of up to 5.
  const std::int32_t a = count > 0 ? 4 * sum / count : 0;
  std::int32_t stay = 0;
  for (int i = 0; i < 6; ++i) {
    if (!there[std::size_t(i)]) continue;
    const std::int32_t k = svah[std::size_t(i)] / 8;
    // Staying depends on the steepest of the six neighbours, whatever way it slopes; the hex's own
    // slope is left out. A class 2 neighbour gives 3, and with a = 8 the class is 64 * 3 + 8 =
    // 200.
    if (k >= 1) stay = std::max(stay, 2 * k - 1);
  }
  out[6] = static_cast<std::uint16_t>(64 * std::min(stay, 9) + a);
  // A rising neighbour of class k whose slope runs in direction c
  // (c mod 6: 6 and 7 turn like 0 and 1) weighs on the move in direction d
  // by r = (c - d) mod 6: along it (r 0) 2k - 1 and beside it (1, 5) 2k
  // in p, across it (2, 4) 2k and against it (3) 2k - 1 in q.
  std::array<std::int32_t, 6> p{}, q{};
  for (int i = 0; i <= 6; ++i) {
    if (!there[std::size_t(i)]) continue;
    const std::uint8_t sv = svah[std::size_t(i)];
    const std::int32_t k = sv / 8;
    if (k < 1) continue;
    // The directions d of r = 0, 1, 5 (p) and 2, 4, 3 (q) for each c.
    static constexpr std::array<std::array<std::uint8_t, 6>, 8> at = [] {
      std::array<std::array<std::uint8_t, 6>, 8> t{};
      for (int c = 0; c < 8; ++c) {
        const int m = c % 6;
        // Solves r = (c - d) mod 6 for d, in the order in which a6 is used below. For c = 7, m is
        // 1 and the row is {1, 0, 2, 5, 3, 4}.
        t[std::size_t(c)] = {std::uint8_t(m), std::uint8_t((m + 5) % 6), std::uint8_t((m + 1) % 6),
                             std::uint8_t((m + 4) % 6), std::uint8_t((m + 2) % 6), std::uint8_t((m + 3) % 6)};
      }
      return t;
    }();
    const std::array<std::uint8_t, 6>& a6 = at[sv % 8];
    const std::int32_t along = 2 * k - 1, beside = 2 * k;
    auto raise = [](std::int32_t& m, std::int32_t v) { m = std::max(m, v); };
    raise(p[a6[0]], along);
    raise(p[a6[1]], beside);
    raise(p[a6[2]], beside);
    raise(q[a6[3]], beside);
    raise(q[a6[4]], beside);
    raise(q[a6[5]], along);
  }
  for (int d = 0; d < 6; ++d) {
    const std::int32_t pd = p[std::size_t(d)], qd = q[std::size_t(d)];
    // The stronger of p and q decides, a tie going to p. With one class 2 slope of c = 0 and a =
    // 8: d = 0 has p = 3 and gives 200, d = 1 has p = 4 and gives 264, d = 2 has q = 4, so s = 13
    // and 840, d = 3 has q = 3, so s = 12 and 776. From class 5 on the value reaches column 9 or
    // 18, where the cost is 0.
    const std::int32_t s = pd >= qd ? std::min(pd, 9) : (qd > 9 ? 18 : qd + 9);
    out[std::size_t(d)] = static_cast<std::uint16_t>(64 * s + a);
  }
}

// The vehicle classes of a hex are a function of the seven ClassInputs
// alone.  Each hex of the store keeps the last inputs its classes were
// computed from, packed, and the classes they gave: equal inputs give the
// same classes without the work.  An entry is a plain fact about the
// function, so it holds on any map and needs no invalidation.
// Packed: there (bit 0), people_blocked (1), svah (2..9), blokovano
// (10..17), nart (18..31); an input whose nart does not fit has no packed
// form (kUnpacked) and is always computed.
constexpr std::uint32_t kUnpacked = 0xFFFFFFFFu;
// An input with every bit set packs to the same number as kUnpacked; that costs only a fresh
// computation, as such keys are not stored or looked up.
std::uint32_t packed(const ClassInput& c) {
  if (c.nart < 0 || c.nart >= (1 << 14)) return kUnpacked;
  return std::uint32_t(c.there) | std::uint32_t(c.people_blocked) << 1 | std::uint32_t(c.svah) << 2 |
         std::uint32_t(c.blokovano) << 10 | std::uint32_t(c.nart) << 18;
}
ClassInput unpacked(std::uint32_t p) {
  // The casts to eight bits cut off the fields that lie above svah and blokovano.
  return {(p & 1) != 0, (p >> 1 & 1) != 0, std::uint8_t(p >> 2), std::uint8_t(p >> 10), std::int32_t(p >> 18)};
}
struct ClassMemo {
  // Starting keys of kUnpacked match no lookup, since only keys without kUnpacked are compared or
  // stored. An empty entry thus needs no flag.
  std::array<std::uint32_t, 7> in{kUnpacked, kUnpacked, kUnpacked, kUnpacked, kUnpacked, kUnpacked, kUnpacked};
  std::array<std::uint16_t, 7> out{};
};
// Laid out like the map's hex_store, kHexRowWidth entries to a row. It grows with the store and is
// not shrunk here. Growing moves the entries, so a pointer from class_memo_of must not be kept
// across another call.
std::vector<ClassMemo> class_memo;

// The memo entry of hex (x, y) of the map, nullptr off the store.
ClassMemo* class_memo_of(std::int32_t x, std::int32_t y) {
  // x is tested by itself because a wrong x would still give an index inside the store: x = -1 in
  // row 1 would land on the last entry of row 0.
  if (map == nullptr || x < 0 || x >= kHexRowWidth || y < 0) return nullptr;
  const std::size_t i = std::size_t(y) * kHexRowWidth + std::size_t(x);
  if (i >= map->hex_store.size()) return nullptr;
  if (class_memo.size() < map->hex_store.size()) class_memo.resize(map->hex_store.size());
  return &class_memo[i];
}

bool all_packed(const std::array<std::uint32_t, 7>& in) {
  for (std::uint32_t v : in)
    if (v == kUnpacked) return false;
  return true;
}

// The classes of a hex computed from its inputs, and noted in its memo
// entry for the circle renewal below.
void vehicle_classes(std::int32_t x, std::int32_t y, std::array<std::uint16_t, 7>& out) {
  std::array<ClassInput, 7> in;
  std::array<std::uint32_t, 7> key;
  for (int i = 0; i <= 6; ++i) {
    in[std::size_t(i)] = class_input(x + dxh[i], y + dyh[i]);
    key[std::size_t(i)] = packed(in[std::size_t(i)]);
  }
  vehicle_classes_of([&](int i) -> const ClassInput& { return in[std::size_t(i)]; }, out);
  // With an input that cannot be packed the entry keeps its older key and classes, which still
  // belong together.
  if (ClassMemo* m = class_memo_of(x, y); m != nullptr && all_packed(key)) {
    m->in = key;
    m->out = out;
  }
}

// All seven classes of a hex; a class that keeps its value is not
// written, so the price grid is refreshed only for changes.
void spocti_teren_pro_auta_vse(std::int32_t x, std::int32_t y) {
  if (invalid_hex(x, y)) return;
  std::array<std::uint16_t, 7> v;
  vehicle_classes(x, y, v);
  thex& h = hexes[y][x];
  for (std::size_t d = 0; d < v.size(); ++d)
    if (h.terenproauta[d] != v[d]) h.terenproauta[d] = v[d];
}

}  // namespace

// Computes all seven classes but writes only the one for d; the other six keep what they had, even
// if the ground has changed.
void spocti_teren_pro_auta(std::int32_t x, std::int32_t y, int d) {
  if (invalid_hex(x, y) || d < 0 || d > 6) return;
  std::array<std::uint16_t, 7> v;
  vehicle_classes(x, y, v);
  hexes[y][x].terenproauta[std::size_t(d)] = v[std::size_t(d)];
}

// Renews this hex alone. The vehicle classes of its neighbours also depend on it, so after a
// change of terrain or slope the circle or local variant is needed.
void spocti_narocnosti(std::int32_t x, std::int32_t y) {
  if (invalid_hex(x, y)) return;
  spocti_teren_pro_lidi(x, y);
  spocti_teren_pro_auta_vse(x, y);
}

// People's classes are renewed within r rings, vehicle classes one ring further, since a hex on
// ring r is an input of hexes on ring r + 1. The people's pass must be finished first, because
// terenprolidi feeds the vehicle classes.
void spocti_narocnosti_v_kruhu(std::int32_t x, std::int32_t y, std::int32_t r) {
  for_each_in_circle(x, y, r, [](std::int32_t hx, std::int32_t hy) { spocti_teren_pro_lidi(hx, hy); });
  // The vehicle classes within r + 1 rings read the hexes within r + 2
  // (after the people's classes above): each is read once into a square
  // round (x, y) instead of once for each of its neighbours.
  constexpr std::int32_t kLocalRings = 8;
  const std::int32_t R = r + 2;
  // The local square serves r from 0 to 6. Other radii compute hex by hex with the same results.
  if (r < 0 || R > kLocalRings) {
    for_each_in_circle(x, y, r + 1, [](std::int32_t hx, std::int32_t hy) { spocti_teren_pro_auta_vse(hx, hy); });
    return;
  }
  constexpr std::int32_t kSide = 2 * kLocalRings + 1;
  // Left uninitialised: the loop below writes side * side entries, row after row without gaps, and
  // only those are read.
  std::array<std::uint32_t, std::size_t(kSide * kSide)> local;
  const std::int32_t side = 2 * R + 1;
  if (map == nullptr) return;  // no hex is valid
  // The square row by row: off the map an input is ClassInput{} (packed 0).
  bool all = true;
  for (std::int32_t dy = -R; dy <= R; ++dy) {
    std::uint32_t* const row = local.data() + std::size_t((dy + R) * side);
    const std::int32_t hy = y + dy;
    if (hy < map->hminy || hy > map->hmaxy) {
      std::fill(row, row + side, 0u);
      continue;
    }
    const std::int32_t lo = map->hminx[std::size_t(hy)], hi = map->hmaxx[std::size_t(hy)];
    const thex* const hrow = hexes[hy];
    for (std::int32_t dx = -R; dx <= R; ++dx) {
      const std::int32_t hx = x + dx;
      std::uint32_t c = 0;
      if (hx >= lo && hx <= hi) {
        const thex& n = hrow[hx];
        c = packed(ClassInput{true, n.terenprolidi == kPeopleBlocked, n.svah, n.blokovano, detail::nartab_of(n.teren)});
      }
      row[dx + R] = c;
      all = all && c != kUnpacked;
    }
  }
  // One input without a packed form sends the whole circle the slower way, as the keys below must
  // be complete.
  if (!all) {
    for_each_in_circle(x, y, r + 1, [](std::int32_t hx, std::int32_t hy) { spocti_teren_pro_auta_vse(hx, hy); });
    return;
  }
  // Grown before the loop, which indexes the memo by valid hexes without a bounds test and holds
  // references into it.
  if (class_memo.size() < map->hex_store.size()) class_memo.resize(map->hex_store.size());
  for_each_in_circle(x, y, r + 1, [&](std::int32_t hx, std::int32_t hy) {
    // Index of the hex in the square. For r = 1, R is 3 and side 7, so the centre is 3 * 7 + 3 =
    // 24 and (x + 1, y) is 25. Hexes go out to ring r + 1 and their neighbours to r + 2 = R, so
    // the index stays inside the square.
    const std::int32_t at = (hy - y + R) * side + (hx - x + R);
    std::array<std::uint32_t, 7> key;
    for (int i = 0; i <= 6; ++i) key[std::size_t(i)] = local[std::size_t(at + dyh[std::size_t(i)] * side + dxh[std::size_t(i)])];
    ClassMemo& m = class_memo[std::size_t(hy) * kHexRowWidth + std::size_t(hx)];
    std::array<std::uint16_t, 7> v;
    // All seven inputs must agree; then the stored classes are taken as they are.
    if (m.in == key) {
      v = m.out;
    } else {
      std::array<ClassInput, 7> in;
      for (std::size_t i = 0; i < 7; ++i) in[i] = unpacked(key[i]);
      vehicle_classes_of([&](int i) -> const ClassInput& { return in[std::size_t(i)]; }, v);
      m.in = key;
      m.out = v;
    }
    thex& h = hexes[hy][hx];
    for (std::size_t d = 0; d < v.size(); ++d)
      if (h.terenproauta[d] != v[d]) h.terenproauta[d] = v[d];
  });
}

// Type 4 is the outermost hex of each row end and the first and last rows, 2 the next one inwards,
// 1 the rest. A middle row from 10 to 20 gets 4 at 10 and 20, 2 at 11 and 19, and 1 between. Every
// hex is rewritten, so other types are lost.
void nastav_okraje() {
  for_each_hex([](std::int32_t x, std::int32_t y) {
    const std::int32_t lo = map->hminx[y], hi = map->hmaxx[y];
    std::uint8_t t = 1;
    if (y == map->hminy || y == map->hmaxy || x == lo || x == hi) t = 4;
    else if (y == map->hminy + 1 || y == map->hmaxy - 1 || x == lo + 1 || x == hi - 1) t = 2;
    hexes[y][x].typ = t;
  });
}

void nastav_blokovani_hexu(std::int32_t x, std::int32_t y) {
  if (invalid_hex(x, y)) return;
  thex& h = hexes[y][x];
  // The type sets the base value and thereby clears old marks; for a type outside 1..5 the old
  // marks stay and the bits below are added to them.
  switch (h.typ) {
    case 1: h.blokovano = 0; break;
    case 2: h.blokovano = 2; break;
    case 3: h.blokovano = 1; break;
    case 4: h.blokovano = 10; break;
    case 5: h.blokovano = 5; break;
    default: break;
  }
  // An object adds 8 and 2 on its own hex and 2 on the hexes next to it. The bit of value 2 is
  // within the mask 3 of the vehicle rules, so vehicles are kept one hex away. A type 1 hex beside
  // an object ends as 2, under it as 10.
  if (h.prek != nullptr) h.blokovano |= 10;
  for (int i = 0; i < 6; ++i) {
    const std::int32_t nx = x + dxh[i], ny = y + dyh[i];
    if (valid_hex(nx, ny) && hexes[ny][nx].prek != nullptr) h.blokovano |= 2;
  }
}

void nastav_blokovani() { for_each_hex(nastav_blokovani_hexu); }

// An object also marks its neighbours, so r must reach at least one hex beyond the place where an
// object came or went.
void nastav_blokovani_lokalne(std::int32_t x, std::int32_t y, std::int32_t r) {
  for_each_in_square(x, y, r, nastav_blokovani_hexu);
}

// Two full passes, as a vehicle class reads the people's classes of all six neighbours, including
// those later in the scan.
void nastav_narocnosti() {
  for_each_hex(spocti_teren_pro_lidi);
  for_each_hex([](std::int32_t x, std::int32_t y) {
    spocti_teren_pro_auta_vse(x, y);
  });
}

// Vehicle classes just outside the square are not renewed although they read hexes on its rim;
// choose r one larger than the changed area.
void nastav_narocnosti_lokalne(std::int32_t x, std::int32_t y, std::int32_t r) {
  for_each_in_square(x, y, r, spocti_teren_pro_lidi);
  for_each_in_square(x, y, r, [](std::int32_t hx, std::int32_t hy) {
    spocti_teren_pro_auta_vse(hx, hy);
  });
}

// The order matters: blocking starts from the hex types, and the vehicle classes read the
// blocking.
void nastav_vsechno() {
  nastav_okraje();
  nastav_blokovani();
  nastav_narocnosti();
  simulation::fog_trava_reset();
}

// Cost of moving from (x, y) in direction d, or of staying for d = 6, taken from the class the
// target hex holds for d. The target must be on the map, otherwise the assertion fires; callers
// test that first.
std::uint16_t narocnost_hexu_pro_auto(std::int32_t x, std::int32_t y, int d, int t) {
  if (d < 0 || d > 6) return 0;
  const std::int32_t tx = x + dxh[d], ty = y + dyh[d];
  if (invalid_hex(tx, ty)) {
    ZARN_ASSERT(false, kModule);
    return 0;
  }
  const thexcell& h = hexcell(tx, ty);
  if ((h.blokovano & 3 & searchmode) != 0 || h.unreachable != 0) return 0;
  // Hover vehicles pay a flat 25 on water, before the class is looked at, so neither slope nor
  // blocked class matters there.
  if (t == movement_Hover && water_like(h.teren)) return 25;
  const std::uint16_t cls = hexclass(tx, ty).terenproauta[d];
  if (t < 0 || t > 9 || cls > kVehicleBlocked) return 0;
  const std::uint16_t cost = tab_narocnost_pro_auta[t][cls];
  // Only a hover vehicle on a hex of cost 0 goes on. It may pass for 50 if some neighbour is water
  // and no neighbour holds a unit or object; one such neighbour is enough to refuse.
  if (cost != 0 || t != movement_Hover) return cost;
  bool water = false;
  for (int i = 0; i < 6; ++i) {
    const std::int32_t nx = tx + dxh[i], ny = ty + dyh[i];
    if (invalid_hex(nx, ny)) continue;
    const thex& n = hexes[ny][nx];
    if (n.jedn != nullptr || n.prek != nullptr) return 0;
    if (water_like(n.teren)) water = true;
  }
  return water ? 50 : 0;
}

namespace {

// Bulldozer and behemoth: blocked hexes whose obstacles can be cleared get
// a cost; `h_near` gives the cost of clearing a neighbour's object.
template <typename NearCost>
std::uint16_t clearing_cost(std::int32_t x, std::int32_t y, int d, int t, NearCost&& h_near) {
  if (d < 0 || d > 6) return 0;
  const std::int32_t tx = x + dxh[d], ty = y + dyh[d];
  if (invalid_hex(tx, ty)) return 0;
  const thexcell& h = hexcell(tx, ty);
  // Hexes of type 4, the map border, are refused even if the object on them could be cleared.
  if (h.unreachable != 0 || h.typ < 1 || h.typ > 3) return 0;
  // With nothing in the way the ordinary vehicle cost applies; clearing is priced only for blocked
  // hexes.
  if ((h.blokovano & 3 & searchmode) == 0) {
    const std::uint16_t cls = hexclass(tx, ty).terenproauta[d];
    if (t < 0 || t > 9 || cls > kVehicleBlocked) return 0;
    return tab_narocnost_pro_auta[t][cls];
  }
  std::uint16_t cost = 0;
  // A clearable object on the target itself costs 25 and its neighbours are not examined.
  if (const tprekazka* o = hexes[ty][tx].prek; o != nullptr && env_destroyable(o)) {
    cost = 25;
  } else {
    for (int i = 0; i < 6; ++i) {
      const std::int32_t nx = tx + dxh[i], ny = ty + dyh[i];
      if (invalid_or_bordering_hex(nx, ny)) continue;
      const tprekazka* o = hexes[ny][nx].prek;
      if (o == nullptr) continue;
      // One neighbour with an object that cannot be destroyed closes the hex, whatever the others
      // hold.
      if (!env_destroyable(o)) return 0;
      // Set, not summed: three clearable neighbours still cost a behemoth 75.
      cost = h_near();
    }
    // Blocked, but by no object found here, as on a bare type 2 hex near the border: clearing
    // would not open it.
    if (cost == 0) return 0;
  }
  return h.terenprolidi == kPeopleBlocked ? 0 : cost;
}

}  // namespace

std::uint16_t narocnost_hexu_pro_buldozer(TKQUnit*, std::int32_t x, std::int32_t y, int d, int f,
                                          int t) {
  // Straight on (d equal to the facing f) or staying costs 35, a turn 50.
  return clearing_cost(x, y, d, t, [&] { return std::uint16_t(d == 6 || d == f ? 35 : 50); });
}

std::uint16_t narocnost_hexu_pro_behemoth(TKQUnit*, std::int32_t x, std::int32_t y, int d,
                                          int t) {
  return clearing_cost(x, y, d, t, [] { return std::uint16_t(75); });
}

// Picks the rule by size: 1 and 2 move as people, 3 to 5 as vehicles, other sizes get 0. The
// target is tested before the vehicle queries because the ordinary one asserts on it.
std::uint16_t narocnost_simple(TKQUnit* unit, std::int32_t x, std::int32_t y, int d) {
  if (unit == nullptr) return 0;
  if (unit->velikost == 1 || unit->velikost == 2) {
    if (invalid_hex(x, y)) return 0;
    // The people's table has no entry for staying, so the slope's own direction stands in: svah 19
    // is class 2, direction 3.
    if (d == 6) d = hexes[y][x].svah % 8;
    return narocnost_hexu_pro_cloveka(x, y, d);
  }
  if (unit->velikost >= 3 && unit->velikost <= 5) {
    const int t = movement_type(unit);
    if (d < 0 || d > 6 || invalid_hex(x + dxh[d], y + dyh[d])) return 0;
    if (Unit_is_buldozer(unit)) return narocnost_hexu_pro_buldozer(unit, x, y, d, unit->smer, t);
    if (Unit_is_Behemoth(unit)) return narocnost_hexu_pro_behemoth(unit, x, y, d, t);
    return narocnost_hexu_pro_auto(x, y, d, t);
  }
  return 0;
}

// Gives 0 for impassable, -1 for occupied, otherwise the cost. Occupied wins: a hex with a unit
// gives -1 even where the cost is 0.
std::int32_t zkus_jet1(TKQUnit*, std::int32_t x, std::int32_t y, int d) {
  if (invalid_hex(x, y)) return 0;
  const thex& h = hexes[y][x];
  if (d == 6) d = h.svah % 8;
  const std::int32_t c = narocnost_hexu_pro_cloveka(x, y, d);
  return h.jedn != nullptr ? -1 : c;
}

namespace {

// The step (x, y, d) is priced while occupancy is tested at (tx, ty), which the caller passes
// separately. The cost is a callback so that it is asked only after the map tests. Any okolni bit
// counts as occupied, since a body next to the hex would overlap the vehicle's outer hexes.
template <typename Cost>
std::int32_t try_vehicle(std::int32_t x, std::int32_t y, std::int32_t tx, std::int32_t ty, int d,
                         Cost&& cost) {
  // Off-map targets are impassable here, before the cost query's check.
  if (invalid_hex(x, y) || invalid_hex(tx, ty) || d < 0 || d > 6 ||
      invalid_hex(x + dxh[d], y + dyh[d]))
    return 0;
  const std::int32_t c = cost();
  const thex& t = hexes[ty][tx];
  return t.jedn != nullptr || t.okolni != 0 ? -1 : c;
}

}  // namespace

std::int32_t zkus_jet7(TKQUnit* unit, std::int32_t x, std::int32_t y, std::int32_t tx,
                       std::int32_t ty, int d) {
  return try_vehicle(x, y, tx, ty, d,
                     [&] { return narocnost_hexu_pro_auto(x, y, d, movement_type(unit)); });
}

std::int32_t zkus_jet10(TKQUnit* unit, std::int32_t x, std::int32_t y, std::int32_t tx,
                        std::int32_t ty, int d) {
  return zkus_jet7(unit, x, y, tx, ty, d);
}

std::int32_t zkus_jet7_behemoth(TKQUnit* unit, std::int32_t x, std::int32_t y, std::int32_t tx,
                                std::int32_t ty, int d) {
  return try_vehicle(x, y, tx, ty, d, [&] {
    return narocnost_hexu_pro_behemoth(unit, x, y, d, movement_type(unit));
  });
}

// Tests the middle and its six neighbours as seven vehicle bodies making the same step; together
// they cover the 19 hexes. The dearest of them is the price: 25 and 75 give 75.
std::int32_t zkus_jet19(TKQUnit* unit, std::int32_t x, std::int32_t y, std::int32_t tx,
                        std::int32_t ty, int d) {
  std::int32_t r = zkus_jet7_behemoth(unit, x, y, tx, ty, d);
  if (r == 0) return 0;
  bool occupied = r == -1;
  for (int i = 0; i < 6; ++i) {
    const std::int32_t ri =
        zkus_jet7_behemoth(unit, x + dxh[i], y + dyh[i], tx + dxh[i], ty + dyh[i], d);
    if (ri == 0) return 0;
    // Only remembered, not returned at once, because a later part may be impassable and 0 takes
    // precedence over -1.
    if (ri == -1) occupied = true;
    r = std::max(r, ri);
  }
  return occupied ? -1 : r;
}

bool free_hex(std::int32_t x, std::int32_t y) {
  if (invalid_hex(x, y)) return false;
  const thex& h = hexes[y][x];
  if (h.prek != nullptr) return false;
  // While loading is set the people's cost is not asked, and only units and objects make a hex
  // taken.
  if (!loading && narocnost_hexu_pro_cloveka(x, y, h.svah % 8) == 0) return false;
  return h.jedn == nullptr;
}

// Seven times the cost divided by the speed, rounded up: cost 25 at speed 100 gives 174 / 100 + 1
// = 2, cost 100 gives 699 / 100 + 1 = 7. Speed 0 gives one phase instead of a division by zero.
std::uint16_t pocet_fazi(std::uint16_t speed, std::uint16_t cost) {
  if (speed == 0) return 1;
  return static_cast<std::uint16_t>((7 * static_cast<std::int32_t>(cost) - 1) / speed + 1);
}

namespace {

// Packs goal and distance into one number, goals being negative. Goal 2 at distance 30 shows -40,
// the same goal without a distance -11; a hex without goal shows its distance, or 0 if it has
// none.
std::int32_t search_value(std::uint8_t g, std::int16_t m) {
  if (g == 255) return m == 32767 ? 0 : m;
  return m == 32767 ? -5 * g - 1 : -m - 5 * g;
}

// Sets keep when the mode is unknown, or for mode 15 with d other than 6; the caller then leaves
// the old number standing. Modes that index by direction give 0 for a d outside 0..6.
std::int32_t info_value(std::int32_t mode, std::int32_t x, std::int32_t y, int d, bool& keep) {
  const thex& h = hexes[y][x];
  const bool dir_ok = d >= 0 && d <= 6;
  switch (mode) {
    case 0: return h.blokovano;
    case 1: return h.terenprolidi;
    case 2: return dir_ok ? h.terenproauta[d] / 64 : 0;
    case 3: return h.vyska2;
    case 4:
      if (h.jedn != nullptr)
        return h.jedn->xs == x && h.jedn->ys == y ? -h.jedn->cislo : h.jedn->cislo;
      if (h.prek != nullptr) return 16 * h.prek->sada + h.prek->cislo_v_sade;
      return 0;
    case 5: return search_value(search.goal1(x, y), search.dist1(x, y));
    case 6:
      if (d == 6) {
        std::int16_t m = 32767;
        // For d = 6 the smallest of the seven distances is shown, the best over all facings.
        for (int i = 0; i <= 6; ++i) m = std::min(m, search.dist7(x, y, i));
        return m == 32767 ? 0 : m;
      }
      return dir_ok ? search_value(search.goal7(x, y, d), search.dist7(x, y, d)) : 0;
    case 7: return dir_ok ? narocnost_hexu_pro_cloveka(x, y, d) : 0;
    case 8:
      // The target is tested here because narocnost_hexu_pro_auto asserts on one off the map.
      if (h.blokovano != 0 || !dir_ok || invalid_hex(x + dxh[d], y + dyh[d])) return 0;
      return narocnost_hexu_pro_auto(x, y, d, pohyb_specialni_kola);
    case 9: return h.okolni;
    case 10: return h.teren;
    case 11: return h.svah;
    case 12: return h.kreslit;
    case 13: return ktery_fog < h.jakvidet.size() ? h.jakvidet[ktery_fog] : 0;
    case 14: return search.goal1(x, y) == 255 ? 0 : search.goal1(x, y) - 1;
    case 15: {
      if (d != 6) break;
      std::uint8_t g = 255;
      for (int i = 0; i <= 6; ++i) g = std::min(g, search.goal7(x, y, i));
      return g == 255 || g == 127 ? 0 : g - 1;
    }
    case 16:
      return view().sectors_get_zobrfog_old(x, y);
    case 17: return h.typ;
    case 18: return h.fleky;
    default: break;
  }
  keep = true;
  return 0;
}

}  // namespace

// Mode -1 repeats the last mode, which allows a refresh without knowing what is on display; any
// other mode is remembered for that.
void nastav_infocisla(std::int32_t mode, int d) {
  if (mode == -1) mode = last_info;
  last_info = mode;
  for_each_hex([&](std::int32_t x, std::int32_t y) {
    bool keep = false;
    const std::int32_t v = info_value(mode, x, y, d, keep);
    if (!keep) hexes[y][x].infocislo = v;
  });
}

}  // namespace world
