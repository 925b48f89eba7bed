// Map placement of environment objects and their table (module
// UMikroActions).
#include <algorithm>
#include <array>
#include <string>

#include "foundation/exception.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/uenv.h"
#include "world/ugameinit_env.h"
#include "world/umikroactions_place.h"

namespace simulation {

using world::thex;
using world::tprekazka;

namespace {

constexpr const char* kModule = "UMikroActions";

// The footprint of a class-0 object: its picture's shape in the rules.
const world::thexshape* env_shape(const tprekazka& o) {
  using Kinds = decltype(world::defenviroments.enviroments);
  // An unknown set or shape number gives no shape, so a class-0 object then occupies its origin
  // hex alone.
  if (!Kinds::in_range(o.sada)) return nullptr;
  const world::tdefenviroment& kind = world::defenviroments.enviroments[o.sada];
  if (!decltype(kind.shapes)::in_range(o.cislo_v_sade)) return nullptr;
  return &kind.shapes[o.cislo_v_sade];
}

thex* valid(std::int32_t x, std::int32_t y) {
  return world::valid_hex(x, y) ? &world::hexes[y][x] : nullptr;
}

// Calls f(index, row offset, x, y) for the shape's points on the map.
template <typename F>
void for_each_valid_point(const tprekazka& o, F&& f) {
  const world::thexshape* s = env_shape(o);
  if (s == nullptr) return;
  const std::int32_t n = std::min<std::int32_t>(s->count, std::int32_t(s->points.size()));
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t x = o.xs + s->points[i].x, y = o.ys + s->points[i].y;
    if (world::valid_hex(x, y)) f(s->points[i].y, x, y);
  }
}

}  // namespace

// Writes the footprint chosen by velikost. An origin off the map places nothing, even if other
// hexes of the shape would lie on it.
void place_env_to_map(tprekazka* object) {
  if (object == nullptr) return;
  const tprekazka& o = *object;
  thex* a = valid(o.xs, o.ys);
  if (a == nullptr) return;
  a->prek = object;
  a->kreslit |= 12;
  a->blokovano |= 10;
  switch (o.velikost) {
    case 1:
      for (int k = 0; k < 6; ++k)
        if (thex* n = valid(o.xs + world::dxh[k], o.ys + world::dyh[k])) n->blokovano |= 2;
      break;
    case 3:
      for (int k = 0; k < 6; ++k) {
        const std::int32_t nx = o.xs + world::dxh[k], ny = o.ys + world::dyh[k];
        if (thex* n = valid(nx, ny)) n->prek = object;
        // Marks the twelve hexes of the second ring, two for each direction: for k = 0 the hex two
        // steps along direction 0, then the one reached by a step along 0 and a step along 1.
        if (thex* far = valid(o.xs + 2 * world::dxh[k], o.ys + 2 * world::dyh[k])) far->blokovano |= 2;
        const int k1 = (k + 1) % 6;
        if (thex* side = valid(nx + world::dxh[k1], ny + world::dyh[k1])) side->blokovano |= 2;
      }
      break;
    case 0: {
      std::array<bool, 11> row_marked{};  // shape rows -5..5
      // The origin's row counts as marked because the origin already has its drawing bits. Each
      // other row from -5 to 5 gets bit 4 once, on its first shape hex on the map; row -5 uses
      // index 0 and row 5 index 10.
      row_marked[5] = true;
      for_each_valid_point(o, [&](std::int32_t dy, std::int32_t x, std::int32_t y) {
        thex& h = world::hexes[y][x];
        h.prek = object;
        h.blokovano |= 10;
        if (dy >= -5 && dy <= 5 && !row_marked[dy + 5]) {
          h.kreslit |= 4;
          row_marked[dy + 5] = true;
        }
      });
      for_each_valid_point(o, [&](std::int32_t, std::int32_t x, std::int32_t y) {
        for (int k = 0; k < 6; ++k) {
          thex* q = valid(x + world::dxh[k], y + world::dyh[k]);
          // The first pass has given every shape hex this object, so the test leaves only the
          // hexes around the shape.
          if (q != nullptr && q->prek != object) q->blokovano |= 2;
        }
      });
      break;
    }
    default:
      break;
  }
}

// Works the footprint out again from the object's fields, so position, size class and shape must
// be the same as when it was placed.
void remove_env_from_map(tprekazka* object) {
  if (object == nullptr) return;
  const tprekazka& o = *object;
  thex* a = valid(o.xs, o.ys);
  if (a == nullptr) return;
  a->prek = nullptr;
  a->kreslit &= std::uint8_t(~12);
  if (o.velikost == 3) {
    for (int k = 0; k < 6; ++k)
      if (thex* n = valid(o.xs + world::dxh[k], o.ys + world::dyh[k])) n->prek = nullptr;
  } else if (o.velikost == 0) {
    for_each_valid_point(o, [&](std::int32_t, std::int32_t x, std::int32_t y) {
      world::hexes[y][x].prek = nullptr;
      world::hexes[y][x].kreslit &= std::uint8_t(~4);
    });
  }
}

void place_env(tprekazka* object) {
  if (object == nullptr) return;
  // Checked before the map is touched, so a full table leaves both map and table as they were.
  if (world::nprekazek >= world::maxprekazek)
    throw foundation::Exception("Too many environment objects: a map holds at most " +
                                std::to_string(world::maxprekazek));
  place_env_to_map(object);
  world::prekazky[++world::nprekazek] = object;
  // The object keeps its own table index, which remove_env needs to find it without a search.
  object->cislo = world::nprekazek;
}

void remove_env(tprekazka* object) {
  if (object == nullptr) return;
  remove_env_from_map(object);
  const std::int32_t c = object->cislo;
  // Comparing the slot with the object catches a stale number, such as one left from an earlier
  // removal. The map has been cleared by then, but the table stays as it is.
  const bool listed = c >= 1 && c <= world::nprekazek && world::prekazky[c] == object;
  ZARN_ASSERT(listed, kModule);
  if (!listed) return;
  tprekazka* last = world::prekazky[world::nprekazek];
  // The last object fills the hole, so the table has no gaps but its order changes: removing
  // number 2 of 5 moves object 5 to slot 2 and renumbers it. Removing the last one writes it onto
  // itself before its slot is cleared.
  world::prekazky[c] = last;
  last->cislo = c;
  world::prekazky[world::nprekazek] = nullptr;
  --world::nprekazek;
}

}  // namespace simulation
