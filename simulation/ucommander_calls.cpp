/*
 * Gives the commander interface its default answers and holds the one pointer through which
 * callers reach the installed object. The base methods ignore their arguments and return a failure
 * value: false, -1, 0 or an empty list. A derived class replaces what it supports, and whatever it
 * does not override keeps these answers. set_commander_calls swaps the object, commander_calls
 * returns the current one.
 */
#include "simulation/ucommander_calls.h"

namespace simulation {

// Without the AI: no commander exists, none is made.
bool CommanderCalls::exists(std::int32_t) { return false; }
bool CommanderCalls::kill(std::int32_t) { return false; }
// `result` is written even on failure, so the caller always gets a list to walk.
void CommanderCalls::units(tvalue& result, std::int32_t, std::int32_t) { script::empty_list(result); }
bool CommanderCalls::add_units(std::int32_t, const tlist*, std::int32_t) { return false; }
bool CommanderCalls::remove_units(std::int32_t, const tlist*, std::int32_t) { return false; }
bool CommanderCalls::clear_units(std::int32_t, std::int32_t) { return false; }
// -1 stands for "no commander created" in all the creating methods.
std::int32_t CommanderCalls::base(std::int32_t, const tlist*, const tlist*, const tlist*, const tlist*, const tlist*) {
  return -1;
}
std::int32_t CommanderCalls::move(std::int32_t, const tlist*, const tlist*, const tlist*) { return -1; }
std::int32_t CommanderCalls::registry(std::int32_t, const tlist*) { return -1; }
bool CommanderCalls::registry_change_options(std::int32_t, const tlist*) { return false; }
std::int32_t CommanderCalls::defend(std::int32_t, std::int32_t, const tlist*, const tlist*) { return -1; }
std::int32_t CommanderCalls::attack(std::int32_t, std::int32_t, const tlist*, const tlist*) { return -1; }
std::int32_t CommanderCalls::patrol(std::int32_t, std::int32_t, const tlist*, const tlist*) { return -1; }
std::int32_t CommanderCalls::skirmish(std::int32_t, const tlist*, const tlist*, ScriptReport) { return -1; }
std::int32_t CommanderCalls::repair(std::int32_t, const tlist*, const tlist*, const tlist*, ScriptReport) {
  return -1;
}
std::int32_t CommanderCalls::withdraw(std::int32_t, std::int32_t, const tlist*, const tlist*, ScriptReport) {
  return -1;
}
std::int32_t CommanderCalls::custom(std::int32_t, const tlist*) { return -1; }
bool CommanderCalls::skirmish_positions(std::int32_t, const tlist*, ScriptReport) { return false; }
bool CommanderCalls::skirmish_strategy(std::int32_t, const tlist*, ScriptReport) { return false; }
// Failure is 0 here, not -1. `report` is not called either, so the script learns of the failure
// from the value alone.
std::int32_t CommanderCalls::skirmish_add_vehicles(std::int32_t, const tlist*, const tlist*, const tlist*,
                                                   const tlist*, std::int32_t, ScriptReport) {
  return 0;
}
bool CommanderCalls::skirmish_change_vehicles(std::int32_t, std::int32_t, const tlist*, const tlist*, const tlist*,
                                              const tlist*, std::int32_t, ScriptReport) {
  return false;
}
std::int32_t CommanderCalls::skirmish_add_fortification(std::int32_t, const tlist*, const tlist*, ScriptReport) {
  return 0;
}
bool CommanderCalls::skirmish_change_fortification(std::int32_t, std::int32_t, const tlist*, const tlist*,
                                                   ScriptReport) {
  return false;
}
void CommanderCalls::skirmish_vehicles(tvalue& result, std::int32_t, std::int32_t, ScriptReport) {
  script::empty_list(result);
}
bool CommanderCalls::skirmish_parking(std::int32_t, const tlist*, bool, ScriptReport) { return false; }
void CommanderCalls::conditional_strategy_filter(tvalue& result, const tlist*) { script::empty_list(result); }

namespace {

// Stands in whenever nothing is installed, so `installed` is never null and callers need no test.
CommanderCalls no_calls;
CommanderCalls* installed = &no_calls;

}  // namespace

// The reference belongs to the object installed at this moment; one kept across
// set_commander_calls still names the former object.
CommanderCalls& commander_calls() { return *installed; }

// Takes no ownership and deletes nothing. Pass nullptr before destroying an installed object, or
// the pointer dangles.
void set_commander_calls(CommanderCalls* calls) { installed = calls != nullptr ? calls : &no_calls; }

}  // namespace simulation
