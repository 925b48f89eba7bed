// The construction lists of the selection (module U_Sel): what a factory
// can put together and what a weapon building can mount.
//
// A factory (building kind 2 or 3) offers four lists, chassis, engines,
// controls and weapons; a bunker or turret (kind 32 or 33) offers list 5,
// the weapons it can take.  Each entry names a component by its 1-based
// number in the vehicle rules (-1 for the placeholder of an empty engine
// list).  The lists follow the unit the selection lists (obnov_seznamy,
// from do_select_command) and are built again only when that building
// changes, so the player's choices stay while the same building is shown.
//
// The chosen entries are the building's `conchassis`, `conengine`,
// `concontrol` and `conweapon` (Vypis_CV): the vehicle and weapon orders
// read them there.  COMMCOMBOS_UPDATE writes the lists into the five list
// boxes that KQ_COMMCOMBOS_SETUP bound and hands them to the interface
// scripts as
//
//   FROMKQ_COMMCOMBOS_UPDATE({[1]={ITEMS={NAME=<name>,ID=<n>,...},COUNT=<c>,SEL=<s>},...,[5]=...})
//
// with each entry's NAME and ID in order and SEL the chosen entry from 0.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace world {
class TKQUnit;
class TKQBuilding;
}  // namespace world

namespace frontend {

inline constexpr std::int32_t kConstrLists = 5;     // 1 chassis, 2 engines, 3 controls, 4 and 5 weapons
inline constexpr std::int32_t kConstrListSize = 15;  // entries a list holds at most
// The language text of the placeholder of an empty engine list.
inline constexpr std::int32_t kNoEngineText = 359;

struct TConstrEntry {
  std::u16string s;      // the component's rules name (the placeholder's language text)
  std::int32_t i = 0;    // component number, -1 for the placeholder
};

// Lists 1..5 (element 0 unused): entries 1..SeznamN[l], the chosen entry
// SeznamI[l] from 1.
extern std::array<std::array<TConstrEntry, kConstrListSize + 1>, kConstrLists + 1> Seznam;
extern std::array<std::int32_t, kConstrLists + 1> SeznamN;
extern std::array<std::int32_t, kConstrLists + 1> SeznamI;
// The building the lists were built for; nullptr for none.
extern world::TKQBuilding* Seznamf;
// Set for each list when it was built anew; cleared with the listed building.
extern std::array<bool, kConstrLists + 1> brixvypis;

// The lists for the unit (nullptr: none listed).
void obnov_seznamy(world::TKQUnit* unit);
// The chosen entries into the listed building, then COMMCOMBOS_UPDATE.
void Vypis_CV();
// The lists into the bound list boxes and to the scripts.
void COMMCOMBOS_UPDATE();
// The text that COMMCOMBOS_UPDATE hands to the scripts, without the call.
std::string CommCombosTable();
// Whether the four lists of the listed factory each hold a chosen component.
bool seznamiValid();
// The listed building forgotten (a unit going away, a new game).
void ResetConstrLists();

// The Lua names KQ_COMMCOMBOS_SETUP, KQ_COMMCOMBOS_UPDATE and
// KQ_COMMCOMBOS_INDEXCHANGE.
void ConstrListsRegister();

}  // namespace frontend
