/*
 * Holds the skirmish commander's configuration, its periodic run and the script built-ins that set
 * it up. StartMcSkirmish hangs a TMcSkirmish record on the slot's ski; the setters fill its
 * positions, strategy lines, groups and parking, and DestroyMcSkirmish frees it. On a run
 * McSkirmish sorts the units, refreshes the crate lists and vehicle groups, and passes a temporary
 * SkirmishRun through the job steps, which must keep their order. Vehicles leaving a factory are
 * assigned to a group separately, from the same strategy lines. The built-ins throw on a bad id or
 * option, while the setters simply stop reading a malformed list.
 */
#include "ai/umc_skirmish.h"

#include "ai/umc_skirmish_internal.h"

namespace ai {

using namespace mcs;

// Frees the lists that McSkirmishVehGroup and McSkirmishFortification filled through copy_plist.
// The loops cover the whole arrays, so groups that were switched off but still hold lists are
// freed too.
TMcSkirmish::~TMcSkirmish() {
  for (tvehgroup& g : vehgroup) {
    plist_destroy(g.chassis);
    plist_destroy(g.control);
    plist_destroy(g.engine);
    plist_destroy(g.weapon);
  }
  for (tdeftur& d : deftur) {
    plist_destroy(d.kind);
    plist_destroy(d.weapon);
  }
}

// Returns 1.25 to the power of 100 - n, so a smaller n gives a larger value: 98 gives 1.5625, 100
// gives 1 and 102 gives 0.64. At most one of the two loops runs.
long double magnitude(std::int32_t n) {
  long double v = 1;
  const std::int32_t e = 100 - n;
  for (std::int32_t i = 0; i < e; ++i) v *= 1.25L;
  for (std::int32_t i = 0; i < -e; ++i) v /= 1.25L;
  return v;
}

// Accepts 1 to 4, the numbers InitUnits gives to cranes, cargo vehicles, apemen and other humans.
// Any other number is an assertion failure.
std::int32_t category_weight(std::int32_t category) {
  switch (category) {
    case 1: return 3;
    case 2: return 5;
    case 3:
    case 4: return 1;
    default: ZARN_ASSERT(false, kModule); return 0;
  }
}

// ---- Set-up --------------------------------------------------------------------------------

void StartMcSkirmish(std::int32_t slot) {
  tmc& c = slot_at(slot);
  // Deleting first lets a slot be started again without leaking its old record; on a slot without
  // one the delete does nothing.
  delete c.ski;
  c.ski = new TMcSkirmish;
  // The record keeps the full id, not just the slot, because the events it raises name the
  // commander by that id.
  c.ski->id = c.id;
}

namespace {

// Reads a position list, passing each position that takes effect to
// `take` (kind, index, position) until an item ends the reading.
template <class Take>
void read_positions(const tlist* list, Take take) {
  for (const tlist* e = list; e != nullptr; e = e->next) {
    // Malformed input ends the reading without an error, and positions already passed to take stay
    // in effect. The same holds for the other returns in this function.
    if (e->value.typ != vk_list || e->value.listval == nullptr) return;
    const tlist* first = e->value.listval;
    if (first->value.typ != vk_int && first->value.typ != vk_real) return;
    const std::int32_t g = to_int(first->value);
    // Besides ending the reading, this range keeps g - 1 a valid row for McSkirmishPosList, which
    // indexes its table without a test of its own.
    if (g < mcs_depot_pos || g > mcs_behemoth_pos) return;
    std::int32_t index = 1;
    for (const tlist* p = first->next; p != nullptr; p = p->next, ++index) {
      // The length is tested first because the next step reads three cells without looking for the
      // end of the list.
      if (p->value.typ != vk_list || plist_length(p->value.listval) < 3) return;
      const tlist* q = p->value.listval;
      const std::int32_t x = to_int(q->value), y = to_int(q->next->value), s = to_int(q->next->next->value);
      // Places count from 1 up to maxpos. Further ones are skipped before checked16 sees their
      // numbers, but a malformed one still ends the reading.
      if (index <= maxpos) take(g, index, tbpos{checked16(x), checked16(y), checked16(s)});
    }
  }
}

}  // namespace

void McSkirmishPosList(std::int32_t slot, const tlist* list) {
  TMcSkirmish* r = slot_at(slot).ski;
  ZARN_ASSERT(r != nullptr, kModule);
  if (r == nullptr) return;
  // The new list replaces all positions: a kind it does not mention ends up empty, and so do
  // places after the last one given.
  for (auto& group : r->defb) group.fill(tbpos{});
  read_positions(list, [r](std::int32_t g, std::int32_t index, tbpos pos) { r->defb[g - 1][index] = pos; });
}

void check_skirmish_positions(const tlist* list) {
  // Runs the same reader with a take that does nothing, so checked16 sees exactly the numbers that
  // McSkirmishPosList would convert later, but no record is touched.
  read_positions(list, [](std::int32_t, std::int32_t, tbpos) {});
}

void McSkirmishStrategy(std::int32_t slot, const tlist* list) {
  TMcSkirmish* r = slot_at(slot).ski;
  ZARN_ASSERT(r != nullptr, kModule);
  if (r == nullptr) return;
  // The list replaces the old strategy. Reading stops at the first line that is malformed or of an
  // unknown kind, and the lines before it remain.
  r->mainlist.clear();
  for (const tlist* e = list; e != nullptr; e = e->next) {
    if (e->value.typ != vk_list || e->value.listval == nullptr) return;
    const tlist* p = e->value.listval;
    const std::int32_t kind = to_int(p->value);
    p = p->next;
    tmainitem item;
    switch (kind) {
      case mcs_Build:
      // Build and upgrade lines are stored alike, as i_building with a kind and a position; the
      // code from the script is not kept.
      case mcs_Upgrade: item.itemtype = i_building; break;
      case mcs_Tech: item.itemtype = i_research; break;
      case mcs_Veh: item.itemtype = i_vehicle; break;
      case mcs_Fort: item.itemtype = i_turret; break;
      case mcs_Fort_Upgrade: item.itemtype = i_turret_upg; break;
      case mcs_Mat: item.itemtype = i_material; break;
      case mcs_Blank: item.itemtype = i_blank; break;
      default: return;
    }
    // The line joins the list before its values are read. If a value is absent or out of range the
    // line stays with its remaining fields at their defaults: [mcs_Build, 300] adds a building
    // line, then ends the reading because 300 is above 255.
    r->mainlist.push_back(item);
    tmainitem& line = r->mainlist.back();
    // The next value, checked against its range; false ends the processing.
    auto next = [&p](std::int64_t lo, std::int64_t hi, std::int32_t& out) {
      // p is captured by reference, so each call moves on to the following value. A list that is
      // too short fails here in the same way as a value out of range.
      if (p == nullptr) return false;
      const std::int32_t v = to_int(p->value);
      p = p->next;
      if (v < lo || v > hi) return false;
      out = v;
      return true;
    };
    std::int32_t a = 0, b = 0;
    switch (line.itemtype) {
      case i_building:
        if (!next(0, 255, a)) return;
        line.kind = std::uint8_t(a);
        if (!next(-32768, 32767, b)) return;
        line.pos = std::int16_t(b);
        break;
      case i_research:
        if (!next(-32768, 32767, a)) return;
        line.tech = std::int16_t(a);
        break;
      case i_vehicle:
        if (!next(INT32_MIN, INT32_MAX, a)) return;
        line.vehg = a;
        if (!next(-32768, 32767, b)) return;
        line.num = std::int16_t(b);
        break;
      case i_turret:
      case i_turret_upg:
        if (!next(INT32_MIN, INT32_MAX, a)) return;
        line.deft = a;
        if (!next(-32768, 32767, b)) return;
        line.pos = std::int16_t(b);
        break;
      case i_material:
        if (!next(INT32_MIN, INT32_MAX, a)) return;
        line.amount = a;
        break;
      case i_blank:
        // The number is optional for a blank line. When given it counts the line itself, so 3 is
        // stored as 2 extra lines.
        if (p == nullptr) break;
        if (!next(INT32_MIN, INT32_MAX, a)) return;
        line.extralines = a - 1;
        break;
      default: break;
    }
  }
}

std::int32_t McSkirmishVehGroup(std::int32_t slot, std::int32_t num, const tlist* chassis, const tlist* engines,
                                const tlist* controls, const tlist* weapons, std::int32_t parkingarea) {
  TMcSkirmish& r = record(slot);
  // Number 0 means a new group: the first one not enabled is taken, counting from 1. When all are
  // in use the result is 0.
  if (num == 0) {
    for (std::int32_t g = 1; g <= maxvehgroup && num == 0; ++g)
      if (!r.vehgroup[g].enabled) num = g;
    if (num == 0) return 0;
  }
  if (num < 1 || num > maxvehgroup) return 0;
  tvehgroup& g = r.vehgroup[num];
  // One empty list is enough to switch the group off, since no vehicle could match it. The old
  // lists stay in place until the group is filled again or the record is destroyed.
  if (chassis == nullptr || engines == nullptr || controls == nullptr || weapons == nullptr) {
    g.enabled = false;
    return 0;
  }
  copy_plist(chassis, g.chassis);
  copy_plist(engines, g.engine);
  copy_plist(controls, g.control);
  copy_plist(weapons, g.weapon);
  // Reset first, so that a negative area leaves the group without parking instead of keeping the
  // previous one. The group's vehicle numbers are not touched by a change.
  g.parking = tareadef{};
  if (parkingarea >= 0) {
    g.parking.typ = areadef_area;
    g.parking.ar = parkingarea;
  }
  // Enabling comes last, and from here on group_fits can match the group and the search above no
  // longer counts it as free.
  g.enabled = true;
  return num;
}

std::int32_t McSkirmishFortification(std::int32_t slot, std::int32_t num, const tlist* kinds,
                                     const tlist* weapons) {
  TMcSkirmish& r = record(slot);
  if (num == 0) {
    // An entry is free as long as it has no kind list. There is no enabled flag as there is for
    // vehicle groups.
    for (std::int32_t d = 1; d <= maxdeftur && num == 0; ++d)
      if (r.deftur[d].kind == nullptr) num = d;
    if (num == 0) return 0;
  }
  if (num < 1 || num > maxdeftur) return 0;
  copy_plist(kinds, r.deftur[num].kind);
  copy_plist(weapons, r.deftur[num].weapon);
  return num;
}

void McSkirmishParking(std::int32_t slot, std::int32_t vehicle, bool include) {
  TMcSkirmish& r = record(slot);
  // The set is keyed by vehicle number, and the number is not checked against the map. Vehicles
  // that join a group on leaving their factory are put in the same set, so excluding one undoes
  // that.
  if (include) incl_sezn(vehicle, r.park);
  else excl_sezn(vehicle, r.park);
}

void McSkirmishMainParking(std::int32_t slot, std::int32_t area) {
  TMcSkirmish& r = record(slot);
  // Starts from an empty definition, so a negative area clears the main parking.
  r.parking = tareadef{};
  if (area >= 0) {
    r.parking.typ = areadef_area;
    r.parking.ar = area;
  }
}

// Called with a unit whose task is to be given up. If the task is of kind 's', its target hex is
// noted in the kCratesUnr list and taken out of lists 1 to kCratesDet, and ActualizeCrates does
// not put a visible crate back while the hex is in that list.
void McSkirmish_expire(std::int32_t slot, TKQUnit& unit) {
  tmc& c = slot_at(slot);
  ZARN_ASSERT(c.typ == mc_skirmish, kModule);
  if (c.ski == nullptr || unit.ukol == nullptr || unit.ukol->druh != 's') return;
  const std::int32_t key = crate_key(unit.ukol->cilxs, unit.ukol->cilys);
  incl_sezn(key, c.ski->crates[kCratesUnr]);
  for (std::int32_t l = 1; l <= kCratesDet; ++l) excl_sezn(key, c.ski->crates[l]);
}

// ---- Units ---------------------------------------------------------------------------------------

std::int32_t InitUnits(SkirmishRun& run) {
  // Sorts the commander's units into the run's category lists and derives the side and nation from
  // them. The result is the side, or 0 when no usable unit has one, which makes McSkirmish end the
  // run.
  const tmc& c = slot_at(run.slot);
  for (tsezn& l : run.tmp_units) empty_sezn(l);
  std::int32_t side = 0, nation = 0;
  for (std::int32_t i = 0; c.units && i < c.nunits; ++i) {
    const TKQUnit* u = world::unit_by_number((*c.units)[std::size_t(i)]);
    if (u == nullptr) continue;
    std::int32_t cat = 0;
    if (world::as_vehicle(u) != nullptr) {
      // A vehicle that is not ready is left out of this run altogether, so no job can be given to
      // it; it is looked at again on the next run.
      if (!world::unit_ready(*u)) continue;
      if (is_crane(*u)) cat = 1;
      else if (is_cargo_vehicle(*u)) cat = 2;
    } else if (world::as_human(u) != nullptr) {
      const std::uint8_t ct = world::get_class_type(*u);
      // Apemen have a category of their own. Classes 1 to 4 share the next one, and humans of
      // other classes keep category 0 and are skipped.
      if (ct == world::classtype_apeman) cat = 3;
      else if (ct >= 1 && ct <= 4) cat = 4;
    }
    if (cat == 0) continue;
    additem(run.tmp_units[cat], u->cislo);
    // The first value that is not 0 wins, and side and nation are searched for independently.
    // Units without a category never get this far, so they do not influence either.
    if (side == 0 && u->strana != 0) side = u->strana;
    if (nation == 0 && u->narod != 0) nation = u->narod;
  }
  // Without a side the record keeps the one it had, which McSkirmish_zaeviduj_vozidlo still
  // compares with new vehicles.
  if (side != 0) {
    run.r->side = std::int16_t(side);
    run.r->nation = std::int16_t(nation);
  }
  return side;
}

// ---- Crates and groups -----------------------------------------------------------------------

void ActualizeCrates(SkirmishRun& run) {
  // Brings the remembered crate hexes up to date in two passes: the first corrects entries on
  // hexes the side sees now, the second adds crates that are seen, predicted or detected. Hexes
  // out of sight keep what was last known about them.
  TMcSkirmish& r = *run.r;
  if (r.side < 0 || r.side > 8) return;
  const std::int32_t fog = world::side_fog[r.side];
  if (fog < 0 || fog > 8) return;
  auto seen = [&](std::int32_t x, std::int32_t y) {
    return world::valid_hex(x, y) && world::hexes[y][x].jakvidet[std::size_t(fog)] > 0;
  };
  const CrateHexIndex on_map;
  for (std::int32_t l = 1; l <= kCratesDet; ++l) {
    // The number of a list is also the stav1 value expected of its crates, except for the
    // kCratesDet list, where 14 is expected.
    const std::int32_t number = l == kCratesDet ? 14 : l;
    tsezn& list = r.crates[l];
    // Goes from the end down because entries are excluded by index on the way. The test inside
    // keeps the index within the list if it has become shorter.
    for (std::int32_t i = list.n; i >= 1; --i) {
      if (i > list.n) continue;
      const std::int32_t key = list.items[i];
      // Undoes the key's packing of y * 1024 + x: key 5125 is x 5, y 5.
      const std::int32_t x = key % 1024, y = key / 1024;
      if (!seen(x, y)) continue;
      const TKQUnit* crate = on_map.at(key);
      if (crate == nullptr) {
        excl_sezn_index(i, list);
      } else if (crate->stav1 != number) {
        // The crate on this hex is of another sort than remembered, so the key moves to the list
        // that fits it.
        excl_sezn_index(i, list);
        incl_sezn(key, r.crates[crate_list_of(crate->stav1)]);
      }
    }
  }
  const bool predicted = researched(r.side, world::tech_MatPred);
  const bool detected = researched(r.side, world::tech_MatDet);
  // Built only now, because it indexes the lists as the first pass left them. Changes in the
  // second pass go through it, which keeps index and lists in step.
  CrateListIndex lists(r.crates);
  for (world::tjednabedna* p = world::seznam_beden; p != nullptr; p = p->next) {
    const TKQUnit* crate = p->obj;
    if (crate == nullptr) continue;
    const std::int32_t key = crate_key(crate->xs, crate->ys);
    // A crate the side sees leaves the kCratesDet list and enters the list of its own sort, unless
    // its hex is marked in kCratesUnr.
    if (crate->kdokolikvidi[fog] != 0) {
      lists.exclude(key, kCratesDet);
      if (!lists.in(key, kCratesUnr)) lists.include(key, std::size_t(crate_list_of(crate->stav1)));
      continue;
    }
    // A crate out of sight is noted in two cases: with tech_MatPred in any state, with tech_MatDet
    // only once it is placed.
    if (!(predicted || (crate->placed && detected))) continue;
    if (simulation::tick >= crate->stav2 + world::Materialization_Delay + 30) continue;
    // A hex already in some list is left there, so a crate seen earlier is not demoted and one in
    // kCratesUnr is not brought back.
    if (!lists.in_any(key)) lists.include(key, kCratesDet);
  }
}

void ActualizeVehGroups(SkirmishRun& run) {
  for (tvehgroup& g : run.r->vehgroup) {
    if (!g.enabled) continue;
    // Walks down so that excluding an entry does not shift those still to be checked. Vehicles
    // that no longer exist or are off the map leave the group, which lowers its count and lets new
    // vehicles fill the place.
    for (std::int32_t i = g.vehnumbers.n; i >= 1; --i) {
      const TKQUnit* u = world::unit_by_number(g.vehnumbers.items[i]);
      if (u == nullptr || !u->placed) excl_sezn_index(i, g.vehnumbers);
    }
  }
}

// ---- The run --------------------------------------------------------------------------------

void McSkirmish(std::int32_t slot) {
  tmc& c = slot_at(slot);
  if (c.ski == nullptr) return;
  TMcSkirmish& r = *c.ski;
  // The calls in between only count. The run happens when the counter reaches skirmish_pomalost,
  // and the counter starts again even if the run then ends for lack of units.
  if (++r.internal < skirmish_pomalost) return;
  r.internal = 0;
  auto run = std::make_unique<SkirmishRun>();
  run->slot = slot;
  run->r = &r;
  // InitUnits also sets r.side, which the research test, the crate update and the later steps use,
  // so it has to come first.
  if (InitUnits(*run) == 0) return;
  run->opicaci_delnici = researched(r.side, world::tech_ApePsych);
  // Remembered before the steps run, so that the comparison at the end finds a change of the flag.
  const bool before = r.nejsoubedny;
  ActualizeCrates(*run);
  ActualizeVehGroups(*run);
  InitJobs(*run);
  LookMainList(*run);
  ShakeJobs(*run);
  Proportion(*run);
  Delegate(*run);
  Tasking(*run);
  // The script hears of a change, not of a state that lasts. When the need ends the event carries
  // 0; when it begins it carries doporuceny. Without such a value no event is sent and the flag is
  // cleared, so a later run can still announce the need.
  if (r.nejsoubedny != before) {
    const std::int32_t id = r.id;
    if (before) world::events::VELM_event2(world::events::SE_McSNeedCrates, id, 0);
    else if (run->doporuceny != 0) world::events::VELM_event2(world::events::SE_McSNeedCrates, id, run->doporuceny);
    else r.nejsoubedny = false;
  }
}

void DestroyMcSkirmish(std::int32_t slot) {
  tmc& c = slot_at(slot);
  delete c.ski;
  // McSkirmish and the vehicle registration test this pointer, so clearing it makes them pass over
  // the slot.
  c.ski = nullptr;
}

// ---- Vehicles leaving their factory ------------------------------------------------------------

namespace {

// All four parts must match: one that is not in the group's list rules the vehicle out, and a
// group that is switched off matches nothing.
bool group_fits(const tvehgroup& g, const TKQVehicle& v) {
  return g.enabled && is_in_plist(v.podvozek, g.chassis) && is_in_plist(v.motor, g.engine) &&
         is_in_plist(v.controler, g.control) && is_in_plist(v.zbran, g.weapon);
}

}  // namespace

// Assigns a new vehicle to a skirmish commander of its side and to one of its groups. The
// commander whose depot is nearest is chosen first, and only its groups are tried; if none fits,
// the vehicle is not registered and no event is raised.
void McSkirmish_zaeviduj_vozidlo(TKQVehicle& vehicle) {
  std::int32_t best = -1, best_d = 0;
  for (std::int32_t s = 0; s < nmc; ++s) {
    const tmc& c = mc[std::size_t(s)];
    if (c.typ != mc_skirmish || c.ski == nullptr || c.ski->side != vehicle.strana) continue;
    const TKQUnit* depot = c.ski->depot != 0 ? world::unit_by_number(c.ski->depot) : nullptr;
    // A commander without a depot counts as 1000 away, so one with a nearer depot is preferred,
    // yet it can still be chosen when it is alone.
    const std::int32_t d = depot != nullptr ? world::vzdalenost(depot->xs, depot->ys, vehicle.xs, vehicle.ys) : 1000;
    // The comparison is strict, so at equal distance the commander in the lower slot keeps the
    // vehicle.
    if (best < 0 || d < best_d) {
      best = s;
      best_d = d;
    }
  }
  if (best < 0) return;
  TMcSkirmish& r = *mc[std::size_t(best)].ski;
  std::int32_t group = 0;
  for (const tmainitem& line : r.mainlist) {
    if (line.itemtype != i_vehicle || line.vehg < 1 || line.vehg > maxvehgroup) continue;
    const tvehgroup& g = r.vehgroup[line.vehg];
    // Strategy lines are tried in order, and the first one whose group fits and is still short
    // gets the vehicle: with num 3 and two vehicles in the group it matches, with three it does
    // not.
    if (g.vehnumbers.n < line.num && group_fits(g, vehicle)) {
      group = line.vehg;
      break;
    }
  }
  // With no line short of vehicles, the first fitting group takes it regardless of how many it
  // has.
  for (std::int32_t g = 1; g <= maxvehgroup && group == 0; ++g)
    if (group_fits(r.vehgroup[g], vehicle)) group = g;
  if (group == 0) return;
  tvehgroup& g = r.vehgroup[group];
  // Registered before the event, so the count sent to the script already includes this vehicle. It
  // also joins the parking set, from which McSkirmishParking can take it out.
  incl_sezn(vehicle.cislo, g.vehnumbers);
  incl_sezn(vehicle.cislo, r.park);
  world::events::VELM_eventArray(world::events::SE_McSVehicleAdded, {vehicle.cislo, r.id, group, g.vehnumbers.n});
}

// ---- Script built-ins ----------------------------------------------------------------------------

namespace {

// Reads the creator's options in order, passing each to `take` (key,
// value); one that is not [mcs_PosList, list], [mcs_Strategy, list] or
// [mcs_Parking, area] raises the format error.
template <class Take>
void read_skirmish_options(const tlist* options, Take take) {
  // builtin_McSkirmish calls this twice, first to check and then to apply. The shape of each
  // option is tested before take sees it, so an option list that passed the first time passes the
  // second.
  const char* format_error = "McSkirmish options list format error.";
  for (const tlist* p = options; p != nullptr; p = p->next) {
    if (p->value.typ != vk_list || p->value.listval == nullptr || p->value.listval->next == nullptr)
      throw foundation::Exception(format_error);
    const tlist* e = p->value.listval;
    const tvalue& value = e->next->value;
    const std::int32_t key = to_int(e->value);
    switch (key) {
      case mcs_PosList:
      case mcs_Strategy:
        if (value.typ != vk_list) throw foundation::Exception(format_error);
        break;
      case mcs_Parking: break;
      default: throw foundation::Exception(format_error);
    }
    take(key, value);
  }
}

}  // namespace

std::int32_t builtin_McSkirmish(std::int32_t priority, const tlist* units, const tlist* options) {
  // A priority out of range is refused here, not wrapped, and the cast to a byte further down is
  // then exact.
  if (priority < -128 || priority > 127) world::range_check_failed(priority, -128, 127);
  // A value out of range or a malformed option stops the call before a slot
  // or a unit is taken.
  check_unit_numbers(units);
  read_skirmish_options(options, [](std::int32_t key, const tvalue& value) {
    if (key == mcs_PosList) check_skirmish_positions(value.listval);
  });
  const std::int32_t id = get_new_mc_id();
  if (id < 0) throw foundation::Exception("Mc error!");
  const std::int32_t slot = id & 255;
  tmc& c = mc[std::size_t(slot)];
  c.id = id;
  c.typ = mc_skirmish;
  c.prior = std::int8_t(priority);
  // Slot fields come first, then the units, then the record, and the options last because their
  // setters need the record.
  make_units(slot, units, false);
  StartMcSkirmish(slot);
  read_skirmish_options(options, [slot](std::int32_t key, const tvalue& value) {
    switch (key) {
      case mcs_PosList: McSkirmishPosList(slot, value.listval); break;
      case mcs_Strategy: McSkirmishStrategy(slot, value.listval); break;
      case mcs_Parking: McSkirmishMainParking(slot, to_int(value)); break;
    }
  });
  return id;
}

namespace {

std::int32_t config_slot(std::int32_t id) {
  // The id must be alive before its slot is looked at. The test for a record lets the callers
  // dereference ski directly.
  if (!exist_mc(id) || mc[std::size_t(id & 255)].typ != mc_skirmish || mc[std::size_t(id & 255)].ski == nullptr)
    throw foundation::Exception("McSkirmish config: macro not found.");
  return id & 255;
}

}  // namespace

void builtin_McSSetPosList(std::int32_t id, const tlist* list) { McSkirmishPosList(config_slot(id), list); }
void builtin_McSSetStrategy(std::int32_t id, const tlist* list) { McSkirmishStrategy(config_slot(id), list); }

std::int32_t builtin_McSAddVehicles(std::int32_t id, const tlist* chassis, const tlist* engines,
                                    const tlist* controls, const tlist* weapons, std::int32_t parkingarea) {
  return McSkirmishVehGroup(config_slot(id), 0, chassis, engines, controls, weapons, parkingarea);
}

std::int32_t builtin_McSChangeVehicles(std::int32_t id, std::int32_t group, const tlist* chassis,
                                       const tlist* engines, const tlist* controls, const tlist* weapons,
                                       std::int32_t parkingarea) {
  const std::int32_t slot = config_slot(id);
  // 0 must not reach McSkirmishVehGroup, where it would mean a new group. The id is resolved
  // before this test, so an unknown commander throws even when the group is invalid.
  if (group < 1) return 0;
  return McSkirmishVehGroup(slot, group, chassis, engines, controls, weapons, parkingarea);
}

std::int32_t builtin_McSAddFortification(std::int32_t id, const tlist* kinds, const tlist* weapons) {
  return McSkirmishFortification(config_slot(id), 0, kinds, weapons);
}

std::int32_t builtin_McSChangeFortification(std::int32_t id, std::int32_t num, const tlist* kinds,
                                            const tlist* weapons) {
  const std::int32_t slot = config_slot(id);
  // Refuses 0 for the same reason as with vehicle groups: it would take a free entry instead of
  // changing one.
  if (num < 1) return 0;
  return McSkirmishFortification(slot, num, kinds, weapons);
}

void builtin_McSParking(std::int32_t id, const tlist* vehicles, bool include) {
  // Resolved once before the loop, so a bad id throws even for an empty vehicle list.
  const std::int32_t slot = config_slot(id);
  for (const tlist* p = vehicles; p != nullptr; p = p->next) McSkirmishParking(slot, to_int(p->value), include);
}

std::vector<std::int32_t> builtin_McSGetVehList(std::int32_t id, std::int32_t group) {
  const TMcSkirmish& r = *mc[std::size_t(config_slot(id))].ski;
  std::vector<std::int32_t> out;
  // An unknown group gives an empty result, the same as a group without vehicles.
  if (group < 1 || group > maxvehgroup) return out;
  const tsezn& l = r.vehgroup[group].vehnumbers;
  for (std::int32_t i = 1; i <= l.n; ++i) out.push_back(l.items[i]);
  return out;
}

}  // namespace ai
