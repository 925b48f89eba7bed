/*
 * Condenses the simulation state into one 32-bit checksum and also writes it as text lines into a
 * ring buffer. DoMultiplayerLog drives both: it sends the checksum once per period and logs the
 * state at each call while logging is enabled. DebugLogsDump later writes the buffered lines to a
 * file, oldest first. The checksum depends on the order of its values, so players' results can
 * agree only if every machine adds the same values in the same sequence.
 */
#include "simulation/ucrc.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "foundation/pdebug.h"
#include "foundation/urandom.h"
#include "platform/config.h"
#include "simulation/gameengine.h"
#include "simulation/uai_calls.h"
#include "simulation/umikro_activity.h"
#include "simulation/umikrotasks.h"
#include "simulation/uscript_calls.h"
#include "world/u_msg.h"
#include "world/udatstr.h"
#include "world/ugameinit.h"
#include "world/ugameinit_vehicles.h"
#include "world/upredicates.h"

namespace simulation {

// A ring: DebugLogsPos is the slot written next, which holds the oldest line once the ring is
// full. An empty string marks an unused slot.
world::parray<std::string, 0, kDebugLogsCount - 1> DebugLogs;
std::int32_t DebugLogsPos = 0;
// Set after a failed write as well as a successful one; a call with logging disabled leaves it
// alone.
bool DebugLogsDumped = false;

namespace {

using world::TKQUnit;

// The script log channel's next sync-lost file; empty before the logs started.
std::string dump_file() {
  if (foundation::ExeDir().empty()) return {};  // logs never started
  return foundation::GetSyncLostLogName(foundation::MultiLogID.load());
}

std::string num(std::int64_t v) { return std::to_string(v); }

// The option tables in the order the checksum and the log pass over them,
// with the checksum's values for a set and a clear entry.
struct SideOption {
  const world::parray<bool, 0, 8>* table;
  std::int32_t if_set, if_clear;
  const char* log_tag;
};
// Checksum and log both walk this table. Reordering it or changing a number changes the checksum,
// so all players need the same table. A side with HoldFreeMode set adds 7, otherwise 13.
const SideOption kSideOptions[] = {
    {&world::HoldFreeMode, 7, 13, " HF "},
    {&world::RunAwayWoundedMode, 5, 3, " RW "},
    {&world::RunAwayNonCombatMode, 17, 23, " RN "},
    {&world::RunAwayVehiclesMode, 19, 1, " RV "},
};

// Optional values are left out, not added as 0. That shifts the weight of all that follows, so a
// differing activity also shows in the later terms.
void add_activity(TCrcSum& sum, const TKQUnit& u) {
  sum.add(u.activity);
  if (u.activity > 0) {
    sum.add(u.faze);
    sum.add(u.nfazi);
  }
  if (u.plan != 0) sum.add(u.plan);
  // Only the kinds of the tasks count, not their targets.
  for (const tukol* t = u.ukol; t != nullptr; t = t->dalsi) sum.add(static_cast<std::uint8_t>(t->druh));
}

void add_unit(TCrcSum& sum, TKQUnit& u) {
  if (const world::TKQHuman* h = world::as_human(&u)) {
    // Each kind of unit opens with its own number, 1 to 4, which keeps a human and a vehicle with
    // equal fields apart.
    sum.add(1);
    sum.add(h->cislo);
    sum.add(h->povolani);
    // The sum alone goes in; the log line lists the four skills separately.
    sum.add(h->skills[1] + h->skills[2] + h->skills[3] + h->skills[4]);
    sum.add(h->strana);
    sum.add(h->narod);
    // Inside another unit he has no hex of his own, so the number of that unit replaces position,
    // facing and `zavazeni`.
    if (h->jeuvnitr != nullptr) {
      sum.add(h->jeuvnitr->cislo);
      sum.add(h->health);
    } else {
      sum.add(h->xs);
      sum.add(h->ys);
      sum.add(h->smer);
      sum.add(h->health);
      sum.add(h->zavazeni);
    }
    add_activity(sum, u);
    sum.add(h->trvaninapadu);
  } else if (const world::TKQVehicle* v = world::as_vehicle(&u)) {
    // The order of this list is part of the checksum. The casts give the fields the one type that
    // the braced list needs.
    for (std::int32_t x : {2, std::int32_t(v->cislo), v->fuel, std::int32_t(v->zbran), std::int32_t(v->strana),
                           std::int32_t(v->narod), v->xs, v->ys, std::int32_t(v->smer), v->health,
                           std::int32_t(v->zavazeni)})
      sum.add(x);
    add_activity(sum, u);
    sum.add(v->trvaninapadu);
  } else if (const world::TKQBuilding* b = world::as_building(&u)) {
    for (std::int32_t x : {3, std::int32_t(b->cislo), std::int32_t(b->druh), std::int32_t(b->zbran),
                           std::int32_t(b->strana), std::int32_t(b->narod), b->xs, b->ys, std::int32_t(b->smer),
                           b->health, std::int32_t(b->zavazeni)})
      sum.add(x);
    add_activity(sum, u);
    sum.add(b->trvaninapadu);
  } else {
    sum.add(4);
    sum.add(u.cislo);
    sum.add(u.xs);
    sum.add(u.ys);
  }
}

// ---- State lines ----------------------------------------------------------------

std::string class_file_name(std::uint8_t povolani) {
  return world::professions_fnames.in_range(povolani) ? world::professions_fnames[povolani] : std::string();
}

std::string weapon_name(std::uint8_t zbran) {
  return world::defvehicles.weapons.in_range(zbran) ? world::defvehicles.weapons[zbran].name : std::string();
}

std::string building_name(std::uint8_t druh) {
  const world::tdefbuilding* d = world::building_def(druh);
  return d != nullptr ? d->NAME : std::string();
}

// The leading bracket closes the one log_unit opens after the unit's number.
std::string side_nation(const TKQUnit& u) {
  return ") Side:" + num(u.strana) + " Nation:" + GetNation(u.narod) + "; ";
}

std::string xyd(const TKQUnit& u, const char* before_life) {
  return "XYD:" + num(u.xs) + "," + num(u.ys) + "," + num(u.smer) + before_life + num(u.health) + " z" +
         num(u.zavazeni);
}

std::string activity_line(const TKQUnit& u) {
  std::string s = " " + num(u.activity) + ".";
  if (u.activity > 0) s += num(u.faze) + "." + num(u.nfazi);
  if (u.plan != 0) s += " P" + num(u.plan);
  if (u.plan > 0) {
    s += " ";
    // Splits the plan into groups of four bits, lowest first: 18 is 1 * 16 + 2 and prints +2+1. A
    // negative plan is printed above but not split.
    for (std::uint32_t p = std::uint32_t(u.plan); p != 0; p >>= 4) s += "+" + num(p & 15u);
  }
  s += " ";
  for (const tukol* t = u.ukol; t != nullptr; t = t->dalsi) s += t->druh;
  s += " |" + num(u.trvaninapadu);
  return s;
}

// Writes two lines per unit, the second with its activity; crates get one line and return early.
void log_unit(const std::string& head, TKQUnit& u) {
  if (const world::TKQHuman* h = world::as_human(&u)) {
    std::string s = head + "Human " + num(h->cislo) + " (" + class_file_name(h->povolani) + ";" +
                    GetSkillz(h->skills[1], h->skills[2], h->skills[3], h->skills[4]) + side_nation(u);
    if (h->jeuvnitr != nullptr)
      s += "inside " + num(h->jeuvnitr->cislo) + "; L" + num(h->health);
    else
      s += xyd(u, "; L");
    AddDebugLog(std::move(s));
  } else if (const world::TKQVehicle* v = world::as_vehicle(&u)) {
    AddDebugLog(head + "Vehicle " + num(v->cislo) + " (" + num(v->fuel) + ";" + weapon_name(v->zbran) +
                side_nation(u) + xyd(u, "; L"));
  } else if (const world::TKQBuilding* b = world::as_building(&u)) {
    AddDebugLog(head + "Building " + num(b->cislo) + " (" + building_name(b->druh) + "(" + num(b->druh) + ");" +
                num(b->zbran) + side_nation(u) + xyd(u, " L"));
  } else {
    AddDebugLog(head + "Crates " + num(u.cislo) + "; XY:" + num(u.xs) + "," + num(u.ys));
    return;
  }
  AddDebugLog(head + activity_line(u));
}

std::string unsigned_text(std::uint32_t v) { return std::to_string(v); }

}  // namespace


// ---- Checksum -------------------------------------------------------------------

void TCrcSum::add(std::int32_t v) {
  // The weight rises by one with each value and returns to 1 after kCrcMaxWeight. It makes order
  // count: 3 then 5 under weights 1 and 2 gives 13, 5 then 3 gives 11.
  if (++pomucka > kCrcMaxWeight) pomucka = 1;
  // Unsigned arithmetic wraps in a defined way, where signed overflow would be undefined; every
  // machine gets the same result.
  kontrola = std::int32_t(std::uint32_t(kontrola) + std::uint32_t(v) * std::uint32_t(pomucka));
}

std::int32_t DebugCRC() {
  TCrcSum sum;
  // Only the streams listed for the checksum are added; the log marks the others with a plus sign.
  for (int k : foundation::kChecksumStreams) sum.add(foundation::randomseeds[k]);
  sum.add(first_unit);
  sum.add(world::nspecs);
  sum.add(world::nbases);
  // Before this tick the side options are left out of the checksum, though DebugLogAll already
  // prints them.
  if (tick >= kCrcSideOptionsTick) {
    for (std::int32_t s = 1; s <= 8; ++s)
      if (world::LogSides[s]) sum.add(s);
    for (const SideOption& o : kSideOptions)
      for (std::int32_t s = 1; s <= 8; ++s)
        if (world::LogSides[s]) sum.add((*o.table)[s] ? o.if_set : o.if_clear);
  }
  // Limits the walk to the table size, should the unit count exceed it.
  const std::int32_t last = std::min(world::njednotek, world::maxjednotek);
  for (std::int32_t i = 1; i <= last; ++i) {
    TKQUnit* u = world::jednotky[i];
    // Units that are not placed are skipped here and in the log alike.
    if (u != nullptr && u->placed) add_unit(sum, *u);
  }
  return sum.kontrola;
}

// Tick 1500, position 2 and checksum -1 give "001500>:001500,0002,4294967295". The checksum is
// printed unsigned, so it has no sign and fits ten digits.
std::string MultiplayerCRCText(std::int32_t at_tick, std::int32_t my_pos, std::int32_t crc) {
  const std::string t = foundation::AddZeros(num(at_tick), 6);
  std::string s = t + ">:" + t + "," + foundation::AddZeros(num(my_pos), 4) + "," +
                  foundation::AddZeros(unsigned_text(std::uint32_t(crc)), 10);
  // Cuts a text that is too long for an order message, at the cost of its last digits.
  if (s.size() > kMaxOrderMessage) s.resize(kMaxOrderMessage);
  return s;
}

void MultiplayerCRC() {
  if (!world::Multiplayer) return;
  msg_add(MultiplayerCRCText(tick, world::MultiDef.PlayersMyPos, DebugCRC()), false);
}

void DoMultiplayerLog() {
  if (!world::Multiplayer) return;
  if (tick % kCrcPeriod == kCrcPhase) MultiplayerCRC();
  // Runs on every call, not just when a checksum is sent, so the ring also covers the ticks
  // between two checksums.
  DebugLogAll();
}

// ---- State log ------------------------------------------------------------------

void AddDebugLog(std::string s) {
  // The position is a global that other code can write, so it is checked before it is used as an
  // index.
  if (DebugLogsPos < 0 || DebugLogsPos >= kDebugLogsCount) DebugLogsPos = 0;
  DebugLogs[DebugLogsPos] = std::move(s);
  DebugLogsPos = (DebugLogsPos + 1) % kDebugLogsCount;
}

void DebugLogAll() {
  if (!foundation::LogsEnabled.load()) return;
  const std::string head = num(tick) + ": ";

  std::string s = head + "Rand";
  // A stream outside the checksum keeps its place in the line as " +", so the columns still match
  // the stream numbers.
  for (int k = 1; k <= foundation::kRandomStreams; ++k)
    s += foundation::IsChecksumStream(k) ? " " + num(foundation::randomseeds[k]) : std::string(" +");
  AddDebugLog(std::move(s));

  // The search credit appears only in the log; the other three numbers are also in the checksum.
  AddDebugLog(head + "Searchcredits " + num(ai_calls().search_credit()) + ", first " + num(first_unit) +
              ",  specs " + num(world::nspecs) + ",  bases " + num(world::nbases));

  // With sides 1 and 3 taking part and HoldFreeMode set for side 1 only, the line begins "LS 13 HF
  // +-".
  s = head + "LS ";
  for (std::int32_t side = 1; side <= 8; ++side)
    if (world::LogSides[side]) s += num(side);
  for (const SideOption& o : kSideOptions) {
    s += o.log_tag;
    for (std::int32_t side = 1; side <= 8; ++side)
      if (world::LogSides[side]) s += (*o.table)[side] ? '+' : '-';
  }
  AddDebugLog(std::move(s));

  const std::int32_t last = std::min(world::njednotek, world::maxjednotek);
  for (std::int32_t i = 1; i <= last; ++i) {
    TKQUnit* u = world::jednotky[i];
    if (u != nullptr && u->placed) log_unit(head, *u);
  }
}

bool DebugLogsDump() {
  if (!foundation::LogsEnabled.load()) return false;
  const world::TMultiDef& md = world::MultiDef;
  const std::string dashes(68, '-');
  std::string out;
  auto line = [&out](std::string_view s) {
    out.append(s);
    out.append("\r\n");
  };
  line("");
  line("");
  line(dashes);
  line("DUMPED: " + DumpTimeText(foundation::local_time_now()));
  line(dashes);
  line("");
  // Printed one lower than stored, in unsigned arithmetic: a stored 0 shows as 4294967295.
  line("KQSGameID: " + unsigned_text(md.KQSGameID - 1u));
  line("KQNGameID: " + unsigned_text(md.KQNGameID - 1u));
  line("");
  line("Map: " + md.MapName);
  line("Map Params: " + GetMapParams());
  line("PeopleNum: " + num(md.PeopleNum));
  line("Players (" + num(md.PlayerCount) + "): " + GetPlayerNames());
  line("PlayersMyPos: " + num(md.PlayersMyPos));
  // A colour outside the table gives an empty name instead of a bad index.
  const std::string us = md.Colors.in_range(md.YourColor) ? md.Colors[md.YourColor].Name : std::string();
  line("Us (" + num(md.YourColor) + "): " + us);
  line("");
  line("lastVelm: " + num(script_calls().last_instruction()));
  line("");
  // The slot written next holds the oldest line of a full ring, so starting there prints in order
  // of time. In a ring not yet full the unused slots come first and are skipped as empty.
  const std::int32_t start = (DebugLogsPos >= 0 && DebugLogsPos < kDebugLogsCount) ? DebugLogsPos : 0;
  for (std::int32_t n = 0; n < kDebugLogsCount; ++n) {
    const std::string& s = DebugLogs[(start + n) % kDebugLogsCount];
    if (!s.empty()) line(s);
  }
  line(dashes);
  line("");
  line("");

  const std::string path = dump_file();
  if (path.empty() || !platform::write_host_file_atomic(path, out)) {
    DebugLogsDumped = true;  // no retry every tick; the lines stay for a later dump
    return false;
  }
  // Cleared only after the file is written, so lines are neither lost on failure nor repeated in
  // the next dump.
  for (std::string& s : DebugLogs) s.clear();
  DebugLogsPos = 0;
  DebugLogsDumped = true;
  return true;
}

// Empties the ring as a successful dump does, but leaves DebugLogsDumped as it is.
void ClearVELMLog() {
  for (std::string& s : DebugLogs) s.clear();
  DebugLogsPos = 0;
}

// ---- Text helpers -----------------------------------------------------------------

std::string GetPlayerNames() {
  std::string s;
  // A flag and not the index decides on the comma, because the first players may be skipped as not
  // alive.
  bool first = true;
  for (const world::TMultiPlayer& p : world::MultiDef.Players) {
    if (!p.Alive) continue;
    if (!first) s += ", ";
    s += p.Name.view();
    first = false;
  }
  return s;
}

std::string GetMapParams() {
  std::string s;
  for (std::int32_t v : world::MultiDef.MapParams) s += num(v) + " ";
  // Each number is followed by a space, the last one too.
  return s;
}

std::string GetNation(std::int32_t nation) {
  switch (nation) {
    case 0: return "Nature";
    case 1: return "American";
    case 2: return "Arabian";
    case 3: return "Russian";
    // An unknown nation is shown as its number, so the log line still tells what was stored.
    default: return num(nation);
  }
}

std::string DumpTimeText(const foundation::LocalTime& t) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d %02d.%02d.%04d", int(t.hour), int(t.minute), int(t.second),
                int(t.day), int(t.month), int(t.year));
  return buf;
}

// The arguments are skills 1 to 4 in that order, as log_unit passes them.
std::string GetSkillz(std::int32_t combat, std::int32_t engineer, std::int32_t mechanic, std::int32_t science) {
  return "Combat: " + num(combat) + " Engineer: " + num(engineer) + " Mechanic: " + num(mechanic) +
         " Science: " + num(science);
}

}  // namespace simulation
