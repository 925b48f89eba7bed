#include "simulation/game_state.h"

#include "simulation/gameengine.h"
#include "simulation/uai_calls.h"
#include "simulation/ucontact.h"
#include "simulation/ucrc.h"
#include "simulation/ugame.h"
#include "simulation/ugame_result.h"
#include "simulation/umikro_activity.h"
#include "simulation/umikrotasks_global.h"
#include "simulation/ureplay.h"
#include "simulation/uscript_calls.h"
#include "simulation/uwounds.h"
#include "simulation/uwounds_attacks.h"
#include "world/destroy_seam.h"
#include "world/hexgeom_costs.h"
#include "world/u_fogobj.h"
#include "world/u_msg.h"
#include "world/ubases.h"
#include "world/ucaptions.h"
#include "world/ucorpses.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/udebrief.h"
#include "world/uexp.h"
#include "world/ugameinit.h"
#include "world/uinfo.h"
#include "world/upemikrosearch.h"
#include "world/upredicates.h"
#include "world/usight.h"
#include "world/uwind.h"

namespace simulation {

namespace {

// The world model (module UDatStr and the modules started after it).
void reset_world() {
  world::UGameInitInit();
  world::init_unit_table();
  // Before the globals are cleared: they hold the only pointers to the
  // bases and pools.
  world::ubases_reset();
  world::init_world_globals();
  world::init_side_fog();
  world::init_techs();
  world::init_attitudes();
  world::init_specs();
  world::MultiCore = true;
  world::MultiDef = world::TMultiDef{};
  world::init_mikro_params();
  world::ucorpses_reset();
  world::ucaptions_reset();
  world::uinfo_reset();
  world::UPEMikroSearchInit();
  world::uexp_reset();
  world::movement_costs = world::MovementCosts{};
  world::wind_reset();
}

// The per-mission state of the simulation, then the game engine's module
// start: tick 0, the mission hooks, the module connections.
void reset_simulation() {
  msg_init();
  MultiMsgAdd = nullptr;
  MultiGetMsg = nullptr;
  ReplayPlaying = false;
  ReplayEnabled = false;
  ReplayFilename.clear();
  ReplaySystem.NewGame(false, "");
  GameRunning = false;
  init_mikro();
  init_seeing();
  init_kontakt();
  clear_attacks();
  udebrief_reset();
  clear_sync_state();
  ClearVELMLog();
  clear_rvypisy();
  reset_autoenemy();
  fogobj_reset_all();
  GameEngineInit();
}

// The script machine (its start, VELMInit, after the engine's).
void reset_script() { script_calls().reset(); }

void reset_ai() { ai_calls().reset(); }

}  // namespace

void reset_game_state() {
  reset_world();
  reset_simulation();
  reset_script();
  reset_ai();
}

}  // namespace simulation
