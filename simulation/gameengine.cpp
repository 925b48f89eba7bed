/*
 * Sets up the mission-independent engine and tears it down again, with g_initialised recording
 * which state it is in. PrepareGameEngine compares the current rules mode with the one
 * InitGameEngine stored, then either keeps the engine or closes it and sets it up anew.
 * GameEngineInit and GameEngineDone form a separate pair, which handles the tick and the
 * crash-report source and leaves g_initialised alone.
 */
#include "simulation/gameengine.h"

#include "foundation/globaldec.h"
#include "foundation/pakhelpers.h"
#include "foundation/serrorlog.h"
#include "simulation/ucontact.h"
#include "simulation/ugame.h"
#include "simulation/ugame_view.h"
#include "simulation/usaves_calls.h"
#include "simulation/uscript_calls.h"
#include "simulation/uwounds_attacks.h"
#include "world/u_fogobj.h"
#include "world/u_map.h"
#include "world/u_msg.h"
#include "world/ugameinit.h"
#include "world/uinfo.h"
#include "world/umikrodata.h"
#include "world/upredicates.h"
#include "world/uview.h"

namespace simulation {

foundation::TUnicodeStringList CounterTexts;

namespace {
bool g_initialised = false;

constexpr std::int32_t kWorkWindowSize = 100;

void report_state(foundation::ErrorLogState& st) { st.tick = tick; }

void load_list(foundation::TUnicodeStringList& list, const char* name) {
  list.Destroyed = false;
  list.LoadFromFile(foundation::GamePakLocalize(name));
}
}  // namespace

bool GameEngineInitialised() { return g_initialised; }

void InitGameEngine() {
  register_simulation_calls();
  world::GameView& view = world::view();
  // Stored at set-up, so that PrepareGameEngine can later tell whether the rules mode has changed.
  world::GameInit_LastMode = world::GameInit_CurrentMode();
  LoadGameOptions();

  view.SetLoadingPhase(kPhaseEngineRules);
  world::read_gameinit();
  saves_calls().read_campaign("Am");
  saves_calls().read_save_tree();

  load_list(CounterTexts, "Texts\\Counters.wri");
  load_list(world::BNames, "Texts\\BNames.wri");
  load_list(world::CharNames, "Texts\\CharName.wri");
  if (foundation::JapMode) {
    load_list(world::CharSurNames, "Texts\\AllSurName.wri");
    load_list(world::CharMaleNames, "Texts\\AllMaleName.wri");
    load_list(world::CharFemaleNames, "Texts\\AllFemaleName.wri");
  }

  view.init_minimap32();
  view.sound_init();
  view.SetLoadingPhase(kPhaseEngineSounds);
  view.init_gr();
  world::mikrodat_init();
  msg_init();
  view.mouse_init();

  // The view rectangle and the memory window get the same size, 100 by 100, at zoom 1.
  world::mvr = world::tmapviewrect{};
  world::mvr.dx = world::mvr.idx = kWorkWindowSize;
  world::mvr.dy = world::mvr.idy = kWorkWindowSize;
  world::mvr.zoom = 1;
  view.create_memwin(kWorkWindowSize, kWorkWindowSize);

  script_calls().init();
  view.draw_load_engineoptions();
  view.draw_init();
  view.InitVybuchy();

  for (std::int32_t side = 0; side <= 8; ++side) {
    world::HoldFreeMode[side] = true;
    world::RunAwayWoundedMode[side] = false;
    world::RunAwayNonCombatMode[side] = false;
    world::RunAwayVehiclesMode[side] = false;
  }
  // Set last: if a step above throws, the flag stays false and the next PrepareGameEngine runs the
  // set-up again.
  g_initialised = true;
}

void CloseGameEngine() {
  if (!g_initialised) return;
  // Cleared before the teardown, so a repeated close returns at once.
  g_initialised = false;
  world::GameView& view = world::view();
  view.sound_close();
  view.draw_close();
  view.mouse_close();
  view.close_gr();
  view.close_minimap32();
  world::free_gameinit();
  CounterTexts.Clear();
  world::BNames.Clear();
  world::CharNames.Clear();
  if (foundation::JapMode) {
    world::CharSurNames.Clear();
    world::CharMaleNames.Clear();
    world::CharFemaleNames.Clear();
  }
  world::MultiDescWri.reset();
  view.CloseVybuchy();
  view.kill_memwin();
}

void PrepareGameEngine() {
  // Both tests are needed: after a set-up that failed, LastMode can already equal the current mode
  // while the engine is not initialised.
  if (g_initialised && world::GameInit_CurrentMode() == world::GameInit_LastMode) return;
  CloseGameEngine();
  InitGameEngine();
}

void GameEngineInit() {
  register_simulation_calls();
  tick = 0;
  UGameInit();
  ucontact_start();
  foundation::AddErrorLogStateSource(&report_state);
}

void GameEngineDone() { foundation::RemoveErrorLogStateSource(&report_state); }

}  // namespace simulation
