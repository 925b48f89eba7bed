/*
 * Turns pointer positions and button states into selections, orders and the building preview.
 * MouseChange is the entry: it derives the button edges from the previous state and calls
 * MouseDown, MouseUp or MouseDoubleClick, which branch on the cursor state. In the normal state a
 * click picks a unit through FindUnitExtra and selects it or gives the default order; while a
 * target is awaited, ProcessCommand checks the target and sends the waiting command. Building
 * commands start in game_key_down_Stavba, and update_build_preview keeps `bc` and the rumun_
 * variables in step. ShiftState, akt_command and the cursor state are shared with the key
 * handling.
 */
#include "frontend/u_mouse.h"

#include <algorithm>
#include <cstdlib>

#include "drawing/u_overlay.h"
#include "foundation/urandom.h"
#include "frontend/u_cursor.h"
#include "frontend/u_sel.h"
#include "frontend/u_sel_orders.h"
#include "media/exclamation_seam.h"
#include "pictures/u_drawdat.h"
#include "world/hexgeom.h"
#include "world/hexpick.h"
#include "world/u_map.h"
#include "world/ubases.h"
#include "world/uchecks.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/ulookups.h"
#include "world/upredicates.h"
#include "world/ushapes.h"
#include "world/uview.h"

namespace frontend {

using world::TCommands;
using world::TKQBuilding;
using world::TKQUnit;

bool K_SHIFT = false, K_ALT = false, K_CTRL = false;
// Edges, not states: each is true only from the MouseChange that saw the button change until the
// next call.
bool LMB_DOWN = false, LMB_UP = false, RMB_DOWN = false, RMB_UP = false;
// Set when a press or click has already been dealt with, so that the release that follows does not
// also select the unit under the pointer.
bool IgnoreMouseUp = false;
bool AFTERDRAWING = false;
bool MouseInDialog = false;
// When it is not com_none, ProcessCommand sends it in place of com_move.
TCommands Akt_default_command = world::com_none;
bool click_under = false;
// The unit for which the build preview was opened; game_key_down compares it with the fictive unit
// and drops the command when they differ.
TKQUnit* pzednik = nullptr;
// Set instead of ending the targeting when a building was placed with Shift held, so that more of
// the same can follow.
bool reset_state_zobr_onShiftOff = false;
// A unit number, 0 for none. FindUnit returns this unit while the pointer is over the interface.
std::int32_t LastFaceMouseOver = 0;
bool textiky = false;

namespace {

constexpr std::int32_t kBandStart = 10;        // |dx| + |dy| beyond this draws a band
constexpr std::int32_t kSelectVoiceChance = 80;  // in 100
constexpr std::int32_t kActivityRecycled = 51, kActivityUnplaced = 59;  // '3', ';'
constexpr std::int32_t kDepotDistance = 26;

bool is_type(const TKQUnit* u, std::uint8_t t) { return u != nullptr && u->FTyp == t; }
std::int32_t building_kind(const TKQUnit* u) {
  const TKQBuilding* b = world::as_building(u);
  // -1 matches no kind, so callers can compare the result without first testing for a building.
  return b != nullptr ? world::get_kind(b->druh) : -1;
}
bool gone(const TKQUnit& u) { return u.activity == kActivityRecycled || u.activity == kActivityUnplaced; }
// A valid hex off the border ring.
bool inner_hex(std::int32_t hx, std::int32_t hy) {
  // The bounds test must stay first, because it guards the array access. The map is indexed by row
  // and then column.
  return world::valid_hex(hx, hy) && world::hexes[hy][hx].typ.get() != 0;
}
TKQUnit* placed_on(std::int32_t hx, std::int32_t hy) {
  TKQUnit* u = inner_hex(hx, hy) ? world::unit_at(hx, hy) : nullptr;
  return u != nullptr && u->placed ? u : nullptr;
}
TKQUnit* placed_kind_on(std::int32_t hx, std::int32_t hy, std::uint8_t type) {
  TKQUnit* u = placed_on(hx, hy);
  return is_type(u, type) ? u : nullptr;
}
TKQUnit* first_inside(const TKQUnit* u) {
  const TKQBuilding* b = world::as_building(u);
  // The occupants are counted from 1, so with nuvnitr = 1 the only one is uvnitr[1].
  return b != nullptr && b->nuvnitr > 0 ? b->uvnitr[1] : nullptr;
}
TKQUnit* visible_or_none(TKQUnit* u) { return u != nullptr && world::Unit_is_visible(u) ? u : nullptr; }
std::int32_t number_of(const TKQUnit* u) { return u != nullptr ? u->cislo : 0; }
bool waits_for_build() { return akt_command == world::com_build || akt_command == world::com_BuildBehemoth; }

// The speaking of a unit that a click selected.
void select_exclamation(TKQUnit* u) {
  // A Shift click can leave the unit unselected, and then it stays silent.
  if (u->selected != 0 && foundation::rand_hlasky(100) < kSelectVoiceChance)
    world::view().ProcessExclamation(media::at_SelectUnit, u, media::ex_Select, false, 0);
}

// The visible unit under the pointer, on hex (hx, hy).
TKQUnit* target_under_pointer(std::int32_t& hx, std::int32_t& hy) {
  // The hex may come back changed: when FindUnitExtra finds a unit on a hex below, hx and hy move
  // to it. Callers should pass on these values and not the pointer's own hex.
  return visible_or_none(FindUnitExtra(MouseX, MouseY, hx, hy));
}

bool clicks_allowed() { return world::map != nullptr && !InterfaceHidden; }

void default_order() {
  if (world::ActiveUnit == nullptr || world::ingame_video) return;
  std::int32_t hx = 0, hy = 0;
  if (!pointer_hex(hx, hy)) return;
  const TKQUnit* target = target_under_pointer(hx, hy);
  const TCommands command = world::GetDefaultCommand(commanding_unit(), target, hx, hy, false);
  GenMessage(command, number_of(target), hx, hy);
}

void targeting_down() {
  // Set before any early return. An order usually puts the cursor back to normal, and the release
  // would then select the very unit that was just targeted.
  IgnoreMouseUp = true;
  if (world::ActiveUnit == nullptr && world::SelectedUnit == nullptr) return;
  std::int32_t hx = 0, hy = 0;
  if (!pointer_hex(hx, hy)) return;
  const TKQUnit* target = target_under_pointer(hx, hy);
  if (RMB_DOWN && waits_for_build()) {
    // For a building the right button only turns the preview, by one of six directions: 5 is
    // followed by 0. No order is sent.
    pictures::rumun_smer = std::uint8_t((pictures::rumun_smer + 1) % 6);
    return;
  }
  ProcessCommand(number_of(target), hx, hy);
  // A right click ends the targeting whether or not ProcessCommand accepted the target; a rejected
  // left click leaves it waiting.
  if (RMB_DOWN) reset_state_zobr();
}

void formation_down() {
  if (world::ActiveUnit == nullptr) return;
  if (RMB_DOWN) {
    // The right button turns the formation, and Shift reverses the sense; the left button below
    // sends it.
    rotate_formation(akt_formation, K_SHIFT ? -1 : 1);
    return;
  }
  if (!LMB_DOWN || world::ingame_video) return;
  std::int32_t hx = 0, hy = 0;
  if (!pointer_hex(hx, hy)) return;
  gen_msg_move_formation(hx, hy, akt_formation);
  const std::int32_t shown = std::min<std::int32_t>(std::int32_t(akt_formation.size()), kFormationShown);
  for (std::int32_t i = 1; i <= shown; ++i) {
    // Entries are counted from 0 but form_x and form_y from 1, hence the i - 1 beside the plain i.
    const TFormationEntry& e = akt_formation[std::size_t(i - 1)];
    drawing::animsel_add(form_x[std::size_t(i)], form_y[std::size_t(i)], hx + e.dx, 1, nullptr, hy + e.dy);
  }
}

bool checked(const TKQUnit* actor, const TKQUnit* target, bool flag) {
  // A missing target fails here, so the target commands need no null test of their own.
  return target != nullptr && world::UnitCanProcessCommand(actor, target, TCommands(akt_command), flag, false);
}
bool place_checked(const TKQUnit* actor, const TKQUnit* target, std::int32_t x, std::int32_t y, bool flag) {
  return world::UnitCanProcessCommand(actor, target, x, y, TCommands(akt_command), flag, false);
}

}  // namespace

bool pointer_hex(std::int32_t& hx, std::int32_t& hy) { return world::find_hex(MouseX, MouseY, hx, hy); }

TKQUnit* panel_unit() { return world::fictive_unit != nullptr ? world::fictive_unit : world::ActiveUnit; }

TKQUnit* commanding_unit() {
  TKQUnit* actor = panel_unit();
  // The occupant of a breastwork gives the orders for it. An empty one falls through and stands
  // for itself.
  if (building_kind(actor) == world::b_breastwork)
    if (TKQUnit* in = first_inside(actor)) return in;
  return actor;
}

void MouseChange(std::int32_t x, std::int32_t y, TShiftState shift) {
  // The old values are taken before anything is overwritten; the edges and the movement test below
  // depend on them.
  const std::int32_t old_x = MouseX, old_y = MouseY;
  const TShiftState old = ShiftState;
  // Pointer positions are kept in map pixels: with the view at mvr.x = 2000, window x 100 becomes
  // 2100. A scrolled view therefore counts as movement even if the pointer rests.
  MouseX = x + world::mvr.x;
  MouseY = y + world::mvr.y;
  ShiftState = shift;
  K_SHIFT = (shift & ssShift) != 0;
  K_ALT = (shift & ssAlt) != 0;
  K_CTRL = (shift & ssCtrl) != 0;
  const bool was_l = (old & ssLeft) != 0, is_l = (shift & ssLeft) != 0;
  const bool was_r = (old & ssRight) != 0, is_r = (shift & ssRight) != 0;
  // Pressed now but not before. For example, old without ssLeft and new with it gives LMB_DOWN;
  // the reverse gives LMB_UP.
  LMB_DOWN = !was_l && is_l;
  LMB_UP = was_l && !is_l;
  RMB_DOWN = !was_r && is_r;
  RMB_UP = was_r && !is_r;
  if (LMB_DOWN) {
    // The band starts at the pointer position of the call before the press.
    selrect_bx = old_x;
    selrect_by = old_y;
  }
  const bool moved = MouseX != old_x || MouseY != old_y;
  if (!InterfaceHidden && is_l && !LMB_DOWN && GetCursorState() == CursorState_Normal && moved && MouseIsDown) {
    // The sum of both distances must exceed 10: 6 + 5 starts a band, 5 + 5 does not. Once started
    // it goes on until the release, even if the pointer returns to its start.
    if (!DRAWING && std::abs(selrect_bx - MouseX) + std::abs(selrect_by - MouseY) > kBandStart) DRAWING = true;
    if (DRAWING) {
      selrect_ex = MouseX;
      selrect_ey = MouseY;
    }
  }
  if (moved) MouseMove();
  if (!clicks_allowed()) {
    // Nothing is clicked, but a button going up still ends what it began.
    if (LMB_UP || RMB_UP) MouseIsDown = DRAWING = false;
    return;
  }
  // A double click replaces the press: MouseDown is skipped, and the coming release is disarmed by
  // MouseDoubleClick.
  if ((shift & ssDouble) != 0 && !RMB_DOWN) {
    MouseDoubleClick();
    return;
  }
  if (LMB_DOWN || RMB_DOWN) MouseDown();
  if (LMB_UP || RMB_UP) MouseUp();
}

void MouseMove() {}

void MouseDown() {
  MouseIsDown = true;
  switch (GetCursorState()) {
    case CursorState_Normal:
      if (RMB_DOWN)
        default_order();
      else
        IgnoreMouseUp = false;
      break;
    case CursorState_WaitForTarget: targeting_down(); break;
    case CursorState_MoveInFormation: formation_down(); break;
  }
}

void MouseUp() {
  MouseIsDown = false;
  if (GetCursorState() != CursorState_Normal) return;
  if (DRAWING && LMB_UP) {
    const TKQUnit* active = world::ActiveUnit;
    // Shift keeps the old selection and adds to it, but only if the active unit is not a building;
    // otherwise the band starts a new one.
    if (!(K_SHIFT && active != nullptr && !is_type(active, world::typ_building))) deselect_all();
    select_all_in_rect();
    AddNewSelection();
    DRAWING = false;
    return;
  }
  std::int32_t hx = 0, hy = 0;
  if (LMB_UP && !IgnoreMouseUp && !InterfaceHidden) {
    cur_type = 2;
    // Over the interface there need not be a hex, because FindUnit then answers from the face
    // under the pointer.
    if (!pointer_hex(hx, hy) && !MouseInInterface) return;
    TKQUnit* u = target_under_pointer(hx, hy);
    if (u == nullptr) return;
    SelectUnit(u, ShiftState, false);
    AddNewSelection();
    select_exclamation(u);
  } else if (RMB_UP && !IgnoreMouseUp && !InterfaceHidden && textiky) {
    GenMouseText();
  }
}

void MouseDoubleClick() {
  MouseIsDown = false;
  IgnoreMouseUp = true;
  // The first click of the pair has already gone to the waiting command, so the second must not
  // select anything.
  if (GetCursorState() == CursorState_WaitForTarget) return;
  std::int32_t hx = 0, hy = 0;
  if (!pointer_hex(hx, hy) && !MouseInInterface) return;
  TKQUnit* u = target_under_pointer(hx, hy);
  if (u == nullptr) return;
  SelectUnit(u, ShiftState | ssDouble, false);
  AddNewSelection();
}

void click_on_unit(TKQUnit* unit, TShiftState shift, bool add_history) {
  ShiftState = shift;
  IgnoreMouseUp = true;
  if (unit == nullptr) return;
  if (GetCursorState() == CursorState_WaitForTarget) {
    // A click on a face counts as a click on the unit's own hex, whatever the pointer is over.
    ProcessCommand(unit->cislo, unit->xs, unit->ys);
    return;
  }
  if (GetCursorState() != CursorState_Normal) return;
  if ((shift & ssLeft) != 0) {
    SelectUnit(unit, shift, true);
    if (add_history) AddNewSelection();
    select_exclamation(unit);
    return;
  }
  const TKQUnit* active = world::ActiveUnit;
  // "Own" also covers a person sitting inside the active vehicle or building. A right click on
  // such a unit centres the view on it instead of ordering the active unit to it.
  const bool own = unit == active || unit == world::SelectedUnit ||
                   (active != nullptr && world::as_human(unit) != nullptr && world::as_human(unit)->jeuvnitr.get() == active);
  if ((shift & ssRight) != 0 && own) {
    world::center_on_unit = unit->cislo;
  } else if (active != nullptr) {
    std::int32_t x = unit->xs, y = unit->ys;
    GenMessage(world::GetDefaultCommand(panel_unit(), unit, x, y, false), unit->cislo, x, y);
  }
}

void ProcessCommand(std::int32_t target, std::int32_t x, std::int32_t y) {
  using namespace world;
  TKQUnit* actor = panel_unit();
  // A person inside a building acts through that building. The two com_ct_ commands are excepted
  // and keep the person as the actor.
  if (GetCursorState() == CursorState_WaitForTarget && akt_command != com_ct_link && akt_command != com_ct_unlink)
    if (const world::TKQHuman* h = as_human(actor); h != nullptr && is_type(h->jeuvnitr.get(), typ_building))
      actor = h->jeuvnitr.get();
  // Only units of the player's own side take orders, except that side 0 may command every side.
  // Returning here leaves the targeting on.
  if (actor != nullptr && ktery_hrac != 0 && actor->strana != ktery_hrac) return;
  const TKQUnit* t = target > 0 ? unit_by_number(target) : nullptr;
  switch (akt_command) {
    case com_heal:
    case com_repair:
    case com_repair_building:
    case com_Dismantle:
      // A failed check returns without resetting, so the player can click another target.
      if (!checked(actor, t, false)) return;
      break;
    case com_link:
    case com_Recycle:
    case com_ct_link:
    case com_ct_unlink:
    case com_LinkToBase:
      if (!checked(actor, t, true)) return;
      break;
    case com_transport_cans:
    case com_transport_oil:
    case com_transport_vev:
    case com_transport_multi:
      // Three cases: a unit number must pass the unit check, -1 must pass the check of the place,
      // and 0 (a click on bare ground) is always refused.
      if (target >= 1 ? !checked(actor, t, true) : target != -1 || !place_checked(actor, nullptr, x, y, true)) return;
      break;
    case com_SelectTeleport:
    case com_SelectTeleport2:
      // The first of two clicks. No message goes out; the teleport's number is kept in cilcislo
      // and the command becomes the placing one, so the next click chooses the exit.
      if (checked(actor, t, true)) {
        cilcislo = target;
        akt_command = akt_command == com_SelectTeleport ? com_PlaceTeleportExit : com_PlaceTeleportExit2;
      }
      return;
    case com_AttackGround:
      if (!place_checked(actor, nullptr, x, y, false)) return;
      break;
    case com_UseArtefact:
      // Either a unit or a place will do, with 0 standing for the place.
      if (target != 0 ? !checked(actor, t, false) : !place_checked(actor, nullptr, x, y, false)) return;
      break;
    default: break;
  }
  TCommands command = TCommands(akt_command);
  if (command == com_move && Akt_default_command != com_none) command = Akt_default_command;
  GenMessage(command, target, x, y);
  if (K_SHIFT && akt_command == com_build)
    reset_state_zobr_onShiftOff = true;
  else
    reset_state_zobr();
}

// ---- Picking ---------------------------------------------------------------------------

std::int32_t count_dist_unit(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  if (y1 < y2) {
    // A pointer above the unit's point is treated kindly, since the picture rises from there. Up
    // to 31 pixels above, the height counts as 0; beyond that it is shortened by 12, so 40 above
    // counts as 28 and adds 784.
    if (y2 - y1 > 31)
      y2 -= 12;
    else
      y1 = y2;
  }
  const std::int32_t dx = x1 - x2, dy = y1 - y2;
  return dx * dx + dy * dy;
}

TKQUnit* FindUnit(std::int32_t x, std::int32_t y) {
  // Zero means no face is under the pointer, and the map behind the interface is not searched.
  if (MouseInInterface) return LastFaceMouseOver != 0 ? world::unit_by_number(LastFaceMouseOver) : nullptr;
  TKQUnit* best = nullptr;
  for (std::int32_t n = 1; n <= world::njednotek; ++n) {
    TKQUnit* u = world::jednotky[n];
    if (u == nullptr || !u->placed || gone(*u)) continue;
    // People inside a vehicle or building are not pickable on the map; the container is.
    if (const world::TKQHuman* h = world::as_human(u); h != nullptr && h->jeuvnitr.get() != nullptr) continue;
    // With fog kind 0 a unit must be seen by the side whose fog is shown. The remainder keeps the
    // index within 0..8.
    if (world::druh_fogu == 0 && u->kdokolikvidi[world::ktery_fog % 9] == 0) continue;
    const std::int32_t d = count_dist_unit(x, y, u->draw_x, u->draw_y);
    bool hit = false;
    switch (u->velikost) {
      // The limits are squared distances, each one above a full square: 170 allows 13 pixels, 325
      // allows 18, 901 allows 30, 1601 allows 40 and 2501 allows 50. Size 1 also has an upright
      // box, 13 to either side and 39 high.
      case 1: hit = d < 170 || (std::abs(x - u->draw_x) <= 13 && y <= u->draw_y && u->draw_y - y <= 39); break;
      case 2: hit = d < 325; break;
      case 3: hit = d < 901; break;
      case 4: hit = d < 1601; break;
      case 5: hit = d < 2501; break;
      default: break;
    }
    // Of overlapping hits the one lowest on the map wins. At equal height the lower unit number
    // stays, because the comparison is strict.
    if (hit && (best == nullptr || u->draw_y > best->draw_y)) best = u;
  }
  return best;
}

TKQUnit* FindUnitExtra(std::int32_t x, std::int32_t y, std::int32_t& hx, std::int32_t& hy) {
  using namespace world;
  TKQUnit* u = FindUnit(x, y);
  if (u == nullptr && !MouseInInterface) {
    const auto big_building_below = [](std::int32_t bx, std::int32_t by) -> TKQUnit* {
      TKQUnit* b = placed_kind_on(bx, by, typ_building);
      if (b == nullptr) return nullptr;
      const std::int32_t kind = building_kind(b);
      const tdefbuilding* def = building_def(as_building(b)->druh);
      // Buildings whose shape count is 7 are left out of this farther search, as are extensions,
      // apart from kind 28 of nation 1.
      const bool wide = def != nullptr && def->shape.count != 7;
      return (!is_extension_kind(kind) && wide) || (kind == 28 && b->narod == 1) ? b : nullptr;
    };
    // No picture was hit directly, so the hex itself and then those below it are tried; buildings
    // there come before units of typ_unit. The hex is moved only for a typ_unit, while a building
    // found below leaves hx and hy where the pointer was.
    if ((u = placed_on(hx, hy)) != nullptr) {
    } else if ((u = placed_kind_on(hx, hy + 1, typ_building)) != nullptr) {
    } else if ((u = placed_kind_on(hx + 1, hy + 1, typ_building)) != nullptr) {
    } else if ((u = big_building_below(hx + 1, hy + 2)) != nullptr) {
    } else if ((u = placed_kind_on(hx, hy + 1, typ_unit)) != nullptr) {
      hy += 1;
    } else if ((u = placed_kind_on(hx + 1, hy + 1, typ_unit)) != nullptr) {
      hx += 1;
      hy += 1;
    }
  }
  // FindUnit has skipped such units already; this catches those that came from the hex search.
  if (u != nullptr && !is_type(u, typ_unit) && gone(*u)) return nullptr;
  return u;
}

// Unlike placed_on, this does not ask whether the unit is placed.
TKQUnit* GetUnitFromHex(std::int32_t hx, std::int32_t hy) { return inner_hex(hx, hy) ? world::unit_at(hx, hy) : nullptr; }

world::tprekazka* GetBarrierFromHex(std::int32_t hx, std::int32_t hy) {
  return inner_hex(hx, hy) ? world::hexes[hy][hx].prek.get() : nullptr;
}

bool isinrect(std::int32_t x, std::int32_t y, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  // The corners may come in either order, and the edges are outside: with 10 and 20, x = 10 fails
  // and 11 passes. A band without width or height holds nothing.
  return x > std::min(x1, x2) && x < std::max(x1, x2) && y > std::min(y1, y2) && y < std::max(y1, y2);
}

// ---- Queries ----------------------------------------------------------------------------

TGreyState GetGreyState(const TKQUnit* unit) {
  using namespace world;
  // Three answers: grey_none when the waiting command does not grey units at all, otherwise
  // grey_no for a possible target and grey_yes for the rest. The actor is chosen as in
  // ProcessCommand, so that both judge for the same unit.
  if (GetCursorState() != CursorState_WaitForTarget) return grey_none;
  const TKQUnit* actor = panel_unit();
  if (akt_command != com_ct_link && akt_command != com_ct_unlink)
    if (const world::TKQHuman* h = as_human(actor); h != nullptr && is_type(h->jeuvnitr.get(), typ_building))
      actor = h->jeuvnitr.get();
  switch (akt_command) {
    case com_heal: case com_repair: case com_repair_building: case com_transport_cans: case com_transport_oil:
    case com_transport_vev: case com_transport_multi: case com_SelectTeleport: case com_Dismantle:
    case com_Recycle: case com_SelectTeleport2:
      if (actor == nullptr) return grey_yes;
      [[fallthrough]];
    case com_link: case com_ct_link: case com_ct_unlink: case com_UseArtefact: case com_LinkToBase:
      return actor != nullptr && unit != nullptr &&
                     UnitCanProcessCommand(actor, unit, TCommands(akt_command), true, false)
                 ? grey_no
                 : grey_yes;
    default: return grey_none;
  }
}

std::int32_t GetCursorColor(const TKQUnit* actor, const TKQUnit* target) {
  if (target == nullptr) return 1;
  std::int32_t from = world::ktery_hrac;
  if (actor != nullptr) {
    // With an actor, targets of typ_unit and those of side 0 or above 8 get colour 4 without a
    // look at the attitudes. Without one, the player's side is used and only the bounds test below
    // applies.
    if (is_type(target, world::typ_unit) || target->strana == 0 || target->strana > 8) return 4;
    from = actor->strana;
  }
  if (from < 0 || from > 8 || target->strana > 8) return 4;
  switch (world::attitudes[from][target->strana]) {
    case 0: return 4;
    case 1: return 2;
    case 2: return 3;
    default: return 1;
  }
}

// ---- Building preview ---------------------------------------------------------------------

void set_brix_multi() {
  using namespace pictures;
  const std::int32_t s = rumun_smer;
  const auto step = [](std::int32_t& x, std::int32_t& y, std::int32_t d) {
    // Brings any direction into 0..5; the added 6 also covers negative values.
    d = ((d % 6) + 6) % 6;
    x += world::dxh[std::size_t(d)];
    y += world::dyh[std::size_t(d)];
  };
  // Both side buildings lie two steps from the middle one. With s = 5, the first goes by
  // directions 0 and 1 and faces 2; the second goes by 2 and 3 and faces 5.
  rumun_hx1 = rumun_hx, rumun_hy1 = rumun_hy;
  step(rumun_hx1, rumun_hy1, s + 1);
  step(rumun_hx1, rumun_hy1, s + 2);
  rumun_smer1 = std::uint8_t((s + 3) % 6);
  rumun_hx2 = rumun_hx, rumun_hy2 = rumun_hy;
  step(rumun_hx2, rumun_hy2, s + 3);
  step(rumun_hx2, rumun_hy2, s + 4);
  rumun_smer2 = std::uint8_t(s);
}

void PrepareBuildInformation() {
  using namespace pictures;
  PassableExit = world::PassableExitFromWorkshop(rumun_hx, rumun_hy, rumun_smer);
  // Cleared first, so that every early return and every skipped position leaves an entry that says
  // "cannot build".
  for (TExtensionInfo& e : CanBuildExtension) e = {};
  if (world::get_kind(rumun_druh) != world::b_workshop) return;
  const std::int32_t ext_type = world::try_find_building(16, 1);
  if (ext_type == 0) return;
  // Holds only for the trial checks below and must be switched off again at the end; a new return
  // inside the loop would leave it on.
  world::ignore_linking = true;
  for (std::int32_t i = 1; i <= 5; ++i) {
    std::int32_t x = rumun_hx, y = rumun_hy, s = rumun_smer;
    // The copies start at the workshop's own position and direction, and the call moves them to
    // extension place i, counted from 1.
    world::get_ext_pos(x, y, s, i);
    TExtensionInfo& e = CanBuildExtension[std::size_t(i - 1)];
    if (!world::valid_hex(x, y)) continue;
    world::tbuildingcreate test;
    test.ntyp = ext_type;
    test.unitcr.x = x, test.unitcr.y = y, test.unitcr.sm = std::uint8_t(s);
    test.unitcr.side = 0, test.unitcr.nnat = 1, test.unitcr.nhp = 1, test.unitcr.nplaced = true;
    std::int32_t error = 0;
    bool ok = world::can_create_building(test, false, error, true);
    // The check fills in a shape even for a trial, and it has to be released on each round.
    world::destroy_shape(test.nbudetvar);
    // An extension already standing there, on the same hex and in the same direction, also counts
    // as possible, although the check refuses the occupied place.
    if (const TKQBuilding* b = world::as_building(world::unit_at(x, y));
        b != nullptr && b->xs == x && b->ys == y && b->smer == s && world::is_extension_kind(world::get_kind(b->druh)))
      ok = true;
    e.xs = x, e.ys = y, e.CanBuild = ok;
  }
  world::ignore_linking = false;
}

void update_build_preview(std::int32_t hx, std::int32_t hy) {
  using namespace pictures;
  bc.unitcr.x = hx;
  bc.unitcr.y = hy;
  bc.unitcr.sm = rumun_smer;
  std::int32_t error = 0;
  const bool fits = world::can_create_building(bc, false, error, true) || bc.LzeUhnout;
  world::destroy_shape(bc.nbudetvar);
  rumun_zobr = fits ? 1 : 2;
  // Direction and place are read back from `bc` and not from the parameters, so the preview shows
  // what the check left there.
  rumun_smer = bc.unitcr.sm;
  rumun_hx = bc.unitcr.x;
  rumun_hy = bc.unitcr.y;
  PrepareBuildInformation();
  if (rumun_multi) set_brix_multi();
  // rumun_zobr is 1 for a place that fits and 2 for one that does not. The rules below can only
  // turn a 1 into a 2.
  if (rumun_zobr != 1 || !world::valid_hex(rumun_hx, rumun_hy)) return;
  const std::int32_t kind = world::get_kind(bc.ntyp);
  const std::int32_t side = bc.unitcr.side;
  if (kind == world::b_depot || kind == 1 || kind == world::b_fort) {
    // These kinds found a base and need distance from other depots: 25 is refused, 26 is accepted.
    // Every other kind must instead lie within a base, which get_base_bc reports by a non-zero
    // number.
    if (world::depot_dist(side, rumun_hx, rumun_hy) < kDepotDistance) {
      rumun_zobr = 2;
      world::SetInterfaceHint(world::ktery_hrac, 458, 200, false);
    }
  } else if (world::get_base_bc(bc.ntyp, rumun_smer, side, rumun_hy, rumun_hx) == 0) {
    rumun_zobr = 2;
    world::SetInterfaceHint(world::ktery_hrac, 459, 200, false);
  }
}

void game_key_down_Stavba(std::int32_t code, bool is_type_code, TShiftState shift) {
  using namespace pictures;
  TKQUnit* actor = panel_unit();
  // Nothing has been touched yet, so without an actor the cursor and any waiting command stay as
  // they were.
  if (actor == nullptr) return;
  SetCursorState(CursorState_WaitForTarget);
  akt_command = world::com_build;
  ShiftState = shift;
  std::int32_t hx = 0, hy = 0;
  pointer_hex(hx, hy);
  // The old shape is released before `bc` is overwritten, which would lose the only reference held
  // here.
  world::destroy_shape(bc.nbudetvar);
  bc = {};
  bc.ntyp = is_type_code ? code : world::find_building(code, actor->narod);
  bc.unitcr.side = actor->strana;
  bc.unitcr.nnat = actor->narod;
  bc.unitcr.nhp = 1000;
  bc.unitcr.nplaced = true;
  const world::tdefbuilding* def = world::building_def(bc.ntyp);
  // A building with entrances starts in direction 2, any other in a random one; the right button
  // turns it later.
  rumun_smer = std::uint8_t(def != nullptr && def->entrances.count > 0 ? 2 : foundation::rand_hlasky(6));
  pzednik = actor;
  rumun_druh = bc.ntyp;
  rumun_multi = code == 6 || code == 7 || code == 8;
  if (rumun_multi) rumun_druh1 = rumun_druh2 = world::find_building(9, actor->narod);
  // Comes last, because the preview needs the type, side and direction set above and, for a
  // multiple building, rumun_multi.
  update_build_preview(hx, hy);
}

// ---- Debug texts -----------------------------------------------------------------------------

void Mouse_textik(const std::string& text, std::int32_t duration) {
  drawing::textik = text;
  drawing::textik_x = MouseX;
  drawing::textik_y = MouseY;
  // A duration of 0 stands for the usual 20.
  drawing::textik_del = duration == 0 ? 20 : duration;
}

void GenMouseText() {
  // One letter for each held modifier, then one for the button: a right release with Shift and
  // Ctrl gives "scR".
  std::string t;
  if (K_SHIFT) t += 's';
  if (K_CTRL) t += 'c';
  if (K_ALT) t += 'a';
  if (LMB_UP) t += DRAWING ? 'D' : 'L';
  if (RMB_UP) t += 'R';
  Mouse_textik(t, 0);
}

void reset_mouse_state() {
  // ShiftState is not cleared, so the next MouseChange still compares the buttons with those of
  // the last call.
  K_SHIFT = K_ALT = K_CTRL = false;
  LMB_DOWN = LMB_UP = RMB_DOWN = RMB_UP = false;
  MouseIsDown = IgnoreMouseUp = AFTERDRAWING = false;
  DRAWING = false;
  Akt_default_command = world::com_none;
  pzednik = nullptr;
  reset_state_zobr_onShiftOff = false;
  akt_command = 0;
  cilcislo = 0;
}

}  // namespace frontend
