/*
 * Sends patrol units to random hexes of their registry's area, judged by how long a hex has gone
 * unseen. The area becomes a byte map in which 0 means outside and a higher number a longer time
 * unseen; age_patrol_map keeps it current and pick_patrol_hex draws from it. McPatrol looks up the
 * registry on its tick and hands out work when refresh_index is 1. The slot owns its TMcPatrol
 * through a plain pointer: StartMcPatrol creates it and DestroyMcPatrol frees it, which can also
 * happen while an event is being raised.
 */
#include "ai/umc_patrol.h"

#include <algorithm>

#include "ai/umc_registry.h"
#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "foundation/usaveloadutils.h"
#include "world/uscript_events.h"
#include "simulation/umikrotasks.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/upredicates.h"

namespace ai {

namespace {

using world::TKQUnit;
using world::tselection;

// Keywords of the save block.

// Largest side of a patrol map read from a save: the hex map's own bounds.
constexpr std::int32_t kMaxMapSide = 1024;

const tvalue* element(const tvalue& v, std::int32_t i) {
  if (v.typ != vk_list) return nullptr;
  const tlist* p = v.listval;
  for (; p != nullptr && i > 0; --i) p = p->next;
  return p != nullptr ? &p->value : nullptr;
}

// Asked after an event, whose handler may close the commander and let the slot be used again. pat
// is just compared and not followed, since it may be freed by then.
bool still_here(std::int32_t slot, std::int32_t id, const TMcPatrol* pat) {
  const tmc& c = mc[std::size_t(slot)];
  return c.id == id && c.typ == mc_patrol && c.pat == pat;
}

bool free_hex(std::int32_t x, std::int32_t y) {
  if (!world::valid_hex(x, y)) return false;
  const world::thex& h = world::hexes[y][x];
  return h.jedn == nullptr && h.prek == nullptr && h.unreachable == 0;
}

// x and y count from the map's corner and are not checked. With dx = 5, cell (2, 1) is byte 7.
std::uint8_t& cell(tselection& sel, std::int32_t x, std::int32_t y) {
  return sel.data[std::size_t(y * sel.dx + x)];
}

// The map holds a hex of the area that lies on the hex map.
bool has_area_hex(const tselection& sel) {
  // select_random_hex_sel returns a hex even from a map without any area, as its threshold falls
  // to 0, so pick_patrol_hex asks here first.
  for (std::int32_t y = 0; y < sel.dy; ++y)
    for (std::int32_t x = 0; x < sel.dx; ++x)
      if (sel.data[std::size_t(y * sel.dx + x)] != 0 && world::valid_hex(sel.x0 + x, sel.y0 + y)) return true;
  return false;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// ---- Patrol map -----------------------------------------------------------------------------

std::unique_ptr<tselection> make_patrol_map(const tareadef& area) {
  // Null means that there is no usable area, while an empty map means a circle without hexes or no
  // hex map to lay it on. Neither leads to a move order.
  if (area.typ == areadef_area) {
    if (area.ar < 1 || area.ar > world::nareas || world::areas[area.ar] == nullptr ||
        world::areas[area.ar]->sel == nullptr)
      return nullptr;
    // A copy, because ageing overwrites the bytes and the area's own selection must stay as it is.
    auto sel = std::make_unique<tselection>(*world::areas[area.ar]->sel);
    // Bit 0 marks membership, so a byte of 3 becomes 1, the lowest age, and 2 becomes 0. Cells off
    // the hex map keep their value, but ageing skips them and free_hex rejects them.
    for (std::int32_t y = 0; y < sel->dy; ++y)
      for (std::int32_t x = 0; x < sel->dx; ++x)
        if (world::valid_hex(sel->x0 + x, sel->y0 + y)) cell(*sel, x, y) = (cell(*sel, x, y) & 1) != 0 ? 1 : 0;
    return sel;
  }
  if (area.typ != areadef_circle) return nullptr;
  auto sel = std::make_unique<tselection>();
  if (world::map == nullptr) return sel;
  // The first pass finds the bounding box of the hexes within r. Its start values are reversed, so
  // x1 < x0 afterwards means that no hex was found.
  std::int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
  for (std::int32_t y = world::map->hminy; y <= world::map->hmaxy; ++y)
    for (std::int32_t x = world::map->hminx[y]; x <= world::map->hmaxx[y]; ++x)
      if (world::vzdalenost(x, y, area.x, area.y) <= area.r) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  if (x1 < x0) return sel;
  sel->x0 = x0;
  sel->y0 = y0;
  sel->dx = x1 - x0 + 1;
  sel->dy = y1 - y0 + 1;
  sel->data.assign(std::size_t(sel->dx * sel->dy), 0);
  for (std::int32_t y = 0; y < sel->dy; ++y)
    for (std::int32_t x = 0; x < sel->dx; ++x)
      if (world::valid_hex(x0 + x, y0 + y) && world::vzdalenost(x0 + x, y0 + y, area.x, area.y) <= area.r)
        cell(*sel, x, y) = 1;
  return sel;
}

void age_patrol_map(tselection& sel, std::int32_t fog) {
  for (std::int32_t y = 0; y < sel.dy; ++y)
    for (std::int32_t x = 0; x < sel.dx; ++x) {
      std::uint8_t& b = cell(sel, x, y);
      const std::int32_t hx = sel.x0 + x, hy = sel.y0 + y;
      if (b == 0 || !world::valid_hex(hx, hy)) continue;
      // A hex in sight goes back to 1, and the others grow by 1 per call, so 7 becomes 8. The
      // count stops at 255 because one more would wrap to 0 and drop the hex from the area.
      if (world::hexes[hy][hx].jakvidet[std::size_t(fog)] >= 1)
        b = 1;
      else if (b < 255)
        ++b;
    }
}

world::TPoint select_random_hex_sel(const tselection& sel, std::int32_t threshold) {
  for (std::int32_t draws = 1;; ++draws) {
    const std::int32_t x = foundation::rand_mise(sel.dx);
    const std::int32_t y = foundation::rand_mise(sel.dy);
    // Lowering the bar on every sixth draw makes the loop end. From 3, draws 1 to 5 need an age of
    // 3, draws 6 to 11 need 2 and draws 12 to 17 need 1; draw 18 takes whatever it hits, even a 0
    // cell outside the area.
    if (draws % 6 == 0) --threshold;
    if (threshold <= 0 || sel.data[std::size_t(y * sel.dx + x)] >= threshold) return {sel.x0 + x, sel.y0 + y};
  }
}

world::TPoint pick_patrol_hex(const tselection& sel) {
  if (sel.dx <= 0 || sel.dy <= 0 || !has_area_hex(sel)) return {-1, -1};
  // Bounds the search when few hexes of the area are free. After a failure the caller leaves the
  // unit idle, and a later refresh tries again.
  for (int i = 0; i < 100; ++i) {
    const world::TPoint p = select_random_hex_sel(sel);
    if (free_hex(p.x, p.y)) return p;
  }
  return {-1, -1};
}

// ---- Start and options -------------------------------------------------------------------

void McPatrolChangeOptions(TMcPatrol& pat, const tlist* options) {
  for (const tlist* p = options; p != nullptr; p = p->next) {
    const tvalue& e = p->value;
    if (e.typ == vk_int || e.typ == vk_real) {
      const std::int32_t flag = to_int(e);
      // The sign is the switch: the positive flag turns aggressive moves on, its negative turns
      // them off, and other plain numbers are ignored.
      if (flag == mc_pat_aggresive || flag == -mc_pat_aggresive) pat.agressive = flag > 0;
      continue;
    }
    if (e.typ != vk_list) continue;
    const tvalue* key = element(e, 0);
    const tvalue* value = element(e, 1);
    if (key == nullptr || value == nullptr) continue;
    switch (to_int(*key)) {
      case mc_out_of_fuel: pat.out_of_fuel = to_int(*value); break;
      default: read_retreat_option(pat, to_int(*key), *value); break;
    }
  }
}

void StartMcPatrol(std::int32_t slot, const tlist* units, std::int32_t regid, const tlist* options) {
  tmc& c = mc[std::size_t(slot)];
  // A restart in a used slot has to free the old record, which also takes it out of its registry's
  // patrol count.
  if (c.pat != nullptr) DestroyMcPatrol(slot);
  auto* pat = new TMcPatrol;
  c.pat = pat;
  pat->id = c.id;
  pat->regid = regid;
  pat->Registry = registry_of(regid);
  if (pat->Registry != nullptr) {
    ++pat->Registry->nMcPatrols;
    pat->side = pat->Registry->side;
  }
  // Needs pat->side, so it has to follow the registry lookup.
  take_side_units(c.id, pat->side, units, pat->units);
  McPatrolChangeOptions(*pat, options);
  if (pat->Registry != nullptr) pat->sel = make_patrol_map(pat->Registry->area_to_guard);
}

std::int32_t builtin_McPatrol(std::int32_t priority, std::int32_t regid, const tlist* options,
                              const tlist* units) {
  if (registry_of(regid) == nullptr) return -1;
  if (priority < -128 || priority > 127) world::range_check_failed(priority, -128, 127);
  // A unit number out of range stops the call before a slot or a unit is taken.
  check_unit_numbers(units);
  const std::int32_t id = get_new_mc_id();
  if (id < 0) throw foundation::Exception("Mc error!");
  const std::int32_t slot = id & 255;
  tmc& c = mc[std::size_t(slot)];
  c.id = id;
  c.typ = mc_patrol;
  c.prior = std::int8_t(priority);
  make_units(slot, units, false);
  StartMcPatrol(slot, units, regid, options);
  return id;
}

// ---- Tick ------------------------------------------------------------------------------------

void pridel_Patrol_ukoly(std::int32_t slot, TMcPatrol& pat) {
  TMcReg* reg = pat.Registry != nullptr ? pat.Registry : registry_of(pat.regid);
  if (reg == nullptr) return;
  const std::int32_t id = mc[std::size_t(slot)].id;

  // Numbers are kept instead of pointers, as an event raised below may remove a unit before its
  // turn.
  std::vector<std::int32_t> moji;
  for (const tlist* p = pat.units; p != nullptr; p = p->next) {
    const TKQUnit* u = world::unit_by_number(to_int(p->value));
    if (u != nullptr && u->placed && u->strana == reg->side && world::unit_can_be_ready(*u)) moji.push_back(u->cislo);
  }

  // The range test guards the index into side_fog. Ageing comes before the early return below, so
  // the map stays current while no moves are handed out.
  if (pat.sel != nullptr && pat.side >= 0 && pat.side <= 8) age_patrol_map(*pat.sel, world::side_fog[pat.side]);

  // One report per refresh: the first listed unit that still exists is named, and no patrol moves
  // follow. The record is not read again after the event.
  if (reg->nregunits > 0) {
    for (std::int32_t k = 0; k < reg->nregunits; ++k) {
      const std::int32_t n = reg->regunits[std::size_t(k)];
      if (world::unit_by_number(n) == nullptr) continue;
      world::events::VELM_event2(world::events::SE_McPatrolSeesEnemy, pat.regid, n);
      break;
    }
    return;
  }

  const bool can_patrol =
      (reg->area_to_guard.typ == areadef_area || reg->area_to_guard.typ == areadef_circle) && pat.sel != nullptr;
  for (std::int32_t n : moji) {
    TKQUnit* u = world::unit_by_number(n);
    if (u == nullptr) continue;
    // A limit of -1 turns the report off. Otherwise it is repeated in each refresh that gets this
    // far with the fuel still too low.
    if (const world::TKQVehicle* v = world::as_vehicle(u); v != nullptr && pat.out_of_fuel != -1 && v->fuel < pat.out_of_fuel) {
      world::events::VELM_event2(world::events::SE_McPatrolOutOfFuel, pat.regid, n);
      if (!still_here(slot, id, &pat)) return;
      u = world::unit_by_number(n);
      if (u == nullptr) continue;
    }
    if (u->ukol != nullptr || !can_patrol) continue;
    const world::TPoint h = pick_patrol_hex(*pat.sel);
    if (h.x == -1 && h.y == -1) continue;
    simulation::tukol* t = simulation::pridej_dalsi_ukol(u, true);
    t->druh = pat.agressive ? 'a' : 'M';
    t->cilxs = h.x;
    t->cilys = h.y;
  }
}

void McPatrol(std::int32_t slot) {
  tmc& c = mc[std::size_t(slot)];
  TMcPatrol* pat = c.pat;
  if (pat == nullptr) return;
  // Looked up by id again, as the registry may be gone and the stored pointer stale.
  TMcReg* reg = registry_of(pat->regid);
  if (reg == nullptr) {
    const std::int32_t id = c.id;
    // Cleared before the event and the closing, so that DestroyMcPatrol does not count down in a
    // registry that is gone.
    pat->Registry = nullptr;
    world::events::VELM_event2(world::events::SE_McDone, id, mc_done_killed);
    if (exist_mc(id)) close_mc(id);
    return;
  }
  pat->Registry = reg;
  if (reg->refresh_index == 1) pridel_Patrol_ukoly(slot, *pat);
}

void DestroyMcPatrol(std::int32_t slot) {
  tmc& c = mc[std::size_t(slot)];
  if (c.pat == nullptr) return;
  if (c.pat->Registry != nullptr && c.pat->Registry->nMcPatrols > 0) --c.pat->Registry->nMcPatrols;
  plist_destroy(c.pat->units);
  delete c.pat;
  c.pat = nullptr;
}

// ---- Save and load ------------------------------------------------------------------------

std::string dec2hex(std::uint8_t value) {
  static constexpr char digits[] = "0123456789ABCDEF";
  return {digits[value >> 4], digits[value & 15]};
}

std::uint8_t hex2dec(std::string_view text) {
  // Reads two characters and ignores the rest, which lets load_area_hex pass the remainder of a
  // row. Both letter cases work: "1f" gives 31.
  const int hi = text.size() >= 2 ? hex_digit(text[0]) : -1;
  const int lo = text.size() >= 2 ? hex_digit(text[1]) : -1;
  if (hi < 0 || lo < 0) foundation::error("Mc load error: \"" + std::string(text.substr(0, 2)) + "\" is no hexadecimal byte");
  return std::uint8_t(hi * 16 + lo);
}

void Save_McPatrol(std::int32_t slot) {
  using namespace foundation;
  const TMcPatrol* pat = mc[std::size_t(slot)].pat;
  if (pat == nullptr) return;
  const auto number = save_keyword_int;
  number(kw_IDENT, pat->id);
  number(kw_SIDE, pat->side);
  // The registry is saved by its id, and the pointer is found again in Load_McPatrol and on the
  // tick.
  number(kw_REGID, pat->regid);
  if (pat->units != nullptr) {
    wrc(kw_UNITS);
    save_plist(pat->units);
  }
  save_areadef(kw_AREA_DONT_LEAVE, pat->area_dont_leave);
  save_areadef(kw_AREA_RETREAT_PEOPLE, pat->retreat_area_people);
  save_areadef(kw_AREA_RETREAT_VEHICLES, pat->retreat_area_vehicles);
  number(kw_OUT_OF_FUEL, pat->out_of_fuel);
  number(kw_RETREAT_LIVES_PEOPLE, pat->retreat_lives_people);
  number(kw_RETREAT_LIVES_VEHICLES, pat->retreat_lives_vehicles);
  // The aggressive-move flag, as a bare keyword only when set: a block of
  // a patrol without it stays as readers of older saves know it.
  if (pat->agressive) wrcln(kw_AGGRESSIVITY);
  if (const tselection* sel = pat->sel.get()) {
    wrcln(kw_AREAS);
    ind();
    wri(sel->x0);
    wri(sel->y0);
    wri(sel->dx);
    wri(sel->dy);
    ln();
    for (std::int32_t y = 0; y < sel->dy; ++y) {
      std::string row;
      for (std::int32_t x = 0; x < sel->dx; ++x) row += dec2hex(sel->data[std::size_t(y * sel->dx + x)]);
      wrs(row);
      ln();
    }
    unind();
    wrcln(kw_END_OF_AREAS);
  }
}

namespace {

std::unique_ptr<tselection> load_area_hex() {
  using namespace foundation;
  auto sel = std::make_unique<tselection>();
  sel->x0 = rdi();
  sel->y0 = rdi();
  sel->dx = rdi();
  sel->dy = rdi();
  // Checked before the sides are multiplied and memory is reserved; 1024 x 1024 is 1048576, which
  // fits in 32 bits.
  if (sel->dx < 0 || sel->dy < 0 || sel->dx > kMaxMapSide || sel->dy > kMaxMapSide)
    error("Mc load error: patrol map of " + std::to_string(sel->dx) + " x " + std::to_string(sel->dy) + " hexes");
  if (sel->dx == 0 || sel->dy == 0) {
    sel->dx = sel->dy = 0;
  }
  sel->data.reserve(std::size_t(sel->dx * sel->dy));
  for (std::int32_t y = 0; y < sel->dy; ++y) {
    const std::string row = rds();
    // A hex takes two characters, so dx = 3 needs at least 6: "00010A" gives 0, 1 and 10.
    if (std::int32_t(row.size()) < 2 * sel->dx)
      error("Mc load error: patrol map row of " + std::to_string(row.size()) + " characters");
    for (std::int32_t x = 0; x < sel->dx; ++x) sel->data.push_back(hex2dec(std::string_view(row).substr(std::size_t(2 * x))));
  }
  if (const int k = rdc(); k != kw_END_OF_AREAS) UnexpectedKeyword(k);
  return sel;
}

}  // namespace

TMcPatrol* Load_McPatrol(std::int32_t) {
  using namespace foundation;
  auto* pat = new TMcPatrol;
  // Set here so that a block without these keywords yields 0 for them.
  pat->out_of_fuel = 0;
  pat->retreat_lives_people = pat->retreat_lives_vehicles = 0;
  try {
    for (;;) {
      const int k = rdc();
      switch (k) {
        case kw_END_OF_SPECS: return pat;
        case kw_IDENT: pat->id = rdi(); break;
        case kw_SIDE:
          pat->side = rdi();
          if (pat->side < 0 || pat->side > 8)
            error("Mc load error: patrol commander of side " + std::to_string(pat->side));
          break;
        case kw_REGID:
          pat->regid = rdi();
          pat->Registry = registry_of(pat->regid);
          break;
        case kw_UNITS:
          // A repeated UNITS would otherwise leave the former list without an owner.
          plist_destroy(pat->units);
          load_plist(pat->units);
          break;
        case kw_AREA_DONT_LEAVE: load_areadef(pat->area_dont_leave); break;
        case kw_AREA_RETREAT_PEOPLE: load_areadef(pat->retreat_area_people); break;
        case kw_AREA_RETREAT_VEHICLES: load_areadef(pat->retreat_area_vehicles); break;
        case kw_OUT_OF_FUEL: pat->out_of_fuel = rdi(); break;
        case kw_RETREAT_LIVES_PEOPLE: pat->retreat_lives_people = rdi(); break;
        case kw_RETREAT_LIVES_VEHICLES: pat->retreat_lives_vehicles = rdi(); break;
        case kw_AREAS: pat->sel = load_area_hex(); break;
        case kw_AGGRESSIVITY: pat->agressive = true; break;
        case kEndOfStream: expected("END_OF_SPECS");
        default: UnexpectedKeyword(k);
      }
    }
  } catch (...) {
    // The record hangs on a plain pointer until it is returned, so a failed read has to free it
    // here. The unit list is released separately, as in DestroyMcPatrol.
    plist_destroy(pat->units);
    delete pat;
    throw;
  }
}

}  // namespace ai
