/*
 * Carries the player's gameplay switches from the options tree into world::GameOptions and on to
 * the per-side tables. LoadGameOptions must run before SetGameOptions, which copies the loaded
 * fields to the local side, or in a match fills sides 1 to 8 from the lobby settings instead. The
 * four setters share one helper, which writes the table directly in single player and sends an
 * order message in a match. The view's centring target is reset here too.
 */
#include "simulation/ugame_view.h"

#include <string>

#include "foundation/pgameopt.h"
#include "foundation/pglobal.h"
#include "simulation/gameengine.h"
#include "simulation/ugame.h"
#include "simulation/umikrotasks_global.h"
#include "world/u_msg.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"
#include "world/uinfo.h"
#include "world/upredicates.h"

namespace simulation {

namespace {

constexpr int kHintGroups = 15;

// In a match the table stays untouched here and only the order message goes out, so the local side
// does not run ahead of its peers. The table holds sides 0 to 8, hence the bound check before the
// write.
void set_local(world::parray<bool, 0, 8>& table, unsigned char sub, bool on) {
  if (world::Multiplayer) {
    gen_msg_game_option(sub, on ? 1 : 0);
    return;
  }
  if (world::ktery_hrac <= 8) table[world::ktery_hrac] = on;
}

// Sides 1..8 of a match: the switches of each side's first player; a side
// without players stands its ground and does not run away.
void apply_match_settings() {
  for (std::int32_t s = 1; s <= 8; ++s) {
    const world::TMultiColor& c = world::MultiDef.Colors[s];
    // These values stand whenever the side has no usable first player, including a player number
    // outside 0 to 11.
    bool hold = true, wounded = false, noncombat = false, vehicles = false;
    if (c.PlayerCount > 0) {
      const std::int32_t p = c.Players[0];
      if (p >= 0 && p <= 11) {
        const auto& set = world::MultiDef.Players[p].Settings;
        hold = set[0] != 0;
        wounded = set[1] != 0;
        noncombat = set[2] != 0;
        vehicles = set[3] != 0;
      }
    }
    world::HoldFreeMode[s] = hold;
    world::RunAwayWoundedMode[s] = wounded;
    world::RunAwayNonCombatMode[s] = noncombat;
    world::RunAwayVehiclesMode[s] = vehicles;
  }
}

}  // namespace

void gen_msg_game_option(std::uint8_t option, std::int32_t value) {
  std::string m = t2s(tick);
  m += '>';
  // 0x95 is 149, the order code; it and the option go in as raw single bytes, while the side and
  // the value follow as text.
  m += char(0x95);
  m += char(option);
  m += w2s(world::ktery_hrac) + " " + w2s(value) + " ";
  msg_add(m, false);
}

void LoadGameOptions() {
  const foundation::TRegTree* o = foundation::GameOpt.get();
  const auto flag = [o](const char* key, bool def) { return o != nullptr ? o->ReadBool(key, def) : def; };
  const auto number = [o](const std::string& key) { return o != nullptr ? o->ReadInt(key, 0) : 0; };
  world::TGameOptions& g = world::GameOptions;
  g.AutoMissionObjectives = flag("GO_AutoMissionObjectives", true);
  g.PermanentStandGround = flag("GO_PermanentStandGround", true);
  g.RunAwayWounded = flag("GO_RunAwayWounded", false);
  g.RunAwayNonCombat = flag("GO_RunAwayNonCombat", true);
  g.RunAwayVehicles = flag("GO_RunAwayVehicles", false);
  // The hint masks are cut to 16 bits and default to 0, meaning no hint shown yet. SaveGameOptions
  // does not write them.
  world::common_hints = static_cast<std::uint16_t>(number("GO_CommonHints"));
  for (int n = 1; n <= kHintGroups; ++n)
    world::weapon_hints[n] = static_cast<std::uint16_t>(number("GO_WeaponHints" + std::to_string(n)));
}

void SaveGameOptions() {
  foundation::TRegTree* o = foundation::GameOpt.get();
  if (o == nullptr) return;
  const world::TGameOptions& g = world::GameOptions;
  o->WriteBool("GO_AutoMissionObjectives", g.AutoMissionObjectives);
  o->WriteBool("GO_PermanentStandGround", g.PermanentStandGround);
  o->WriteBool("GO_RunAwayWounded", g.RunAwayWounded);
  o->WriteBool("GO_RunAwayNonCombat", g.RunAwayNonCombat);
  o->WriteBool("GO_RunAwayVehicles", g.RunAwayVehicles);
}

void SetGameOptions() {
  if (!GameRunning) return;
  // Leaving before the setters matters: in a match they would send four order messages on each
  // call instead of filling the tables.
  if (world::Multiplayer) {
    apply_match_settings();
    return;
  }
  const world::TGameOptions& g = world::GameOptions;
  SetHoldFreeMode(g.PermanentStandGround);
  SetRunAwayWoundedMode(g.RunAwayWounded);
  SetRunAwayNonCombatMode(g.RunAwayNonCombat);
  SetRunAwayVehiclesMode(g.RunAwayVehicles);
}

void SetHoldFreeMode(bool on) { set_local(world::HoldFreeMode, kOptHoldFree, on); }
void SetRunAwayWoundedMode(bool on) { set_local(world::RunAwayWoundedMode, kOptRunAwayWounded, on); }
void SetRunAwayNonCombatMode(bool on) { set_local(world::RunAwayNonCombatMode, kOptRunAwayNonCombat, on); }
void SetRunAwayVehiclesMode(bool on) { set_local(world::RunAwayVehiclesMode, kOptRunAwayVehicles, on); }

void reset_view_centre() {
  world::center_on_x = -1;
  world::center_on_y = -1;
  world::center_on_unit = 0;
}

}  // namespace simulation
