// The compact price grid of the hex map (module U_MapGrid).
//
// The path search prices every neighbour of every hex it expands, and a hex
// record (world::thex, 112 bytes) spreads the values it needs over two
// cache lines; on a large map nearly every price starts with a cache miss.
// The grid keeps a copy of those values for each hex of the current map in
// two dense arrays, indexed like the map's hex store (y * 521 + x):
//
//   thexcell   16 bytes   jedn, blokovano, unreachable, svah, terenprolidi,
//                         teren, okolni, typ (people and occupancy)
//   thexclass  16 bytes   terenproauta[0..6] (vehicle classes)
//   stay        2 bytes   terenproauta[6] again
//   plain stay  2 bytes   the same where no unit, block, mark or okolni
//                         asks for the cell
//
// so that four people cells or four vehicle class rows share a cache line
// and the cells of a row's neighbours lie 16 bytes apart.
//
// The copy is kept current by the hex fields themselves: each of the fields
// above is a `tgridfield`, whose writes (=, |=, &=, also through a copy of
// a whole record) update the cell of the hex they belong to when the record
// lies in the current map's store.  A record outside it (a copy, a map not
// yet current) is written alone; making a map current fills the whole grid
// from its records.  Reads are plain reads of the stored value.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace world {

class TKQUnit;

// Refreshes the grid cell of the hex record that holds `field`; does
// nothing when the address lies outside the current map's hex store.
void mapgrid_touch(const void* field) noexcept;

// Counts the changes of what a line of fire reads from the hexes: heights
// and water levels, the environment objects on them and their kinds, and
// the buildings whose bodies cover them.  A result computed from them holds
// while the count stays.  The fields themselves keep it: heights, water
// levels, a hex's object and an object's kind are `tobstaclefield`s, and a
// hex's `jedn` counts when its old or new unit is a building.  Making a map
// current counts too.
extern std::uint64_t hex_obstacles_epoch;
inline void hex_obstacles_changed() noexcept { ++hex_obstacles_epoch; }

// `jedn` of a hex changes from `was` to `now` (never equal): counts an
// obstacle change when either is a building.
void hexunit_changed(const TKQUnit* was, const TKQUnit* now) noexcept;

// A field that lines of fire read: a write that changes its value counts
// an obstacle change.  Converts to its value for reading.
template <typename T>
class tobstaclefield {
 public:
  constexpr tobstaclefield() noexcept = default;
  constexpr explicit tobstaclefield(T v) noexcept : v_(v) {}
  constexpr tobstaclefield(const tobstaclefield&) noexcept = default;
  tobstaclefield& operator=(const tobstaclefield& o) noexcept { return *this = o.v_; }
  tobstaclefield& operator=(T v) noexcept {
    if (v_ != v) {
      v_ = v;
      hex_obstacles_changed();
    }
    return *this;
  }
  constexpr operator T() const noexcept { return v_; }
  constexpr T get() const noexcept { return v_; }
  constexpr T operator->() const noexcept
    requires std::is_pointer_v<T>
  {
    return v_;
  }

 private:
  T v_{};
};

// A hex field that keeps the grid current when written.  Converts to its
// value for reading; takes the address of no stored value.
template <typename T>
class tgridfield {
 public:
  constexpr tgridfield() noexcept = default;
  constexpr explicit tgridfield(T v) noexcept : v_(v) {}
  constexpr tgridfield(const tgridfield&) noexcept = default;  // a copy lies in no store
  tgridfield& operator=(const tgridfield& o) noexcept { return *this = o.v_; }
  tgridfield& operator=(T v) noexcept {
    if constexpr (std::is_same_v<T, TKQUnit*>)
      if (v_ != v) hexunit_changed(v_, v);
    v_ = v;
    mapgrid_touch(this);
    return *this;
  }
  tgridfield& operator|=(T v) noexcept
    requires std::is_integral_v<T>
  {
    return *this = T(v_ | v);
  }
  tgridfield& operator&=(T v) noexcept
    requires std::is_integral_v<T>
  {
    return *this = T(v_ & v);
  }
  constexpr operator T() const noexcept { return v_; }
  constexpr T get() const noexcept { return v_; }
  constexpr T operator->() const noexcept
    requires std::is_pointer_v<T>
  {
    return v_;
  }

 private:
  T v_{};
};

// The time-shift fields of the current map's hexes (`TimeShifting`,
// `TimeShiftingCount`) that are not 0: while none is, no hex slows a unit
// and the per-unit test reads no hex.  Kept by the fields themselves, as
// the grid; making a map current recounts it.
extern std::int64_t hex_time_shifts;

// A time-shift field of the hex record that holds `field` became non-zero
// (delta 1) or zero (-1); counts only within the current map's hex store.
void mapgrid_shift_changed(const void* field, int delta) noexcept;

template <typename T>
class tshiftfield {
 public:
  constexpr tshiftfield() noexcept = default;
  constexpr explicit tshiftfield(T v) noexcept : v_(v) {}
  constexpr tshiftfield(const tshiftfield&) noexcept = default;  // a copy lies in no store
  tshiftfield& operator=(const tshiftfield& o) noexcept { return *this = o.v_; }
  tshiftfield& operator=(T v) noexcept {
    if ((v_ != 0) != (v != 0)) mapgrid_shift_changed(this, v != 0 ? 1 : -1);
    v_ = v;
    return *this;
  }
  tshiftfield& operator++() noexcept { return *this = T(v_ + 1); }
  tshiftfield& operator--() noexcept { return *this = T(v_ - 1); }
  constexpr operator T() const noexcept { return v_; }
  constexpr T get() const noexcept { return v_; }

 private:
  T v_{};
};

struct thexcell {
  TKQUnit* jedn = nullptr;
  std::uint8_t blokovano = 0;
  std::uint8_t unreachable = 0;
  std::uint8_t svah = 0;
  std::uint8_t terenprolidi = 0;
  std::uint8_t teren = 1;
  std::uint8_t okolni = 0;
  std::uint8_t typ = 1;
  std::uint8_t spare = 0;
  friend bool operator==(const thexcell&, const thexcell&) = default;
};
static_assert(sizeof(void*) != 8 || sizeof(thexcell) == 16);

struct alignas(16) thexclass {
  std::array<std::uint16_t, 7> terenproauta{};
  std::uint16_t spare = 0;
  friend bool operator==(const thexclass&, const thexclass&) = default;
};
static_assert(sizeof(thexclass) == 16);

inline constexpr int kMapGridRowWidth = 521;  // the hex array's row width

// The grid of the current map (nullptr without one): cell y * 521 + x.
// hexstays holds terenproauta[6] alone, the vehicle class of staying on
// a hex, which the direction-free part of a large unit's search reads for
// every hex it leaves.
extern const thexcell* hexcells;
extern const thexclass* hexclasses;
extern const std::uint16_t* hexstays;
// hexplainstays holds the same class for a hex without a unit, blocking
// bits 1 and 2, unreachable mark and okolni, and kStayNeedsCell for every
// other: a vehicle's direction-free step on a plain hex reads these two
// bytes alone, 32 hexes to a cache line instead of the cell's 4.
inline constexpr std::uint16_t kStayNeedsCell = 0xFFFF;
extern const std::uint16_t* hexplainstays;

inline const thexcell& hexcell(std::int32_t x, std::int32_t y) {
  return hexcells[std::size_t(y) * kMapGridRowWidth + std::size_t(x)];
}
inline const thexclass& hexclass(std::int32_t x, std::int32_t y) {
  return hexclasses[std::size_t(y) * kMapGridRowWidth + std::size_t(x)];
}
inline std::uint16_t hexstay(std::int32_t x, std::int32_t y) {
  return hexstays[std::size_t(y) * kMapGridRowWidth + std::size_t(x)];
}

// Sizes the grid to the current map (none: frees it) and fills every cell
// from the hex records.
void mapgrid_rebuild();

// The first hex of the allocated rows whose cell differs from its record,
// as y * 521 + x; -1 when the grid equals the records.
std::int64_t mapgrid_first_difference();

}  // namespace world
