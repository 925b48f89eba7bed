// The skirmish commander's crate memory renewed as a walk of the map's
// whole crate list for every remembered entry: the reference the indexed
// renewal (ActualizeCrates) is tested and measured against.
#pragma once

#include <cstdint>

#include "ai/umcdata.h"
#include "simulation/gameengine.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_tech.h"
#include "world/upredicates.h"

namespace ai {

using CrateLists = world::parray<tsezn, 1, 7>;

// Lists 1..5 by amount, 6 known by detection, 7 unreachable.
inline void full_scan_crates(std::int32_t side, CrateLists& crates) {
  const std::int32_t fog = world::side_fog[side];
  // Crates are looked up by a walk from the head of the list, so where two placed crates share a
  // hex, the one nearer the head decides the list.
  auto crate_at = [](std::int32_t x, std::int32_t y) -> world::TKQUnit* {
    for (world::tjednabedna* p = world::seznam_beden; p != nullptr; p = p->next)
      if (p->obj != nullptr && p->obj->placed && p->obj->xs == x && p->obj->ys == y) return p->obj;
    return nullptr;
  };
  // An amount of 0 or of 6 and more lands in list 6 along with the detected crates.
  auto list_of = [](std::int32_t amount) { return amount >= 1 && amount <= 5 ? amount : 6; };
  for (std::int32_t l = 1; l <= 6; ++l) {
    const std::int32_t number = l == 6 ? 14 : l;
    tsezn& list = crates[l];
    // The walk goes down because entries leave the list on the way; the test on i skips places
    // past the shortened end.
    for (std::int32_t i = list.n; i >= 1; --i) {
      if (i > list.n) continue;
      // A key is x + 1024 * y: hex (20, 3) gives 3092, and back 3092 % 1024 = 20, 3092 / 1024 = 3.
      const std::int32_t key = list.items[i], x = key % 1024, y = key / 1024;
      // An entry on a hex the side does not see now stays as remembered, even if its crate is
      // gone.
      if (!(world::valid_hex(x, y) && world::hexes[y][x].jakvidet[std::size_t(fog)] > 0)) continue;
      const world::TKQUnit* crate = crate_at(x, y);
      if (crate == nullptr) {
        excl_sezn_index(i, list);
      } else if (crate->stav1 != number) {
        excl_sezn_index(i, list);
        incl_sezn(key, crates[list_of(crate->stav1)]);
      }
    }
  }
  for (world::tjednabedna* p = world::seznam_beden; p != nullptr; p = p->next) {
    const world::TKQUnit* crate = p->obj;
    if (crate == nullptr) continue;
    const std::int32_t key = crate->xs + 1024 * crate->ys;
    if (crate->kdokolikvidi[fog] != 0) {
      excl_sezn(key, crates[6]);
      if (!is_in_sezn(key, crates[7])) incl_sezn(key, crates[list_of(crate->stav1)]);
      continue;
    }
    // An unseen crate needs one of two technologies, and the second counts only once the crate is
    // placed.
    if (!world::side_has_tech(side, world::tech_MatPred) &&
        !(crate->placed && world::side_has_tech(side, world::tech_MatDet)))
      continue;
    if (simulation::tick >= crate->stav2 + world::Materialization_Delay + 30) continue;
    bool known = false;
    // All seven lists are asked, so an unreachable crate is not entered a second time.
    for (std::int32_t l = 1; l <= 7 && !known; ++l) known = is_in_sezn(key, crates[l]);
    if (!known) incl_sezn(key, crates[6]);
  }
}

}  // namespace ai
