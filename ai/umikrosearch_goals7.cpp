#include "ai/umikrosearch_goals7.h"

#include "simulation/umikrotasks.h"

namespace ai {

namespace {
char task_kind(const world::TKQUnit& unit) { return unit.ukol != nullptr ? unit.ukol->druh : ' '; }
}  // namespace

void inisearch7_goals(tsearch& s, world::TKQUnit& unit) {
  const char k = task_kind(unit);
  if (k != '^' && k != '~') clrsearch7(s);
}

void inisearchSpec_goals(tsearch& s, world::TKQUnit& unit) {
  const char k = task_kind(unit);
  if (k != '^' && k != '~') clrsearchSpec(s);
}

void priprav_cil_stav(tsearch&, world::TKQUnit&, std::int32_t) {}

void priprav_cil_att7(tsearch&, world::TKQUnit&, std::int32_t, std::int32_t, std::int32_t, const world::TKQUnit*) {}

void priprav_cil_entrance7(tsearch&, world::TKQUnit&, const world::TKQUnit*) {}

void priprav_cil_entrance10(tsearch&, world::TKQUnit&, const world::TKQUnit*) {}

void priprav_cil_zacouvej(tsearch&, world::TKQUnit&, const world::TKQUnit*, std::int32_t) {}

}  // namespace ai
