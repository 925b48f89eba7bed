// Feeds arbitrary bytes to the order interpreter as order messages over a
// small world: a few humans, a vehicle, work buildings and a crate on a
// small map.  The bytes run as they are, and behind an append and a replace
// header naming the fixture's units.  Checks that a message makes no more
// tasks than it has entries for and that every task aims at a unit of the
// table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "simulation/umikrotasks.h"
#include "simulation/umikrotasks_orders.h"
#include "world/u_map.h"
#include "world/uareasel.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/ugameinit_buildings.h"
#include "world/umikroactions_place.h"
#include "world/upredicates.h"

using namespace world;
using namespace simulation;

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

constexpr std::int32_t kUnits = 8;

template <class U>
U* make(std::int32_t n, std::int32_t side, std::int32_t x, std::int32_t y) {
  U* u = new U;
  u->cislo = std::int16_t(n);
  u->strana = std::uint8_t(side);
  u->health = 1000;
  u->velikost = 1;
  u->xs = x;
  u->ys = y;
  jednotky[n] = u;
  if (n > njednotek) njednotek = n;
  if (x != 0) {
    u->placed = true;
    place_unit(u, 0);
  }
  return u;
}

void set_up() {
  foundation::assertions_enabled = false;  // as the release client: unknown codes are passed over
  foundation::init_rand(1);
  UGameInitInit();
  init_world_globals();
  init_unit_table();
  init_attitudes();
  init_side_fog();
  map_create(24, 20);
  defbuildings.buildings.clear();
  defbuildings.buildings.resize(100);
  for (int k = 0; k <= 40; ++k) {
    defbuildings.buildings[std::size_t(k + 1)].kind = k;
    defbuildings.buildings[std::size_t(k + 1)].nation = 1;
  }
  defbuildings.buildings[60].kind = b_behemoth;
  defbuildings.buildings[60].nation = 3;
  nareas = 2;
  ktery_hrac = 1;
  make<TKQHuman>(1, 1, 3, 3);
  make<TKQHuman>(2, 2, 5, 5);
  TKQVehicle* car = make<TKQVehicle>(3, 1, 8, 8);
  TKQHuman* driver = make<TKQHuman>(4, 1, 0, 0);
  driver->jeuvnitr = car;
  make<TKQBuilding>(5, 1, 0, 0)->druh = std::uint8_t(b_factory + 1);
  make<TKQBuilding>(6, 1, 12, 12)->druh = std::uint8_t(b_lab + 1);
  make<TKQUnit>(7, 0, 15, 15)->CrateType = 2;
  make<TKQHuman>(8, 1, 0, 0);
}

std::int32_t count_tasks(const TKQUnit* u) {
  std::int32_t n = 0;
  for (const tukol* t = u->ukol; t != nullptr; t = t->dalsi) {
    check(t->cilobj == nullptr || (t->cilobj->cislo >= 1 && t->cilobj->cislo <= kUnits &&
                                   jednotky[t->cilobj->cislo] == t->cilobj));
    ++n;
  }
  return n;
}

void run(std::string_view message) {
  zpracuj_novy_prikaz(message);
  std::int32_t total = 0;
  for (std::int32_t n = 1; n <= kUnits; ++n) {
    TKQUnit* u = jednotky[n];
    total += count_tasks(u);
    destroy_unit_tasks(u);
  }
  check(total <= 255 / 5 + kUnits);  // one per entry of at least 5 characters, or per unit
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (set_up(), true);
  (void)ready;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  run(bytes);
  for (const char* head : {"000100+", "000100>"}) {
    if (size == 0) break;
    // The first byte is the code, then the list of every fixture unit, then the rest.
    std::string m = head;
    m += bytes[0];
    m += "0008";
    for (std::int32_t n = 1; n <= kUnits; ++n) m += ",000" + std::to_string(n);
    m.append(bytes.substr(1));
    run(m);
  }
  return 0;
}
