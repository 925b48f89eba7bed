/*
 * Turns a slot's build and research lists into tasks and drives each task one step per tick.
 * McBase derives the tasks when the list is empty, passes each to work_build or work_research, and
 * unlinks those that report true. A task remembers its people and its laboratory only by unit
 * number, so units are looked up again each tick and a lost one is replaced by the first free unit
 * of a fitting kind. A number standing in a task's `uns` is what marks a unit as busy, so a search
 * result must be stored there before the next search. Work that was dropped too early returns when
 * the list is next derived.
 */
#include "ai/umc_base.h"

#include <string>

#include "ai/umcdata.h"
#include "foundation/exception.h"
#include "foundation/usaveloadutils.h"
#include "world/uscript_events.h"
#include "simulation/gameengine.h"
#include "simulation/umikrotasks.h"
#include "world/u_map.h"
#include "world/ubases.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_tech.h"
#include "world/ulookups.h"
#include "world/upredicates.h"

namespace ai {

using world::TKQBuilding;
using world::TKQUnit;
using world::class_apeman_engineer;  // also builds and repairs
using world::class_engineer;
using world::class_scientist;
using world::lab_basic;

namespace {

tmc& slot_at(std::int32_t slot) {
  if (slot < 0 || slot >= kMcSlots) world::range_check_failed(slot, 0, kMcSlots - 1);
  return mc[std::size_t(slot)];
}

bool is_crane(const TKQUnit& u) {
  if (world::as_vehicle(&u) == nullptr) return false;
  const std::int32_t w = world::unit_base_weapon(u);
  return w == world::us_crane || w == world::ru_crane;
}

// Gives 0 for anything that is not a human, which matches none of the classes 2, 4 and 16 tested
// below, so vehicles and buildings drop out without a separate test.
std::uint8_t human_class(const TKQUnit& u) { return world::as_human(&u) != nullptr ? world::get_class(u) : 0; }

bool is_depot_kind(std::int32_t k) { return k == world::b_depot || k == world::b_warehouse || k == world::b_fort; }
bool is_lab_build(std::int32_t k) { return k >= 6 && k <= 15; }
bool is_specialisation(std::int32_t k) { return k >= 9 && k <= 15; }

std::int32_t kind_of(const TKQBuilding& b) { return world::building_kind(b.druh); }

// A laboratory extension's kind; -1 for none.
std::int32_t extension_kind(std::uint8_t druh) { return druh != 0 ? world::building_kind(druh) : -1; }

// An empty extension reads as -1, so it can never match a build kind of 0 or above.
bool has_specialisation(const TKQBuilding& b, std::int32_t kind) {
  return extension_kind(b.druh1) == kind || extension_kind(b.druh2) == kind;
}

const world::tdefbuilding& definition(std::int32_t druh) {
  const auto& all = world::defbuildings.buildings;
  if (druh < 0 || std::size_t(druh) >= all.size()) world::range_check_failed(druh, 0, std::int64_t(all.size()) - 1);
  return all[std::size_t(druh)];
}

// Technology numbers are 1-based. A 0, which marks "no prerequisite", must be filtered out before
// it gets here or it raises.
std::int32_t checked_tech(std::int32_t t) {
  if (t < 1 || t > world::maxtechs) world::range_check_failed(t, 1, world::maxtechs);
  return t;
}

bool researched(std::int32_t side, std::int32_t t) { return world::techs[checked_tech(t)][side].res; }
bool enabled(std::int32_t side, std::int32_t t) { return world::techs[checked_tech(t)][side].enab; }

TKQUnit* task_unit(std::int16_t number) { return number > 0 ? world::unit_by_number(number) : nullptr; }
// Also true for an empty place (number 0), so the callers fill vacant places and replace lost
// units with the same test.
bool missing_or_not_ready(std::int16_t number) {
  const TKQUnit* u = task_unit(number);
  return u == nullptr || !world::unit_ready(*u);
}

template <class Pred>
std::int32_t first_free(std::int32_t slot, Pred kind) {
  // The unit being replaced still stands in the task's `uns` during the search, so it counts as
  // busy and cannot be chosen as its own replacement.
  const tmc& c = mc[std::size_t(slot)];
  for (std::int32_t i = 0; c.units && i < c.nunits; ++i) {
    const std::int16_t n = (*c.units)[std::size_t(i)];
    const TKQUnit* u = task_unit(n);
    if (u != nullptr && kind(*u) && is_free(slot, n)) return n;
  }
  return 0;
}

simulation::tukol& replace_tasks(TKQUnit& u, char kind) {
  simulation::tukol* t = simulation::nahrad_ukoly_novym(&u, true);
  t->druh = kind;
  return *t;
}

void aim(std::int16_t number, char kind, TKQUnit& target) {
  // A number of 0 does nothing, which lets callers pass on a failed search unchecked; the place
  // stays 0 and is tried again in the next tick.
  if (TKQUnit* u = task_unit(number)) replace_tasks(*u, kind).cilobj = &target;
}

void send_builder(tmctask& t) {
  TKQUnit* u = task_unit(t.uns[1]);
  if (u == nullptr) return;
  // Written back into the task, so a build of kind 12 becomes a task of kind 6 and ends once the
  // plain laboratory stands. The build list still says 12, so the next derived task finds the
  // laboratory and orders the specialisation.
  if (is_lab_build(t.par[1])) t.par[1] = 6;  // a plain laboratory first
  simulation::tukol& k = replace_tasks(*u, 'B');
  k.cilxs = t.par[2];
  k.cilys = t.par[3];
  k.cilobj = nullptr;
  k.param1 = mc_base_site_type(t.par[1], u->narod);
  // Any facing other than -1 is used as given; for -1 a tick of 20 gives facing 2.
  k.param2 = t.par[4] == -1 ? simulation::tick % 6 : t.par[4];
}

// Whether the building on the site is the one the task builds.
bool builds_this(const TKQBuilding& b, std::int32_t kind) {
  // Besides the kind itself this accepts a building one upgrade below it, and any laboratory for
  // any laboratory kind, because specialisations are added to a laboratory that already stands.
  const std::int32_t k = kind_of(b);
  return k == kind || definition(b.druh).upgraded_to == kind || (world::is_lab_kind(k) && is_lab_build(kind));
}

// One build task; true when it is done with.
bool work_build(std::int32_t slot, tmctask& t, std::int32_t side) {
  const std::int32_t x = t.par[2], y = t.par[3];
  TKQUnit* there = world::unit_at(x, y);
  // An own person or vehicle on the hex counts as an empty site, since it may be the builder
  // itself. Another side's unit, or any building, goes on to the checks below.
  if (there == nullptr || (there->strana == side && world::as_building(there) == nullptr)) {
    // A builder still busy is left alone, so the order is not given anew each tick. One without a
    // task has finished or lost its order, and the task is dropped to be derived again.
    if (const TKQUnit* b = task_unit(t.uns[1]); b != nullptr && world::unit_ready(*b)) return b->ukol == nullptr;
    t.uns[1] = std::int16_t(get_builder(slot));
    send_builder(t);
    return false;
  }
  TKQBuilding* b = world::as_building(there);
  // Something else occupies the site, so the task ends rather than waiting for it.
  if (b == nullptr || !builds_this(*b, t.par[1])) return true;
  if (b->activity == world::act_build) {
    // Place 1 is included: a builder who is still ready keeps it and goes on, and only vacant or
    // lost places get a helper.
    for (int i = 1; i <= 8; ++i)
      if (missing_or_not_ready(t.uns[i])) {
        t.uns[i] = std::int16_t(get_help_builder(slot));
        aim(t.uns[i], 'h', *b);
      }
    return false;
  }
  if (b->health > 999) {
    const std::int32_t up = definition(b->druh).upgraded_to;
    if (up < 0) return true;
    // The task is kept after the order, so later ticks judge the result by what then stands on the
    // hex.
    if (up == t.par[1]) {
      replace_tasks(*b, 'b');
      return false;
    }
    const std::int32_t k = kind_of(*b);
    // Only laboratories of kind 6 or 7 lacking this extension are given the order; the wanted kind
    // travels in `param1`.
    if (is_specialisation(t.par[1]) && (k == 6 || k == 7) && !has_specialisation(*b, t.par[1])) {
      replace_tasks(*b, 'b').param1 = t.par[1];
      return false;
    }
    return true;
  }
  // Reached only by a building that is not under construction and has less than 1000 health, so it
  // needs repair.
  for (int i = 1; i <= 2; ++i)
    if (missing_or_not_ready(t.uns[i])) {
      t.uns[i] = std::int16_t(get_builder(slot));
      aim(t.uns[i], 'o', *b);
    }
  // Clearing these places frees the former helpers, because is_free looks at all eight places of a
  // task whatever its state.
  for (int i = 3; i <= 8; ++i) t.uns[i] = 0;
  return false;
}

// One research task; true when it is done with.
bool work_research(std::int32_t slot, tmctask& t, std::int32_t side) {
  // par[2] may be a prerequisite put there by an earlier tick. Once that is researched the task
  // ends, and the technology from the list comes back with the next derived list.
  if (researched(side, t.par[2]) || !enabled(side, t.par[2])) return true;
  if (TKQUnit* lab = task_unit(std::int16_t(t.par[1])); lab != nullptr && world::unit_ready(*lab)) {
    for (int i = 1; i <= 3; ++i)
      if (missing_or_not_ready(t.uns[i])) {
        t.uns[i] = std::int16_t(get_researcher(slot));
        aim(t.uns[i], 'e', *lab);
      }
    return false;
  }
  // The prerequisite replaces the technology before the laboratory is sought, because the two may
  // need different laboratory kinds.
  t.par[2] = mc_base_research_step(t.par[2], side);
  t.par[1] = get_lab(slot, world::deftechs[t.par[2]].lab);
  TKQUnit* lab = task_unit(std::int16_t(t.par[1]));
  // With no laboratory available the task is dropped instead of waiting. Otherwise it would keep
  // the list from emptying, and the builds that could provide one would not be derived.
  if (lab == nullptr) return true;
  simulation::tukol& k = replace_tasks(*lab, 'i');
  k.cilobj = nullptr;
  k.param1 = t.par[2];
  return false;
}

void done(std::int32_t id, std::int32_t state) {
  // The event goes out while the commander still exists. Callers must return at once, since the
  // slot is closed afterwards.
  world::events::VELM_event2(world::events::SE_McDone, id, state);
  close_mc(id);
}

}  // namespace

// ---- Rules ------------------------------------------------------------------------------

bool is_free(std::int32_t slot, std::int32_t unit) {
  if (unit <= 0 || world::unit_by_number(unit) == nullptr) return false;
  // Build and research tasks are searched alike, so a unit serves at most one of them at a time.
  // Readiness is not tested here.
  for (const tmctask* t = slot_at(slot).tasks; t != nullptr; t = t->nextt)
    for (int i = 1; i <= 8; ++i)
      if (t->uns[i] == unit) return false;
  return true;
}

bool is_builder(const TKQUnit& u) { return human_class(u) == class_engineer || is_crane(u); }

bool is_help_builder(const TKQUnit& u) {
  if (is_crane(u)) return true;
  if (world::as_human(&u) == nullptr) return false;
  const std::uint8_t ct = world::get_class_type(u);
  return (ct >= 1 && ct <= 4) || human_class(u) == class_apeman_engineer;
}

bool is_researcher(const TKQUnit& u) { return human_class(u) == class_scientist; }

std::int32_t get_builder(std::int32_t slot) { return first_free(slot, is_builder); }
std::int32_t get_help_builder(std::int32_t slot) { return first_free(slot, is_help_builder); }
std::int32_t get_researcher(std::int32_t slot) { return first_free(slot, is_researcher); }

std::int32_t get_lab(std::int32_t slot, std::int32_t lab) {
  for (const auto& build : slot_at(slot).builds) {
    // The hex is validated before the map is read. Walking the build list also means that a
    // laboratory standing elsewhere is never used.
    if (!is_lab_build(build[0]) || !world::valid_hex(build[1], build[2])) continue;
    const TKQBuilding* b = world::as_building(world::unit_at(build[1], build[2]));
    if (b == nullptr || !world::is_lab_kind(kind_of(*b))) continue;
    if (lab != lab_basic) {
      const world::tpool* pool = world::base_pool(b->base);
      if (pool == nullptr || pool->power.prodmax <= 0) continue;
    }
    if (b->ukol != nullptr || b->activity != 0) continue;
    if (lab == lab_basic || has_specialisation(*b, lab)) return b->cislo;
  }
  return 0;
}

tmctask* add_task(std::int32_t slot, std::uint8_t tt) {
  // Appending keeps the order of the lists, so earlier builds pick their people first. The task
  // belongs to the list until McBase unlinks and deletes it.
  tmctask** end = &slot_at(slot).tasks;
  while (*end != nullptr) end = &(*end)->nextt;
  *end = new tmctask;
  (*end)->tt = tt;
  return *end;
}

std::int32_t mc_base_research_step(std::int32_t tech, std::int32_t side) {
  std::int32_t t = checked_tech(tech);
  for (std::int32_t steps = 0;; ++steps) {
    // In a chain without a loop each pass reaches another technology, so more than maxtechs passes
    // prove a loop that would otherwise never end.
    if (steps > world::maxtechs)
      throw foundation::Exception("McBase: the prerequisites of technology " + std::to_string(tech) +
                                  " form a loop");
    const std::int32_t before = t;
    if (const std::int32_t r = world::deftechs[t].req1; r != 0 && !researched(side, r)) t = r;
    // This reads the prerequisites of `t` as the line above left it. If technology 10 led to 4,
    // the second prerequisite of 4 is examined, not that of 10. The loop ends only when neither
    // line moves, so the result has no open prerequisite.
    if (const std::int32_t r = world::deftechs[t].req2; r != 0 && !researched(side, r)) t = r;
    if (t == before) return t;
  }
}

std::int32_t mc_base_site_type(std::int32_t kind, std::int32_t nation) {
  std::int32_t type = world::find_building(kind, nation);
  for (std::int32_t steps = 0; type > 0; ++steps) {
    // `upgraded_from` names a kind, not a type, so each step has to look up the nation's type
    // again. A type of 0 or less from the lookup ends the walk and is returned.
    const std::int32_t from = definition(type).upgraded_from;
    if (from < 0) break;
    if (steps > 40)
      throw foundation::Exception("McBase: the upgrades of building kind " + std::to_string(kind) + " form a loop");
    type = world::find_building(from, nation);
  }
  return type;
}

void mc_base_make_tasks(std::int32_t slot, std::int32_t side) {
  tmc& c = slot_at(slot);
  for (const auto& build : c.builds) {
    if (!world::valid_hex(build[1], build[2])) continue;
    const TKQBuilding* b = world::as_building(world::unit_at(build[1], build[2]));
    // A damaged building fails this test and gets a task, which is how repairs are started.
    if (b != nullptr && b->health > 999) {
      const std::int32_t k = kind_of(*b);
      if (k == build[0] || (world::is_lab_kind(k) && has_specialisation(*b, build[0]))) continue;
    }
    tmctask* t = add_task(slot, tt_build);
    for (int i = 0; i < 4; ++i) t->par[i + 1] = build[std::size_t(i)];
    // Leaves only the build loop; research tasks are still added below. A damaged depot does not
    // stop the later builds.
    if (is_depot_kind(build[0]) && b == nullptr) break;  // the depot comes first
  }
  for (const std::uint8_t r : c.researchs)
    if (!researched(side, r) && enabled(side, r)) {
      tmctask* t = add_task(slot, tt_research);
      t->par[1] = 0;
      t->par[2] = r;
    }
}

// ---- The tick ---------------------------------------------------------------------------

void McBase(std::int32_t slot) {
  tmc& c = slot_at(slot);
  const std::int32_t id = c.id;
  // Suspended units count as people, so a commander with only those waits at the next test instead
  // of closing.
  if (c.nunits + c.nsusp == 0) {
    done(id, mc_done_no_people);
    return;
  }
  const TKQUnit* first = c.units && c.nunits > 0 ? task_unit((*c.units)[0]) : nullptr;
  if (first == nullptr) return;
  const std::int32_t side = first->strana;
  if (side > 8) world::range_check_failed(side, 0, 8);
  if (c.tasks == nullptr) mc_base_make_tasks(slot, side);
  // Still empty after deriving means everything is finished. With the option set the commander
  // stays and derives again in every tick.
  if (c.tasks == nullptr && c.options[mc_base_cont] == 0) {
    done(id, mc_done_normal);
    return;
  }
  // `p` is the address of the link to the current task, so the first task is removed like any
  // other. The next link is copied out before the task is deleted.
  for (tmctask** p = &c.tasks; *p != nullptr;) {
    tmctask& t = **p;
    bool remove = true;
    switch (t.tt) {
      case tt_build: remove = work_build(slot, t, side); break;
      case tt_research: remove = work_research(slot, t, side); break;
      default: break;  // construct and collect tasks are dropped
    }
    if (remove) {
      *p = t.nextt;
      delete &t;
    } else {
      p = &t.nextt;
    }
  }
}

// ---- Script built-in -------------------------------------------------------------------

std::int32_t builtin_McBase(std::int32_t priority, const tlist* units, const tlist* options, const tlist* construct,
                            const tlist* research, const tlist* build) {
  if (priority < -128 || priority > 127) world::range_check_failed(priority, -128, 127);
  // A value out of range stops the call before a slot or a unit is taken.
  check_base_lists(units, build, research, options);
  const std::int32_t id = get_new_mc_id();
  if (id < 0) throw foundation::Exception("Mc error!");
  // The low byte of an id is its slot.
  const std::int32_t slot = id & 255;
  tmc& c = mc[std::size_t(slot)];
  c.id = id;
  c.typ = mc_base;
  c.prior = std::int8_t(priority);
  make_units(slot, units, false);
  make_builds(slot, build);
  make_researchs(slot, research);
  make_constructs(slot, construct);
  make_options(slot, options);
  return id;
}

// ---- Save and load ----------------------------------------------------------------------

void Save_McBase(std::int32_t slot) {
  using namespace foundation;
  const tmc& c = slot_at(slot);
  // An empty list writes no keyword at all, and loading then leaves that list as it is.
  if (!c.builds.empty()) {
    save_keyword_int(kw_BUILDING, std::int32_t(c.builds.size()));
    ind();
    for (const auto& b : c.builds) {
      for (const std::int16_t v : b) wri(v);
      ln();
    }
    unind();
  }
  if (!c.researchs.empty()) {
    save_keyword_int(kw_RESEARCH, std::int32_t(c.researchs.size()));
    ind();
    for (const std::uint8_t r : c.researchs) {
      wri(r);
      ln();
    }
    unind();
  }
}

void Load_McBase(std::int32_t slot) {
  using namespace foundation;
  tmc& c = slot_at(slot);
  auto count = [](const char* what) {
    const std::int32_t n = rdi();
    if (n < 0 || n > 32767) error("Mc load error: " + std::to_string(n) + " " + what);
    return n;
  };
  for (;;) {
    const int k = rdc();
    switch (k) {
      case kw_END_OF_SPECS: return;
      case kw_BUILDING: {
        const std::int32_t n = count("builds");
        c.builds.assign(std::size_t(n), {});
        for (auto& b : c.builds)
          for (std::int16_t& v : b) {
            // Read at full width and checked before narrowing, as 40000 would otherwise turn into
            // -25536 without notice.
            const std::int32_t x = rdi();
            if (x < -32768 || x > 32767) error("Mc load error: build value " + std::to_string(x));
            v = std::int16_t(x);
          }
        break;
      }
      case kw_RESEARCH: {
        const std::int32_t n = count("researches");
        c.researchs.assign(std::size_t(n), 0);
        for (std::uint8_t& r : c.researchs) {
          const std::int32_t x = rdi();
          if (x < 0 || x > 255) error("Mc load error: technology " + std::to_string(x));
          r = std::uint8_t(x);
        }
        break;
      }
      case kEndOfStream: expected("END_OF_SPECS");
      case 0: UnknownKeyword();
      default: UnexpectedKeyword(k);
    }
  }
}

}  // namespace ai
