// The command interface's share of an idle pass: the command preview with
// the Shift preview of the queue and the task markers of every commanded
// unit, the icon availability of the pass, and the button rules of the
// panel, for a selection of 100 units of the player (70 riflemen, 30
// computer-driven cannon vehicles) each with 20 queued waypoints, against
// the game tick of the same scene in the same run.
//
//   BM_Preview_Shift      zjisti_tlacitka with Shift held (queue preview,
//                         markers of all 100 units, capped at 100)
//   BM_Preview_NoShift    the same pass without Shift
//   BM_ButtonStates       the rules of the current unit's kind for all 243
//                         icons, after a Shift pass
//   BM_PanelPass_Shift    the pass and the button states together
//   BM_Tick               one DoGameTick of the scene (the units walk their
//                         queues)
//
//   build/bench/bench_command_panel
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/selection_seam.h"
#include "frontend/u_commstates.h"
#include "frontend/u_compreview.h"
#include "frontend/wndmsg.h"
#include "simulation/umikrotasks.h"
#include "testing/scenario.h"
#include "world/pgameuidef.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace {

using zarn_testing::Scenario;
using zarn_testing::TestWorld;

constexpr std::int32_t kUnits = 100;
constexpr std::int32_t kVehicles = 30;
constexpr std::int32_t kWaypoints = 20;

// The scene: the units in rows on the left of a 120 x 80 map, every one
// selected, the first rifleman active; each unit's queue holds kWaypoints
// moves given with Shift through the order queue.
class Scene {
 public:
  Scene() : s_({.width = 120, .height = 80, .seed = 5, .relief = 2, .player = 1}) {
    std::string lines;
    for (std::int32_t k = 0; k < kUnits; ++k) {
      const std::int32_t y = 10 + (k / 10) * 4;
      const std::string at = "1 at " + std::to_string(world::map->hminx[y] + 10 + (k % 10) * 3) + "," + std::to_string(y);
      lines += k < kVehicles ? "vehicle " + at + " chassis 3 engine 1 control 3 weapon 5\n"
                             : "human " + at + " class 1\n";
    }
    units_ = s_.add(lines);
    std::vector<std::int32_t> numbers;
    for (world::TKQUnit* u : units_) {
      u->selected = 1;
      numbers.push_back(u->cislo);
    }
    for (std::int32_t i = 0; i < kWaypoints; ++i) {
      const std::int32_t y = 10 + (i / 5) * 15;
      s_.order(1, '+', 'M', numbers, TestWorld::to_hex(world::map->hminx[y] + 60 + (i % 5) * 8, y));
    }
    s_.run(10);
    if (world::fictive_human == nullptr) {  // the scratch units of the unit module's start
      world::fictive_human = new world::TKQHuman;
      world::fictive_vehicle = new world::TKQVehicle;
      world::fictive_building = new world::TKQBuilding;
    }
    world::SelectedUnit = world::ActiveUnit = units_[kVehicles];
    frontend::SetCursorState(frontend::CursorState_Normal);
  }
  ~Scene() {
    world::SelectedUnit = world::ActiveUnit = world::fictive_unit = nullptr;
    frontend::SetKeyboardShiftState(0);
  }
  Scenario& scenario() { return s_; }
  std::int32_t queued() const {
    std::int32_t n = 0;
    for (const world::TKQUnit* u : units_)
      for (const simulation::tukol* t = u->ukol; t != nullptr; t = t->dalsi) ++n;
    return n;
  }

 private:
  Scenario s_;
  std::vector<world::TKQUnit*> units_;
};

Scene& scene() {
  static Scene* s = new Scene;  // one scene for the whole run
  return *s;
}

std::int32_t button_states() {
  frontend::TButtonStateRules rules;
  rules.DescribeUnit(world::fictive_unit != nullptr ? world::fictive_unit : world::ActiveUnit, true);
  std::int32_t shown = 0;
  for (int id = 0; id < world::IconTypeCount; ++id) {
    world::TIconState r;
    rules.GetButtonState(id, world::TIconStateState::Normal, r);
    shown += r.State != world::TIconStateState::Hidden;
  }
  return shown;
}

void counters(benchmark::State& state) {
  state.counters["markers"] = world::nvlajecek;
  state.counters["queued_tasks"] = scene().queued();
  state.SetItemsProcessed(state.iterations());
}

void preview(benchmark::State& state, bool shift) {
  scene();
  frontend::SetKeyboardShiftState(shift ? frontend::ssShift : 0);
  for (auto _ : state) frontend::zjisti_tlacitka();
  counters(state);
}

void BM_Preview_Shift(benchmark::State& state) { preview(state, true); }
void BM_Preview_NoShift(benchmark::State& state) { preview(state, false); }

void BM_ButtonStates(benchmark::State& state) {
  scene();
  frontend::SetKeyboardShiftState(frontend::ssShift);
  frontend::zjisti_tlacitka();
  std::int32_t shown = 0;
  for (auto _ : state) benchmark::DoNotOptimize(shown = button_states());
  state.counters["shown"] = shown;
  counters(state);
}

void BM_PanelPass_Shift(benchmark::State& state) {
  scene();
  frontend::SetKeyboardShiftState(frontend::ssShift);
  for (auto _ : state) {
    frontend::zjisti_tlacitka();
    benchmark::DoNotOptimize(button_states());
  }
  counters(state);
}

void BM_Tick(benchmark::State& state) {
  Scene& s = scene();
  frontend::SetKeyboardShiftState(0);
  for (auto _ : state) s.scenario().run(1);
  counters(state);
}

BENCHMARK(BM_Preview_Shift)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Preview_NoShift)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ButtonStates)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanelPass_Shift)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tick)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
