// Reads arbitrary bytes as one rules file: the tokenizer, the section
// dispatch and every section reader.  A reading either ends or raises the
// system's error; it never reads outside its data, never hangs and never
// grows a table beyond its limits.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/exception.h"
#include "foundation/ufiles.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/ugameinit_buildings.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  world::UGameInitInit();
  world::maxbuildings = 100;
  foundation::open_text_buffer(world::f, "fuzz.txt",
                               std::string(reinterpret_cast<const char*>(data), size));
  try {
    world::read_open_gameinit("fuzz.txt");
  } catch (const foundation::Exception&) {
  }
  check(world::maxbuildings >= 100 && world::maxbuildings <= world::kMaxBuildingNumber);
  check(world::defbuildings.buildings.empty() ||
        world::defbuildings.buildings.size() == size_t(world::maxbuildings) + 1);
  check(world::nbuildings <= world::maxbuildings);
  check(world::nsides >= 0 && world::nsides <= 8);
  check(world::nclasses >= 0 && world::nclasses <= 99);
  for (int g = 1; g <= 10; ++g)
    for (int k = 1; k <= 2; ++k) check(world::defgrass.types[g].count[k] <= 16);
  world::free_gameinit();
  return 0;
}
