// Builds a script list from arbitrary bytes and matches it as a unit filter
// against a person, a driven vehicle and a building.  Every filter comes to
// true or false, errors only as run-time reports; the unit table, the areas
// and the units stay as they were.
//
// Bytes: 0xF0 opens a list, 0xF1 closes one (a missing close is added at
// the end), 0xF2 n a string of n % 8 letters, 0xF3 a real, and any other
// byte b an integer: the filter constants for b below 0x80 as the byte
// itself, else b - 0xC0 (negatives included).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "script/velmfilter.h"
#include "script/velmvalue.h"
#include "world/uareasel.h"
#include "world/udatstr_units.h"

using namespace script;

namespace {

struct Units {
  world::TKQHuman human, driver;
  world::TKQVehicle vehicle;
  world::TKQBuilding building;
  Units() {
    world::TKQUnit* all[] = {&human, &driver, &vehicle, &building};
    for (std::int16_t n = 1; n <= 4; ++n) {
      world::TKQUnit* u = all[n - 1];
      u->cislo = n;
      u->placed = true;
      u->strana = std::uint8_t(n % 3);
      u->health = 300 * n;
      u->xs = 4 * n;
      u->ys = 3 * n;
      world::jednotky[n] = u;
    }
    world::njednotek = 4;
    human.povolani = 2;
    human.pohlavi = 1;
    for (std::int32_t j = 1; j <= 4; ++j) human.skills[j] = std::uint8_t(j * 2);
    driver.jeuvnitr = &vehicle;
    vehicle.driver = &driver;
    vehicle.podvozek = 1;
    vehicle.controler = 1;
    vehicle.typ_vozidla = 1;
    building.druh = 1;
    world::tselection* sel = world::create_selection(3, 2, 6, 6);
    for (std::size_t k = 0; k < sel->data.size(); k += 2) sel->data[k] = 1;
    world::add_area("Fuzz", sel);
  }
};

void append(tvalue& list, tvalue& item) {
  tlist* cursor = nullptr;
  add_item_at_end(list, cursor, item);
  finalize_var(item);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Units units;
  std::vector<tvalue> open(1);
  empty_list(open[0]);
  for (std::size_t k = 0; k < size; ++k) {
    const std::uint8_t b = data[k];
    tvalue item;
    if (b == 0xF0) {
      if (open.size() > 200) continue;
      open.emplace_back();
      empty_list(open.back());
      continue;
    }
    if (b == 0xF1) {
      if (open.size() == 1) continue;
      item = open.back();
      open.pop_back();
    } else if (b == 0xF2 && k + 1 < size) {
      const std::size_t n = data[++k] % 8;
      set_string(item, strtomystr(std::string(n, 'f')));
    } else if (b == 0xF3) {
      set_real(item, double(k) / 3.0);
    } else {
      set_int(item, b < 0x80 ? b : std::int32_t(b) - 0xC0);
    }
    append(open.back(), item);
  }
  while (open.size() > 1) {
    tvalue item = open.back();
    open.pop_back();
    append(open.back(), item);
  }
  const tlist* filter = open[0].typ == vk_list ? open[0].listval : nullptr;
  for (std::int32_t n = 1; n <= 4; ++n) (void)filter_match(*world::jednotky[n], filter);
  finalize_var(open[0]);
  if (world::njednotek != 4 || world::nareas != 1) __builtin_trap();
  return 0;
}
