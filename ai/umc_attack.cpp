/*
 * Runs an attack commander: it ranks the enemies held by a registry commander and sends its own
 * units against them. builtin_McAttack takes a slot and StartMcAttack hangs a TMcAttack record on
 * it, after which McAttack is its tick. The tick finds the registry again by id and leaves the
 * work to pridel_attack_ukoly in the tick where the registry's refresh_index is 1. That pass
 * withdraws the previous target marks, sends weak units to retreat, reports the end or low fuel
 * through script events, and then writes new marks and orders. Those events can close the
 * commander, so the code after them relies on copies or checks the slot again.
 */
#include "ai/umc_attack.h"

#include <algorithm>
#include <string>

#include "ai/umc_registry.h"
#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "foundation/usaveloadutils.h"
#include "world/urandom_hexes.h"
#include "world/uscript_events.h"
#include "simulation/ugame_removal.h"
#include "simulation/umikrotasks.h"
#include "world/detmath.h"
#include "world/u_map.h"
#include "world/uareasel.h"
#include "world/uinfo.h"
#include "world/upredicates.h"
#include "world/udatstr_units.h"
#include "world/u_unitgrid.h"

namespace ai {

namespace {

using world::TKQUnit;

// Keywords of the save block.

constexpr std::int32_t kMaxEnemies = 200;  // enemies ranked in one assignment

// The value at 0-based position i of a list value; nullptr past its end.
const tvalue* element(const tvalue& v, std::int32_t i) {
  if (v.typ != vk_list) return nullptr;
  const tlist* p = v.listval;
  for (; p != nullptr && i > 0; --i) p = p->next;
  return p != nullptr ? &p->value : nullptr;
}

// The commander in the slot is still this one.
bool still_here(std::int32_t slot, std::int32_t id, const TMcAttack* att) {
  // The id alone is not enough, because a freed slot keeps its id; the kind and the record pointer
  // must match too.
  const tmc& c = mc[std::size_t(slot)];
  return c.id == id && c.typ == mc_attack && c.att == att;
}

// Stores how unsuitable this unit is as a target for one side. Sides outside 0..8 are ignored, the
// value is clamped to the 16-bit field, and the unit grid is told of the change. Callers pass -1
// to withdraw a mark.
void set_unsuitability(TKQUnit& u, std::int32_t side, std::int32_t value) {
  if (side < 0 || side > 8) return;
  u.Nevhodnost_cile[side] = std::int16_t(std::clamp<std::int32_t>(value, INT16_MIN, INT16_MAX));
  world::unitgrid_note(u);
}

// What x, y and param2 mean depends on the kind: an 'M' to a script area carries 0, 0 and the area
// number in param2, while a move to a hex uses the coordinates with param2 0.
void give_task(TKQUnit& u, char kind, std::int32_t x, std::int32_t y, std::int32_t param2) {
  simulation::tukol* t = simulation::pridej_dalsi_ukol(&u, true);
  t->druh = kind;
  t->cilxs = x;
  t->cilys = y;
  t->param2 = param2;
}

// A unit below its retreat health: tasks cleared, an 'M' to the retreat area.
void retreat(TKQUnit& u, const tareadef& area) {
  // The old orders go even when no retreat area is set; the unit then gets no new one. For a
  // circle the order names the centre and the radius plays no part.
  simulation::destroy_unit_tasks(&u);
  if (area.typ == areadef_area)
    give_task(u, 'M', 0, 0, area.ar);
  else if (area.typ == areadef_circle)
    give_task(u, 'M', area.x, area.y, 0);
}

bool free_hex(std::int32_t x, std::int32_t y) {
  // Must come first, since the coordinates index the map array directly below.
  if (!world::valid_hex(x, y)) return false;
  const world::thex& h = world::hexes[y][x];
  return h.jedn == nullptr && h.prek == nullptr && h.unreachable == 0;
}

bool is_human(const TKQUnit& u) { return u.Typ() == world::typ_human; }
bool is_vehicle(const TKQUnit& u) { return u.Typ() == world::typ_vehicle; }

}  // namespace

world::TPoint random_hex_from_area(const tareadef& def) {
  if (def.typ != areadef_area && def.typ != areadef_circle) return {-1, -1};
  // Draws at random up to 100 times until a hex is free of units and obstacles and reachable. A
  // crowded area can therefore yield {-1, -1} although a free hex exists, and callers must test
  // for it.
  for (int i = 0; i < 100; ++i) {
    world::TPoint p{-1, -1};
    if (def.typ == areadef_area)
      script::select_random_hex_in_area(def.ar, p.x, p.y);
    else
      script::select_random_hex_in_circle(def.x, def.y, def.r, p.x, p.y);
    if (free_hex(p.x, p.y)) return p;
  }
  return {-1, -1};
}

// ---- Ranking ------------------------------------------------------------------------------

double mc_attack_target_value(bool ready_for_fire, std::int32_t health, std::int32_t defence,
                              std::int32_t eff1, std::int32_t eff2, std::int32_t eff3,
                              const std::array<double, 3>& w) {
  // -1 is a marker and not a rank: mc_attack_unsuitabilities replaces it with a value above the
  // best real one.
  if (!ready_for_fire) return -1;
  const double z = double(health) * double(defence);
  if (z <= 0) return 100;
  const double danger = eff1 * w[0] + eff2 * w[1] + eff3 * w[2];
  // All three classes divide by the same z, so the result is danger * z / (sum of weights). With
  // health 100, defence 2, effects 10, 0, 0 and weights 1, 1, 1: z is 200, danger 10, fragility
  // 0.015, and the value about 667.
  const double fragility = w[0] / z + w[1] / z + w[2] / z;
  if (fragility == 0) return 100;
  const double v = danger / fragility;
  return v == 0 ? 1 : v;
}

// Scales the values so that the reference, normally the largest, becomes 100. {50, 200} gives 25
// and 100. {50, 200, -1} first turns -1 into (200 + 1) * 1.2 = 241.2, which becomes the reference,
// and gives 21, 83 and 100.
std::vector<std::int32_t> mc_attack_unsuitabilities(std::vector<double> values) {
  std::vector<std::int32_t> out;
  if (values.empty()) return out;
  std::size_t ref = 0;
  double best = 0;
  for (std::size_t i = 0; i < values.size(); ++i)
    if (values[i] > best) {
      best = values[i];
      ref = i;
    }
  for (std::size_t i = 0; i < values.size(); ++i)
    if (values[i] == -1) {
      // best stays untouched here, so several enemies that are not ready to fire get the same
      // value.
      values[i] = (best + 1) * 1.2;
      ref = i;
    }
  const double reference = values[ref];
  for (double v : values) {
    const double u = 100 / reference * v;
    // The range is tested before the cast because converting an out-of-range double is undefined;
    // a NaN fails both comparisons and also ends as 0.
    out.push_back(u >= -2147483648.0 && u <= 2147483647.0 ? std::int32_t(world::round_half_even(u)) : 0);
  }
  return out;
}

// ---- Start and options -------------------------------------------------------------------

void McAttackChangeOptions(TMcAttack& att, const tlist* options) {
  // A plain number is a switch whose sign gives the state: 10 turns no_stop on, -10 turns it off.
  // A list is a key with its value: {9, 20} sets out_of_fuel to 20. Options not named keep their
  // value, and unknown keys or lists shorter than two are passed over.
  for (const tlist* p = options; p != nullptr; p = p->next) {
    const tvalue& e = p->value;
    if (e.typ == vk_int || e.typ == vk_real) {
      const std::int32_t flag = to_int(e);
      const bool on = flag > 0;
      if (flag == mc_no_stop || flag == -mc_no_stop) att.no_stop = on;
      if (flag == mc_murder || flag == -mc_murder) att.murder = on;
      continue;
    }
    if (e.typ != vk_list) continue;
    const tvalue* key = element(e, 0);
    const tvalue* value = element(e, 1);
    if (key == nullptr || value == nullptr) continue;
    switch (to_int(*key)) {
      case mc_out_of_fuel: att.out_of_fuel = to_int(*value); break;
      default: read_retreat_option(att, to_int(*key), *value); break;
    }
  }
}

void StartMcAttack(std::int32_t slot, const tlist* units, std::int32_t regid, const tlist* options) {
  tmc& c = mc[std::size_t(slot)];
  // A record already on the slot is destroyed first, which also withdraws its target marks and its
  // count in the registry.
  if (c.att != nullptr) DestroyMcAttack(slot);
  auto* att = new TMcAttack;
  c.att = att;
  att->id = c.id;
  att->regid = regid;
  att->Registry = registry_of(regid);
  if (att->Registry != nullptr) {
    // Counts this attack in the registry; DestroyMcAttack takes it back.
    ++att->Registry->nMcAttacks;
    att->side = att->Registry->side;
  }
  // Needs the side read from the registry above, since units are picked by side.
  take_side_units(c.id, att->side, units, att->units);
  McAttackChangeOptions(*att, options);
}

std::int32_t builtin_McAttack(std::int32_t priority, std::int32_t regid, const tlist* options,
                              const tlist* units) {
  // A missing registry is an ordinary refusal with -1, while a bad priority or unit number raises.
  // All of these come before get_new_mc_id, so a refused call leaves no half-filled slot.
  if (registry_of(regid) == nullptr) return -1;
  if (priority < -128 || priority > 127) world::range_check_failed(priority, -128, 127);
  // A unit number out of range stops the call before a slot or a unit is taken.
  check_unit_numbers(units);
  const std::int32_t id = get_new_mc_id();
  if (id < 0) throw foundation::Exception("Mc error!");
  // The low 8 bits are the slot: id 517 is 2 * 256 + 5, so slot 5.
  const std::int32_t slot = id & 255;
  tmc& c = mc[std::size_t(slot)];
  // id, kind and priority must stand before the units are taken and StartMcAttack copies the id.
  c.id = id;
  c.typ = mc_attack;
  c.prior = std::int8_t(priority);
  make_units(slot, units, false);
  StartMcAttack(slot, units, regid, options);
  return id;
}

// ---- Tick ------------------------------------------------------------------------------------

void zrus_nevhodnost_cilu(TMcAttack& att) {
  // Withdraws the marks set for the units in prevunits and empties the list. It needs att.side
  // unchanged since the marks were written, and runs both before a new ranking and when the
  // commander is destroyed.
  for (const tlist* p = att.prevunits; p != nullptr; p = p->next)
    if (TKQUnit* u = world::unit_by_number(to_int(p->value)); u != nullptr && u->placed)
      set_unsuitability(*u, att.side, -1);
  plist_destroy(att.prevunits);
}

void pridel_attack_ukoly(std::int32_t slot, TMcAttack& att) {
  TMcReg* reg = att.Registry != nullptr ? att.Registry : registry_of(att.regid);
  if (reg == nullptr) return;
  // Copied because an event below may close this commander, after which att can no longer be read.
  const std::int32_t id = mc[std::size_t(slot)].id;
  zrus_nevhodnost_cilu(att);

  // The usable units; those below their retreat health leave the attack.
  tsezn moji;
  std::int32_t pocet = 0;
  for (const tlist* p = att.units; p != nullptr; p = p->next) {
    TKQUnit* u = world::unit_by_number(to_int(p->value));
    if (u == nullptr || !u->placed || u->strana != reg->side || !world::unit_can_be_ready(*u)) continue;
    // Counts retreating units too, so an attack whose units are all withdrawing is not yet over:
    // with three usable units, two of them retreating, pocet is 3 and moji.n is 1.
    ++pocet;
    if (is_human(*u) && u->health < att.retreat_lives_people) {
      retreat(*u, att.retreat_area_people);
    } else if (is_vehicle(*u) && u->health < att.retreat_lives_vehicles) {
      retreat(*u, att.retreat_area_vehicles);
    } else {
      additem(moji, u->cislo);
    }
  }

  // The registered enemies.
  std::vector<std::int32_t> jeho;
  tlist* prev_end = nullptr;
  // Numbers without a unit are skipped and do not count towards the limit of 200.
  for (std::int32_t k = 0; k < reg->nregunits && std::int32_t(jeho.size()) < kMaxEnemies; ++k) {
    const std::int32_t n = reg->regunits[std::size_t(k)];
    const TKQUnit* u = world::unit_by_number(n);
    if (u == nullptr) continue;
    jeho.push_back(n);
    // With murder set, an enemy that cannot be ready is still ranked but stays out of prevunits.
    if (!att.murder || world::unit_can_be_ready(*u)) add_int_at_end(att.prevunits, prev_end, n);
  }

  // The attack ends when the registry is empty or no usable unit is left; the event's count tells
  // the script how many remain. A commander still starting, or one with no_stop, carries on.
  if (!att.starting && !att.no_stop && (reg->nregunits == 0 || pocet == 0)) {
    const std::int32_t side = att.side;
    world::events::VELM_event2(world::events::SE_McAttackDone, att.regid, pocet);
    // Works from the local copies of side and enemy numbers, since the event may already have
    // destroyed the record.
    for (std::int32_t n : jeho)
      if (TKQUnit* u = world::unit_by_number(n)) set_unsuitability(*u, side, -1);
    if (exist_mc(id)) close_mc(id);
    return;
  }

  // -1 turns the fuel report off. A vehicle is reported when its fuel is strictly below the limit,
  // again in each pass while it stays so.
  if (att.out_of_fuel != -1) {
    for (std::int32_t i = 1; i <= moji.n; ++i) {
      const world::TKQVehicle* v = world::as_vehicle(world::unit_by_number(moji.items[i]));
      if (v == nullptr || v->fuel >= att.out_of_fuel) continue;
      world::events::VELM_event2(world::events::SE_McAttackOutOfFuel, att.regid, v->cislo);
      if (!still_here(slot, id, &att)) return;
    }
  }

  // The first registered enemy ends the starting phase for good; until then idle units go to
  // random free hexes of the guarded area and those with a task keep it.
  if (att.starting && reg->nregunits > 0) att.starting = false;
  if (att.starting) {
    for (std::int32_t i = 1; i <= moji.n; ++i) {
      TKQUnit* u = world::unit_by_number(moji.items[i]);
      if (u == nullptr || u->ukol != nullptr) continue;
      const world::TPoint h = random_hex_from_area(reg->area_to_guard);
      if (h.x != -1 || h.y != -1) give_task(*u, 'a', h.x, h.y, 0);
    }
    return;
  }

  // The enemies' class weights from the comparison of the two forces.
  resetuj_silu(att.strength);
  // Items of a tsezn count from 1, hence the bounds here and in the other loops over moji.
  for (std::int32_t i = 1; i <= moji.n; ++i)
    if (const TKQUnit* u = world::unit_by_number(moji.items[i])) pridej_silu_jednotky(att.strength, *u);
  porovnej_sily(att.strength, reg->strength);
  const std::array<double, 3> w = mckoef[1];

  std::vector<double> values;
  for (std::int32_t n : jeho) {
    const TKQUnit& e = *world::unit_by_number(n);
    const world::TUnitParameters par = world::get_unit_parameters(e);
    values.push_back(mc_attack_target_value(world::unit_ready_for_fire(e), e.health, e.obrana, par.eff1,
                                            par.eff2, par.eff3, w));
  }
  const std::vector<std::int32_t> unsuitable = mc_attack_unsuitabilities(values);
  for (std::size_t i = 0; i < jeho.size(); ++i) {
    TKQUnit& e = *world::unit_by_number(jeho[i]);
    std::int32_t v = unsuitable[i];
    // Importance raises a human's mark by a fifth, rounded half to even: 12 adds 2. The sum may
    // pass 100.
    if (const world::TKQHuman* h = world::as_human(&e))
      v += std::int32_t(world::round_half_even(h->dulezitost / 5.0));
    set_unsuitability(e, att.side, v);
  }

  if (!jeho.empty() && moji.n > 0) {
    // All fighting units are sent to where the first registered enemy stands now, whatever its
    // rank; their earlier tasks are dropped, so the order is renewed in each pass.
    const TKQUnit& first = *world::unit_by_number(jeho.front());
    const std::int32_t tx = first.xs, ty = first.ys;
    for (std::int32_t i = 1; i <= moji.n; ++i) {
      TKQUnit* u = world::unit_by_number(moji.items[i]);
      if (u == nullptr) continue;
      simulation::destroy_unit_tasks(u);
      if (is_human(*u) || is_vehicle(*u)) give_task(*u, 'a', tx, ty, 0);
    }
  }
}

void McAttack(std::int32_t slot) {
  tmc& c = mc[std::size_t(slot)];
  TMcAttack* att = c.att;
  if (att == nullptr) return;
  // Looked up afresh in each tick, so a pointer to a closed registry is not carried on.
  TMcReg* reg = registry_of(att->regid);
  if (reg == nullptr) {
    const std::int32_t id = c.id;
    // Cleared before closing, so that DestroyMcAttack does not touch the counter of a registry
    // that is gone.
    att->Registry = nullptr;
    world::events::VELM_event2(world::events::SE_McAttackDone, id, -1);
    if (exist_mc(id)) close_mc(id);
    return;
  }
  att->Registry = reg;
  if (reg->refresh_index == 1) pridel_attack_ukoly(slot, *att);
}

void DestroyMcAttack(std::int32_t slot) {
  tmc& c = mc[std::size_t(slot)];
  if (c.att == nullptr) return;
  // Has to precede the delete, as it reads the side and the list from the record.
  zrus_nevhodnost_cilu(*c.att);
  if (c.att->Registry != nullptr && c.att->Registry->nMcAttacks > 0) --c.att->Registry->nMcAttacks;
  plist_destroy(c.att->units);
  delete c.att;
  c.att = nullptr;
}

// ---- Save and load ------------------------------------------------------------------------

void Save_McAttack(std::int32_t slot) {
  using namespace foundation;
  const TMcAttack* att = mc[std::size_t(slot)].att;
  if (att == nullptr) return;
  const auto number = save_keyword_int;
  const auto flag = save_keyword_flag;
  number(kw_IDENT, att->id);
  number(kw_SIDE, att->side);
  number(kw_REGID, att->regid);
  if (att->units != nullptr) {
    wrc(kw_UNITS);
    save_plist(att->units);
  }
  // The marked enemies are saved so that their marks can still be withdrawn after loading. The
  // force strength is left out, because the next ranking computes it again.
  if (att->prevunits != nullptr) {
    wrc(kw_NEW_UNITS);
    save_plist(att->prevunits);
  }
  save_areadef(kw_AREA_DONT_LEAVE, att->area_dont_leave);
  save_areadef(kw_AREA_RETREAT_PEOPLE, att->retreat_area_people);
  save_areadef(kw_AREA_RETREAT_VEHICLES, att->retreat_area_vehicles);
  flag(kw_ACTIVE, att->starting);
  number(kw_OUT_OF_FUEL, att->out_of_fuel);
  number(kw_RETREAT_LIVES_PEOPLE, att->retreat_lives_people);
  number(kw_RETREAT_LIVES_VEHICLES, att->retreat_lives_vehicles);
  flag(kw_NOSTOP, att->no_stop);
  flag(kw_DEADUNIT, att->murder);
}

// Reads the block up to END_OF_SPECS and hands the new record to the caller, who attaches it to a
// slot and owns it from then on.
TMcAttack* Load_McAttack(std::int32_t) {
  using namespace foundation;
  auto* att = new TMcAttack;
  // These values stand for keywords absent from the block, and differ from those of a newly
  // started attack where the record's own defaults do.
  att->starting = false;
  att->out_of_fuel = 0;
  att->retreat_lives_people = att->retreat_lives_vehicles = 0;
  try {
    for (;;) {
      const int k = rdc();
      switch (k) {
        case kw_END_OF_SPECS: return att;
        case kw_IDENT: att->id = rdi(); break;
        case kw_SIDE:
          att->side = rdi();
          // The same range that set_unsuitability accepts as an index.
          if (att->side < 0 || att->side > 8)
            error("Mc load error: attack commander of side " + std::to_string(att->side));
          break;
        case kw_REGID:
          att->regid = rdi();
          // Registries are saved ahead of the other commanders, so the one named here can already
          // be found. Its attack counter is not raised.
          att->Registry = registry_of(att->regid);
          break;
        case kw_UNITS:
          // Emptied first so that a repeated keyword replaces the list instead of leaking it.
          plist_destroy(att->units);
          load_plist(att->units);
          break;
        case kw_NEW_UNITS:
          plist_destroy(att->prevunits);
          load_plist(att->prevunits);
          break;
        case kw_AREA_DONT_LEAVE: load_areadef(att->area_dont_leave); break;
        case kw_AREA_RETREAT_PEOPLE: load_areadef(att->retreat_area_people); break;
        case kw_AREA_RETREAT_VEHICLES: load_areadef(att->retreat_area_vehicles); break;
        case kw_ACTIVE: att->starting = rdl(); break;
        case kw_OUT_OF_FUEL: att->out_of_fuel = rdi(); break;
        case kw_RETREAT_LIVES_PEOPLE: att->retreat_lives_people = rdi(); break;
        case kw_RETREAT_LIVES_VEHICLES: att->retreat_lives_vehicles = rdi(); break;
        case kw_NOSTOP: att->no_stop = rdl(); break;
        case kw_DEADUNIT: att->murder = rdl(); break;
        case kEndOfStream: expected("END_OF_SPECS");
        default: UnexpectedKeyword(k);
      }
    }
  } catch (...) {
    // The lists are raw pointers that the record does not free by itself, so a failed load
    // releases them before passing the error on.
    plist_destroy(att->units);
    plist_destroy(att->prevunits);
    delete att;
    throw;
  }
}

}  // namespace ai
