// Ground sections (module U_grsec): the painted terrain of a map, pasted
// into the ground layer from the sections of its ground-section file
// (u_gbi.h), 56 x 48 pixels each.
//
// The grid starts at map drawing point (-56, -96): point (x, y) lies in
// section column (x + 56) div 56, row (y + 96) div 48.  Entries are stored
// row by row, x + y * grsec_dx.  Each section keeps its stored resolution
// (1:1, 1:2 across, 1:4) and, for type 129, its water map; a type-4 entry
// repeats another section.
//
// Pasting writes the layer's colours through the sections' palette, or
// from the 16-bit ground picture gr16layer when one is loaded (embedded in
// the file, or name + ".png" beside it, or one a script asks for), and
// fills the layer's depth plane: 32 for ground, ((w * 257) & 0xC03F) + 32
// for a water byte w.  Sections with water at 1:2 or 1:4 (types 130, 131)
// and sections without data are not drawn.
//
// A file that is missing leaves everything as it was.  A damaged one
// (wrong version or section size, bad counts, types, marks, indexes, a
// short file, an unreadable picture) is refused with a line in the
// graphics error log naming the file and the fault, and the sections,
// palette, ground picture and stream lines loaded before stay as they were.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pictures/u_gbi.h"
#include "pictures/u_layer.h"
#include "pictures/upalreg.h"

namespace pictures {

struct tgrsec {
  std::uint8_t mode = 0;          // section type
  std::int16_t dupl_s = 0;        // type 4: the repeated entry
  std::uint8_t color = 0;         // not used
  std::unique_ptr<std::uint8_t[]> data;  // the block, grsec_block_size(mode) bytes
};

extern std::vector<tgrsec> grsec;
extern std::int32_t grsec_dx, grsec_dy;
extern ppal grsec_pal;            // 256 colours and their fog half; registered as "Terrain"
extern player gr16layer;          // the ground picture, or nullptr
extern std::string LastPNGOverride;
extern std::int64_t allocated;    // bytes of the entries, the palette and the blocks

void grsec_init();
bool grsec_ready();
ppal grsec_get_pal();
// grsec_close, then dx x dy entries of type 0.
void grsec_set_size(std::int32_t dx, std::int32_t dy);
// Loads a ground-section file from the data layers; false when it is
// missing or refused (then nothing but LastPNGOverride changed).
bool grsec_load(std::string_view name);
// The same from bytes in memory (name labels the log line).
bool grsec_load_from(std::span<const std::uint8_t> file, std::string_view name);
// name + ".png" from the data layers as the ground picture; a missing,
// empty or unreadable file changes nothing (an unreadable one is logged).
void Load16BitOverride(std::string_view name);
void grsec_close();

// Every section part under r (map-view coordinates, origin world::mvr).
void grsec_draw_rect2(player layer, const TRect& r);
// One section part: d in the layer (moved by its origin and wrapped when it
// floats), s inside the section, both of one size with even coordinates.
void paste_grsec2layer_clip_univ(player layer, std::int32_t sx, std::int32_t sy, const TRect& d, const TRect& s);
// The water byte at a map drawing point: only type-129 sections answer.
std::uint8_t grsec_get_water_xy(std::int32_t x, std::int32_t y);

TRect rect2grsecrect(const TRect& r);
TRect grsec2rect(std::int32_t x, std::int32_t y);
TRect getGr16Rect(const TRect& src, std::int32_t x, std::int32_t y);

// A PNG as a 16-bit layer in the current pixel format, row r to row r;
// EPicException naming the file when it cannot be decoded.
player grsec_picture_layer(std::span<const std::uint8_t> png, std::string_view name);

// The ground drawer where no ground picture exists: draws nothing.
void draw_dummy_setlayer(player layer);
void draw_dummy_rect(const TRect& r);

}  // namespace pictures
