// The unit map: source unit and line of a code address.
//
// The map is read once at start from a block appended to the program file,
// or else from a linker's detailed text map (the program's name with ".map")
// beside it.  Addresses in the map are module-relative offsets of the
// program (the program is position-independent and 64-bit, so absolute
// addresses would neither fit nor repeat from run to run); a text map's
// segment offsets are taken from kEXEMapSegmentBase.
//
// Appended block (little-endian, no padding), at the very end of the file:
//
//   offset        size      field
//   0             4         unit count U
//   4             4         line count L
//   8             280 x U   unit: Name (length byte + 255 bytes, unused 0),
//                           then CODE, DATA, BSS regions: Addr (4), Length (4)
//   8 + 280U      12 x L    line: Addr (4), Line (4), UnitID (4, signed)
//   end - 15      15        trailer: ZERO (2) = 0, VER (1) = 1,
//                           Length (4) = 8 + 280U + 12L,
//                           ID (7) = 6 "EXEMAP", ZERO2 (1) = 0
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// Module-relative offset of the first segment of a text map.
constexpr std::uint32_t kEXEMapSegmentBase = 0x1000;
// Largest distance past a line record that still names it.
constexpr std::uint32_t kEXEMapMaxDistance = 200;

struct TEXEMapRegion {
  std::uint32_t Addr = 0;
  std::uint32_t Length = 0;
};

struct TEXEMapUnit {
  std::string Name;           // at most 255 characters
  TEXEMapRegion Region[3];    // CODE, DATA, BSS
};

struct TEXEMapLine {
  std::uint32_t Addr = 0;
  std::uint32_t Line = 0;
  std::int32_t UnitID = -1;   // index into the units, negative when unknown
};

class TEXEMap {
 public:
  TEXEMap() = default;

  // Create: loads the map of a program file (block, else the ".map" file).
  explicit TEXEMap(const std::string& program_file);

  void LoadMap(const std::string& filename);
  bool LoadMapEXE(const std::string& filename);
  // The appended block at the end of a program file's bytes (or of its last
  // bytes); false, with the map empty, when there is none or it is damaged.
  bool LoadMapBlock(std::string_view file);
  void ParseTXT(std::string_view text);

  int FindUnit(std::string_view name) const;

  // " Unit (line - distance)" of the nearest line record at or below addr
  // within kEXEMapMaxDistance; empty otherwise.
  std::string GetLineInfo(std::uint32_t addr) const;

  const std::vector<TEXEMapUnit>& Units() const { return FMapUnits; }
  const std::vector<TEXEMapLine>& Lines() const { return FMapLines; }
  bool Empty() const { return FMapUnits.empty() && FMapLines.empty(); }

  // The appended block for these units and lines, trailer included.
  static std::string BuildBlock(const std::vector<TEXEMapUnit>& units, const std::vector<TEXEMapLine>& lines);

 private:
  void ParseUnit(std::string line);
  void ParseLine(std::string line);
  void AddUnit(const std::string& name, int segment, std::uint32_t addr, std::uint32_t length);
  void DoAddUnit(const std::string& name, int segment, std::uint32_t addr, std::uint32_t length);
  void DoAddLine(std::uint32_t addr, std::uint32_t line, std::int32_t unit);
  static bool BetterLine(const TEXEMapLine* best, std::uint32_t best_distance, std::uint32_t distance);

  std::vector<TEXEMapUnit> FMapUnits;
  std::vector<TEXEMapLine> FMapLines;
  int FTLUN = -1;             // unit of the current line-number section
  std::int64_t FTLL = -1;     // last line number taken in it
};

// The running program's map, loaded by SEXEMapInit; empty before.
const TEXEMap& EXEMAP();
void SEXEMapInit();
void SEXEMapDone();

}  // namespace foundation
