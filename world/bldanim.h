// Building animations (module UGameInit): the phases of every building type
// and the binary file buildings_anim.bin that the building-animation editor
// writes.
//
// A building type has up to 71 phases (construction phases and the phases of
// the finished building); a phase has, for each of the six directions, up to
// 21 animation points where the drawing plays its effects.  The text rules
// carry none of it: a BUILDINGS_ANIM section only makes the reader load the
// binary file from the rules folder and skip the section's own words.
//
// buildings_anim.bin, little-endian, all integers signed:
//
//   file      int32 version (4) | int16 N (= nbuildings) | N building blocks
//             | int16 1111 (end marker, not read)
//   building  int16 number (1..N in order) | int16 anim_cfg_done
//             | int16 P (last phase, -1 for none) | P+1 phase blocks | int16 7777
//   phase     int16 number (0..P in order) | char 'B' construction phase
//             | int16 w | int16 o | char 'M' main | char 'W' working
//             | char 'O' occupied | int16 1234 | byte points present
//             | [6 direction blocks when not 0] | int16 4321
//   direction int16 k (0..21) | k points of 30 bytes
//   point     +0 x +2 y +4 z +6 efect +8 efstyle +10 mode (int16 each)
//             +12 ifoccupy +13 ifworking (bytes) +14 i_max +16 i_min
//             +18..+28 par1..par6 (int16 each)
//
// Every count, number, marker and length is checked while reading; a file
// that fails a check leaves the phases of the previous reading in place.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "world/udatstr_types.h"

namespace world {

inline constexpr std::int32_t c_buildings_anim_bin_ver = 4;
inline constexpr int kMaxBuildingPhase = 70;  // phases 0..70
inline constexpr int kMaxPhasePoint = 20;     // points 0..20 per direction
inline constexpr std::size_t kBuildingAnimPointSize = 30;

// One animation point, as stored in the file.
struct tdbpoint {
  std::int16_t x = 0, y = 0, z = 0;
  std::int16_t efect = 0;  // entry of the building effects list
  std::int16_t efstyle = 0;
  std::int16_t mode = 0;
  bool ifoccupy = false;
  bool ifworking = false;
  std::int16_t i_max = 0, i_min = 0;
  std::int16_t par1 = 0, par2 = 0, par3 = 0, par4 = 0, par5 = 0, par6 = 0;
  bool operator==(const tdbpoint&) const = default;
};

struct tdbdir {
  std::int32_t npoints = 0;
  parray<tdbpoint, 0, kMaxPhasePoint> points;
};

// One phase of a building type.
struct tdbphase {
  bool build = false;    // a construction phase
  bool main = false;
  bool working = false;
  bool occupy = false;
  std::int32_t w = 0;
  std::int32_t o = 0;
  parray<tdbdir, 0, 5> dirs;
};

using tdbphases = parray<std::unique_ptr<tdbphase>, 0, kMaxBuildingPhase>;

// The BUILDINGS_ANIM section: loads buildings_anim.bin from the rules folder
// (raising "error: missing buildings_anim.bin" when it cannot), then skips
// the section's words up to END_BUILDINGS_ANIM.
void read_defbuildings_anim();

// Loads the file `path` from the game layers into the building table; false
// when no layer holds it or its version is not 4.  A damaged file raises an
// error naming the file, what is wrong and the byte where it was found.
bool read_defbuildings_anim_bin(std::string_view path);
// The same over bytes already in memory; `name` names them in errors.
bool read_defbuildings_anim_mem(std::span<const std::uint8_t> data, std::string_view name);

// Releases the phases of building entries 0 to nbuildings.
void FreedefBuildings_anim();

}  // namespace world
