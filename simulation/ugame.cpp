#include "simulation/ugame.h"

#include <array>

#include "platform/fpu.h"
#include "simulation/uefects.h"
#include "simulation/ustrely.h"
#include "simulation/ugame_links.h"
#include "simulation/usaves_calls.h"
#include "simulation/unewcin_auto.h"
#include "simulation/unewcin_clovek.h"
#include "world/u_fogobj.h"
#include "world/u_map.h"
#include "world/u_msg.h"
#include "world/uareasel.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit_game.h"
#include "world/umikrodata.h"
#include "world/umikrodata_grass.h"
#include "world/urefresh.h"
#include "world/utxtmap.h"
#include "world/uview.h"
#include "world/uwind.h"

namespace simulation {

bool DisableVelmTick = false;
std::int16_t music_mute = 1;
bool TickWillBeCleared = false;
bool sejvovano = false;
bool to_edit_mode = false;
std::int32_t info_typ = 0, info_smer = 0;

void DummyProc() {}
void (*UICloseGame)() = DummyProc;
void (*EdCloseGame)() = DummyProc;
void (*EdOpenGame)() = DummyProc;
void (*stop_game)() = DummyProc;
void (*run_game)() = DummyProc;

namespace {

// Campaign short names by mission_campaign.
constexpr std::array<const char*, 5> kCampaignShortNames = {"Mp", "Am", "Ar", "Ru", "Ap"};

// The three briefing texts as dialogue entries and a separator, when the
// first is not empty.
void write_briefing() {
  if (world::MissionBriefing[0].empty()) return;
  for (std::int32_t i = 0; i < 3; ++i) DialogLog(nullptr, world::MissionBriefing[i], lt_Dialog, 0, 0, la_None);
  DialogLog(nullptr, u" ", lt_Dialog, 0, 0, la_Separator);
}

// Solar recharge percentage 1.0 and amount 0.
void reset_solar_recharge() {
  world::solarrechargepercent = 1.0;
  world::solarrechargeamount = 0;
}

}  // namespace

void DoGameTick() {
  GameLinks& L = game_links;
  world::GameView& view = world::view();
  if (tick < 100 && tick % 10 == 1) L.SetGameOptions();
  if (!DisableVelmTick) {
    L.VELM_tick();
    if (!world::stop_action) L.Mc_tick();
  }
  L.reset_search_times();
  if (music_mute > 0) {
    --music_mute;
    if (music_mute == 0) view.MusicTick(true);
  }
  if (L.VELM_thread_stopped()) return;

  if (world::dialogue_skipped && !world::ingame_video && !world::stop_action) world::dialogue_skipped = false;
  if (world::end_of_mission == 0) {
    world::end_of_mission = L.CheckMissionResult();
    if (world::end_of_mission != 0) {
      L.HandleEndOfMission();
      return;
    }
  }

  L.zpracuj_nove_prikazy();

  if (!world::stop_action) {
    ++tick;
    if (tick % 5 == 0) world::regeneruj_travu();
    do_wind();
    view.ProcessCursor();
    L.zpracuj_cinnosti();
    L.zpracuj_miny();
    L.zpracuj_utoky();
    L.zpracuj_umirani();
    L.zpracuj_mrtvoly();
    newcin_tick();
    view.draw_newtick();
    strely_tick();
    L.kontakt_tick();
    L.see_tick();
    view.do_env_sounds();
    L.OdstranMrtvoly();
  }
  world::renew_stale_inside_flags();

  L.ProcessDebugStrings();
  L.DoMultiplayerLog();
  L.DoresChybnyMultiplayerCrc();
}

void SetGameFloatingPointMode() {
  // Doubles are computed in their own precision; rounding to nearest is
  // the mode that nothing in the program changes.
  platform::mask_fpu_exceptions();
}

void InitBefore() {
  GameLinks& L = game_links;
  world::GameView& view = world::view();
  L.init_seeing();
  world::init_side_fog();
  world::init_techs();
  world::init_attitudes();
  world::init_specs();
  L.init_kontakt();
  world::nvlajecek = 0;
  world::nbflags = 0;
  world::bflagsid = 0;
  world::wind_reset();
  view.clear_SELECTMSG();
  fogobj_reset_all();
  view.draw_initbefore();
  strely_init();
  L.clear_campaign_position();
  L.reset_view_centre();
  world::end_of_mission = 0;
  L.create_mission_objectives();
  world::end_the_mission_allowed = false;
  L.clear_attacks();
  view.reset_numbgr();
  view.StopAll();
  view.clear_music_track();
  L.init_mc();
  L.udebrief_reset();
  sejvovano = false;
  write_briefing();
  view.reset_music_class();
  L.PrepareToRun();
}

void reset_tick_and_context() {
  GameLinks& L = game_links;
  tick = 0;
  L.init_kontakt();
  world::view().correct_grass_palette();
  L.init_mc();
  for (std::int32_t i = 1; i <= world::njednotek; ++i)
    if (world::jednotky[i] != nullptr) world::jednotky[i]->macro = 0;
  L.udebrief_reset();
  write_briefing();
  const std::int32_t c = world::mission_campaign;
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
  GameLinks& L = game_links;
  world::GameView& view = world::view();
  view.KQOGLMainDrawClear();
  reset_solar_recharge();
  SetGameFloatingPointMode();
  view.SetLoadingPhase(kPhaseMissionPrepare);
  L.clear_load_requests();

  view.ground_set_image_mode();
  world::NormalizeMvrXY();
  msg_init();
  L.clear_mission_result();
  world::SelectedUnit = nullptr;
  view.clear_selection_count();

  if (world::map != nullptr) world::uprav_mapu_bez_zmeny_vysek();
  if (!from_save) L.init_mikro();
  {
    // The job lists start empty; a loaded game keeps the attitudes of side
    // 0 that its save holds, which the reset to neutral would lose.
    const auto side0 = world::attitudes[0];
    L.init_regjobs();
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
  L.start_debriefing_log();

  L.clear_global_data(true);
  L.clear_global_data(false);
  if (const std::string input = saves_calls().mission_input(); !input.empty()) L.load_global_data(input, false);
  const std::int32_t c = world::mission_campaign;
  if (c >= 1 && c < static_cast<std::int32_t>(kCampaignShortNames.size()))
    L.load_global_data(std::string("Campaigns\\") + kCampaignShortNames[c] + "\\Start.txt", true);

  GameRunning = true;
}

void CloseGame() {
  GameLinks& L = game_links;
  if (world::map == nullptr) {
    // A mission whose description failed before its map still holds the
    // archives it linked.
    L.unmount_mission_paks();
    return;
  }
  world::GameView& view = world::view();
  view.ToLua("FROMKQ_MAP_END();");
  view.ToLua("FROMKQ_WEATHER_SET(0,0,true);");
  if (ReplayPlaying)
    ReplayPlaying = false;
  else
    L.save_replay();

  if (music_mute == 0) music_mute = 1;
  view.StopAll();
  view.clear_music_play();
  GameRunning = false;

  L.CloseVELM();
  view.mouse_destroy_all_structures();
  L.free_game_structures();
  view.destroy_coldefs();
  view.draw_closemap();
  L.clear_global_data(false);
  L.clear_global_data(true);
  view.clear_ground_files();
  L.destroy_unit_identifiers();
  world::ingame_video = false;

  reset_solar_recharge();
  SetGameFloatingPointMode();
  L.reset_autoenemy();
  L.free_mission_objectives();

  L.destroy_mcs();
  view.Close_Map_Sound();
  world::delete_areas();
  UICloseGame();
  view.reset_state_zobr();
  EdCloseGame();

  L.unmount_mission_paks();
  L.clear_rvypisy();
  view.KQOGLMainDrawClear();
}

void UGameInit() {
  DisableVelmTick = false;
  music_mute = 1;  // only the menu music until a game ticks
  TickWillBeCleared = false;
  sejvovano = false;
  to_edit_mode = false;
  info_typ = info_smer = 0;
  UICloseGame = EdCloseGame = EdOpenGame = stop_game = run_game = DummyProc;
}

}  // namespace simulation
