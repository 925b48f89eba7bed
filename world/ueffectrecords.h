// What the world drawing's effect stores and the interface hand out and
// take back when the map stream writes and reads a game: explosions,
// ground patches, time-lapser fields, lasers, the wind and the numbered
// groups (projectiles fly in the core: simulation/ustrely.h).  The stream copies the values in order; their
// meaning belongs to the stores (world/uview.h passes them).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace world {

class TKQUnit;

// A running explosion.
struct tsaveloadexp {
  std::int32_t hx = 0, hy = 0;
  std::uint8_t sm = 0;
  std::int32_t sada = 0;
  std::uint8_t frame = 0, styl = 0;
  bool operator==(const tsaveloadexp&) const = default;
};

// A ground patch.
struct tsaveloadflek {
  std::array<std::int32_t, 7> v{};
  bool operator==(const tsaveloadflek&) const = default;
};

// A time-lapser field at a hex with the store's two further values.
struct tlapserfield {
  std::int32_t x = 0, y = 0, a = 0, b = 0;
  bool operator==(const tlapserfield&) const = default;
};

// A laser effect.
struct tlasereffect {
  std::array<std::int32_t, 10> v{};
  bool operator==(const tlasereffect&) const = default;
};

// The wind: its timing and strengths.
struct twind {
  std::int32_t x1 = 0, x2 = 0, x = 0;
  double y1 = 0, y2 = 0, y = 0, rozptyl = 0;
  bool operator==(const twind&) const = default;
};

// A numbered group of the interface (groups 0..9).
struct tnumberedgroup {
  std::int32_t group = 0;
  bool isselected = false;
  std::vector<TKQUnit*> members;
  bool operator==(const tnumberedgroup&) const = default;
};

}  // namespace world
