/*
 * Answers script questions about the match from MultiDef and forwards defeat lines and
 * achievements to the game view. Queries either walk the records below player_count or resolve a
 * side to its first record with first_of_side and read a field there. Teams are compared with
 * local_team, which is 0 when there is no local record. Scores and kill counters sit in separate
 * per-side tables. Routines that call the view test UseEditor first, so the editor does not reach
 * it from here.
 */
#include "script/velmfce_multiplayer.h"

#include <algorithm>
#include <set>

#include "foundation/globaldec.h"
#include "foundation/sluastrhelper.h"
#include "foundation/text.h"
#include "script/velmfunctions.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"
#include "world/uview.h"

namespace script {

namespace {

using world::MultiDef;
using world::TMultiPlayer;

// Clamping keeps loops inside records 0..11 even if the stored count is negative or above 12.
std::int32_t player_count() { return std::clamp<std::int32_t>(MultiDef.PlayerCount, 0, 12); }

// Null when PlayersMyPos is outside 0..11, so callers must test the pointer. The position is not
// compared with PlayerCount.
const TMultiPlayer* local_player() {
  const std::int32_t me = MultiDef.PlayersMyPos;
  return me >= 0 && me <= 11 ? &MultiDef.Players[me] : nullptr;
}

std::int32_t local_team() {
  const TMultiPlayer* me = local_player();
  return me != nullptr ? me->Team : 0;
}

// The players other than the local one that pass the test.
template <class Test>
std::int32_t count_others(Test test) {
  std::int32_t n = 0;
  // The local record is skipped by position, not by side or team, so another player sharing the
  // local side is still counted.
  for (std::int32_t k = 0; k < player_count(); ++k)
    if (k != MultiDef.PlayersMyPos && test(MultiDef.Players[k])) ++n;
  return n;
}

// Requires both: a spectator does not count even while marked alive.
bool active(const TMultiPlayer& p) { return p.Alive && !p.IsSpec; }

// The record index of the first player of the side, -1 for none.
std::int32_t first_of_side(std::int32_t side) {
  // Several players may share a side; the lowest record speaks for it in the flag, number and sex
  // queries.
  for (std::int32_t k = 0; k < player_count(); ++k)
    if (MultiDef.Players[k].Color == side) return k;
  return -1;
}

// A flag of the first player of the side; false for none and outside
// multiplayer.
template <class Flag>
bool side_flag(std::int32_t side, Flag flag) {
  // Outside multiplayer the records are not consulted at all, so the spectator, computer and
  // dedicated queries answer false.
  if (!world::Multiplayer) return false;
  const std::int32_t k = first_of_side(side);
  return k >= 0 && flag(MultiDef.Players[k]);
}

void SetMultiScore(std::int32_t side, std::int32_t score) {
  if (side >= 1 && side <= 8) world::Multiplayer_score[side] = score;
}

void GetMultiScore(tvalue& result, std::int32_t side) {
  // For a side outside 1..8 the result is not written, so it keeps what the caller put there.
  if (side >= 1 && side <= 8) set_int(result, world::Multiplayer_score[side]);
}

std::int32_t GetHumansKilled(std::int32_t side) {
  // Side 0 is valid here, unlike in the score table; -1 marks a bad side because 0 is a real
  // count.
  return side >= 0 && side <= 8 ? foundation::HumansKilled[std::size_t(side)] : -1;
}

bool IAmServer() { return foundation::UseEditor || world::view().IAMServer(); }

bool IAmSpec() {
  if (foundation::UseEditor) return false;
  const TMultiPlayer* me = local_player();
  return me != nullptr && me->IsSpec;
}

std::int32_t EnemyCount() {
  // The local player needs no exclusion by position: his team equals team, so the comparison drops
  // him. FriendsCount looks for equal teams and therefore has to go through count_others.
  const std::int32_t team = local_team();
  std::int32_t n = 0;
  for (std::int32_t k = 0; k < player_count(); ++k) {
    const TMultiPlayer& p = MultiDef.Players[k];
    if (p.Team != team && active(p)) ++n;
  }
  return n;
}

std::int32_t FriendsCount() {
  const std::int32_t team = local_team();
  return count_others([team](const TMultiPlayer& p) { return p.Team == team && active(p); });
}

std::int32_t TeamsCount() {
  const std::int32_t team = local_team();
  // The set collapses team mates: others on teams 2, 2 and 5 give 2. Dead players still count,
  // unlike in EnemyCount, and teams outside 1..8 are left out.
  std::set<std::int32_t> teams;
  for (std::int32_t k = 0; k < player_count(); ++k) {
    const TMultiPlayer& p = MultiDef.Players[k];
    if (!p.IsSpec && p.Team != team && p.Team >= 1 && p.Team <= 8) teams.insert(p.Team);
  }
  return std::int32_t(teams.size());
}

std::int32_t GetPlayerSideNum(std::int32_t side) {
  if (!world::Multiplayer) return side;
  const std::int32_t k = first_of_side(side);
  // Turns the record index into a number from 1: a side first found at record 2 answers 3. A side
  // nobody plays answers 1, the same as record 0, so the result does not show whether the side is
  // taken.
  return k >= 0 ? k + 1 : 1;
}

std::int32_t GetPlayerSex(std::int32_t side) {
  if (!world::Multiplayer) return 0;
  const std::int32_t k = first_of_side(side);
  // The stored value is shifted by one so that 0 stays free for "no such player" and for single
  // player.
  return k >= 0 ? std::int32_t(MultiDef.Players[k].AvatarSex) + 1 : 0;
}

void LooseMessage() {
  if (foundation::UseEditor) return;
  const TMultiPlayer* me = local_player();
  // Spectators send nothing, as they had no part to lose.
  if (me != nullptr && !me->IsSpec) world::view().SendChatMsg2(defeat_line(me->Name.str()));
}

void CompLooseMessage(std::int32_t player) {
  // The index is checked against the 12 records rather than player_count. Only computer players
  // are announced here; a human's own line comes from LooseMessage.
  if (foundation::UseEditor || player < 0 || player > 11) return;
  const TMultiPlayer& p = MultiDef.Players[player];
  if (p.IsComp) world::view().SendChatMsg2(defeat_line(p.Name.str()));
}

// Conversion to UTF-8 comes before quoting, so the brackets enclose the bytes Lua will receive. A
// name containing quotes or brackets stays a string and cannot end the call early.
std::string lua_name(const std::string& name) { return foundation::LuaLongString(foundation::cp1252_to_utf8(name)); }

void SetAchievement(const std::string& name) {
  if (foundation::UseEditor) return;
  world::GameView& view = world::view();
  // The interface callback runs in mods too, while the achievement manager is told only when no
  // mod is in use. SetAchievementEX reaches just the callback.
  view.ToLua("FROMKQ_SETACHIEVEMENT(" + lua_name(name) + ")");
  if (!foundation::UseMod) view.AchManager_SetAchievement(name);
}

void SetAchievementEX(const std::string& name, std::int32_t progress) {
  if (foundation::UseEditor) return;
  world::view().ToLua("FROMKQ_SETACHIEVEMENTEX(" + lua_name(name) + "," + std::to_string(progress) + ")");
}

}  // namespace

std::string defeat_line(const std::string& name) { return "Player " + name + " was defeated"; }

// Routines are bound by number, so each number must agree with the built-in table. The lambdas
// capture nothing, and they also fix the result type that the script sees.
void register_multiplayer_builtins() {
  set_velm_routine(506, [](tvalue&, tvelm_args& a) { SetMultiScore(a.i[0], a.i[1]); });
  set_velm_routine(507, [](tvalue& r, tvelm_args& a) { GetMultiScore(r, a.i[0]); });
  set_velm_routine(508, [](tvalue&, tvelm_args&) { world::Multiplayer_score.fill(0); });
  set_velm_routine(515, [](tvalue& r, tvelm_args& a) { set_int(r, GetHumansKilled(a.i[0])); });
  set_velm_routine(516, [](tvalue&, tvelm_args&) { foundation::HumansKilled.fill(0); });
  set_velm_routine(518, [](tvalue& r, tvelm_args&) { set_bool(r, IAmServer()); });
  set_velm_routine(519, [](tvalue& r, tvelm_args&) { set_int(r, count_others(active)); });
  set_velm_routine(521, [](tvalue&, tvelm_args&) { LooseMessage(); });
  set_velm_routine(522, [](tvalue& r, tvelm_args&) { set_int(r, EnemyCount()); });
  set_velm_routine(523, [](tvalue& r, tvelm_args&) { set_int(r, FriendsCount()); });
  set_velm_routine(524, [](tvalue& r, tvelm_args&) { set_int(r, TeamsCount()); });
  set_velm_routine(525, [](tvalue& r, tvelm_args& a) { set_int(r, GetPlayerSideNum(a.i[0])); });
  set_velm_routine(526, [](tvalue& r, tvelm_args& a) { set_int(r, GetPlayerSex(a.i[0])); });
  set_velm_routine(530, [](tvalue& r, tvelm_args& a) {
    set_bool(r, side_flag(a.i[0], [](const TMultiPlayer& p) { return p.IsSpec; }));
  });
  set_velm_routine(531, [](tvalue& r, tvelm_args&) { set_bool(r, IAmSpec()); });
  set_velm_routine(532, [](tvalue& r, tvelm_args& a) {
    set_bool(r, side_flag(a.i[0], [](const TMultiPlayer& p) { return p.IsComp; }));
  });
  set_velm_routine(543, [](tvalue&, tvelm_args& a) { SetAchievement(a.s[0]); });
  set_velm_routine(560, [](tvalue& r, tvelm_args& a) {
    set_bool(r, side_flag(a.i[0], [](const TMultiPlayer& p) { return p.IsDedi; }));
  });
  set_velm_routine(562, [](tvalue&, tvelm_args& a) { CompLooseMessage(a.i[0]); });
  set_velm_routine(564, [](tvalue&, tvelm_args& a) { SetAchievementEX(a.s[0], a.i[1]); });
}

}  // namespace script
