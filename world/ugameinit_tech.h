// Research rules (module UGameInit): the TECHNOLOGIES and UPGRADES sections.
//
//   TECHNOLOGIES   up to 200 technologies: laboratory kind, the nations that
//                  may research each, up to two prerequisites, research time
//   UPGRADES       up to 50 game values that step up in four levels as a
//                  side researches up to three technologies
//
// A technology's `sort` is its position in the section (1 for the first
// TECHNOLOGY keyword).  Fields that a reading does not name keep their
// values; an upgrade record is cleared only when its number is the highest
// so far in the section.
//
// An upgrade's value at level 0 (no technology) to 3 is usually a
// percentage of the base value it scales, 100 meaning unchanged; the flags
// name the unit parameters to recompute when a side's level changes.
#pragma once

#include <cstdint>
#include <string>

#include "world/ugameinit.h"

namespace world {

inline constexpr int maxtechs = 200;
inline constexpr int maxupgrades = 50;

struct tdeftech {
  std::string NAME;                // the shown name comes from TechNames
  std::string ident;               // not set by the rules
  parray<bool, 1, 3> nations;      // nations that may research it
  std::uint8_t lab = 0;            // building kind of the laboratory
  std::uint8_t req1 = 0, req2 = 0; // prerequisites, 0 for none
  std::int16_t time = 0;           // research time
  std::uint8_t sort = 0;           // position in the section, from 1
  bool operator==(const tdeftech&) const = default;
};
extern parray<tdeftech, 1, maxtechs> deftechs;
extern std::uint8_t ntechs;  // highest technology number of the last reading

struct tdefupgrade {
  parray<std::int32_t, 0, 3> values;  // by level
  parray<std::int32_t, 0, 3> tech;    // 1..3: technologies of levels 1..3; 0 unused
  bool uhp = false;  // recompute people
  bool uvp = false;  // recompute vehicles
  bool ubp = false;  // recompute buildings
  bool los = false;  // with the above: their sight too
  bool operator==(const tdefupgrade&) const = default;
};
extern parray<tdefupgrade, 1, maxupgrades> defupgrades;
extern std::int32_t nupgrades;  // highest upgrade number of the last reading

// The sections, each after its word, up to END_OF_ + the word.
void read_deftech();
void read_defupgrades();

// Program start: both tables cleared, the counters 0.
void init_gameinit_tech();

}  // namespace world
