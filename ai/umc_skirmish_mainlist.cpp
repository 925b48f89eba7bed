// The skirmish commander: its main list taking jobs line by line (buildings,
// fortifications, vehicles, research), and the jobs nobody took.

#include "ai/umc_skirmish_internal.h"

namespace ai {

using namespace mcs;

namespace {

tbpos position_of(const TMcSkirmish& r, std::int32_t group, std::int32_t posb) { return r.defb[group][posb]; }

// The bounds are tested in rising order, so each test covers only what the earlier ones left: kind
// 10 passes the first three and lands in mcs_lab. Kind 35 has no group and gives -1, which
// line_building reports as an error.
std::int32_t group_of_kind(std::int32_t kind) {
  if (kind <= 1) return mcs_depot;
  if (kind <= 3) return mcs_fact;
  if (kind <= 5) return mcs_armoury;
  if (kind <= 15) return mcs_lab;
  if (kind <= 25) return mcs_ext;
  if (kind <= 28) return mcs_power;
  if (kind == 29) return mcs_oilmine;
  if (kind == 30) return mcs_vevmine;
  if (kind <= 33) return mcs_defend;
  if (kind == 34) return mcs_teleport;
  if (kind == 36) return mcs_tower;
  if (kind == 37) return mcs_behemoth;
  return -1;
}

// The position of a line, or nullopt after an error.
bool line_position(const SkirmishRun& run, std::int32_t group, std::int32_t pos, tbpos& out) {
  // Returns false if the line has no usable position, and `out` may be used only after true.
  // Positions count from 1. A number out of range or an empty entry is reported as an error in the
  // list; a hex off the map is skipped silently.
  if (pos < 1 || pos > maxpos) {
    MainListError(run, "Totally out of building position list.");
    return false;
  }
  out = position_of(*run.r, group, pos);
  if (out.empty()) {
    MainListError(run, "Out of building position list.");
    return false;
  }
  return world::valid_hex(out.x, out.y);
}

// Serves a building line according to what stands on its hex: another building of the side may be
// upgraded, one of the wanted kind is finished if need be, a foreign one makes the line wait, and
// a free hex gets a new building or, for a mine, a scouting job.
void line_building(SkirmishRun& run, const tmainitem& line) {
  TMcSkirmish& r = *run.r;
  const std::int32_t kind = line.kind;
  const std::int32_t group = group_of_kind(kind);
  if (group < 0) {
    MainListError(run, "Unsupported kind of building.");
    return;
  }
  tbpos pos;
  if (!line_position(run, group, line.pos, pos)) return;
  TKQUnit* there = world::unit_at(pos.x, pos.y);
  TKQBuilding* b = world::as_building(there);
  if (b != nullptr && b->strana == r.side && !is_of_kind(*b, kind)) {
    const std::int32_t k = kind_of(b);
    // Two ways lead to the wanted kind: the building's own next stage, or a specialisation of kind
    // 9 to 15 added to a laboratory of kind 6 or 7.
    const bool upgradable = definition(b->druh).upgraded_to == kind || ((k == 6 || k == 7) && kind >= 9 && kind <= 15);
    if (!upgradable || b->activity == world::act_build) return;
    const std::int32_t type = world::try_find_building(kind, b->narod);
    ZARN_ASSERT(type > 0, kModule);
    if (type <= 0) return;
    tcost price;
    world::cena_budovy(type, price);
    std::int32_t j = 0;
    // problem() stands first so that a shortage opens the collect job even when the building is
    // busy constructing and could not be upgraded now.
    if (!problem(run, price) && b->activity != world::act_factory_construct) j = get_free_job(run, j_building, 0);
    if (j != 0) {
      bool open = false;
      // The building cannot work while it is upgraded, so its free jobs are closed to later lines.
      // If an earlier line has already opened one of them, the upgrade waits. When the building is
      // the depot, the loop also closes job j itself, so take() must come after it to open the job
      // again.
      for (std::int32_t i = 1; i <= run.njobs; ++i) {
        tjob& o = run.jobs[i];
        if (o.owner != b) continue;
        if (o.status == js_free) o.status = js_close;
        else if (o.status == js_open) open = true;
      }
      if (open) j = 0;
    }
    if (j != 0) {
      tjob& job = run.jobs[j];
      job.dest = b;
      take(job, line, run.linenum);
      job.maxpeople = std::uint8_t(Okoli(run, *b));
    }
    // The price is reserved even when no job was found. With a stock of 100 and a price of 60,
    // later lines see 40, so they cannot use up what this earlier line needs.
    odecti(run, price);
    return;
  }
  if (b != nullptr && b->strana == r.side) {
    if (b->activity != world::act_build) {
      // A finished depot is entered here if none is known; InitJobs can use it from its next run
      // on.
      if (r.depot == 0 && is_depot_kind(kind)) r.depot = b->cislo;
      return;
    }
    // An unfinished building only needs more hands, so nothing is reserved for it.
    const std::int32_t j = get_free_job(run, j_building, 0);
    if (j == 0) return;
    tjob& job = run.jobs[j];
    job.dest = b;
    take(job, line, is_depot_kind(kind_of(b)) ? run.linenum - 5 : run.linenum);
    job.maxpeople = std::uint8_t(Okoli(run, *b));
    return;
  }
  if (b != nullptr) return;
  // A specialised laboratory starts as a plain one of kind 6, and other kinds start from their
  // first stage. Later passes reach the wanted kind through the upgrade branch above.
  std::int32_t type = world::try_find_building(kind >= 9 && kind <= 15 ? 6 : kind, r.nation);
  while (type > 0) {
    const std::int32_t from = definition(type).upgraded_from;
    if (from < 0) break;
    type = world::try_find_building(from, r.nation);
  }
  if (postavitelna(run, type, pos)) {
    tcost price;
    world::cena_budovy(type, price);
    const bool short_of = problem(run, price);
    const std::int32_t j = !short_of ? get_free_job(run, j_building, 0) : 0;
    if (j != 0) {
      tjob& job = run.jobs[j];
      // A null dest together with destpos marks a building still to be founded, for which one
      // worker is enough. Once it stands unfinished, the branch for act_build admits as many as
      // Okoli allows.
      job.dest = nullptr;
      job.destpos = pos;
      take(job, line, run.linenum);
      job.maxpeople = 1;
    }
    odecti(run, price);
    return;
  }
  // A mine may be refused because its deposit has not been seen yet. The rest of the function
  // sends someone to look, while other kinds of building just wait.
  if (kind != 29 && kind != 30) return;
  const std::int32_t n = world::hexes[pos.y][pos.x].spec;
  if (n < 1 || n > world::nspecs) return;
  const world::tspec& s = world::specs[n];
  if (s.typ != 1 && s.typ != 2) return;
  const std::int32_t fog = world::side_fog[r.side];
  // If the side already sees the deposit, the site was refused for some other reason and looking
  // would not help.
  if (decltype(s.videt)::in_range(fog) && s.videt[fog]) return;
  if (s.typ != 1 && !researched(r.side, world::tech_VevDet)) return;
  const std::int32_t j = get_free_job(run, j_building, 0);
  if (j == 0) return;
  tjob& job = run.jobs[j];
  // A building job is turned into a scouting job, so it is no longer counted among the building
  // jobs that later lines can take.
  job.jobtype = j_look;
  job.dest = nullptr;
  // dest becomes the owner of the first research job, a laboratory of the base, and stays null if
  // there is none.
  for (std::int32_t i = 1; i <= run.njobs; ++i)
    if (run.jobs[i].jobtype == j_research) {
      job.dest = run.jobs[i].owner;
      break;
    }
  job.destpos = pos;
  take(job, line, run.linenum);
  job.maxpeople = 1;
}

// Serves both fortification lines. i_turret is content with any listed kind and any listed weapon;
// i_turret_upg goes on replacing them with better ones.
void line_turret(SkirmishRun& run, const tmainitem& line) {
  TMcSkirmish& r = *run.r;
  tbpos pos;
  if (!line_position(run, mcs_defend, line.pos, pos)) return;
  const tdeftur* fort = line.deft >= 1 && line.deft <= maxdeftur ? &r.deftur[line.deft] : nullptr;
  const tlist* kinds = fort != nullptr ? fort->kind : nullptr;
  const tlist* weapons = fort != nullptr ? fort->weapon : nullptr;
  TKQBuilding* b = world::as_building(world::unit_at(pos.x, pos.y));
  if (b != nullptr && b->strana == r.side) {
    const std::int32_t k = kind_of(b);
    // A turret that already has a weapon is compared by kind alone. Only an empty one also
    // requires that a factory can supply a weapon.
    const bool match = line.itemtype == i_turret ? is_in_plist(k, kinds)
                                                 : k == best_fortification(run, line.deft, b->zbran == 0);
    if (match) {
      if (b->activity == world::act_build) {
        const std::int32_t j = get_free_job(run, j_building, 0);
        if (j == 0) return;
        tjob& job = run.jobs[j];
        job.dest = b;
        take(job, line, run.linenum);
        job.maxpeople = std::uint8_t(Okoli(run, *b));
        return;
      }
      // Kind 31 takes no weapon, so once it is finished the line has nothing more to ask.
      if (k != 32 && k != 33) return;
      if (line.itemtype == i_turret) {
        if (is_in_plist(b->zbran, weapons)) return;
        std::int32_t j = get_free_job(run, j_construct, -line.deft);
        // With no factory free the real price is unknown, and a default price is checked and
        // reserved in its place.
        const tcost price = j != 0 ? run.cenavozidla : defaultcenazbrane;
        if (problem(run, price)) j = 0;
        if (j != 0) {
          tjob& job = run.jobs[j];
          job.dest = b;
          job.destcomp = run.komponenty;
          take(job, line, run.linenum);
        }
        odecti(run, price);
      } else {
        std::int32_t j = get_free_job(run, j_construct, -line.deft);
        // j must be tested first, because komponenty belongs to this line only after a successful
        // search. If the weapon on offer is not better than the mounted one, the line reserves
        // nothing.
        if (j == 0 || !lepsi(run.komponenty.weap, b->zbran, weapons)) return;
        const tcost price = run.cenavozidla;
        if (problem(run, price)) j = 0;
        if (j != 0) {
          tjob& job = run.jobs[j];
          job.dest = b;
          job.destcomp = run.komponenty;
          take(job, line, run.linenum);
        }
        odecti(run, price);
      }
      return;
    }
    // The side's own building does not match. Only a finished fortification can be rebuilt into
    // another kind; other buildings on the hex are left alone.
    if (k < 31 || k > 33 || b->activity == world::act_build) return;
    const std::int32_t best = best_fortification(run, line.deft, b->zbran == 0);
    if (best == 0) return;
    // The type is looked up for the nation of the standing building, which need not be the
    // commander's.
    const std::int32_t type = world::try_find_building(best, b->narod);
    ZARN_ASSERT(type > 0, kModule);
    if (type <= 0) return;
    tcost price;
    world::cena_budovy(type, price);
    const std::int32_t j = !problem(run, price) ? get_free_job(run, j_building, 0) : 0;
    if (j != 0) {
      tjob& job = run.jobs[j];
      job.dest = b;
      job.destbtype = std::int16_t(type);
      take(job, line, run.linenum);
      job.maxpeople = std::uint8_t(Okoli(run, *b));
    }
    odecti(run, price);
    return;
  }
  if (b != nullptr) return;
  // A new fortification is started only if its weapon could be made as well. With no such kind,
  // type 0 makes postavitelna refuse the site.
  const std::int32_t kind = best_fortification(run, line.deft, true);
  const std::int32_t type = kind != 0 ? world::try_find_building(kind, r.nation) : 0;
  if (!postavitelna(run, type, pos)) return;
  tcost price;
  world::cena_budovy(type, price);
  const std::int32_t j = !problem(run, price) ? get_free_job(run, j_building, 0) : 0;
  if (j != 0) {
    tjob& job = run.jobs[j];
    job.dest = nullptr;
    job.destbtype = std::int16_t(type);
    job.destpos = pos;
    take(job, line, run.linenum);
    job.maxpeople = 1;
  }
  odecti(run, price);
}

void line_vehicle(SkirmishRun& run, const tmainitem& line) {
  // `num` says which vehicle of the group the line stands for. If a group of two meets lines with
  // num 1, 2 and 3, only the third still asks for a vehicle.
  if (line.num < 1 || line.num > maxvehgroup || line.vehg < 1 || line.vehg > maxvehgroup) return;
  const tvehgroup& g = run.r->vehgroup[line.vehg];
  if (!g.enabled || g.vehnumbers.n >= line.num) return;
  std::int32_t j = get_free_job(run, j_construct, line.vehg);
  // As with turrets, a default price holds the place while no factory can start the vehicle, so
  // later lines do not spend its materials.
  const tcost price = j != 0 ? run.cenavozidla : defaultcenavozidla;
  if (problem(run, price)) j = 0;
  if (j != 0) {
    tjob& job = run.jobs[j];
    job.destcomp = run.komponenty;
    take(job, line, run.linenum);
  }
  odecti(run, price);
}

// Opens a research job for the line's technology or for the first missing step towards it. No
// materials are checked or reserved.
void line_research(SkirmishRun& run, const tmainitem& line) {
  const std::int32_t side = run.r->side;
  std::int32_t t = line.tech;
  if (t < 1 || t > world::maxtechs || researched(side, t)) return;
  // Goes down to a technology whose own prerequisites are met, trying req1 before req2. If A needs
  // B and B needs C, and none is known, C is researched now and later passes come back for B and
  // A. More steps than there are technologies can only mean a circle.
  for (std::int32_t steps = 0;; ++steps) {
    if (steps > world::maxtechs)
      throw foundation::Exception("McSkirmish: the prerequisites of technology " + std::to_string(line.tech) +
                                  " form a loop");
    const world::tdeftech& d = world::deftechs[t];
    if (d.req1 != 0 && !researched(side, d.req1)) t = d.req1;
    else if (d.req2 != 0 && !researched(side, d.req2)) t = d.req2;
    else break;
  }
  // These technologies need at least one ape at hand, so without any the line waits and leaves the
  // laboratory free for later lines.
  if (is_ape_tech(t) && run.tmp_units[3].n == 0) return;
  const std::int32_t j = get_free_job(run, j_research, world::deftechs[t].lab);
  if (j == 0) return;
  tjob& job = run.jobs[j];
  job.dest = job.owner;
  job.desttech = std::int16_t(t);
  take(job, line, run.linenum);
}

}  // namespace

// Hands out the jobs that InitJobs offered, in list order, so earlier lines have first claim on
// jobs and materials. run.zasoby is a working copy of the base's stock: the lines subtract their
// prices from it while the real stock stays as it is. With no base, each material starts at
// MatDiff.
void LookMainList(SkirmishRun& run) {
  TMcSkirmish& r = *run.r;
  run.linenum = 1;
  const world::tpool* pool = run.zakladna != 0 ? world::base_pool(run.zakladna) : nullptr;
  for (int i = 1; i <= 3; ++i) run.zasoby[i] = pool != nullptr ? pool->mats[i] : world::MatDiff;
  for (const tmainitem& line : r.mainlist) {
    switch (line.itemtype) {
      case i_building: line_building(run, line); break;
      case i_turret:
      case i_turret_upg: line_turret(run, line); break;
      case i_vehicle: line_vehicle(run, line); break;
      case i_research: line_research(run, line); break;
      // Called only for its side effect: if less than the amount is left, the collect job is
      // opened. Nothing is reserved.
      case i_material: problem(run, tcost{{line.amount, 0, 0}}); break;
      case i_blank: run.linenum += line.extralines; break;
      default: break;
    }
    ++run.linenum;
  }
}

// The area of the first enabled group that contains the vehicle goes before the commander's
// general one. 0 means there is nowhere to park.
std::int32_t get_parking_area(const TMcSkirmish& r, const TKQUnit* vehicle) {
  if (vehicle == nullptr) return 0;
  for (const tvehgroup& g : r.vehgroup)
    if (g.enabled && g.parking.typ == areadef_area && is_in_sezn(vehicle->cislo, g.vehnumbers)) return g.parking.ar;
  return r.parking.typ == areadef_area ? r.parking.ar : 0;
}

// Answers true also when there is nothing to do, that is for an invalid area or a unit not on the
// map, so that ShakeJobs does not count such a vehicle as waiting to park.
bool parkuje(const TKQUnit* unit, std::int32_t area) {
  if (area < 1 || area > world::nareas || unit == nullptr || !unit->placed) return true;
  const world::tarea* a = world::areas[area];
  return a != nullptr && a->sel != nullptr && world::in_selection(*a->sel, unit->xs, unit->ys);
}

// Must run after LookMainList, because it throws away the jobs that no line took. Entries move
// down, so job numbers and pointers obtained earlier are no longer valid.
void ShakeJobs(SkirmishRun& run) {
  std::int32_t kept = 0;
  for (std::int32_t j = 1; j <= run.njobs; ++j) {
    tjob& job = run.jobs[j];
    if (job.status != js_open) {
      // A collect job that is not open is kept and opened with priority 0, so collecting stays on
      // offer even when no line was short.
      if (job.jobtype != j_collect) continue;
      job.status = js_open;
      job.priority = 0;
    }
    ++kept;
    // With statuses free, open, closed, open, jobs 2 and 4 become 1 and 2. `kept` never passes j,
    // so only entries already examined are overwritten.
    if (kept != j) run.jobs[kept] = job;
  }
  run.njobs = kept;
  // The parking job.
  const TMcSkirmish& r = *run.r;
  // The test for room is what allows the result of add_job to be used below without a null check.
  if (r.park.n == 0 || run.njobs >= maxjobs) return;
  std::int32_t capacity = 0;
  for (std::int32_t i = 1; i <= r.park.n; ++i) {
    const TKQVehicle* v = world::as_vehicle(world::unit_by_number(r.park.items[i]));
    if (v == nullptr || v->controler != 1 || v->macro != 0) continue;
    // The capacity is the number of vehicles still outside their parking area. It can be 0, and
    // the job is added all the same.
    if (!parkuje(v, get_parking_area(r, v))) ++capacity;
  }
  tjob* job = add_job(run, j_parking, nullptr, capacity);
  job->status = js_open;
  job->priority = magnitude(3);
}

}  // namespace ai
