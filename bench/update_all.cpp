// The refresh after loading with a full unit table: 20,000 units of eight
// sides, a third of them people in buildings, vehicles and buildings in 50
// bases.  Also the refresh of every unit's parameters, as a technology
// gained by all sides at once would run it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "world/ubases.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_vehicles.h"
#include "world/upredicates.h"
#include "world/urefresh.h"

namespace {

using namespace world;

// Owns the units, bases and pools, while the world's global tables hold only raw pointers to them.
// The tables are shared state, so two of these must not be alive at once.
struct FullTable {
  std::vector<std::unique_ptr<TKQUnit>> units;
  std::vector<std::unique_ptr<tbase>> base_records;
  std::vector<std::unique_ptr<tpool>> pool_records;

  FullTable() {
    UGameInitInit();
    init_world_globals();
    init_unit_table();
    nskills = 4;
    for (int u = 1; u <= 50; ++u) defupgrades[u].values = {{100, 100, 100, 100}};
    // Emptying first makes resize build all 41 entries afresh, so nothing set by an earlier table
    // stays. Kind k sits at index k + 1, so kinds 0 to 39 fill 1 to 40, the range the buildings'
    // druh takes below.
    defbuildings.buildings.clear();
    defbuildings.buildings.resize(41);
    for (int k = 0; k <= 39; ++k) {
      defbuildings.buildings[k + 1].kind = k;
      defbuildings.buildings[k + 1].defend = 500;
      defbuildings.buildings[k + 1].humans = 6;
    }
    for (int c = 1; c <= 4; ++c) {
      defhumans.classes[c].class_type = c;
      defhumans.classes[c].attacks = 1;
      defhumans.classes[c].attack[1] = {1, 8, {{30, 20, 10}}, {{100, 80, 60}}, 10, 5, 0, 3};
    }
    for (int w = 1; w <= 60; ++w) {
      // Weapon 1 is the one that cannot attack. Below, 1 + n % 60 gives it only when n is a
      // multiple of 60, which is also a multiple of 3, so only buildings get it.
      defvehicles.weapons[w].canattack = w > 1;
      defvehicles.weapons[w].attack = {1, 9, {{60, 60, 60}}, {{90, 90, 90}}, 20, 10, 0, 2};
      defvehicles.weapons[w].sight = 9;
    }
    for (int c = 1; c <= 20; ++c) defvehicles.chassis[c] = {};
    for (int b = 1; b <= maxbases; ++b) {
      auto pool = std::make_unique<tpool>();
      auto base = std::make_unique<tbase>();
      base->pool = pool.get();
      bases[b] = base.get();
      pools[b] = pool.get();
      base_records.push_back(std::move(base));
      pool_records.push_back(std::move(pool));
    }
    nbases = npools = maxbases;

    TKQBuilding* last_building = nullptr;
    // Numbers repeat in threes from 1: vehicle, human, building. Every index into the definition
    // tables is 1 + n % size, which stays within the entries filled above; human 2, for example,
    // gets class 3.
    for (std::int32_t n = 1; n <= maxjednotek; ++n) {
      std::unique_ptr<TKQUnit> u;
      switch (n % 3) {
        case 0: {
          auto b = std::make_unique<TKQBuilding>();
          b->druh = static_cast<std::uint8_t>(1 + n % 40);
          b->base = static_cast<std::int16_t>(1 + n % maxbases);
          b->zbran = static_cast<std::uint8_t>(1 + n % 60);
          // Taken before the move; the pointer stays good because only ownership changes hands,
          // not the building's address.
          last_building = b.get();
          u = std::move(b);
          break;
        }
        case 1: {
          auto v = std::make_unique<TKQVehicle>();
          v->podvozek = static_cast<std::uint8_t>(1 + n % 20);
          v->zbran = static_cast<std::uint8_t>(1 + n % 60);
          v->controler = controler_computer;
          v->typ_vozidla = typvozidla_kombinovane;
          u = std::move(v);
          break;
        }
        default: {
          auto h = std::make_unique<TKQHuman>();
          h->povolani = static_cast<std::uint8_t>(1 + n % 4);
          h->AktivniUtok = 1;
          h->attr = {{10, 12}};
          h->skills = {{3, 4, 5, 6}};
          // Human 2 comes before any building and stays outside; human 5 enters building 3. The
          // pre-increment fills places from 1, and the limit matches the 6 humans set in the
          // definitions.
          if (last_building && last_building->nuvnitr < 6) {
            h->jeuvnitr = last_building;
            last_building->uvnitr[++last_building->nuvnitr] = h.get();
          }
          u = std::move(h);
          break;
        }
      }
      u->cislo = static_cast<std::int16_t>(n);
      u->strana = static_cast<std::uint8_t>(1 + n % 8);
      u->health = full_health;
      u->placed = true;
      // The raw pointer must be read before the move empties u. Growth of the vector moves the
      // owners, not the units, so table entries stay valid.
      jednotky[n] = u.get();
      units.push_back(std::move(u));
    }
    njednotek = maxjednotek;
  }

  // The body runs before the members are destroyed, so the globals let go of the records while
  // these still exist.
  ~FullTable() {
    init_unit_table();
    for (int b = 1; b <= maxbases; ++b) bases[b] = nullptr, pools[b] = nullptr;
    nbases = npools = 0;
  }
};

void BM_UpdateAll20000Units(benchmark::State& state) {
  FullTable table;
  // The flag is held for the whole timed loop and dropped before the table goes, so it does not
  // carry over into a later benchmark.
  loading = true;
  for (auto _ : state) update_all();
  loading = false;
  state.SetItemsProcessed(state.iterations() * maxjednotek);
}
BENCHMARK(BM_UpdateAll20000Units)->Unit(benchmark::kMillisecond);

void BM_RefreshEveryUnit20000(benchmark::State& state) {
  FullTable table;
  loading = false;
  for (auto _ : state) Update_units_parameters(true, true, true, -1);
  // Counts units, not refreshes: the reported rate is units per second.
  state.SetItemsProcessed(state.iterations() * maxjednotek);
}
BENCHMARK(BM_RefreshEveryUnit20000)->Unit(benchmark::kMillisecond);

}  // namespace
