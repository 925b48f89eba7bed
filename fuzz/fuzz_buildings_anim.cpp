// Reads arbitrary bytes as buildings_anim.bin.  The building count is taken
// from the bytes (0 to 255), so that the reader gets past the count check;
// every later field is checked against the end of the data.
//
// The building table is made once, for 255 buildings.  The reader stores
// nothing until the whole file has read, and then every field it checks of
// each of the first n buildings, so an input meets the table as the set-up
// made it, up to the phases, which are freed after each input.
#include <cstddef>
#include <cstdint>
#include <span>

#include "foundation/exception.h"
#include "world/bldanim.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/ugameinit_buildings.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

bool set_up() {
  world::UGameInitInit();
  world::maxbuildings = 255;
  world::UpdateArrays(true);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = set_up();
  (void)ready;
  int n = size >= 6 ? int16_t(uint16_t(data[4] | data[5] << 8)) : 0;
  world::nbuildings = n >= 0 && n <= 255 ? n : 0;
  try {
    if (world::read_defbuildings_anim_mem(std::span<const uint8_t>(data, size), "fuzz.bin")) {
      for (int i = 1; i <= world::nbuildings; ++i) {
        const world::tdefbuilding& b = world::defbuildings.buildings[size_t(i)];
        check(b.nphases >= 0 && b.nphases <= world::kMaxBuildingPhase + 1);
        check(b.build_phases2 <= b.nphases);
        for (int p = 0; p < b.nphases; ++p) {
          check(b.phases[p] != nullptr);
          for (int d = 0; d <= 5; ++d)
            check(b.phases[p]->dirs[d].npoints >= 0 && b.phases[p]->dirs[d].npoints <= 21);
        }
      }
    }
  } catch (const foundation::Exception&) {
  }
  world::FreedefBuildings_anim();
  return 0;
}
