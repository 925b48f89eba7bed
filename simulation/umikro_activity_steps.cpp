#include "simulation/umikro_activity_steps.h"

namespace simulation {

void activity_step(world::TKQUnit& unit) {
  if (unit.activity != 0 && unit.faze < unit.nfazi) ++unit.faze;
}

void dokonci_cinnost(world::TKQUnit& unit) {
  unit.activity = 0;
  unit.faze = 0;
  unit.nfazi = 0;
}

}  // namespace simulation
