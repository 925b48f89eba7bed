#include "simulation/umikroai_reactions.h"

namespace simulation {

void Process_reaction_of_apeman(world::TKQUnit&) {}

void Process_reaction_of_mastodont(world::TKQUnit&) {}

void Process_reaction_of_tiger(world::TKQUnit&) {}

void Process_reaction_of_phororhacos(world::TKQUnit&) {}

void delej_apeman_blbosti(world::TKQHuman&) {}
bool Delej_tygri_blbosti(world::TKQHuman&, std::int32_t, bool) { return false; }
bool Delej_prakun_blbosti(world::TKQHuman&, std::int32_t, bool) { return false; }
void Delej_phororhacos_blbosti(world::TKQHuman&) {}
void Delej_zabi_blbosti(world::TKQHuman&) {}
void Delej_rybi_blbosti(world::TKQHuman&) {}
void Delej_mastodonti_blbosti(world::TKQVehicle&) {}
void vyres_vakomysi_zalezitosti(world::TKQHuman&) {}

}  // namespace simulation
