// What the world model asks of the simulation above it.
//
// Destroying, capturing or replacing a unit reaches state that the
// simulation keeps: the references of the other units and the commanders
// to it, the pending attacks and the explosive charges; the time slowing
// reads the attack queue.  The simulation registers its `SimulationCalls`
// at its start (simulation/gameengine.h); without one every call does
// nothing.
#pragma once

#include <cstdint>
#include <string_view>

#include "world/upredicates.h"

namespace world {

class TKQUnit;

class SimulationCalls {
 public:
  virtual ~SimulationCalls() = default;
  // simulation::reassign_tasks: every reference to `fromunit` redirected to
  // `tounit`, or dropped with nullptr.
  virtual void reassign_tasks(TKQUnit* fromunit, TKQUnit* tounit, std::string_view kept_kinds) = 0;
  // simulation::reassign_tasks_of_destroyed, for a unit about to be freed.
  virtual void reassign_tasks_of_destroyed(TKQUnit* unit) = 0;
  // simulation::forget_destroyed_unit: no pending attack or watched list
  // keeps the unit.
  virtual void forget_destroyed_unit(const TKQUnit* unit) = 0;
  // simulation::zrus_minu: the charge at index j removed.
  virtual void remove_charge(std::int32_t j) = 0;
  // simulation::visit_attacks: every pending attack for the time slowing.
  virtual void visit_attacks(SlowdownVisitor visitor, void* context) = 0;
};

// The registered calls, or calls that do nothing.
SimulationCalls& simulation_calls();
// Installs the calls (nullptr: none); they must outlive their use.
void set_simulation_calls(SimulationCalls* calls);

}  // namespace world
