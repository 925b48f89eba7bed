// The stream lines of the flowing water (module U_grwater, its loading
// part): what the ground sections hand over from their file and free when
// they close.  The world drawing runs and draws the waves along them.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "pictures/u_gbi.h"

namespace pictures {

extern std::vector<tproudnice> proud;  // the loaded lines, at most 256
extern std::int32_t nproud;             // lines in use

// Reads the stream-line block of a ground-section file at pos, keeps the
// lines and returns the position after the block.  A damaged block (more
// than 256 lines: "prilis mnoho vlnek!!") raises EPicException naming the
// file and keeps no lines.
std::size_t water_load_proud(std::span<const std::uint8_t> file, std::size_t pos, std::string_view name);
// Keeps lines read already (the ground sections' load).
void grwater_setlines(std::vector<tproudnice> lines);
// No lines.
void grwater_closemap();

}  // namespace pictures
