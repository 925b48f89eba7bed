// Work arrays of the hex path search (module UPEMikroSearch): the priority
// queue of open hexes and the per-hex mark grid.  The search itself belongs
// to the path-search subsystem; the arrays are sized by the hex limits of
// the map so that a search never allocates.
#pragma once

#include <array>
#include <cstdint>

#include "world/u_map.h"

namespace world {

struct PQelem {
  std::int32_t xs = 0, ys = 0;
  std::int32_t gval = 0, hval = 0, fval = 0;
};

struct direction {
  std::uint8_t direction = 255;
  std::int32_t f = -1, g = -1, index = -1;
};

inline constexpr int kPQSize = 40001;  // elements 0..40000; 0 is the sentinel

extern std::array<PQelem, kPQSize> PQ;
extern std::int32_t PQ_count;
extern std::int32_t ListCount;
// mark[x][y], x 0..520, y 0..399.
extern std::array<std::array<direction, kHexRows>, kHexRowWidth> mark;

// Module start: counts 0, the sentinel's fval -2147483647 (below every real
// value), every mark with direction 255 and f, g, index -1.
void UPEMikroSearchInit();

}  // namespace world
