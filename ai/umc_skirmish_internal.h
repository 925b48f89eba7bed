// The skirmish commander's shared helpers, for its files umc_skirmish*.cpp
// (the commander is ai/umc_skirmish.h).  Internal to those files.
#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "ai/umc_crate_index.h"
#include "ai/umc_skirmish.h"
#include "ai/umcskirmish.h"
#include "foundation/exception.h"
#include "foundation/usaveloadutils.h"
#include "world/uscript_events.h"
#include "simulation/gameengine.h"
#include "simulation/umikrotasks.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/uareasel.h"
#include "world/ubases.h"
#include "world/ucargo.h"
#include "world/uchecks.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_vehicles.h"
#include "world/ugameinit_weapons.h"
#include "world/ulookups.h"
#include "world/umikrodata.h"
#include "world/upower.h"
#include "world/upredicates.h"
#include "world/ushapes.h"

namespace ai {

using world::TKQBuilding;
using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;
using world::tcost;

namespace mcs {


inline constexpr const char* kModule = "McSkirmish";
inline constexpr bool ignoreerrors = false;

inline constexpr std::int32_t kw_TASKS = 27, kw_END_OF_TASKS = 28, kw_VEHICLE = 43, kw_NATION = 44, kw_BASE = 104,
                       kw_CRATE = 139, kw_TURRET_WEAPON = 145, kw_LINES = 159, kw_CRATERS = 187;

// Lists 1 to 5 take crates by amount and list 6 takes the other amounts, as crate_list_of decides.
// hledej_bedny reads lists 1 to 6, so a crate held in list 7 alone gives nobody a collecting
// target.
inline constexpr std::int32_t kCratesDet = 6, kCratesUnr = 7;

// Slots count from 0 to kMcSlots - 1. The check comes before the index is turned into size_t,
// where a negative slot would become a huge one.
inline tmc& slot_at(std::int32_t slot) {
  if (slot < 0 || slot >= kMcSlots) world::range_check_failed(slot, 0, kMcSlots - 1);
  return mc[std::size_t(slot)];
}

// The returned reference points into the slot's own record, so changes made through it are the
// commander's lasting state. A slot of the right type but without a record throws, so callers need
// no null test.
inline TMcSkirmish& record(std::int32_t slot) {
  tmc& c = slot_at(slot);
  ZARN_ASSERT(c.typ == mc_skirmish, kModule);
  if (c.ski == nullptr) throw foundation::Exception("McSkirmish: the commander has no record");
  return *c.ski;
}

// Gives -1 for a unit that is not a building. That matches neither the depot nor the laboratory
// kinds below, so the result can go straight into those tests.
inline std::int32_t kind_of(const TKQUnit* u) {
  const TKQBuilding* b = world::as_building(u);
  return b != nullptr ? world::building_kind(b->druh) : -1;
}
inline bool is_depot_kind(std::int32_t k) { return k == 0 || k == 1 || k == 35; }
inline bool is_lab_kind(std::int32_t k) { return k >= 6 && k <= 8; }
inline bool is_ape_tech(std::int32_t t) { return t == 2 || t == 3 || t == 4 || t == 11; }

// Type 0 marks an empty extension place. It turns into -1 without a lookup, so an empty place
// never equals a real kind.
inline std::int32_t extension_kind(std::uint8_t druh) { return druh != 0 ? world::building_kind(druh) : -1; }
inline bool has_specialisation(const TKQBuilding& b, std::int32_t kind) {
  return extension_kind(b.druh1) == kind || extension_kind(b.druh2) == kind;
}
// The building is of the kind, or a laboratory with that specialisation.
inline bool is_of_kind(const TKQBuilding& b, std::int32_t kind) {
  // A laboratory of kind 7 with an extension of kind 10 therefore answers yes to both 7 and 10.
  // The extensions of other buildings are not considered.
  const std::int32_t k = kind_of(&b);
  return k == kind || (is_lab_kind(k) && has_specialisation(b, kind));
}

inline bool researched(std::int32_t side, std::int32_t t) { return world::side_has_tech(side, t); }

inline std::uint8_t class_type(const TKQUnit& u) { return world::as_human(&u) ? world::get_class_type(u) : 0; }
inline std::uint8_t human_class(const TKQUnit& u) { return world::as_human(&u) ? world::get_class(u) : 0; }
// `which` is one of the sk_ constants below, 1 to 4, and is not checked. Units that are not people
// have skill 0.
inline std::int32_t skill(const TKQUnit& u, int which) {
  const TKQHuman* h = world::as_human(&u);
  return h != nullptr ? h->skills[which] : 0;
}
inline constexpr int sk_combat = 1, sk_engineering = 2, sk_mechanical = 3, sk_scientific = 4;

// Null for vehicles and buildings as well as for people standing outside, so a null result does
// not prove that the unit is a person.
inline TKQUnit* inside_of(const TKQUnit& u) {
  const TKQHuman* h = world::as_human(&u);
  return h != nullptr ? h->jeuvnitr.get() : nullptr;
}

// The hex a unit stands on: a person inside stands on its container's hex.
inline void position(const TKQUnit& u, std::int32_t& x, std::int32_t& y) {
  // One level is followed: the container's own xs and ys are used as they are, even if it is
  // itself inside something.
  const TKQUnit* at = inside_of(u) != nullptr ? inside_of(u) : &u;
  x = at->xs;
  y = at->ys;
}
// Both ends go through position(), so a person in a building is measured from the building's hex
// and two people in the same building are at the same place.
inline std::int32_t distance(const TKQUnit& a, const TKQUnit& b) {
  std::int32_t ax, ay, bx, by;
  position(a, ax, ay);
  position(b, bx, by);
  return world::vzdalenost(ax, ay, bx, by);
}
inline std::int32_t distance(const TKQUnit& a, std::int32_t x, std::int32_t y) {
  std::int32_t ax, ay;
  position(a, ax, ay);
  return world::vzdalenost(ax, ay, x, y);
}

// The vehicle test comes first because other units can carry weapons too. Both nations' crane
// weapons count.
inline bool is_crane(const TKQUnit& u) {
  if (world::as_vehicle(&u) == nullptr) return false;
  const std::int32_t w = world::unit_base_weapon(u);
  return w == world::us_crane || w == world::ru_crane;
}
inline bool is_cargo_vehicle(const TKQUnit& u) {
  const TKQVehicle* v = world::as_vehicle(&u);
  return v != nullptr && world::IsWeaponCargo(v->zbran);
}

// Throws on an unknown type instead of returning null, so callers may read fields from the result
// directly.
inline const world::tdefbuilding& definition(std::int32_t druh) {
  const world::tdefbuilding* d = world::building_def(druh);
  if (d == nullptr) throw foundation::Exception("McSkirmish: no building type " + std::to_string(druh));
  return *d;
}

// The base type of a building type: followed down `upgraded_from` for the nation.
inline std::int32_t base_type(std::int32_t type, std::int32_t nation) {
  // upgraded_from holds a kind, not a type, so each step looks up the type of that kind for the
  // nation. A negative value marks the first stage. If the nation lacks an earlier stage, the
  // lookup's non-positive answer ends the loop and is returned, so callers must expect it. The
  // step limit turns a circular definition into an exception instead of a hang.
  for (std::int32_t steps = 0; type > 0; ++steps) {
    const std::int32_t from = definition(type).upgraded_from;
    if (from < 0) break;
    if (steps > 40) throw foundation::Exception("McSkirmish: the upgrades of building type " + std::to_string(type) +
                                                " form a loop");
    type = world::try_find_building(from, nation);
  }
  return type;
}

// Replaces the unit's present tasks, while append_task adds one after them. Both set only the
// kind; the caller fills in the target through the returned reference.
inline simulation::tukol& replace_task(TKQUnit& u, char kind) {
  simulation::tukol* t = simulation::nahrad_ukoly_novym(&u, false);
  t->druh = kind;
  return *t;
}
inline simulation::tukol& append_task(TKQUnit& u, char kind) {
  simulation::tukol* t = simulation::pridej_dalsi_ukol(&u, false);
  t->druh = kind;
  return *t;
}
inline void drop_tasks(TKQUnit& u) { simulation::destroy_unit_tasks(&u); }

// The area travels in param2. The hex and the target object are cleared so that the task does not
// keep an older target beside the area.
inline void set_move_to_area(simulation::tukol& t, std::int32_t area) {
  t.cilxs = 0;
  t.cilys = 0;
  t.cilobj = nullptr;
  t.param2 = area;
}

// Guards the narrowing: without the check 40000 would silently turn into -25536.
inline std::int16_t checked16(std::int32_t v) {
  if (v < -32768 || v > 32767) world::range_check_failed(v, -32768, 32767);
  return std::int16_t(v);
}

// Packs a hex into one number, which hledej_bedny takes apart with % 1024 and / 1024. This needs x
// from 0 to 1023 and y not negative: x 5, y 3 gives 3077, and back 3077 % 1024 = 5 and 3077 / 1024
// = 3.
inline std::int32_t crate_key(std::int32_t x, std::int32_t y) { return x + 1024 * y; }

// Amount 4 goes to list 4; amounts 0 and 9 both go to list 6.
inline std::int32_t crate_list_of(std::int32_t amount) { return amount >= 1 && amount <= 5 ? amount : kCratesDet; }

// Jobs are numbered from 1, which leaves 0 free to mean "no job" in get_free_job. The place is
// reset first because it may still hold a job of an earlier pass. The capacity is cut to fit a
// byte, so 300 becomes 255. Callers test for room beforehand, since a full table trips the
// assertion. The returned pointer leads into run.jobs and is stale once ShakeJobs has moved the
// entries.
inline tjob* add_job(SkirmishRun& run, std::uint8_t type, TKQUnit* owner, std::int32_t capacity) {
  ZARN_ASSERT(run.njobs < maxjobs, kModule);
  if (run.njobs >= maxjobs) return nullptr;
  tjob& j = run.jobs[++run.njobs];
  j = tjob{};
  j.jobtype = type;
  j.owner = owner;
  j.status = js_free;
  j.maxpeople = std::uint8_t(std::clamp(capacity, 0, 255));
  return &j;
}

inline void MainListError(const SkirmishRun& run, const std::string& text) {
  if (ignoreerrors) return;
  const std::string message = "McSkirmish: Mainlist line " + std::to_string(run.linenum) + ": " + text;
  world::consistency_failure(message.c_str(), kModule, __LINE__);
}

// There is no floor at zero. A line that cannot be paid for still lowers the stock, possibly below
// zero, and so keeps later lines from spending what it is waiting for.
inline void odecti(SkirmishRun& run, const tcost& price) {
  for (int i = 1; i <= 3; ++i) run.zasoby[i] -= price[i];
}

// The job is taken by a line: it is open with the priority of line `linenum`.
inline void take(tjob& j, const tmainitem& line, std::int32_t linenum) {
  // The job keeps the address of the line, so the main list must not be changed or reallocated
  // while jobs refer to it.
  j.destitem = &line;
  j.priority = magnitude(linenum);
  j.status = js_open;
}

// The part (1 chassis, 2 engine, 3 control, 4 weapon) may be made by the
// factory for the side.
inline bool vyrobitelne(const SkirmishRun& run, const TKQBuilding& factory, int part, std::int32_t number) {
  // Each case tests the number against its table before indexing it, so a wrong number in the
  // commander's lists means "cannot be made" and not a read outside the table.
  std::int32_t tech = 0, produced_in = -1;
  auto& dv = world::defvehicles;
  switch (part) {
    case 1:
      if (!decltype(dv.chassis)::in_range(number)) return false;
      tech = dv.chassis[number].tech;
      produced_in = dv.chassis[number].produced_in;
      break;
    case 2:
      if (!decltype(dv.engines)::in_range(number)) return false;
      tech = dv.engines[number].tech;
      produced_in = dv.engines[number].produced_in;
      break;
    case 3:
      if (!decltype(dv.controls)::in_range(number)) return false;
      tech = dv.controls[number].tech;
      produced_in = dv.controls[number].produced_in;
      break;
    default:
      if (!decltype(dv.weapons)::in_range(number)) return false;
      tech = dv.weapons[number].tech;
      produced_in = dv.weapons[number].produced_in;
      break;
  }
  // Technology 0 means that no research is needed. The factory must also have the extension that
  // the part is produced in.
  if (tech != 0 && !researched(run.r->side, tech)) return false;
  return world::has_extension(factory, produced_in);
}

// Looks only at whether the base has a source of materials 2 and 3, flags that InitJobs sets from
// buildings of kind 29 and 30. Whether the stock is large enough is left to problem().
inline bool price_passes(const SkirmishRun& run, const tcost& price) {
  return (price[2] <= 0 || run.mame_oil) && (price[3] <= 0 || run.mame_vev);
}

// The walk of fact_ready over the lists, weapon outermost and control
// innermost; `test` answers for one combination.  The step counter grows
// whenever a walk moves on, also past its last element.
template <class Test>
std::int32_t walk_parts(const tlist* weapons, const tlist* chassis, const tlist* engines, const tlist* controls,
                        Test test) {
  // The step tells how far down the preferences a combination stands, smaller being better. With
  // one weapon, one chassis, two engines and two controls, the first engine's combinations are
  // steps 0 and 1 and the second engine starts at step 3, since leaving the control list and
  // moving to the next engine each add one. If one of the lists is empty there is no combination
  // and the result is -1.
  std::int32_t step = 0;
  for (const tlist* w = weapons; w != nullptr; w = w->next, ++step)
    for (const tlist* c = chassis; c != nullptr; c = c->next, ++step)
      for (const tlist* e = engines; e != nullptr; e = e->next, ++step)
        for (const tlist* k = controls; k != nullptr; k = k->next, ++step)
          if (test(to_int(c->value), to_int(e->value), to_int(k->value), to_int(w->value))) return step;
  return -1;
}

// A one-element list of 0, for the walk over the weapons alone.
inline const tlist* zero_list() {
  // Static, so the pointer stays valid after the return, and all callers share the one constant
  // element.
  static const tlist zero = [] {
    tlist z;
    z.value.typ = vk_int;
    return z;
  }();
  return &zero;
}

}  // namespace mcs

}  // namespace ai
