// How the wild animals react to what is round them, once per tick from the
// unit step of the activity cycle: an ape-man of side 0, a mastodon without
// a rider, a tiger, a phororhacos.
#pragma once

#include "world/udatstr_units.h"

namespace simulation {

void Process_reaction_of_apeman(world::TKQUnit& unit);
void Process_reaction_of_mastodont(world::TKQUnit& unit);
void Process_reaction_of_tiger(world::TKQUnit& unit);
void Process_reaction_of_phororhacos(world::TKQUnit& unit);

}  // namespace simulation
