#include "world/upemikrosearch.h"

namespace world {

std::array<PQelem, kPQSize> PQ;
std::int32_t PQ_count = 0;
std::int32_t ListCount = 0;
std::array<std::array<direction, kHexRows>, kHexRowWidth> mark;

void UPEMikroSearchInit() {
  ListCount = 0;
  PQ_count = 0;
  PQ[0].fval = -2147483647;
  for (auto& column : mark) column.fill(direction{});
}

namespace {
// The arrays hold their start values from program start on.
const bool g_started = (UPEMikroSearchInit(), true);
}  // namespace

}  // namespace world
