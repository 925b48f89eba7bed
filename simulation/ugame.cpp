/*
 * Runs one simulation step and prepares or tears down the state of a mission around it. A start
 * calls InitBefore, loads its data and finishes with InitGame; DoGameTick then advances the match
 * until CloseGame dismantles it. They share the world's globals and reach scripts, AI, saves and
 * the display through interfaces. The order of calls matters throughout, since the tick's steps
 * must match on every peer.
 */
#include "simulation/ugame.h"

#include <array>

#include "platform/fpu.h"
#include "simulation/uai_calls.h"
#include "simulation/ucontact.h"
#include "simulation/ucrc.h"
#include "simulation/uefects.h"
#include "simulation/ugame_removal.h"
#include "simulation/ugame_result.h"
#include "simulation/ugame_view.h"
#include "simulation/umikro_activity.h"
#include "simulation/umikroactions_charges.h"
#include "simulation/umikrotasks_global.h"
#include "simulation/ureplay.h"
#include "simulation/uscript_calls.h"
#include "simulation/ustrely.h"
#include "simulation/usaves_calls.h"
#include "simulation/unewcin_auto.h"
#include "simulation/unewcin_clovek.h"
#include "simulation/uwounds.h"
#include "simulation/uwounds_attacks.h"
#include "simulation/uwounds_dying.h"
#include "world/u_fogobj.h"
#include "world/u_map.h"
#include "world/u_msg.h"
#include "world/uareasel.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/udebrief.h"
#include "world/udestroy.h"
#include "world/ugameinit_game.h"
#include "world/umikrodata.h"
#include "world/umikrodata_grass.h"
#include "world/urefresh.h"
#include "world/usight.h"
#include "world/utxtmap.h"
#include "world/uview.h"
#include "world/uwind.h"
#include "world/velmresults.h"

namespace simulation {

bool DisableVelmTick = false;
std::int16_t music_mute = 1;
bool TickWillBeCleared = false;
bool sejvovano = false;
bool to_edit_mode = false;
std::int32_t info_typ = 0, info_smer = 0;

void DummyProc() {}
void (*UICloseGame)() = DummyProc;

namespace {

// Campaign short names by mission_campaign.
constexpr std::array<const char*, 5> kCampaignShortNames = {"Mp", "Am", "Ar", "Ru", "Ap"};

// The three briefing texts as dialogue entries and a separator, when the
// first is not empty.
void write_briefing() {
  // An empty first text suppresses the other two as well, even if they hold something.
  if (world::MissionBriefing[0].empty()) return;
  for (std::int32_t i = 0; i < 3; ++i) DialogLog(nullptr, world::MissionBriefing[i], lt_Dialog, 0, 0, la_None);
  DialogLog(nullptr, u" ", lt_Dialog, 0, 0, la_Separator);
}

// Solar recharge percentage 1.0 and amount 0.
void reset_solar_recharge() {
  // Called at both ends of a mission, so a changed value does not carry over into the next one.
  world::solarrechargepercent = 1.0;
  world::solarrechargeamount = 0;
}

}  // namespace

void DoGameTick() {
  world::GameView& view = world::view();
  // This tests the number left by the previous call, before the increment below: from tick 0, the
  // second unfrozen call is the first to see 1. While stop_action holds the number still, a
  // matching tick repeats the call.
  if (tick < 100 && tick % 10 == 1) SetGameOptions();
  if (!DisableVelmTick) {
    script_calls().tick();
    if (!world::stop_action) ai_calls().tick();
  }
  reset_search_times();
  if (music_mute > 0) {
    --music_mute;
    if (music_mute == 0) view.MusicTick(true);
  }
  // Leaving here skips the orders and the checksum log as well as the simulation, but the music
  // countdown above has already run.
  if (script_calls().thread_stopped()) return;

  if (world::dialogue_skipped && !world::ingame_video && !world::stop_action) world::dialogue_skipped = false;
  // Checked only while no result is set. The tick that finds one returns before its orders are
  // read; later ticks pass over this block and run on.
  if (world::end_of_mission == 0) {
    world::end_of_mission = CheckMissionResult();
    if (world::end_of_mission != 0) {
      HandleEndOfMission();
      return;
    }
  }

  zpracuj_nove_prikazy();

  // Read anew after the script and the orders, so a change they make to the flag counts in this
  // same tick.
  if (!world::stop_action) {
    // Raised before the other steps so that all of them, and the log at the end, see the same new
    // number; going from 4 to 5 regrows grass.
    ++tick;
    if (tick % 5 == 0) world::regeneruj_travu();
    do_wind();
    view.ProcessCursor();
    zpracuj_cinnosti();
    zpracuj_miny();
    zpracuj_utoky();
    zpracuj_umirani();
    zpracuj_mrtvoly();
    newcin_tick();
    view.draw_newtick();
    strely_tick();
    kontakt_tick();
    see_tick();
    view.do_env_sounds();
    OdstranMrtvoly();
  }
  world::renew_stale_inside_flags();

  ProcessDebugStrings();
  // The checksum must follow every step that changes the game. A change made after it would go
  // unreported until a later checksum.
  DoMultiplayerLog();
  DoresChybnyMultiplayerCrc();
}

void SetGameFloatingPointMode() {
  // Doubles are computed in their own precision; rounding to nearest is
  // the mode that nothing in the program changes.
  platform::mask_fpu_exceptions();
}

// Must run before a start routine loads its data, because the resets would wipe what was loaded.
// It does not set tick or GameRunning itself.
void InitBefore() {
  world::GameView& view = world::view();
  init_seeing();
  world::init_side_fog();
  world::init_techs();
  world::init_attitudes();
  world::init_specs();
  init_kontakt();
  world::nvlajecek = 0;
  world::nbflags = 0;
  world::bflagsid = 0;
  world::wind_reset();
  view.clear_SELECTMSG();
  fogobj_reset_all();
  view.draw_initbefore();
  strely_init();
  saves_calls().clear_campaign_position();
  reset_view_centre();
  world::end_of_mission = 0;
  script_calls().create_mission_objectives();
  world::end_the_mission_allowed = false;
  clear_attacks();
  view.reset_numbgr();
  view.StopAll();
  view.clear_music_track();
  ai_calls().init_commanders();
  udebrief_reset();
  sejvovano = false;
  write_briefing();
  view.reset_music_class();
  script_calls().prepare_to_run();
}

void reset_tick_and_context() {
  tick = 0;
  init_kontakt();
  world::view().correct_grass_palette();
  ai_calls().init_commanders();
  // Unit slots run from 1 to njednotek inclusive and may be empty, hence the null test.
  for (std::int32_t i = 1; i <= world::njednotek; ++i)
    if (world::jednotky[i] != nullptr) world::jednotky[i]->macro = 0;
  udebrief_reset();
  write_briefing();
  const std::int32_t c = world::mission_campaign;
  // Only campaigns 1 to 3 pass their own number: 2 gives 2, while 4 gives 0.
  world::view().set_music_nat(c >= 1 && c <= 3 ? c : 0);
}

void TickClearedAfterLoad() {
  world::GameView& view = world::view();
  strely_init();
  view.vybuch_clear();
  view.lapser_clear();
  view.laser_clear();
}

void InitGame(bool from_save) {
  world::GameView& view = world::view();
  view.KQOGLMainDrawClear();
  reset_solar_recharge();
  SetGameFloatingPointMode();
  view.SetLoadingPhase(kPhaseMissionPrepare);
  saves_calls().clear_load_requests();

  view.ground_set_image_mode();
  world::NormalizeMvrXY();
  msg_init();
  script::clear_mission_result();
  world::SelectedUnit = nullptr;
  view.clear_selection_count();

  // The map may be absent here, so the steps that work on it are guarded and the rest still runs.
  if (world::map != nullptr) world::uprav_mapu_bez_zmeny_vysek();
  if (!from_save) init_mikro();
  {
    // The job lists start empty; a loaded game keeps the attitudes of side
    // 0 that its save holds, which the reset to neutral would lose.
    const auto side0 = world::attitudes[0];
    ai_calls().init_jobs();
    if (from_save) world::attitudes[0] = side0;
  }
  view.mouse_prepare();
  if (world::map != nullptr) {
    world::nastav_vsechno();
    world::nastav_infocisla(info_typ, info_smer);
  }
  view.reset_minimap32();
  view.draw_initmap();
  view.draw_repaint();
  view.init_map_sound();
  // Also after a load: it names the sides the checksum counts.
  start_debriefing_log();

  // Both sets of script globals are emptied before either is filled; clearing after a load would
  // lose the data just read.
  script_calls().clear_global_data(true);
  script_calls().clear_global_data(false);
  if (const std::string input = saves_calls().mission_input(); !input.empty()) script_calls().load_global_data(input, false);
  const std::int32_t c = world::mission_campaign;
  // Campaign 0 has a name in the table but loads no start file, and numbers past the table are
  // skipped. Campaign 2 reads Campaigns\Ar\Start.txt.
  if (c >= 1 && c < static_cast<std::int32_t>(kCampaignShortNames.size()))
    script_calls().load_global_data(std::string("Campaigns\\") + kCampaignShortNames[c] + "\\Start.txt", true);

  // Set last, once all the preparation above is done.
  GameRunning = true;
}

void CloseGame() {
  if (world::map == nullptr) {
    // A mission whose description failed before its map still holds the
    // archives it linked.
    saves_calls().unmount_mission_paks();
    return;
  }
  world::GameView& view = world::view();
  view.ToLua("FROMKQ_MAP_END();");
  view.ToLua("FROMKQ_WEATHER_SET(0,0,true);");
  // A mission that was itself a replay only drops the flag; a played one is saved before its
  // structures are destroyed.
  if (ReplayPlaying)
    ReplayPlaying = false;
  else
    ReplaySave();

  // At 0 the tick's countdown stands still and would never restart the music, so 1 makes the next
  // mission's first tick do it. A longer wait is left as it is.
  if (music_mute == 0) music_mute = 1;
  view.StopAll();
  view.clear_music_play();
  GameRunning = false;

  script_calls().close();
  view.mouse_destroy_all_structures();
  world::destroy_game_structures();
  view.destroy_coldefs();
  view.draw_closemap();
  script_calls().clear_global_data(false);
  script_calls().clear_global_data(true);
  view.clear_ground_files();
  script_calls().destroy_unit_identifiers();
  world::ingame_video = false;

  reset_solar_recharge();
  SetGameFloatingPointMode();
  reset_autoenemy();
  script_calls().free_mission_objectives();

  ai_calls().destroy_commanders();
  view.Close_Map_Sound();
  world::delete_areas();
  // The hook runs after the game structures, commanders and areas are destroyed, so a routine
  // installed here must not use them.
  UICloseGame();
  view.reset_state_zobr();

  saves_calls().unmount_mission_paks();
  clear_rvypisy();
  view.KQOGLMainDrawClear();
}

void UGameInit() {
  DisableVelmTick = false;
  music_mute = 1;  // only the menu music until a game ticks
  TickWillBeCleared = false;
  sejvovano = false;
  to_edit_mode = false;
  info_typ = info_smer = 0;
  // A front end has to install its hook after this call, which puts the empty routine back;
  // CloseGame calls the pointer without a null test.
  UICloseGame = DummyProc;
}

}  // namespace simulation
