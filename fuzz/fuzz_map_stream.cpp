// Reads arbitrary bytes as a map state stream.  The first byte picks the
// form (text, short or long binary strings); a stream must load or be
// refused with an error, never crash or run wild.  Without the game rules
// unit definitions cannot be made and are read and dropped, which still
// runs every reader of the stream.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/exception.h"
#include "saves/umapstream.h"
#include "world/udestroy.h"
#include "simulation/ugame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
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
  } catch (const foundation::Exception&) {
  }
  world::destroy_game_structures();
  simulation::InitBefore();
  return 0;
}
