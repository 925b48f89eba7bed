/*
 * Keeps which units are selected and which one is active, and passes changes on to voices, work
 * sounds and the construction lists. SetSelected changes one unit's flag plus the shared
 * SelectedCount and SelectedUnit; Update_selection and Deselect_unit spread that state to drivers,
 * containers, people inside and extensions. A click goes through SelectUnit, which drops the old
 * selection where needed, sets the flags, picks ActiveUnit and normally ends in do_select_command.
 * That refresh compares the flags with its own memory of the last one, so it has to come after the
 * flags are changed.
 */
#include "frontend/u_sel.h"

#include <algorithm>

#include "foundation/urandom.h"
#include "frontend/u_mouse.h"
#include "frontend/u_sel_lists.h"
#include "media/exclamation_seam.h"
#include "media/ugamesound.h"
#include "script/velmvariables.h"
#include "simulation/gameengine.h"
#include "simulation/uboarding.h"
#include "world/u_map.h"
#include "world/ubases.h"
#include "world/ucargo.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"
#include "world/udestroy.h"
#include "world/upredicates.h"
#include "world/uview.h"

namespace frontend {

using world::TKQBuilding;
using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;

// A running count kept by SetSelected, while count_selected counts the table afresh. It must match
// the flags, because SetSelected sets SelectedUnit only when it is 0.
std::int32_t SelectedCount = 0;
TSelectionType SelectionType = st_none;
TFormation akt_formation;
pictures::player mouse_layer = nullptr;

namespace {

// Selection seen at the last refresh, per unit slot; the active unit then.
std::array<bool, world::maxjednotek + 1> was_selected{};
// A unit number, not a pointer, so the unit can be gone by the next refresh; 0 means none.
std::int32_t was_active = 0;

constexpr std::int32_t kSelectVoiceChance = 7;   // in 100, a unit newly selected
constexpr std::int32_t kActiveVoiceChance = 80;  // in 100, the newly active person

TKQUnit* slot(std::int32_t n) { return world::jednotky[n]; }

// Every unit of the table in slot order.
template <class F>
void each_unit(F&& f) {
  // Slots count from 1 and may be empty. The callback's return only skips to the next unit; it
  // cannot stop the walk.
  for (std::int32_t n = 1; n <= world::njednotek; ++n)
    if (TKQUnit* u = slot(n)) f(*u);
}

bool is_building(const TKQUnit* u) { return u != nullptr && u->FTyp == world::typ_building; }
std::int32_t building_kind(const TKQUnit* u) {
  const TKQBuilding* b = world::as_building(u);
  return b != nullptr ? world::get_kind(b->druh) : -1;
}
bool fortification_kind(std::int32_t kind) {
  return kind == world::b_breastwork || kind == world::b_bunker || kind == world::b_turret;
}
bool is_extension(const TKQBuilding& b) { return world::is_extension_kind(world::get_kind(b.druh)); }
// The vehicle or building a person is in; nullptr for anything else.
TKQUnit* container_of(const TKQUnit* u) {
  const TKQHuman* h = world::as_human(u);
  return h != nullptr ? h->jeuvnitr.get() : nullptr;
}
bool inside_something(const TKQUnit& u) { return container_of(&u) != nullptr; }

bool strictly_between(std::int32_t v, std::int32_t a, std::int32_t b) {
  return v > std::min(a, b) && v < std::max(a, b);
}
// Tests the drawing point, not the picture: a unit on the very edge of the view counts as outside.
bool in_map_view(const TKQUnit& u) {
  const world::tmapviewrect& v = world::mvr;
  return strictly_between(u.draw_x, v.x, v.x + v.dx) && strictly_between(u.draw_y, v.y, v.y + v.dy);
}

bool active_lost() { return world::ActiveUnit == nullptr || world::ActiveUnit->selected == 0; }

// The selection state taken over by a related unit.
void follow(TKQUnit* u, std::uint8_t state) {
  if (u != nullptr) SetSelected(u, state);
}

// The people in a building (the one it extends for an extension) and its
// worker take its state.
void building_contents_follow(TKQBuilding& b) {
  // exts[1] of an extension is the building it belongs to. The people are taken from that host,
  // but the worker and the state come from b itself.
  TKQBuilding* host = is_extension(b) && b.exts[1] != nullptr ? b.exts[1] : &b;
  // uvnitr is read from index 1 and the count is capped at 16, here and in the other loops over
  // it.
  for (std::int32_t i = 1; i <= std::min<std::int32_t>(host->nuvnitr, 16); ++i) follow(host->uvnitr[i], b.selected);
  follow(b.zednik, b.selected);
}

bool own_people_selected(const TKQBuilding& b) {
  for (std::int32_t i = 1; i <= std::min<std::int32_t>(b.nuvnitr, 16); ++i)
    if (b.uvnitr[i] != nullptr && b.uvnitr[i]->selected != 0) return true;
  return b.zednik != nullptr && b.zednik->selected != 0;
}

// The group of a vehicle weapon for the double click; -1 for none.
std::int32_t weapon_group(std::int32_t weapon) {
  static constexpr std::int32_t kGroupsBefore[][8] = {
      {3, 5, 6, 9, 23, 27, 44, 46}, {2, 4, 24, 25, 26, 42, 43, 0}, {7, 28, 45, 47, 0, 0, 0, 0}};
  static constexpr std::int32_t kGroupsAfter[][2] = {{11, 30}, {13, 52}, {10, 0}, {49, 0}, {14, 53}, {29, 0}};
  const std::int32_t base = world::getBaseWeapon(weapon);
  std::int32_t g = 0;
  for (const auto& group : kGroupsBefore) {
    // Zeros only pad the rows, so a base weapon of 0 must not match them.
    if (std::find(std::begin(group), std::end(group), base) != std::end(group) && base != 0) return g;
    ++g;
  }
  if (world::IsWeaponCargo(weapon)) return g;
  ++g;
  // The cargo test comes first, so these rows count only for weapons that are not cargo. Base 52,
  // for example, stands in the second row: 4 is skipped and 5 returned.
  for (const auto& group : kGroupsAfter) {
    if (std::find(std::begin(group), std::end(group), base) != std::end(group) && base != 0) return g;
    ++g;
  }
  return -1;
}

void stop_active_sound(TKQUnit& u) {
  if (TKQBuilding* b = world::as_building(&u))
    media::vypni_praci_budove(*b);
  else if (TKQVehicle* v = world::as_vehicle(&u))
    media::Vypni_zvuk_selekce_vozidla(*v);
}

void speak_selected(TKQUnit& u) {
  world::view().ProcessExclamation(media::at_SelectUnit, &u, media::ex_Select, false, 0);
}

// The unit the construction lists are built for.
TKQUnit* listed_unit() {
  TKQUnit* a = world::ActiveUnit;
  // A person in a building shows that building's lists; a person in a vehicle falls through and is
  // returned as is.
  if (TKQUnit* c = container_of(a); c != nullptr && is_building(c)) return c;
  if (const TKQBuilding* b = world::as_building(a); b != nullptr && is_extension(*b)) return b->exts[1];
  return a;
}

}  // namespace

// ---- Selecting ---------------------------------------------------------------------

void SetSelected(TKQUnit* unit, std::uint8_t state) {
  // Returning on an unchanged state keeps SelectedCount right: selecting a unit twice counts it
  // once. Only this unit changes; related units are the caller's work.
  if (unit == nullptr || unit->selected == state) return;
  unit->selected = state;
  if (state > 0) {
    // SelectedUnit is set only when the selection grows from empty to one. A second unit clears
    // it, and so does any deselection, even if one unit remains.
    world::SelectedUnit = SelectedCount == 0 ? unit : nullptr;
    ++SelectedCount;
  } else {
    if (SelectedCount > 0) --SelectedCount;
    world::SelectedUnit = nullptr;
    if (TKQBuilding* b = world::as_building(unit)) media::vypni_praci_budove(*b);
    if (unit->SelectedCount == 1) unit->SelectedCount = 0;
  }
  if (script::SELECTMSG) gen_msg_single_1unit_param(state > 0 ? '1' : '0', unit->cislo, world::ktery_hrac, false);
}

void SelectUnit(TKQUnit* unit, TShiftState shift_state, bool from_interface) {
  if (unit == nullptr) return;
  // A reference to the global, so the tests below see the null that deselect_all leaves there.
  TKQUnit*& active = world::ActiveUnit;
  const bool shift = (shift_state & ssShift) != 0, ctrl = (shift_state & ssCtrl) != 0;
  const std::int32_t player = world::ktery_hrac;
  // A dead unit is shown alone and never becomes active.
  if (unit->DeadUnit) {
    deselect_all();
    SetSelected(unit, 1);
    return;
  }
  // Shift may only extend a selection of the player's own units; without it, a selection of mixed
  // sides is dropped.
  if (shift ? IsDifferentSideSelected(player) || unit->strana != player : IsMultipleSideSelected()) deselect_all();
  if ((active != nullptr && active->strana != unit->strana) ||
      (world::SelectedUnit != nullptr && world::SelectedUnit->strana != unit->strana))
    deselect_all();
  // A double click counts only while a unit is active; otherwise it is handled as a single click.
  if ((shift_state & ssDouble) != 0 && active != nullptr) {
    if (!shift) deselect_all();
    select_all_units_of_the_same_type(unit, from_interface, shift);
    return;
  }
  const bool can_be_active = world::unit_can_be_active(*unit);
  if (shift && !can_be_active) return;
  // Ctrl works only on units already selected: it makes one of them active and keeps the others.
  if (ctrl && unit->selected == 0) return;
  if (shift && is_building(unit) && !fortification_kind(building_kind(unit))) return;
  // deselect_all also runs the refresh, which resets was_active to 0. Clicking the active person
  // again therefore counts as a new activation and can bring the voice again.
  if (!shift && !ctrl)
    deselect_all();
  else if (is_building(active) && world::as_human(unit) != nullptr && container_of(unit) != active)
    deselect_all();
  if (can_be_active) {
    if (shift) {
      SetSelected(unit, unit->selected != 0 ? 0 : 1);
      // Shift may have just switched off the active unit, in which case another selected one takes
      // over.
      if (active_lost()) find_and_set_active_unit();
    } else {
      SetSelected(unit, 1);
      set_active_unit(unit);
    }
  } else if (!shift && !ctrl) {
    if (world::Unit_is_tiger(unit))
      world::view().Zapni_jednotce_spec_zvuk(*unit, world::GameView::TigerSelect);
    else if (world::Unit_is_Vakomys(unit))
      world::view().Zapni_jednotce_spec_zvuk(*unit, world::GameView::VakomysSelect);
    SetSelected(unit, 1);
  }
  if (world::unit_is_friend2(*unit) && unit->strana == player) {
    Update_selection(unit, true, shift);
    if (active_lost()) find_and_set_active_unit();
  }
  do_select_command();
}

// Also clears the units tied to this one and picks a new active unit, but does not call
// do_select_command, so voices and lists follow at the next refresh.
void Deselect_unit(TKQUnit* unit) {
  if (unit == nullptr) return;
  SetSelected(unit, 0);
  if (world::as_human(unit) != nullptr) {
    follow(container_of(unit), 0);
  } else if (TKQVehicle* v = world::as_vehicle(unit)) {
    follow(v->driver, 0);
  } else if (TKQBuilding* b = world::as_building(unit)) {
    for (std::int32_t i = 1; i <= std::min<std::int32_t>(b->nuvnitr, 16); ++i) follow(b->uvnitr[i], 0);
    follow(b->zednik, 0);
  }
  find_and_set_active_unit();
}

void deselect_all() {
  SetCursorState(CursorState_Normal);
  each_unit([](TKQUnit& u) {
    // Dead units are included because SelectUnit can select one although it may no longer be
    // placed.
    if (!u.placed && !u.DeadUnit) return;
    SetSelected(&u, 0);
    // Forgets the activation order, so earlier activations do not sway the next search for an
    // active unit.
    u.activatetime = 0;
  });
  world::ActiveUnit = nullptr;
  world::SelectedUnit = nullptr;
  SelectedCount = 0;
  for (tnumberedgroup& g : numberedgroup) g.isselected = false;
  do_select_command();
}

// Toggles each unit inside the band, so those already selected are switched off. Buildings and
// people inside something are left out; a driver takes the new state of the vehicle.
void select_all_in_rect() {
  each_unit([](TKQUnit& u) {
    if (!u.placed || is_building(&u) || inside_something(u) || !world::unit_can_be_active(u)) return;
    if (!strictly_between(u.draw_x, selrect_bx, selrect_ex) || !strictly_between(u.draw_y, selrect_by, selrect_ey))
      return;
    SetSelected(&u, u.selected != 0 ? 0 : 1);
    if (TKQVehicle* v = world::as_vehicle(&u)) follow(v->driver, u.selected);
  });
  find_and_set_active_unit();
  do_select_command();
}

void select_all_units_of_the_same_type(TKQUnit* unit, bool whole_map, bool shift) {
  const std::int32_t player = world::ktery_hrac;
  if (unit == nullptr || unit->strana != player) return;
  if (world::SelectedUnit != nullptr && world::SelectedUnit->strana != player) return;
  // The old value is put back only after the refresh, so that a whole group selected at once does
  // not speak.
  const bool voices = world::DisableExclamations;
  world::DisableExclamations = true;
  const bool with_inside = is_building(unit);
  each_unit([&](TKQUnit& u) {
    if (!u.placed || u.strana != player || !types_match(*unit, u) || !world::unit_can_be_active(u)) return;
    // From the interface the whole map counts, people inside included; otherwise only units in
    // view and in the open.
    if (!whole_map && (inside_something(u) || !in_map_view(u))) return;
    SetSelected(&u, 1);
    Update_selection(&u, with_inside, false);
  });
  // The clicked unit is set again because types_match can refuse even the unit itself, as with any
  // building that is not a fortification.
  if (!shift) {
    SetSelected(unit, 1);
    set_active_unit(unit);
  }
  do_select_command();
  world::DisableExclamations = voices;
}

// Not symmetric: for vehicles only the candidate must be ready and have a base weapon other than 8
// and 48.
bool types_match(const TKQUnit& unit, const TKQUnit& candidate) {
  if (unit.FTyp != candidate.FTyp) return false;
  switch (unit.FTyp) {
    case world::typ_human:
      return static_cast<const TKQHuman&>(unit).povolani == static_cast<const TKQHuman&>(candidate).povolani;
    case world::typ_building: {
      const std::int32_t k = building_kind(&unit);
      return k == building_kind(&candidate) && fortification_kind(k);
    }
    case world::typ_vehicle: {
      const auto& a = static_cast<const TKQVehicle&>(unit);
      const auto& b = static_cast<const TKQVehicle&>(candidate);
      if (!world::unit_ready(b)) return false;
      const std::int32_t base = world::getBaseWeapon(b.zbran);
      if (base == 8 || base == 48) return false;
      const std::int32_t g = weapon_group(a.zbran);
      if (g != weapon_group(b.zbran)) return false;
      // With no group on either side (-1), two vehicles match if both have a max_dosah_utoku of 0
      // or both have one.
      return g >= 0 || (a.max_dosah_utoku == 0) == (b.max_dosah_utoku == 0);
    }
    default:
      return false;
  }
}

// Brings related units in line with this one's flag. It works through SetSelected, which does not
// spread further, so the calls cannot loop.
void Update_selection(TKQUnit* unit, bool with_inside, bool shift) {
  if (unit == nullptr) return;
  if (world::as_human(unit) != nullptr) {
    TKQUnit* c = container_of(unit);
    if (world::as_vehicle(c) != nullptr) {
      SetSelected(c, unit->selected);
    } else if (is_building(c)) {
      // A selected person selects the building. An unselected person in a selected building is
      // selected again, unless Shift was used to take them out.
      if (unit->selected != 0)
        SetSelected(c, 1);
      else if (c->selected != 0 && !shift)
        SetSelected(unit, 1);
    }
  } else if (TKQVehicle* v = world::as_vehicle(unit)) {
    if (v->driver != nullptr && v->selected != 0) SetSelected(v->driver, v->selected);
  } else if (TKQBuilding* b = world::as_building(unit); b != nullptr && !shift) {
    if (with_inside) building_contents_follow(*b);
    if (own_people_selected(*b))
      SetSelected(b, 1);
    else if (world::ActiveUnit != nullptr && world::ActiveUnit != b)
      SetSelected(b, 0);
    Update_extensions_selection(b);
  }
}

void Update_extensions_selection(TKQBuilding* building) {
  if (building == nullptr) return;
  if (is_extension(*building)) {
    TKQBuilding* host = building->exts[1];
    if (host == nullptr) return;
    // The host takes the extension's state and its other extensions are switched off, so one
    // extension at most stays selected.
    SetSelected(host, building->selected);
    for (std::int32_t i = 1; i <= 5; ++i)
      if (host->exts[i] != nullptr && host->exts[i] != building) SetSelected(host->exts[i], 0);
  } else if (world::get_kind(building->druh) == world::b_factory) {
    for (std::int32_t i = 1; i <= 5; ++i) follow(building->exts[i], building->selected);
  }
}

// ---- The active unit -----------------------------------------------------------------

void set_active_unit(TKQUnit* unit) {
  if (unit != nullptr && world::unit_can_be_active(*unit)) {
    world::ActiveUnit = unit;
    unit->activatetime = simulation::tick;
  } else {
    find_and_set_active_unit();
  }
}

void find_and_set_active_unit() {
  TKQUnit* best = nullptr;
  each_unit([&](TKQUnit& u) {
    if (!u.placed || u.selected != 1 || !world::unit_can_be_active(u) || !world::unit_ready(u)) return;
    // Higher importance or a later activatetime is each enough to take over, so slot order matters
    // when they disagree; on a full tie the lower slot stays.
    if (best == nullptr || !world::unit_ready(*best) || GetImportance(&u) > GetImportance(best) ||
        u.activatetime > best->activatetime)
      best = &u;
  });
  world::ActiveUnit = best;
  if (best != nullptr) best->activatetime = simulation::tick;
}

// Ranks units for the active role: 10000 for most vehicles, a person's own dulezitost, -1 for an
// apeman whose value is 0, -2 for vehicles with a listed weapon, -10 for anything else.
std::int32_t GetImportance(const TKQUnit* unit) {
  if (const TKQHuman* h = world::as_human(unit)) {
    if (h->dulezitost == 0 && world::get_class_type(*h) == world::classtype_apeman) return -1;
    return h->dulezitost;
  }
  if (const TKQVehicle* v = world::as_vehicle(unit)) {
    static constexpr std::int32_t kService[] = {1, 11, 12, 13, 15, 30, 32, 49, 51, 52, 55};
    const std::int32_t base = world::getBaseWeapon(v->zbran);
    return std::find(std::begin(kService), std::end(kService), base) != std::end(kService) ? -2 : 10000;
  }
  return -10;
}

std::int32_t count_selected() {
  std::int32_t n = 0;
  each_unit([&](const TKQUnit& u) { n += u.placed && u.selected == 1 ? 1 : 0; });
  // Cut to 16 bits; counts up to 32767 come through unchanged.
  return std::int32_t(std::int16_t(n));
}

bool IsDifferentSideSelected(std::int32_t side) {
  bool found = false;
  each_unit([&](const TKQUnit& u) { found = found || (u.placed && u.selected == 1 && u.strana != side); });
  return found;
}

bool IsMultipleSideSelected() {
  std::int32_t first = -1;
  bool several = false;
  each_unit([&](const TKQUnit& u) {
    if (!u.placed || u.selected != 1) return;
    // -1 marks that no selected unit has been met yet; the first one sets the side to compare
    // with.
    if (first < 0) first = u.strana;
    several = several || u.strana != first;
  });
  return several;
}

// ---- The refresh -------------------------------------------------------------------

void do_select_command() {
  // Comes before the comparison, so a vehicle or building selected through the active unit is
  // noticed in the same pass.
  Update_selection(world::ActiveUnit, false, false);
  for (std::int32_t n = 1; n <= world::njednotek; ++n) {
    TKQUnit* u = slot(n);
    if (u == nullptr || !u->placed) continue;
    const bool now = u->selected != 0;
    if (now == was_selected[std::size_t(n)]) continue;
    // The random number is drawn last, only for a newly selected person the player can control.
    if (now && world::as_human(u) != nullptr && world::unit_can_be_controled(*u) &&
        foundation::rand_hlasky(100) < kSelectVoiceChance)
      speak_selected(*u);
    was_selected[std::size_t(n)] = now;
    world::ikony_zmeneny = true;
  }
  TKQUnit* active = world::ActiveUnit;
  const std::int32_t number = active != nullptr ? active->cislo : 0;
  if (number != was_active) {
    // The unit active before falls silent first.
    if (TKQUnit* old = world::unit_by_number(was_active); old != nullptr && old != active) stop_active_sound(*old);
    was_active = number;
    if (TKQHuman* h = world::as_human(active)) {
      if (world::get_class_type(*h) != world::classtype_tiger && foundation::rand_hlasky(100) < kActiveVoiceChance)
        speak_selected(*h);
    } else if (TKQVehicle* v = world::as_vehicle(active)) {
      media::Zvuk_selekce_vozidla(*v);
    } else if (TKQBuilding* b = world::as_building(active)) {
      media::zapni_praci_budove(*b);
    }
  }
  simulation::selekce_zmeneny = true;
  obnov_seznamy(listed_unit());
}

void unit_will_be_destroyed(TKQUnit* unit) {
  if (unit == nullptr) return;
  // The construction lists must not go on pointing to the vanishing unit.
  if (unit == Seznamf) ResetConstrLists();
  // destroy_unit has cleared ActiveUnit already when this unit held it.
  const bool pick = unit == world::ActiveUnit || (world::ActiveUnit == nullptr && unit->selected != 0);
  if (unit == world::ActiveUnit) world::ActiveUnit = nullptr;
  if (unit->selected != 0) {
    // No selection message: the unit is gone before any peer could read one.
    unit->selected = 0;
    if (SelectedCount > 0) --SelectedCount;
    if (world::SelectedUnit == unit) world::SelectedUnit = nullptr;
  }
  // The flag was cleared above, so the search cannot choose this unit again even if it is still in
  // the table.
  if (pick) find_and_set_active_unit();
}

// ---- Lifecycle ---------------------------------------------------------------------

void USelInit() {
  SelBufActIndex = SelBufTopIndex = 0;
  LastSelectGroupTime = 0;
  SelectionType = st_none;
  obnov_seznamy(nullptr);
  reset_numbgr();
  // From here on, removing a unit calls unit_will_be_destroyed first.
  world::ukony_predchazejici_zruseni_jednotky = &unit_will_be_destroyed;
}

void USelDone() {
  // Unhooks only its own handler, so one set by someone else stays.
  if (world::ukony_predchazejici_zruseni_jednotky == &unit_will_be_destroyed)
    world::ukony_predchazejici_zruseni_jednotky = nullptr;
  destroy_formation(akt_formation);
}

void mouse_prepare() {
  reset_mouse_state();
  ShiftState = 0;
  DRAWING = false;
  SetCursorState(CursorState_Normal);
  lastgroupnum = -1;
  // With the memory empty, the next refresh treats every selected unit as newly selected.
  was_selected.fill(false);
  was_active = 0;
}

void mouse_init() {
  // Does nothing while a layer exists, so repeated calls do not create a second one.
  if (mouse_layer == nullptr) mouse_layer = pictures::create_layer(64, 64, "mouse");
}

void mouse_close() { pictures::kill_layer(mouse_layer); }

void mouse_destroy_all_structures() {
  for (tnumberedgroup& g : numberedgroup) {
    g.members.clear();
    g.objs.clear();
  }
  world::ActiveUnit = nullptr;
}

}  // namespace frontend
