/*
 * Keeps, for each registry commander, a timed list of the enemies that matter to one side and
 * raises a script event when that list changes. Options fill a record hanging on the commander's
 * slot; the tick routine counts up to the period and then rebuilds the list from the unit table.
 * Only the remaining times in `regtime` carry over from one refresh to the next, while list and
 * strength are computed anew. Closing a registry first closes the commanders that hold its id,
 * then frees the record. Saving and loading carry the counters and times too, so a loaded registry
 * goes on in mid-period.
 */
#include "ai/umc_registry.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ai/umc_attack.h"
#include "ai/umc_defend.h"
#include "ai/umc_patrol.h"
#include "foundation/exception.h"
#include "foundation/usaveloadutils.h"
#include "world/uscript_events.h"
#include "world/udatstr_globals.h"
#include "world/upredicates.h"

namespace ai {

namespace {

// Keywords of the save block.

// The value at 0-based position i of a list value; nullptr past its end.
const tvalue* element(const tvalue& v, std::int32_t i) {
  // A value that is not a list acts as a list of one: position 0 gives the value itself, any other
  // position nullptr.
  if (v.typ != vk_list) return i == 0 && v.typ != vk_none ? &v : nullptr;
  const tlist* p = v.listval;
  for (; p != nullptr && i > 0; --i) p = p->next;
  return p != nullptr ? &p->value : nullptr;
}

// A list of unit numbers (a single value is a list of one) replaces `list`.
void set_units(tsezn& list, const tvalue& v) {
  // Emptied before anything is read, so a value of type `vk_none` leaves an empty list.
  empty_sezn(list);
  if (v.typ == vk_list) {
    for (const tlist* p = v.listval; p != nullptr; p = p->next) additem(list, to_int(p->value));
  } else if (v.typ != vk_none) {
    additem(list, to_int(v));
  }
}

// `first` points at the first number itself; callers pass `&items[1]` because a `tsezn` holds its
// numbers from index 1.
void save_units_line(int keyword, const std::int32_t* first, std::int32_t n) {
  foundation::wrc(keyword);
  foundation::wri(n);
  for (std::int32_t i = 0; i < n; ++i) foundation::wri(first[i]);
  foundation::ln();
}

// Bounds a count from the stream before the caller loops over it; 0 is accepted.
std::int32_t read_count(std::int32_t limit, const char* what) {
  const std::int32_t n = foundation::rdi();
  if (n < 0 || n > limit)
    foundation::error(std::string("Mc load error: ") + std::to_string(n) + " " + what + " (0 to " +
                      std::to_string(limit) + " allowed)");
  return n;
}

// The number becomes an index into `regtime`, whose units start at 1, so 0 is refused as well.
std::int32_t read_unit_number() {
  const std::int32_t n = foundation::rdi();
  if (n < 1 || n > world::maxjednotek) foundation::error("Mc load error: unit number " + std::to_string(n));
  return n;
}

void load_units_line(tsezn& list) {
  // Clearing first makes a repeated keyword replace the list instead of adding to it.
  empty_sezn(list);
  const std::int32_t n = read_count(kSeznCapacity, "units in a registry list");
  for (std::int32_t i = 0; i < n; ++i) additem(list, foundation::rdi());
}

}  // namespace

// The low byte of an id is its slot. The kind is compared too, so the id of a live commander of
// another kind also gives nullptr.
TMcReg* registry_of(std::int32_t id) {
  if (!exist_mc(id)) return nullptr;
  tmc& c = mc[std::size_t(id & 255)];
  return c.typ == mc_registry ? c.reg : nullptr;
}

// ---- Options and start ---------------------------------------------------------------

void McRegistryChangeOptions(TMcReg& reg, const tlist* options) {
  // Elements apply in list order, so the last of several settings of one option wins; options not
  // named keep their values, also on a running registry.
  for (const tlist* p = options; p != nullptr; p = p->next) {
    const tvalue& e = p->value;
    if (e.typ == vk_int || e.typ == vk_real) {
      const std::int32_t flag = to_int(e);
      const bool on = flag > 0;
      // Negated in 64 bits: the least integer names no option either way.
      switch (flag < 0 ? -std::int64_t{flag} : std::int64_t{flag}) {
        case mc_reg_ignore_fog: reg.ignore_fog = on; break;
        case mc_reg_only_important: reg.only_important = on; break;
        case mc_reg_buildings: reg.buildings = on; break;
        default: break;
      }
      continue;
    }
    if (e.typ != vk_list) continue;
    const tvalue* key = element(e, 0);
    const tvalue* value = element(e, 1);
    // A list with fewer than two elements is skipped without effect; elements after the second are
    // not looked at.
    if (key == nullptr || value == nullptr) continue;
    switch (to_int(*key)) {
      // A period below one tick would count nothing; one tick is the shortest.
      case mc_reg_refresh_time: reg.refresh_time = std::max(1, to_int(*value)); break;
      case mc_reg_area_to_guard: get_areadef(reg.area_to_guard, *value); break;
      case mc_reg_area_to_protect: get_areadef(reg.area_to_protect, *value); break;
      case mc_reg_units_to_protect: set_units(reg.units_to_protect, *value); break;
      case mc_reg_expire_stops_to_attack: reg.expire_stops_to_attack = to_int(*value); break;
      case mc_reg_expire_leaves_area: reg.expire_leaves_area = to_int(*value); break;
      case mc_reg_units_to_guard: set_units(reg.units_to_guard, *value); break;
      default: break;  // 7, 8, 9 as lists and unknown numbers
    }
  }
}

// The slot's `id` must be set before the call, since the record copies it. A record already in the
// slot is freed.
void StartMcRegistry(std::int32_t slot, std::int32_t side, const tlist* options) {
  tmc& c = mc[std::size_t(slot)];
  delete c.reg;
  c.reg = new TMcReg;
  c.reg->id = c.id;
  c.reg->side = side;
  McRegistryChangeOptions(*c.reg, options);
  // Must follow the options, which may change the period: with a refresh time of 10 the index
  // starts at 10, and the first tick refreshes.
  c.reg->refresh_index = c.reg->refresh_time;
}

std::int32_t builtin_McRegistry(std::int32_t side, const tlist* options) {
  // Checked before a slot is requested, so a bad side takes none; the side later indexes
  // `side_fog`.
  if (side < 0 || side > 8) world::range_check_failed(side, 0, 8);
  const std::int32_t id = get_new_mc_id();
  if (id < 0) throw foundation::Exception("Mc error!");
  const std::int32_t slot = id & 255;
  tmc& c = mc[std::size_t(slot)];
  c.id = id;
  c.typ = mc_registry;
  c.prior = -128;  // the byte 128
  StartMcRegistry(slot, side, options);
  return id;
}

bool builtin_McRegistryChangeOptions(std::int32_t id, const tlist* options) {
  TMcReg* reg = registry_of(id);
  if (reg == nullptr) return false;
  McRegistryChangeOptions(*reg, options);
  return true;
}

// ---- Tick ------------------------------------------------------------------------------

bool McReg_registry_enemies(TMcReg& reg) {
  reg.nregunits = 0;
  resetuj_silu(reg.strength);
  const std::int32_t fog = world::side_fog[reg.side];
  const std::int32_t last = std::min<std::int32_t>(world::njednotek, world::maxjednotek);
  for (std::int32_t n = 1; n <= last; ++n) {
    const world::TKQUnit* u = world::jednotky[n];
    // Being an enemy and placed is required in either case; `buildings` only waives the readiness
    // to fire, and only for buildings.
    const bool counts = u != nullptr && u->placed && world::unit_is_enemy_of_side(reg.side, *u) &&
                        (world::unit_ready_for_fire(*u) || (reg.buildings && u->Typ() == world::typ_building));
    std::int32_t& t = reg.regtime[std::size_t(n)];
    // A unit that no longer counts loses its remaining time at once instead of running it down.
    if (!counts) {
      t = 0;
      continue;
    }
    // With the defaults, an enemy seen in the guarded area gets 70. Once it has left, the next
    // refresh lowers this to 35 and keeps it registered; the one after reaches 0 and drops it.
    t = std::max(t - reg.refresh_time, 0);
    // An enemy out of sight gets no new time, wherever it stands, but stays registered until its
    // old time has run out.
    if (reg.ignore_fog || u->kdokolikvidi[fog] != 0) {
      std::int32_t keep = 0;
      if (const world::TKQUnit* target = u->AttackTarget;
          target != nullptr &&
          (is_in_sezn(target->cislo, reg.units_to_protect) || is_in_areadef(*target, reg.area_to_protect)))
        keep = reg.expire_stops_to_attack;
      // When both reasons hold, the longer keeping time wins.
      if (is_in_sezn(n, reg.units_to_guard) || is_in_areadef(*u, reg.area_to_guard))
        keep = std::max(keep, reg.expire_leaves_area);
      // Topping up never shortens: an attacker given 105 has 70 left a period later, and a keeping
      // time of 50 earned then leaves it at 70.
      t = std::max(t, keep);
    }
    if (t > 0) {
      reg.regunits[std::size_t(reg.nregunits++)] = n;
      pridej_silu_jednotky(reg.strength, *u);
    }
  }
  bool tell;
  // With `only_important`, a count going from 0 to 3 or from 5 to 0 is told, from 3 to 5 is not.
  // Otherwise any difference in count or strength is told, but a swap of enemies that leaves both
  // equal is not.
  if (reg.only_important)
    tell = (reg.laststrength == 0) != (reg.strength.c == 0) || (reg.lastnregunits == 0) != (reg.nregunits == 0);
  else
    tell = reg.strength.c != reg.laststrength || reg.nregunits != reg.lastnregunits;
  // Stored at each refresh, told or not, so the comparison is with the previous refresh and not
  // with the last event.
  reg.lastnregunits = reg.nregunits;
  reg.laststrength = reg.strength.c;
  return tell;
}

void McRegistry(std::int32_t slot) {
  tmc& c = mc[std::size_t(slot)];
  TMcReg* reg = c.reg;
  if (reg == nullptr) return;
  // Reaching or passing the period refreshes, so that a period lowered below
  // the current count still takes effect at once.
  if (reg->refresh_index >= reg->refresh_time) {
    // Restarting at 1 gives the exact period: with a time of 3 the index runs 1, 2, 3 and the next
    // tick refreshes. With a time of 1 it stays at 1 and each tick refreshes.
    reg->refresh_index = 1;
    if (McReg_registry_enemies(*reg))
      world::events::VELM_event3(world::events::SE_McRegistryResultChanges, c.id, reg->nregunits, reg->strength.c);
  } else {
    ++reg->refresh_index;
  }
}

void DestroyMcRegistry(std::int32_t slot) {
  tmc& c = mc[std::size_t(slot)];
  if (c.reg == nullptr) return;
  const std::int32_t id = c.id;
  // Children are found by scanning all slots for this registry's id; the `nMc...` counters play no
  // part.
  for (std::int32_t s = 0; s < nmc; ++s) {
    tmc& o = mc[std::size_t(s)];
    std::int32_t* regid = nullptr;
    TMcReg** link = nullptr;
    if (o.typ == mc_defend && o.def != nullptr) {
      regid = &o.def->regid;
      link = &o.def->Registry;
    } else if (o.typ == mc_attack && o.att != nullptr) {
      regid = &o.att->regid;
      link = &o.att->Registry;
    } else if (o.typ == mc_patrol && o.pat != nullptr) {
      regid = &o.pat->regid;
      link = &o.pat->Registry;
    }
    // The child's link is cleared before `close_mc`, so its teardown finds no registry to reach
    // into.
    if (regid == nullptr || *regid != id) continue;
    *link = nullptr;
    // Copied before the close, because the event raised afterwards still needs the id.
    const std::int32_t child = o.id;
    close_mc(child);
    world::events::VELM_event2(world::events::SE_McDone, child, mc_done_killed_by_reg);
  }
  // Freed last, after all children are closed and reported.
  delete c.reg;
  c.reg = nullptr;
}

// ---- Save and load ----------------------------------------------------------------------

void Save_McReg(std::int32_t slot) {
  using namespace foundation;
  const TMcReg* r = mc[std::size_t(slot)].reg;
  if (r == nullptr) return;
  const auto item = save_keyword_int;
  const auto flag = save_keyword_flag;
  item(kw_IDENT, r->id);
  item(kw_SIDE, r->side);
  item(kw_DEFEND, r->nMcDefends);
  item(kw_ATTACK, r->nMcAttacks);
  item(kw_PATROL, r->nMcPatrols);
  // The index is saved with the period, so the next refresh after loading comes when it was due.
  wrc(kw_REFRESH_TIME);
  wri(r->refresh_index);
  wri(r->refresh_time);
  ln();
  save_areadef(kw_AREA_TO_GUARD, r->area_to_guard);
  save_areadef(kw_AREA_TO_PROTECT, r->area_to_protect);
  flag(kw_IGNORE_FOG, r->ignore_fog);
  flag(kw_ONLY_IMPORTANT, r->only_important);
  save_sila(r->strength);
  item(kw_EXPIRE_STOPS_TO_ATTACK, r->expire_stops_to_attack);
  item(kw_EXPIRE_LEAVES_AREA, r->expire_leaves_area);
  if (r->units_to_protect.n > 0) save_units_line(kw_UNITS_TO_PROTECT, &r->units_to_protect.items[1], r->units_to_protect.n);
  if (r->units_to_guard.n > 0) save_units_line(kw_DEADUNIT, &r->units_to_guard.items[1], r->units_to_guard.n);
  // After a refresh only registered units have a time above 0, so saving their times loses
  // nothing. All numbers come first, then all times in the same order: units 4 and 9 with 70 and
  // 35 give 2 4 9 70 35.
  if (r->nregunits > 0) {
    wrc(kw_UNITS);
    wri(r->nregunits);
    for (std::int32_t i = 0; i < r->nregunits; ++i) wri(r->regunits[std::size_t(i)]);
    for (std::int32_t i = 0; i < r->nregunits; ++i) wri(r->regtime[std::size_t(r->regunits[std::size_t(i)])]);
    ln();
  }
  // Without these values the first refresh after loading would compare with zeros and report a
  // picture that had not changed.
  wrc(kw_LAST);
  wri(r->lastnregunits);
  wri(r->laststrength);
  ln();
  flag(kw_BUILDING, r->buildings);
}

TMcReg* Load_McReg(std::int32_t) {
  using namespace foundation;
  // Owned here until END_OF_SPECS, so an exception on the way frees the half-read record;
  // `release` then hands it to the caller. Keywords may come in any order, and an absent one
  // leaves its default.
  auto r = std::make_unique<TMcReg>();
  for (;;) {
    const int k = rdc();
    switch (k) {
      case kw_END_OF_SPECS: return r.release();
      case kw_IDENT: r->id = rdi(); break;
      case kw_SIDE: {
        const std::int32_t side = rdi();
        if (side < 0 || side > 8) error("Mc load error: registry side " + std::to_string(side));
        r->side = side;
        break;
      }
      case kw_DEFEND: r->nMcDefends = rdi(); break;
      case kw_ATTACK: r->nMcAttacks = rdi(); break;
      case kw_PATROL: r->nMcPatrols = rdi(); break;
      case kw_REFRESH_TIME:
        r->refresh_index = rdi();
        // The same lower bound of one tick as for the option.
        r->refresh_time = std::max(1, rdi());
        break;
      case kw_AREA_TO_GUARD: load_areadef(r->area_to_guard); break;
      case kw_AREA_TO_PROTECT: load_areadef(r->area_to_protect); break;
      case kw_IGNORE_FOG: r->ignore_fog = rdl(); break;
      case kw_ONLY_IMPORTANT: r->only_important = rdl(); break;
      case kw_STRENGTH: load_sila(r->strength); break;
      case kw_EXPIRE_STOPS_TO_ATTACK: r->expire_stops_to_attack = rdi(); break;
      case kw_EXPIRE_LEAVES_AREA: r->expire_leaves_area = rdi(); break;
      case kw_UNITS_TO_PROTECT: load_units_line(r->units_to_protect); break;
      case kw_DEADUNIT: load_units_line(r->units_to_guard); break;
      case kw_UNITS: {
        const std::int32_t n = read_count(world::maxjednotek, "registered units");
        for (std::int32_t i = 0; i < n; ++i) r->regunits[std::size_t(i)] = read_unit_number();
        // Needs the complete number list from the loop before, since each time is stored under its
        // unit's number and not its position.
        for (std::int32_t i = 0; i < n; ++i) r->regtime[std::size_t(r->regunits[std::size_t(i)])] = rdi();
        r->nregunits = n;
        break;
      }
      case kw_LAST:
        r->lastnregunits = rdi();
        r->laststrength = rdi();
        break;
      case kw_BUILDING: r->buildings = rdl(); break;
      case kEndOfStream: expected("END_OF_SPECS");
      case 0: UnknownKeyword();
      default: UnexpectedKeyword(k);
    }
  }
}

}  // namespace ai
