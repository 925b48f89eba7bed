/*
 * Lets the world code reach simulation routines through the world::SimulationCalls interface, each
 * method passing its arguments straight on.
 */
#include "world/usimulation_calls.h"

#include "simulation/gameengine.h"
#include "simulation/umikroactions_charges.h"
#include "simulation/umikrotasks.h"
#include "simulation/uwounds_attacks.h"

namespace simulation {

namespace {

class Calls final : public world::SimulationCalls {
 public:
  void reassign_tasks(world::TKQUnit* fromunit, world::TKQUnit* tounit, std::string_view kept_kinds) override {
    // The namespace prefix is needed: unqualified, the name would find this method and recurse
    // without end.
    simulation::reassign_tasks(fromunit, tounit, kept_kinds);
  }
  void reassign_tasks_of_destroyed(world::TKQUnit* unit) override { simulation::reassign_tasks_of_destroyed(unit); }
  void forget_destroyed_unit(const world::TKQUnit* unit) override { simulation::forget_destroyed_unit(unit); }
  void remove_charge(std::int32_t j) override { zrus_minu(j); }
  void visit_attacks(world::SlowdownVisitor visitor, void* context) override {
    simulation::visit_attacks(visitor, context);
  }
};

}  // namespace

void register_simulation_calls() {
  // Static, so the object outlives this function; the world receives only its address.
  static Calls calls;
  world::set_simulation_calls(&calls);
}

}  // namespace simulation
