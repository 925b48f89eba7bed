// The numbered groups, the selection history and the formation of the
// selection (module U_Sel).
#include <algorithm>

#include "frontend/u_sel.h"
#include "script/velm_events.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr.h"
#include "world/ueffectrecords.h"
#include "world/upredicates.h"

namespace frontend {

using world::TKQUnit;

// Slot i of members and slot i of objs describe the same unit; clear_members and add_member keep
// the two lists in step.
std::array<tnumberedgroup, kGroups> numberedgroup;
std::int32_t lastgroupnum = -1;
std::int32_t LastSelectGroupNumber = -1;
std::uint64_t LastSelectGroupTime = 0;
std::int32_t LastIdleUnit = 0;
// Entries 1..SelBufTopIndex can be reached and SelBufActIndex never passes SelBufTopIndex; entries
// above it are leftovers of a cut-off redo branch.
std::array<TSelectionItem, kSelectionHistory + 1> SelBuf;
std::int32_t SelBufActIndex = 0, SelBufTopIndex = 0;

namespace {

bool is_building(const TKQUnit* u) { return u != nullptr && u->FTyp == world::typ_building; }
bool plainly_selected(const TKQUnit& u) { return u.placed && u.selected == 1; }

// The unit that number n named when it was stored; nullptr when the slot
// is empty or holds another unit now.
TKQUnit* still(std::int32_t n, const TKQUnit* obj) {
  // obj is only compared, never read, so it may point to a unit that no longer exists.
  TKQUnit* u = world::unit_by_number(n);
  return u != nullptr && u == obj ? u : nullptr;
}

// nullptr for a number outside 0..9; the public group functions then return without doing
// anything.
tnumberedgroup* group(std::int32_t n) { return n >= 0 && n < kGroups ? &numberedgroup[std::size_t(n)] : nullptr; }

void clear_members(tnumberedgroup& g) {
  g.members.clear();
  g.objs.clear();
}
void add_member(tnumberedgroup& g, const TKQUnit& u) {
  g.members.push_back(u.cislo);
  g.objs.push_back(&u);
}

// Every member that still is the unit it was.
template <class F>
void each_member(const tnumberedgroup& g, F&& f) {
  for (std::size_t i = 0; i < g.members.size(); ++i)
    if (TKQUnit* u = still(g.members[i], g.objs[i])) f(*u);
}

bool active_lost() { return world::ActiveUnit == nullptr || world::ActiveUnit->selected == 0; }

}  // namespace

// ---- Groups ------------------------------------------------------------------------

void set_group_number(std::int32_t n) {
  // The active unit goes first, the rest follow in table order, and only units on its side of the
  // building/non-building divide are taken. With active soldier 7, selected soldier 3 and selected
  // building 12, the members become 7, 3.
  tnumberedgroup* g = group(n);
  if (g == nullptr) return;
  clear_members(*g);
  g->isselected = true;
  TKQUnit* active = world::ActiveUnit;
  // Without an active unit the group ends up empty but still flagged as selected.
  if (active == nullptr) return;
  const bool buildings = is_building(active);
  add_member(*g, *active);
  for (std::int32_t i = 1; i <= world::njednotek; ++i) {
    const TKQUnit* u = world::jednotky[i];
    if (u != nullptr && u != active && plainly_selected(*u) && is_building(u) == buildings) add_member(*g, *u);
  }
}

// Joins the old members and the present selection, each unit once, by marking the old members in
// `selected` and then collecting every placed unit with a non-zero state. Unlike set_group_number
// it does not separate buildings from other units.
void add_group_number(std::int32_t n) {
  tnumberedgroup* g = group(n);
  if (g == nullptr || world::ActiveUnit == nullptr) return;
  if (g->members.empty()) {
    set_group_number(n);
    return;
  }
  // The old first member keeps its place because select_group_number prefers it as the active
  // unit; the active unit steps in when it is gone.
  TKQUnit* first = still(g->members[0], g->objs[0]);
  if (first == nullptr) first = world::ActiveUnit;
  std::vector<TKQUnit*> marked;
  each_member(*g, [&](TKQUnit& u) {
    // A value of 2 or 3 means the unit is marked already, so a member listed twice gets 2 added
    // once and the later subtraction stays exact.
    if (u.selected >= 2) return;
    // An unselected member goes 0 to 2 and a selected one 1 to 3. The field is written directly,
    // not through SetSelected, so the counters do not move and no selection message goes out.
    u.selected = std::uint8_t(u.selected + 2);
    marked.push_back(&u);
  });
  // Only now may the old list go, since both `first` and the marks were read from it.
  clear_members(*g);
  add_member(*g, *first);
  for (std::int32_t i = 1; i <= world::njednotek; ++i) {
    const TKQUnit* u = world::jednotky[i];
    if (u != nullptr && u != first && u->placed && u->selected != 0) add_member(*g, *u);
  }
  // Brings back 0 or 1; a state left at 2 or 3 would fail the test for 1 in plainly_selected.
  for (TKQUnit* u : marked) u->selected = std::uint8_t(u->selected - 2);
}

// Adds the group to the present selection, which is dropped first only when it holds units of
// another side or of several sides.
void select_group_number(std::int32_t n) {
  tnumberedgroup* g = group(n);
  if (g == nullptr) return;
  const std::int32_t player = world::ktery_hrac;
  if (IsDifferentSideSelected(player) || IsMultipleSideSelected()) deselect_all();
  if (!g->members.empty()) {
    g->isselected = true;
    each_member(*g, [&](TKQUnit& u) {
      if (u.strana != player || !u.placed) return;
      SetSelected(&u, 1);
      if (world::unit_is_friend2(u)) Update_selection(&u, true, false);
    });
    // An active unit that is already there is kept; otherwise the first member is tried before the
    // general search.
    if (world::ActiveUnit == nullptr) {
      TKQUnit* first = still(g->members[0], g->objs[0]);
      if (first != nullptr && first->strana == player && world::unit_can_be_ready(*first))
        set_active_unit(first);
      else
        find_and_set_active_unit();
    }
  }
  do_select_command();
}

void deselect_group_number(std::int32_t n) {
  tnumberedgroup* g = group(n);
  if (g == nullptr) return;
  if (!g->members.empty()) {
    g->isselected = false;
    each_member(*g, [](TKQUnit& u) { SetSelected(&u, 0); });
    // Checked after the whole group is deselected, so that the search cannot pick a member that is
    // about to lose its selection.
    if (active_lost()) find_and_set_active_unit();
  }
  do_select_command();
}

// Moves the view to the mean hex of the surviving members. Members at (10,20) and (13,21) give
// 23/2 = 11 and 41/2 = 20, as the division drops the fraction.
void CenterOnGroup(std::int32_t n) {
  const tnumberedgroup* g = group(n);
  if (g == nullptr) return;
  std::int64_t sx = 0, sy = 0, count = 0;
  each_member(*g, [&](const TKQUnit& u) {
    sx += u.xs;
    sy += u.ys;
    ++count;
  });
  // Guards the division when no member is left.
  if (count == 0) return;
  const auto hx = std::int32_t(sx / count), hy = std::int32_t(sy / count);
  // The mean need not be a hex of the map; the view then stays where it is.
  if (!world::valid_hex(hx, hy)) return;
  std::int32_t px = 0, py = 0;
  world::hex_coordinates(hx, hy, px, py);
  // mvr.x and mvr.y are the corner of the view, so half its size is taken off to put the hex in
  // the middle.
  world::mvr.x = px - world::mvr.dx / 2;
  world::mvr.y = py - world::mvr.dy / 2;
  world::NormalizeMvrXY();
}

void reset_numbgr() {
  for (std::int32_t n = 0; n < kGroups; ++n) {
    numberedgroup[std::size_t(n)] = tnumberedgroup{};
    // numbered_groups writes this field as the group's number, and the other functions here do not
    // set it, so the reset must come before a save.
    numberedgroup[std::size_t(n)].number = n;
  }
}

std::vector<world::tnumberedgroup> numbered_groups() {
  std::vector<world::tnumberedgroup> out;
  for (const tnumberedgroup& g : numberedgroup) {
    if (g.members.empty()) continue;
    world::tnumberedgroup& s = out.emplace_back();
    s.group = g.number;
    s.isselected = g.isselected;
    // A member that is gone is stored as nullptr, which set_numbered_group skips when reading.
    for (std::size_t i = 0; i < g.members.size(); ++i) s.members.push_back(still(g.members[i], g.objs[i]));
  }
  return out;
}

void set_numbered_group(const world::tnumberedgroup& read) {
  tnumberedgroup* g = group(read.group);
  if (g == nullptr) return;
  clear_members(*g);
  g->isselected = read.isselected;
  for (const TKQUnit* u : read.members)
    if (u != nullptr) add_member(*g, *u);
}

// ---- History -----------------------------------------------------------------------

bool SelectionChanged() {
  if (SelBufActIndex < 1) return true;
  const TSelectionItem& e = SelBuf[std::size_t(SelBufActIndex)];
  const TKQUnit* active = world::ActiveUnit;
  // Number and pointer must both agree; without an active unit the entry must hold 0.
  if (active == nullptr ? e.ActiveUnit != 0 : e.ActiveUnit != active->cislo || e.ActiveObj != active) return true;
  // Compared both ways: first every stored unit must still be selected, then every selected unit
  // must be stored.
  for (std::size_t i = 0; i < e.Selected.size(); ++i) {
    const TKQUnit* u = still(e.Selected[i], e.SelectedObj[i]);
    if (u == nullptr || !plainly_selected(*u)) return true;
  }
  for (std::int32_t i = 1; i <= world::njednotek; ++i) {
    const TKQUnit* u = world::jednotky[i];
    if (u != nullptr && plainly_selected(*u) && std::find(e.SelectedObj.begin(), e.SelectedObj.end(), u) == e.SelectedObj.end())
      return true;
  }
  return false;
}

void AddNewSelection() {
  if (world::SelectedUnit == nullptr || !SelectionChanged()) return;
  if (SelBufActIndex >= kSelectionHistory) {
    // The full history drops its oldest step: entries 2..100 move to 1..99 and the new one is
    // written at 100.
    std::move(SelBuf.begin() + 2, SelBuf.end(), SelBuf.begin() + 1);
    --SelBufActIndex;
    --SelBufTopIndex;
  }
  TSelectionItem& e = SelBuf[std::size_t(++SelBufActIndex)];
  e = TSelectionItem{};
  TKQUnit* active = world::ActiveUnit;
  const bool buildings = is_building(active);
  for (std::int32_t i = 1; i <= world::njednotek && e.Selected.size() < kSelectionItemUnits; ++i) {
    const TKQUnit* u = world::jednotky[i];
    if (u == nullptr || !plainly_selected(*u) || is_building(u) != buildings) continue;
    e.Selected.push_back(u->cislo);
    e.SelectedObj.push_back(u);
  }
  e.ActiveUnit = active != nullptr ? active->cislo : 0;
  e.ActiveObj = active;
  // Nothing was stored, so the index steps back off the blank entry.
  if (e.Selected.empty()) --SelBufActIndex;
  // A new step ends the redo branch: at entry 3 of 5 it becomes entry 4, and the old 5 can no
  // longer be reached.
  SelBufTopIndex = SelBufActIndex;
  if (active != world::oldActiveUnit) {
    script::VELM_event1(script::SE_ActiveUnitChanged, active != nullptr ? active->cislo : 0);
    world::oldActiveUnit = active;
  }
}

void UndoSelection() {
  if (SelBufActIndex < 1) return;
  // While SelectedUnit is null the index stays, so the current entry itself is restored. From
  // entry 1 the index can fall to 0; the selection is then left alone and a redo brings entry 1
  // back.
  if (world::SelectedUnit != nullptr) --SelBufActIndex;
  SetSelectionFromBuffer(SelBufActIndex);
}

void RedoSelection() {
  if (SelBufActIndex >= SelBufTopIndex) return;
  SetSelectionFromBuffer(++SelBufActIndex);
}

// Does not move SelBufActIndex; undo and redo set it before the call.
void SetSelectionFromBuffer(std::int32_t index) {
  if (index < 1 || index > SelBufTopIndex) return;
  const TSelectionItem& e = SelBuf[std::size_t(index)];
  deselect_all();
  for (std::size_t i = 0; i < e.Selected.size(); ++i) {
    TKQUnit* u = still(e.Selected[i], e.SelectedObj[i]);
    if (u != nullptr && u->placed) SetSelected(u, 1);
  }
  // An entry without an active unit holds 0 and nullptr, for which still returns nullptr, so the
  // search below runs.
  TKQUnit* a = still(e.ActiveUnit, e.ActiveObj);
  if (a != nullptr && a->placed && world::unit_can_be_active(*a) && a->strana == world::ktery_hrac)
    set_active_unit(a);
  else
    find_and_set_active_unit();
  do_select_command();
}

// ---- Formation ---------------------------------------------------------------------

bool prepare_formation(TFormation& out) {
  out.clear();
  const TKQUnit* active = world::ActiveUnit;
  if (active == nullptr) return false;
  out.push_back({active->cislo, 0, 0});
  for (std::int32_t i = 1; i <= world::njednotek; ++i) {
    const TKQUnit* u = world::jednotky[i];
    if (u == nullptr || u == active || !plainly_selected(*u)) continue;
    if (const world::TKQHuman* h = world::as_human(u); h != nullptr && h->jeuvnitr != nullptr) continue;
    // With the active unit at (10,10), a unit at (12,9) gets the offset 2, -1.
    out.push_back({u->cislo, u->xs - active->xs, u->ys - active->ys});
  }
  return true;
}

void rotate_formation(TFormation& formation, std::int32_t direction) {
  // Entry 0 is the centre with offset 0, 0 and needs no turning.
  for (std::size_t i = 1; i < formation.size(); ++i) {
    TFormationEntry& e = formation[i];
    // Both old values are copied first, as each new one may need a value already overwritten. With
    // +1 the offset (1,0) runs through (1,1), (0,1), (-1,0), (-1,-1), (0,-1) and back to (1,0); -1
    // goes the other way round.
    const std::int32_t dx = e.dx, dy = e.dy;
    if (direction > 0) {
      e.dx = dx - dy;
      e.dy = dx;
    } else if (direction < 0) {
      e.dx = dy;
      e.dy = dy - dx;
    }
  }
}

void destroy_formation(TFormation& formation) { formation.clear(); }

}  // namespace frontend
