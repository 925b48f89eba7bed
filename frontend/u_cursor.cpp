/*
 * Chooses the mouse cursor and paints it into a texture, in two stages. ProcessCursor finds what
 * lies under the pointer and from it sets cur_set, cur_color and cur_anim, asking the command
 * rules either what a click would do by default or whether the waiting command fits the target.
 * mouse_draw then turns the time into cur_type and hands set, colour and picture to
 * SetMouseCursor, which repaints when that triple differs from the last one. The cur_ variables
 * are the link between the stages, and the helpers write them directly, so a later assignment
 * overrides an earlier one and the order of the steps matters.
 */
#include "frontend/u_cursor.h"

#include <algorithm>
#include <cstring>

#include "drawing/u_sectors.h"
#include "foundation/pglobal_pixels.h"
#include "foundation/plang.h"
#include "frontend/u_mouse.h"
#include "frontend/u_sel.h"
#include "frontend/wndmsg.h"
#include "pictures/u_pic2.h"
#include "pictures/ugr.h"
#include "render/ogl_texture.h"
#include "world/ubases.h"
#include "world/ucargo.h"
#include "world/ucommands.h"
#include "world/u_map.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit_game.h"
#include "world/umikrodata.h"
#include "world/upredicates.h"
#include "world/uview.h"

namespace frontend {

using world::TCommands;
using world::TKQUnit;

std::int32_t cur_set = 1, cur_color = 0, cur_type = 1;
bool cur_anim = false;
render::TOGL_Texture* MouseSurf = nullptr;
std::array<std::uint8_t, kCursorSize * kCursorSize * 4> MouseSource{};
// The triple last painted. Since -1 is no real set, the first request for a real cursor is always
// seen as a change.
std::int32_t LastSet = -1, LastCol = -1, LastType = -1;
std::int32_t MouseUploads = 0;
// Slots are counted from 1, hence the extra element; slot 0 stays unused.
std::array<std::int32_t, kFormationShown + 1> form_x{}, form_y{};
std::int32_t form_n = 0;

namespace {

// The one set that ProcessCursor leaves standing while the pointer is in a dialog.
constexpr std::int32_t kClockSet = 85;
constexpr std::uint64_t kFrameMs = 160;

bool is_type(const TKQUnit* u, std::uint8_t t) { return u != nullptr && u->FTyp == t; }
bool is_building(const TKQUnit* u) { return is_type(u, world::typ_building); }
bool ready_other(const TKQUnit* target, const TKQUnit* actor) {
  return target != nullptr && target != actor &&
         (is_type(target, world::typ_human) || is_type(target, world::typ_vehicle)) && world::unit_ready(*target);
}
bool cannot_enter(TKQUnit* u, std::int32_t hx, std::int32_t hy) { return world::narocnost_simple(u, hx, hy, 6) < 1; }
// The first occupant, or nullptr for an empty building and for a unit that is no building. The
// occupant array is read from index 1.
TKQUnit* first_inside(TKQUnit* u) {
  world::TKQBuilding* b = world::as_building(u);
  return b != nullptr && b->nuvnitr > 0 ? b->uvnitr[1] : nullptr;
}

// The commanded unit has more than one waypoint flag (entries 1..mvlajecek)
// and one of them names the target unit (x -1, y its number) or the hex.
bool on_waypoint_flag(const TKQUnit* target, std::int32_t hx, std::int32_t hy) {
  // A single flag does not count, so at least two are needed before a match is looked for. The
  // loop bound below is the smallest of three limits, which keeps it inside both the filled
  // entries and the array.
  if (world::mvlajecek <= 1) return false;
  const std::int32_t last = std::min({world::mvlajecek, world::nvlajecek, world::maxvlajecek});
  for (std::int32_t i = 1; i <= last; ++i) {
    const world::TVlajecka& f = world::vlajecky[i];
    if ((f.x == hx && f.y == hy) || (target != nullptr && f.x == -1 && f.y == target->cislo)) return true;
  }
  return false;
}

// The cursor of a waiting artefact use by the use's mode.
std::int32_t artefact_set(const TKQUnit* actor, bool ok) {
  const std::int32_t side = actor != nullptr ? actor->strana : world::ktery_hrac;
  const std::int32_t icon = world::view().ArtefactIcon();
  // Side and icon are range-checked before they index the table; outside 0..8 or 1..15 the mode is
  // 0.
  const std::int32_t mode = side >= 0 && side <= 8 && icon >= 1 && icon <= 15 ? world::artifact_use[side][icon].state : 0;
  // Placing targets a hex and comes before the test of ok, so its cursor is the same whether or
  // not the use is allowed here.
  if (mode == world::art_place) return 3;
  if (ok) return 26;
  switch (mode) {
    case world::art_human: case world::art_friend_human: case world::art_enemy_human: return 29;
    case world::art_vehicle: case world::art_friend_vehicle: case world::art_enemy_vehicle: return 28;
    case world::art_building: case world::art_friend_building: case world::art_enemy_building: return 27;
    default: return 26;
  }
}

// What the pointer is over this pass.
struct Pointer {
  TKQUnit* actor = nullptr;
  TKQUnit* target = nullptr;
  world::tprekazka* obstacle = nullptr;
  std::int32_t hx = 0, hy = 0;
  bool on_hex = false, in_fog = false;
};

// Resolves the pointer in order of preference: a face in the interface, or else a unit by its
// picture, a unit by its hex, and last a barrier. Besides returning the result it may write
// cur_set, so the defaults must be set before the call.
Pointer look() {
  Pointer p;
  p.actor = panel_unit();
  p.on_hex = pointer_hex(p.hx, p.hy) && world::valid_hex(p.hx, p.hy);
  if (MouseInInterface) {
    p.target = LastFaceMouseOver != 0 ? world::unit_by_number(LastFaceMouseOver) : nullptr;
  } else {
    p.target = FindUnitExtra(MouseX, MouseY, p.hx, p.hy);
    if (p.target == nullptr) p.target = GetUnitFromHex(p.hx, p.hy);
    if (p.target == nullptr) p.obstacle = GetBarrierFromHex(p.hx, p.hy);
  }
  if (p.target != nullptr && !world::Unit_is_visible(p.target)) p.target = nullptr;
  // A fogged hex without a unit, or a unit with a zero entry for the current fog side, counts as
  // fog. The target is dropped so that later steps cannot reveal it through the cursor, and 53 is
  // preset for the case that no fog command applies.
  if (p.on_hex && world::druh_fogu == 0 && !MouseInInterface) {
    const bool fog_hex = p.target == nullptr && drawing::sectors_get_zobrfog_old(p.hx, p.hy) != 0;
    const bool unseen = p.target != nullptr && p.target->kdokolikvidi[world::ktery_fog % 9] == 0;
    if (fog_hex || unseen) {
      p.in_fog = true;
      p.target = nullptr;
      if (p.actor != nullptr) cur_set = 53;
    }
  }
  // For a breastwork the first occupant takes over as actor, so commands, colour and entry checks
  // are worked out for that person. An empty one stays the actor itself.
  if (world::as_building(p.actor) != nullptr && world::get_kind(world::as_building(p.actor)->druh) == world::b_breastwork)
    if (TKQUnit* in = first_inside(p.actor)) p.actor = in;
  return p;
}

std::int32_t default_set(TCommands c) {
  using namespace world;
  switch (c) {
    case com_move: case com_force_move: return 53;
    case com_attack: return 52;
    case com_heal: return 54;
    case com_repair: return 55;
    case com_repair_building: return 59;
    case com_tame: return 60;
    case com_refuel: case com_refuelling: return 61;
    case com_push: return 67;
    case com_enter: case com_enter_building: return 62;
    case com_pomstav: return 57;
    case com_take: return 68;
    case com_unload: case com_Transfer: return 82;
    case com_TameAnimal: return 65;
    case com_teleport: return 72;
    case com_transport: return 83;
    default: return 1;
  }
}

void normal_cursor(Pointer& p) {
  using namespace world;
  TCommands c = com_none;
  if (p.on_hex && p.actor != nullptr) c = GetDefaultCommand(p.actor, p.target, p.hx, p.hy, false);
  if (p.in_fog) {
    // Commands not listed keep the 53 that look() preset.
    switch (c) {
      case com_none: cur_set = 1; break;
      case com_take: cur_set = 68; break;
      case com_AttackFogBuilding: case com_AttackFogCrate: cur_set = 52, cur_color = 3; break;
      case com_CaptureFogBuilding: cur_set = 62; break;
      default: break;
    }
  } else {
    cur_set = default_set(c);
    // A move cursor is withdrawn when the hex cannot be entered, except for a forced move. For a
    // building the first occupant is tested instead, as the one who would walk; an empty building
    // gets the plain cursor.
    if (!MouseInInterface && cur_set == 53 && c != com_force_move && p.actor != nullptr && p.on_hex) {
      if (!is_building(p.actor)) {
        if (cannot_enter(p.actor, p.hx, p.hy)) cur_set = 84;
      } else if (TKQUnit* in = first_inside(p.actor)) {
        if (cannot_enter(in, p.hx, p.hy)) cur_set = 1;
      } else {
        cur_set = 1;
      }
    }
  }
  if (cur_set == 52 && p.obstacle != nullptr) cur_color = 4;
  // Turning 53 into 66 here also keeps the next test from applying, so a waypoint flag wins over a
  // ready unit under the pointer.
  if (cur_set == 53 && on_waypoint_flag(p.target, p.hx, p.hy)) cur_set = 66;
  if (cur_set == 53 && !p.in_fog && ready_other(p.target, p.actor)) cur_set = 73;
}

// What dismantling the building would return, in tens, as the hint.
void dismantle_hint(const TKQUnit& building) {
  world::TMaterial m{};
  world::GetMaterialFromDismantlement(building, m, world::RebuildRatio);
  // Rounds to the nearest ten with integer division: 44 gives 49 / 10 * 10 = 40, and 47 gives 54 /
  // 10 * 10 = 50.
  const std::int32_t amount = (m[2] + 5) / 10 * 10;
  world::SetInterfaceHint(world::ktery_hrac, foundation::LangGetString(371, amount), 100, false);
}

bool targeting_cursor(Pointer& p) {
  using namespace world;
  const TCommands w = TCommands(akt_command);
  if (w != com_ct_link && w != com_ct_unlink)
    if (const TKQHuman* h = as_human(p.actor); h != nullptr && is_building(h->jeuvnitr.get())) p.actor = h->jeuvnitr.get();
  // Copies go into the check, so p.hx and p.hy still hold the hex under the pointer for the steps
  // below.
  std::int32_t x = p.hx, y = p.hy;
  bool ok = p.actor != nullptr && UnitCanProcessCommand(p.actor, p.target, x, y, w, false, false);
  // A refused command starts from colour 1, replacing the colour ProcessCursor worked out; several
  // cases below set their own colour after this.
  if (!ok) cur_color = 1;
  const auto pick = [&](std::int32_t yes, std::int32_t no) { cur_set = ok ? yes : no; };
  switch (w) {
    case com_move:
      cur_set = ready_other(p.target, p.actor) ? 23 : 3;
      if (p.actor != nullptr && p.on_hex) {
        // The default command is kept in Akt_default_command because the entry test after the
        // switch must spare forced moves. Without a default the waiting command set by
        // ProcessCursor stays.
        std::int32_t dx = p.hx, dy = p.hy;
        const TCommands d = GetDefaultCommand(p.actor, p.target, dx, dy, false);
        if (d != com_none) Akt_default_command = d;
      }
      break;
    case com_attack: case com_Soporific:
      cur_set = 2;
      // A barrier is a valid target for a vehicle whose weapon can destroy it, even when the check
      // above refused; setting ok also keeps the animation running.
      if (p.obstacle != nullptr && is_type(p.actor, typ_vehicle) && getWeaponCanDestroyEnv(*p.actor))
        cur_color = 4, ok = true;
      break;
    case com_heal: cur_set = 4; break;
    case com_repair: cur_set = 5; break;
    case com_build: case com_BuildBehemoth:
      cur_set = 7, cur_color = 0;
      // Compared with panel_unit() and not with p.actor, which may by now be the building around
      // the person or the occupant of a breastwork. The preview state is reset when the builder is
      // not the commanded unit.
      if (pzednik != nullptr && pzednik == panel_unit())
        update_build_preview(p.hx, p.hy);
      else
        reset_state_zobr();
      break;
    case com_repair_building: cur_set = 9; break;
    case com_place_charge: case com_place_exp: pick(8, 19); break;
    case com_link: pick(26, 29); break;
    case com_tame: cur_set = 10; break;
    case com_transport_cans: case com_transport_oil: case com_transport_vev: case com_transport_multi:
    case com_LinkToBase:
      cur_anim = true;
      // The refusal cursor appears only for a building; any other actor, or none, gets 26 even
      // when the command is refused.
      cur_set = ok || !is_building(p.actor) ? 26 : 27;
      break;
    case com_SpaceShifting: case com_TimeShifting: cur_set = 2, cur_color = 4; break;
    case com_TameAnimal: cur_set = 15; break;
    case com_PlaceTeleportExit: case com_PlaceTeleportExit2:
      cur_set = p.target != nullptr && p.target->zavazeni != 3 ? 19 : 21;
      break;
    case com_SelectTeleport: case com_Recycle: cur_anim = true, pick(26, 27); break;
    case com_Dismantle:
      cur_anim = true, pick(26, 27);
      if (ok && p.target != nullptr) dismantle_hint(*p.target);
      break;
    case com_Hack: cur_set = 14; break;
    case com_PlaceHiddenCamera:
      cur_set = 25;
      if (!ok || p.in_fog) cur_anim = false;
      if (ok) cur_color = 4;
      break;
    case com_Contaminate:
      cur_set = 24;
      if (ok && p.target == nullptr) cur_color = 4;
      break;
    case com_SelectTeleport2: cur_anim = true, pick(26, 29); break;
    case com_AttackFogBuilding: case com_AttackFogCrate: cur_set = 2, cur_color = 3; break;
    case com_AttackGround: cur_set = 2, cur_color = 1; break;
    case com_ct_link: case com_ct_unlink: pick(26, 28); break;
    case com_UseArtefact: cur_set = artefact_set(p.actor, ok); break;
    case com_CaptureFogBuilding: cur_set = 12, cur_color = 3; break;
    default: break;
  }
  // Runs after the switch because several commands end in set 3. It must also precede the flag
  // test below: once the set is 19, a flag on a hex that cannot be entered no longer changes it.
  if (w != com_PlaceHiddenCamera && !MouseInInterface && cur_set == 3 && Akt_default_command != com_force_move &&
      p.actor != nullptr && !is_building(p.actor) && p.on_hex &&
      (p.target == nullptr || p.target->zavazeni == 4) && cannot_enter(p.actor, p.hx, p.hy))
    cur_set = 19;
  if (w != com_PlaceHiddenCamera && cur_set == 3 && on_waypoint_flag(p.target, p.hx, p.hy)) cur_set = 16, cur_anim = true;
  // Over the interface there is no map hex to aim at, so apart from the listed sets a targeting
  // cursor survives only with a permitted target under the pointer.
  if (MouseInInterface) {
    const bool special = cur_set == 20 || (cur_set >= 26 && cur_set <= 29) || cur_set == kClockSet;
    if (!special && (p.target == nullptr || !ok)) cur_set = 1;
  }
  return ok;
}

// Sets that go on animating although the command is refused and the colour is 1; the last line of
// ProcessCursor asks this.
bool keeps_animation(std::int32_t set) {
  return set == 3 || set == 8 || set == 20 || set == 21 || set == 27 || set == 28 || set == 29;
}

}  // namespace

void ProcessCursor() {
  if (InterfaceHidden) return;
  if (MouseInDialog) {
    if (cur_set != kClockSet) cur_set = 1;
    return;
  }
  // Only the three lowest bits are refreshed from the keyboard. The others must survive, since
  // mouse_draw reads the left button from the same variable.
  ShiftState = (ShiftState & ~TShiftState(7)) | (KeyboardShiftState() & 7);
  K_SHIFT = (ShiftState & ssShift) != 0;
  K_ALT = (ShiftState & ssAlt) != 0;
  K_CTRL = (ShiftState & ssCtrl) != 0;
  // The formation lasts as long as Alt is held; letting go destroys it and returns to the normal
  // cursor before anything is chosen for this pass.
  if (GetCursorState() == CursorState_MoveInFormation && !K_ALT) {
    destroy_formation(akt_formation);
    SetCursorState(CursorState_Normal);
  }
  if (MouseInInterface) {
    MouseX = FakePt.x + world::mvr.x;
    MouseY = FakePt.y + world::mvr.y;
  }
  // Defaults for the pass. They stand before look(), which may already replace cur_set.
  cur_anim = true;
  cur_color = 1;
  cur_set = 1;
  Akt_default_command = TCommands(akt_command);
  Pointer p = look();
  // Needs the actor and target from look(), and must come before the state handlers, which
  // override the colour for particular cases.
  cur_color = GetCursorColor(p.actor, p.target);
  bool ok = false;
  switch (GetCursorState()) {
    case CursorState_Normal:
      normal_cursor(p);
      if (MouseInInterface) {
        // A move order makes no sense on a panel, so it falls back to the plain cursor. The face
        // of the actor, of the selected unit, or of a person inside the actor then gets 74.
        if (cur_set == 53) cur_set = 1;
        TKQUnit* face = p.target;
        const bool mine = face != nullptr && (face == p.actor || face == world::SelectedUnit ||
                                              (world::as_human(face) != nullptr && world::as_human(face)->jeuvnitr.get() == p.actor));
        if (mine) cur_set = 74;
      }
      break;
    case CursorState_WaitForTarget: ok = targeting_cursor(p); break;
    case CursorState_MoveInFormation: cur_set = 3; break;
  }
  // Animation is dropped for colour 1 unless the command is allowed or the set is one that keeps
  // moving.
  cur_anim = cur_anim && (cur_color != 1 || ok || keeps_animation(cur_set));
}

// ---- Pictures ------------------------------------------------------------------------------

std::int32_t mouse_draw_get_cur_type(std::uint64_t ms, bool animated) {
  if (!animated) return 1;
  // Six steps of 160 ms give the pictures 2, 2, 3, 4, 5, 6, a cycle of 960 ms. At 1000 ms, 1000 /
  // 160 = 6 and 6 % 6 = 0, so picture 2 is shown. Picture 1 is kept for the still cursor.
  const std::int32_t a = std::int32_t((ms / kFrameMs) % 6);
  return a == 0 ? 2 : a + 1;
}

namespace {
const pictures::TPicSet* cursor_pictures(std::int32_t set) {
  return set >= 1 && set <= 100 ? pictures::pg_kurzory[set] : nullptr;
}
}  // namespace

void mouse_draw(std::uint64_t now_ms) {
  switch (GetCursorState()) {
    case CursorState_Normal:
      // While the left button is held the cursor freezes on picture 1.
      cur_type = MouseIsDown && (ShiftState & ssLeft) != 0 ? 1 : mouse_draw_get_cur_type(now_ms, cur_anim);
      break;
    case CursorState_WaitForTarget: cur_type = mouse_draw_get_cur_type(now_ms, cur_anim); break;
    case CursorState_MoveInFormation:
      cur_set = 3;
      cur_type = mouse_draw_get_cur_type(now_ms, cur_anim);
      draw_formation(akt_formation);
      break;
  }
  const pictures::TPicSet* s = cursor_pictures(cur_set);
  // A set may hold fewer pictures than the animation counts through; the first one then stands in.
  if (s == nullptr || cur_type > s->GetPics_count()) cur_type = 1;
  // The triple of -1 matches no set, which leaves the layer blank. It also differs from any real
  // cursor, so the cursor is painted again once the interface returns.
  if (InterfaceHidden)
    SetMouseCursor(-1, -1, -1);
  else
    SetMouseCursor(cur_set, cur_color, cur_type);
}

void draw_formation(const std::vector<TFormationEntry>& formation) {
  std::int32_t hx = 0, hy = 0;
  // Off the map the previous positions and count are left as they were.
  if (!pointer_hex(hx, hy)) return;
  form_n = std::int32_t(formation.size());
  if (form_n == 0) {
    SetCursorState(CursorState_Normal);
    return;
  }
  std::int32_t h1 = 0;
  for (std::int32_t i = 1; i <= form_n; ++i) {
    const TFormationEntry& e = formation[std::size_t(i - 1)];
    const std::int32_t tx = hx + e.dx, ty = hy + e.dy;
    // Ground height in pixels, with 0 for a hex off the map, which must not be looked up.
    const std::int32_t h = world::valid_hex(tx, ty) ? 3 * world::hexes[ty][tx].vyska2.get() : 0;
    std::int32_t x = MouseX, y = MouseY;
    // The first member sits exactly at the pointer and its height becomes the reference for the
    // rest, so it has to be handled first. For dx 2, dy 1, h 9 and h1 3 the offset is 56 - 14 = 42
    // across and 18 - 9 + 3 = 12 down.
    if (i == 1)
      h1 = h;
    else
      x += 28 * e.dx - 14 * e.dy, y += 18 * e.dy - h + h1;
    // Members beyond kFormationShown are not stored although form_n still counts them, so a reader
    // must limit its index to both.
    if (i <= kFormationShown) form_x[std::size_t(i)] = x, form_y[std::size_t(i)] = y;
  }
}

void SetMouseCursor(std::int32_t set, std::int32_t colour, std::int32_t picture) {
  pictures::player layer = mouse_layer;
  // Without a layer the function leaves before recording the triple, so the same request is
  // painted once a layer exists.
  if (layer == nullptr || (set == LastSet && colour == LastCol && picture == LastType)) return;
  LastSet = set, LastCol = colour, LastType = picture;
  pictures::clear_layer(layer, 0);
  // An unknown set or colour skips the drawing, but the cleared layer is still uploaded, which
  // gives an invisible cursor. The set is checked before it indexes the palettes.
  if (const pictures::TPicSet* s = cursor_pictures(set); s != nullptr && colour >= 0 && colour <= 4) {
    const world::tpal* pal = pictures::pp_kurzory[set][colour];
    if (picture >= 1 && picture <= s->GetPics_count()) s->draw_pic(layer, 31, 31, picture, pal);
  }
  UpdateMouseTexture(*layer, true);
}

// Goes through the same comparison, so nothing is repainted if this picture is already up.
void ResetCursor() { SetMouseCursor(1, 0, 1); }

void UpdateMouseTexture(const pictures::tlayer& layer, bool flip) {
  const std::int32_t w = std::min(layer.dx, kCursorSize), h = std::min(layer.dy, kCursorSize);
  // Clears to transparent first, since a layer smaller than the cursor fills only part of the
  // buffer.
  MouseSource.fill(0);
  for (std::int32_t y = 0; y < h; ++y) {
    std::uint8_t* row = MouseSource.data() + std::size_t(y) * kCursorSize * 4;
    foundation::Copy16to32(reinterpret_cast<const std::uint8_t*>(layer.line(layer.y + y) + layer.x), row, w);
    for (std::int32_t x = 0; x < w; ++x) {
      std::uint8_t* px = row + x * 4;
      // Alpha comes from the colour: a pixel at or below 7, 3 and 7 in blue, green and red counts
      // as background. So (7, 3, 7) turns transparent, while (8, 0, 0) is opaque.
      px[3] = px[2] > 7 || px[1] > 3 || px[0] > 7 ? 255 : 0;
    }
  }
  if (flip) FlipMouseData();
  // Counts every rebuild of the buffer, even when there is no texture to update.
  ++MouseUploads;
  if (MouseSurf != nullptr) MouseSurf->Update(MouseSource.data(), kCursorSize, kCursorSize, GL_BGRA, GL_UNSIGNED_BYTE, false);
}

void FlipMouseData() {
  constexpr std::size_t row = kCursorSize * 4;
  std::array<std::uint8_t, row> tmp{};
  // Swaps row y with its mirror row, starting with the first and the last. Stopping at half the
  // height matters, as going on would swap the rows back.
  for (std::size_t y = 0; y < kCursorSize / 2; ++y) {
    std::uint8_t* a = MouseSource.data() + y * row;
    std::uint8_t* b = MouseSource.data() + (kCursorSize - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

}  // namespace frontend
