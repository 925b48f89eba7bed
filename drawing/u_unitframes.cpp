/*
 * Works out the frames, bars and symbols drawn over units and passes them to the overlay.
 * anim_drawobj and anim_drawsel_units walk the hexes around the view and call the routines for
 * each unit's kind; these only append marks to a list, which draw_marks then draws before the next
 * unit is handled. Within a list a later mark is therefore submitted after an earlier one. What
 * appears depends on shared world state: the shown side, its fog, the active unit and the
 * selection counts.
 */
#include "drawing/u_unitframes.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <string>

#include "drawing/u_overlay.h"
#include "pictures/ugr.h"
#include "simulation/gameengine.h"
#include "world/ucaptions.h"
#include "world/ucargo.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_types.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_vehicles.h"
#include "world/u_map.h"

namespace drawing {

namespace {

namespace pic = pictures;

constexpr std::int32_t act_remote_driven = 25;

// At least 1 even for a null or empty set, because callers use the result as a modulus.
std::int32_t frames_of(const pic::TPicSet* set) { return set != nullptr ? std::max(set->GetPics_count(), 1) : 1; }
// (game tick + 20) div 4 mod pictures + 1.
std::int32_t f4(const pic::TPicSet* set) { return (simulation::tick + 20) / 4 % frames_of(set) + 1; }

// Fog kind 2 counts as no fog; otherwise the unit must be seen under the fog being shown.
bool seen_or_fog_off(const world::TKQUnit& u) {
  return world::druh_fogu == 2 || u.kdokolikvidi[world::ktery_fog] > 0;
}

void mark(TFrameMarks& out, const pic::TPicSet* set, const pic::tpal* pal, std::int32_t pid, std::int32_t x,
          std::int32_t y, std::int32_t z = 0) {
  out.push_back({set, pal, pid, x, y, z});
}

void bar(TFrameMarks& out, std::int32_t set, std::int32_t pid, std::int32_t x, std::int32_t y) {
  mark(out, pic::pg_sel_set[set], pic::pp_sel_set[set], pid, x, y);
}

void frame(TFrameMarks& out, std::int32_t pid, std::int32_t x, std::int32_t y) {
  mark(out, pic::pg_sel_set_ram, pic::pp_sel_set_ram, pid, x, y);
}

// The partner marker: selected in more than one selection, or counted in
// some selection without being selected.
void sel_cross(const world::TKQUnit& u, std::int32_t x, std::int32_t y, TFrameMarks& out) {
  if ((u.selected != 0 && u.SelectedCount > 1) || (u.selected == 0 && u.SelectedCount > 0))
    mark(out, pic::pg_partner, pic::pp_partner, 1, x, y - 10);
}

// A bad value is reported and left as it is.
void check_health(const world::TKQUnit& u) {
  if (u.health >= 0 && u.health <= u.maxhealth) return;
  const std::string msg = "(obj.health>=0) and (obj.health<=obj.maxhealth) " + std::to_string(u.health) + "/" +
                          std::to_string(u.maxhealth);
  world::consistency_failure(msg.c_str(), "U_UnitFrames", __LINE__);
}

// The active unit is recognised by its address; the enemy shift is added to whichever picture is
// chosen.
std::int32_t frame_of(const world::TKQUnit& u, std::int32_t active, std::int32_t other) {
  return enemy_offset(u.strana) + (&u == world::ActiveUnit ? active : other);
}

// Decimal digits of n at depth -200, 10 pixels up, centred on x.
void number(std::int32_t n, std::int32_t x, std::int32_t y, TFrameMarks& out) {
  // Zero and negative numbers draw nothing.
  if (n < 1) return;
  const std::string digits = std::to_string(n);
  std::int32_t dx = digits.size() == 1 ? x : digits.size() == 2 ? x : x - 8;
  for (char c : digits) {
    // Picture 1 is the digit 0, so '7' takes picture 8. The digits of 125 stand at x - 8, x and x
    // + 8.
    mark(out, pic::pg_dummy_chars, pic::pp_dummy_chars[1], c - '0' + 1, dx, y - 10, -200);
    dx += 8;
  }
}

}  // namespace

// Rounds up, so a unit with any health left shows at least one step: with 20 steps 50 of 100 gives
// 10 and 51 gives 11. Health 0 would give 0 and is raised to picture 1. The 64-bit product keeps
// large health values from overflowing.
std::int32_t bar_picture(std::int32_t health, std::int32_t maxhealth, std::int32_t steps) {
  if (maxhealth <= 0) return 1;
  return std::max(1, std::int32_t((std::int64_t(health) * steps + maxhealth - 1) / maxhealth));
}

std::int32_t enemy_offset(std::int32_t side) {
  const std::int32_t me = world::ktery_hrac;
  // The frame set repeats its 22 pictures for enemies: people, vehicles and buildings here use
  // numbers 1..22, and a side with attitude 2 gets 23..44.
  return side >= 0 && side <= 8 && world::attitudes[me][side] == 2 ? 22 : 0;
}

bool frames_shown(world::TKQUnit& u) {
  if (u.ShowHPBar() || u.selected != 0) return true;
  const std::int32_t shooter = u.strana_postrelila;
  // A flashing unit of another side shows its frame while seen, if the side that shot it has
  // attitude 1. The shooter's range is tested before it indexes the attitudes.
  return u.Flash > 0 && u.kdokolikvidi[world::ktery_fog] > 0 && u.strana != world::ktery_hrac && shooter >= 0 &&
         shooter <= 8 && world::attitudes[world::ktery_hrac][shooter] == 1;
}

void anim_draw_clovek_sel(world::TKQHuman& h, TFrameMarks& out) {
  std::int32_t x = h.draw_x - world::mvr.x, y = h.draw_y - world::mvr.y;
  if (h.povolani >= 1 && h.povolani <= 99) {
    x += world::defhumans.classes[h.povolani].sel_ox;
    y += world::defhumans.classes[h.povolani].sel_oy;
  }
  if (frames_shown(h)) {
    check_health(h);
    // Pictures 1..20 are the normal bar; a sleeping person's bar is shifted by 21 to 22..41.
    bar(out, 1, bar_picture(h.health, h.maxhealth, 20) + (h.Slept > 0 ? 21 : 0), x, y);
    frame(out, frame_of(h, 1, 2), x - 1, y - 5);
    if (world::last_title_ident != -1 && world::last_title_unit == h.cislo)
      mark(out, pic::pg_talking, nullptr, world::time_tick / 8 % frames_of(pic::pg_talking) + 1, x + 5, y - 28);
  }
  // Outside the block above, so the marker can appear on a person whose frame is not shown.
  sel_cross(h, x, y, out);
}

void anim_draw_vozidlo_sel(world::TKQVehicle& v, TFrameMarks& out) {
  std::int32_t x = v.draw_x - world::mvr.x, y = v.draw_y - world::mvr.y;
  // Chassis and weapon offsets add up; a number out of range contributes nothing.
  if (v.podvozek >= 1 && v.podvozek <= world::maxchassis) {
    x += world::defvehicles.chassis[v.podvozek].sel_ox;
    y += world::defvehicles.chassis[v.podvozek].sel_oy;
  }
  if (v.zbran >= 1 && v.zbran <= 200) {
    x += world::defvehicles.weapons[v.zbran].sel_ox;
    y += world::defvehicles.weapons[v.zbran].sel_oy;
  }
  if (v.typ_vozidla == 3 && v.driver != nullptr) y -= 15;
  if (frames_shown(v)) {
    check_health(v);
    const bool cargo = world::IsWeaponCargo(v.zbran), tank = v.maxfuel > 0;
    // Frames come in pairs of active and other: 3 plain, 5 with cargo, 7 with a tank, 9 with both,
    // and 8 more with a driver. A driven vehicle with tank and cargo uses 17 or 18.
    const std::int32_t base = (tank ? (cargo ? 9 : 7) : (cargo ? 5 : 3)) + (v.driver != nullptr ? 8 : 0);
    frame(out, frame_of(v, base, base + 1), x + 1, y - 9);
    bar(out, 3, bar_picture(v.health, v.maxhealth, 40), x, y);
    if (v.driver != nullptr) bar(out, 1, bar_picture(v.driver->health, v.driver->maxhealth, 20), x, y - 4);
    // The tank test guarantees a divisor above zero. Half a tank is picture 42 + 20 = 62 for motor
    // 1 and 103 for other motors.
    if (tank) bar(out, 3, (v.motor == 1 ? 42 : 83) + std::int32_t(std::int64_t(v.fuel) * 40 / v.maxfuel), x, y + 3);
    if (cargo) {
      std::int32_t j = 0;
      // One box per ten percent, rounded to nearest: 34 gives 3 boxes and 35 gives 4. Rounding can
      // add up to more than ten (35, 35 and 30 give 11), so j, counted across all kinds, stops at
      // 10.
      for (std::int32_t kind : {4, 1, 2, 3})
        for (std::int32_t n = (world::GetCargoPercent2(v, kind) + 5) / 10; n > 0 && j < 10; --n) {
          ++j;
          mark(out, pic::pg_sel_box, pic::pp_sel_box, kind, x + 3 * j - 14, y - (tank ? 15 : 18));
        }
    }
  }
  // Independent of the frame. A shown side of 0 sees the symbol on vehicles of every side, other
  // sides just on their own.
  if (v.out_of_fuel && seen_or_fog_off(v) && (world::ktery_hrac == 0 || v.strana == world::ktery_hrac)) {
    if (v.motor == 2) {
      const pic::TPicSet* s = pic::pg_symbol_power[3];
      mark(out, s, nullptr, simulation::tick / 8 % frames_of(s) + 1, x, y);
    } else if (v.motor == 1) {
      mark(out, pic::pg_symbol_benzin, nullptr, f4(pic::pg_symbol_benzin), x, y);
    }
  }
  if (v.controler == world::controler_radar && v.Remote_driver == nullptr && v.strana == world::ktery_hrac &&
      v.activity != act_remote_driven)
    mark(out, pic::pg_symbol_remote, nullptr, f4(pic::pg_symbol_remote), x, y);
  number(v.cislicko, x, y, out);
  sel_cross(v, x, y, out);
}

void anim_draw_budova_sel(world::TKQBuilding& b, TFrameMarks& out) {
  std::int32_t x = b.draw_x - world::mvr.x, y = b.draw_y - world::mvr.y;
  const world::tdefbuilding* def =
      b.druh < world::defbuildings.buildings.size() ? &world::defbuildings.buildings[b.druh] : nullptr;
  if (def != nullptr) {
    x += def->sel_ox;
    y += def->sel_oy;
  }
  const bool small = def != nullptr && def->flek_type == 1, extension = def != nullptr && def->pristavek;
  const std::int32_t a = b.activity;
  // Activities 18 and 52 count for every building, 23 and 26 not for an extension, and 37 just for
  // a small one.
  const bool working =
      a == 18 || a == 52 || ((a == 23 || a == 26) && !extension) || (small && a == 37);
  if (frames_shown(b)) {
    check_health(b);
    if (!small) {
      frame(out, working ? frame_of(b, 21, 22) : frame_of(b, 19, 20), x, y - 2);
      // Progress lies behind the health pictures in the same set: phase 5 of 10 gives 82 + 40 =
      // 122.
      if (working && b.nfazi > 0) bar(out, 2, 82 + std::int32_t(std::int64_t(b.faze) * 80 / b.nfazi), x, y + 4);
      bar(out, 2, bar_picture(b.health, b.maxhealth, 80), x, y);
    } else {
      frame(out, working ? frame_of(b, 7, 8) : frame_of(b, 3, 4), x, y - 2);
      if (working && b.nfazi > 0) bar(out, 3, 42 + std::int32_t(std::int64_t(b.faze) * 40 / b.nfazi), x - 1, y + 10);
      bar(out, 3, bar_picture(b.health, b.maxhealth, 40), x - 1, y + 7);
    }
    std::vector<world::TKQHuman*> inside;
    // uvnitr counts from 1, and at most 16 entries are read whatever nuvnitr says.
    for (std::int32_t i = 1; i <= std::min<std::int32_t>(b.nuvnitr, 16); ++i) {
      world::TKQUnit* u = b.uvnitr[i];
      if (u == nullptr) continue;
      world::TKQHuman* h = world::as_human(u);
      if (h == nullptr) {
        world::consistency_failure("v budove je neco co neni clovek!", "U_UnitFrames", __LINE__);
        continue;
      }
      if (h->selected != 0) inside.push_back(h);
    }
    // Sorted by number so that a person's place in the rows does not depend on the slot taken
    // inside.
    std::sort(inside.begin(), inside.end(), [](const auto* p, const auto* q) { return p->cislo < q->cislo; });
    const pic::TPic* f1 = pic::pg_sel_set_ram != nullptr ? pic::pg_sel_set_ram->GetPic(1) : nullptr;
    const std::int32_t w = (f1 != nullptr ? f1->dx : 0) + 2;
    const std::int32_t n = std::int32_t(inside.size());
    for (std::int32_t i = 0; i < n; ++i) {
      const bool first_row = i < 3;
      // Three people in the lower row, the rest 8 pixels higher, each row centred on x. With five
      // people and w = 20 the offsets are -20, 0, 20 and then -10, 10.
      const std::int32_t in_row = first_row ? std::min(n, 3) : n - 3, k = first_row ? i : i - 3;
      const std::int32_t px = x - ((in_row - 1) * w) / 2 + k * w, py = y - (first_row ? 9 : 17);
      const world::TKQHuman& h = *inside[std::size_t(i)];
      bar(out, 1, bar_picture(h.health, h.maxhealth, 20), px, py);
      frame(out, frame_of(h, 1, 2), px - 1, py - 5);
    }
  }
  if ((b.druh == 32 || b.druh == 33) && b.strana == world::ktery_hrac && b.zbran == 0 && a != 18 && a != 37)
    mark(out, pic::pg_symbol_weapon, nullptr, f4(pic::pg_symbol_weapon), x, y);
  sel_cross(b, x, y, out);
}

void anim_draw_detect(const world::TKQUnit& u, TFrameMarks& out) {
  // A detection symbol stands in for a unit that is not seen, so a visible one gets none.
  if (world::druh_fogu == 2 || u.kdokolikvidi[world::ktery_fog] > 0 || u.UnitDetected == 0) return;
  const pic::TPicSet* set = u.UnitDetected == 1   ? pic::pg_symbol_biodetect
                            : u.UnitDetected == 2 ? pic::pg_symbol_vevdetect
                                                  : nullptr;
  if (set == nullptr) return world::consistency_failure("Assertion failure", "U_UnitFrames", __LINE__);
  mark(out, set, nullptr, f4(set), u.draw_x - world::mvr.x, u.draw_y - world::mvr.y - 10);
}

void anim_draw_auto(const world::TKQVehicle& v, TFrameMarks& out) {
  if (!v.placed || !seen_or_fog_off(v)) return;
  // umira may be negative, hence std::abs before it selects the picture; each picture lasts 3
  // counts.
  if (v.typ_vozidla != 3 && v.umira != 0 && v.health <= world::hranice_umirani)
    mark(out, pic::pg_ohen, nullptr, std::abs(v.umira) / 3 % frames_of(pic::pg_ohen) + 1, v.draw_x - world::mvr.x,
         v.draw_y - world::mvr.y - 45);
  const world::tkour& k = v.kour;
  constexpr std::int32_t ring = std::int32_t(std::tuple_size_v<decltype(k.prvky)>);
  // The loop below ends when i reaches begi, which an index outside the ring would never let
  // happen.
  if (k.begi >= ring || k.endi >= ring) return;
  // Runs from the entry before endi back to begi inclusive; equal indices mean an empty trail. In
  // a ring of 10 with begi 8 and endi 2 it visits 1, 0, 9, 8.
  for (std::int32_t i = k.endi; i != k.begi;) {
    i = (i + ring - 1) % ring;
    const world::tkourprvek& p = k.prvky[std::size_t(i)];
    if (p.anim > 0 && p.typ >= 1 && p.typ <= 3)
      mark(out, pic::pg_kour[p.typ], nullptr, p.anim, p.xr / 100 - world::mvr.x, p.yr / 100 - 23 - world::mvr.y);
  }
}

namespace {

// Every unit on a hex drawn this frame (bit 2 of kreslit) in the rows from
// view y div 18 - r_before over view height div 18 + r_extra rows and, in
// row r, the hexes from (r + 1) div 2 + view x div 28 - h_before over view
// width div 28 + h_extra.
template <class Fn>
void units_in_view(std::int32_t r_before, std::int32_t r_extra, std::int32_t h_before, std::int32_t h_extra, Fn fn) {
  if (world::map == nullptr) return;
  const std::int32_t r0 = world::mvr.y / 18 - r_before, rows = world::mvr.idy / 18 + r_extra;
  for (std::int32_t r = r0; r < r0 + rows; ++r) {
    // Hex columns shift by one every two rows, so the first column depends on r: with view x 280
    // and h_before 5, row 8 starts at 9 and row 10 at 10.
    const std::int32_t h0 = (r + 1) / 2 + world::mvr.x / 28 - h_before, cols = world::mvr.idx / 28 + h_extra;
    for (std::int32_t hx = h0; hx < h0 + cols; ++hx) {
      // The margins can lead off the map, so valid_hex has to come before the array access.
      if (!world::valid_hex(hx, r) || (world::hexes[r][hx].kreslit & 2) == 0) continue;
      if (world::TKQUnit* u = world::hexes[r][hx].jedn.get()) fn(*u);
    }
  }
}

}  // namespace

void anim_drawobj() {
  TFrameMarks marks;
  // Wider margins than for the selection frames, as smoke trails can lie far from their vehicle's
  // hex.
  units_in_view(10, 16, 10, 16, [&](world::TKQUnit& u) {
    marks.clear();
    anim_draw_detect(u, marks);
    if (const world::TKQVehicle* v = world::as_vehicle(&u)) anim_draw_auto(*v, marks);
    draw_marks(marks);
  });
}

void anim_drawsel_units() {
  TFrameMarks marks;
  units_in_view(2, 14, 5, 10, [&](world::TKQUnit& u) {
    // Clearing keeps the list's storage, so one buffer serves all units.
    marks.clear();
    if (world::TKQHuman* h = world::as_human(&u))
      anim_draw_clovek_sel(*h, marks);
    else if (world::TKQVehicle* v = world::as_vehicle(&u))
      anim_draw_vozidlo_sel(*v, marks);
    else if (world::TKQBuilding* b = world::as_building(&u))
      anim_draw_budova_sel(*b, marks);
    draw_marks(marks);
  });
}

void draw_marks(const TFrameMarks& marks) {
  for (const TFrameMark& m : marks) {
    // A depth of 0 means none was given, and the mark goes through the overlay call without depth.
    if (m.z != 0)
      draw_backup_picz(m.x, m.y, m.z, m.pal, m.pid, m.set);
    else
      draw_backup_pic(m.x, m.y, m.set, m.pal, m.pid);
  }
}

}  // namespace drawing
