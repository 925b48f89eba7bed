// The skirmish commander: how many units each job gets, and which.

#include "ai/umc_skirmish_internal.h"

namespace ai {

using namespace mcs;

// ---- Assignment ------------------------------------------------------------------------------

bool job_usable(const SkirmishRun& run, const tjob& job, std::int32_t cat) {
  switch (job.jobtype) {
    // Apes may join a building job only when it already has a target unit; a job with just a
    // position is left to cranes and humans.
    case j_building: return cat == 1 || cat == 4 || (cat == 3 && run.opicaci_delnici && job.dest != nullptr);
    case j_construct: return cat == 4;
    case j_research:
      // An ape tech takes one ape at most, and humans may join it only once that ape is counted.
      // This relies on Proportion handling category 3 before category 4.
      if (cat == 4) return !is_ape_tech(job.desttech) || job.amounts[3] > 0;
      if (cat == 3) return is_ape_tech(job.desttech) && job.amounts[3] == 0;
      return false;
    case j_collect: return cat == 2 || cat == 4 || (cat == 3 && run.opicaci_delnici);
    case j_look:
    case j_parking: return cat == 4;
    default: ZARN_ASSERT(false, kModule); return false;
  }
}

// Hands out places greedily, one unit at a time, and only counts them in amounts; tmp_units stays
// untouched because Delegate still has to draw the actual units from it.
void Proportion(SkirmishRun& run) {
  for (std::int32_t j = 1; j <= run.njobs; ++j) {
    run.jobs[j].amount = 0;
    run.jobs[j].amounts.fill(0);
  }
  for (std::int32_t cat = 1; cat <= 4; ++cat) {
    for (std::int32_t left = run.tmp_units[cat].n; left > 0; --left) {
      long double best = -1;
      std::int32_t bj = 0;
      for (std::int32_t j = 1; j <= run.njobs; ++j) {
        const tjob& job = run.jobs[j];
        // The limit is tested before the weight is added, so the total may pass maxpeople: with a
        // limit of 4, a job at 3 still accepts a crane and ends at 6.
        if (job.amount >= job.maxpeople || !job_usable(run, job, cat)) continue;
        // Each place taken lowers the job's pull: priority 8 counts as 8 while empty, but as 2
        // once a crane (weight 3) is counted.
        long double ratio = job.priority / (job.amount + 1);
        if (cat == 3 && job.jobtype == j_research) ratio *= 3;
        if (cat == 3 && job.jobtype == j_collect) ratio *= 1.5L;
        if (ratio > best) {
          best = ratio;
          bj = j;
        }
      }
      // Units of one category are interchangeable here, so if one finds no place the rest won't
      // either.
      if (bj == 0) break;
      tjob& job = run.jobs[bj];
      job.amounts[cat] = std::uint8_t(job.amounts[cat] + 1);
      job.amount = std::uint8_t(job.amount + category_weight(cat));
    }
  }
}

bool k_parkovani(const SkirmishRun& run, const TKQUnit* unit) {
  return world::as_vehicle(unit) != nullptr && unit->macro == 0 && is_in_sezn(unit->cislo, run.r->park);
}

// Scores one unit for one job. Delegate accepts only scores above 0, so 0 or a negative result
// rules the unit out.
long double vhodnost(const SkirmishRun& run, const tjob& job, const TKQUnit& u) {
  if (world::as_vehicle(&u) != nullptr) {
    if (job.jobtype == j_building && is_crane(u)) return 1000;
    if (job.jobtype == j_collect && is_cargo_vehicle(u)) return 1000;
    return 0;
  }
  const TKQHuman* h = world::as_human(&u);
  if (h == nullptr) return 0;
  const std::int32_t ct = world::get_class_type(u);
  const std::int32_t cls = world::get_class(u);
  const bool worker = ct >= 1 && ct <= 4;
  const bool carrying = h->conese > 0;
  const std::int32_t vzdal = job.dest != nullptr ? distance(u, *job.dest) : distance(u, job.destpos.x, job.destpos.y);
  auto owner_term = [&]() -> std::int32_t {
    ZARN_ASSERT(job.owner != nullptr, kModule);
    if (job.owner == nullptr) return 0;
    return h->jeuvnitr == job.owner ? 300 : -distance(u, *job.owner);
  };
  switch (job.jobtype) {
    case j_building:
      if (job.dest != nullptr) {
        // For example, skill 5 at distance 10 gives 1000 + 100 - 10 = 1090 for class 2 and 950 +
        // 75 - 10 = 1015 for others.
        long double v = (cls == 2 ? 1000 + 20 * skill(u, sk_engineering) : 950 + 15 * skill(u, sk_engineering)) - vzdal;
        if (carrying) v -= 200 + 20 * h->koliknese;
        return v;
      } else {
        if (!worker) return 0;
        long double v = (cls == 2 ? 1000 : 600) + 10 * skill(u, sk_engineering) - vzdal;
        if (carrying) v -= 20 * h->koliknese;
        return v;
      }
    case j_construct:
      if (!worker) return 0;
      return (cls == 3 ? 1000 : 960) + 20 * skill(u, sk_mechanical) + owner_term();
    case j_research:
      if (worker) return (cls == 4 ? 1000 : 960) + 20 * skill(u, sk_scientific) + owner_term();
      if (ct == world::classtype_apeman) {
        if (!is_ape_tech(job.desttech)) return 0;
        ZARN_ASSERT(job.owner != nullptr, kModule);
        const std::int32_t d = job.owner != nullptr ? distance(u, *job.owner) : 0;
        return 1000 - 10 * skill(u, sk_engineering) - 2 * d;
      }
      return 0;
    case j_collect: {
      ZARN_ASSERT(job.owner != nullptr, kModule);
      // Skill lowers the score here, so the least skilled carry and the others remain for jobs
      // that reward skill.
      long double v = (cls == 2 ? 1000 : 900) - skill(u, sk_combat) - skill(u, sk_engineering) -
                      skill(u, sk_mechanical) - skill(u, sk_scientific);
      if (carrying) v += 200 + 20 * h->koliknese;
      if (u.ukol != nullptr && u.ukol->druh == 's') v += 500;
      return v;
    }
    case j_look: {
      if (!worker) return 0;
      long double v;
      // Class 4 starts far ahead but loses 3 per unit of distance: with skill 5 it scores 1050 at
      // distance 100 and 450 at 300, where another class with skill 5 wins with 550.
      if (cls == 4)
        v = 1500 - 30 * skill(u, sk_scientific) - 3 * world::vzdalenost(u.xs, u.ys, job.destpos.x, job.destpos.y);
      else
        v = 500 + 10 * skill(u, sk_scientific);
      if (u.ukol != nullptr && u.ukol->druh == 'M') v += 50;
      if (h->jeuvnitr != nullptr) v -= 100;
      return v;
    }
    case j_parking: {
      if (!worker) return 0;
      long double v;
      if (world::as_building(h->jeuvnitr) != nullptr) v = 800;
      else if (h->jeuvnitr != nullptr) v = k_parkovani(run, h->jeuvnitr) ? 2000 : 900;
      else v = 1000;
      if (u.ukol == nullptr) v += 50;
      else if (u.ukol->druh == 'E' && k_parkovani(run, u.ukol->cilobj)) v += 500;
      return v + skill(u, sk_mechanical);
    }
    default: return 0;
  }
}

// Needs the counts from Proportion and uses them up, while amount restarts at 0 as the weight
// really assigned.
void Delegate(SkirmishRun& run) {
  for (std::int32_t j = 1; j <= run.njobs; ++j) {
    run.jobs[j].amount = 0;
    empty_sezn(run.jobs[j].people);
  }
  for (std::int32_t cat = 1; cat <= 4; ++cat) {
    tsezn& units = run.tmp_units[cat];
    while (units.n > 0) {
      long double best = -1;
      std::int32_t bj = 0;
      for (std::int32_t j = 1; j <= run.njobs; ++j) {
        const tjob& job = run.jobs[j];
        if (job.amounts[cat] == 0) continue;
        // The small divisor favours unstaffed jobs: priority 1 with nobody gives 10, priority 10
        // with one person about 9.1.
        const long double ratio = job.priority / (job.amount + 0.1L);
        if (ratio > best) {
          best = ratio;
          bj = j;
        }
      }
      if (bj == 0) break;
      tjob& job = run.jobs[bj];
      long double best_fit = 0;
      std::int32_t bu = 0;
      for (std::int32_t i = 1; i <= units.n; ++i) {
        const TKQUnit* u = world::unit_by_number(units.items[i]);
        if (u == nullptr) continue;
        const long double fit = vhodnost(run, job, *u);
        if (fit > best_fit) {
          best_fit = fit;
          bu = i;
        }
      }
      if (bu == 0) {
        // Nobody left suits this job, so its remaining places in the category are dropped; without
        // this the loop would pick the same job forever.
        job.amounts[cat] = 0;
        continue;
      }
      job.amounts[cat] = std::uint8_t(job.amounts[cat] - 1);
      job.amount = std::uint8_t(job.amount + category_weight(cat));
      // The number must be copied before the removal, since bu is an index into units. Removal
      // also keeps a unit from getting two jobs.
      additem(job.people, units.items[bu]);
      excl_sezn_index(bu, units);
    }
  }
}

}  // namespace ai
