/*
 * Collects what lies over the map for one frame as items in a single store, then saves the pixels
 * beneath and paints the items. anim_prepare runs the frame: it empties the store, calls the draw
 * functions of the effects and of this layer, which add pictures, lines and waves through the
 * draw_backup_ functions, and ends with Backup and Paint. While there is no store, adding an item
 * does nothing. Map positions computed here become view positions by subtracting world::mvr. Game
 * ticks move the effects through anim_tick, selection markers advance through animsel_tick, and
 * the floating text advances as it is drawn.
 */
#include "drawing/u_overlay.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <utility>

#include "drawing/u_grwater.h"
#include "drawing/u_lapser.h"
#include "drawing/u_laser.h"
#include "drawing/u_muchy.h"
#include "drawing/u_ptaci.h"
#include "drawing/u_strely2.h"
#include "drawing/u_unitframes.h"
#include "drawing/u_vybuch.h"
#include "drawing/u_warp.h"
#include "foundation/ucolutils.h"
#include "pictures/u_animlist.h"
#include "pictures/u_drawdat.h"
#include "pictures/u_drawutils.h"
#include "pictures/ugr.h"
#include "pictures/ugr_names.h"
#include "pictures/upalreg.h"
#include "render/panx_element.h"
#include "render/soglrect.h"
#include "saves/umaplooks.h"
#include "simulation/gameengine.h"
#include "simulation/ugame_result.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/uareasel.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_types.h"
#include "world/ucaptions.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/upredicates.h"
#include "world/ushapes.h"

namespace drawing {

std::array<tasel, kMaxSelAnims + 1> asel;
std::int32_t nasel = 0;

namespace {

std::unique_ptr<pictures::TRegBack> store;
TOverlayPass top_pass;
// The upper halves of palettes drawn through this frame (stable until the
// frame is painted): entries 256..511 of the source in both halves.
std::deque<std::pair<const pictures::tpal*, pictures::tpal>> upper_halves;

// Puts the upper 256 entries in both halves, so source entry 300 is found at 44 and at 300 and a
// picture gets the same colours whichever half it indexes. The copy is cached under the palette's
// address, so a palette changed later in the same frame would still give the old copy. Null gives
// null.
const pictures::tpal* upper_half(const pictures::tpal* pal) {
  if (pal == nullptr) return nullptr;
  for (const auto& [src, half] : upper_halves)
    if (src == pal) return &half;
  // A deque keeps references to its elements valid when more are appended; a vector could move
  // them and break pointers already handed to items.
  pictures::tpal& half = upper_halves.emplace_back(pal, pictures::tpal{}).second;
  std::copy(pal->begin() + 256, pal->end(), half.begin());
  std::copy(pal->begin() + 256, pal->end(), half.begin() + 256);
  return &half;
}

// fill runs at once, so the callers' lambdas may capture their parameters by reference. Ownership
// of the item passes to the store with Add, and fill must not keep the reference it gets.
template <class Fill>
void add_item(Fill fill) {
  if (!store) return;
  std::unique_ptr<pictures::TRegBackItem> it = store->GetFreeItem();
  fill(*it);
  store->Add(std::move(it));
}

bool set_ready(const pictures::TPicSet* set) { return set != nullptr && set->ready; }

// The selection animations at their current phase.
void animsel_draw() {
  for (std::int32_t i = 1; i <= nasel; ++i) {
    const tasel& a = asel[std::size_t(i)];
    // A new marker has phase 0 and stays invisible until the first animsel_tick; the phase doubles
    // as the picture number, which starts at 1.
    if (!a.platny || a.cfaze <= 0) continue;
    std::int32_t x = 0, y = 0;
    animsel_position(a, x, y);
    draw_backup_pic(x - world::mvr.x, y - world::mvr.y, pictures::pg_animsel[a.barva], nullptr, a.cfaze);
  }
}

// Quotes texts when no interface host is installed.
class QuoteOnly : public render::TPANX_LuaHost {
 public:
  void ToLua(const std::string&) override {}
};

// Rounds halves away from zero: 5 / 2 gives 3 and -5 / 2 gives -3, so markers going left and right
// move alike. den must not be 0.
std::int32_t round_div(std::int64_t num, std::int64_t den) {
  return std::int32_t(std::llround(double(num) / double(den)));
}

}  // namespace

pictures::TRegBack* overlay_store() { return store.get(); }

// ---- Life cycle and frame ----

void anim_init() {
  store = std::make_unique<pictures::TRegBack>();
  laser_init();
  lapser_init();
  vevcont_init();
  dlaser_init();
  warp_init();
  ptaci_init();
  animsel_init();
}

// The store goes before the palette copies, since its items may still point at them. The pass set
// by anim_set_top_pass is left in place and runs again after the next anim_init, so what it
// captures must live on or the pass be replaced.
void anim_close() {
  animsel_close();
  store.reset();
  upper_halves.clear();
  textik.clear();
  textik_del = 0;
  laser_close();
  lapser_close();
  vevcont_close();
  dlaser_close();
  warp_close();
  ptaci_close();
}

void anim_initbefore() {
  laser_clear();
  lapser_clear();
  vevcont_clear();
  dlaser_clear();
  warp_clear();
  ptaci_clear();
}

void anim_initmap() {
  grwater_initmap();
  const saves::TMapLooks& looks = saves::map_looks;
  if (looks.flies_on)
    muchy_init(looks.flies[0], looks.flies[1], looks.flies[2], looks.flies[3]);
  else
    muchy_init(0, 0, 2000, 2000);
  if (world::map != nullptr) ptaci_set_rect(world::map->maprect);
  // ptaci_set_param asserts a count within 0..kMaxOrlu, so the value from the map's looks is
  // clamped first. The birds appear with the next ptaci_tick, which places them on the edges of
  // the rectangle set just above.
  ptaci_set_param(std::clamp(looks.eagles[0], 0, kMaxOrlu), looks.eagles[1]);
}

// Effects switched off in the options are frozen, not emptied: without Birds the flock keeps its
// places and flies on from there once the option returns. Flies need both the option and the map's
// own setting.
void anim_tick() {
  if (pictures::EngineOptions.WaterAnimations) water_do_animation();
  if (pictures::EngineOptions.Flyes && saves::map_looks.flies_on) muchy_tick();
  vybuch_tick();
  // strely_tick runs in the game tick itself (simulation/ustrely.h).
  laser_tick();
  lapser_tick();
  vevcont_tick();
  dlaser_tick();
  warp_tick();
  if (pictures::EngineOptions.Birds) ptaci_tick();
}

void anim_resize() {
  if (store) store->Clear();
}

void anim_undo() {
  if (store) store->Undo();
}

void anim_set_top_pass(TOverlayPass pass) { top_pass = std::move(pass); }

void anim_prepare(pictures::player layer) {
  if (!store || layer == nullptr) return;
  // Clearing drops the pixels saved last frame without putting them back, so anim_undo must have
  // run before this; otherwise the old overlay would stay in the layer.
  store->Clear();
  upper_halves.clear();
  store->SetLayer(layer);
  pictures::animlist_go(layer);
  if (pictures::EngineOptions.WaterAnimations) water_draw_animation();
  anim_drawobj();
  laser_draw(layer);
  dlaser_draw(layer);
  strely_draw(layer);
  vybuch_draw(layer);
  lapser_draw(layer);
  vevcont_draw(layer);
  warp_draw(layer);
  animdraw_areas();
  if (pictures::EngineOptions.Birds) ptaci_draw();
  animsel_draw();
  animspec_draw();
  animdraw_vlajecky();
  if (pictures::rumun_zobr != 0) animbuild_draw();
  animtext_r_draw();
  anim_drawsel_units();
  draw_textiky();
  if (top_pass) top_pass();
  // Saving must come before painting: the other way round, the saved pixels would hold the overlay
  // itself and anim_undo would put that back instead of the map.
  store->Backup();
  store->Paint();
  if (store->RectCount() > 0) {
    const world::TRect& r = store->FullRect();
    render::AddOGLRect({r.Left, r.Top, r.Right - 1, r.Bottom - 1});
  }
}

// ---- Overlay items ----

void draw_backup_pic(std::int32_t x, std::int32_t y, const pictures::TPicSet* set, const pictures::tpal* pal,
                     std::int32_t n) {
  if (!set_ready(set) || n < 0) return;
  add_item([&](pictures::TRegBackItem& it) { it.ReCreate_pic(x, y, set, n, pal); });
}

void draw_backup_picz(std::int32_t x, std::int32_t y, std::int32_t z, const pictures::tpal* pal, std::int32_t n,
                      const pictures::TPicSet* set) {
  if (!set_ready(set)) return;
  add_item([&](pictures::TRegBackItem& it) { it.ReCreate_picz(x, y, z, set, n, pal); });
}

void draw_backup_pic_tr(std::int32_t x, std::int32_t y, const pictures::TPicSet* set, std::int32_t n) {
  if (!set_ready(set)) return;
  add_item([&](pictures::TRegBackItem& it) { it.ReCreate_pic_tr(x, y, set, n); });
}

void draw_backup_pich(std::int32_t x, std::int32_t y, const pictures::TPicSet* set, const pictures::tpal* pal,
                      std::int32_t n) {
  if (!set_ready(set)) return;
  add_item([&](pictures::TRegBackItem& it) { it.ReCreate_pich(x, y, set, n, pal); });
}

void draw_backup_line(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint16_t color) {
  if (x0 == x1 && y0 == y1) return;
  add_item([&](pictures::TRegBackItem& it) { it.ReCreate_Line(x0, y0, x1, y1, color); });
}

void draw_backup_text(std::int32_t x, std::int32_t y, std::uint16_t color, std::u16string_view text) {
  if (text.empty()) return;
  add_item([&](pictures::TRegBackItem& it) { it.ReCreate_Text(x, y, color, text, 0); });
}

void draw_backup_wave(std::int32_t j) {
  if (!store) return;
  const world::TRect r = rp_water_get_vlnka_rect(store->AnimLayer(), j);
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  add_item([&](pictures::TRegBackItem& it) { it.ReCreate_Wave(j, r); });
}

// ---- Selection animations ----

void animsel_init() {
  asel.fill(tasel{});
  nasel = 0;
}

void animsel_close() {}

// Takes the lowest free slot; one above nasel counts as free whatever its flag says. The target
// position is read once, here, and no pointer to the unit is kept, so the marker does not follow a
// unit that moves on and does not depend on its lifetime.
void animsel_add(std::int32_t sx, std::int32_t sy, std::int32_t hx, std::int32_t kind, world::TKQUnit* unit,
                 std::int32_t hy) {
  if (!world::valid_hex(hx, hy) || kind < 1 || kind > 3) return;
  std::int32_t slot = 0;
  for (std::int32_t i = 1; i <= kMaxSelAnims; ++i)
    if (!asel[std::size_t(i)].platny || i > nasel) {
      slot = i;
      break;
    }
  if (slot == 0) return;
  nasel = std::max(nasel, slot);
  tasel& a = asel[std::size_t(slot)];
  a = tasel{};
  a.platny = true;
  a.startx = sx;
  a.starty = sy;
  if (unit != nullptr) {
    a.cilx = unit->draw_x;
    a.cily = unit->draw_y;
  } else {
    world::hex_coordinates(hx, hy, a.cilx, a.cily);
  }
  a.cilobj = nullptr;
  a.barva = kind;
  const pictures::TPicSet* set = pictures::pg_animsel[kind];
  // Without a picture set the count is 0, and the first animsel_tick takes the phase past it and
  // frees the slot.
  a.pocfazi = set != nullptr ? set->GetPics_count() : 0;
  a.cfaze = 0;
}

void animsel_tick() {
  // Runs downwards so that nasel can shrink several times in one step: with 4 and 5 ending
  // together it goes from 5 to 3. A slot ending below the top leaves a free gap under nasel, which
  // is why readers test platny as well.
  for (std::int32_t i = nasel; i >= 1; --i) {
    tasel& a = asel[std::size_t(i)];
    if (!a.platny) continue;
    if (++a.cfaze > a.pocfazi) {
      a.platny = false;
      if (i == nasel) --nasel;
    }
  }
}

// Start 100, target 200 and 8 pictures place phase 2 at 125 and phase 8 exactly on the target. The
// product is taken in 64 bits so that it cannot overflow, and the divisor is at least 1 for a
// marker without pictures.
void animsel_position(const tasel& a, std::int32_t& x, std::int32_t& y) {
  const std::int32_t n = std::max(a.pocfazi, 1);
  x = a.startx + round_div(std::int64_t(a.cilx - a.startx) * a.cfaze, n);
  y = a.starty + round_div(std::int64_t(a.cily - a.starty) * a.cfaze, n);
}

// ---- Special places ----

bool spec_icon(std::int32_t typ, std::int32_t tick, TSpecIcon& icon) {
  namespace pic = pictures;
  const auto frames = [](const pic::TPicSet* set) { return set != nullptr ? std::max(set->GetPics_count(), 1) : 1; };
  const auto f4 = [&](const pic::TPicSet* set, std::int32_t up) {
    // At tick 10 a set of 5 pictures gives (10 + 20) / 4 = 7 and 7 % 5 + 1 = 3. frames never
    // returns less than 1, because it is used as a divisor.
    icon = {set, (tick + 20) / 4 % frames(set) + 1, up};
    return true;
  };
  switch (typ) {
    case 1: return f4(pic::pg_symbol_ropa, 0);
    case 2: return f4(pic::pg_symbol_vever, 0);
    case 3:
    case 4:
    case 5:
    case 6: {
      const pic::TPicSet* set = pic::pg_symbol_power[typ - 3];
      icon = {set, tick / 8 % frames(set) + 1, 30};
      return true;
    }
    case 7: return f4(pic::pg_symbol_lab, 30);
    case 8: return f4(pic::pg_symbol_mech, 30);
    case 9: return f4(pic::pg_symbol_exten, 30);
    case 10: return f4(pic::pg_symbol_teleportexit, 0);
    case 11: return f4(pic::pg_symbol_teleport, 0);
    case 12: return f4(pic::pg_symbol_auto, 30);
    case 13: return f4(pic::pg_symbol_ape, 30);
    case -101: return f4(pic::pg_symbol_mina_remote, 0);
    default: break;
  }
  if (typ >= -100 && typ <= 0) {
    // Spreads the 101 types -100..0 in order over pictures 1..16: -100 gives 1, -50 gives 800 /
    // 101 + 1 = 8 and 0 gives 16.
    icon = {pic::pg_symbol_mina, (16 * typ + 1600) / 101 + 1, 0};
    return true;
  }
  const std::string msg = "animspec, nezname cislo ikony v specs[i].typ=" + std::to_string(typ) +
                          " (ropa,vever,power,lab,mech...)";
  world::consistency_failure(msg.c_str(), "U_Overlay", __LINE__);
  return false;
}

void animspec_draw() {
  for (std::int32_t i = 1; i <= std::min(world::nspecs, world::maxspecs); ++i) {
    const world::tspec& sp = world::specs[i];
    if (!world::valid_hex(sp.hx, sp.hy)) continue;
    // The veverovo detector that would show unseen deposits is not modelled:
    // an unseen place stays hidden.
    if (world::druh_fogu != 2 && !sp.videt[world::ktery_fog]) continue;
    // Types 1 and 2 and everything from 0 down are hidden while a building of type 29 or 30 stands
    // on the hex; higher types are drawn regardless.
    if (sp.typ < 3) {
      const world::TKQBuilding* b = world::as_building(world::unit_at(sp.hx, sp.hy));
      if (b != nullptr && (b->druh == 29 || b->druh == 30)) continue;
    }
    TSpecIcon icon;
    if (!spec_icon(sp.typ, simulation::tick, icon)) continue;
    std::int32_t x = 0, y = 0;
    world::hex_coordinates(sp.hx, sp.hy, x, y);
    draw_backup_pic(x - world::mvr.x, y - world::mvr.y - icon.up, icon.set, nullptr, icon.pid);
  }
}

// ---- Waypoint flags ----

namespace {

// Entries from..to of the waypoint list with the pen starting at (px, py)
// in view coordinates.
void draw_flag_path(std::int32_t from, std::int32_t to, std::int32_t px, std::int32_t py, std::uint16_t color) {
  const pictures::TPicSet* flag = pictures::pg_vlajka;
  const std::int32_t frames = flag != nullptr ? std::max(flag->GetPics_count(), 1) : 1;
  // Set by a pen entry whose unit is gone; the flags after it are passed over until the next -2 or
  // -3 entry names an existing unit.
  bool skip = false;
  for (std::int32_t i = from; i <= to && i <= world::maxvlajecek; ++i) {
    const world::TVlajecka& v = world::vlajecky[i];
    if (v.x == -2 || v.x == -3) {
      const world::TKQUnit* u = world::unit_by_number(v.y);
      skip = u == nullptr;
      if (u != nullptr) {
        px = u->draw_x - world::mvr.x;
        py = u->draw_y - world::mvr.y;
      }
      color = v.x == -2 ? foundation::rgb_to_hicolor(0, 255, 0) : foundation::rgb_to_hicolor(127, 127, 127);
      continue;
    }
    if (skip) continue;
    std::int32_t hx = v.x, hy = v.y;
    if (v.x == -1) {
      const world::TKQUnit* u = world::unit_by_number(v.y);
      // A single flag with a lost unit or a bad hex is dropped without moving the pen, so the next
      // line runs straight from the last flag drawn.
      if (u == nullptr) continue;
      hx = u->xs;
      hy = u->ys;
    }
    if (!world::valid_hex(hx, hy)) continue;
    std::int32_t x = 0, y = 0;
    world::hex_coordinates(hx, hy, x, y);
    x -= world::mvr.x;
    y -= world::mvr.y;
    draw_backup_line(px, py, x, y, color);
    draw_backup_pic(x, y, flag, nullptr, world::time_tick / 4 % frames + 1);
    px = x;
    py = y;
  }
}

}  // namespace

void animdraw_vlajecky() {
  if (world::nvlajecek == 0) return;
  draw_flag_path(world::mvlajecek + 1, world::nvlajecek, 0, 0, 0);
  if (world::mvlajecek <= 0) return;
  // Entry 0 only names the unit the main path starts from. When that unit is gone the whole main
  // path is left out, while the extra paths above are already added.
  const world::TKQUnit* u = world::unit_by_number(world::vlajecky[0].y);
  if (u == nullptr) return;
  draw_flag_path(1, world::mvlajecek, u->draw_x - world::mvr.x, u->draw_y - world::mvr.y,
                 foundation::rgb_to_hicolor(255, 255, 255));
}

// ---- Map areas ----

namespace {

// A map hex next to hex (x, y) lies outside the mask.
bool on_border(const world::tselection& sel, std::int32_t x, std::int32_t y) {
  // Neighbours off the map are ignored, so an area reaching the map's edge gets no border along
  // that edge.
  for (std::size_t j = 0; j < 6; ++j) {
    const std::int32_t nx = x + world::dxh[j], ny = y + world::dyh[j];
    if (world::valid_hex(nx, ny) && !world::in_selection(sel, nx, ny)) return true;
  }
  return false;
}

}  // namespace

void animdraw_areas() {
  for (std::int32_t i = 1; i <= std::min(world::nareas, world::maxareas); ++i) {
    const world::tarea* a = world::areas[i];
    if (a == nullptr || a->sel == nullptr || a->index_minimap == 0 || a->index_minimap > 10) continue;
    if (!pictures::rect_over_mvr(a->drawrect)) continue;
    const world::tareammapcolor& slot = world::area_mmap_colors[a->index_minimap];
    if (slot.symbol < 1 || slot.symbol > 5) continue;
    const pictures::TPicSet* set = pictures::pg_symbol_area[slot.symbol - 1];
    if (!set_ready(set)) continue;
    const std::int32_t pid = simulation::tick / 4 % std::max(set->GetPics_count(), 1) + 1;
    const world::tselection& sel = *a->sel;
    for (std::int32_t y = sel.y0; y < sel.y0 + sel.dy; ++y)
      for (std::int32_t x = sel.x0; x < sel.x0 + sel.dx; ++x) {
        if (!world::valid_hex(x, y) || !world::in_selection(sel, x, y)) continue;
        if (slot.border_only != 0 && !on_border(sel, x, y)) continue;
        std::int32_t px = 0, py = 0;
        world::hex_coordinates(x, y, px, py);
        // Rounds an odd row up to the next even one: 37 becomes 38 while 36 stays. This is done in
        // map pixels, before the view offset is taken off, so the choice does not change as the
        // view scrolls.
        py += py & 1;
        draw_backup_pic(px - world::mvr.x, py - world::mvr.y, set, nullptr, pid);
      }
  }
}

// ---- Building placement preview ----

TPlaceSet place_set(std::int32_t druh) {
  namespace pic = pictures;
  if (world::building_def(druh) != nullptr && pic::pg_budovy_place.in_range(druh)) {
    // References into the two tables, so a successful load is kept for later calls and the palette
    // is prepared just once, right after it. If pg is still null after a failed load, the next
    // call tries again.
    pic::PSet& pg = pic::pg_budovy_place[druh];
    pic::PPal& pp = pic::pp_budovy_place[druh];
    if (pg == nullptr && pic::priprav_gmx(pic::building_place_name(druh), pg, pp)) pic::prepare_placepal(pp);
    if (pg != nullptr && pg->ready && pp != nullptr) return {pg, pp};
  }
  return {pic::pg_bud, pic::pp_bud};
}

namespace {

// Building type `druh` turned to `smer` at hex (hx, hy), through the green
// half of its palette where it fits, the red one where not.
void preview_building(std::int32_t hx, std::int32_t hy, std::int32_t druh, std::int32_t smer) {
  const TPlaceSet ps = place_set(druh);
  if (ps.pal == nullptr) return;
  std::int32_t x = 0, y = 0;
  world::hex_coordinates(hx, hy, x, y);
  const pictures::tpal* pal = pictures::rumun_zobr == 1 ? upper_half(ps.pal) : ps.pal;
  // Directions 0..5 become pictures 1..6; the remainder also brings a side part's direction into
  // range, so 7 gives picture 2.
  draw_backup_pich(x - world::mvr.x, y - world::mvr.y, ps.set, pal, smer % 6 + 1);
}

// The entrance marker on hex (hx, hy): green (the palette's upper half)
// when `free`, red when not; nothing off the map.
void preview_mark(std::int32_t hx, std::int32_t hy, bool free) {
  if (!world::valid_hex(hx, hy) || pictures::pp_enter_bud == nullptr) return;
  std::int32_t x = 0, y = 0;
  world::hex_coordinates(hx, hy, x, y);
  const pictures::tpal* pal = free ? upper_half(pictures::pp_enter_bud) : pictures::pp_enter_bud;
  draw_backup_pic(x - world::mvr.x, y - world::mvr.y, pictures::pg_enter_bud, pal, 1);
}

// Offset (dx, dy) of a building turned to direction d.
void turned(std::int32_t d, std::int32_t dx, std::int32_t dy, std::int32_t& x, std::int32_t& y) {
  // d indexes the rotation tables directly, so callers reduce it to 0..5 first. The mapping is
  // linear, which lets preview_exit turn (1, 0) and (0, 1) once and build its other offsets from
  // them.
  const std::size_t s = std::size_t(d);
  x = world::rotx[s][0] * dx + world::rotx[s][1] * dy;
  y = world::roty[s][0] * dx + world::roty[s][1] * dy;
}

// A workshop's exit area: the hex five steps back along its second axis
// with its neighbours, and two hexes beside the one four steps back.
void preview_exit(std::int32_t hx, std::int32_t hy, std::int32_t d) {
  std::int32_t r0x = 0, r0y = 0, r1x = 0, r1y = 0;
  turned(d, 1, 0, r0x, r0y);
  turned(d, 0, 1, r1x, r1y);
  const std::int32_t bx = hx - 5 * r1x, by = hy - 5 * r1y;
  // The ring is marked whole, so its offsets need no turning with the building. The two single
  // hexes below do have to turn, so their offsets are combined from the turned axes.
  for (std::size_t j = 0; j <= 6; ++j) preview_mark(bx + world::dxh[j], by + world::dyh[j], pictures::PassableExit);
  for (std::size_t k : {std::size_t(2), std::size_t(4)})
    preview_mark(hx - 4 * r1x + world::dxh[k] * r0x + world::dyh[k] * r1x,
                 hy - 4 * r1y + world::dxh[k] * r0y + world::dyh[k] * r1y, pictures::PassableExit);
}

}  // namespace

void animbuild_draw() {
  namespace pic = pictures;
  if (pic::rumun_zobr == 0 || !world::valid_hex(pic::rumun_hx, pic::rumun_hy)) return;
  const std::int32_t d = pic::rumun_smer % 6;
  // The side parts are shown only when both of their hexes are on the map; with either one off it,
  // the middle building is drawn alone.
  const bool multi = pic::rumun_multi && world::valid_hex(pic::rumun_hx1, pic::rumun_hy1) &&
                     world::valid_hex(pic::rumun_hx2, pic::rumun_hy2);
  const auto side = [](std::int32_t part) {
    if (part == 1)
      preview_building(pic::rumun_hx1, pic::rumun_hy1, pic::rumun_druh1, pic::rumun_smer1);
    else
      preview_building(pic::rumun_hx2, pic::rumun_hy2, pic::rumun_druh2, pic::rumun_smer2);
  };
  // Directions 0..2 draw side two first, 3..5 side one.
  if (multi) side(d <= 2 ? 2 : 1);
  preview_building(pic::rumun_hx, pic::rumun_hy, pic::rumun_druh, d);
  if (multi) side(d <= 2 ? 1 : 2);
  const world::tdefbuilding* def = world::building_def(pic::rumun_druh);
  if (def == nullptr) return;
  for (std::int32_t i = 0; i < world::shape_points(def->entrances); ++i) {
    const world::tshortpoint& p = def->entrances.points[std::size_t(i)];
    std::int32_t x = 0, y = 0;
    turned(d, p.x, p.y, x, y);
    x += pic::rumun_hx;
    y += pic::rumun_hy;
    if (!world::valid_hex(x, y)) continue;
    // A non-null prek or a building on the hex makes the marker red; other units there leave it
    // green. The hex test above must come first, as it guards the table index, which takes the row
    // before the column.
    const bool taken = world::hexes[y][x].prek.get() != nullptr || world::as_building(world::unit_at(x, y)) != nullptr;
    preview_mark(x, y, !taken);
  }
  if (world::get_kind(pic::rumun_druh) != world::b_workshop) return;
  preview_exit(pic::rumun_hx, pic::rumun_hy, d);
  for (const pic::TExtensionInfo& e : pic::CanBuildExtension)
    if (e.xs != 0) preview_mark(e.xs, e.ys, e.CanBuild);
}

// ---- Floating text ----

std::string textik;
std::int32_t textik_x = 0, textik_y = 0, textik_del = 0;

std::int32_t textik_picture(char c) {
  switch (c) {
    case 'L': return 1;
    case 'D': return 2;
    case 'R': return 3;
    case 's': return 4;
    case 'c': return 5;
    case 'a': return 6;
    default: return 0;
  }
}

void draw_textiky() {
  if (textik_del <= 0) return;
  // The countdown and the movement go by frames, not by game ticks, so the text's speed follows
  // the frame rate.
  --textik_del;
  std::int32_t pid = 0, up = 0;
  // The offset grows for every letter, drawn or not. "Dxs" puts picture 4 at the bottom, 4 again
  // for the x 10 pixels higher and 2 another 10 higher; unknown letters at the very end draw
  // nothing but still take up their 10 pixels.
  for (auto c = textik.rbegin(); c != textik.rend(); ++c, up += 10) {
    if (const std::int32_t p = textik_picture(*c); p != 0) pid = p;
    if (pid != 0)
      draw_backup_pic(textik_x - world::mvr.x, textik_y - world::mvr.y - up, pictures::pg_textiky, nullptr, pid);
  }
  textik_x += 1;
  textik_y -= 2;
}

// ---- Texts ----

std::string animtext_r_text() {
  static QuoteOnly fallback_host;
  render::TPANX_LuaHost& host = render::PANXLua != nullptr ? *render::PANXLua : fallback_host;
  std::string out = "FROMKQ_DISPLAY_STRINGS({";
  for (std::int32_t i = 0; i < simulation::kMaxScreenTexts; ++i) {
    std::u16string line;
    // Lines past nrvypisu are sent as empty strings, so the call carries kMaxScreenTexts entries
    // every time.
    if (i < simulation::nrvypisu) {
      for (char16_t c : simulation::rvypisy[std::size_t(i)]) {
        if (c == u'^')
          line += u"#C";
        else
          line += c;
      }
    }
    if (i > 0) out += ",";
    out += host.SafeString_UTF8(line);
  }
  out += "})";
  return out;
}

void animtext_r_draw() {
  if (render::PANXLua != nullptr) render::PANXLua->ToLua(animtext_r_text());
}

}  // namespace drawing
