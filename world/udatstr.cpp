/*
 * Starts and ends the world state and connects it to the foundation layer. The start seeds the
 * random streams, resets the tables and globals, allocates the scratch units and then hands the
 * foundation callbacks that read this state; the end detaches those callbacks before it frees the
 * scratch units.
 */
#include "world/udatstr.h"

#include "foundation/pdebug.h"
#include "foundation/plang.h"
#include "foundation/serrorlog.h"
#include "foundation/sfilehandler.h"
#include "foundation/urandom.h"

namespace world {

bool MultiCore = true;
TMultiDef MultiDef;

namespace {
// Reads MultiDef at the time of the call, so an id filled in after the start is seen.
std::uint32_t kqs_game_id() { return MultiDef.KQSGameID; }

void report_state(foundation::ErrorLogState& st) {
  st.Multiplayer = Multiplayer;
  st.MapName = MultiDef.MapName;
  st.ClanbaseUsed = MultiDef.ClanbaseUsed;
  st.mission_number = mission_number;
  st.mission_campaign = mission_campaign;
  st.game_difficulty = game_difficulty;
  st.ingame_video = ingame_video;
  st.stop_talking = stop_talking;
  st.stop_action = stop_action;
  st.end_of_mission = end_of_mission;
  st.end_the_mission_allowed = end_the_mission_allowed;
  st.dialogue_skipped = dialogue_skipped;
  st.last_title_ident = last_title_ident;
  st.last_title_unit = last_title_unit;
  st.last_title_radio = last_title_radio;
  st.last_title = last_title;
  st.MultiCore = MultiCore;
}

// Runs both before the allocation at start and at the end; clearing the pointers makes a second
// call harmless. fictive_unit is only cleared, not deleted, as nothing here allocates a unit for
// it.
void free_scratch_units() {
  delete fictive_human;
  delete fictive_vehicle;
  delete fictive_building;
  fictive_human = nullptr;
  fictive_vehicle = nullptr;
  fictive_building = nullptr;
  fictive_unit = nullptr;
}
}  // namespace

void UDatStrInit() {
  // The shared generator from the clock, and every stream from it.
  foundation::Randomize();
  foundation::init_rand(foundation::RandSeed.load());
  // The tables empty (environment objects and crates too) and every
  // global at its start value.
  init_unit_table();
  init_world_globals();
  free_scratch_units();
  fictive_human = new TKQHuman;
  fictive_vehicle = new TKQVehicle;
  fictive_building = new TKQBuilding;
  init_side_fog();
  init_techs();
  init_attitudes();
  init_specs();
  // Has to follow init_world_globals, which gives current_speed its start value.
  old_speed = current_speed;
  foundation::GetMissCamp = &world::GetMissCamp;
  foundation::ProfilePathProc = [] { return Profile(); };  // the loader's %profile%
  MultiCore = true;
  MultiDef = TMultiDef{};
  foundation::SetKQSGameIDSource(&kqs_game_id);
  foundation::AddErrorLogStateSource(&report_state);
}

void UDatStrDone() {
  foundation::RemoveErrorLogStateSource(&report_state);
  foundation::SetKQSGameIDSource(nullptr);
  // Cleared only while it still points to this module's function, so one installed later by other
  // code stays.
  if (foundation::GetMissCamp == &world::GetMissCamp) foundation::GetMissCamp = nullptr;
  foundation::ProfilePathProc = nullptr;
  free_scratch_units();
}

}  // namespace world
