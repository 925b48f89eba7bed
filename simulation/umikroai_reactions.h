// How the wild animals react to what is round them, once per tick from the
// unit step of the activity cycle: an ape-man of side 0, a mastodon without
// a rider, a tiger, a phororhacos.  Each acts on its tenth tick, when
// (tick + number) mod 10 = 0: it weighs what it sees (simulation/
// umikroai_taming.h) and stays calm (0), flees (1), lets a human tame it
// (2) or attacks (3), the behaviour kept in `chovani` for the ape-man.
//
// An animal with nothing to do passes the time in a way of its own kind
// (grazing, looking about, wandering near a home of suitable ground),
// called by the idle thinking every fourth tick; a frightened baggie runs
// from the units of other sides.  Every draw is rand_cinnosti, in the
// order the code makes them; a draw that decides nothing is still made
// where the rule draws it.
#pragma once

#include <cstdint>

#include "world/udatstr_units.h"

namespace simulation {

void Process_reaction_of_apeman(world::TKQUnit& unit);
void Process_reaction_of_mastodont(world::TKQUnit& unit);
void Process_reaction_of_tiger(world::TKQUnit& unit);
void Process_reaction_of_phororhacos(world::TKQUnit& unit);
// A tamed tiger follows its `Tamer` and attacks what he attacks.
void Process_tiger_following_noble(world::TKQHuman& tiger);

// Pastimes of an idle animal.  The tiger's and the prakun's tell whether
// they acted; `probability` is percent, `direct` walks straight on and
// `resume` continues the activity just ended.
void delej_apeman_blbosti(world::TKQHuman& ape);
bool Delej_tygri_blbosti(world::TKQHuman& tiger, std::int32_t probability, bool direct);
bool Delej_prakun_blbosti(world::TKQHuman& prakun, std::int32_t probability, bool resume);
void Delej_phororhacos_blbosti(world::TKQHuman& bird);
void Delej_zabi_blbosti(world::TKQHuman& frog);
void Delej_rybi_blbosti(world::TKQHuman& fish);
void Delej_mastodonti_blbosti(world::TKQVehicle& mastodon);
// A frightened baggie steps away from the units of other sides.
void vyres_vakomysi_zalezitosti(world::TKQHuman& baggie);

}  // namespace simulation
