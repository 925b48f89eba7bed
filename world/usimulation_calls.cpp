/*
 * Keeps a single pointer to the registered calls, aimed at a do-nothing object until others are
 * installed, so callers need no null test.
 */
#include "world/usimulation_calls.h"

namespace world {

namespace {

class NoCalls final : public SimulationCalls {
 public:
  void reassign_tasks(TKQUnit*, TKQUnit*, std::string_view) override {}
  void reassign_tasks_of_destroyed(TKQUnit*) override {}
  void forget_destroyed_unit(const TKQUnit*) override {}
  void remove_charge(std::int32_t) override {}
  void visit_attacks(SlowdownVisitor, void*) override {}
};

NoCalls no_calls;
SimulationCalls* installed = &no_calls;

}  // namespace

SimulationCalls& simulation_calls() { return *installed; }

// Passing nullptr puts the do-nothing object back, so `installed` is never null.
void set_simulation_calls(SimulationCalls* calls) { installed = calls != nullptr ? calls : &no_calls; }

}  // namespace world
