/*
 * Turns an event raised by the game into a run of the script's handler, inside the raising call.
 * Three tables indexed by event number describe the events, and a name-sorted list built from the
 * first one feeds the lookup by name. The game core's raise goes through a registered adapter to
 * VELM_raise, which tells the watchers, starts a thread at the handler, fills its parameter stack
 * and runs the machine. The watcher list and the nesting depth are shared state of this module;
 * two scope guards put the depth and the running-thread variables back, also when a handler
 * throws.
 */
#include "script/velm_events.h"

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/text.h"
#include "script/velmdatstr.h"
#include "script/velmfunctions.h"
#include "script/velmprocessor.h"
#include "script/velmthreads.h"
#include "script/velmvm.h"

namespace script {

// The position is the event number, counted from 1, so the three tables must keep the same order.
// An entry inserted in the middle renumbers all events after it.
const world::parray<const char*, 1, velm_event_count> sevent_names = {{
    "UnitGoesToRed",
    "UnitDestroyed",
    "UnitKamikazed",
    "UnitGoesToSleep",
    "VehicleConstructed",
    "VehicleConstructionStarted",
    "WeaponPlaced",
    "BuildingComplete",
    "UpgradeComplete",
    "ResearchComplete",
    "VevDepositContaminated",
    "VeverovoRocketExploded",
    "VehicleCaptured",
    "BuildingCaptured",
    "UnitTeleported",
    "DestinationUnreachable",
    "ApemanTamed",
    "MastodonTamed",
    "TigerTamed",
    "VeverovoDepositDestroyed",
    "EndTheMissionRaised",
    "DialogueSkipped",
    "VelmEvent",
    "McDone",
    "Deinvisibled",
    "HumanDestroyed",
    "VehicleDestroyed",
    "EnterBuilding",
    "LeaveBuilding",
    "Contact",
    "ActiveUnitChanged",
    "McRegistryResultChanges",
    "McDefendTakesUnit",
    "McDefendReturnsUnit",
    "McAttackOutOfFuel",
    "McAttackDone",
    "McPatrolOutOfFuel",
    "McPatrolSeesEnemy",
    "BuildingStarted",
    "ArtifactResearchComplete",
    "ArtifactUsed",
    "ArtifactLoaded",
    "ArtifactUnloaded",
    "BehemothConstructed",
    "SpontaneousTeleported",
    "SpecResearchComplete",
    "SpecResearchCancel",
    "Command",
    "McSVehicleAdded",
    "McSNeedCrates",
    "McRepairTakesUnit",
    "McRepairReturnsUnit",
    "McRepairCapturedVehicle",
    "McRepairSavedVehicle",
    "McWithdrawTakesUnit",
    "McWithdrawReturnsUnit",
    "ResearchStarted",
    "ResearchCancel",
    "UnitGoesFromRed",
    "StartHeal",
    "EvacuateVehicle",
    "DiplomacyChanged",
    "UnitBury",
    "CustomCommand",
    "EnterVehicle",
    "LeaveVehicle",
    "EnterVehicleFromBuilding",
    "CrateSpawn",
    "VehicleRecycled",
}};
// VELM_raise does not read these names; how many values a handler gets is decided by sevent_params
// alone.
const world::parray<const char*, 1, velm_event_count> sevent_paramnames = {{
    "unit",
    "unit",
    "unit",
    "unit",
    "vehicle, building",
    "building, chasis, engine, control, weapon",
    "building, factory",
    "building",
    "building",
    "research, building",
    "unit, x, y",
    "unit, x, y",
    "new_vehicle, old_vehicle, original_side, human",
    "building, side, human",
    "building, unit",
    "unit",
    "apeman, human",
    "mastodon, human",
    "tiger, human",
    "x, y",
    "",
    "dummy",
    "id",
    "id, state",
    "unit",
    "human, side, nation, x, y, direction, sex, class",
    "vehicle, side, nation, x, y, direction, chassis, control, motor, weapon",
    "building, human",
    "building, human",
    "side1, side2",
    "unit",
    "id, nregunits, strength_coef",
    "id, unit",
    "id, unit",
    "id, unit",
    "id, number",
    "id, unit",
    "id, unit",
    "building, unit",
    "building",
    "side, param1, x, y",
    "unit, size",
    "unit, size",
    "vehicle",
    "unit",
    "building",
    "building, progress",
    "comandid",
    "vehicle, id, vehiclegroup, number",
    "id, recommended",
    "id, unit",
    "id, unit",
    "macro, target",
    "macro, target",
    "id, unit",
    "id, unit",
    "research, building",
    "research, building",
    "unit",
    "target, healer",
    "driver, vehicle",
    "side1, side2, attitude",
    "unit",
    "side, value1, value2, value3, value4, value5",
    "vehicle, human",
    "vehicle, human",
    "vehicle, human, building",
    "unit, x, y, amount, mode",
    "factory, vehicle, side, nation, x, y, direction, chassis, control, motor, weapon",
}};
// VELM_raise fills this many stack slots and sets the stack height to it, whatever number of
// values the raiser passes.
const world::parray<std::int32_t, 1, velm_event_count> sevent_params = {{
    1, 1, 1, 1, 2, 5, 2, 1, 1, 2, 3, 3, 4, 3, 2, 1, 2, 2, 2, 2, 1, 1, 1, 2, 1, 8, 10, 2, 2, 2, 1, 3, 2, 2, 2, 2, 2, 2, 2, 1, 4, 2, 2, 1, 1, 1, 2, 1, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 2, 4, 3, 1, 6, 2, 2, 3, 5, 11,
}};

namespace {

std::array<tvelm_event_name, velm_event_count> sorted_names() {
  std::array<tvelm_event_name, velm_event_count> list{};
  // Numbers start at 1 and slots at 0. The number travels with its name through the sort:
  // ActiveUnitChanged, event 31, ends up in slot 0.
  for (std::int32_t e = 1; e <= velm_event_count; ++e) list[std::size_t(e - 1)] = {sevent_names[e], e};
  std::sort(list.begin(), list.end(), [](const tvelm_event_name& a, const tvelm_event_name& b) {
    return foundation::compare_nocase(a.name, b.name) < 0;
  });
  return list;
}

// Not owned: a watcher must be removed before it is destroyed, or the next raise calls through a
// dangling pointer.
std::vector<EventWatcher*> watchers;

// Handler runs of raised events in progress, one inside the other.
std::int32_t nesting = 0;

class NestingGuard {
 public:
  NestingGuard() { ++nesting; }
  ~NestingGuard() { --nesting; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
};

// The running thread of the raising code, put back when the handler's run
// ends (a nested run changes them).
class RunningThreadGuard {
 public:
  // Copies the values at construction, so the guard must exist before VELM_continue runs.
  RunningThreadGuard() : this_(this_thread), akt_(akt_thread), last_(lastVELM.load()) {}
  ~RunningThreadGuard() {
    this_thread = this_;
    akt_thread = akt_;
    lastVELM = last_;
  }
  RunningThreadGuard(const RunningThreadGuard&) = delete;
  RunningThreadGuard& operator=(const RunningThreadGuard&) = delete;

 private:
  tmythread* this_;
  tmythread* akt_;
  std::int32_t last_;
};

}  // namespace

// Filled during static initialization, from the name table above it.
const std::array<tvelm_event_name, velm_event_count> velm_event_list = sorted_names();

// Leaves `number` untouched when the name is unknown. The index is built from velm_event_list on
// the first call, so that call must come after this module's static initialization.
bool is_velm_event(std::string_view name, std::int32_t& number) {
  static const foundation::NocaseMap<std::int32_t> index = [] {
    foundation::NocaseMap<std::int32_t> m;
    for (const tvelm_event_name& e : velm_event_list) m.emplace(e.name, e.number);  // the first in sorted order
    return m;
  }();
  const auto it = index.find(name);
  if (it == index.end()) return false;
  number = it->second;
  return true;
}

void AddEventWatcher(EventWatcher* watcher) {
  if (watcher != nullptr && std::find(watchers.begin(), watchers.end(), watcher) == watchers.end())
    watchers.push_back(watcher);
}

void RemoveEventWatcher(EventWatcher* watcher) {
  watchers.erase(std::remove(watchers.begin(), watchers.end(), watcher), watchers.end());
}

void VELM_raise(std::int32_t event, const std::int32_t* values, std::size_t count) {
  // Runs before the checks below, so watchers also hear events without a handler, events raised
  // with no program loaded and numbers out of range. The loop walks the vector itself:
  // event_raised must not add or remove watchers.
  for (EventWatcher* w : watchers) w->event_raised(event, values, count);
  // The range check has to precede the table lookups, which are indexed by the event number.
  if (!compiled || event < 1 || event > velm_event_count) return;
  ttrigger* handler = event_triggers[event];
  if (handler == nullptr || !handler->enabled) return;
  // Tested before start_thread, so a refused raise leaves no thread behind.
  if (nesting >= kMaxEventNesting) {
    runtime_error(this_thread, std::string("event nesting overflow, event ") + sevent_names[event] + " not raised");
    return;
  }
  tmythread* t = start_thread(handler);
  const std::int32_t declared = sevent_params[event];
  // Handler variable 1 is pstack[0]. Event 5 declares two parameters: raised with the single value
  // 7 it gets 7 and 0. `values` is read only below `count`, so it may be null when count is 0.
  for (std::int32_t k = 0; k < declared; ++k)
    set_int(t->pstack[std::size_t(k)], std::size_t(k) < count ? values[k] : 0);
  t->psp = declared;
  // Both guards end after VELM_continue, on return or exception: first the depth drops, then the
  // raiser's thread variables come back.
  RunningThreadGuard guard;
  NestingGuard nested;
  VELM_continue(t);
}

namespace {

class MachineEvents final : public world::events::ScriptEvents {
 public:
  void raise(std::int32_t event, const std::int32_t* values, std::size_t count) override {
    VELM_raise(event, values, count);
  }
};

}  // namespace

void register_script_events() {
  // Static because set_script_events is given its address; registering again passes the same
  // object.
  static MachineEvents machine;
  world::events::set_script_events(&machine);
}

}  // namespace script
