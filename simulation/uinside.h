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
// The routines of other parts (the idle thinking, attacks, crate delivery,
// clearing entrances and exits, texts, exclamations, selection, script
// events, the skirmish commander, faces) go through `inside_links`; a nil
// entry does nothing.  The blackout view and the script events start at
// the world's and the script machine's routines.
#pragma once

#include <cstdint>
#include <string>

#include "world/udatstr_units.h"

namespace simulation {

// Texts of the special-class limit (language numbers).
inline constexpr std::int32_t lang_spec_limit = 415;
inline constexpr std::int32_t lang_spec_limit_final = 416;

struct InsideLinks {
  // An idle human in a barracks, armoury, breastwork or fort thinks of
  // something to do.
  void (*jestli_nemas_zadny_ukol_tak_si_neco_vymysli)(world::TKQUnit& unit) = nullptr;
  // Attacks started from inside.
  void (*zacni_utocit)(world::TKQUnit& unit, world::TKQUnit& target) = nullptr;
  void (*zacni_utocit_na_misto)(world::TKQUnit& unit, std::int32_t x, std::int32_t y) = nullptr;
  // A human hands his load to the building.
  void (*odevzdej_bednicku)(world::TKQHuman& human, world::TKQBuilding& building) = nullptr;
  // Asks the units on the building's entrances to clear them.
  void (*vyklidit_vstupy)(world::TKQBuilding& building) = nullptr;
  // Asks the units on the factory's exit hex to clear it.
  void (*vyklidit_vyjezd)(world::TKQBuilding& factory, std::int32_t x, std::int32_t y) = nullptr;
  void (*exclamation)(world::TKQUnit& unit, const std::string& kind, const std::string& name,
                      bool forced) = nullptr;
  // The local player's language text `text_number` with parameter `param`,
  // shown as text for `text_ms` and as interface hint for `hint_ms`.
  void (*show_text)(std::int32_t text_number, std::int32_t param, std::int32_t text_ms,
                    std::int32_t hint_ms) = nullptr;
  // The unit becomes the active one.
  void (*set_active_unit)(world::TKQUnit& unit) = nullptr;
  void (*Update_selection)() = nullptr;
  // The blackout view after a remote link changed.
  void (*refresh_blackout)();
  // Script events.
  void (*VELM_event2)(std::int32_t event, std::int32_t p1, std::int32_t p2);
  void (*VELM_event5)(std::int32_t event, std::int32_t p1, std::int32_t p2, std::int32_t p3,
                      std::int32_t p4, std::int32_t p5);
  // The side's skirmish commander registers a new vehicle.
  void (*McSkirmish_zaeviduj_vozidlo)(world::TKQVehicle& vehicle) = nullptr;
  // The local player's new vehicle shows its weapon hint.
  void (*weapon_hint)(world::TKQVehicle& vehicle) = nullptr;
  // A human's face pictures released, and his pictures, palette and face
  // rebuilt for his class (nil in the server build).
  void (*release_face)(world::TKQHuman& human) = nullptr;
  void (*rebuild_pictures)(world::TKQHuman& human) = nullptr;
  // Units, info and panel changed.
  void (*units_changed)() = nullptr;

  InsideLinks();
};
extern InsideLinks inside_links;

// The building executor (`task_exec_links.pln_ukol_v_budove`).
void pln_ukol_v_budove(world::TKQUnit& unit);
// One try at the factory's finished vehicle leaving it; true when the
// vehicle was created.
bool zkus_vyjet_z_budovy(world::TKQBuilding& factory);
// The human takes the class.
void rekvalifikuj(world::TKQHuman& human, std::int32_t povolani);

}  // namespace simulation
