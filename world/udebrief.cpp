/*
 * Keeps two records in global tables: a per-side history of counts, strengths and events, and a
 * list of messages that can be clicked to move the view. A sample first opens new items and then
 * fills the item before the newest, while events go straight to the newest, so an event logged for
 * a side whose list is still empty is dropped. The tables therefore have to be reset first and
 * given their opening items next, before events arrive. Message entries hold a unit number or hex
 * instead of a pointer, and a click looks the unit up again.
 */
#include "world/udebrief.h"

#include <algorithm>

#include "foundation/globaldec.h"
#include "world/destroy_seam.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/uinfo.h"
#include "world/uview.h"

namespace simulation {

// Entry i is the name of the enumerator with value i in TEventType, so both lists must change
// together.
const std::array<const char*, kEventTypeCount> EventTypeStr = {
    "ev_vehicle_constructed", "ev_building_built",     "ev_vehicle_captured",  "ev_building_captured",
    "ev_capture_vehicle",     "ev_capture_building",   "ev_human_killed",      "ev_vehicle_destroyed",
    "ev_building_destroyed",  "ev_kill_human",         "ev_destroy_vehicle",   "ev_destroy_building",
    "ev_ape_tamed",           "ev_technology_invented",
};

std::array<std::vector<TDebriefingItem>, 9> Debriefing;
std::vector<TDialogLog> DialogsLog;

namespace {

bool valid_side(std::int32_t s) { return s >= 0 && s <= 8; }
// The range test comes first because it guards the LogSides index.
bool recorded(std::int32_t s) { return valid_side(s) && world::LogSides[s]; }

// Item c of the side's list, nullptr when the list is shorter.
TDebriefingItem* sample_item(std::int32_t side, std::int32_t c) {
  std::vector<TDebriefingItem>& list = Debriefing[static_cast<std::size_t>(side)];
  if (c < 0 || static_cast<std::size_t>(c) >= list.size()) return nullptr;
  return &list[static_cast<std::size_t>(c)];
}

// The 16-bit fields wrap.
void add16(std::uint16_t& field, std::int32_t amount) {
  field = static_cast<std::uint16_t>(static_cast<std::uint32_t>(field) + static_cast<std::uint32_t>(amount));
}

// Turns a stored unit number back into a unit. Numbers start at 1; an out-of-range number, an
// empty slot or a unit that is not placed gives nullptr.
world::TKQUnit* placed_unit(std::int32_t number) {
  if (number < 1 || number > world::maxjednotek) return nullptr;
  world::TKQUnit* u = world::jednotky[number];
  return u != nullptr && u->placed ? u : nullptr;
}

}  // namespace

// ---- Debriefing ---------------------------------------------------------------------

void InitDebriefing() {
  for (auto& list : Debriefing) list.clear();
}

void FreeDebriefing() {
  // Swapping with an empty vector releases the storage, which clear() would keep.
  for (auto& list : Debriefing) std::vector<TDebriefingItem>().swap(list);
}

void LogDebriefing(bool Init) {
  world::InitDebriefingSides();
  for (std::int32_t s = 0; s <= 8; ++s) {
    auto& list = Debriefing[static_cast<std::size_t>(s)];
    // Init only fills empty lists, so a list that already has items is left as it is.
    if ((!Init && world::LogSides[s]) || list.empty()) list.emplace_back();
  }
  if (Init || world::ktery_hrac > 8) return;
  // Index of the item to fill, taken from the watched side's list and used for every side. The
  // first sample after the start grows that list from 1 to 2 items, so c is 0. If the watched side
  // is not recorded its list stays at 1, c is -1, and sample_item rejects it for all sides.
  const std::int32_t c = static_cast<std::int32_t>(Debriefing[world::ktery_hrac].size()) - 2;

  const std::int32_t last = std::min(world::njednotek, world::maxjednotek);
  for (std::int32_t n = 1; n <= last; ++n) {
    const world::TKQUnit* u = world::jednotky[n];
    if (u == nullptr || !u->placed || !recorded(u->strana)) continue;
    TDebriefingItem* item = sample_item(u->strana, c);
    if (item == nullptr) continue;
    switch (u->Typ()) {
      case world::typ_human: add16(item->Humans, 1); break;
      case world::typ_vehicle: add16(item->Vehicles, 1); break;
      case world::typ_building: add16(item->Buildings, 1); break;
      default: break;
    }
  }

  for (std::int32_t b = 1; b <= world::nbases && b <= world::maxbases; ++b) {
    const world::tbase* base = world::bases[b];
    if (base == nullptr || base->pool == nullptr || !recorded(base->side)) continue;
    TDebriefingItem* item = sample_item(base->side, c);
    if (item == nullptr) continue;
    const auto& mats = base->pool->mats;
    // Stock amounts are held with an offset of MatDiff, which is taken off for each base before
    // adding, so a side with several bases gets the sum of their real amounts.
    add16(item->Oil, mats[world::mat_oil] - world::MatDiff);
    add16(item->Crates, mats[world::mat_cans] - world::MatDiff);
    add16(item->Veverovo, mats[world::mat_dodireza] - world::MatDiff);
  }

  for (std::int32_t s = 0; s <= 8; ++s) {
    if (!world::LogSides[s]) continue;
    TDebriefingItem* item = sample_item(s, c);
    if (item == nullptr) continue;
    const world::TSideStrength st = world::side_strength(s);
    item->HumansStrength = st.h_str;
    item->VehiclesStrength = st.v_str;
    item->BuildingsStrength = st.b_str;
  }
}

void LogDebriefingEvent(TEventType EventType, std::int32_t EventSide, std::int32_t DestSide) {
  if (!valid_side(EventSide)) return;
  auto& list = Debriefing[static_cast<std::size_t>(EventSide)];
  if (list.empty()) return;
  // The newest item is still open: its counts are filled only by the next sample. DestSide is cut
  // to 8 bits, so -1 would be stored as 255.
  list.back().Events.push_back({EventType, static_cast<std::uint8_t>(DestSide)});
}

// Writes the death twice, as a loss for the victim's side and a kill for the killer's, then raises
// the killer's total for that kind of unit. Units with both side and narod 0 leave no trace.
void LogUnitKilled(const world::TKQUnit* obj, std::int32_t killed_by) {
  if (obj == nullptr || (obj->strana == 0 && obj->narod == 0)) return;
  if (killed_by == -1) killed_by = 0;
  TEventType lost, won;
  std::array<std::int32_t, 9>* counter;
  switch (obj->Typ()) {
    case world::typ_human: lost = ev_human_killed; won = ev_kill_human; counter = &foundation::HumansKilled; break;
    case world::typ_vehicle:
      lost = ev_vehicle_destroyed; won = ev_destroy_vehicle; counter = &foundation::VehiclesKilled; break;
    case world::typ_building:
      lost = ev_building_destroyed; won = ev_destroy_building; counter = &foundation::BuildingsKilled; break;
    default: return;
  }
  LogDebriefingEvent(lost, obj->strana, killed_by);
  LogDebriefingEvent(won, killed_by, obj->strana);
  // LogDebriefingEvent checks the side itself, but this index needs its own test.
  if (valid_side(killed_by)) ++(*counter)[static_cast<std::size_t>(killed_by)];
}

// ---- Dialogue log -------------------------------------------------------------------

void InitDialogsLog() { DialogsLog.clear(); }
void ClearDialogsLog() { DialogsLog.clear(); }

// Param2 comes before Param1 in the argument list, so a caller giving a hex passes y first and x
// second.
void DialogLog(world::TKQUnit* unit, const std::u16string& text, TLogType kind, std::int32_t Param2,
               std::int32_t Param1, TLogAction action) {
  if (destroy_seam_probe) destroy_seam_probe("DialogLog", unit);
  if (unit != nullptr && unit->strana != world::ktery_hrac && kind != lt_Dialog) return;
  TDialogLog entry;
  entry.Text = text;
  entry.LogType = kind;
  entry.LogAction = action;
  entry.Param1 = unit ? -1 : Param1;
  entry.Param2 = unit ? unit->cislo : Param2;
  DialogsLog.push_back(std::move(entry));
}

void center_view_on_hex(std::int32_t x, std::int32_t y) {
  std::int32_t px = 0, py = 0;
  world::hex_coordinates(x, y, px, py);
  // The visible size comes from a different pair of fields in edit mode. With a width of 640 and
  // px at 1000, the left edge becomes 680.
  const std::int32_t w = world::edit_mode ? world::mvr.dx : world::mvr.idx;
  const std::int32_t h = world::edit_mode ? world::mvr.dy : world::mvr.idy;
  world::mvr.x = px - w / 2;
  world::mvr.y = py - h / 2;
  world::NormalizeMvrXY();
}

void ProcessDialogLogDblClick(std::int32_t Index) {
  if (Index < 0 || static_cast<std::size_t>(Index) >= DialogsLog.size()) return;
  // A copy, so the entry stays usable even if the log changes during the calls below.
  const TDialogLog e = DialogsLog[static_cast<std::size_t>(Index)];
  if (e.LogType == lt_Hint) {
    // Only the text after the first colon is shown, or all of it when there is none. The entry's
    // action still runs afterwards.
    const std::size_t colon = e.Text.find(u':');
    const std::u16string rest = colon == std::u16string::npos ? e.Text : e.Text.substr(colon + 1);
    world::view().GameDialogOK(u"\n" + rest);
  }
  switch (e.LogAction) {
    case la_CenterOnUnit:
      // The position is read at the time of the click, so the view goes to where the unit is now;
      // if it is no longer placed, nothing happens.
      if (world::TKQUnit* u = placed_unit(e.Param2)) center_view_on_hex(u->xs, u->ys);
      break;
    case la_CenterOnPlace:
      if (world::valid_hex(e.Param1, e.Param2)) center_view_on_hex(e.Param1, e.Param2);
      break;
    case la_SelectUnit:
      if (world::TKQUnit* u = placed_unit(e.Param2)) {
        center_view_on_hex(u->xs, u->ys);
        world::view().deselect_all();
        world::view().select_unit(*u);
      }
      break;
    default: break;
  }
}

// ---- Mission start ------------------------------------------------------------------

void udebrief_reset() {
  InitDebriefing();
  InitDialogsLog();
}

// Must follow udebrief_reset, since items left from before would keep the opening ones from being
// added.
void start_debriefing_log() { LogDebriefing(true); }

}  // namespace simulation
