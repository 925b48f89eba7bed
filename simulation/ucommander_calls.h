// What the script machine asks of the AI commanders above the simulation.
//
// The commanders' built-ins (script/velmfce_commanders.h) create
// commanders, change and query their unit sets, configure skirmish players
// and end commanders through the one `CommanderCalls` the AI registers at
// its start (ai/umc_script_calls.h).  Arguments come in the script's call
// order; a commander id carries its slot in the low 8 bits.  A call that
// meets an option it cannot read reports it through `report` (the calling
// thread's run-time error) and goes on.  Without registered calls no
// commander exists and every call gives its failure value.
#pragma once

#include <cstdint>
#include <string_view>

#include "world/velmvalue.h"

namespace simulation {

// Reports a script error of the running built-in.
using ScriptReport = void (*)(std::string_view message);

class CommanderCalls {
 public:
  using tlist = script::tlist;
  using tvalue = script::tvalue;

  virtual ~CommanderCalls() = default;

  // ---- Commanders alive and ending ----
  virtual bool exists(std::int32_t id);
  // Ends the commander (SE_McDone with "killed"); false for a dead id.
  virtual bool kill(std::int32_t id);

  // ---- Unit sets (set: the repair commander's set byte, 0 otherwise) ----
  // The set's existing units as an integer list.
  virtual void units(tvalue& result, std::int32_t id, std::int32_t set);
  virtual bool add_units(std::int32_t id, const tlist* units, std::int32_t set);
  virtual bool remove_units(std::int32_t id, const tlist* units, std::int32_t set);
  virtual bool clear_units(std::int32_t id, std::int32_t set);

  // ---- Creating commanders: the new id ----
  virtual std::int32_t base(std::int32_t priority, const tlist* units, const tlist* builds, const tlist* researches,
                            const tlist* constructs, const tlist* options);
  virtual std::int32_t move(std::int32_t priority, const tlist* units, const tlist* waypoints, const tlist* options);
  virtual std::int32_t registry(std::int32_t side, const tlist* options);
  virtual bool registry_change_options(std::int32_t id, const tlist* options);
  virtual std::int32_t defend(std::int32_t priority, std::int32_t registry, const tlist* units, const tlist* options);
  virtual std::int32_t attack(std::int32_t priority, std::int32_t registry, const tlist* units, const tlist* options);
  virtual std::int32_t patrol(std::int32_t priority, std::int32_t registry, const tlist* units, const tlist* options);
  virtual std::int32_t skirmish(std::int32_t priority, const tlist* units, const tlist* options, ScriptReport report);
  virtual std::int32_t repair(std::int32_t priority, const tlist* units, const tlist* others, const tlist* options,
                              ScriptReport report);
  virtual std::int32_t withdraw(std::int32_t priority, std::int32_t repair_id, const tlist* units,
                                const tlist* options, ScriptReport report);
  // -1 when no unit of the list exists.
  virtual std::int32_t custom(std::int32_t priority, const tlist* units);

  // ---- Skirmish configuration (a dead id or another kind: reported) ----
  virtual bool skirmish_positions(std::int32_t id, const tlist* positions, ScriptReport report);
  virtual bool skirmish_strategy(std::int32_t id, const tlist* strategy, ScriptReport report);
  virtual std::int32_t skirmish_add_vehicles(std::int32_t id, const tlist* weapons, const tlist* chassis,
                                             const tlist* engines, const tlist* controls, std::int32_t parking,
                                             ScriptReport report);
  virtual bool skirmish_change_vehicles(std::int32_t id, std::int32_t group, const tlist* weapons,
                                        const tlist* chassis, const tlist* engines, const tlist* controls,
                                        std::int32_t parking, ScriptReport report);
  virtual std::int32_t skirmish_add_fortification(std::int32_t id, const tlist* kinds, const tlist* weapons,
                                                  ScriptReport report);
  virtual bool skirmish_change_fortification(std::int32_t id, std::int32_t number, const tlist* kinds,
                                             const tlist* weapons, ScriptReport report);
  // The group's vehicles as an integer list.
  virtual void skirmish_vehicles(tvalue& result, std::int32_t id, std::int32_t group, ScriptReport report);
  virtual bool skirmish_parking(std::int32_t id, const tlist* vehicles, bool park, ScriptReport report);
  // The strategy list of a conditional strategy: pairs (condition, item)
  // with condition 0 dropped and prerequisite items put before each kept one.
  virtual void conditional_strategy_filter(tvalue& result, const tlist* list);
};

// The registered calls, or calls that answer with failure values.
CommanderCalls& commander_calls();
// Installs the calls (nullptr: none); they must outlive their use.
void set_commander_calls(CommanderCalls* calls);

}  // namespace simulation
