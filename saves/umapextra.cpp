/*
 * Turns battle contacts, side switches and unit counters into lines of text and applies such lines
 * again. map_extra_text walks the global tables; load_map_extra_text reads through Reader and
 * writes straight into the same tables, so the units must already be loaded. A fault throws with
 * its line number, and the lines before it stay applied.
 */
#include "saves/umapextra.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <vector>

#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "platform/config.h"
#include "simulation/ucontact.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/upredicates.h"

namespace saves {

namespace {

constexpr const char* kHeader = "MAP_EXTRA";
constexpr const char* kEnd = "END_OF_MAP_EXTRA";
constexpr std::int32_t kVersion = 1;

// The unit table's units to note, in slot order.
template <class F>
void for_each_unit(F&& f) {
  // Slots start at 1 and may be null. The smaller of the two counts keeps the walk inside the
  // table.
  const std::int32_t last = std::min(world::njednotek, world::maxjednotek);
  for (std::int32_t n = 1; n <= last; ++n)
    if (world::TKQUnit* u = world::jednotky[n]) f(n, *u);
}

// Holds one line at a time as words: word 0 is the key, and value(0) is the word after it. key(),
// count() and value() need a next() that returned true, and the following next() replaces the
// words they look at.
class Reader {
 public:
  Reader(const std::string& name, const std::string& text) : name_(name), in_(text) {}

  // The next line's words; false at the end of the text.
  bool next() {
    std::string line;
    while (std::getline(in_, line)) {
      // Blank lines are skipped but counted, so the number in an error matches the line in the
      // file.
      ++number_;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      words_.clear();
      std::istringstream w(line);
      for (std::string s; w >> s;) words_.push_back(s);
      if (!words_.empty()) return true;
    }
    return false;
  }
  const std::string& key() const { return words_[0]; }
  std::size_t count() const { return words_.size() - 1; }
  void need(std::size_t n) const {
    if (count() != n)
      fail(key() + " takes " + std::to_string(n) + " values, not " + std::to_string(count()));
  }
  // The whole word must be used up: "12x" stops after 2 of 3 characters and is refused, as is a
  // number too big for stoll. lo and hi have to lie within 32 bits for the last cast to keep the
  // value.
  std::int32_t value(std::size_t i, std::int64_t lo, std::int64_t hi) const {
    const std::string& w = words_[i + 1];
    std::size_t used = 0;
    long long v = 0;
    try {
      v = std::stoll(w, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    if (used != w.size() || w.empty()) fail(key() + ": '" + w + "' is not a number");
    if (v < lo || v > hi)
      fail(key() + ": " + w + " lies outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return std::int32_t(v);
  }
  [[noreturn]] void fail(const std::string& fault) const {
    throw foundation::Exception(name_ + ": line " + std::to_string(number_) + ": " + fault);
  }

 private:
  std::string name_;
  std::istringstream in_;
  std::vector<std::string> words_;
  std::int32_t number_ = 0;
};

world::TKQUnit* unit_of(const Reader& r, std::int32_t n) {
  // n must already lie in 1..maxjednotek, which the callers ensure through the range they give
  // value().
  world::TKQUnit* u = world::jednotky[n];
  if (u == nullptr) r.fail(r.key() + ": no unit " + std::to_string(n));
  return u;
}

}  // namespace

std::string map_extra_text() {
  std::ostringstream o;
  o << kHeader << ' ' << kVersion << "\r\n";
  // The pairs with a < b are visited once. contact and battle are taken from [a][b] alone, but
  // intensity has a value for each direction, so both are written.
  for (std::int32_t a = 0; a <= 8; ++a)
    for (std::int32_t b = a + 1; b <= 8; ++b) {
      const std::int32_t t = simulation::contact[a][b];
      const std::int32_t ab = simulation::intensity[a][b], ba = simulation::intensity[b][a];
      const bool in_battle = simulation::battle[a][b];
      if (t == 0 && !in_battle && ab == 0 && ba == 0) continue;
      o << "CONTACT " << a << ' ' << b << ' ' << t << ' ' << ab << ' ' << ba << ' ' << int(in_battle) << "\r\n";
    }
  o << "UNITS " << world::njednotek << "\r\n";
  for (std::int32_t s = 0; s <= 8; ++s)
    o << "SIDE " << s << ' ' << int(world::HoldFreeMode[s]) << ' ' << int(world::RunAwayWoundedMode[s]) << ' '
      << int(world::RunAwayNonCombatMode[s]) << ' ' << int(world::RunAwayVehiclesMode[s]) << "\r\n";
  // A unit that is not human writes 0 as its last UNIT word, so the line has nine values for
  // either kind, as need(9) demands on loading.
  for_each_unit([&](std::int32_t n, const world::TKQUnit& u) {
    if (u.AttackTargetID != 0) o << "TARGET " << n << ' ' << u.AttackTargetID << "\r\n";
    const world::TKQHuman* h = world::as_human(&u);
    o << "UNIT " << n << ' ' << u.stesk << ' ' << u.freeindex << ' ' << u.remunit << ' ' << u.lastnahrx << ' '
      << u.lastnahry << ' ' << u.IdleTime << ' ' << int(u.SelfDestruction) << ' ' << (h ? h->Bezi : 0) << "\r\n";
    if (!u.placed) return;
    o << "SIGHT " << n;
    for (std::int32_t f = 0; f <= 8; ++f) o << ' ' << int(u.kdokolikvidi[f]);
    o << "\r\n";
  });
  o << kEnd << "\r\n";
  return o.str();
}

void load_map_extra_text(const std::string& name, const std::string& text) {
  Reader r(name, text);
  if (!r.next() || r.key() != kHeader) r.fail(std::string(kHeader) + " expected");
  r.need(1);
  // A range of one value refuses other versions.
  r.value(0, kVersion, kVersion);
  bool contacts_cleared = false;
  for (;;) {
    if (!r.next()) r.fail("the file ends before " + std::string(kEnd));
    const std::string& k = r.key();
    if (k == kEnd) break;
    if (k == "CONTACT") {
      r.need(6);
      // The table is reset at the first CONTACT line, which clears the pairs left out as zero. A
      // text without such lines leaves the contacts as they were.
      if (!contacts_cleared) simulation::init_kontakt();
      contacts_cleared = true;
      // b starts at a + 1, which refuses a pair in the wrong order; for a = 8 the range 9..8 is
      // empty and no b passes.
      const std::int32_t a = r.value(0, 0, 8), b = r.value(1, a + 1, 8);
      simulation::contact[a][b] = r.value(2, INT32_MIN, INT32_MAX);
      simulation::intensity[a][b] = std::int8_t(r.value(3, -128, 127));
      simulation::intensity[b][a] = std::int8_t(r.value(4, -128, 127));
      simulation::battle[a][b] = r.value(5, 0, 1) != 0;
    } else if (k == "UNITS") {
      // The counter can go up but not down: 100 loaded and 120 in the file gives 120, while 90
      // leaves 100.
      r.need(1);
      // Numbers of units gone stay used: a new unit takes the next one.
      world::njednotek = std::max(world::njednotek, r.value(0, 0, world::maxjednotek));
    } else if (k == "SIDE") {
      r.need(5);
      const std::int32_t s = r.value(0, 0, 8);
      world::HoldFreeMode[s] = r.value(1, 0, 1) != 0;
      world::RunAwayWoundedMode[s] = r.value(2, 0, 1) != 0;
      world::RunAwayNonCombatMode[s] = r.value(3, 0, 1) != 0;
      world::RunAwayVehiclesMode[s] = r.value(4, 0, 1) != 0;
    } else if (k == "TARGET") {
      r.need(2);
      // The unit itself must exist, but its target number is merely range-checked.
      unit_of(r, r.value(0, 1, world::maxjednotek))->AttackTargetID = r.value(1, 0, world::maxjednotek);
    } else if (k == "UNIT") {
      r.need(9);
      world::TKQUnit* u = unit_of(r, r.value(0, 1, world::maxjednotek));
      u->stesk = r.value(1, INT32_MIN, INT32_MAX);
      u->freeindex = r.value(2, INT32_MIN, INT32_MAX);
      u->remunit = std::uint16_t(r.value(3, 0, world::maxjednotek));
      u->lastnahrx = r.value(4, INT32_MIN, INT32_MAX);
      u->lastnahry = r.value(5, INT32_MIN, INT32_MAX);
      u->IdleTime = r.value(6, INT32_MIN, INT32_MAX);
      u->SelfDestruction = r.value(7, 0, 1) != 0;
      // Read before the cast, so that the value is checked for units that are not human too.
      const std::int32_t running = r.value(8, 0, 2);
      if (world::TKQHuman* h = world::as_human(u)) h->Bezi = running;
    } else if (k == "SIGHT") {
      r.need(10);
      world::TKQUnit* u = unit_of(r, r.value(0, 1, world::maxjednotek));
      // Value 0 is the unit's number, so the count for fog index f is value f + 1.
      for (std::int32_t f = 0; f <= 8; ++f) u->kdokolikvidi[f] = std::uint8_t(r.value(std::size_t(f) + 1, 0, 255));
    } else {
      r.fail("unknown entry '" + k + "'");
    }
  }
}

void save_map_extra(const std::string& file) {
  if (!platform::write_host_file_atomic(foundation::PakHostPath(file), map_extra_text()))
    throw foundation::Exception("Cannot write " + file);
}

void load_map_extra(const std::string& file) {
  // A missing companion returns quietly; one that exists but cannot be read is an error.
  if (foundation::GamePak == nullptr || !foundation::DoesGamePakFileExist(file)) return;
  const auto bytes = foundation::GamePak->GetMemAndReadFile(file);
  if (!bytes) throw foundation::Exception("Cannot read " + file);
  load_map_extra_text(file, std::string(bytes->begin(), bytes->end()));
}

}  // namespace saves
