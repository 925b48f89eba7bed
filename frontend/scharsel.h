// The character selection screen (module SCharSel): before a campaign
// mission the script lets the player pick the mission team.
//
// Four panels of people, shown by four PANX unit lists numbered 0..3 (the
// script's built-in numbers them 2..5):
//
//   0  hired, not changeable      the fixed members of the mission team
//   1  hired, changeable          the mission team (can be fired)
//   2  not hired, changeable      the pool (can be hired)
//   3  not hired, not changeable  unavailable people
//
// At most one list has a selected row.  The engine tells the screen's
// script what changed with three calls:
//
//   FROMKQ_CHARACTERSELECT_SHOW({FORMID=..,MIN=..,MAX=..,<panel data>});
//   FROMKQ_CHARACTERSELECT_INFO({<panel data>})
//   FROMKQ_CHARACTERSELECT_SELECT({CANHIRE=..,CANFIRE=..,CHANGECLASS=..,<unit data>});
//
//   panel data  PROFS={[k]={ID=,NAME=,MIN=,MAX=,},..},PROF_COUNT=n,
//               UNITS={[i]={UNITID=,UNITCHANGEABLE=,UNITCHANGECLASS=,UNITNAME=,PROF=,},..},
//               UNIT_COUNT=<team>,UNIT_COUNT_AI=<fixed>,
//               (enabled classes only; the team before the fixed members)
//   unit data   ID=,TEXTURE=,NAME=,CLASSLVL=,UNITEXP={[c]={EXP=,EXP1=,EXP2=,PROG=,LVL=,},..},
//
// Experience is shown divided by 30; EXP1 and EXP2 are the limits of the
// level the shown experience falls in and PROG the percentage between them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace render {
struct TPANX_Colour;
struct TPANX_UL_UpdateData;
struct TPANX_UL_UpdateUnitData;
}  // namespace render
namespace world {
class TKQHuman;
class TKQUnit;
}  // namespace world

namespace frontend {

struct TCharSelItem {
  std::int32_t ID = 0;
  bool Change_Class = false;
  bool Changeable = false;
  std::u16string Name;  // read from the unit on first use
  bool NameRead = false;
};

struct TCharProf {
  std::int32_t MinProf = 0;
  std::int32_t MaxProf = 1000;
  bool Enabled = false;
};

inline constexpr std::int32_t kCharLists = 4;
inline constexpr std::int32_t kMaxProf = 99;

extern std::array<std::vector<TCharSelItem>, kCharLists> CharList;
extern std::array<std::int32_t, kCharLists> CSLIndex;  // -1 none
extern std::array<TCharProf, kMaxProf + 1> Prof;        // by class 1..99

// ---- Shared with the skill reward screen -------------------------------------------------

// One skill as the screens show it: the experience divided by 30, the limits
// of its level and the percentage between them (100 when they are equal).
struct TSkillExp {
  std::int32_t Exp = 0, Exp1 = 0, Exp2 = 0, Prog = 0;
};
TSkillExp SkillExp(const world::TKQHuman& human, std::int32_t skill, std::int32_t experience);
// The frame colour of a selected face: the game's active unit is marked apart.
render::TPANX_Colour SelectedFaceColour(const world::TKQUnit* unit);
// The unit list's sort table: {} for none, else {[1]=<info panel data>,..}
// with the old row as SORTINDEX.  The last sort order is cleared, so that a
// comparator that fails leaves none behind.
std::string SortTableOfUnits(const std::vector<std::int32_t>& units);
// The old rows in the order the last sort left, when they are a permutation
// of 0..n-1; otherwise empty.
std::vector<std::int32_t> SortedRows(std::size_t n);

// A filled rectangle beside a face, colours as fractions of 1.
struct TPip {
  std::int32_t X = 0, Y = 0, W = 0, H = 0;
  float R = 0, G = 0, B = 0;
  bool operator==(const TPip&) const = default;
};
void DrawPips(const std::vector<TPip>& pips);

// ---- The script built-in's side -----------------------------------------------------------

void CharacterSelectionClear();
// Appends a person to built-in panel 2..5; another panel is ignored.
void CharacterSelectionAdd(std::int32_t panel, std::int32_t unit, bool change_class, bool changeable);
void CharacterSelectionEnable(std::int32_t klass);
// Limits clamped to 0..255; classes outside 1..99 ignored.
void CharacterSelectionMinProf(std::int32_t klass, std::int32_t value);
void CharacterSelectionMaxProf(std::int32_t klass, std::int32_t value);
void CharacterSelectionOpen(std::int32_t min, std::int32_t max, std::int32_t form);
// The mission team (list 1) in list order; people left in lists 2 and 3
// lose one from last_mission when above 0; the panels are cleared.
std::vector<std::int32_t> CharacterSelectionEnd();

// ---- The screen -----------------------------------------------------------------------------

std::string CharSelPanelData();
std::string CharSelUnitData(std::int32_t unit);

// The four unit list elements (ids of the registry) with the screen's procedures.
void CharacterSelection_Setup(const std::array<std::int32_t, kCharLists>& ids);
// Moves the selected person of list a to the end of list b (see the rules
// in scharsel.cpp).
void CharacterSelection_Swap(std::int32_t a, std::int32_t b);
void CharacterSelection_HireFire();
void CharacterSelectionChangeClass(std::int32_t klass);

void CharacterSelectionUnitListUpdate(std::int32_t list, render::TPANX_UL_UpdateData& data);
void CharacterSelectionUnitListUpdateUnit(std::int32_t list, std::int32_t row, render::TPANX_UL_UpdateUnitData& data);
// `double_click`: the unit list reports its last click as a double click.
void CharacterSelectionUnitListClick(std::int32_t list, std::int32_t row, bool double_click);
// The skill pips of the row's person beside a face of width face_w at x, y.
std::vector<TPip> CharacterSelectionPips(std::int32_t list, std::int32_t row, std::int32_t face_w, std::int32_t x,
                                         std::int32_t y);
std::string CharacterSelectionUnitListSortPairInfo(std::int32_t list);
void CharacterSelectionUnitListSortPair(std::int32_t list);

// Registers KQ_TEAMSELECTUNITLIST_SETUP, KQ_TEAMSELECT_HIREFIRE,
// KQ_TEAMSELECT_CLOSE, KQ_TEAMSELECT_CANCEL and KQ_TEAMSELECT_CHANGECLASS.
void SCharSelRegister();
// Module end: the panels emptied and the unit lists forgotten.
void SCharSelDone();

}  // namespace frontend
