// Idle units, self-found work and the activity starters (module UMikroAI).
//
// A unit whose task list runs dry looks for work.  The task executor asks
// for it with `jestli_nemas_zadny_ukol_tak_si_neco_vymysli` every idle tick;
// the idle step counts the idle ticks in `faze`, and the periodic rules read
// that count:
//
//   - a unit in free mode that nobody targets gets a task '~' every 20th
//     idle tick: the path search's job mode then looks for work farther
//     away and hands the job found back (`udelej_to_co_sis_nasla_jednotko`);
//   - a held unit (hold mode, inside a vehicle or building, or someone's
//     target) looks at its six neighbours every 15th idle tick for the jobs
//     of its class type, in the order of `prefukoly` (world/udatstr_globals.h):
//     an attacker to answer, a friend to heal, a vehicle or building to
//     repair, a site to help on, a crate to take or a store to deliver to;
//   - a unit in free mode that strayed from its home grows homesick
//     (`stesk`) and, past the rules' delay, is sent home;
//   - every fourth tick (tick mod 4 = number mod 4) an idle human turns
//     about or wanders a little towards its home, and an animal follows its
//     own pastimes (simulation/umikroai_reactions.h).
//
// The starters begin a work activity aimed at a target: healing, repair of
// a vehicle or building, helping to build, pushing, capturing, attacking a
// unit or a hex.  Each sets `novacinnost`, `cilcinnosti` and `zavazeni` 4
// unless its rule says otherwise.  The deliveries move a carried load into
// the stock of a store building's base.
//
// Randomness: the pastimes draw from `rand_cinnosti` only, in a fixed order.
#pragma once

#include <cstdint>

#include "world/udatstr_units.h"

namespace simulation {

// Occupying takes `doby`[group][skill] + 49 phases; the groups are the
// depot, the warehouse, the factory and barracks, and every other kind.
inline constexpr std::int8_t doby[4][11] = {
    {5, 4, 4, 3, 3, 3, 2, 2, 2, 2, 2},
    {13, 12, 11, 10, 10, 9, 9, 8, 8, 8, 7},
    {3, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1},
    {2, 2, 2, 2, 1, 1, 1, 1, 1, -20, -20},
};
inline constexpr std::int32_t capture_base_phases = 49;
// Wander weights by the distance of a neighbour from home; 0 from 8 on.
inline constexpr std::int32_t vahy[8] = {128, 64, 32, 16, 8, 4, 2, 1};

// Idle ticks between the searches for work: farther away in free mode,
// next to the unit when held.
inline constexpr std::int32_t free_search_period = 20;
inline constexpr std::int32_t held_search_period = 15;

// ---- The idle entry and the jobs found ---------------------------------------------

// An idle unit thinks of something to do.
void jestli_nemas_zadny_ukol_tak_si_neco_vymysli(world::TKQUnit& unit);
// The periodic search for work; always false.
bool hledej_si_praci(world::TKQUnit& unit);
// The jobs next to the unit, by its kind.
void zkus_neco_delat_jednotko(world::TKQUnit& unit);
void zkus_neco_delat_clovece(world::TKQHuman& human);
void zkus_neco_delat_auticko(world::TKQVehicle& vehicle);
void zkus_neco_delat_domecku(world::TKQBuilding& building);
// The unit takes the job of `nejlepsi_ukol` at `nejlepsi_cil`.
void udelej_to_co_sis_nasla_jednotko(world::TKQUnit& unit);
void udelej_to_co_sis_nasel_clovece(world::TKQHuman& human);
void udelej_to_co_sis_nasel_auticko(world::TKQVehicle& vehicle);

// ---- Finders: a unit among the six neighbours, the last one that fits -------------

world::TKQUnit* zkus_nekoho_lecit(world::TKQUnit& unit);            // a friend to heal
world::TKQUnit* zkus_neco_opravit(world::TKQUnit& unit);            // a friend to repair fully
world::TKQUnit* zkus_opravit_nejakou_budovu(world::TKQUnit& unit);  // a friendly building to repair
world::TKQUnit* zkus_nekde_pomahat_stavet(world::TKQUnit& unit);    // a friendly building site
// A crate, and a store building of the unit's side other than its
// `transport`; a vehicle of size class 3 looks two hexes away, one of
// class 4 three.
world::TKQUnit* zkus_si_vzit_nejakou_bednicku(world::TKQUnit& unit);
world::TKQBuilding* zkus_nekam_neco_odevzdat(world::TKQUnit& unit);

// ---- Starters: the work activity at the target begins ---------------------------

void zacni_lecit(world::TKQUnit& healer, world::TKQUnit& patient);
void zacni_tlacit(world::TKQUnit& pusher, world::TKQUnit& vehicle);
void zacni_opravovat(world::TKQUnit& mechanic, world::TKQUnit& vehicle);
void zacni_opravovat_stavbu(world::TKQUnit& worker, world::TKQUnit& building);
void zacni_pomahat_stavet(world::TKQUnit& worker, world::TKQUnit& building);
// The target must be a building: "Assertion failure (UMikroAI, line 688)".
void zacni_obsazovat(world::TKQUnit& capturer, world::TKQUnit& building);
void zacni_utocit(world::TKQUnit& unit, world::TKQUnit& target);
// True when the attack on the hex began (false while the unit still turns).
bool zacni_utocit_na_misto(world::TKQUnit& unit, std::int32_t x, std::int32_t y);

// ---- Deliveries into the building's base ------------------------------------------

// A carried load; nothing for a building without a base.
void odevzdej_bednicku(world::TKQUnit& unit, world::TKQBuilding& building);
// A truck's three materials; nothing for a building without a base.
void Vyloz_nakladak(world::TKQVehicle& vehicle, world::TKQBuilding& building);

// ---- Homesickness and pastimes --------------------------------------------------

void obsluz_stesk(world::TKQUnit& unit);
// A step to a neighbour drawn by the wander weights of its distance home.
void popojdi_clovicku(world::TKQHuman& human);
void Delej_blbosti(world::TKQHuman& human);

}  // namespace simulation
