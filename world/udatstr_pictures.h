// What the unit records hold for the presentation (module UDatStr).
//
// A vehicle's exhaust smoke and the 16-bit palettes are plain data kept in
// the records; portraits, drawing registrations and face textures are
// opaque handles of objects the presentation makes and frees (through
// world::GameView).  The core only stores, copies and clears them.
#pragma once

#include <array>
#include <cstdint>

namespace pictures {
// A person's portrait.
class TXichtPortret;
// A drawing registration of an object on the map.
class TRegPic;
}  // namespace pictures

namespace drawing {
// The face textures belonging to one unit number.
class TFaceList;
}  // namespace drawing

namespace world {

// A 16-bit palette of 512 colours, indexed 0 to 511.
using tpal = std::array<std::uint16_t, 512>;

// One puff of smoke: position in hundredths of a map pixel, velocity, kind,
// and `anim` (below 0 the delay before it appears, then its age).
struct tkourprvek {
  std::int32_t xr = 0;
  std::int32_t yr = 0;
  std::int16_t vxr = 0;
  std::int16_t vyr = 0;
  std::uint8_t typ = 0;
  std::int8_t anim = 0;
  bool operator==(const tkourprvek&) const = default;
};

// A vehicle's smoke: a ring of 15 puffs from `begi` up to (not including)
// `endi`, the delay range `rand1`..`rand2` of a new puff and the age
// `maxst` at which a puff disappears.
struct tkour {
  std::uint8_t begi = 0;
  std::uint8_t endi = 0;
  std::uint8_t rand1 = 0;
  std::uint8_t rand2 = 0;
  std::uint8_t maxst = 0;
  std::array<tkourprvek, 15> prvky{};
  bool operator==(const tkour&) const = default;
};

}  // namespace world
