#include "frontend/u_sel_lists.h"

namespace frontend {

void obnov_seznamy(world::TKQUnit*) {}

}  // namespace frontend
