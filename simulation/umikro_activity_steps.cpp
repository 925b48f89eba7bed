#include "simulation/umikro_activity_steps.h"

#include "simulation/umikro_production.h"

namespace simulation {

void activity_step(world::TKQUnit& unit) {
  if (work_activity_step(unit) != WorkStep::other) return;
  if (unit.activity != 0 && unit.faze < unit.nfazi) ++unit.faze;
}

void dokonci_cinnost(world::TKQUnit& unit) {
  if (work_activity_closing(unit) != WorkStep::other) return;
  unit.activity = 0;
  unit.faze = 0;
  unit.nfazi = 0;
}

}  // namespace simulation
