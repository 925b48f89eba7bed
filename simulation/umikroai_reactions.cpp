#include "simulation/umikroai_reactions.h"

namespace simulation {

void Process_reaction_of_apeman(world::TKQUnit&) {}

void Process_reaction_of_mastodont(world::TKQUnit&) {}

void Process_reaction_of_tiger(world::TKQUnit&) {}

void Process_reaction_of_phororhacos(world::TKQUnit&) {}

}  // namespace simulation
