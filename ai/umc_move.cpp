#include "ai/umc_move.h"

namespace ai {

void McMove(std::int32_t) {}

void DestroyMcMove(std::int32_t) {}

void Save_McMove(std::int32_t) {}

void Load_McMove(std::int32_t) { skip_mc_specs(); }

void mc_move_init_props(std::int32_t slot, std::int32_t index) {
  tmc& c = mc[std::size_t(slot)];
  if (index < 1 || index > kMcUnits || !c.unitprops) return;
  (*c.unitprops)[std::size_t(index - 1)] = tmcunitprop{1, 0, 0, true};
}

void mc_move_reaguj_na_zavazeni(std::int32_t, world::TKQUnit&, world::TKQUnit&) {}

}  // namespace ai
