/*
 * Parses the building-animation bytes with a bounds-checked cursor and installs the phases in the
 * global table defbuildings. Control runs from the section reader through the path loader to the
 * in-memory parser, which checks the version and then walks buildings, phases, directions and
 * points in file order. A false result means no usable file or another version; damaged content
 * throws. The building table must be loaded first, since the file's count is compared with
 * nbuildings and entries are written by number.
 */
#include "world/bldanim.h"

#include <string>
#include <utility>
#include <vector>

#include "foundation/exception.h"
#include "foundation/pakhelpers.h"
#include "world/ugameinit.h"

namespace world {

namespace {

// Common start of the messages for a wrong marker, building number or phase number.
constexpr const char* kIntegrity = "chyba integrity binarniho sejvu konfigurace animaci budov";

// Reads the file's fields in order; every read is checked against the end.
class AnimReader {
 public:
  // The bytes are only viewed, so they must outlive the reader; the name is copied.
  AnimReader(std::span<const std::uint8_t> data, std::string_view name) : data_(data), name_(name) {}

  // Checks made after a read pass the offset saved before it, since pos_ has by then moved past
  // the bad field.
  [[noreturn]] void fail(const std::string& text, size_t at) const {
    throw foundation::Exception(name_ + ": " + text + " (UGameInit, byte " + std::to_string(at) + ")");
  }
  void need(size_t n, const char* what) const {
    // pos_ never passes the end, because the reads call need() before advancing, so this unsigned
    // subtraction cannot wrap.
    if (data_.size() - pos_ < n)
      fail(std::string("unexpected end of the file, ") + what + " missing", pos_);
  }
  std::int32_t get_int(const char* what) {
    need(4, what);
    // Widening to unsigned before the shift keeps a top byte of 0x80 or more out of a sign bit;
    // bytes 04 00 00 00 give 4.
    std::uint32_t v = std::uint32_t(data_[pos_]) | std::uint32_t(data_[pos_ + 1]) << 8 |
                      std::uint32_t(data_[pos_ + 2]) << 16 | std::uint32_t(data_[pos_ + 3]) << 24;
    pos_ += 4;
    return static_cast<std::int32_t>(v);
  }
  std::int16_t get_sint(const char* what) {
    need(2, what);
    std::int16_t v = le16(pos_);
    pos_ += 2;
    return v;
  }
  std::uint8_t get_byte(const char* what) {
    need(1, what);
    return data_[pos_++];
  }
  char get_char(const char* what) { return static_cast<char>(get_byte(what)); }
  // A marker that must hold `value`.
  void marker(std::int16_t value) {
    size_t at = pos_;
    std::int16_t v = get_sint("marker");
    if (v != value)
      fail(std::string(kIntegrity) + ": marker " + std::to_string(value) + " expected, " +
               std::to_string(v) + " found",
           at);
  }
  tdbpoint get_point() {
    // One check covers the whole record; the fixed offsets below stay within its 30 bytes, ending
    // with par6 at 28 and 29.
    need(kBuildingAnimPointSize, "animation point");
    size_t p = pos_;
    tdbpoint pt;
    pt.x = le16(p + 0);
    pt.y = le16(p + 2);
    pt.z = le16(p + 4);
    pt.efect = le16(p + 6);
    pt.efstyle = le16(p + 8);
    pt.mode = le16(p + 10);
    pt.ifoccupy = data_[p + 12] != 0;
    pt.ifworking = data_[p + 13] != 0;
    pt.i_max = le16(p + 14);
    pt.i_min = le16(p + 16);
    pt.par1 = le16(p + 18);
    pt.par2 = le16(p + 20);
    pt.par3 = le16(p + 22);
    pt.par4 = le16(p + 24);
    pt.par5 = le16(p + 26);
    pt.par6 = le16(p + 28);
    pos_ += kBuildingAnimPointSize;
    return pt;
  }
  size_t pos() const { return pos_; }

 private:
  // Does no bounds check of its own, so a need() covering p and p + 1 must come first.
  std::int16_t le16(size_t p) const {
    return static_cast<std::int16_t>(std::uint16_t(data_[p]) | std::uint16_t(data_[p + 1]) << 8);
  }
  std::span<const std::uint8_t> data_;
  std::string name_;
  size_t pos_ = 0;
};

// What the file gives one building.
struct tbuilding_anim {
  std::int32_t anim_cfg_done = 0;
  std::int32_t build_phases2 = 0;
  std::int32_t nphases = 0;
  // Owned here until the whole file has passed its checks, then moved into the building table.
  tdbphases phases;
};

// Reads one phase, whose number the caller has already taken. The calls must stay in file order
// because the reader only moves forward. A letter other than the one compared gives false without
// an error; the two markers catch a shifted block.
std::unique_ptr<tdbphase> read_phase(AnimReader& r) {
  auto ph = std::make_unique<tdbphase>();
  ph->build = r.get_char("phase type") == 'B';
  ph->w = r.get_sint("phase value w");
  ph->o = r.get_sint("phase value o");
  ph->main = r.get_char("main state") == 'M';
  ph->working = r.get_char("working state") == 'W';
  ph->occupy = r.get_char("occupied state") == 'O';
  r.marker(1234);
  // After a zero flag no direction blocks follow, and the six directions keep npoints 0.
  if (r.get_byte("points flag") != 0) {
    for (int d = 0; d <= 5; ++d) {
      size_t at = r.pos();
      std::int16_t k = r.get_sint("point count");
      // The largest count, 21, fills indexes 0..20; the check must precede the loop that writes
      // the points.
      if (k < 0 || k > kMaxPhasePoint + 1)
        r.fail("Range check error: point count " + std::to_string(k) + " is outside 0.." +
                   std::to_string(kMaxPhasePoint + 1),
               at);
      tdbdir& dir = ph->dirs[d];
      for (int i = 0; i < k; ++i) dir.points[i] = r.get_point();
      dir.npoints = k;
    }
  }
  r.marker(4321);
  return ph;
}

}  // namespace

bool read_defbuildings_anim_mem(std::span<const std::uint8_t> data, std::string_view name) {
  // Too few bytes for a version, or another version, is a plain false rather than an error.
  if (data.size() < 4) return false;
  AnimReader r(data, name);
  if (r.get_int("version") != c_buildings_anim_bin_ver) return false;
  size_t at = r.pos();
  std::int16_t n = r.get_sint("building count");
  if (n != nbuildings)
    r.fail("Building Anim File has different number of entries to buildings.txt . Run Bldedit and "
           "save the building anim file",
           at);
  // Everything is read before anything is stored, so a damaged file keeps
  // the phases of the previous reading.
  std::vector<tbuilding_anim> anims(static_cast<size_t>(n) + 1);
  // Slot 0 stays unused so that indexes equal the building numbers.
  for (std::int32_t i = 1; i <= n; ++i) {
    tbuilding_anim& b = anims[size_t(i)];
    at = r.pos();
    std::int16_t number = r.get_sint("building number");
    b.anim_cfg_done = r.get_sint("anim_cfg_done");
    if (number != i)
      r.fail(std::string(kIntegrity) + ": building " + std::to_string(i) + " expected, " +
                 std::to_string(number) + " found",
             at);
    at = r.pos();
    std::int16_t last = r.get_sint("last phase index");
    if (last < -1 || last > kMaxBuildingPhase)
      r.fail("Range check error: last phase index " + std::to_string(last) + " is outside -1.." +
                 std::to_string(kMaxBuildingPhase),
             at);
    // A last index of 2 reads phases 0, 1 and 2 and gives nphases 3; -1 skips the loop and gives
    // 0.
    for (std::int32_t p = 0; p <= last; ++p) {
      at = r.pos();
      std::int16_t pn = r.get_sint("phase number");
      if (pn != p)
        r.fail(std::string(kIntegrity) + ": phase " + std::to_string(p) + " expected, " +
                   std::to_string(pn) + " found",
               at);
      if (b.phases[p]) r.fail("Double definition! (building phase)", at);
      b.phases[p] = read_phase(r);
      if (b.phases[p]->build) ++b.build_phases2;
    }
    b.nphases = last + 1;
    r.marker(7777);
  }
  std::vector<tdefbuilding>& t = defbuildings.buildings;
  for (std::int32_t i = 1; i <= n; ++i) {
    tdefbuilding& dst = t.at(size_t(i));
    tbuilding_anim& src = anims[size_t(i)];
    dst.anim_cfg_done = src.anim_cfg_done;
    dst.build_phases2 = src.build_phases2;
    dst.nphases = src.nphases;
    // All 71 slots are moved, empty ones included, so phases of an earlier load beyond the new
    // count are released too.
    for (int p = 0; p <= kMaxBuildingPhase; ++p) dst.phases[p] = std::move(src.phases[p]);
  }
  return true;
}

bool read_defbuildings_anim_bin(std::string_view path) {
  foundation::TMemBlock mem = foundation::GamePakGetMemAndReadFile(path);
  if (!mem) return false;
  return read_defbuildings_anim_mem(*mem, path);
}

void read_defbuildings_anim() {
  std::string path = get_gameinit_filename("buildings_anim.bin", false);
  // Another file version also returns false and ends in this same message. The section's words are
  // skipped only after a successful load.
  if (!read_defbuildings_anim_bin(path)) throw foundation::Exception("error: missing buildings_anim.bin");
  skip_words_to("END_BUILDINGS_ANIM", "BUILDINGS_ANIM");
}

// nphases tells which entries hold phases; the loader sets it to the last index plus one, so 0
// means nothing to release. The second bound lets the call run on an empty or short table.
// anim_cfg_done and build_phases2 keep their values.
void FreedefBuildings_anim() {
  std::vector<tdefbuilding>& t = defbuildings.buildings;
  for (std::int32_t i = 0; i <= nbuildings && size_t(i) < t.size(); ++i) {
    tdefbuilding& b = t[size_t(i)];
    if (b.nphases <= 0) continue;
    for (auto& ph : b.phases) ph.reset();
    b.nphases = 0;
  }
}

}  // namespace world
