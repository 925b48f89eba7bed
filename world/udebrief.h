// Debriefing records and the dialogue log (module UDebrief).
//
// The debriefing keeps per side 0..8 a time series of items: every 350
// ticks the activity cycle takes a sample (LogDebriefing(false)), which
// opens a new item on every recorded side and fills the item before it with
// the unit counts, resources and strengths at the end of that interval.
// Events (units built, captured, killed, apes tamed, technologies invented)
// always go to the newest item, so item k holds the counts sampled at the
// end of interval k and the events of interval k.  A side that is not
// recorded (`LogSides`) keeps a single empty item.
//
// The dialogue log is the list of dialogue lines, hints, discoveries,
// queries and other messages that the player scrolls through; a double
// click on an entry centres the view on its place or unit.  Messages about
// units of other sides than the watched one are kept only when they are
// dialogue lines.
//
// Showing the log and the selection belong to the interface (world::GameView).
// Both records are saved with the game by the save module, which reads and
// writes the tables below directly.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace world {
class TKQUnit;
}

namespace simulation {

// ---- Debriefing ---------------------------------------------------------------------

inline constexpr std::int32_t debriefing_interval = 350;  // ticks between samples

enum TEventType : std::uint8_t {
  ev_vehicle_constructed, ev_building_built, ev_vehicle_captured, ev_building_captured,
  ev_capture_vehicle, ev_capture_building, ev_human_killed, ev_vehicle_destroyed,
  ev_building_destroyed, ev_kill_human, ev_destroy_vehicle, ev_destroy_building,
  ev_ape_tamed, ev_technology_invented,
};
inline constexpr std::int32_t kEventTypeCount = 14;
extern const std::array<const char*, kEventTypeCount> EventTypeStr;

struct TEventItem {
  TEventType EventType = ev_vehicle_constructed;
  std::uint8_t Side = 0;  // the other side involved
  bool operator==(const TEventItem&) const = default;
};

struct TDebriefingItem {
  std::uint16_t Humans = 0, Vehicles = 0, Buildings = 0;
  std::uint16_t HumansStrength = 0, VehiclesStrength = 0, BuildingsStrength = 0;
  std::uint16_t Crates = 0, Oil = 0, Veverovo = 0;
  std::vector<TEventItem> Events;  // empty until the first event
  bool operator==(const TDebriefingItem&) const = default;
};

// Per side 0..8, oldest item first.
extern std::array<std::vector<TDebriefingItem>, 9> Debriefing;

void InitDebriefing();
void FreeDebriefing();
// A sample (Init false), or one empty item per side at a game's start (true).
void LogDebriefing(bool Init);
// Appends an event to the newest item of EventSide (0..8; others ignored).
void LogDebriefingEvent(TEventType EventType, std::int32_t EventSide, std::int32_t DestSide);
// The death of a unit; a killer side of -1 counts as side 0.
void LogUnitKilled(const world::TKQUnit* obj, std::int32_t killed_by);

// ---- Dialogue log -------------------------------------------------------------------

enum TLogType : std::uint8_t {
  lt_Dialog, lt_Hint, lt_Discovery, lt_Research, lt_Building, lt_Vehicle, lt_Idle,
  lt_SkillUp, lt_Query, lt_QueryAnswer, lt_QueryChoosenAnswer, lt_Dead, lt_Tamed,
};
enum TLogAction : std::uint8_t { la_None, la_CenterOnUnit, la_CenterOnPlace, la_SelectUnit, la_Separator };

// The viewer's groups of entry types.
constexpr bool in_set_lt_Dialogs(TLogType t) { return t == lt_Dialog; }
constexpr bool in_set_lt_Hints(TLogType t) { return t == lt_Hint; }
constexpr bool in_set_lt_Query(TLogType t) {
  return t == lt_Query || t == lt_QueryAnswer || t == lt_QueryChoosenAnswer;
}
constexpr bool in_set_lt_Others(TLogType t) {
  return !in_set_lt_Dialogs(t) && !in_set_lt_Hints(t) && !in_set_lt_Query(t) && t <= lt_Tamed;
}

struct TDialogLog {
  std::u16string Text;
  TLogType LogType = lt_Dialog;
  TLogAction LogAction = la_None;
  std::int32_t Param1 = 0, Param2 = 0;
  bool operator==(const TDialogLog&) const = default;
};
extern std::vector<TDialogLog> DialogsLog;

void InitDialogsLog();
void ClearDialogsLog();
// Adds an entry (reported first to destroy_seam_probe when one is set).
// With a unit the parameters become -1 and the unit's number `cislo`;
// without one they are kept (a hex x and y for la_CenterOnPlace).
void DialogLog(world::TKQUnit* unit, const std::u16string& text, TLogType kind, std::int32_t Param2,
               std::int32_t Param1, TLogAction action);
// A double click on entry Index of the viewer.
void ProcessDialogLogDblClick(std::int32_t Index);

// The view centred on hex (x, y) (screen position of the hex in the middle
// of the map view, then kept inside the map).
void center_view_on_hex(std::int32_t x, std::int32_t y);

// ---- Mission start ------------------------------------------------------------------

// Debriefing and dialogue log emptied (every mission start and load).
void udebrief_reset();
// The first empty item of each side (LogDebriefing(true)).
void start_debriefing_log();

}  // namespace simulation
