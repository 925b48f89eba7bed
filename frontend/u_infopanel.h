// The data of the info panel (module UUIData).
//
// The in-game scripts draw the info panel; the game tells them which unit
// it shows and what that unit is, as the text of a Lua table handed to
// FROMKQ_INFOPANEL_UPDATE whenever the text differs from the one sent last.
// The same table describes a unit in the face lists and the reward and
// character screens, each with its own sort index.
//
// A unit's table is "{" KEY=value, ... "}" with every entry followed by ","
// (the last one too).  Numbers are decimal integers, booleans true/false,
// texts Lua long-bracket literals of their UTF-8 form, [i] array positions
// from 1.  The common entries come first:
//
//   SORTINDEX ID TEXTURE TYP HEALTH MAXHEALTH SIDE NATION ACTIVITY MORALDR
//   SORTNUMBER DEADUNIT TRVANINAPADU
//
// then, by the unit's type (1 person, 2 vehicle, 3 building),
//
//   person    INFO CLASS CLASSTYPE VALUES VALUESTEXT SKILLICONS SKILLS
//             SKILLSTEXT IMPORTANCE SKILLEXPERENCE CANATTACK [INSIDEUNIT]
//   vehicle   INFO VALUES VALUESTEXT CONTROLLER CHASSIS CHASSIS_WEIGHT
//             CHASSIS_MOVEMENT_TYPE ENGINE WEAPON [WEAPON_PAYLOADOVERRIDE
//             WEAPON_PAYLOAD] ID2 HEALTH2 MAXHEALTH2 TEXTURE2 CANATTACK
//   building  INFO VALUES VALUESTEXT BUILDINGID KIND KIND1 KIND2 KINDNAME
//             KIND1NAME KIND2NAME WEAPON [WEAPON_PAYLOADOVERRIDE
//             WEAPON_PAYLOAD] BUDINFO BUDISUPGRADE PHASE CANATTACK RESEARCH
//             RESEARCHNAME QUEUE QUEUECOUNT FACTORYCURRENTBUILD PATROL
//             EXTENSIONS EXTENSIONSCOUNT
//
// INSIDEUNIT is the whole table of the vehicle or building a person is in
// (sort index -1).  A number outside 1..20000 or of an empty slot gives
// only "{ID=0,SORTINDEX=<index>}".  Face textures are 0 while faces are not
// composed (and always in the server build).
//
// Once per idle pass of the game screen zjisti_info picks the unit shown
// (the active unit, else the first selected vehicle or building, else the
// last selected person), notes what changed and rebuilds the table at once
// after a change and every 50 ms otherwise; only a changed text reaches the
// scripts.  Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace world {
class TKQUnit;
}

namespace frontend {

// What the panel showed when last looked at.
struct tinfo_panel {
  std::int32_t number = 0;     // the unit shown, 0 none
  std::int32_t utype = 0;      // its type
  double hitpoints = 0;        // health / maximum health
  std::int32_t picture = 0;    // a person's face index, a vehicle's picture
  std::array<std::int32_t, 5> values{};  // speed, defence, the three efficiencies
  std::int32_t mainskill = 0;  // a person's class type
  std::int32_t bud_faze = 0, bud_cinnost = 0;  // a building's phase and activity
  std::array<std::u16string, 3> efficiency_texts;  // of a vehicle or building
};
extern tinfo_panel ipdata;
// The unit shown changed or a refresh is forced.
extern bool ipchanged;
// Only the health or the phase changed: the next idle pass re-sends.
extern bool info_hitpointychanged;
// The unit the panel's swap button selects (a vehicle's driver, a person's
// container; 0 none), and the unit of the last table built for the panel.
extern std::int32_t PANXSwapID;
extern std::int32_t PANXInfoCislo;
extern std::string LastInfoPanelData;
extern std::uint64_t InfoLastTime;  // milliseconds of the last build

inline constexpr std::uint64_t kInfoRefreshMs = 50;

// The table text of unit `id`; with `set_panx_swap` PANXSwapID follows it.
std::string MakeInfoPanelData(std::int32_t id, bool set_panx_swap, std::int32_t sort_index);
// Sends the table of PANXInfoCislo when it differs from the last one sent.
void UpdateInfoPanel();
// Picks the unit shown and refreshes (above).
void zjisti_info();
// The game screen's part after the ticks: zjisti_info, the change flags
// cleared, the health-only refresh.  True when the unit shown changed.
bool InfoPanelIdle();
// Everything forgotten, so that the next build is sent.
void InfoPanelReset();

// Parts of the table, for the other screens and the tests.
// The construction progress as a number text: "0.5", "0" without phases.
std::string GetBuildingPhase(std::int32_t phase, std::int32_t phases);
// The picture path of a queued vehicle of a factory of `nation`.
std::string MakeVehicleQueueItem(std::int32_t nation, std::int32_t chassis, std::int32_t engine,
                                 std::int32_t control, std::int32_t weapon);

// The Lua name KQ_INFO_SWAPUNIT.
void InfoPanelRegister();

}  // namespace frontend
