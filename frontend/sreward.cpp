/*
 * Runs the screen on which experience is handed to a list of people, with one favoured skill for
 * each. MakeRewardList fills PANX_RewardList, and the unit list procedures draw it; clicks and
 * skill choices change RLIndex or an item's Skill and send the selected person's fresh preview to
 * the script. Nothing is given to the people until RewardSkills, which applies every item, empties
 * the list and closes the form. Rows, RLIndex and the list order belong together, so whatever
 * reorders or refills the list must also set RLIndex.
 */
#include "frontend/sreward.h"

#include "drawing/unit_faces.h"
#include "foundation/sluastrhelper.h"
#include "foundation/text.h"
#include "frontend/fakeforms.h"
#include "frontend/slua.h"
#include "frontend/sui.h"
#include "render/panx_desktop.h"
#include "render/panx_unitlist.h"
#include "world/udatstr_units.h"
#include "world/uexp.h"
#include "world/uinfotexts.h"
#include "world/upredicates.h"

extern "C" {
#include <lua.h>
}

#include <algorithm>

namespace frontend {

std::vector<TRewardItem> PANX_RewardList;
std::int32_t RLIndex = 0;
TRewardPreview RewardPreview;

namespace {

// The frame is the room beside and below each face. Pips start 6 to the right of the face and step
// by 4, so the tenth starts at 42, still within the width of 46.
constexpr std::int32_t kFrameW = 46, kFrameH = 17, kMaxFaceW = 80, kMaxFaceH = 100;

// Registry id of the screen's unit list, -1 when there is none. The id is kept rather than a
// pointer, and looked up again at each use.
std::int32_t g_list = -1;  // PANX_RewardFaces

void to_lua(const std::string& text) {
  if (LUAScript) LUAScript->ToLua(text, "skill reward");
}

// The pointer goes into the vector and is good only until the list is refilled, sorted or cleared.
TRewardItem* item_at(std::int32_t row) {
  if (row < 0 || std::size_t(row) >= PANX_RewardList.size()) return nullptr;
  return &PANX_RewardList[std::size_t(row)];
}

world::TKQHuman* human_of(const TRewardItem& item) { return world::as_human(world::unit_by_number(item.ID)); }

// Null when no list is set, the id is no longer registered, or the element is of another type;
// callers must check.
render::TPANX_UnitList* unit_list() {
  if (g_list < 0) return nullptr;
  return dynamic_cast<render::TPANX_UnitList*>(render::PANX_Registry.GetElement(g_list));
}

// The levels of skills 1..4 now, after the reward with the item's skill
// chosen, and each skill's level if it were the chosen one.
struct TRewardLevels {
  // Index 0 is unused, so that skill numbers 1..4 index directly.
  std::array<std::int32_t, 5> Cur{}, New{}, If{};
  world::parray<std::int32_t, 1, 4> NewExp;
};

// Tries the reward once for each skill, then once more for the chosen one. The people's own levels
// are read after the trials, so this depends on the trial function leaving the human unchanged.
TRewardLevels reward_levels(world::TKQHuman& h, const TRewardItem& item) {
  TRewardLevels r;
  world::parray<std::uint8_t, 1, 4> levels;
  world::parray<std::int32_t, 1, 4> points;
  for (std::int32_t k = 1; k <= 4; ++k) {
    world::try_to_give_experience_reward(h, k, item.Exp, levels, points);
    r.If[std::size_t(k)] = levels[k];
  }
  // This has to be the last trial: each call overwrites levels, and New is copied from it below.
  // NewExp is filled by this call alone, so it holds the experience for the real choice.
  world::try_to_give_experience_reward(h, item.Skill, item.Exp, levels, r.NewExp);
  for (std::int32_t k = 1; k <= 4; ++k) {
    r.New[std::size_t(k)] = levels[k];
    r.Cur[std::size_t(k)] = h.skills[k];
  }
  return r;
}

void send_selection() {
  if (const TRewardItem* item = item_at(RLIndex))
    to_lua("FROMKQ_REWARDSKILLS_UPDATESELECTION(" + RewardPersonData(*item) + ");");
}

}  // namespace

std::int32_t MakeRewardList(const std::vector<std::int32_t>& humans, std::int32_t exp) {
  RLIndex = 0;
  PANX_RewardList.clear();
  for (const std::int32_t unit : humans) {
    const world::TKQHuman* h = world::as_human(world::unit_by_number(unit));
    if (h == nullptr) continue;
    // The name is stored with the item so that it can still be shown if the unit number later
    // leads to no human. The class type serves as the first skill choice.
    PANX_RewardList.push_back({unit, exp, world::get_class_type(*h), world::info_human_name(*h)});
  }
  return std::int32_t(PANX_RewardList.size());
}

void RewardUnitListClick(std::int32_t, std::int32_t row, std::int32_t) {
  if (item_at(row) == nullptr) return;
  RLIndex = row;
  send_selection();
}

void RewardSkills_SkillSelect(std::int32_t id) {
  TRewardItem* item = item_at(RLIndex);
  if (item == nullptr || id < 1) return;
  // Ids may run on past 4 and wrap round by skill: id 7 gives 6 % 4 + 1 = 3.
  item->Skill = std::uint8_t((id - 1) % 4 + 1);
  send_selection();
}

void RewardSkills(std::int32_t form) {
  // With an empty list nothing happens, and the form is not closed either. Since the list is
  // emptied below before the form closes, a second call cannot hand out the rewards again.
  if (PANX_RewardList.empty()) return;
  for (const TRewardItem& item : PANX_RewardList)
    if (world::TKQHuman* h = human_of(item)) world::give_experience_reward(h, item.Skill, item.Exp);
  PANX_RewardList.clear();
  RLIndex = 0;
  // The close call takes only a result and a flag, so the form is named through FakeFormID
  // beforehand.
  FakeFormID = form;
  FakeFormGD_Close(1, true);
}

void RewardPreviewOf(const TRewardItem& item) {
  world::TKQHuman* h = human_of(item);
  // On this early return RewardPreview keeps its former contents.
  if (h == nullptr || (item.Exp < 0 && item.Skill >= 1 && item.Skill <= 4)) return;
  const TRewardLevels lv = reward_levels(*h, item);
  TRewardPreview& p = RewardPreview;
  for (std::int32_t k = 1; k <= 4; ++k) {
    const std::size_t i = std::size_t(k);
    const bool chosen = k == item.Skill;
    std::array<std::uint8_t, 101>& row = p.Pips[i];
    // Empties positions 1 to 10, the end iterator being exclusive; position 0 is never used.
    std::fill(row.begin() + 1, row.begin() + 11, std::uint8_t(0));
    const auto fill_to = [&row](std::int32_t level, std::uint8_t code) {
      for (std::int32_t e = 1; e <= std::min(level, 100); ++e) row[std::size_t(e)] = code;
    };
    // The three fills overlap from position 1, so the order matters: each later one paints over
    // the start of the earlier. An unchosen skill with Cur 3, New 4 and If 6 becomes 3, 3, 3, 4,
    // 5, 5.
    if (!chosen && lv.If[i] != lv.Cur[i] && lv.If[i] != lv.New[i]) fill_to(lv.If[i], 5);
    if (lv.Cur[i] != lv.New[i]) fill_to(lv.New[i], chosen ? 2 : 4);
    fill_to(lv.Cur[i], chosen ? 1 : 3);
    const TSkillExp e = SkillExp(*h, k, lv.NewExp[k]);
    // The raw difference is divided, not each side: from 50 to 130 gives 80 / 30 = 2, while 130 /
    // 30 - 50 / 30 would give 3.
    p.ExpStr[i] = "+" + std::to_string((lv.NewExp[k] - h->experiences[k]) / 30);
    p.ExpNxtStr[i] = std::to_string(e.Exp) + "/" + std::to_string(e.Exp2);
    // ExpProg is a byte, so the value is clamped before the cast; otherwise 256 would wrap to 0.
    p.ExpProg[i] = std::uint8_t(std::clamp(e.Prog, 0, 255));
  }
}

std::string RewardPersonData(const TRewardItem& item) {
  // Must come first: the loop below reads its texts and pips from the shared RewardPreview, not
  // from a local result.
  RewardPreviewOf(item);
  const world::TKQHuman* h = human_of(item);
  std::string s;
  foundation::LUASTR_Add(s, "ID", item.ID);
  foundation::LUASTR_Add(s, "TEXTURE", std::int32_t(drawing::UnitFaceTexture(h ? world::UnitFaces[item.ID] : nullptr)));
  s += "NAME=" + TLUA::SafeString_UTF8(h ? world::info_human_name(*h) : item.Name) + ",";
  s += "CLASSLVL=" + TLUA::SafeString_UTF8(h ? world::info_human_class(*h) : std::u16string()) + ",";
  std::string str, nxt, prog, pips;
  for (std::int32_t k = 1; k <= 4; ++k) {
    const std::size_t i = std::size_t(k);
    const TRewardPreview& p = RewardPreview;
    // The array helper takes an index counted from 0, while the script's tables count from 1;
    // hence k - 1 for skill k.
    foundation::LUASTR_ARRAY_ADD(str, k - 1, TLUA::SafeString_UTF8(foundation::cp1252_to_utf16(p.ExpStr[i])));
    foundation::LUASTR_ARRAY_ADD(nxt, k - 1, TLUA::SafeString_UTF8(foundation::cp1252_to_utf16(p.ExpNxtStr[i])));
    foundation::LUASTR_ARRAY_ADD(prog, k - 1, std::to_string(p.ExpProg[i]));
    std::string row;
    for (std::int32_t e = 1; e <= 100; ++e)
      foundation::LUASTR_ARRAY_ADD(row, e - 1, std::to_string(p.Pips[i][std::size_t(e)]));
    foundation::LUASTR_ARRAY_ADD(pips, k - 1, "{" + row + "}");
  }
  foundation::LUASTR_TABLE_ADD(s, "EXPSTR", str);
  foundation::LUASTR_TABLE_ADD(s, "EXPNXTSTR", nxt);
  foundation::LUASTR_TABLE_ADD(s, "EXPPROG", prog);
  foundation::LUASTR_TABLE_ADD(s, "PIPS", pips);
  foundation::LUASTR_Add(s, "SELSKILL", std::int32_t(item.Skill));
  return "{" + s + "}";
}

// ---- Unit list procedures -------------------------------------------------------------------

void RewardUnitListUpdate(std::int32_t, render::TPANX_UL_UpdateData& data) {
  data.Count = std::int32_t(PANX_RewardList.size());
  if (data.Count == 0) return;
  const render::TPANX_Element* e = unit_list();
  const std::int32_t w = e ? std::int32_t(e->FW) : 0, h = e ? std::int32_t(e->FH) : 0;
  // Chooses rows, columns and face size so that all faces with their frames fit the element.
  // Without an element the room is 0 by 0.
  drawing::FacesFitInRect(data.Count, w, h, data.Row, data.Col, data.H, data.W, kFrameH, kFrameW, kMaxFaceH,
                          kMaxFaceW);
  data.GapW = kFrameW;
  data.GapH = kFrameH;
  data._Type = 1;
}

void RewardUnitListUpdateUnit(std::int32_t, std::int32_t row, render::TPANX_UL_UpdateUnitData& data) {
  const TRewardItem* item = item_at(row);
  if (item == nullptr) return;
  const world::TKQHuman* h = human_of(*item);
  data.Texture = drawing::UnitFaceTexture(h ? world::UnitFaces[item->ID] : nullptr);
  // The Health field carries the chosen skill's number here, not the person's health.
  data.Health = float(item->Skill);
  data.SecondBar = false;
  data.Selected = row == RLIndex;
  if (data.Selected) data.SelectedCol = SelectedFaceColour(h);
  data.LIcon = data.RIcon = -1;
  data.RemCnt.clear();
  data.DoFlash = false;
  data.Name = item->Name;
}

// Computes the levels anew for its row, because RewardPreview holds just one person while pips are
// drawn for every face.
std::vector<TPip> RewardPips(std::int32_t row, std::int32_t face_w, std::int32_t x, std::int32_t y) {
  std::vector<TPip> pips;
  const TRewardItem* item = item_at(row);
  world::TKQHuman* h = item != nullptr ? human_of(*item) : nullptr;
  if (h == nullptr) return pips;
  const TRewardLevels lv = reward_levels(*h, *item);
  for (std::int32_t c = 1; c <= 4; ++c) {
    const std::size_t i = std::size_t(c);
    const std::int32_t cur = lv.Cur[i], now = lv.New[i], alt = lv.If[i];
    const std::int32_t top = std::max({cur, now, alt});
    for (std::int32_t e = 1; e <= top; ++e) {
      // Each pip is 4 right of the last and each skill 6 below the one before: level 3 of skill 2
      // lands at x + face_w + 14, y + 11.
      TPip p{x + face_w + 6 + 4 * (e - 1), y + 5 + 6 * (c - 1), 3, 5};
      if (c == item->Skill) {
        // Later tests override earlier ones, so the current level's colour wins. The chosen skill
        // needs no test of now, because alt comes from a trial with the same skill and amount.
        if (alt >= e) p.R = 1, p.G = 0, p.B = 0;
        if (cur >= e) p.R = 1.0f, p.G = 0.7686f, p.B = 0.3686f;
      } else {
        if (alt >= e) p.R = 0.1961f, p.G = 0.2314f, p.B = 0.2196f;
        if (now >= e) p.R = 0.698f, p.G = 0, p.B = 0;
        if (cur >= e) p.R = 0.6706f, p.G = 0.5137f, p.B = 0.2471f;
      }
      pips.push_back(p);
    }
  }
  return pips;
}

// The units go out in list order, so the rows that come back from sorting refer to positions in
// PANX_RewardList.
std::string RewardUnitListSortPairInfo(std::int32_t) {
  std::vector<std::int32_t> units;
  for (const TRewardItem& item : PANX_RewardList) units.push_back(item.ID);
  return SortTableOfUnits(units);
}

// The selection follows its person to the new row.
void RewardUnitListSortPair(std::int32_t) {
  const std::vector<std::int32_t> rows = SortedRows(PANX_RewardList.size());
  if (rows.empty()) return;
  std::vector<TRewardItem> sorted;
  sorted.reserve(rows.size());
  std::int32_t sel = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // rows[i] is the old row that moves to row i. With rows 2, 0, 1 and old row 0 selected, the
    // selection becomes row 1.
    if (rows[i] == RLIndex) sel = std::int32_t(i);
    // The items are moved out, so this relies on each old row appearing once in rows.
    sorted.push_back(std::move(PANX_RewardList[std::size_t(rows[i])]));
  }
  PANX_RewardList = std::move(sorted);
  RLIndex = sel;
}

void RewardUnitList_Setup(std::int32_t id) {
  // Set before the lookup because unit_list reads g_list; undone when the id does not name a unit
  // list.
  g_list = id;
  render::TPANX_UnitList* l = unit_list();
  if (l == nullptr) {
    g_list = -1;
    return;
  }
  l->FUserData = 0;
  l->SetUpdateProcs(
      &RewardUnitListUpdate, &RewardUnitListUpdateUnit,
      [](std::int32_t list, std::int32_t row, std::uint8_t button) { RewardUnitListClick(list, row, button); },
      nullptr,
      [](std::int32_t, std::int32_t row, const render::TPANX_UL_UpdateData& d, std::int32_t x, std::int32_t y) {
        DrawPips(RewardPips(row, d.W, x, y));
      },
      &MakeShortName, &RewardUnitListSortPairInfo, &RewardUnitListSortPair);
}

// ---- Lua handlers ---------------------------------------------------------------------------

namespace {

int kq_rewardunitlist_setup(lua_State* L) {
  RewardUnitList_Setup(LUA_ToInt(L, 1));
  return 0;
}

int kq_rewardskill_select(lua_State* L) {
  RewardSkills_SkillSelect(LUA_ToInt(L, 1));
  return 0;
}

int kq_rewardskills(lua_State* L) {
  RewardSkills(LUA_ToInt(L, 1));
  return 0;
}

}  // namespace

void SRewardRegister() {
  if (!LUAScript) return;
  LUAScript->RegFunc("KQ_REWARDUNITLIST_SETUP", kq_rewardunitlist_setup);
  LUAScript->RegFunc("KQ_REWARDSKILL_SELECT", kq_rewardskill_select);
  LUAScript->RegFunc("KQ_REWARDSKILLS", kq_rewardskills);
}

// Forgets the unit list's id as well; the element itself is not touched.
void SRewardDone() {
  PANX_RewardList.clear();
  RLIndex = 0;
  RewardPreview = {};
  g_list = -1;
}

}  // namespace frontend
