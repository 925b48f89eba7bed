#include "simulation/ugame_view.h"

#include "world/udatstr_globals.h"

namespace simulation {

void LoadGameOptions() {}

void SetGameOptions() {}

void reset_view_centre() {
  world::center_on_x = -1;
  world::center_on_y = -1;
  world::center_on_unit = 0;
}

}  // namespace simulation
