// How a map looks (module UMapLooks): the ground pictures, animated ground
// pieces, water, waves, flies and birds of the current map, as its map
// state stream's main definitions carry them.  The world drawing reads
// them; the game logic never does.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace saves {

struct TAnimGround {
  std::string file;  // empty: the slot is free
  std::int32_t a = 0, b = 0;
};

struct TMapLooks {
  std::array<TAnimGround, 9> animground;  // slots 0..8
  bool mouse_texts = false;
  std::string map_gbi;                    // the ground-section picture, empty for none
  bool flies_on = false;
  std::array<std::int32_t, 4> flies{};    // x, y, dx, dy
  std::array<std::int32_t, 2> eagles{};
  std::int32_t waves = 0;                 // at most 50
  // Colours in their 16-bit (5-6-5) form.
  std::int32_t water_color = 0x675D;                  // colour value 15263840: R 96, G 232, B 232
  std::array<std::int32_t, 2> wave_coef = {3, 3};
  std::array<std::int32_t, 2> wave_color = {0xD71F, 0xD71F};  // RGB (208, 224, 255)
};
extern TMapLooks map_looks;

}  // namespace saves
