// Humans inside buildings, the factory exit and the class change (module
// UMikro).
//
// A human sitting in a barracks, factory, laboratory or tower keeps his task
// list, but the task executor hands it to `pln_ukol_v_budove`: there he may
// change class ('!'), fire from the building at a hex or a unit, set off his
// remote charge, work ('['), leave ('u') or take over a remote vehicle
// (130).  Any other task makes him leave first (an immediate 'u').
//
// A finished vehicle leaves its factory through `zkus_vyjet_z_budovy`: the
// vehicle is made d hexes ahead of the factory (4 for a chassis of size 3,
// else 5), a manually driven one takes its driver from the occupants, and
// it drives out (activity 25).
//
// `rekvalifikuj` gives a human a new class and refreshes what depends on
// it, including the container whose strength counts its occupants.
//
// The idle thinking, the attack starters and the crate delivery are
// simulation/umikroai_idle.h's, clearing entrances and exits simulation/umikroai_makeway.h's;
// texts, selection and faces go through the view (world/uview.h).
#pragma once

#include <cstdint>
#include <string>

#include "world/udatstr_units.h"

namespace simulation {

// Texts of the special-class limit (language numbers).
inline constexpr std::int32_t lang_spec_limit = 415;
inline constexpr std::int32_t lang_spec_limit_final = 416;

// The building executor of the task executor.
void pln_ukol_v_budove(world::TKQUnit& unit);
// One try at the factory's finished vehicle leaving it; true when the
// vehicle was created.
bool zkus_vyjet_z_budovy(world::TKQBuilding& factory);
// The human takes the class.
void rekvalifikuj(world::TKQHuman& human, std::int32_t povolani);

}  // namespace simulation
