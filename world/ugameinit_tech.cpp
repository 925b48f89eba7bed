/*
 * Reads the research rules into two global tables, technologies and upgrades, both indexed by the
 * number given in the rules. In each reader one keyword chooses the current entry and the
 * following keywords fill it, through a lambda that reports an error while no entry is chosen. An
 * upgrade refers to technologies by number, and that number is checked against maxtechs, not
 * ntechs, so the upgrades do not depend on the technologies having been read first.
 */
#include "world/ugameinit_tech.h"

#include <string_view>

namespace world {

parray<tdeftech, 1, maxtechs> deftechs;
std::uint8_t ntechs = 0;
parray<tdefupgrade, 1, maxupgrades> defupgrades;
std::int32_t nupgrades = 0;

namespace {

constexpr std::string_view kTechSection = "TECHNOLOGIES";
constexpr std::string_view kUpgradeSection = "UPGRADES";

// A keyword that fills an entry before any entry was chosen.
[[noreturn]] void before_entry(std::string_view keyword, std::string_view entry,
                               std::string_view section) {
  read_error(std::string(keyword) + " before " + std::string(entry) + " in " + std::string(section),
             f.line);
}

}  // namespace

void read_deftech() {
  ntechs = 0;
  int order = 0;
  // Zero means that no entry is chosen yet; the tables start at 1, so it must not reach an index.
  int current = 0;
  auto tech = [&](std::string_view keyword) -> tdeftech& {
    if (current == 0) before_entry(keyword, "TECHNOLOGY", kTechSection);
    return deftechs[current];
  };
  for (;;) {
    std::string w = read_word();
    if (w == "TECHNOLOGY") {
      current = read_int_in(1, maxtechs, "TECHNOLOGY", kTechSection);
      // The highest number wins, not the last: TECHNOLOGY 7 followed by TECHNOLOGY 3 leaves ntechs
      // at 7, with sort 1 for 7 and 2 for 3.
      if (current > ntechs) ntechs = std::uint8_t(current);
      // sort is a byte: a section may name at most 255 entries.
      if (order == 255) read_error("Too many TECHNOLOGY entries in TECHNOLOGIES", f.line);
      // Naming a technology again gives it a new, later position.
      deftechs[current].sort = std::uint8_t(++order);
    } else if (w == "NAME") {
      tdeftech& t = tech(w);
      t.NAME = read_word();
    } else if (w == "LAB") {
      tdeftech& t = tech(w);
      t.lab = read_byte("LAB", kTechSection);
    } else if (w == "NATIONS") {
      tdeftech& t = tech(w);
      // Three numbers, one per nation: "1 0 1" admits nations 1 and 3.
      for (int i = 1; i <= 3; ++i) t.nations[i] = read_int() > 0;
    } else if (w == "REQUIRES") {
      tdeftech& t = tech(w);
      std::int32_t k = read_int();
      if (k < 0 || k > 2)
        read_error("TECHNOLOGY " + std::to_string(current) + " requires too much", f.line);
      // The count decides how many numbers follow, and unused places are set to 0: "REQUIRES 1 7"
      // gives 7 and 0, "REQUIRES 0" removes both.
      t.req1 = k >= 1 ? std::uint8_t(read_int_in(0, maxtechs, "REQUIRES", kTechSection)) : 0;
      t.req2 = k >= 2 ? std::uint8_t(read_int_in(0, maxtechs, "REQUIRES", kTechSection)) : 0;
    } else if (w == "TIME") {
      tdeftech& t = tech(w);
      t.time = read_int16("TIME", kTechSection);
    } else if (w == "END_OF_TECHNOLOGIES") {
      return;
    } else {
      read_unexpected(w, kTechSection);
    }
  }
}

void read_defupgrades() {
  nupgrades = 0;
  int current = 0;
  auto upgrade = [&](std::string_view keyword) -> tdefupgrade& {
    if (current == 0) before_entry(keyword, "UPGRADE", kUpgradeSection);
    return defupgrades[current];
  };
  for (;;) {
    std::string w = read_word();
    if (w == "UPGRADE") {
      std::int32_t n = read_int();
      if (n > maxupgrades) read_error("Maxupgrades!", f.line);
      if (n < 1) range_error(n, 1, maxupgrades, "UPGRADE", kUpgradeSection);
      current = n;
      if (n > nupgrades) {
        nupgrades = n;
        // With UPGRADE 3 before 5 both records start fresh; with 5 before 3, record 3 keeps its
        // former contents.
        defupgrades[n] = tdefupgrade();
      }
    } else if (w == "LEVEL") {
      tdefupgrade& u = upgrade(w);
      std::int32_t level = read_int();
      if (level < 0) read_error("LEVEL " + std::to_string(level) + " in UPGRADES is negative", f.line);
      std::int32_t value = read_int();
      // A value also fills the levels above it, so levels belong in rising order: LEVEL 0 100,
      // then LEVEL 2 150 gives 100, 100, 150, 150, while the reverse order gives 100 throughout.
      for (int l = level; l <= 3; ++l) u.values[l] = value;
    } else if (w == "TECH") {
      tdefupgrade& u = upgrade(w);
      for (int i = 1; i <= 3; ++i) u.tech[i] = read_int_in(1, maxtechs, "TECH", kUpgradeSection);
    } else if (w == "UHP") {
      // The four flags take no operand and are only switched on here; a fresh record or
      // init_gameinit_tech switches them off.
      upgrade(w).uhp = true;
    } else if (w == "UVP") {
      upgrade(w).uvp = true;
    } else if (w == "UBP") {
      upgrade(w).ubp = true;
    } else if (w == "LOS") {
      upgrade(w).los = true;
    } else if (w == "END_OF_UPGRADES") {
      return;
    } else {
      read_unexpected(w, kUpgradeSection);
    }
  }
}

void init_gameinit_tech() {
  deftechs = {};
  ntechs = 0;
  defupgrades = {};
  nupgrades = 0;
}

}  // namespace world
