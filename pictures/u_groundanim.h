// Animated ground (module U_groundanim): up to nine small looping pictures
// pasted over the ground, slots 0..8 of animground (u_drawdat.h).
//
// An item's frames are Windows bitmaps named like its first one with the
// frame number counted on: fire0000.bmp, fire0001.bmp ... (at most 17).
// An 8-bit frame becomes a 256-colour layer drawn through the sections'
// palette, any other a 16-bit layer in the current pixel format.  The world
// drawing shows frame (tick div 7) mod frames at (base_x, base_y).
//
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "pictures/u_drawdat.h"
#include "pictures/u_layer.h"

namespace pictures {

inline constexpr std::int32_t animground_slots = 9;
inline constexpr std::int32_t animground_maxframe = 16;

struct tanimgrounditem {
  player src_image = nullptr;        // 16-bit frame
  player w_image = nullptr;          // not loaded here
  player256 src_image256 = nullptr;  // 256-colour frame
  std::int32_t viewtime = 0;
};

struct tanimground {
  std::int32_t frames = 0;  // frames loaded
  std::int32_t frame = 0;
  std::string basefile;     // file of frame 0
  std::int32_t base_x = 0, base_y = 0;
  std::int32_t base_dx = 0, base_dy = 0;
  TRect rect;
  std::array<tanimgrounditem, animground_maxframe + 1> items{};
};

// A new item in the slot (0..8; another slot does nothing) from the file
// name, at (x, y) in map drawing coordinates (converted from the older
// small map format when the loaded map uses it).
void animground_add(std::int32_t slot, std::string_view name, std::int32_t x, std::int32_t y);
// The slot's frames loaded again from its basefile.
void animground_update(std::int32_t slot);
// One frame picture (0..16) of the slot's item from the data layers; false
// when the file is missing, the frame number is out of range, the slot is
// empty or the file is not a readable bitmap (logged).
bool animground_loaditem(std::string_view name, std::int32_t slot, std::int32_t n);
void animground_kill(std::int32_t slot);
void animground_kill_all();

}  // namespace pictures
