/*
 * Turns the current map's node grid into a byte string and back, with thin wrappers that move the
 * string to and from the game's files. Both directions walk the global map's row and column ranges
 * in the same order, so the bytes carry no coordinates and fit only a map of equal ranges. The map
 * must therefore be set up before a load, which fills existing nodes and creates none.
 */
#include "saves/unodesfile.h"

#include <cstdint>
#include <cstring>

#include "foundation/exception.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "platform/config.h"
#include "world/u_map.h"

namespace saves {

using namespace world;

namespace {

constexpr std::size_t kHeader = 18;
constexpr std::size_t kIdLen = 12;

void put16(std::string& s, std::uint16_t v) {
  s += char(v & 0xFF);
  s += char(v >> 8);
}
std::uint16_t get16(const std::string& s, std::size_t at) {
  // Each char goes through uint8_t first, so a byte above 127 can't sign-extend into the other
  // half. Bytes 0x2C 0x01 give 0x2C | 0x100 = 300.
  return std::uint16_t(std::uint8_t(s[at]) | std::uint8_t(s[at + 1]) << 8);
}

std::size_t node_count() {
  std::size_t n = 0;
  // Ranges include both ends: columns 3 to 7 add 5 nodes. A row whose maximum lies below its
  // minimum adds none, matching the loops that skip it.
  for (std::int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
    if (map->nmaxx[std::size_t(ny)] >= map->nminx[std::size_t(ny)])
      n += std::size_t(map->nmaxx[std::size_t(ny)] - map->nminx[std::size_t(ny)] + 1);
  return n;
}

}  // namespace

std::string nodes_bin_bytes() {
  if (map == nullptr) throw foundation::Exception("nodes.bin: no map");
  std::string s;
  s.reserve(kHeader + 8 * node_count());
  put16(s, kIdLen);
  s.append(MapSaveID, kIdLen);
  put16(s, map->nminy);
  put16(s, map->nmaxy);
  for (std::int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
    for (std::int32_t nx = map->nminx[std::size_t(ny)]; nx <= map->nmaxx[std::size_t(ny)]; ++nx) {
      const tnode& n = nodes[ny][nx];
      s += char(n.vyska);
      s += char(n.svetlost);
      s += char(n.odstin);
      s += char(n.trava1);
      s += char(n.trava2);
      s += char(n.objektek);
      s += char(n.selected);
      s += char(n.texture & 0xFF);
    }
  return s;
}

void save_nodes_BIN(const std::string& folder) {
  const std::string name = folder + "nodes.bin";
  const std::string path = foundation::PakHostPath(foundation::GamePakGetAbsoluteName(name));
  // The bytes are built before the write call starts, so a missing map raises without the file
  // being touched.
  if (!platform::write_host_file_atomic(path, nodes_bin_bytes()))
    throw foundation::Exception("Cannot write " + name);
}

bool load_nodes_bin_bytes(const std::string& name, const std::string& b) {
  if (map == nullptr) throw foundation::Exception(name + ": no map for its nodes");
  // The size test must stay first, as it keeps get16 and compare inside the string.
  if (b.size() < 2 + kIdLen || get16(b, 0) != kIdLen || b.compare(2, kIdLen, MapSaveID) != 0) return false;
  if (b.size() < kHeader) throw foundation::Exception(name + ": cut short in its header");
  if (get16(b, 14) != map->nminy || get16(b, 16) != map->nmaxy)
    throw foundation::Exception(name + ": Nodes.bin has a different size to map");
  // Only a shorter file is refused; extra bytes at the end are ignored. This is the last check
  // before nodes change, so a refused file leaves the grid as it was.
  if (b.size() < kHeader + 8 * node_count())
    throw foundation::Exception(name + ": Nodes.bin has a different size to map (" + std::to_string(b.size()) +
                                " bytes)");
  std::size_t at = kHeader;
  for (std::int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
    for (std::int32_t nx = map->nminx[std::size_t(ny)]; nx <= map->nmaxx[std::size_t(ny)]; ++nx) {
      tnode& n = nodes[ny][nx];
      const auto* p = reinterpret_cast<const std::uint8_t*>(b.data() + at);
      n.vyska = p[0];
      // The cast restores the sign: byte 0xFF becomes -1.
      n.svetlost = std::int8_t(p[1]);
      n.odstin = std::int8_t(p[2]);
      n.trava1 = p[3];
      n.trava2 = p[4];
      // Bit 0 is dropped on loading, so a stored 7 comes back as 6.
      n.objektek = std::uint8_t(p[5] & ~1);
      n.selected = p[6];
      n.texture = p[7];
      // The f-fields aren't in the file; they restart equal to the values just loaded, with bit 0
      // of objektek already cleared.
      n.ftrava1 = n.trava1;
      n.ftrava2 = n.trava2;
      n.fobjektek = n.objektek;
      at += 8;
    }
  return true;
}

bool Load_Nodes_Bin(const std::string& file) {
  foundation::TMemBlock data = foundation::GamePakGetMemAndReadFile_WE(file);
  if (!data) return false;
  return load_nodes_bin_bytes(file, std::string(data->begin(), data->end()));
}

}  // namespace saves
