// The schedule of the game tick and of the mission start and close routines
// (simulation/ugame.h, simulation/gameengine.h): their steps in the game
// core, in order, each pointing at the routine that does it.  The routines
// of the script machine are reached through ScriptCalls
// (simulation/uscript_calls.h), those of the saves and the campaign through
// SavesCalls (simulation/usaves_calls.h).  What the routines tell the presentation
// goes straight to world::GameView and is not listed here.
//
// Tests replace entries to watch the order of the steps or to stand in for
// the loading of a mission; reset_game_links puts every entry back.
#pragma once

#include <cstdint>
#include <string>

#include "simulation/uai_calls.h"
#include "simulation/ucontact.h"
#include "simulation/ucrc.h"
#include "simulation/ugame_removal.h"
#include "simulation/ugame_result.h"
#include "simulation/ugame_view.h"
#include "simulation/umikro_activity.h"
#include "simulation/umikroactions_charges.h"
#include "simulation/umikrotasks_global.h"
#include "simulation/ureplay.h"
#include "simulation/usaves_calls.h"
#include "simulation/uscript_calls.h"
#include "simulation/uwounds.h"
#include "simulation/uwounds_attacks.h"
#include "simulation/uwounds_dying.h"
#include "world/udebrief.h"
#include "world/udestroy.h"
#include "world/usight.h"
#include "world/velmresults.h"

namespace simulation {

struct GameLinks {
  using V = void (*)();

  // ---- The game tick ------------------------------------------------------------
  V SetGameOptions = &simulation::SetGameOptions;  // gameplay options re-applied
  V VELM_tick = [] { script_calls().tick(); };   // script triggers and threads
  V Mc_tick = [] { ai_calls().tick(); };           // AI commanders
  // The mission editor's script debugger holds a stopped script thread.
  bool (*VELM_thread_stopped)() = [] { return script_calls().thread_stopped(); };
  V reset_search_times = &simulation::reset_search_times;  // time_search, time_searchinit = 0
  std::int32_t (*CheckMissionResult)() = &simulation::CheckMissionResult;
  V HandleEndOfMission = &simulation::HandleEndOfMission;
  V zpracuj_nove_prikazy = &simulation::zpracuj_nove_prikazy;  // the due order messages interpreted
  V zpracuj_cinnosti = &simulation::zpracuj_cinnosti;          // unit activities
  V zpracuj_miny = &simulation::zpracuj_miny;                  // charges counted down, set off
  V zpracuj_utoky = &simulation::zpracuj_utoky;
  V zpracuj_umirani = &simulation::zpracuj_umirani;
  V zpracuj_mrtvoly = &simulation::zpracuj_mrtvoly;
  V kontakt_tick = &simulation::kontakt_tick;  // battle contact
  V see_tick = &simulation::see_tick;          // timed sight areas
  V OdstranMrtvoly = &simulation::OdstranMrtvoly;                        // destroyed units leave the map
  V ProcessDebugStrings = &simulation::ProcessDebugStrings;              // on-screen script texts
  V DoMultiplayerLog = &simulation::DoMultiplayerLog;                    // synchronisation log
  V DoresChybnyMultiplayerCrc = &simulation::DoresChybnyMultiplayerCrc;  // pending checksum mismatch

  // ---- Engine set-up --------------------------------------------------------------
  V LoadGameOptions = &simulation::LoadGameOptions;
  void (*read_campaign)(const std::string& short_name) = [](const std::string& n) { saves_calls().read_campaign(n); };
  saves::tcampsave* (*read_save_tree)() = [] { return saves_calls().read_save_tree(); };
  V InitVELM = [] { script_calls().init(); };

  // ---- Mission start: InitBefore and reset_tick_and_context ----------------------------
  V init_seeing = &simulation::init_seeing;    // sight areas freed
  V init_kontakt = &simulation::init_kontakt;  // battle contact reset
  V clear_campaign_position = [] { saves_calls().clear_campaign_position(); };
  V reset_view_centre = &simulation::reset_view_centre;
  V create_mission_objectives = [] { script_calls().create_mission_objectives(); };
  V clear_attacks = &simulation::clear_attacks;  // the attack list `utoky` emptied
  V init_mc = [] { ai_calls().init_commanders(); };
  // The debriefing records and the dialogue log reset.
  V udebrief_reset = &simulation::udebrief_reset;
  V PrepareToRun = [] { script_calls().prepare_to_run(); };

  // ---- The start routines ------------------------------------------------------------
  void (*load_mission)(const std::string& name) = [](const std::string& n) { saves_calls().load_mission(n); };
  V set_mission_files = [] { saves_calls().set_mission_files(); };
  V clear_sync_state = &simulation::clear_sync_state;  // before a match
  void (*load_game)(const std::string& name) = [](const std::string& n) { saves_calls().load_game(n); };
  V unmount_save = [] { saves_calls().unmount_save(); };
  void (*read_campaign_of)(const std::string& fname) = [](const std::string& f) { saves_calls().read_campaign_of(f); };
  std::int32_t (*open_camp_save)(const std::string& fname) = [](const std::string& f) {
    return saves_calls().open_camp_save(f);
  };
  void (*load_next_campaign_mission)(std::int32_t answer) = [](std::int32_t a) {
    saves_calls().load_next_campaign_mission(a);
  };

  // ---- InitGame ---------------------------------------------------------------------------
  V clear_load_requests = [] { saves_calls().clear_load_requests(); };
  V clear_mission_result = &script::clear_mission_result;
  V init_mikro = &simulation::init_mikro;
  V init_regjobs = [] { ai_calls().init_jobs(); };
  V start_debriefing_log = &simulation::start_debriefing_log;
  void (*clear_global_data)(bool start) = [](bool s) { script_calls().clear_global_data(s); };
  void (*load_global_data)(const std::string& file, bool start) = [](const std::string& f, bool s) {
    script_calls().load_global_data(f, s);
  };

  // ---- Mission close ------------------------------------------------------------------------
  V save_replay = &simulation::ReplaySave;  // the recorded replay saved
  V CloseVELM = [] { script_calls().close(); };
  // The units, crates, corpses, environment objects, flags and the map freed.
  V free_game_structures = &world::destroy_game_structures;
  V destroy_unit_identifiers = [] { script_calls().destroy_unit_identifiers(); };
  V reset_autoenemy = &simulation::reset_autoenemy;  // autoenemy = true
  V free_mission_objectives = [] { script_calls().free_mission_objectives(); };
  V destroy_mcs = [] { ai_calls().destroy_commanders(); };
  V unmount_mission_paks = [] { saves_calls().unmount_mission_paks(); };
  V clear_rvypisy = &simulation::clear_rvypisy;  // the 15 on-screen script texts
};

extern GameLinks game_links;

// Every entry back to its routine.
void reset_game_links();

}  // namespace simulation
