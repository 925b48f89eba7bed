// Idle units, self-found work and the activity starters (module UMikroAI).
//
// A unit whose task list runs dry looks for work: next to it (a wounded
// friend to heal, a vehicle or building to repair, a site to help on, a
// crate to take or deliver, an attacker to answer), farther away in free
// mode through the path search's job mode, and back home when it strayed.
// The task executor asks for it with
// `jestli_nemas_zadny_ukol_tak_si_neco_vymysli`; the going step hands over
// the job its target search found (`udelej_to_co_sis_nasla_jednotko`).
//
// The starters begin a work activity aimed at a target: healing, repair of
// a vehicle or building, helping to build, pushing, capturing, attacking a
// unit or a hex.  The deliveries move a carried load into the base of a
// store building.
#pragma once

#include <cstdint>

#include "world/udatstr_units.h"

namespace simulation {

// An idle unit thinks of something to do.
void jestli_nemas_zadny_ukol_tak_si_neco_vymysli(world::TKQUnit& unit);
// The unit takes the job of `nejlepsi_ukol` at `nejlepsi_cil`.
void udelej_to_co_sis_nasla_jednotko(world::TKQUnit& unit);

// Starters: the work activity at the target begins.
void zacni_lecit(world::TKQUnit& healer, world::TKQUnit& patient);
void zacni_tlacit(world::TKQUnit& pusher, world::TKQUnit& vehicle);
void zacni_opravovat(world::TKQUnit& mechanic, world::TKQUnit& vehicle);
void zacni_opravovat_stavbu(world::TKQUnit& worker, world::TKQUnit& building);
void zacni_pomahat_stavet(world::TKQUnit& worker, world::TKQUnit& building);
void zacni_obsazovat(world::TKQUnit& capturer, world::TKQUnit& building);
void zacni_utocit(world::TKQUnit& unit, world::TKQUnit& target);
// True when the attack on the hex began (false while the unit still turns).
bool zacni_utocit_na_misto(world::TKQUnit& unit, std::int32_t x, std::int32_t y);

// Deliveries into the building's base: a carried load, a truck's cargo.
void odevzdej_bednicku(world::TKQUnit& unit, world::TKQBuilding& building);
void Vyloz_nakladak(world::TKQVehicle& vehicle, world::TKQBuilding& building);

}  // namespace simulation
