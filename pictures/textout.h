// Picture and sprite engine: text drawn into the 16-bit layers (module
// U_textout).
//
// One small bitmap font, TextoutFnt, serves every text the engine draws
// into its layers.  Start-up loads it once the language is known (the
// Japanese texts need a Unicode font): "fonts\Arial Unicode MS 12,0" in the
// Japanese mode, else "fonts\ADMUI3Lg10x10", a KQFONT2 file opened through
// the data-file hook.  A missing file gives an empty font (texts draw
// nothing and measure one pixel a character); a damaged one is refused with
// a line naming the file and the fault on the graphics-error channel, and
// the font stays empty.
//
// Texts are UTF-16.  "^" and six hexadecimal digits (blue, green, red, so
// "^0000FF" is red) change the colour of what follows; the colour stays set
// for later texts.  Each character advances the pen by its glyph's width
// plus one.
#pragma once

#include "pictures/u_layer.h"
#include "world/u_map.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pictures {

struct TFontItem {
  std::int16_t W = 0, H = 0;           // glyph size in pixels
  std::uint16_t Link = 0;              // the character whose glyph this one uses
  std::vector<std::uint8_t> CharImage;  // W x H bytes, rows in order, non-zero is ink; empty without pixels
};

class TOFont {
 public:
  // Reads the font from the data-file hook; empty when the file is missing
  // or damaged (see above).
  explicit TOFont(const std::string& file_name);
  const TFontItem& Char(std::uint16_t code) const { return Chars[code]; }
  // The glyph drawn for a character: that of its link.
  const TFontItem& Glyph(std::uint16_t code) const { return Chars[Chars[code].Link]; }

  std::vector<TFontItem> Chars;  // 65536, by UTF-16 code unit
};

// The layer font; none before textout_loadfnt.
extern std::unique_ptr<TOFont> TextoutFnt;
// The current text colour (a 16-bit pixel of the current format); starts red.
extern std::uint16_t color;

// Frees the previous text font and loads the one of the language mode.
void textout_loadfnt();
// The file that the last textout_loadfnt read; empty before.
const std::string& textout_fontname();
// Frees the font and sets the colour back to red (module start and end).
void textout_reset();

// Draws the text with its pen at stored pixel (x, y) of the layer (line y,
// column x of its surface: no origin, no wrap-around); a start colour other
// than 0 becomes the colour.  With checkclip only pixels inside the layer's
// clip rectangle are written, else every pixel that lies on the layer.
void layer_textout(player layer, std::int32_t x, std::int32_t y, bool checkclip, std::uint16_t start_colour,
                   std::u16string_view text);
// The rectangle the text covers from (x, y).
world::TRect get_text_rect(std::int32_t x, std::int32_t y, std::u16string_view text);
// Halves the brightness of the rectangle (stored coordinates), cut to the
// layer's clip rectangle.
void layer_faderect(player layer, const world::TRect& rect);
// The hexadecimal digits of the text as a number; other characters are
// skipped.
std::int32_t vypis_to_color(std::u16string_view text);

}  // namespace pictures
