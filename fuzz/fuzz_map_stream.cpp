// Reads arbitrary bytes as a map state stream.  The first byte picks the
// form (text, short or long binary strings); a stream must load or be
// refused with an error, never crash or run wild.  A stream that loads is
// started as a loaded game, plays a few ticks and is closed.  Without the
// game rules unit definitions cannot be made and are read and dropped,
// which still runs every reader of the stream; with ZARN_FUZZ_DATA naming
// a game data archive (Data1.kqp of a build) the engine is set up over its
// rules once and the units are made.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "ai/uai_calls.h"
#include "ai/umc_script_calls.h"
#include "script/velm_script_calls.h"
#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/pak.h"
#include "saves/umapstream.h"
#include "saves/usaves_calls.h"
#include "world/udestroy.h"
#include "simulation/ugame.h"

namespace {

bool set_up_engine() {
  const char* data = std::getenv("ZARN_FUZZ_DATA");
  if (data == nullptr) return false;
  std::string stem = data;
  if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".kqp") == 0) stem.resize(stem.size() - 4);
  foundation::GamePak = std::make_unique<foundation::TPak>("GamePak", "", "|" + foundation::PakGamePath(stem));
  saves::register_saves_calls();
  ai::register_commander_calls();
  ai::register_ai_calls();
  script::register_script_calls();
  simulation::InitGameEngine();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool engine = set_up_engine();
  (void)engine;
  if (size < 1) return 0;
  static const char* const names[] = {"map.txt", "map.bin", "map.bin2"};
  saves::MapBytes bytes;
  bytes.stream.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t split = bytes.stream.find("\xFF\xFE");
  if (split != std::string::npos) {  // what follows the marker is the nodes file
    bytes.nodes = bytes.stream.substr(split + 2);
    bytes.stream.resize(split);
  }
  try {
    saves::load_map_bytes(names[data[0] % 3], bytes);
    simulation::InitGame(true);
    for (int i = 0; i < 3; ++i) simulation::DoGameTick();
  } catch (const foundation::Exception&) {
  }
  simulation::CloseGame();
  world::destroy_game_structures();
  simulation::InitBefore();
  return 0;
}
