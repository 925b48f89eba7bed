// The sound tick (media::sound_tick: listener, map sound areas, the active
// building, every placed unit's engine and firing sound moved to its place)
// with 1,000, 5,000 and 20,000 units on the greatest map, against the
// simulation tick (DoGameTick) of the same fighting scene in the same run
// (the local player watches from a side without units, as in bench_tick).
// The sound system is the real one with its effect thread on OpenAL's null
// device (ALSOFT_DRIVERS=null is set here); every unit keeps a firing sound
// and every vehicle an engine sound, so each of them is moved at every tick.
// The game screen runs the sound tick about three times a second, the
// simulation ten times.
//
//   build/release/bench/bench_sound_tick
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "bench/fight_scene.h"
#include "media/psndsys.h"
#include "media/ugamesound.h"
#include "simulation/ugame.h"
#include "world/u_map.h"
#include "world/udatstr_units.h"

namespace {

using namespace zarn_bench;

// The fighting scene of `units` units, eight ticks run; false (an error
// reported) when the map had no room.
bool make_scene(benchmark::State& state, Scenario& s) {
  if (!populate(s, Scene::fighting, std::int32_t(state.range(0)))) {
    state.SkipWithError("no room on the map for the units");
    return false;
  }
  s.run(8);
  return true;
}

// The sound system with its thread, and a sound for every placed unit:
// the firing sound, and the engine of a vehicle.
std::int64_t give_sounds() {
  setenv("ALSOFT_DRIVERS", "null", 0);
  media::Sound = std::make_unique<media::TSoundSystem>();
  if (media::Sound->Init()) media::Sound->SetSfxEnabled(true);
  std::int32_t next = 1'000'000;  // ids no channel has: the thread drops the moves
  std::int64_t sounds = 0;
  for (std::int32_t n = 1; n <= njednotek; ++n) {
    TKQUnit* u = jednotky[n];
    if (u == nullptr || !u->placed) continue;
    u->zvukstrelby = next++;
    ++sounds;
    if (as_vehicle(u) != nullptr) {
      u->zvuk = next++;
      ++sounds;
    }
  }
  mvr.x = 2000;
  mvr.y = 2000;
  mvr.dx = 1024;
  mvr.dy = 768;
  return sounds;
}

void BM_SoundTick(benchmark::State& state) {
  Scenario s({.width = kWidth, .height = kHeight, .seed = 11, .relief = 3, .player = 3});
  if (!make_scene(state, s)) return;
  const std::int64_t sounds = give_sounds();
  for (auto _ : state) media::sound_tick(false);
  state.counters["sounds_moved_per_tick"] = double(sounds);
  state.counters["thread_running"] = media::Sound->ThreadRunning() ? 1 : 0;
  media::Sound.reset();
  state.SetItemsProcessed(state.iterations());
}

void BM_SimulationTick(benchmark::State& state) {
  Scenario s({.width = kWidth, .height = kHeight, .seed = 11, .relief = 3, .player = 3});
  if (!make_scene(state, s)) return;
  for (auto _ : state) simulation::DoGameTick();
  state.SetItemsProcessed(state.iterations());
}

void sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_SoundTick)->Apply(sizes)->Iterations(300);
BENCHMARK(BM_SimulationTick)->Apply(sizes)->Iterations(120);

}  // namespace
