// The calls of the game tick and of the mission start and close routines
// into the parts of the system that they drive but that live elsewhere:
// the script machine, the AI commanders, the unit activity cycle, combat,
// sight, the saves and campaign code, drawing, sound and the interface.
//
// Every such call goes through the one table `game_links`.  An entry whose
// routine exists points at it; the others start as a neutral routine (does
// nothing, answers 0, false or an empty text), so the tick and the start
// routines run, in their full order, with whatever parts exist.  Tests
// replace entries; reset_game_links puts every entry back to its start.
// Calls into parts that are older than the tick (the world model, the order
// queue, the random streams, the logs) do not go through this table.
//
// Each entry names the routine of the owning subsystem that it stands for.
#pragma once

#include <cstdint>
#include <string>

#include "ai/umc.h"
#include "ai/umcdata.h"
#include "simulation/uactivity.h"
#include "simulation/uattacks.h"
#include "simulation/uwounds.h"
#include "simulation/ucharges.h"
#include "simulation/ucontact.h"
#include "simulation/ucrc.h"
#include "simulation/udying.h"
#include "simulation/uglobalorders.h"
#include "simulation/uremoval.h"
#include "simulation/ureplay.h"
#include "simulation/uresult.h"
#include "simulation/udebrief.h"
#include "simulation/usight.h"

namespace simulation {

namespace links_default {
inline void none() {}
inline void none_b(bool) {}
inline void none_i(std::int32_t) {}
inline void none_s(const std::string&) {}
inline void none_ii(std::int32_t, std::int32_t) {}
inline void none_sb(const std::string&, bool) {}
inline bool no() { return false; }
inline bool no_s(const std::string&) { return false; }
inline std::int32_t zero() { return 0; }
inline std::int32_t zero_s(const std::string&) { return 0; }
inline std::string empty() { return {}; }
inline std::u16string empty_w(std::int32_t) { return {}; }
}  // namespace links_default

struct GameLinks {
  using V = void (*)();

  // ---- The game tick ------------------------------------------------------------
  V SetGameOptions = links_default::none;             // gameplay options re-applied
  V VELM_tick = links_default::none;                  // script triggers and threads
  V Mc_tick = &ai::Mc_tick;                    // AI commanders
  // The mission editor's script debugger holds a stopped script thread.
  bool (*VELM_thread_stopped)() = links_default::no;
  V reset_search_times = &simulation::reset_search_times;         // time_search, time_searchinit := 0
  void (*MusicTick)(bool force) = links_default::none_b;
  std::int32_t (*CheckMissionResult)() = &simulation::CheckMissionResult;
  V HandleEndOfMission = &simulation::HandleEndOfMission;
  V zpracuj_nove_prikazy = &simulation::zpracuj_nove_prikazy;       // the due order messages interpreted
  V do_wind = links_default::none;
  V ProcessCursor = links_default::none;
  V zpracuj_cinnosti = &simulation::zpracuj_cinnosti;           // unit activities
  V zpracuj_miny = &simulation::zpracuj_miny;           // charges counted down, set off
  V zpracuj_utoky = &simulation::zpracuj_utoky;
  V zpracuj_umirani = &simulation::zpracuj_umirani;
  V zpracuj_mrtvoly = &simulation::zpracuj_mrtvoly;
  V draw_newtick = links_default::none;
  V kontakt_tick = &simulation::kontakt_tick;         // battle contact
  V see_tick = &simulation::see_tick;                  // timed sight areas
  V do_env_sounds = links_default::none;
  V OdstranMrtvoly = &simulation::OdstranMrtvoly;             // destroyed units leave the map
  V ProcessDebugStrings = &simulation::ProcessDebugStrings;        // on-screen script texts
  V DoMultiplayerLog = &simulation::DoMultiplayerLog;           // synchronisation log
  V DoresChybnyMultiplayerCrc = &simulation::DoresChybnyMultiplayerCrc;  // pending checksum mismatch

  // ---- Engine set-up and close ------------------------------------------------------
  V LoadGameOptions = links_default::none;
  // The front-end's loading screen: SetLoadingPhase(phase, nil).
  void (*SetLoadingPhase)(std::int32_t phase) = links_default::none_i;
  void (*read_campaign)(const std::string& short_name) = links_default::none_s;
  V read_save_tree = links_default::none;
  V init_minimap32 = links_default::none;
  V close_minimap32 = links_default::none;
  V sound_init = links_default::none;
  V sound_close = links_default::none;
  V init_gr = links_default::none;
  V close_gr = links_default::none;
  V mouse_init = links_default::none;
  V mouse_close = links_default::none;
  void (*create_memwin)(std::int32_t w, std::int32_t h) = links_default::none_ii;  // `win`
  V kill_memwin = links_default::none;
  V InitVELM = links_default::none;
  V draw_load_engineoptions = links_default::none;
  V draw_init = links_default::none;
  V draw_close = links_default::none;
  V InitVybuchy = links_default::none;
  V CloseVybuchy = links_default::none;

  // ---- Mission start ------------------------------------------------------------------
  V init_seeing = &simulation::init_seeing;           // sight areas freed
  V init_kontakt = &simulation::init_kontakt;         // battle contact reset
  V clear_SELECTMSG = links_default::none;
  V draw_initbefore = links_default::none;
  // current_camp_save, current_input and current_output cleared.
  V clear_campaign_position = links_default::none;
  // center_on_x, center_on_y := -1, center_on_unit := 0.
  V reset_view_centre = links_default::none;
  // New empty MissionObjectives and MissionObjectivesSource.
  V create_mission_objectives = links_default::none;
  V clear_attacks = &simulation::clear_attacks;              // the attack list `utoky` emptied
  V reset_numbgr = links_default::none;
  V StopAll = links_default::none;                    // Sound.StopAll
  V clear_music_track = links_default::none;          // LastTrack, MusicID := 0
  V init_mc = &ai::init_mc;
  // The debriefing records and the dialogue log (InitDialogsLog) reset.
  V reset_debriefing = &simulation::reset_debriefing;
  // MissionBriefing[i], i 0..2, of the loaded mission.
  std::u16string (*MissionBriefing)(std::int32_t i) = links_default::empty_w;
  // music_nat, music_class, music_class_act := 0; StopMusic when
  // music_class_play is not 0, then 0; music_err_time := 0.
  V reset_music_class = links_default::none;
  V PrepareToRun = links_default::none;
  V correct_grass_palette = links_default::none;      // after loading
  void (*set_music_nat)(std::int32_t nation) = links_default::none_i;

  V strely_init = links_default::none;
  V vybuch_clear = links_default::none;
  V lapser_clear = links_default::none;
  V laser_clear = links_default::none;

  // load_mission(name, true).
  void (*load_mission)(const std::string& name) = links_default::none_s;
  // After load_mission: the carried-over campaign data (tmp_global_data_saved,
  // the pending campaign save, mission_subcampaign) or the mission's own
  // working input and output files set current_input and current_output.
  V set_mission_files = links_default::none;
  // The synchronisation state of a match cleared: chybnymultiplayercrc,
  // mcrc, SyncLostCount, SyncLostChance, SyncLostTick -1, DebugLogsDumped.
  V clear_sync_state = &simulation::clear_sync_state;
  // Mounts the save's archive when the profile holds one, restores the game
  // (load_game), sets mission_subcampaign from a current campaign save.
  void (*load_game)(const std::string& name) = links_default::none_s;
  V unmount_save = links_default::none;               // the archive mounted by load_game
  // Reads the campaign of a campaign-save file name when it is not the
  // loaded one (akt_camp := its first two characters).
  void (*read_campaign_of)(const std::string& fname) = links_default::none_s;
  // current_camp_save := the record of fname; current_input from its
  // predecessor or the campaign's Start.txt; current_output cleared.
  // Answers the saved mission's branch count nnext.
  std::int32_t (*open_camp_save)(const std::string& fname) = links_default::zero_s;
  void (*set_current_answer)(std::int32_t answer) = links_default::none_i;
  // GetNextMissionNum of current_camp_save and the answer; that mission
  // ("__" + akt_camp + "\" + its map) loaded, mission_subcampaign set.
  void (*load_next_campaign_mission)(std::int32_t answer) = links_default::none_i;
  std::string (*mission_name)() = links_default::empty;
  // The fname of current_camp_save, empty without one.
  std::string (*current_camp_save_fname)() = links_default::empty;
  std::int32_t (*current_answer)() = links_default::zero;
  bool (*was_quicksaved)() = links_default::no;

  V KQOGLMainDrawClear = links_default::none;         // full clear of the main drawing
  V reset_solar_recharge = links_default::none;       // percentage 1.0, amount 0
  // The pending map change request, tmp_global_data_saved and
  // ignore_reading_beyond_end_of_file cleared.
  V clear_load_requests = links_default::none;
  V ground_set_image_mode = links_default::none;      // image mode when ground_bmp_file is set
  V clear_mission_result = links_default::none;       // mission_result := 0
  V clear_selection_count = links_default::none;
  V init_mikro = &simulation::init_mikro;
  V init_regjobs = &ai::init_regjobs;
  V mouse_prepare = links_default::none;
  V nastav_infocisla = links_default::none;           // with info_typ and info_smer
  V reset_minimap32 = links_default::none;
  V draw_initmap = links_default::none;
  V draw_repaint = links_default::none;
  V init_map_sound = links_default::none;
  V start_debriefing_log = &simulation::start_debriefing_log;
  void (*clear_global_data)(bool kind) = links_default::none_b;
  void (*load_global_data)(const std::string& file, bool campaign) = links_default::none_sb;
  std::string (*current_input)() = links_default::empty;

  // ---- Mission close --------------------------------------------------------------------
  // TLUA.ToLua of the game's Lua state.
  void (*ToLua)(const std::string& text) = links_default::none_s;
  V save_replay = &simulation::ReplaySave;                // the recorded replay saved
  V clear_music_play = links_default::none;           // MusicID, music_class_play := 0
  V CloseVELM = links_default::none;
  V mouse_destroy_all_structures = links_default::none;
  // The units and the map freed (the world's game structures).
  V free_game_structures = links_default::none;
  V destroy_coldefs = links_default::none;
  V draw_closemap = links_default::none;
  V clear_ground_files = links_default::none;         // ground_bmp_file, water_image_bin_file
  V destroy_unit_identifiers = links_default::none;
  V reset_autoenemy = &simulation::reset_autoenemy;            // autoenemy := true
  // MissionObjectives freed; the parameters attached to MissionObjectivesSource
  // disposed of, the list cleared and freed.
  V free_mission_objectives = links_default::none;
  V destroy_mcs = &ai::destroy_mcs;
  V Close_Map_Sound = links_default::none;
  V reset_state_zobr = links_default::none;
  // ReqPak1 unmounted and removed from the sound archives, ReqPak2
  // unmounted, both names cleared.
  V unmount_mission_paks = links_default::none;
  V clear_rvypisy = &simulation::clear_rvypisy;              // the 15 on-screen script texts
};

extern GameLinks game_links;

// Every entry back to its neutral routine.
void reset_game_links();

}  // namespace simulation
