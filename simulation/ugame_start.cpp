// The six ways a mission starts, and the match definition dump.
#include <algorithm>
#include <cstdio>
#include <string>

#include "foundation/exception.h"
#include "foundation/pdebug.h"
#include "foundation/urandom.h"
#include "simulation/ugame.h"
#include "simulation/umikrotasks_global.h"
#include "simulation/usaves_calls.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"
#include "world/uinfo.h"
#include "world/uview.h"

namespace simulation {

namespace {

constexpr std::int32_t kRestartHint = 14;

// Format("%s %3d ", [s, n]).
void append_number(std::string& s, std::int32_t n) {
  // Large enough for the longest 32-bit number: 11 characters, two spaces and the terminating
  // zero.
  char buf[16];
  std::snprintf(buf, sizeof buf, " %3d ", n);
  s += buf;
}

void log_multi(const std::string& line) { foundation::DebugLog(foundation::LOG_MULTI2, line); }

}  // namespace

// TickWillBeCleared stays raised from before InitBefore until the mission is ready. The tick is
// reset after the mission has been loaded and before InitGame, which thus starts from the fresh
// tick.
void LoadGame(const std::string& name) {
  TickWillBeCleared = true;
  InitBefore();
  saves_calls().load_mission(name);
  saves_calls().set_mission_files();
  reset_tick_and_context();
  TickClearedAfterLoad();
  InitGame();
  world::view().SetLoadingPhase(kPhaseMissionReady);
  TickWillBeCleared = false;
}

std::string MultiplayerMapFolder(const std::string& map_name) {
  std::string m = map_name;
  // The added backslash lets a bare name survive the cut below: "One" becomes "One\" and gives
  // "One", while "Maps\One" gives "Maps" and "A\B\C" gives "A\B".
  if (m.find('\\') == std::string::npos) m += '\\';
  return m.substr(0, m.rfind('\\'));
}

void StartMultiplayerGame() {
  clear_sync_state();
  if (!world::Multiplayer) throw foundation::Exception("Tak se rozhodni, jestli to je nebo neni multiplayer");
  LoadGame("_Multiplayer\\" + MultiplayerMapFolder(world::MultiDef.MapName));
  DumpMultiDef();
  // Seeded after LoadGame, so that draws made while loading cannot shift the sequence of the
  // match. Only the low 32 bits of the seed are used.
  foundation::init_rand(static_cast<std::int32_t>(static_cast<std::uint32_t>(world::MultiDef.RndSeed)));
  world::ktery_hrac = static_cast<std::uint8_t>(world::MultiDef.YourColor);
  // Looked up with the player number set one line above, so the two assignments must keep their
  // order.
  world::ktery_fog = static_cast<std::uint8_t>(world::side_fog[world::ktery_hrac]);
}

void DumpMultiDef() {
  if (!foundation::LogsEnabled) return;
  const world::TMultiDef& d = world::MultiDef;
  // Colours, teams and the lists inside a team count from 1, while Players and MapParams count
  // from 0.
  for (std::int32_t c = 1; c <= 8; ++c) {
    const world::TMultiColor& col = d.Colors[c];
    std::string s = "MultiDef.Colors[" + std::to_string(c) + "]";
    for (std::int32_t v : {col.Nation, col.Team, col.Position, col.Handicap, col.PlayerCount}) append_number(s, v);
    s += " Players: ";
    for (std::int32_t p = 0; p <= 11; ++p) append_number(s, col.Players[p]);
    log_multi(s);
  }
  for (std::int32_t t = 1; t <= 8; ++t) {
    const world::TMultiTeam& team = d.Teams[t];
    log_multi("SideCount: " + std::to_string(team.SideCount));
    std::string sides, colors;
    for (std::int32_t i = 1; i <= 8; ++i) {
      append_number(sides, team.Sides[i]);
      append_number(colors, team.Colors[i]);
    }
    log_multi(sides);
    log_multi(colors);
  }
  log_multi("END OF DumpMultiDef");
  log_multi("");
  std::string params = "MultiMap.MapParams";
  for (std::int32_t i = 0; i <= 59; ++i) append_number(params, d.MapParams[i]);
  log_multi(params);
}

// Unlike LoadGame, this neither raises TickWillBeCleared nor calls reset_tick_and_context, and it
// passes true to InitGame. The save stays mounted until InitGame is done.
void LoadSavedGame(const std::string& name) {
  InitBefore();
  saves_calls().load_game(name);
  // The two internal save names do not set the flag; loading under other names does.
  if (name != "___tmp" && name != "___interrupt") sejvovano = true;
  InitGame(true);
  world::view().SetLoadingPhase(kPhaseMissionReady);
  saves_calls().unmount_save();
}

std::int32_t CampaignAnswer(std::int32_t answer, std::int32_t nnext) {
  // With three successors an answer of 5 becomes 3, and 0 or a negative answer becomes 1.
  return answer > 0 ? std::min(answer, nnext) : 1;
}

void LoadSavedCampaign(const std::string& fname, std::int32_t answer, bool ForceAnswer) {
  TickWillBeCleared = true;
  saves_calls().read_campaign_of(fname);
  InitBefore();
  const std::int32_t nnext = saves_calls().open_camp_save(fname);
  // A forced answer is used exactly as given and is not recorded. Otherwise the limited answer is
  // stored first, so that the recorded choice matches the mission loaded.
  if (!ForceAnswer) {
    answer = CampaignAnswer(answer, nnext);
    saves_calls().set_campaign_answer(answer);
  }
  saves_calls().load_next_campaign_mission(answer);
  world::view().SetLoadingPhase(kPhaseMissionPrepare);
  reset_tick_and_context();
  TickClearedAfterLoad();
  InitGame();
  world::view().SetLoadingPhase(kPhaseMissionReady);
  TickWillBeCleared = false;
}

void DoOpenCampaignFile(const std::string& name, std::int32_t answer) {
  LoadSavedCampaign(name + ".txt", answer, false);
}

void DoRestart() {
  // A copy is needed, since loading may change mission_name; it serves both as the mission to
  // reload and for the comparison at the end.
  const std::string remembered = world::mission_name;
  std::string save;
  std::int32_t answer = 0;
  if (saves_calls().campaign_position(save, answer))
    DoOpenCampaignFile(save, answer);
  else
    LoadGame(remembered);
  // Replaying a campaign step can lead to a mission with another name, and then the hint is left
  // out.
  if (world::mission_name == remembered) world::Common_Hint(kRestartHint);
}

void DoQuickRestart() {
  // This is one of the names LoadSavedGame exempts, so a quick restart leaves sejvovano as it was.
  if (saves_calls().quicksaved()) LoadSavedGame("___tmp");
  world::Common_Hint(kRestartHint);
}

}  // namespace simulation
