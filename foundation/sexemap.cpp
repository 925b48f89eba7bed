/*
 * Resolves a code address to the nearest known unit name and line number. Loading prefers a binary
 * block at the program file's end and falls back to a text map; both fill the same two vectors,
 * which lookups scan linearly. While text is parsed, FTLUN and FTLL carry the current unit and
 * last line number from row to row, so ParseLine depends on ParseTXT having set them. SEXEMapInit
 * publishes one shared map through an atomic pointer; before that and after SEXEMapDone, EXEMAP
 * returns an empty one.
 */
#include "foundation/sexemap.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <memory>

#include "foundation/text.h"
#include "platform/process.h"

namespace foundation {
namespace {

constexpr size_t kTrailerSize = 15;
constexpr size_t kUnitRecordSize = 280;
constexpr size_t kLineRecordSize = 12;
constexpr std::uint32_t kGrowBy = 100;

// Assembling the value byte by byte makes it independent of the host's byte order and lets p be
// unaligned.
std::uint32_t get_u32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

void put_u32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}

// Hexadecimal number of the whole text; 0 when it does not read.
std::uint32_t read_hex(std::string_view s) {
  if (s.empty()) return 0;
  // There is no overflow check: callers pass at most eight digits, which just fill 32 bits.
  std::uint32_t v = 0;
  for (char c : s) {
    int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
    if (d < 0) return 0;
    v = v << 4 | std::uint32_t(d);
  }
  return v;
}

// Decimal number of the whole text; 0 when it does not read.
std::int64_t read_dec(std::string_view s) {
  if (s.empty() || s.size() > 10) return 0;
  std::int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
  }
  return v;
}

std::string trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (unsigned char)s[b] <= ' ') ++b;
  while (e > b && (unsigned char)s[e - 1] <= ' ') --e;
  return std::string(s.substr(b, e - b));
}

void erase_front(std::string& s, size_t n) { s.erase(0, std::min(n, s.size())); }

std::atomic<const TEXEMap*> g_exemap{nullptr};
std::unique_ptr<TEXEMap> g_exemap_owner;
const TEXEMap g_empty_map;

}  // namespace

TEXEMap::TEXEMap(const std::string& program_file) { LoadMap(program_file); }

void TEXEMap::LoadMap(const std::string& filename) {
  // A failed block load has already cleared both vectors, so a missing text map leaves the map
  // empty.
  if (LoadMapEXE(filename)) return;
  std::string map_name = filename;
  size_t slash = map_name.rfind('/');
  size_t dot = map_name.rfind('.');
  // Only a dot in the last path component starts an extension: "/a.b/prog" becomes
  // "/a.b/prog.map", not "/a.map".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) map_name.resize(dot);
  map_name += ".map";
  std::ifstream in(map_name, std::ios::binary);
  if (!in) return;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ParseTXT(text);
}

bool TEXEMap::LoadMapEXE(const std::string& filename) {
  FMapUnits.clear();
  FMapLines.clear();
  std::ifstream in(filename, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < std::streamoff(kTrailerSize + 8)) return false;
  unsigned char trailer[kTrailerSize];
  in.seekg(size - std::streamoff(kTrailerSize));
  if (!in.read(reinterpret_cast<char*>(trailer), kTrailerSize)) return false;
  // Only the block and its trailer are read; the length is checked again below.
  const std::uint64_t length = get_u32(trailer + 3);
  if (length < 8 || length > std::uint64_t(size) - kTrailerSize) return false;
  std::string tail(size_t(length) + kTrailerSize, '\0');
  in.seekg(size - std::streamoff(tail.size()));
  if (!in.read(tail.data(), std::streamsize(tail.size()))) return false;
  return LoadMapBlock(tail);
}

bool TEXEMap::LoadMapBlock(std::string_view file) {
  FMapUnits.clear();
  FMapLines.clear();
  const size_t size = file.size();
  if (size < kTrailerSize + 8) return false;
  const auto* trailer = reinterpret_cast<const unsigned char*>(file.data() + size - kTrailerSize);
  if (trailer[0] != 0 || trailer[1] != 0 || trailer[2] != 1 || trailer[7] != 6 ||
      std::string_view(reinterpret_cast<const char*>(trailer + 8), 6) != "EXEMAP" || trailer[14] != 0)
    return false;
  const std::uint64_t length = get_u32(trailer + 3);
  if (length < 8 || length > std::uint64_t(size) - kTrailerSize) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(file.data() + size - kTrailerSize - length);
  const std::uint64_t units = get_u32(p), lines = get_u32(p + 4);
  // Computed in 64 bits, so huge counts cannot wrap round to a match. Two units and three lines
  // need 8 + 560 + 36 = 604. As length is already bounded by the file size, equality also bounds
  // the allocations and reads below.
  if (8 + kUnitRecordSize * units + kLineRecordSize * lines != length) return false;

  std::vector<TEXEMapUnit> unit_list(static_cast<size_t>(units));
  const unsigned char* q = p + 8;
  for (TEXEMapUnit& u : unit_list) {
    u.Name.assign(reinterpret_cast<const char*>(q + 1), q[0]);
    for (int r = 0; r < 3; ++r) {
      u.Region[r].Addr = get_u32(q + 256 + 8 * r);
      u.Region[r].Length = get_u32(q + 260 + 8 * r);
    }
    q += kUnitRecordSize;
  }
  std::vector<TEXEMapLine> line_list(static_cast<size_t>(lines));
  for (TEXEMapLine& l : line_list) {
    l.Addr = get_u32(q);
    l.Line = get_u32(q + 4);
    l.UnitID = std::int32_t(get_u32(q + 8));
    q += kLineRecordSize;
  }
  FMapUnits = std::move(unit_list);
  FMapLines = std::move(line_list);
  return true;
}

// A row's first character decides: a digit means data for the current section, anything else is a
// heading that selects one. State 1 collects units, state 2 line numbers, and state 0 skips data.
// Units must come before the line sections, because a heading's unit is looked up at once.
void TEXEMap::ParseTXT(std::string_view text) {
  FMapUnits.clear();
  FMapLines.clear();
  int state = 0;
  FTLUN = -1;
  FTLL = -1;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string line = trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty()) continue;
    if (line[0] < '0' || line[0] > '9') {
      if (lower(line.substr(0, 8)) == "detailed") {
        state = 1;
      } else if (lower(line.substr(0, 4)) == "line") {
        state = 2;
        size_t paren = line.find('(');
        // The name starts after the 17 characters of "Line numbers for " and ends at the
        // parenthesis. A unit not listed gives -1, and its lines are later reported as "Unknown".
        std::string name = (paren != std::string::npos && paren > 17) ? line.substr(17, paren - 17) : std::string();
        FTLUN = FindUnit(name);
      } else {
        state = 0;
      }
      // Without this reset, a section starting at a lower line number than the previous one ended
      // with would lose its first lines.
      FTLL = -1;
    } else if (state == 1) {
      ParseUnit(line);
    } else if (state == 2) {
      ParseLine(line);
    }
  }
  FMapUnits.shrink_to_fit();
  FMapLines.shrink_to_fit();
}

// Cuts fixed columns from the front: "0001:00000234 00000A3C C=CODE S=.text M=Main" gives offset
// 0x234, length 0xA3C, class CODE and name Main, stored with address 0x1234. Rows of other classes
// or without "M=" are dropped.
void TEXEMap::ParseUnit(std::string line) {
  size_t colon = line.find(':');
  if (colon == std::string::npos) return;
  erase_front(line, colon + 1);
  const std::uint32_t offset = read_hex(std::string_view(line).substr(0, 8));
  erase_front(line, 9);
  const std::uint32_t length = read_hex(std::string_view(line).substr(0, 8));
  erase_front(line, 11);
  const std::string cls = upper(std::string_view(line).substr(0, 4));
  int segment = cls == "CODE" ? 0 : cls == "DATA" ? 1 : cls == "BSS " ? 2 : -1;
  if (segment < 0) return;
  size_t m = line.find("M=");
  if (m == std::string::npos) return;
  std::string name = line.substr(m + 2);
  name = name.substr(0, name.find(' '));
  AddUnit(name.substr(0, 255), segment, offset + kEXEMapSegmentBase, length);
}

// Reads pairs such as "12 0001:00000234" until no blank is left. Each pass removes the number, its
// blank and the five characters "0001:", then the eight address digits and the blanks before the
// next pair.
void TEXEMap::ParseLine(std::string line) {
  size_t blank;
  while ((blank = line.find(' ')) != std::string::npos) {
    const std::int64_t number = read_dec(std::string_view(line).substr(0, blank));
    erase_front(line, blank + 1 + 5);
    // Only a number above the last one taken is stored: of 10, 12, 11, 13 the 11 is skipped.
    if (number > FTLL) {
      DoAddLine(read_hex(std::string_view(line).substr(0, 8)) + kEXEMapSegmentBase, std::uint32_t(number), FTLUN);
      FTLL = number;
    }
    erase_front(line, 8);
    size_t next = line.find_first_not_of(' ');
    erase_front(line, next == std::string::npos ? line.size() : next);
  }
}

// A unit can have a row per segment, so a known name gets that region filled in instead of a
// second entry; a repeated segment replaces the earlier region.
void TEXEMap::AddUnit(const std::string& name, int segment, std::uint32_t addr, std::uint32_t length) {
  int found = FindUnit(name);
  if (found >= 0) {
    FMapUnits[size_t(found)].Region[segment] = {addr, length};
    return;
  }
  DoAddUnit(name, segment, addr, length);
}

void TEXEMap::DoAddUnit(const std::string& name, int segment, std::uint32_t addr, std::uint32_t length) {
  if (FMapUnits.size() == FMapUnits.capacity()) FMapUnits.reserve(FMapUnits.size() + kGrowBy);
  TEXEMapUnit u;
  u.Name = name;
  u.Region[segment] = {addr, length};
  FMapUnits.push_back(std::move(u));
}

void TEXEMap::DoAddLine(std::uint32_t addr, std::uint32_t line, std::int32_t unit) {
  if (FMapLines.size() == FMapLines.capacity()) FMapLines.reserve(FMapLines.size() + kGrowBy);
  FMapLines.push_back({addr, line, unit});
}

int TEXEMap::FindUnit(std::string_view name) const {
  for (size_t i = 0; i < FMapUnits.size(); ++i)
    if (FMapUnits[i].Name == name) return int(i);
  return -1;
}

// The strict comparison keeps the earlier record when two are equally close.
bool TEXEMap::BetterLine(const TEXEMapLine* best, std::uint32_t best_distance, std::uint32_t distance) {
  return !best || distance < best_distance;
}

std::string TEXEMap::GetLineInfo(std::uint32_t addr) const {
  const TEXEMapLine* best = nullptr;
  std::uint32_t best_distance = 0;
  for (const TEXEMapLine& l : FMapLines) {
    if (l.Addr > addr) continue;
    const std::uint32_t distance = addr - l.Addr;
    if (BetterLine(best, best_distance, distance)) {
      best = &l;
      best_distance = distance;
    }
  }
  if (!best || best_distance > kEXEMapMaxDistance) return {};
  // LoadMapBlock stores UnitID as read, so it must be range-checked here before indexing.
  const bool known = best->UnitID >= 0 && size_t(best->UnitID) < FMapUnits.size();
  return " " + (known ? FMapUnits[size_t(best->UnitID)].Name : std::string("Unknown")) + " (" +
         std::to_string(best->Line) + " - " + std::to_string(best_distance) + ")";
}

// Writes the layout LoadMapBlock reads. Names are cut to fit the length byte and padded, so that
// each unit takes exactly 280 bytes.
std::string TEXEMap::BuildBlock(const std::vector<TEXEMapUnit>& units, const std::vector<TEXEMapLine>& lines) {
  std::string out;
  put_u32(out, std::uint32_t(units.size()));
  put_u32(out, std::uint32_t(lines.size()));
  for (const TEXEMapUnit& u : units) {
    std::string name = u.Name.substr(0, 255);
    out += char(name.size());
    out += name;
    out.append(255 - name.size(), '\0');
    for (const TEXEMapRegion& r : u.Region) {
      put_u32(out, r.Addr);
      put_u32(out, r.Length);
    }
  }
  for (const TEXEMapLine& l : lines) {
    put_u32(out, l.Addr);
    put_u32(out, l.Line);
    put_u32(out, std::uint32_t(l.UnitID));
  }
  // Taken before the trailer is appended, since Length covers only the counts and records.
  const std::uint32_t length = std::uint32_t(out.size());
  out.append(2, '\0');
  out += char(1);
  put_u32(out, length);
  out += char(6);
  out += "EXEMAP";
  out += '\0';
  return out;
}

const TEXEMap& EXEMAP() {
  const TEXEMap* m = g_exemap.load();
  return m ? *m : g_empty_map;
}

void SEXEMapInit() {
  auto map = std::make_unique<TEXEMap>(platform::program_path());
  // The new map is published before the owner drops a former one, so the pointer never refers to a
  // deleted map. References obtained from EXEMAP earlier end with the former map.
  g_exemap.store(map.get());
  g_exemap_owner = std::move(map);
}

void SEXEMapDone() {
  g_exemap.store(nullptr);
  g_exemap_owner.reset();
}

}  // namespace foundation
