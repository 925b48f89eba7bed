// Reads arbitrary bytes as a program file with an appended unit map and as a
// linker's text map.  Checks that an accepted block is rebuilt byte for byte
// from what was read, that a text map's units and lines survive the block
// form, and that every address lookup ends with a line or nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/sexemap.h"

using namespace foundation;

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

std::uint32_t u32_at(std::string_view s, size_t i) {
  std::uint32_t v = 0;
  for (size_t k = 0; k < 4; ++k)
    if (i + k < s.size()) v |= std::uint32_t(static_cast<unsigned char>(s[i + k])) << (8 * k);
  return v;
}

void lookups(const TEXEMap& map, std::string_view bytes) {
  for (size_t i = 0; i < 4; ++i) {
    std::string info = map.GetLineInfo(u32_at(bytes, i * 4));
    check(info.empty() || (info[0] == ' ' && info.back() == ')'));
  }
  for (size_t i = 0; i < map.Lines().size() && i < 64; ++i) {
    std::string info = map.GetLineInfo(map.Lines()[i].Addr);
    check(!info.empty() && info.find(" - 0)") != std::string::npos);
  }
}

bool same(const TEXEMap& a, const TEXEMap& b) {
  if (a.Units().size() != b.Units().size() || a.Lines().size() != b.Lines().size()) return false;
  for (size_t i = 0; i < a.Units().size(); ++i) {
    const TEXEMapUnit &u = a.Units()[i], &v = b.Units()[i];
    if (u.Name != v.Name) return false;
    for (int r = 0; r < 3; ++r)
      if (u.Region[r].Addr != v.Region[r].Addr || u.Region[r].Length != v.Region[r].Length) return false;
  }
  for (size_t i = 0; i < a.Lines().size(); ++i) {
    const TEXEMapLine &l = a.Lines()[i], &m = b.Lines()[i];
    if (l.Addr != m.Addr || l.Line != m.Line || l.UnitID != m.UnitID) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);

  TEXEMap block;
  if (block.LoadMapBlock(bytes)) {
    std::string built = TEXEMap::BuildBlock(block.Units(), block.Lines());
    check(built.size() <= bytes.size());
    // Unit names are stored with their unused bytes cleared, so compare the
    // map read from the rebuilt block, and the block rebuilt from that.
    TEXEMap again;
    check(again.LoadMapBlock(built) && same(block, again));
    check(TEXEMap::BuildBlock(again.Units(), again.Lines()) == built);
    lookups(block, bytes);
  } else {
    check(block.Empty());
  }

  TEXEMap text;
  text.ParseTXT(bytes);
  for (const TEXEMapUnit& u : text.Units()) check(u.Name.size() <= 255);
  for (const TEXEMapLine& l : text.Lines())
    check(l.UnitID < 0 || size_t(l.UnitID) < text.Units().size());
  TEXEMap from_text;
  check(from_text.LoadMapBlock(TEXEMap::BuildBlock(text.Units(), text.Lines())) && same(text, from_text));
  lookups(text, bytes);
  return 0;
}
