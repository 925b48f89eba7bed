// Reads arbitrary bytes as a multiplayer map descriptor with the reader the
// first byte picks (lobby or map information) and writes the map-information
// text of what was read.  Checks that a fault is one of the reader's errors,
// that every count stays within its table and that the text is one Lua table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/exception.h"
#include "frontend/smultidesc.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const frontend::TDescReader reader = data[0] & 1 ? frontend::TDescReader::MapInfo : frontend::TDescReader::Lobby;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  frontend::TMapDescription d;
  frontend::ClearMapDescription(d, u"No team");
  try {
    frontend::ReadMultiDesc(bytes, "fuzz.wri", reader, d, [](std::int32_t n, std::int32_t) {
      check(n >= 0 && n < world::kMapParamCount && (n < 55 || n > 58));
    });
  } catch (const foundation::Exception&) {
  }
  check(d.TeamCount >= 0 && d.TeamCount <= 9);
  check(d.SideCount >= 0 && d.SideCount <= 8);
  check(d.Map.MapParamsCount >= 0 && d.Map.MapParamsCount <= world::kMapParamCount);
  check(d.CBSideCount >= 0 && d.CBSideCount <= 8 * std::int32_t(size));
  for (const world::TMapParam& p : d.Map.MapParams) {
    check(p.ListBoxValues.size() <= 100);
    check(p.ListBoxHints.size() <= p.ListBoxValues.size());
    check(reader == frontend::TDescReader::Lobby || p.ListBoxHints.empty());
    check(p.ListBoxValues.empty() || (p.Value >= 0 && std::size_t(p.Value) < p.ListBoxValues.size()));
  }
  const std::string text = frontend::GET_MAP_INFO_CALLBACK(d);
  check(text.rfind("{MULTIMAP={", 0) == 0 && text.size() >= 2 && text.compare(text.size() - 2, 2, "}}") == 0);
  return 0;
}
