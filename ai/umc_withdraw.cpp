/*
 * Pulls units whose health drops below a low mark back to set areas and holds them until they
 * reach a high mark. builtin_McWithdraw checks the options, takes a slot and fills its record;
 * McWithdraw is the repeated pass, which prunes the record, selects units and gives them orders.
 * The oldies list carries the held units from one pass to the next, and a linked repair commander
 * is told of units joining or recovering. Registering a unit can run a script that closes the
 * commander, so existence must be confirmed before the record is used again.
 */
#include "ai/umc_withdraw.h"

#include <memory>
#include <string>

#include "ai/umc_repair.h"
#include "foundation/exception.h"
#include "foundation/usaveloadutils.h"
#include "simulation/umikrotasks.h"
#include "world/udatstr_units.h"
#include "world/upredicates.h"

namespace ai {

using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;

namespace {

constexpr const char* kModule = "McWithdraw";


// Checks the value before narrowing, so 40000 goes to the range failure instead of becoming
// -25536.
std::int16_t checked16(std::int32_t v) {
  if (v < -32768 || v > 32767) world::range_check_failed(v, -32768, 32767);
  return std::int16_t(v);
}

// Adds the unit to the repair commander's extras or removes it from there.
void informuj(const TMcWithdraw& w, std::int32_t unit, bool add) {
  if (w.repid <= 0) return;
  // The low byte of a commander id is its slot: id 515 is slot 3, since 515 = 2 * 256 + 3. Ids of
  // 0 or below mean that no repair commander is linked.
  const std::int32_t slot = w.repid & 255;
  if (add) AddMcUnit(slot, unit, 2);
  else RemoveMcUnit(slot, unit, 2);
}

void Kontroly(TMcWithdraw& w) {
  // Runs backwards because removal by index would otherwise shift entries not yet visited.
  for (std::int32_t i = w.oldies.n; i >= 1; --i)
    if (world::unit_by_number(w.oldies.items[i]) == nullptr) excl_sezn_index(i, w.oldies);
  // The slot may by now be empty or hold a different kind of commander. Setting the link to 0
  // makes informuj do nothing.
  if (w.repid != 0) {
    const tmc& r = mc[std::size_t(w.repid & 255)];
    if (!exist_mc(w.repid) || r.typ != mc_repair) w.repid = 0;
  }
}

// Fills seznam with the units to order in this pass: first those still held, then newly ill ones.
// The two marks keep units from flickering in and out: with marks 300 and 800, a unit at 500 is
// not picked up, but one already held stays until 800.
void Seznamy(TMcWithdraw& w, std::int32_t id, tsezn& seznam) {
  empty_sezn(seznam);
  for (std::int32_t i = w.oldies.n; i >= 1; --i) {
    const std::int32_t n = w.oldies.items[i];
    TKQUnit* u = world::unit_by_number(n);
    if (uzdraven(w, u) || u == nullptr || !hoden(w, *u)) {
      excl_sezn_index(i, w.oldies);
      informuj(w, n, false);
    } else if (can_get_unit(id, u)) {
      additem(seznam, n);
    }
  }
  for (const tlist* p = w.units; p != nullptr; p = p->next) {
    const std::int32_t n = to_int(p->value);
    TKQUnit* u = world::unit_by_number(n);
    // Units kept by the loop above are already handled, and listing them again would duplicate
    // them.
    if (u == nullptr || is_in_sezn(n, w.oldies)) continue;
    if (!nemocen(w, u) || !hoden(w, *u) || !can_get_unit(id, u)) continue;
    additem(w.oldies, n);
    additem(seznam, n);
    informuj(w, n, true);
  }
  // Registration may close the commander and free its record. This loop therefore works from the
  // caller's list and the id alone, and leaves w untouched.
  for (std::int32_t i = 1; i <= seznam.n; ++i) {
    TKQUnit* u = world::unit_by_number(seznam.items[i]);
    if (u == nullptr) continue;
    reg_get_unit(u);
    if (!exist_mc(id)) return;  // an event's script closed the commander
    if (const TKQVehicle* v = world::as_vehicle(u); v != nullptr && v->driver != nullptr) {
      TKQUnit* d = v->driver;
      // A driver who is in seznam himself is registered by his own turn of the loop, so he is
      // skipped here.
      if (!is_in_sezn(d->cislo, seznam) && can_get_unit(id, d)) reg_get_unit(d);
      if (!exist_mc(id)) return;
    }
  }
}

// Drops the unit's present orders for a single new one and returns it, so the caller can fill in
// the target.
simulation::tukol* replace(TKQUnit* unit, char kind) {
  simulation::tukol* t = simulation::nahrad_ukoly_novym(unit, false);
  t->druh = kind;
  return t;
}

// Sends the unit to the area: 'M' to a map area or to a circle's centre.
void go_to(TKQUnit& u, const tareadef& area) {
  // An area of any other type gives no order, and the unit's present orders stay.
  if (area.typ == areadef_area) {
    simulation::tukol* t = replace(&u, 'M');
    t->param2 = area.ar;
  } else if (area.typ == areadef_circle) {
    simulation::tukol* t = replace(&u, 'M');
    t->cilxs = area.x;
    t->cilys = area.y;
  }
}

// Sends units outside their area to it. Those already there get out of a vehicle or building, or
// have their orders cleared so they stay put.
void Ukoly(const TMcWithdraw& w, const tsezn& seznam) {
  for (std::int32_t i = 1; i <= seznam.n; ++i) {
    TKQUnit* u = world::unit_by_number(seznam.items[i]);
    ZARN_ASSERT(u != nullptr, kModule);
    if (u == nullptr) continue;
    if (TKQHuman* h = world::as_human(u)) {
      if (!is_in_areadef(*u, w.area_hum)) {
        go_to(*u, w.area_hum);
      } else if (world::as_vehicle(h->jeuvnitr) != nullptr) {
        // The order to get out goes to the vehicle, not to the person inside.
        replace(h->jeuvnitr, 'U');
      } else if (world::as_building(h->jeuvnitr) != nullptr) {
        replace(u, 'u');
      } else {
        simulation::destroy_unit_tasks(u);
      }
    } else if (const TKQVehicle* v = world::as_vehicle(u)) {
      if (!is_in_areadef(*u, w.area_veh)) go_to(*u, w.area_veh);
      else if (v->driver != nullptr) replace(u, 'U');
      else simulation::destroy_unit_tasks(u);
    }
  }
}

void area_of_place(tareadef& def, std::int32_t place) {
  // A negative place means none is set, and the area keeps its present value. Place 0 is accepted.
  if (place < 0) return;
  def = tareadef{};
  def.typ = areadef_area;
  def.ar = place;
}

}  // namespace

bool uzdraven(const TMcWithdraw& w, const TKQUnit* u) {
  if (world::as_human(u) != nullptr) return u->health >= w.hum_hi;
  if (world::as_vehicle(u) != nullptr) return u->health >= w.veh_hi;
  // Anything that is neither human nor vehicle counts as recovered here and as not ill in nemocen,
  // so it is not picked up, and is dropped if listed.
  return true;
}

bool nemocen(const TMcWithdraw& w, const TKQUnit* u) {
  if (world::as_human(u) != nullptr) return u->health < w.hum_lo;
  if (world::as_vehicle(u) != nullptr) return u->health < w.veh_lo;
  return false;
}

// Inside the corpse area a unit qualifies even when unit_ready_plus would refuse it.
bool hoden(const TMcWithdraw& w, const TKQUnit& u) {
  return is_in_areadef(u, w.area_corpse) || world::unit_ready_plus(u);
}

void StartMcWithdraw(std::int32_t slot, const tlist* units, std::int32_t repairid) {
  tmc& c = mc[std::size_t(slot)];
  delete c.wit;
  c.wit = new TMcWithdraw;
  TMcWithdraw& w = *c.wit;
  w.id = c.id;
  // The record gets its own copy of the list, which DestroyMcWithdraw later frees.
  copy_plist(units, w.units);
  if (repairid > 0) {
    w.repid = repairid;
    // The repair commander's places serve as initial areas, which the options may replace
    // afterwards.
    if (const TMcRepair* r = mc[std::size_t(repairid & 255)].rep) {
      area_of_place(w.area_hum, r->hum_place);
      area_of_place(w.area_veh, r->veh_place);
      area_of_place(w.area_corpse, r->repv_place);
    }
  }
}

namespace {

// Sets the record's marks and areas from the creator's options in order;
// a malformed option raises the format error, a mark beyond 16 bits a
// range error.
void read_withdraw_options(TMcWithdraw& w, const tlist* options) {
  const char* format_error = "McWithdraw options list format error.";
  for (const tlist* p = options; p != nullptr; p = p->next) {
    // Each option is itself a list with a key and then a value, so it needs at least two elements.
    // Further elements are ignored.
    if (p->value.typ != vk_list || p->value.listval == nullptr || p->value.listval->next == nullptr)
      throw foundation::Exception(format_error);
    const tvalue& value = p->value.listval->next->value;
    switch (to_int(p->value.listval->value)) {
      case mcw_hum_lo: w.hum_lo = checked16(to_int(value)); break;
      case mcw_hum_hi: w.hum_hi = checked16(to_int(value)); break;
      case mcw_veh_lo: w.veh_lo = checked16(to_int(value)); break;
      case mcw_veh_hi: w.veh_hi = checked16(to_int(value)); break;
      case mcw_hum_area: get_areadef(w.area_hum, value); break;
      case mcw_veh_area: get_areadef(w.area_veh, value); break;
      case mcw_corpse_area: get_areadef(w.area_corpse, value); break;
      default: throw foundation::Exception(format_error);
    }
  }
}

// The checks of read_withdraw_options with no commander's record written.
void check_withdraw_options(const tlist* options) {
  TMcWithdraw scratch;
  read_withdraw_options(scratch, options);
}

}  // namespace

std::int32_t builtin_McWithdraw(std::int32_t priority, std::int32_t repairid, const tlist* options,
                                const tlist* units) {
  if (priority < -128 || priority > 127) world::range_check_failed(priority, -128, 127);
  // A malformed option or a mark out of range stops the call before a slot
  // is taken.
  check_withdraw_options(options);
  const std::int32_t id = get_new_mc_id();
  if (id < 0) throw foundation::Exception("Mc error!");
  const std::int32_t slot = id & 255;
  tmc& c = mc[std::size_t(slot)];
  c.id = id;
  c.typ = mc_withdraw;
  c.prior = std::int8_t(priority);
  mc_un_new(c.units);
  c.nunits = 0;
  StartMcWithdraw(slot, units, repairid);
  // This has to follow StartMcWithdraw, which creates the record and sets areas that explicit
  // options must override.
  read_withdraw_options(*c.wit, options);
  return id;
}

void McWithdraw(std::int32_t slot) {
  tmc& c = mc[std::size_t(slot)];
  if (c.wit == nullptr) return;
  TMcWithdraw& w = *c.wit;
  // Calls are counted so that the real work is done once in withdraw_pomalost calls. If that were
  // 10, nine calls would return here and the tenth would go on.
  ++w.internal;
  if (w.internal % withdraw_pomalost != 0) return;
  w.internal = 0;
  // The id is copied because the record, and with it w, may be gone once Seznamy returns.
  const std::int32_t id = c.id;
  init_get_unit(slot);
  Kontroly(w);
  tsezn seznam;
  Seznamy(w, id, seznam);
  if (!exist_mc(id)) {
    if (act_mc == slot) act_mc = -1;  // closed by an event's script: no pass to close
    return;
  }
  Ukoly(w, seznam);
  // Closes the pass opened by init_get_unit, after the orders have been given.
  done_get_unit(slot);
}

void DestroyMcWithdraw(std::int32_t slot) {
  tmc& c = mc[std::size_t(slot)];
  if (c.wit == nullptr) return;
  // The list is freed before the record that points to it. Clearing the pointer afterwards makes a
  // repeated call return early.
  plist_destroy(c.wit->units);
  delete c.wit;
  c.wit = nullptr;
}

void Save_McWithdraw(std::int32_t slot) {
  using namespace foundation;
  const TMcWithdraw* w = mc[std::size_t(slot)].wit;
  if (w == nullptr) return;
  save_keyword_int(kw_IDENT, w->id);
  save_keyword_int(kw_REGID, w->repid);
  save_keyword_int(kw_SEQ_REC, w->internal);
  if (w->units != nullptr) {
    // Two blocks share this keyword and are told apart by the number: 0 for the commander's units,
    // 1 for the held ones.
    wrc(kw_UNITS);
    wri(0);
    ind();
    save_plist(w->units);
    unind();
  }
  if (w->oldies.n > 0) {
    wrc(kw_UNITS);
    wri(1);
    ind();
    save_sezn(w->oldies);
    unind();
  }
  wrc(kw_LIMITS);
  wri(4);
  ind();
  ln();
  // High comes before low for each pair, and the marks array in Load_McWithdraw relies on that
  // order.
  wri(w->hum_hi);
  wri(w->hum_lo);
  wri(w->veh_hi);
  wri(w->veh_lo);
  ln();
  unind();
  const tareadef* areas[3] = {&w->area_corpse, &w->area_hum, &w->area_veh};
  // The number written with each area identifies it (0 corpse, 1 human, 2 vehicle), so the loader
  // does not depend on this order.
  for (int i : {1, 2, 0}) {
    wrc(kw_AREA);
    wri(i);
    save_areadef0(*areas[i]);
    ln();
  }
}

TMcWithdraw* Load_McWithdraw(std::int32_t slot) {
  using namespace foundation;
  auto w = std::make_unique<TMcWithdraw>();
  w->id = mc[std::size_t(slot)].id;
  // Frees the list read so far when the block turns out damaged.
  struct Guard {
    TMcWithdraw* w;
    // The guard is declared after the unique_ptr and so is destroyed first, while the record it
    // points to still exists.
    ~Guard() {
      if (w != nullptr) plist_destroy(w->units);
    }
  } guard{w.get()};
  for (;;) {
    const int k = rdc();
    switch (k) {
      case kw_IDENT: w->id = rdi(); break;
      case kw_REGID: w->repid = rdi(); break;
      case kw_SEQ_REC: {
        const std::int32_t v = rdi();
        if (v < -32768 || v > 32767) error("Load error: withdraw call counter " + std::to_string(v));
        w->internal = std::int16_t(v);
        break;
      }
      case kw_UNITS: {
        const std::int32_t which = rdi();
        if (which == 0) {
          // Frees the list of an earlier block, so a repeated one replaces it.
          plist_destroy(w->units);
          load_plist(w->units);
        } else if (which == 1) {
          load_sezn(w->oldies);
        } else {
          error("Load error: withdraw list " + std::to_string(which));
        }
        break;
      }
      case kw_LIMITS: {
        const std::int32_t n = rdi();
        if (n != 4) error("Load error: " + std::to_string(n) + " withdraw marks (4 expected)");
        std::int16_t* marks[4] = {&w->hum_hi, &w->hum_lo, &w->veh_hi, &w->veh_lo};
        for (std::int16_t* m : marks) {
          const std::int32_t v = rdi();
          if (v < -32768 || v > 32767) error("Load error: withdraw mark " + std::to_string(v));
          *m = std::int16_t(v);
        }
        break;
      }
      case kw_AREA: {
        const std::int32_t which = rdi();
        if (which < 0 || which > 2) error("Load error: withdraw area " + std::to_string(which));
        load_areadef(which == 0 ? w->area_corpse : which == 1 ? w->area_hum : w->area_veh);
        break;
      }
      case kw_END_OF_SPECS:
        // Disarms the guard before the return; otherwise it would free the list of the record
        // being handed to the caller.
        guard.w = nullptr;
        return w.release();
      case 0: UnknownKeyword();
      default:
        if (k == kEndOfStream) expected("END_OF_SPECS");
        UnexpectedKeyword(k);
    }
  }
}

// Takes the unit off the held list only. It stays in the commander's units, so a later pass can
// pick it up again if it is ill.
void withdraw_forget(std::int32_t slot, std::int32_t unit) {
  if (TMcWithdraw* w = mc[std::size_t(slot)].wit) excl_sezn(unit, w->oldies);
}

}  // namespace ai
