// The skirmish commander: the jobs its buildings offer and the rules that score them.

#include "ai/umc_skirmish_internal.h"

namespace ai {

using namespace mcs;

// ---- Jobs ------------------------------------------------------------------------------------------

void hledej_bedny(SkirmishRun& run, const TKQUnit& depot, std::int32_t maxbeden) {
  // Fills run.bedny[1..beden] with the best crates, sorted by rising score. The wish is first cut
  // to the size of the array, and a limit of 0 leaves the list empty.
  maxbeden = std::min(maxbeden, maxmaxbeden);
  run.beden = 0;
  if (maxbeden <= 0) return;
  for (std::int32_t l = 1; l <= kCratesDet; ++l) {
    // The list number is added to the distance, so a low list wins among equally distant crates,
    // and list 6 counts as 14. A crate of list 3 at distance 20 scores 23 and goes before one of
    // list 6 at distance 10, which scores 24.
    const std::int32_t n = l == kCratesDet ? 14 : l;
    const tsezn& list = run.r->crates[l];
    for (std::int32_t i = 1; i <= list.n; ++i) {
      const std::int32_t x = list.items[i] % 1024, y = list.items[i] / 1024;
      const std::int32_t score = n + world::vzdalenost(depot.xs, depot.ys, x, y);
      if (score >= 150) continue;
      // A full list accepts only a crate better than its last one. This also keeps the insertion
      // place below within maxbeden.
      if (run.beden == maxbeden && score >= run.bedny[run.beden].vzd) continue;
      std::int32_t at = 1;
      while (at <= run.beden && run.bedny[at].vzd < score) ++at;
      ZARN_ASSERT(at <= maxbeden, kModule);
      if (at > maxbeden) continue;
      // When the list is full the last entry is given up. With room for three and scores 10, 20,
      // 30, a new 15 goes to place 2, 20 moves to place 3 and 30 is dropped. The copying runs from
      // the end downwards, otherwise one entry would overwrite the next before it is saved.
      const std::int32_t last = std::min(run.beden, maxbeden - 1);
      for (std::int32_t k = last; k >= at; --k) run.bedny[k + 1] = run.bedny[k];
      // For the amount, list 6 counts as 5, although it counted as 14 in the score.
      run.bedny[at] = tbedna{std::int16_t(x), std::int16_t(y), std::int16_t(std::min(n, 5)), std::int16_t(score)};
      run.beden = std::min(run.beden + 1, maxbeden);
    }
  }
}

// Builds the job table anew, so it has to run before LookMainList, which hands these jobs out and
// reads the base number found here. It relies on run.tmp_units being sorted already into cranes,
// cargo vehicles, apes and people.
void InitJobs(SkirmishRun& run) {
  TMcSkirmish& r = *run.r;
  run.mame_oil = run.mame_vev = false;
  run.zakladna = 0;
  run.njobs = 0;
  run.beden = 0;
  const std::int32_t cranes = run.tmp_units[1].n, cargo = run.tmp_units[2].n, apes = run.tmp_units[3].n,
                     humans = run.tmp_units[4].n;
  TKQUnit* depot = r.depot != 0 ? world::unit_by_number(r.depot) : nullptr;
  // The depot is remembered by unit number, so it is checked again on each pass: it must still
  // exist, belong to the side and be a building.
  if (depot != nullptr && depot->strana == r.side && world::as_building(depot) != nullptr) {
    run.zakladna = world::as_building(depot)->base;
    ZARN_ASSERT(run.zakladna > 0, kModule);
    if (world::unit_ready(*depot)) {
      // The job is added with room for one, and the real capacity follows once the crates are
      // known.
      tjob* collect = add_job(run, j_collect, depot, 1);
      hledej_bedny(run, *depot, cargo + apes + humans);
      // Each cargo vehicle takes one of the nearest crates as a single place; the crates left over
      // need one carrier per unit of amount. With 2 cargo vehicles and crates of 5, 3, 2 and 4 the
      // capacity is 2 + 2 + 4 = 8. It is never below 1, so the job can be taken even when no crate
      // is known.
      std::int32_t capacity = std::min(cargo, run.beden);
      for (std::int32_t i = cargo + 1; i <= run.beden; ++i) capacity += run.bedny[i].amount;
      if (collect != nullptr) collect->maxpeople = std::uint8_t(std::clamp(capacity, 1, 255));
    }
    // A crane weighs as much as three people and two apes as much as one. 2 cranes, 5 apes and 4
    // people give (6 + 2 + 4) / 6 = 2 jobs, to which the line after this block adds one more.
    for (std::int32_t i = 0, n = (3 * cranes + apes / 2 + humans) / 6; i < n && run.njobs < maxjobs; ++i)
      add_job(run, j_building, depot, 10);
  } else if (r.depot != 0) {
    // The old number no longer means the side's depot. Clearing it lets line_building enter a new
    // one.
    r.depot = 0;
    depot = nullptr;
  }
  // This job is offered even with no depot and hardly any units; without it a side that has lost
  // its depot could not build another. Its owner is then null, so users of the job must allow for
  // that.
  if (run.njobs < maxjobs) add_job(run, j_building, depot, depot != nullptr ? 10 : 15);
  // Only ready buildings of the depot's own base count. Without a base there are no factory or
  // laboratory jobs, and both material flags stay false.
  if (run.zakladna != 0) {
    for (std::int32_t n = 1; n <= world::njednotek && run.njobs < maxjobs; ++n) {
      TKQBuilding* b = world::as_building(world::unit_by_number(n));
      if (b == nullptr || !b->placed || b->strana != r.side || b->base != run.zakladna || !world::unit_ready(*b))
        continue;
      const std::int32_t k = kind_of(b);
      if (k == 2 || k == 3) add_job(run, j_construct, b, 6);
      else if (is_lab_kind(k)) add_job(run, j_research, b, 6);
      else if (k == 29) run.mame_oil = true;
      else if (k == 30) run.mame_vev = true;
    }
  }
  // Also true when the depot is not ready or nobody can collect, because the search then finds
  // nothing.
  r.nejsoubedny = run.beden == 0 && r.depot != 0;
  run.doporuceny = 0;
}

// Scores a laboratory for get_free_job, where 0 means it cannot be used. Up to kind 9 any
// laboratory will do and the lowest kind wins: kind 6 gives 94, kind 8 gives 92. Above that it
// needs the matching extension and a base, and the base's power percentage is the score, doubled
// for kind 7. An idle laboratory counts double, so an idle kind 7 at 80 percent gives 80 * 2 * 2 =
// 320.
std::int32_t lab_ready(const TKQBuilding& lab, std::int32_t kind) {
  const std::int32_t own = kind_of(&lab);
  std::int32_t score;
  if (kind <= 9) {
    score = 100 - own;
  } else {
    if (!has_specialisation(lab, kind) || lab.base == 0) return 0;
    const world::tpool* pool = world::base_pool(lab.base);
    score = pool != nullptr ? pool->power.percent : 0;
    if (own == 7) score *= 2;
  }
  if (lab.activity == 0) score *= 2;
  return score;
}

// Finds the most preferred vehicle of the group that this factory can make. An idle factory scores
// 10000 - step. One that is already constructing a vehicle of the group scores 20000 - step, so it
// is preferred over starting a second one elsewhere. A score of 0 means neither applies. `parts`
// and `price` are written only on success.
std::int32_t fact_ready(SkirmishRun& run, const TKQBuilding& factory, const tvehgroup& group, tcomps& parts,
                        tcost& price) {
  ZARN_ASSERT(group.enabled, kModule);
  if (factory.activity == 0 || factory.activity == world::act_stand_by) {
    const std::int32_t step =
        walk_parts(group.weapon, group.chassis, group.engine, group.control,
                   [&](std::int32_t c, std::int32_t e, std::int32_t k, std::int32_t w) {
                     // The single parts are tested before the whole combination. This also stops
                     // numbers outside the part tables from reaching the two calls below.
                     if (!vyrobitelne(run, factory, 1, c) || !vyrobitelne(run, factory, 2, e) ||
                         !vyrobitelne(run, factory, 3, k) || !vyrobitelne(run, factory, 4, w))
                       return false;
                     std::int32_t reason = 0;
                     if (!world::je_mozne_tohle_vozidlo(c, e, k, w, &factory, reason)) return false;
                     tcost p;
                     world::cena_vozidla(c, e, k, p, w);
                     if (!price_passes(run, p)) return false;
                     parts = tcomps{std::int16_t(c), std::int16_t(e), std::int16_t(k), std::int16_t(w)};
                     price = p;
                     return true;
                   });
    return step < 0 ? 0 : 10000 - step;
  }
  if (factory.activity == world::act_factory_construct) {
    const std::int32_t step =
        walk_parts(group.weapon, group.chassis, group.engine, group.control,
                   [&](std::int32_t c, std::int32_t e, std::int32_t k, std::int32_t w) {
                     if (c != factory.crchassis || e != factory.crengine || k != factory.crcontrol ||
                         w != factory.crweapon)
                       return false;
                     parts = tcomps{std::int16_t(c), std::int16_t(e), std::int16_t(k), std::int16_t(w)};
                     // The vehicle is under way, so its price is zero and the calling line neither
                     // runs short nor reserves anything for it.
                     price = tcost{};
                     return true;
                   });
    return step < 0 ? 0 : 20000 - step;
  }
  return 0;
}

// The same scoring for a turret weapon, which a factory makes as a vehicle with chassis, engine
// and control 0. The three one-element lists still add to the step, so each further weapon costs
// 4: the first gives 10000 in an idle factory, the second 9996.
std::int32_t fact_ready(SkirmishRun& run, const TKQBuilding& factory, const tdeftur& fort, tcomps& parts,
                        tcost& price) {
  ZARN_ASSERT(fort.weapon != nullptr, kModule);
  const tlist* z = zero_list();
  if (factory.activity == 0 || factory.activity == world::act_stand_by) {
    const std::int32_t step = walk_parts(fort.weapon, z, z, z, [&](std::int32_t, std::int32_t, std::int32_t,
                                                                   std::int32_t w) {
      if (!vyrobitelne(run, factory, 4, w)) return false;
      tcost p;
      world::cena_vozidla(0, 0, 0, p, w);
      if (!price_passes(run, p)) return false;
      parts = tcomps{0, 0, 0, std::int16_t(w)};
      price = p;
      return true;
    });
    return step < 0 ? 0 : 10000 - step;
  }
  if (factory.activity == world::act_factory_construct) {
    const std::int32_t step = walk_parts(fort.weapon, z, z, z, [&](std::int32_t, std::int32_t, std::int32_t,
                                                                   std::int32_t w) {
      // The three zeros tell a turret weapon in construction from a vehicle that carries the same
      // weapon.
      if (factory.crchassis != 0 || factory.crengine != 0 || factory.crcontrol != 0 || w != factory.crweapon)
        return false;
      parts = tcomps{0, 0, 0, std::int16_t(w)};
      price = tcost{};
      return true;
    });
    return step < 0 ? 0 : 20000 - step;
  }
  return 0;
}

// Returns the number of the best free job of the type, or 0. It does not reserve the job: until
// the caller uses take(), the next call can return it again. For j_construct `param` is a vehicle
// group if positive and a fortification if negative, so -2 means deftur[2]; for j_research it is
// the kind of laboratory; the other types ignore it.
std::int32_t get_free_job(SkirmishRun& run, std::uint8_t druh, std::int32_t param) {
  std::int32_t best = 0, best_score = 0;
  tcomps best_parts;
  tcost best_price{};
  for (std::int32_t j = 1; j <= run.njobs; ++j) {
    tjob& job = run.jobs[j];
    if (job.jobtype != druh || job.status != js_free) continue;
    std::int32_t score = 0;
    tcomps parts;
    tcost price{};
    switch (druh) {
      case j_building:
      case j_collect: score = 1; break;
      case j_construct: {
        const TKQBuilding* f = world::as_building(job.owner);
        if (f == nullptr) break;
        if (param >= 1 && param <= maxvehgroup) {
          if (run.r->vehgroup[param].enabled) score = fact_ready(run, *f, run.r->vehgroup[param], parts, price);
        } else if (param >= -maxdeftur && param <= -1) {
          if (run.r->deftur[-param].weapon != nullptr) score = fact_ready(run, *f, run.r->deftur[-param], parts, price);
        }
        break;
      }
      case j_research:
        if (const TKQBuilding* lab = world::as_building(job.owner)) score = lab_ready(*lab, param);
        break;
      default: break;
    }
    // A score of 0 never wins, and on equal scores the earlier job stays.
    if (score > best_score) {
      best = j;
      best_score = score;
      best_parts = parts;
      best_price = price;
      if (druh == j_building || druh == j_collect) break;
    }
  }
  // The chosen parts and their price go back through `run`. After a failed search these fields
  // still hold older values, so callers must look at the result first.
  if (best != 0 && druh == j_construct) {
    run.komponenty = best_parts;
    run.cenavozidla = best_price;
  }
  return best;
}

// Tells whether the remaining stock is too small for the price. If material 1 is short it also
// opens the first free collect job with the priority of the current line, so calling it matters
// even when the answer is not used. A collect job opened by an earlier line keeps that line's
// priority.
bool problem(SkirmishRun& run, const tcost& price) {
  bool short_of = false;
  for (int i = 1; i <= 3; ++i)
    if (price[i] > 0 && run.zasoby[i] < price[i]) short_of = true;
  // Unlike the loop above, this also holds for a price of 0 once earlier lines have pushed the
  // stock below zero: with -10 left, a free item opens the collect job though it is not itself
  // short.
  if (run.zasoby[1] < price[1]) {
    for (std::int32_t j = 1; j <= run.njobs; ++j) {
      tjob& job = run.jobs[j];
      if (job.jobtype != j_collect || job.status != js_free) continue;
      job.status = js_open;
      job.priority = magnitude(run.linenum);
      break;
    }
  }
  return short_of;
}

bool postavitelna(const SkirmishRun& run, std::int32_t type, const tbpos& pos) {
  // Type 0 arrives here when the caller found no suitable building, so callers need not test for
  // it.
  if (type == 0) return false;
  const world::tdefbuilding* d = world::building_def(type);
  if (d == nullptr) return false;
  if (d->tech != 0 && !researched(run.r->side, d->tech)) return false;
  // The builder's arrival refuses a store too near a depot and any other
  // building no base of the side reaches: such a site is never offered.
  if (world::is_store_kind(d->kind)) {
    if (world::depot_dist(run.r->side, pos.x, pos.y) < world::max_distance) return false;
  } else if (world::get_base_bc(type, pos.s, run.r->side, pos.y, pos.x) < 1) {
    return false;
  }
  world::tbuildingcreate cr;
  cr.unitcr.nplaced = true;
  cr.unitcr.nhp = 1000;
  cr.unitcr.side = run.r->side;
  cr.unitcr.nnat = std::uint8_t(run.r->nation);
  cr.unitcr.x = pos.x;
  cr.unitcr.y = pos.y;
  cr.unitcr.sm = std::uint8_t(pos.s);
  cr.ntyp = type;
  std::int32_t code = 0;
  const bool ok = world::can_create_building(cr, false, code, false);
  // A refusal with LzeUhnout set still counts as a usable site. The flag is read together with the
  // result, and the shape that the check may leave in `cr` is destroyed on either outcome.
  const bool aside = cr.LzeUhnout;
  if (cr.nbudetvar != nullptr) world::destroy_shape(cr.nbudetvar);
  return ok || aside;
}

// True if `a` stands before `b` in the preference list. With the list 5, 7, 9, 7 is better than 9
// but not the other way round. An `a` missing from the list is never better, while a listed `a`
// beats a `b` that is not there.
bool lepsi(std::int32_t a, std::int32_t b, const tlist* list) {
  if (a == b) return false;
  for (const tlist* p = list; p != nullptr; p = p->next) {
    const std::int32_t v = to_int(p->value);
    if (v == a) return true;
    if (v == b) return false;
  }
  return false;
}

// Returns the first kind in the fortification's list that can be used now, or 0. Kind 31 is
// accepted without a look at weapons. For 32 and 33, `full` also demands a free factory able to
// supply a weapon; without it the kind alone decides.
std::int32_t best_fortification(SkirmishRun& run, std::int32_t deft, bool full) {
  if (deft < 1 || deft > maxdeftur) return 0;
  for (const tlist* p = run.r->deftur[deft].kind; p != nullptr; p = p->next) {
    const std::int32_t k = to_int(p->value);
    if (k == 31) return 31;
    if (k == 33 && !researched(run.r->side, world::tech_AI)) continue;
    if (k == 32 || k == 33) {
      if (!full) return k;
      // get_free_job overwrites the chosen parts and price. They are put back because this is only
      // a question, and the caller may still need its own choice.
      const tcomps keep = run.komponenty;
      const tcost keep_price = run.cenavozidla;
      const bool found = get_free_job(run, j_construct, -deft) != 0;
      run.komponenty = keep;
      run.cenavozidla = keep_price;
      if (found) return k;
    }
  }
  return 0;
}

// Estimates how many can work around the building, for the job's maxpeople. Hexes held by the
// side's own people and vehicles count as usable, since those can be the workers themselves.
std::int32_t Okoli(const SkirmishRun& run, const TKQBuilding& b) {
  std::int32_t count = 0;
  if (b.okoli != nullptr) {
    const std::int32_t n = world::shape_points(*b.okoli);
    for (std::int32_t i = 0; i < n; ++i) {
      // The shape's points are offsets from the building's hex.
      const std::int32_t x = b.xs + b.okoli->points[std::size_t(i)].x;
      const std::int32_t y = b.ys + b.okoli->points[std::size_t(i)].y;
      const std::int32_t c = world::zkus_jet1(nullptr, x, y, 6);
      if (c == 0) continue;
      if (c == -1) {
        const TKQUnit* o = world::unit_at(x, y);
        if (o == nullptr || o->strana != run.r->side || world::as_building(o) != nullptr) continue;
      }
      ++count;
    }
  }
  // Two thirds of the hexes are used, at least one; small crews at a depot get one more and large
  // crews elsewhere one less. 9 hexes give 6 at a depot and 5 elsewhere, 6 hexes give 5 and 4, and
  // none give 2 and 1.
  const std::int32_t a = std::max(count * 2 / 3, 1);
  if (is_depot_kind(kind_of(&b))) return a < 5 ? a + 1 : a;
  return a > 4 ? a - 1 : a;
}

}  // namespace ai
