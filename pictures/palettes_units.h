// What the unit records hold of the picture engine: palettes, portraits
// and drawing registrations, all owned and built by the picture engine.
#pragma once

#include <array>
#include <cstdint>

namespace pictures {

// A 16-bit palette of 512 colours, indexed 0 to 511.
using tpal = std::array<std::uint16_t, 512>;

// A person's portrait.
class TXichtPortret;

// A drawing registration of an object on the map.
class TRegPic;

}  // namespace pictures
