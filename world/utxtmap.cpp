/*
 * Derives node heights, hex slopes and ground light from the hex heights, writing into the shared
 * `hexes` and `nodes` arrays. The order matters: slope classes are set before the directions that
 * read them, and light reads finished node heights. Hexes with changed nodes go into a list paired
 * with a table of flags, which answers duplicate tests without a search. The passes over the map
 * do nothing while `map` is null.
 */
#include "world/utxtmap.h"

#include <algorithm>
#include <array>

#include "world/hexgeom_costs.h"

namespace world {

std::vector<THexCoord> HexChangeList;

namespace {

// Membership of the change list by coordinate, so that the duplicate test
// needs no search.  Coordinates outside the hex array are searched for.
std::vector<bool> g_in_list(std::size_t(kHexRows) * kHexRowWidth, false);

bool in_array(std::int32_t x, std::int32_t y) {
  return x >= 0 && x < kHexRowWidth && y >= 0 && y < kHexRows;
}
// Needs coordinates that passed in_array; a negative one would turn into a huge index.
std::size_t list_index(std::int32_t x, std::int32_t y) {
  return std::size_t(y) * kHexRowWidth + std::size_t(x);
}

bool listed(std::int32_t x, std::int32_t y) {
  if (in_array(x, y)) return g_in_list[list_index(x, y)];
  for (const THexCoord& c : HexChangeList)
    if (CoordIsSame(c, x, y)) return true;
  return false;
}

// Class 32 would give 262, which wraps to 6 and reads as class 0, flat ground.
constexpr std::uint8_t kMaxStoredClass = 31;  // 31 * 8 + 6 still fits a byte

std::uint8_t saturate_byte(std::int32_t v) { return std::uint8_t(std::clamp(v, 0, 255)); }

template <typename F>
void for_each_hex(F&& f) {
  if (map == nullptr) return;
  for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
    for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) f(x, y, hexes[y][x]);
}

}  // namespace

void uprav_mapu_bez_zmeny_vysek() {
  uprav_vysky_nodu_podle_vysek_hexu();
  urci_svahy();
  urci_sklony_svahu();
  priprav_odstiny_travy_podle_vysek();
  call_nastav_vsechno();
}

std::uint8_t maximum_vysek_hexu_sousedicich_s_nodem_hexu(std::int32_t x, std::int32_t y, int n) {
  std::uint8_t h = hexes[y][x].vyska2;
  // Adding 5 steps one direction back without going negative: corner 0 looks at directions 5 and
  // 0.
  for (int d : {(n + 5) % 6, n}) {
    const std::int32_t ax = x + dxh[d], ay = y + dyh[d];
    if (valid_hex(ax, ay)) h = std::max(h, hexes[ay][ax].vyska2.get());
  }
  return h;
}

void nejvyssi_a_nejnizsi_okolni_hex(std::int32_t x, std::int32_t y, std::uint8_t& lowest,
                                    std::uint8_t& highest) {
  // Starting from the hex itself keeps `highest` at or above its height, so the step in urci_svahy
  // is never negative.
  lowest = highest = hexes[y][x].vyska2;
  for (int d = 0; d < 6; ++d) {
    const std::int32_t ax = x + dxh[d], ay = y + dyh[d];
    if (!valid_hex(ax, ay)) continue;
    lowest = std::min(lowest, hexes[ay][ax].vyska2.get());
    highest = std::max(highest, hexes[ay][ax].vyska2.get());
  }
}

void setnode_vyska(tnode& node, std::int32_t height, std::int32_t x, std::int32_t y) {
  const std::uint8_t v = saturate_byte(height);
  // Compared after saturation: a height of 300 on a node already at 255 is no change and lists
  // nothing.
  if (node.vyska == v) return;
  node.vyska = v;
  AddToHexChangeList(x, y, false);
}

void sethex_svah(std::uint8_t slope, std::int32_t x, std::int32_t y) {
  thex& h = hexes[y][x];
  if (h.svah != slope) h.svah = slope;
}

void uprav_vysky_nodu_podle_vysek_hexu() {
  for_each_hex([](std::int32_t x, std::int32_t y, thex& hex) {
    // The hex's centre node: hex (3, 1) has it at (6, 5). The corners are offsets from there.
    const std::int32_t nx = 2 * x - y + 1, ny = x + y + 1;
    std::uint8_t lowest, highest;
    nejvyssi_a_nejnizsi_okolni_hex(x, y, lowest, highest);
    // A hex of height 4 among heights from 1 to 9 gets max(8, 10) = 10.
    setnode_vyska(nodes[ny][nx], std::max(2 * hex.vyska2, lowest + highest), x, y);
    for (int n = 0; n < 6; ++n)
      setnode_vyska(nodes[ny + dyn[n]][nx + dxn[n]],
                    2 * maximum_vysek_hexu_sousedicich_s_nodem_hexu(x, y, n), x, y);
  });
}

void urci_svahy() {
  for_each_hex([](std::int32_t x, std::int32_t y, thex& hex) {
    std::uint8_t lowest, highest;
    nejvyssi_a_nejnizsi_okolni_hex(x, y, lowest, highest);
    // A step of 3 is stored as 3 * 8 + 6 = 30, the 6 meaning no direction yet; a step of 40 is
    // held at class 31 and stored as 254.
    const std::int32_t step = highest - hex.vyska2;
    const std::uint8_t cls = std::uint8_t(std::min<std::int32_t>(step, kMaxStoredClass));
    sethex_svah(step == 0 ? 0 : std::uint8_t(cls * 8 + 6), x, y);
  });
}

void urci_sklony_svahu() {
  if (map == nullptr) return;
  // Six counters per hex of the map's rows, by direction.
  const std::int32_t rows = map->hmaxy - map->hminy + 1;
  // These start with the direct hits and then collect votes. A hex stays pending only while its
  // counters are all below 2, and one visit adds at most 6, so a byte cannot overflow.
  std::vector<std::array<std::uint8_t, 6>> counters(std::size_t(rows) * kHexRowWidth);
  auto cnt = [&](std::int32_t x, std::int32_t y) -> std::array<std::uint8_t, 6>& {
    return counters[std::size_t(y - map->hminy) * kHexRowWidth + std::size_t(x)];
  };
  auto cls_of = [](const thex& h) -> std::int32_t { return h.svah / 8; };

  // Direct directions: the one neighbour exactly `class` higher whose
  // opposite side does not rise into the hex.
  for_each_hex([&](std::int32_t x, std::int32_t y, thex& hex) {
    const std::int32_t c = cls_of(hex);
    if (c < 1) return;
    auto& k = cnt(x, y);
    int ones = 0, dir = 0;
    for (int j = 0; j < 6; ++j) {
      const std::int32_t nx = x + dxh[j], ny = y + dyh[j];
      const int o = (j + 3) % 6;
      const std::int32_t ox = x + dxh[o], oy = y + dyh[o];
      bool hit = false;
      if (valid_hex(nx, ny)) {
        // Capped like the class, so that a rise of 40 still matches class 31.
        const std::int32_t rise =
            std::min<std::int32_t>(hexes[ny][nx].vyska2 - hex.vyska2, kMaxStoredClass);
        // The opposite hex's height plus class is the top of its own surroundings. For a hex of
        // height 5, an opposite one of height 4 passes with class 1 (5) and fails with class 2
        // (6); a missing one passes.
        hit = rise == c &&
              (!valid_hex(ox, oy) || hexes[oy][ox].vyska2 + cls_of(hexes[oy][ox]) <= hex.vyska2);
      }
      k[j] = hit ? 1 : 0;
      if (hit) {
        ++ones;
        dir = j;
      }
    }
    // The class is kept, since later hexes of this pass may still read it. With several hits the
    // hex stays undecided, but each hit remains as a first vote.
    if (ones == 1) hex.svah = std::uint8_t(8 * c + dir);
  });

  // Spreading: an undecided hex follows the direction most of its decided
  // neighbours agree on, at least two votes, counted over the passes.  The
  // passes visit the undecided hexes in row order.
  struct Pending {
    std::int32_t x, y;
  };
  std::vector<Pending> pending;
  for_each_hex([&](std::int32_t x, std::int32_t y, thex& hex) {
    if (cls_of(hex) >= 1 && hex.svah % 8 == 6) pending.push_back({x, y});
  });
  // Another pass runs only if the last one decided a hex, so `pending` shrinks each time and the
  // loop ends. Hexes left over keep direction 6.
  bool decided = true;
  while (decided && !pending.empty()) {
    decided = false;
    std::size_t keep = 0;
    for (const Pending& p : pending) {
      thex& hex = hexes[p.y][p.x];
      auto& k = cnt(p.x, p.y);
      for (int j = 0; j < 6; ++j) {
        const std::int32_t nx = p.x + dxh[j], ny = p.y + dyh[j];
        if (!valid_hex(nx, ny)) continue;
        const thex& n = hexes[ny][nx];
        // Decided neighbours are counted again in every pass: a lone one gives 1 vote, then 2, and
        // so can win in the second pass. Hexes decided earlier in the same pass count too, so the
        // visiting order affects the result.
        if (cls_of(n) >= 1 && n.svah % 8 < 6) ++k[n.svah % 8];
      }
      // The floor of 2 matches no counter when all are lower, which leaves the hex pending; on a
      // tie the lowest direction wins.
      const std::uint8_t m = std::max<std::uint8_t>(*std::max_element(k.begin(), k.end()), 2);
      int dir = -1;
      for (int d = 0; d < 6 && dir < 0; ++d)
        if (k[d] == m) dir = d;
      if (dir >= 0) {
        hex.svah = std::uint8_t(8 * cls_of(hex) + dir);
        decided = true;
      } else {
        // `keep` never runs ahead of the entry being read, so compacting in place loses nothing
        // and preserves row order.
        pending[keep++] = p;
      }
    }
    pending.resize(keep);
  }

  // Clamped only now because the tests above need the full class: 31 * 8 + 2 = 250 becomes 6 * 8 +
  // 2 = 50.
  for_each_hex([](std::int32_t, std::int32_t, thex& hex) {
    if (hex.svah / 8 > 6) hex.svah = std::uint8_t(6 * 8 + hex.svah % 8);
  });
}

void priprav_odstiny_travy_podle_vysek() {
  if (map == nullptr) return;
  for (std::int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
    for (std::int32_t nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx) {
      tnode& node = nodes[ny][nx];
      std::int32_t g = 0;
      for (int d = 0; d < 6; ++d) {
        const std::int32_t ax = nx + dxn[d], ay = ny + dyn[d];
        if (invalid_node(ax, ay)) continue;
        // The weights sum to zero, so with all six neighbours present the node's own height
        // cancels out and a lone peak gets 0; only a tilt across the node counts.
        g += (std::int32_t(node.vyska) - nodes[ay][ax].vyska) * vahat[d];
      }
      node.svetlost2 = std::int8_t(std::clamp(g, -128, 127));
      // Taken from the unclamped sum, with division towards zero: 5 gives 2, -1 gives 0 and -300
      // gives -3.
      node.svetlost = std::int8_t(std::clamp(g / 2, -3, 3));
    }
}

void zrus_spodni_cast_palety_travy_protoze_ted_je_tam_cerno_po_vybuchu_coz_drive_nebylo_takze_by_to_delalo_bordel() {
  if (map == nullptr) return;
  for (std::int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
    for (std::int32_t nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx)
      if (nodes[ny][nx].odstin < 0) nodes[ny][nx].odstin = 0;
}

void AddToHexChangeList(std::int32_t x, std::int32_t y, bool NoTest) {
  if (!NoTest && HexChangeList.size() < 10000 && listed(x, y)) return;
  HexChangeList.push_back({x, y});
  if (in_array(x, y)) g_in_list[list_index(x, y)] = true;
}

void ClearHexChangeList() {
  // The flags are reset through the entries, so this must come before the list is emptied.
  // Emptying the list any other way would leave flags set, and later additions would be refused as
  // duplicates.
  for (const THexCoord& c : HexChangeList)
    if (in_array(c.X, c.Y)) g_in_list[list_index(c.X, c.Y)] = false;
  HexChangeList.clear();
}

bool CoordIsSame(const THexCoord& c, std::int32_t x, std::int32_t y) { return c.X == x && c.Y == y; }

}  // namespace world
