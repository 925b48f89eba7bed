// Global, diplomacy, option, script and checksum orders.
#include "simulation/umikrotasks_global.h"

#include <algorithm>
#include <optional>

#include "foundation/cmdline.h"
#include "foundation/exception.h"
#include "foundation/globaldec.h"
#include "foundation/pdebug.h"
#include "foundation/sluastrhelper.h"
#include "foundation/urandom.h"
#include "world/uscript_events.h"
#include "simulation/gameengine.h"
#include "simulation/ucrc.h"
#include "simulation/umikrotasks_orders.h"
#include "world/ubases.h"
#include "world/ucreate.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/umikroactions_place.h"
#include "world/upower.h"
#include "world/upredicates.h"
#include "world/urefresh.h"
#include "world/uview.h"
#include "world/velmresults.h"
#include "world/u_unitgrid.h"

namespace simulation {

// Owns the checksum records, one for each tick still being collected, with the latest added at the
// head.
tcrc* mcrc = nullptr;
// The record of a declared loss. It points into the `mcrc` list and does not own the record; while
// it is set, further reports are ignored.
tcrc* chybnymultiplayercrc = nullptr;
// When false, differing checksums are still counted but do not declare a loss. An expired report
// does so regardless.
bool CanSyncLoss = true;
// Counts all differing ticks since the last clear, while `SyncLostChance` counts those in a row
// and returns to 0 at a tick that agrees.
std::uint8_t SyncLostCount = 0;
std::uint8_t SyncLostChance = 0;
bool IsSyncLostNow = false;
// The last tick counted, so that no tick is counted twice; -1 before the first.
std::int32_t SyncLostTick = -1;

namespace {

using world::TKQBuilding;
using world::TKQHuman;
using world::TKQUnit;

constexpr char kModule[] = "UMikroTasks";

// ---- Text pieces ----------------------------------------------------------------------

// The text before the first `c`; false when there is none.
bool before(std::string_view s, char c, std::string_view& head) {
  // On false `head` keeps its old value, which callers rely on when they start with an empty view.
  const std::size_t p = s.find(c);
  if (p == std::string_view::npos) return false;
  head = s.substr(0, p);
  return true;
}

std::string_view tail_from(std::string_view s, std::size_t index) {
  // An index past the end gives an empty view, where `substr` alone would throw.
  return index <= s.size() ? s.substr(index) : std::string_view{};
}

// ---- Script events and Lua ------------------------------------------------------------------

// Up to five values through the fixed-count raises, more as an array.
void raise_event(std::int32_t event, const std::vector<std::int32_t>& p) {
  // Missing values read as 0. An empty list raises the one-value event with 0, and four values go
  // through the five-value raise with a trailing 0.
  const auto at = [&](std::size_t i) { return i < p.size() ? p[i] : 0; };
  if (p.size() <= 1)
    world::events::VELM_event1(event, at(0));
  else if (p.size() == 2)
    world::events::VELM_event2(event, at(0), at(1));
  else if (p.size() == 3)
    world::events::VELM_event3(event, at(0), at(1), at(2));
  else if (p.size() <= 5)
    world::events::VELM_event5(event, at(0), at(1), at(2), at(3), at(4));
  else
    world::events::VELM_eventArray(event, p);
}

void run_lua(const std::string& text) { world::view().ToLua(text); }

// Unit numbers from messages pass through here, so one outside the table gives nullptr just as an
// empty slot does.
TKQUnit* slot(std::int32_t n) { return n >= 1 && n <= world::maxjednotek ? world::jednotky[n] : nullptr; }

// ---- Diplomacy -----------------------------------------------------------------------

struct DiplomacyFields {
  std::int32_t side1 = 0, side2 = 0, state = 0;
};

// The tail "S1__ S2__ ST__"; false when it is cut short or fails the checks.
bool read_diplomacy(std::string_view message, std::size_t index, DiplomacyFields& d) {
  TOrderReader r(message, index);
  if (!r.vezmi_z_prikazu_cislo(d.side1)) return false;
  r.skip(1);
  if (!r.vezmi_z_prikazu_cislo(d.side2)) return false;
  r.skip(1);
  if (!r.vezmi_z_prikazu_cislo(d.state)) return false;
  // Both sides and the state index or fill tables later, so the ranges 0 to 8 and 0 to 3 are
  // checked here for every caller.
  const bool ok = d.side1 >= 0 && d.side1 <= 8 && d.side2 >= 0 && d.side2 <= 8 && d.state >= 0 && d.state <= 3;
  ZARN_ASSERT(ok, kModule);
  return ok;
}

// ---- Script commands -------------------------------------------------------------------

// The common head "... s:SIDE c:": the side and the text after " c:".
bool read_script_head(std::string_view message, std::size_t index, std::int32_t& side, std::string_view& rest) {
  const std::string_view s = tail_from(message, index);
  const std::size_t p = s.find(" s:");
  if (p == std::string_view::npos) return false;
  // `p` counts from `index`, so the offset is added back to get a position in the whole message.
  const std::size_t at = index + p + 3;
  TOrderReader r(message, at);
  if (!r.vezmi_z_prikazu_cislo(side)) return false;
  // Seven characters are the four of the side field and the three of " c:". The latter are stepped
  // over without being compared.
  if (message.size() - at < 7) return false;
  rest = message.substr(at + 7);
  return true;
}

// Replaces %s by the side and %u by the unit table in one pass, so inserted text is not scanned
// again. Any other '%', also one at the very end, is copied as it stands. For side 3, "f(%s)"
// becomes "f(3)".
std::string replace_nocase(std::string_view chunk, const std::string& side, const std::string& units) {
  std::string out;
  for (std::size_t i = 0; i < chunk.size(); ++i) {
    if (chunk[i] == '%' && i + 1 < chunk.size()) {
      const char c = chunk[i + 1];
      if (c == 's' || c == 'S') {
        out += side;
        ++i;
        continue;
      }
      if (c == 'u' || c == 'U') {
        out += units;
        ++i;
        continue;
      }
    }
    out += chunk[i];
  }
  return out;
}

// ---- Checksum reports ------------------------------------------------------------------------

std::int32_t player_slots() { return std::clamp(world::MultiDef.PlayerCount, 0, kSyncSlots); }

// Reports are awaited from, and compared between, living players that are not marked `IsDedi`; the
// others must not hold a tick back.
bool counts(std::int32_t i) {
  const world::TMultiPlayer& p = world::MultiDef.Players[i];
  return p.Alive && !p.IsDedi;
}

tcrc* find_or_add(std::int32_t t) {
  for (tcrc* c = mcrc; c != nullptr; c = c->next)
    if (c->tick == t) return c;
  tcrc* c = new tcrc;
  c->tick = t;
  c->next = mcrc;
  mcrc = c;
  return c;
}

// Walks the links themselves, so the head needs no special case. The pointer is dead afterwards.
void unlink_and_free(tcrc* rec) {
  for (tcrc** p = &mcrc; *p != nullptr; p = &(*p)->next)
    if (*p == rec) {
      *p = rec->next;
      delete rec;
      return;
    }
}

// The state logs written out with full logging and flushing switched on
// for the moment.
void dump_logs_for_loss() {
  // `exchange` hands back the former settings, which are restored after the dump whatever they
  // were.
  const bool final_logs = foundation::UseLogsInFinal.exchange(true);
  const bool flush = foundation::ForceFlush.exchange(true);
  foundation::FlushLog();
  DebugLogsDump();
  foundation::UseLogsInFinal.store(final_logs);
  foundation::ForceFlush.store(flush);
}

// ---- Side change ------------------------------------------------------------------------

void deselect(TKQUnit& u) {
  world::view().SetSelected(u, false);
  u.selected = 0;
}

}  // namespace

// ---- Global commands ------------------------------------------------------------------------

std::optional<std::vector<std::optional<std::int32_t>>> parse_random_command(std::string_view arg) {
  // Entry i belongs to random stream i + 1. "5;;7;" seeds streams 1 and 3 and leaves stream 2
  // alone; text after the last ';' is ignored.
  std::vector<std::optional<std::int32_t>> seeds;
  while (seeds.size() < std::size_t(foundation::kRandomStreams)) {
    std::string_view number;
    if (!before(arg, ';', number)) break;
    if (number.empty()) {
      seeds.emplace_back();  // the stream keeps its state
    } else {
      const std::optional<std::int32_t> seed = foundation::TryStrToInt(number);
      // One bad number rejects the whole command. As seeds are stored after parsing is complete,
      // no stream is left changed halfway.
      if (!seed) return std::nullopt;
      seeds.push_back(seed);
    }
    arg.remove_prefix(number.size() + 1);
  }
  return seeds;
}

bool Process_Random_Command(std::string_view arg) {
  const auto seeds = parse_random_command(arg);
  if (!seeds) return false;
  for (std::size_t i = 0; i < seeds->size(); ++i)
    if ((*seeds)[i]) foundation::randomseeds[i + 1] = *(*seeds)[i];
  return true;
}

void Process_Speed_Command(std::string_view arg) {
  std::string_view number;
  // A missing ';' or an unreadable number counts as 0.
  std::int32_t v = before(arg, ';', number) ? foundation::StrToIntDef(number, 0) : 0;
  v = std::min(v, foundation::UseEditor ? kMaxSpeedEditor : kMaxSpeed);
  world::current_speed = std::max(v, 0);  // no speed below 0
}

void Process_Difficulty_Command(std::string_view arg) {
  std::string_view number;
  world::game_difficulty = before(arg, ';', number) ? foundation::StrToIntDef(number, 0) : 0;
}

// Fields are four characters wide with one separator between them: the count, that many unit
// numbers, then the side. "0002 0017 0023 0004" gives units 17 and 23 to side 4.
void Process_SetSide(std::string_view arg) {
  std::size_t at = 0;
  const auto field = [&](std::int32_t& v) {
    // After the last field `at` may lie one past the end, as no separator follows it; the `min`
    // keeps the unsigned subtraction from wrapping.
    if (arg.size() - std::min(at, arg.size()) < 4) return false;
    v = foundation::StrToIntDef(arg.substr(at, 4), 0);
    at += 5;
    return true;
  };
  std::int32_t count = 0;
  if (!field(count) || count <= 0) return;
  std::vector<std::int32_t> units;
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t n = 0;
    // Nothing has been applied yet, so an order cut short changes no unit.
    if (!field(n)) return;  // cut short
    // Inserting at the front reverses the list, so `DoSetSide` handles the last named unit first.
    units.insert(units.begin(), n);
  }
  std::int32_t side = 0;
  if (!field(side)) return;
  DoSetSide(units, side);
}

void globalni_prikaz(std::string_view message, std::size_t index) {
  // Also guarantees that `index + 1` below is at most the message length, which `substr` accepts.
  if (index >= message.size()) return;
  const std::string_view arg = message.substr(index + 1);
  switch (message[index]) {
    case 'R': Process_Random_Command(arg); return;
    case 'S': return Process_Speed_Command(arg);
    case 'D': return Process_Difficulty_Command(arg);
    case 'F': return Process_SetSide(arg);
    default: return;
  }
}

void DoSetSide(const std::vector<std::int32_t>& units, std::int32_t side) {
  if (side < 0 || side > 8) return;
  bool base_changed = false;
  bool pick_active = false;
  for (const std::int32_t n : units) {
    TKQUnit* u = slot(n);
    // A number listed twice is handled once: at the second visit the unit is already on the new
    // side.
    if (u == nullptr || u->strana == side) continue;
    TKQHuman* h = world::as_human(u);
    // A human inside another unit does not stand on the map itself, so it changes side without
    // being taken off and put back.
    const bool take_off = u->placed && (h == nullptr || h->jeuvnitr == nullptr);
    // The side has to change between taking off and placing, so that the removal still sees the
    // old side and the placing the new one.
    if (take_off) remove_unit_correctly(u, 1);
    u->strana = std::uint8_t(side);
    // The stored target ratings were made for the old side, so they are wiped.
    u->Nevhodnost_cile.fill(-1);
    world::unitgrid_note(*u);
    world::update_unit_parameters_simple(*u);
    world::view().prebarvi_jednotku(u);
    if (h != nullptr) {
      world::view().DestroyFaceList(world::UnitFaces[n]);
      world::change_human_side(h);
    }
    deselect(*u);
    if (world::ActiveUnit == u) {
      // A successor is chosen after the loop, when every listed unit has its final side. Chosen
      // here, it could be one that is about to change too.
      world::ActiveUnit = nullptr;
      pick_active = true;
    }
    if (take_off) {
      place_unit_correctly(u, 1);
      if (TKQBuilding* b = world::as_building(u)) {
        world::base_follows_side_change(*b);
        base_changed = true;
      }
    }
    SetSortNumber(u);
  }
  // Buildings, extensions and power depend on each other across a base, so they are worked out
  // once, after all units have moved.
  if (base_changed) {
    world::zarad_volne_budovy();
    world::update_extensions(0);
    world::resolve_power(0);
  }
  if (pick_active) world::view().find_and_set_active_unit();
  world::jednotky_zmeneny = true;
}

// ---- Pings -------------------------------------------------------------------------------

void handlePings(std::string_view message, std::size_t index) {
  std::string_view rest = tail_from(message, index);
  // Entries have the form "id|ping;". "3|45;7|120;" sets 45 for the player whose `PLID` is 3 and
  // 120 for 7. A malformed entry stops the reading, but those before it stay applied.
  while (rest.find(';') != std::string_view::npos) {
    std::string_view id_text;
    if (!before(rest, '|', id_text)) return;
    const std::optional<std::int32_t> id = foundation::TryStrToInt(id_text);
    if (!id || *id < 0) return;
    rest.remove_prefix(id_text.size() + 1);
    std::string_view ping_text;
    if (!before(rest, ';', ping_text)) return;  // the ';' was before the '|'
    // An unreadable ping is stored as -1, while an unreadable id ends the message.
    const std::int32_t ping = foundation::StrToIntDef(ping_text, -1);
    for (std::int32_t i = 0; i < player_slots(); ++i)
      if (world::MultiDef.Players[i].PLID == *id) {
        world::MultiDef.Players[i].Ping = ping;
        break;
      }
    rest.remove_prefix(ping_text.size() + 1);
  }
}

// ---- Checksum reports ---------------------------------------------------------------------

void process_multiplayer_crc(std::string_view message, std::size_t index) {
  // A declared loss is settled by `DoresChybnyMultiplayerCrc` first; until then its record must
  // stay as it is.
  if (chybnymultiplayercrc != nullptr) return;
  TOrderReader r(message, index);
  std::int32_t summed = 0, player = 0, value = 0;
  // The summed tick has six digits or more (from tick 1000000 on), as the
  // leading tick of every message.
  if (!r.vezmi_z_prikazu_cas(true, summed)) return;
  r.skip(1);
  if (!r.vezmi_z_prikazu_integer(4, player)) return;
  r.skip(1);
  if (!r.vezmi_z_prikazu_integer(10, value)) return;

  // Reports for one tick arrive one by one, and each call adds its value and then judges the whole
  // record again.
  tcrc* rec = find_or_add(summed);
  if (player >= 0 && player < kSyncSlots) {
    rec->received[player] = true;
    rec->values[player] = value;
  }

  bool missing = false, expired = false, different = false, have_reference = false;
  std::int32_t reference = 0;
  for (std::int32_t i = 0; i < player_slots(); ++i) {
    if (!counts(i)) continue;
    if (!rec->received[i]) {
      missing = true;
      // A missing report is merely waited for until the tick is more than `kSyncReportExpiry`
      // behind. The sum is made in 64 bits so that a huge tick cannot overflow.
      if (std::int64_t(rec->tick) + kSyncReportExpiry < std::int64_t(tick)) expired = true;
    } else if (!have_reference) {
      // The first counting player with a report sets the reference; one deviation from it is
      // enough for a difference.
      reference = rec->values[i];
      have_reference = true;
    } else if (rec->values[i] != reference) {
      different = true;
    }
  }

  // Uses `SyncLostChance` before this tick is added below. If the limit were 3, three differing
  // ticks in a row would be let pass and the fourth would be the loss. Moving this line under the
  // counting would declare it one tick earlier.
  const bool lost = expired || (!missing && different && SyncLostChance >= kSyncLostChances && CanSyncLoss);
  if (!missing && rec->tick != SyncLostTick) {
    SyncLostTick = rec->tick;
    IsSyncLostNow = different;
    if (different) {
      ++SyncLostChance;
      ++SyncLostCount;
    } else {
      SyncLostChance = 0;
    }
  }
  if (lost) {
    dump_logs_for_loss();
    // The record stays in the list, as its values are needed for the majority vote.
    chybnymultiplayercrc = rec;
  } else if (!missing) {
    // Complete and judged, so it can go. An incomplete record stays in the list for the reports
    // still to come.
    unlink_and_free(rec);
  }
}

void DoresChybnyMultiplayerCrc() {
  const tcrc* rec = chybnymultiplayercrc;
  if (!world::Multiplayer || rec == nullptr) return;
  if (!DebugLogsDumped) DebugLogsDump();
  // Holds the verdict back until `kSyncResolveDelay` ticks after the summed tick; the logs are
  // already written by then.
  if (std::int64_t(tick) <= std::int64_t(rec->tick) + kSyncResolveDelay) return;

  bool found = false;
  std::int32_t majority = 0, best = 0;
  for (std::int32_t i = 0; i < player_slots(); ++i) {
    if (!counts(i)) continue;
    std::int32_t same = 0;
    for (std::int32_t j = 0; j < player_slots(); ++j)
      if (counts(j) && rec->values[j] == rec->values[i]) ++same;
    // Strictly greater, so on a tie the value of the lowest slot wins. With two players reporting
    // 7 and 9, 7 counts as the majority.
    if (same > best) {
      best = same;
      majority = rec->values[i];
      found = true;
    }
  }
  const std::int32_t me = world::MultiDef.PlayersMyPos;
  // A player who agrees with the majority plays on: the loss is dropped and the dump flag reset,
  // so that a later loss writes its logs again. Anyone else gets the mission result below.
  if (found && me >= 0 && me < kSyncSlots && rec->values[me] == majority) {
    chybnymultiplayercrc = nullptr;
    DebugLogsDumped = false;
    return;
  }
  script::set_mission_result(kSyncLostResult, u"");
}

void clear_sync_state() {
  while (mcrc != nullptr) {
    // The link is saved first, because the record holding it is freed.
    tcrc* next = mcrc->next;
    delete mcrc;
    mcrc = next;
  }
  // It pointed into the list just freed. `CanSyncLoss` is a setting and not a state, so it is left
  // alone.
  chybnymultiplayercrc = nullptr;
  SyncLostCount = 0;
  SyncLostChance = 0;
  IsSyncLostNow = false;
  SyncLostTick = -1;
  DebugLogsDumped = false;
}

// ---- Diplomacy and options --------------------------------------------------------------------

void diplomacy_change(std::string_view message, std::size_t index) {
  DiplomacyFields d;
  if (!read_diplomacy(message, index, d)) return;
  // Naming the same side twice sets its allied victory: 3, 3, 1 switches it on for side 3. Two
  // different sides set side1's attitude to side2 and not the reverse.
  if (d.side1 == d.side2)
    world::allied_victory[d.side1] = d.state != 0;
  else
    world::attitudes[d.side1][d.side2] = std::uint8_t(d.state);
  world::view().Diplomacy_SetState();
  // Event and Lua call come after the tables are written, so a script that reads them back finds
  // the new state.
  raise_event(world::events::SE_DiplomacyChanged, {d.side1, d.side2, d.state});
  run_lua("FROMKQ_DIPLOMACY_CHANGED({SIDE1=" + std::to_string(d.side1) + ",SIDE2=" + std::to_string(d.side2) +
          ",STATE=" + std::to_string(d.state) + "})");
}

void diplomacy_request(std::string_view message, std::size_t index) {
  DiplomacyFields d;
  if (!read_diplomacy(message, index, d)) return;
  // Merely passes the request to the view; the attitude is not changed here.
  if (d.side1 != d.side2) world::view().DiplomacyRequestState(d.side1, d.side2, d.state);
}

void player_option(std::string_view message, std::size_t index) {
  TOrderReader r(message, index);
  unsigned char sub = 0;
  std::int32_t side = 0, value = 0;
  if (!r.vezmi_z_prikazu_znak(sub) || !r.vezmi_z_prikazu_cislo(side)) return;
  r.skip(1);
  if (!r.vezmi_z_prikazu_cislo(value)) return;
  // The side indexes the option tables below, and it comes from a message.
  if (side < 0 || side > 8) return;  // no such side
  const bool on = value != 0;
  switch (sub) {
    case kOptHoldFree: world::HoldFreeMode[side] = on; break;
    case kOptRunAwayWounded: world::RunAwayWoundedMode[side] = on; break;
    case kOptRunAwayNonCombat: world::RunAwayNonCombatMode[side] = on; break;
    case kOptRunAwayVehicles: world::RunAwayVehiclesMode[side] = on; break;
    default: break;
  }
}

// ---- Script commands ----------------------------------------------------------------------

bool process_command_custom(std::string_view message, std::size_t index) {
  std::int32_t side = 0;
  std::string_view rest;
  if (!read_script_head(message, index, side, rest)) return false;
  std::vector<std::int32_t> c;
  // Up to six numbers, each closed by ';'. The first five are parameters and the sixth chooses the
  // receiver.
  while (c.size() < 6) {
    std::string_view number;
    if (!before(rest, ';', number)) break;
    // A field that is no number ignores the command: a message from the
    // network must never stop the tick.
    const std::optional<std::int32_t> v = foundation::TryStrToInt(number);
    if (!v) return false;
    c.push_back(*v);
    rest.remove_prefix(number.size() + 1);
  }
  // Absent numbers become 0, so a short command goes to Lua: side 2 with "10;20;" calls
  // FROMKQ_CUSTOMCOMMAND({2,10,20,0,0,0}).
  c.resize(6, 0);
  if (c[5] == 1) {
    // With the side in front these are six values, so `raise_event` sends them as an array.
    raise_event(world::events::SE_CustomCommand, {side, c[0], c[1], c[2], c[3], c[4]});
    return true;
  }
  std::string lua = "FROMKQ_CUSTOMCOMMAND({" + std::to_string(side);
  for (std::size_t i = 0; i < 5; ++i) lua += "," + std::to_string(c[i]);
  run_lua(lua + "});");
  return true;
}

bool process_command_luatext(std::string_view message, std::size_t index) {
  std::int32_t side = 0;
  std::string_view rest;
  if (!read_script_head(message, index, side, rest)) return false;
  std::string_view text;
  // The text ends at the first ';' and cannot contain one. Without any ';' it is sent empty.
  if (!before(rest, ';', text)) text = {};
  run_lua("FROMKQ_LUATEXT_COMMAND({SIDE=" + std::to_string(side) + ",TEXT=" + foundation::LuaLongString(text) +
          "});");
  return true;
}

bool process_command_luacustom(std::string_view message, std::size_t index) {
  std::int32_t side = 0;
  std::string_view rest;
  if (!read_script_head(message, index, side, rest)) return false;
  std::string_view chunk;
  const bool ended = before(rest, ';', chunk);
  std::vector<std::int32_t> list;
  // Something has to follow the ';' for a unit list to be read; otherwise the list stays empty.
  if (ended && chunk.size() + 1 < rest.size()) {
    std::string_view more = rest.substr(chunk.size() + 1);
    const std::size_t colon = more.find(':');
    // The list starts after the colon, whatever stands before it: ";x:3,5,8" gives 3, 5 and 8.
    // Without a colon there are no units.
    more = colon == std::string_view::npos ? std::string_view{} : more.substr(colon + 1);
    while (!more.empty()) {
      // Blanks before a number are read over, any after it make it invalid (0).
      const std::size_t comma = more.find(',');
      list.push_back(foundation::StrToIntDef(more.substr(0, comma), 0));
      if (comma == std::string_view::npos) break;
      // A comma at the very end leaves nothing to read and adds no entry, while an empty place
      // between two commas adds a 0.
      more.remove_prefix(comma + 1);
    }
  }
  // Builds the Lua table that replaces %u in the chunk; for 3, 5 and 8 it is
  // {COUNT=3,LIST={3,5,8}}.
  std::string units = "{COUNT=" + std::to_string(list.size()) + ",LIST={";
  for (std::size_t i = 0; i < list.size(); ++i) units += (i == 0 ? "" : ",") + std::to_string(list[i]);
  units += "}}";
  run_lua(replace_nocase(chunk, std::to_string(side), units));
  return true;
}

}  // namespace simulation
