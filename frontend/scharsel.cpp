/*
 * Holds the people of the selection screen in CharList, the selected rows in CSLIndex and the
 * class limits in Prof, and tells the Lua script about changes by building calls as text. The
 * mission side clears, fills and opens the screen, then takes the team back with
 * CharacterSelectionEnd. In between, clicks and Lua handlers select, move or retrain a person;
 * each change ends in select_and_send, and those that alter the panels also send fresh panel data.
 * CharacterSelection_Setup has to bind the four unit list elements first, since the drawing and
 * click procedures find their element through g_lists.
 */
#include "frontend/scharsel.h"

#include "drawing/unit_faces.h"
#include "foundation/plang.h"
#include "foundation/sluastrhelper.h"
#include "frontend/fakeforms.h"
#include "frontend/gamepanels.h"
#include "frontend/pdialogui.h"
#include "frontend/slua.h"
#include "frontend/sui.h"
#include "frontend/u_infopanel.h"
#include "render/panx_desktop.h"
#include "render/panx_unitlist.h"
#include "simulation/ugame_result.h"
#include "simulation/umikro_inside.h"
#include "world/namelists.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/uexp.h"
#include "world/uinfotexts.h"
#include "world/upredicates.h"

extern "C" {
#include <lua.h>
}

#include <algorithm>
#include <cmath>
#include <numeric>

namespace frontend {

std::array<std::vector<TCharSelItem>, kCharLists> CharList;
// Every list needs its own -1 here: an entry left out would start at 0, which means that row 0 is
// selected.
std::array<std::int32_t, kCharLists> CSLIndex = {-1, -1, -1, -1};
// Indexed by class number itself, so entry 0 exists but is not used: prof_of refuses 0 and the
// panel data starts at 1.
std::array<TCharProf, kMaxProf + 1> Prof;

namespace {

constexpr std::int32_t kTextCancelQuestion = 600;
constexpr std::int32_t kFrameW = 36, kFrameH = 17, kMaxFaceW = 80, kMaxFaceH = 100;

// Registry ids by list number, -1 when the list has no usable element. Ids are kept rather than
// pointers, so an element is looked up afresh at each use.
std::array<std::int32_t, kCharLists> g_lists = {-1, -1, -1, -1};  // PANX_SelectFaces

// Without a script the text is dropped, while the lists and selections still change as usual.
void to_lua(const std::string& text) {
  if (LUAScript) LUAScript->ToLua(text, "character selection");
}

bool valid_list(std::int32_t list) { return list >= 0 && list < kCharLists; }

std::vector<TCharSelItem>* list_of(std::int32_t list) {
  return valid_list(list) ? &CharList[std::size_t(list)] : nullptr;
}

// The result points into the list's vector, so it must not be kept across an add, a move or a sort
// of that list.
TCharSelItem* item_at(std::int32_t list, std::int32_t row) {
  std::vector<TCharSelItem>* l = list_of(list);
  if (l == nullptr || row < 0 || std::size_t(row) >= l->size()) return nullptr;
  return &(*l)[std::size_t(row)];
}

const world::TKQHuman* human_of(const TCharSelItem& item) {
  return world::as_human(world::unit_by_number(item.ID));
}

// NameRead is set even when the unit is not a human, so a failed lookup is not repeated and the
// name stays empty. A name that changes later is not picked up by this item.
const std::u16string& item_name(TCharSelItem& item) {
  if (!item.NameRead) {
    if (const world::TKQHuman* h = human_of(item)) item.Name = world::info_human_name(*h);
    item.NameRead = true;
  }
  return item.Name;
}

// An id that belongs to another kind of element gives null through the dynamic_cast, the same as a
// list that was never set up.
render::TPANX_UnitList* unit_list(std::int32_t list) {
  if (!valid_list(list) || g_lists[std::size_t(list)] < 0) return nullptr;
  return dynamic_cast<render::TPANX_UnitList*>(render::PANX_Registry.GetElement(g_lists[std::size_t(list)]));
}

void clear_selections() { CSLIndex.fill(-1); }

std::string bool_text(bool b) { return foundation::LUASTR_BOOLTOSTR(b); }

void send_info() { to_lua("FROMKQ_CHARACTERSELECT_INFO({" + CharSelPanelData() + "})"); }

// SELECT for the item at the row of the list, which becomes the selection.
void select_and_send(std::int32_t list, std::int32_t row) {
  // Other lists keep their selection here, so callers clear it first when the selection moves from
  // one list to another. A row outside the list changes nothing and sends nothing.
  const TCharSelItem* item = item_at(list, row);
  if (item == nullptr) return;
  CSLIndex[std::size_t(list)] = row;
  to_lua("FROMKQ_CHARACTERSELECT_SELECT({CANHIRE=" + bool_text(list == 2) + ",CANFIRE=" + bool_text(list != 2) +
         ",CHANGECLASS=" + bool_text(list != 3 && item->Change_Class) + "," + CharSelUnitData(item->ID) + "});");
}

// 300 becomes 255 and -5 becomes 0. The default maximum of 1000 never passes through here, so a
// class whose maximum is not set reports 1000.
std::int32_t clamp_limit(std::int32_t v) { return std::clamp(v, 0, 255); }

TCharProf* prof_of(std::int32_t klass) {
  return klass >= 1 && klass <= kMaxProf ? &Prof[std::size_t(klass)] : nullptr;
}

// Takes the item by mutable reference because item_name may fill in the cached name. A unit that
// is not a human is still listed, with PROF 0.
std::string people_item(TCharSelItem& item) {
  const world::TKQHuman* h = human_of(item);
  std::string s;
  foundation::LUASTR_Add(s, "UNITID", item.ID);
  foundation::LUASTR_Add(s, "UNITCHANGEABLE", item.Changeable);
  foundation::LUASTR_Add(s, "UNITCHANGECLASS", item.Change_Class);
  s += "UNITNAME=" + TLUA::SafeString_UTF8(item_name(item)) + ",";
  foundation::LUASTR_Add(s, "PROF", std::int32_t(h != nullptr ? h->povolani : 0));
  return "{" + s + "}";
}

}  // namespace

// ---- Shared with the skill reward screen -------------------------------------------------

TSkillExp SkillExp(const world::TKQHuman& human, std::int32_t skill, std::int32_t experience) {
  // An experience of 3000 shows as 100; with level limits 80 and 120 the progress is (100 - 80) /
  // (120 - 80) * 100 = 50. The test for equal limits also keeps the division from dividing by
  // zero.
  TSkillExp r;
  r.Exp = experience / 30;
  world::both_exp_limits(&human, skill, r.Exp, r.Exp1, r.Exp2);
  r.Prog = r.Exp2 == r.Exp1
               ? 100
               : std::int32_t(std::nearbyint(double(r.Exp - r.Exp1) / double(r.Exp2 - r.Exp1) * 100.0));
  return r;
}

// The null test matters when no unit is active: without it a missing unit would equal the null
// ActiveUnit and get its colour.
render::TPANX_Colour SelectedFaceColour(const world::TKQUnit* unit) {
  if (unit != nullptr && unit == world::ActiveUnit) return {70 / 255.0f, 214 / 255.0f, 70 / 255.0f, 1};
  return {104 / 255.0f, 255 / 255.0f, 23 / 255.0f, 1};
}

// The old order is cleared before the test for an empty list, so an empty list does not leave the
// order of another list behind.
std::string SortTableOfUnits(const std::vector<std::int32_t>& units) {
  LUASortListClear();
  if (units.empty()) return "{}";
  std::string s;
  for (std::size_t i = 0; i < units.size(); ++i)
    foundation::LUASTR_ARRAY_ADD(s, std::int32_t(i), MakeInfoPanelData(units[i], false, std::int32_t(i)));
  return "{" + s + "}";
}

std::vector<std::int32_t> SortedRows(std::size_t n) {
  std::vector<std::int32_t> rows(n);
  std::iota(rows.begin(), rows.end(), 0);
  const std::vector<std::int32_t>& order = LUASortList();
  // A permutation comes back reordered; anything else comes back as it was.
  std::vector<std::int32_t> sorted = ApplySortOrder(rows, order);
  // For n = 3 an order {0,1,5} is no permutation, so the rows come back as {0,1,2}, differ from
  // the order and count as a failed sort. The order {0,1,2} gives the same rows but equals them,
  // so it is returned as a valid result.
  if (n == 0 || (sorted == rows && order != rows)) return {};
  return sorted;
}

void DrawPips(const std::vector<TPip>& pips) {
  for (const TPip& p : pips)
    render::PANX_DrawColouredQuadRGBA(float(p.X), float(p.Y), float(p.W), float(p.H), p.R, p.G, p.B, 1);
}

// ---- The script built-in's side -----------------------------------------------------------

void CharacterSelectionClear() {
  // Also resets the enabled classes and their limits, so it belongs before the Enable, MinProf and
  // MaxProf calls for a new selection.
  for (std::vector<TCharSelItem>& l : CharList) l.clear();
  clear_selections();
  Prof.fill(TCharProf{});
}

// Panel 2 fills list 0 and panel 5 fills list 3. The two flags are only stored; they do not choose
// the list, and the unit number is not checked here.
void CharacterSelectionAdd(std::int32_t panel, std::int32_t unit, bool change_class, bool changeable) {
  std::vector<TCharSelItem>* l = list_of(panel - 2);
  if (l == nullptr) return;
  TCharSelItem item;
  item.ID = unit;
  item.Change_Class = change_class;
  item.Changeable = changeable;
  l->push_back(std::move(item));
}

void CharacterSelectionEnable(std::int32_t klass) {
  if (TCharProf* p = prof_of(klass)) p->Enabled = true;
}

void CharacterSelectionMinProf(std::int32_t klass, std::int32_t value) {
  if (TCharProf* p = prof_of(klass)) p->MinProf = clamp_limit(value);
}

void CharacterSelectionMaxProf(std::int32_t klass, std::int32_t value) {
  if (TCharProf* p = prof_of(klass)) p->MaxProf = clamp_limit(value);
}

// The panel data is built at this moment, so people and class limits must be in place before the
// call. Changes made afterwards reach the script only with the next INFO.
void CharacterSelectionOpen(std::int32_t min, std::int32_t max, std::int32_t form) {
  to_lua("FROMKQ_CHARACTERSELECT_SHOW({FORMID=" + std::to_string(form) + ",MIN=" + std::to_string(min) +
         ",MAX=" + std::to_string(max) + "," + CharSelPanelData() + "});");
}

// Fixed members in list 0 are not part of the result. The countdown has to run before the lists
// are cleared; a second call then finds them empty, returns no team and lowers no counter again.
// Prof keeps its contents.
std::vector<std::int32_t> CharacterSelectionEnd() {
  std::vector<std::int32_t> team;
  for (const TCharSelItem& item : CharList[1]) team.push_back(item.ID);
  for (std::int32_t list : {2, 3})
    for (const TCharSelItem& item : CharList[std::size_t(list)])
      if (world::TKQHuman* h = world::as_human(world::unit_by_number(item.ID)); h && h->last_mission > 0)
        --h->last_mission;
  for (std::vector<TCharSelItem>& l : CharList) l.clear();
  clear_selections();
  return team;
}

// ---- Texts ----------------------------------------------------------------------------------

std::string CharSelPanelData() {
  std::string profs;
  std::int32_t n = 0;
  // n counts the enabled classes only, so the PROFS entries have no gaps even when the class
  // numbers do.
  for (std::int32_t c = 1; c <= kMaxProf; ++c) {
    const TCharProf& p = Prof[std::size_t(c)];
    if (!p.Enabled) continue;
    std::string e;
    foundation::LUASTR_Add(e, "ID", c);
    e += "NAME=" + TLUA::SafeString_UTF8(world::defPeopleNames[c]) + ",";
    foundation::LUASTR_Add(e, "MIN", p.MinProf);
    foundation::LUASTR_Add(e, "MAX", p.MaxProf);
    foundation::LUASTR_ARRAY_ADD(profs, n++, "{" + e + "}");
  }
  std::string units;
  std::int32_t k = 0;
  // One index k runs through both lists. With two team members and one fixed member, entries 0 and
  // 1 are the team and entry 2 the fixed one, and the script can split them by the two counts
  // below. Lists 2 and 3 are not sent.
  for (std::int32_t list : {1, 0})
    for (TCharSelItem& item : CharList[std::size_t(list)]) foundation::LUASTR_ARRAY_ADD(units, k++, people_item(item));
  std::string s;
  foundation::LUASTR_TABLE_ADD(s, "PROFS", profs);
  foundation::LUASTR_Add(s, "PROF_COUNT", n);
  foundation::LUASTR_TABLE_ADD(s, "UNITS", units);
  foundation::LUASTR_Add(s, "UNIT_COUNT", std::int32_t(CharList[1].size()));
  foundation::LUASTR_Add(s, "UNIT_COUNT_AI", std::int32_t(CharList[0].size()));
  return s;
}

std::string CharSelUnitData(std::int32_t unit) {
  const world::TKQHuman* h = world::as_human(world::unit_by_number(unit));
  std::string s;
  foundation::LUASTR_Add(s, "ID", unit);
  // A unit that is not a human yields only its ID. Returning here also keeps UnitFaces from being
  // indexed with a number that names no person.
  if (h == nullptr) return s;
  foundation::LUASTR_Add(s, "TEXTURE", std::int32_t(drawing::UnitFaceTexture(world::UnitFaces[unit])));
  s += "NAME=" + TLUA::SafeString_UTF8(world::info_human_name(*h)) + ",";
  s += "CLASSLVL=" + TLUA::SafeString_UTF8(world::info_human_class(*h)) + ",";
  std::string exp;
  // The skills are numbered from 1 while the array index passed on starts at 0, hence c - 1.
  for (std::int32_t c = 1; c <= 4; ++c) {
    const TSkillExp e = SkillExp(*h, c, h->experiences[c]);
    std::string one;
    foundation::LUASTR_Add(one, "EXP", e.Exp);
    foundation::LUASTR_Add(one, "EXP1", e.Exp1);
    foundation::LUASTR_Add(one, "EXP2", e.Exp2);
    foundation::LUASTR_Add(one, "PROG", e.Prog);
    foundation::LUASTR_Add(one, "LVL", std::int32_t(h->skills[c]));
    foundation::LUASTR_ARRAY_ADD(exp, c - 1, "{" + one + "}");
  }
  foundation::LUASTR_TABLE_ADD(s, "UNITEXP", exp);
  return s;
}

// ---- Moving people --------------------------------------------------------------------------

// The selected row r of a goes to the end of b; a keeps a selection at r
// (or its new last row), or, with a emptied, the moved person in b is
// selected.  INFO follows.
void CharacterSelection_Swap(std::int32_t a, std::int32_t b) {
  std::vector<TCharSelItem>* from = list_of(a);
  std::vector<TCharSelItem>* to = list_of(b);
  if (from == nullptr || to == nullptr || a == b) return;
  std::int32_t r = CSLIndex[std::size_t(a)];
  // Both selections are dropped before the row is checked, so a call without a valid selected row
  // leaves the two lists unselected and sends nothing. The old row survives in r.
  CSLIndex[std::size_t(a)] = CSLIndex[std::size_t(b)] = -1;
  if (r < 0 || std::size_t(r) >= from->size()) return;
  // The person is appended before the emptied slot is erased. This works because a == b was
  // refused above; within one vector the append could move the slot away.
  to->push_back(std::move((*from)[std::size_t(r)]));
  from->erase(from->begin() + r);
  // With three rows and r = 2, two remain and r becomes 1. With a single row r becomes -1, which
  // sends the selection over to the moved person at the end of b.
  if (from->empty() || std::size_t(r) >= from->size()) r = std::int32_t(from->size()) - 1;
  if (r >= 0)
    select_and_send(a, r);
  else if (!to->empty())
    select_and_send(b, std::int32_t(to->size()) - 1);
  send_info();
}

// List 1 is looked at first. A selection in list 0 or 3 matches neither branch, so those people
// stay where they are.
void CharacterSelection_HireFire() {
  if (CSLIndex[1] >= 0)
    CharacterSelection_Swap(1, 2);
  else if (CSLIndex[2] >= 0)
    CharacterSelection_Swap(2, 1);
}

void CharacterSelectionChangeClass(std::int32_t klass) {
  if (klass < 1 || klass > kMaxProf) return;
  // The first of these lists with a selection decides: if its person may not change class, the
  // call ends there without trying the next. List 3 is left out, so its people cannot be
  // retrained.
  for (std::int32_t list : {1, 2, 0}) {
    const std::int32_t row = CSLIndex[std::size_t(list)];
    if (row < 0) continue;
    TCharSelItem* item = item_at(list, row);
    if (item == nullptr || !item->Change_Class) return;
    world::TKQHuman* h = world::as_human(world::unit_by_number(item->ID));
    if (h == nullptr) return;
    simulation::rekvalifikuj(*h, klass);
    // The face is rebuilt before the SELECT below, because that text carries the face texture.
    // Selecting the same row again refreshes the class and experience shown by the script.
    drawing::GenUnitFace(*h);
    select_and_send(list, row);
    send_info();
    return;
  }
}

// ---- Unit list procedures -------------------------------------------------------------------

void CharacterSelectionUnitListUpdate(std::int32_t list, render::TPANX_UL_UpdateData& data) {
  const std::vector<TCharSelItem>* l = list_of(list);
  data.Count = l != nullptr ? std::int32_t(l->size()) : 0;
  // An empty list leaves every field but Count as it was.
  if (data.Count == 0) return;
  const render::TPANX_Element* e = unit_list(list);
  const std::int32_t w = e ? std::int32_t(e->FW) : 0, h = e ? std::int32_t(e->FH) : 0;
  // The box goes in width first, but the results and the limits go in with rows and heights before
  // columns and widths; swapping a pair would still compile.
  drawing::FacesFitInRect(data.Count, w, h, data.Row, data.Col, data.H, data.W, kFrameH, kFrameW, kMaxFaceH,
                          kMaxFaceW);
  data.GapW = kFrameW;
  data.GapH = kFrameH;
  data._Type = 1;
}

void CharacterSelectionUnitListUpdateUnit(std::int32_t list, std::int32_t row, render::TPANX_UL_UpdateUnitData& data) {
  TCharSelItem* item = item_at(list, row);
  if (item == nullptr) return;
  // A unit number outside the face table gives a null face instead of an index out of range.
  data.Texture = drawing::UnitFaceTexture(world::UnitFaces.in_range(item->ID) ? world::UnitFaces[item->ID] : nullptr);
  // Health is a fixed value here and does not show the person's real state.
  data.Health = 100;
  data.SecondBar = false;
  data.Selected = CSLIndex[std::size_t(list)] == row;
  if (data.Selected) data.SelectedCol = SelectedFaceColour(world::unit_by_number(item->ID));
  data.LIcon = data.RIcon = -1;
  data.RemCnt.clear();
  data.DoFlash = false;
  data.Name = item_name(*item);
}

void CharacterSelectionUnitListClick(std::int32_t list, std::int32_t row, bool double_click) {
  if (item_at(list, row) == nullptr) return;
  clear_selections();
  // The row is selected without a SELECT message, since the swap needs CSLIndex and sends its own
  // message after the move. 3 - list turns 1 into 2 and 2 into 1. A double click in list 0 or 3
  // only selects.
  if (double_click && (list == 1 || list == 2)) {
    CSLIndex[std::size_t(list)] = row;
    CharacterSelection_Swap(list, 3 - list);
    return;
  }
  select_and_send(list, row);
}

std::vector<TPip> CharacterSelectionPips(std::int32_t list, std::int32_t row, std::int32_t face_w, std::int32_t x,
                                         std::int32_t y) {
  std::vector<TPip> pips;
  const TCharSelItem* item = item_at(list, row);
  const world::TKQHuman* h = item != nullptr ? human_of(*item) : nullptr;
  if (h == nullptr) return pips;
  const std::int32_t main = world::get_class_type(*h);
  for (std::int32_t c = 1; c <= 4; ++c)
    for (std::int32_t e = 1; e <= 10; ++e) {
      // Pips are 2 wide at steps of 3 and 5 high at steps of 6, leaving a gap of one. The third
      // pip of skill 2 lies at x + face_w + 12, y + 11.
      TPip p{x + face_w + 6 + 3 * (e - 1), y + 5 + 6 * (c - 1), 2, 5};
      // A skill of 3 lights pips 1 to 3 and leaves 4 to 10 dark; a skill above 10 simply lights
      // all ten. The row of the person's own class gets the brighter colour.
      if (e > h->skills[c])
        p.R = 0.1961f, p.G = 0.2314f, p.B = 0.2196f;
      else if (c == main)
        p.R = 1.0f, p.G = 0.7686f, p.B = 0.3686f;
      else
        p.R = 0.6706f, p.G = 0.5137f, p.B = 0.2471f;
      pips.push_back(p);
    }
  return pips;
}

// The units go in by row, so the SORTINDEX of an entry is its row in the list. An invalid list
// gives the same "{}" as an empty one.
std::string CharacterSelectionUnitListSortPairInfo(std::int32_t list) {
  std::vector<std::int32_t> units;
  if (const std::vector<TCharSelItem>* l = list_of(list))
    for (const TCharSelItem& item : *l) units.push_back(item.ID);
  return SortTableOfUnits(units);
}

// The selection follows its person to the new row.
void CharacterSelectionUnitListSortPair(std::int32_t list) {
  std::vector<TCharSelItem>* l = list_of(list);
  if (l == nullptr) return;
  const std::vector<std::int32_t> rows = SortedRows(l->size());
  if (rows.empty()) return;
  std::vector<TCharSelItem> sorted;
  sorted.reserve(l->size());
  std::int32_t& sel = CSLIndex[std::size_t(list)];
  std::int32_t new_sel = -1;
  // rows[i] is the old row that moves to place i. With rows {2,0,1} and row 0 selected, the
  // selection becomes 1. Each item may be moved out only once, which holds because SortedRows
  // returns a permutation or nothing. With no selection, -1 matches no row and stays.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i] == sel) new_sel = std::int32_t(i);
    sorted.push_back(std::move((*l)[std::size_t(rows[i])]));
  }
  *l = std::move(sorted);
  sel = new_sel;
}

void CharacterSelection_Setup(const std::array<std::int32_t, kCharLists>& ids) {
  for (std::int32_t i = 0; i < kCharLists; ++i) {
    // The id is stored before the lookup because unit_list reads it from g_lists; it is taken back
    // when the element is missing or of another kind.
    g_lists[std::size_t(i)] = ids[std::size_t(i)];
    render::TPANX_UnitList* l = unit_list(i);
    if (l == nullptr) {
      g_lists[std::size_t(i)] = -1;
      continue;
    }
    // This number is what ties an element to its panel: the procedures below work from a list
    // number and hold no pointer to the element.
    l->FUserData = i;
    l->SetUpdateProcs(
        &CharacterSelectionUnitListUpdate, &CharacterSelectionUnitListUpdateUnit,
        [](std::int32_t list, std::int32_t row, std::uint8_t) {
          // The click procedure is not told about double clicks, so the element is asked. If it is
          // gone, the click counts as a single one.
          const render::TPANX_UnitList* e = unit_list(list);
          CharacterSelectionUnitListClick(list, row, e != nullptr && e->FLastClickDouble);
        },
        nullptr,
        [](std::int32_t list, std::int32_t row, const render::TPANX_UL_UpdateData& d, std::int32_t x, std::int32_t y) {
          DrawPips(CharacterSelectionPips(list, row, d.W, x, y));
        },
        &MakeShortName, &CharacterSelectionUnitListSortPairInfo, &CharacterSelectionUnitListSortPair);
  }
}

// ---- Lua handlers ---------------------------------------------------------------------------

namespace {

void close_form(std::int32_t form) {
  // FakeFormGD_Close is given no form id, so the form has to be named through FakeFormID first.
  FakeFormID = form;
  FakeFormGD_Close(1, true);
}

int kq_teamselectunitlist_setup(lua_State* L) {
  CharacterSelection_Setup({LUA_ToInt(L, 1), LUA_ToInt(L, 2), LUA_ToInt(L, 3), LUA_ToInt(L, 4)});
  return 0;
}

int kq_teamselect_hirefire(lua_State*) {
  CharacterSelection_HireFire();
  return 0;
}

int kq_teamselect_close(lua_State* L) {
  close_form(LUA_ToInt(L, 1));
  return 0;
}

// The mission is left when the player confirms.
int kq_teamselect_cancel(lua_State* L) {
  const std::int32_t form = LUA_ToInt(L, 1);
  // Only answer 0 goes on to end the mission; any other answer leaves both the form and the
  // mission as they are.
  if (GameDialog(foundation::LangGetString(kTextCancelQuestion), AnswerYesNo) != 0) return 0;
  world::end_of_mission = simulation::kResultLeave;
  close_form(form);
  return 0;
}

int kq_teamselect_changeclass(lua_State* L) {
  CharacterSelectionChangeClass(LUA_ToInt(L, 1));
  return 0;
}

}  // namespace

// Has to run after LUAScript exists, otherwise no handler is registered.
void SCharSelRegister() {
  if (!LUAScript) return;
  LUAScript->RegFunc("KQ_TEAMSELECTUNITLIST_SETUP", kq_teamselectunitlist_setup);
  LUAScript->RegFunc("KQ_TEAMSELECT_HIREFIRE", kq_teamselect_hirefire);
  LUAScript->RegFunc("KQ_TEAMSELECT_CLOSE", kq_teamselect_close);
  LUAScript->RegFunc("KQ_TEAMSELECT_CANCEL", kq_teamselect_cancel);
  LUAScript->RegFunc("KQ_TEAMSELECT_CHANGECLASS", kq_teamselect_changeclass);
}

// The elements keep their procedures, but a later callback finds an empty list and no element, so
// it reports a count of 0.
void SCharSelDone() {
  CharacterSelectionClear();
  g_lists.fill(-1);
}

}  // namespace frontend
