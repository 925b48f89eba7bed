// Small fonts made in the tests: every glyph's field filled with one texel
// value, in any DFF version or KQFONT2 layout, and a data-file hook that
// serves named byte strings or the fonts that fontgen wrote.
#pragma once

#include "foundation/sfilehandler.h"
#include "render/font_writer.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace render::testing {

// A DFF font of 'A'..'Z' with CW = cw, CH = ch, cells of max_w x max_h,
// padding 2, 4 x 4 cells a page (slots from 1, so two pages); space width
// space_w (a record for code 32 and the version 3 field); '1' links to 'A'.
DFFFileData SampleDFF(std::uint8_t version, std::uint16_t cw = 9, std::uint16_t ch = 12,
                      std::uint16_t space_w = 6);
// A KQFONT2 font of 'A'..'C' (W = 3 + index, H = 5, pixel (x, y) = 10 y + x + 1),
// a space of width 4, 'a' linking to 'A' and 'Z' with W 0.
KQFFileData SampleKQF(bool compressed);

foundation::TKQMemoryStream Stream(const std::vector<std::uint8_t>& bytes);

// Files served by MemoryLoader, by game path.
extern std::map<std::string, std::vector<std::uint8_t>> MemoryFiles;
foundation::TKQStream MemoryLoader(std::string_view path, bool localize);

// "\fonts\NAME" from the folder fontgen wrote.
foundation::TKQStream BuiltFontLoader(std::string_view path, bool localize);
std::string BuiltFontPath(std::string_view name);

}  // namespace render::testing
