// The skirmish commander: the unit tasks that carry its jobs out.

#include "ai/umc_skirmish_internal.h"

namespace ai {

using namespace mcs;

// ---- Tasking ---------------------------------------------------------------------------------

void exit_task(TKQUnit*& unit) {
  // Clears the unit's orders and queues its way out of whatever holds it. The parameter is a
  // reference because a unit in a vehicle is replaced by that vehicle, and the caller's next
  // orders must go there.
  drop_tasks(*unit);
  TKQUnit* in = inside_of(*unit);
  if (in == nullptr) return;
  if (world::as_vehicle(in) != nullptr) {
    // The line below overwrites the caller's pointer, so that pointer must not be the entry of the
    // world's own unit table.
    ZARN_ASSERT(&unit != &world::jednotky[unit->cislo], kModule);
    unit = in;
    replace_task(*unit, 'U');
  } else {
    append_task(*unit, 'u');
  }
}

// Queues up to three steps: leave the present place, enter the building, change class there. Steps
// that are already fulfilled are left out. As in exit_task, the caller's pointer may end up on the
// vehicle.
void task_prof_change(TKQUnit*& unit, TKQUnit* building, std::int32_t cls) {
  ZARN_ASSERT(unit != nullptr && world::as_building(building) != nullptr && world::as_human(unit) != nullptr,
              kModule);
  if (unit == nullptr || building == nullptr || world::as_human(unit) == nullptr) return;
  // Apemen have their own numbers for two classes: a request for 1 becomes 15 and one for 2
  // becomes 16. Other requests pass unchanged.
  if (world::get_class_type(*unit) == world::classtype_apeman) {
    if (cls == 1) cls = 15;
    else if (cls == 2) cls = 16;
  }
  drop_tasks(*unit);
  TKQUnit* in = inside_of(*unit);
  if (world::as_vehicle(in) != nullptr) {
    unit = in;
    replace_task(*unit, 'U');
  } else if (in != nullptr && in != building) {
    append_task(*unit, 'u');
  }
  if (inside_of(*unit) != building) append_task(*unit, 'e').cilobj = building;
  // No second change is queued while one is already running or when the class is right.
  if (human_class(*unit) != cls && unit->activity != world::act_change_class) append_task(*unit, '!').param1 = cls;
}

namespace {

// Gives 0 for a job with no item, the item's own kind for a building line, and otherwise the kind
// of the job's building type.
std::int32_t line_kind(const tjob& job) {
  if (job.destitem == nullptr) return 0;
  if (job.destitem->itemtype == i_building) return job.destitem->kind;
  return world::building_kind(job.destbtype);
}

bool is_fort_line(const tjob& job) {
  return job.destitem != nullptr &&
         (job.destitem->itemtype == i_turret || job.destitem->itemtype == i_turret_upg);
}

// Packs two components into each parameter, the second in the next byte up. Chassis 3 with engine
// 2 gives 3 + 512 = 515, so the low component has to stay below 256.
void produce(TKQUnit& factory, const tcomps& c) {
  simulation::tukol& t = append_task(factory, 'j');
  t.param1 = c.chas + 256 * c.eng;
  t.param2 = c.con + 256 * c.weap;
}

// With a building already there, its activity decides the orders for it and its people. Without
// one, a single unit is sent to place it, or first to change class.
void task_building(tjob& job) {
  TKQUnit* b = job.dest;
  if (b != nullptr) {
    switch (b->activity) {
      case 0: {
        if (job.destitem != nullptr && job.destitem->itemtype == i_building) {
          replace_task(*b, 'b').param1 = job.destitem->kind;
        } else if (is_fort_line(job)) {
          const std::int32_t k = world::building_kind(job.destbtype);
          // Other kinds give the building no order here, though the people below still get theirs.
          if (k == 32) replace_task(*b, '2');
          else if (k == 33) replace_task(*b, '3');
        } else {
          ZARN_ASSERT(false, kModule);
        }
        for (std::int32_t i = 1; i <= job.people.n; ++i)
          if (TKQUnit* u = world::unit_by_number(job.people.items[i])) replace_task(*u, 'M').cilobj = b;
        break;
      }
      case world::act_build:
        // The position k doubles as the skill threshold, so each further person must be a better
        // engineer to be worth the change of class. The third one needs skill 3 and keeps the
        // present class with 2. The change also needs a ready owner and a building in the first
        // half of its phases: with 10 phases, phase 4 passes and 5 does not.
        for (std::int32_t k = 1; k <= job.people.n; ++k) {
          TKQUnit* u = world::unit_by_number(job.people.items[k]);
          if (u == nullptr) continue;
          const std::int32_t cls = human_class(*u);
          if (world::as_vehicle(u) != nullptr || cls == 0 || cls == 2 || cls == 16) {
            drop_tasks(*u);
          } else if (cls == 12 || cls == 15 || cls == 17) {
            if (job.owner != nullptr) task_prof_change(u, job.owner, 2);
            else drop_tasks(*u);
          } else if (skill(*u, sk_engineering) >= k && b->faze < b->nfazi / 2 && job.owner != nullptr &&
                     world::unit_ready(*job.owner)) {
            task_prof_change(u, job.owner, 2);
          } else {
            drop_tasks(*u);
          }
          // Each branch above has cleared the old orders, so this one comes first or directly
          // behind the class change.
          append_task(*u, 'h').cilobj = b;
        }
        break;
      case world::act_research:
      case world::act_stand_by:
        // The 'x' replaces what was queued and must come before 'b', which is appended behind it.
        replace_task(*b, 'x');
        append_task(*b, 'b').param1 = line_kind(job);
        for (std::int32_t i = 1; i <= job.people.n; ++i)
          if (TKQUnit* u = world::unit_by_number(job.people.items[i])) replace_task(*u, 'M').cilobj = b;
        break;
      default: break;
    }
    return;
  }
  ZARN_ASSERT(job.people.n == 1, kModule);
  if (job.people.n < 1) return;
  TKQUnit* u = world::unit_by_number(job.people.items[1]);
  if (u == nullptr) return;
  if (world::as_vehicle(u) != nullptr || human_class(*u) == 2) {
    std::int32_t type;
    if (is_fort_line(job)) {
      type = job.destbtype;
    } else {
      const std::int32_t k = line_kind(job);
      // Kinds 9 to 15 are looked up as kind 6, so a line of kind 12 places the type found for 6.
      // The result is then turned into a base type for the unit's nation.
      type = world::try_find_building(k >= 9 && k <= 15 ? 6 : k, u->narod);
    }
    type = base_type(type, u->narod);
    ZARN_ASSERT(type > 0, kModule);
    if (type <= 0) return;
    // This may turn u into a vehicle, so the type is worked out from the unit's nation beforehand
    // and the order below goes to whatever u now is.
    exit_task(u);
    simulation::tukol& t = append_task(*u, 'B');
    t.cilxs = job.destpos.x;
    t.cilys = job.destpos.y;
    t.cilobj = nullptr;
    t.param1 = type;
    t.param2 = job.destpos.s;
  } else if (job.owner != nullptr) {
    // A unit of another class gets no building order yet; that takes a later call that finds it in
    // class 2.
    task_prof_change(u, job.owner, 2);
  }
}

// Brings the people into the factory, then gives the factory its order once someone able to start
// the work is inside.
void task_construct(tjob& job) {
  TKQUnit* factory = job.owner;
  ZARN_ASSERT(factory != nullptr, kModule);
  if (factory == nullptr) return;
  bool present = false;
  for (std::int32_t i = 1; i <= job.people.n; ++i) {
    TKQUnit* u = world::unit_by_number(job.people.items[i]);
    if (u == nullptr) continue;
    if (class_type(*u) != world::classtype_apeman) {
      task_prof_change(u, factory, 3);
      // Only a person who is not an apeman counts here. Apemen are sent in but cannot start the
      // production by themselves.
      if (inside_of(*u) == factory) present = true;
    } else if (inside_of(*u) != factory) {
      exit_task(u);
      append_task(*u, 'e').cilobj = factory;
    }
  }
  // The queue is emptied on each call, even when nobody is present, so an order from an earlier
  // call does not linger.
  drop_tasks(*factory);
  if (!present) return;
  switch (factory->activity) {
    case world::act_stand_by:
      append_task(*factory, 'x');
      produce(*factory, job.destcomp);
      break;
    // Work already under way is left alone.
    case world::act_factory_construct: break;
    default:
      if (is_fort_line(job)) {
        if (job.dest != nullptr) {
          simulation::tukol& t = replace_task(*job.dest, 'W');
          t.param1 = 0;
          // The weapon sits in the second byte, as in produce, with the low byte left 0. The order
          // goes to the fortification, and the factory is only its target.
          t.param2 = job.destcomp.weap * 256;
          t.cilobj = factory;
        }
      } else if (job.destitem != nullptr && job.destitem->itemtype == i_vehicle) {
        produce(*factory, job.destcomp);
      } else {
        ZARN_ASSERT(false, kModule);
      }
      break;
  }
}

// A lab that is not researching gets the start order, one working on another technology gets 'x'
// first, and one already on the right technology is not disturbed.
void task_research(tjob& job) {
  TKQUnit* lab = job.owner;
  ZARN_ASSERT(lab != nullptr && job.destitem != nullptr, kModule);
  if (lab == nullptr) return;
  drop_tasks(*lab);
  const TKQBuilding* b = world::as_building(lab);
  if (lab->activity != world::act_research) {
    append_task(*lab, 'i').param1 = job.desttech;
  } else if (b != nullptr && b->research != job.desttech) {
    append_task(*lab, 'x');
    append_task(*lab, 'i').param1 = job.desttech;
  }
  for (std::int32_t i = 1; i <= job.people.n; ++i) {
    TKQUnit* u = world::unit_by_number(job.people.items[i]);
    if (u == nullptr) continue;
    if (class_type(*u) != world::classtype_apeman) {
      task_prof_change(u, lab, 4);
    } else if (inside_of(*u) != lab) {
      exit_task(u);
      append_task(*u, 'e').cilobj = lab;
    }
  }
}

// Spreads collectors over the crates. Each assignment lowers the crate's amount in run.bedny, and
// act points at the first crate with something left, so later people see what earlier ones have
// claimed.
void task_collect(SkirmishRun& run, tjob& job) {
  TKQUnit* depot = job.owner;
  ZARN_ASSERT(depot != nullptr, kModule);
  if (depot == nullptr) return;
  std::int32_t act = 1;
  if (run.r->nejsoubedny && job.people.n > 0) run.doporuceny = job.people.items[1];
  for (std::int32_t i = 1; i <= job.people.n; ++i) {
    TKQUnit* u = world::unit_by_number(job.people.items[i]);
    if (u == nullptr) continue;
    const bool vehicle = world::as_vehicle(u) != nullptr;
    const std::int32_t cls = human_class(*u);
    if (vehicle || cls == 2 || cls == 16) {
      if (act <= run.beden && world::Unit_can_carry_next(*u, 10)) {
        const std::int32_t load = vehicle ? world::as_vehicle(u)->Kolik_ceho_veze[0] : 0;
        std::int32_t aimed = 0;
        // A unit already heading for a known crate is recognised by the target coordinates. It
        // keeps its order, and only its share is taken off that crate.
        if (u->ukol != nullptr && (u->ukol->druh == 'P' || u->ukol->druh == 's'))
          for (std::int32_t c = 1; c <= run.beden && aimed == 0; ++c)
            if (run.bedny[c].x == u->ukol->cilxs && run.bedny[c].y == u->ukol->cilys && run.bedny[c].amount > 0)
              aimed = c;
        if (aimed != 0) {
          run.bedny[aimed].amount =
              std::int16_t(run.bedny[aimed].amount - (vehicle ? world::getVehicleMaxCargo(*u) - load : 1));
        } else {
          TKQUnit* h = u;
          exit_task(h);
          simulation::tukol& t = append_task(*h, 's');
          t.cilxs = run.bedny[act].x;
          t.cilys = run.bedny[act].y;
          t.cilobj = nullptr;
          // A person claims 1 and a vehicle claims 100 less its load: a load of 40 claims 60. A
          // crate of 50 then drops to -10, which the loop below treats as used up.
          run.bedny[act].amount = std::int16_t(run.bedny[act].amount - (vehicle ? 100 - load : 1));
        }
        while (act <= run.beden && run.bedny[act].amount <= 0) ++act;
      } else if (world::unit_carry(*u, false)) {
        TKQUnit* h = u;
        if (!vehicle) {
          exit_task(h);
        } else {
          const TKQVehicle* v = world::as_vehicle(u);
          const TKQBuilding* d = world::as_building(depot);
          ZARN_ASSERT(d != nullptr && d->base >= 1, kModule);
          const world::tpool* pool = d != nullptr ? world::base_pool(d->base) : nullptr;
          // The division is whole: with maxfuel 100 the limit is 33, so fuel 32 qualifies and 33
          // does not. The depot must also hold more than 10 after the offset, and 'X' goes ahead
          // of the delivery.
          if (v->motor == 1 && v->fuel < v->maxfuel / 3 && pool != nullptr && pool->mats[2] - world::MatDiff > 10)
            append_task(*h, 'X').cilobj = depot;
        }
        append_task(*h, 'v').cilobj = depot;
      } else {
        // With no crate left a collector that holds nothing waits; one that
        // can carry nothing at all has no place here.
        ZARN_ASSERT(world::Unit_can_carry_next(*u, 10), kModule);
      }
    } else if (i == 1 || act <= run.beden) {
      task_prof_change(u, depot, 2);
    }
  }
}

// Handles one person: class 4 is sent to the position, any other class first goes to the job's
// building to become class 4 and is sent out by a later call.
void task_look(tjob& job) {
  ZARN_ASSERT(job.people.n == 1, kModule);
  if (job.people.n < 1) return;
  TKQUnit* u = world::unit_by_number(job.people.items[1]);
  ZARN_ASSERT(u == nullptr || world::as_human(u) != nullptr, kModule);
  if (u == nullptr || world::as_human(u) == nullptr) return;
  if (human_class(*u) == 4) {
    exit_task(u);
    simulation::tukol& t = append_task(*u, 'M');
    t.cilxs = job.destpos.x;
    t.cilys = job.destpos.y;
    t.cilobj = nullptr;
  } else if (job.dest != nullptr) {
    task_prof_change(u, job.dest, 4);
  }
}

// Recognises an order to a map area by its zero coordinates, missing target object and area
// number, so task_parking can leave a running one alone.
bool moves_to_area(const TKQUnit& u, std::int32_t area) {
  const simulation::tukol* t = u.ukol;
  return t != nullptr && t->druh == 'M' && t->cilxs == 0 && t->cilys == 0 && t->cilobj == nullptr &&
         t->param2 == area;
}

// Uses the job's people as a shrinking pool: whoever is matched to a vehicle is taken out, so
// nobody is given two vehicles in one call.
void task_parking(SkirmishRun& run, tjob& job) {
  const TMcSkirmish& r = *run.r;
  for (std::int32_t i = 1; i <= r.park.n; ++i) {
    TKQVehicle* v = world::as_vehicle(world::unit_by_number(r.park.items[i]));
    if (v == nullptr || v->strana != r.side || v->macro != 0) continue;
    if (v->controler == 1) {
      const std::int32_t area = get_parking_area(r, v);
      if (area == 0 || parkuje(v, area)) continue;
      if (v->driver != nullptr) {
        // The exclusion also tells whether the driver was in the pool. A driver who was drives the
        // vehicle to its area; one who was not is told to leave it.
        if (excl_sezn(v->driver->cislo, job.people)) {
          if (!moves_to_area(*v, area)) set_move_to_area(replace_task(*v, 'M'), area);
        } else {
          replace_task(*v, 'U');
        }
        continue;
      }
      bool coming = false;
      for (std::int32_t p = 1; p <= job.people.n && !coming; ++p) {
        const TKQUnit* h = world::unit_by_number(job.people.items[p]);
        // Someone already on the way to this vehicle keeps that order and leaves the pool, so no
        // second person is sent.
        if (h != nullptr && h->ukol != nullptr && h->ukol->druh == 'E' && h->ukol->cilobj == v) {
          excl_sezn_index(p, job.people);
          coming = true;
        }
      }
      if (coming || job.people.n == 0) continue;
      TKQUnit* h = world::unit_by_number(job.people.items[1]);
      // The number is removed before the null check, so a unit that no longer exists does not
      // block the next vehicle.
      excl_sezn_index(1, job.people);
      if (h == nullptr) continue;
      exit_task(h);
      append_task(*h, 'E').cilobj = v;
      // The move is queued on the person behind the boarding order, so it must be appended, not
      // replace it.
      set_move_to_area(append_task(*h, 'M'), area);
    } else if (v->controler == 3 || v->controler == 5) {
      // These controllers need nobody from the pool, so such vehicles are moved even when it is
      // empty.
      const std::int32_t area = get_parking_area(r, v);
      if (area != 0 && !parkuje(v, area)) set_move_to_area(replace_task(*v, 'M'), area);
    }
  }
}

}  // namespace

// Turns the run's jobs into orders, in index order from 1. Jobs without people are skipped, except
// parking, which can still order vehicles that need no driver.
void Tasking(SkirmishRun& run) {
  for (std::int32_t j = 1; j <= run.njobs; ++j) {
    tjob& job = run.jobs[j];
    if (job.people.n == 0 && job.jobtype != j_parking) continue;
    switch (job.jobtype) {
      case j_building: task_building(job); break;
      case j_construct: task_construct(job); break;
      case j_research: task_research(job); break;
      case j_collect: task_collect(run, job); break;
      case j_look: task_look(job); break;
      case j_parking: task_parking(run, job); break;
      default: ZARN_ASSERT(false, kModule); break;
    }
  }
}

}  // namespace ai
