// One idle pass of the game screen's pointer work with 1,000 of the
// player's people on the map, against the game tick of the same scene in
// the same run.
//
//   BM_IdlePass   the pointer moved over the map (MouseChange), the cursor
//                 chosen for what a click would do (ProcessCursor, which
//                 picks the unit under the pointer), the unit under a
//                 second point (FindUnit over the placed units) and the
//                 selection counted; 100 of the people are selected
//   BM_Tick       one DoGameTick of the scene
//
//   build/bench/bench_game_idle
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/selection_seam.h"
#include "frontend/u_mouse.h"
#include "frontend/u_sel.h"
#include "frontend/wndmsg.h"
#include "testing/scenario.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace {

using zarn_testing::Scenario;

constexpr std::int32_t kUnits = 1000;
constexpr std::int32_t kSelected = 100;

class Scene {
 public:
  Scene() : s_({.width = 160, .height = 100, .seed = 7, .relief = 2, .player = 1}) {
    std::string lines;
    for (std::int32_t k = 0; k < kUnits; ++k) {
      const std::int32_t y = 6 + (k / 40) * 3;
      lines += "human 1 at " + std::to_string(world::map->hminx[y] + 6 + (k % 40) * 3) + "," + std::to_string(y) +
               " class 1\n";
    }
    units_ = s_.add(lines);
    for (std::size_t i = 0; i < units_.size(); ++i) {
      world::TKQUnit* u = units_[i];
      world::hex_coordinates(u->xs, u->ys, u->draw_x, u->draw_y);  // where the view would draw them
      if (i < std::size_t(kSelected)) u->selected = 1;
    }
    world::ActiveUnit = world::SelectedUnit = units_[0];
    world::mvr.x = world::mvr.y = 0;
    world::mvr.dx = 1024;
    world::mvr.dy = 608;
    frontend::SetCursorState(frontend::CursorState_Normal);
    frontend::SetKeyboardShiftState(0);
    // Pointer points over the view: on people and between them.
    for (std::int32_t i = 0; i < std::int32_t(points_.size()); ++i)
      points_[std::size_t(i)] = {40 + (i * 97) % 940, 30 + (i * 53) % 540};
  }
  ~Scene() { world::SelectedUnit = world::ActiveUnit = nullptr; }
  Scenario& scenario() { return s_; }
  struct Point {
    std::int32_t x, y;
  };
  const std::array<Point, 16>& points() const { return points_; }

 private:
  Scenario s_;
  std::vector<world::TKQUnit*> units_;
  std::array<Point, 16> points_{};
};

Scene& scene() {
  static Scene* s = new Scene;  // one scene for the whole run
  return *s;
}

void BM_IdlePass(benchmark::State& state) {
  Scene& s = scene();
  std::size_t i = 0;
  std::int32_t found = 0, selected = 0;
  for (auto _ : state) {
    const Scene::Point p = s.points()[i++ % s.points().size()];
    frontend::MouseChange(p.x, p.y, 0);
    frontend::ProcessCursor();
    const Scene::Point q = s.points()[i % s.points().size()];
    found += frontend::FindUnit(q.x + world::mvr.x, q.y + world::mvr.y) != nullptr;
    benchmark::DoNotOptimize(selected = frontend::count_selected());
  }
  state.counters["selected"] = selected;
  state.counters["found_share"] = double(found) / double(state.iterations());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IdlePass);

void BM_Tick(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) s.scenario().run(1);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Tick);

}  // namespace
