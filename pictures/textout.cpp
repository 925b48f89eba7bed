/*
 * Loads the layer font and uses it to draw and measure text in 16-bit layers, and also darkens
 * rectangles. Drawing and measuring share one walker, so both skip colour codes and advance the
 * pen alike; only drawing applies the codes. The font and the current colour are module state, so
 * a colour set by one text carries into the next until textout_reset.
 */
#include "pictures/textout.h"

#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/pdebug.h"
#include "foundation/ucolutils.h"
#include "render/font_files.h"
#include "render/panx_filesystem.h"

#include <algorithm>

namespace pictures {

std::unique_ptr<TOFont> TextoutFnt;
std::uint16_t color = foundation::rgb_to_hicolor(255, 0, 0);

namespace {

std::string g_font;

bool inside(const world::TRect& r, std::int32_t x, std::int32_t y) {
  return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

}  // namespace

// The table gets all 65536 entries before anything can fail, so any 16-bit code is a valid index.
// After a failed load each entry still has width 0 and link 0.
TOFont::TOFont(const std::string& file_name) : Chars(65536) {
  foundation::TKQStream stream = render::OpenDataFile(file_name, false);
  if (!stream) return;
  auto font = std::make_unique<render::TKQFont>();
  try {
    font->LoadFromStream(*stream, true);
  } catch (const std::exception& e) {
    foundation::DebugLog(foundation::LOG_GRERROR, file_name + ": " + e.what());
    return;
  }
  for (std::uint32_t code = 0; code < 65536; ++code) {
    const render::TKQFontChar& c = font->Chars(std::uint16_t(code));
    TFontItem& item = Chars[code];
    item.W = std::int16_t(c.W);
    item.H = std::int16_t(c.H);
    item.Link = c.Link;
    // Only a glyph that links to itself stores its pixels; the others reach them through Glyph,
    // which follows one link and no further.
    if (c.Link == code && !c.Data.empty()) item.CharImage = c.Data;
  }
}

void textout_loadfnt() {
  TextoutFnt.reset();
  g_font = foundation::JapMode ? "fonts\\Arial Unicode MS 12,0" : "fonts\\ADMUI3Lg10x10";
  TextoutFnt = std::make_unique<TOFont>(g_font);
}

const std::string& textout_fontname() { return g_font; }

void textout_reset() {
  TextoutFnt.reset();
  g_font.clear();
  color = foundation::rgb_to_hicolor(255, 0, 0);
}

std::int32_t vypis_to_color(std::u16string_view text) {
  std::int32_t v = 0;
  for (char16_t c : text) {
    if (c >= u'0' && c <= u'9') v = v * 16 + (c - u'0');
    else if (c >= u'A' && c <= u'F') v = v * 16 + (c - u'A' + 10);
    else if (c >= u'a' && c <= u'f') v = v * 16 + (c - u'a' + 10);
  }
  return v;
}

namespace {

// Walks the text as layer_textout draws it: colour codes change the
// colour, every other code unit hands its glyph to draw.
template <class Draw>
void walk_text(std::u16string_view text, bool set_colour, Draw&& draw) {
  // Stands in when no font is loaded: its width is 0, so each character still moves the pen by
  // one.
  static const TFontItem kNone;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'^') {
      // In "A^0000FFB" the caret is at 1, so i becomes 7 and the loop goes on with B at 8. A code
      // cut short by the end of the text is swallowed without changing the colour.
      const std::u16string_view code = text.substr(i + 1, 6);
      if (set_colour && code.size() == 6)
        color = foundation::color_to_hicolor(foundation::TColor32(vypis_to_color(code)));
      i += code.size();
      continue;
    }
    draw(TextoutFnt ? TextoutFnt->Glyph(text[i]) : kNone);
  }
}

}  // namespace

void layer_textout(player layer, std::int32_t x, std::int32_t y, bool checkclip, std::uint16_t start_colour,
                   std::u16string_view text) {
  // Set before the layer test, so the colour sticks even when there is no layer to draw on.
  if (start_colour != 0) color = start_colour;
  if (layer == nullptr || layer->surface == nullptr) return;
  const world::TRect clip = layer->clip_;
  std::int32_t pen = x;
  // Pixels outside the surface are never written, clip or not.
  const world::TRect surface{0, 0, layer->dx, layer->dy};
  walk_text(text, true, [&](const TFontItem& g) {
    if (g.W > 0 && g.H > 0 && g.CharImage.size() >= std::size_t(g.W) * std::size_t(g.H)) {
      const world::TRect cell{pen, y, pen + g.W, y + g.H};
      // A glyph wholly inside the clip skips the clip test for each pixel. With the clip ending at
      // 100, a glyph 8 wide at 96 only overlaps, and its columns 96 to 99 are drawn.
      const bool whole = !checkclip || (cell.Left >= clip.Left && cell.Top >= clip.Top &&
                                        cell.Right <= clip.Right && cell.Bottom <= clip.Bottom);
      const bool overlaps = cell.Left < clip.Right && cell.Right > clip.Left &&
                            cell.Top < clip.Bottom && cell.Bottom > clip.Top;
      if (whole || overlaps) {
        for (std::int32_t j = 0; j < g.H; ++j)
          for (std::int32_t i = 0; i < g.W; ++i) {
            if (g.CharImage[std::size_t(j) * std::size_t(g.W) + std::size_t(i)] == 0) continue;
            const std::int32_t px = pen + i, py = y + j;
            if (!inside(surface, px, py) || (!whole && !inside(clip, px, py))) continue;
            layer->line(py)[px] = color;
          }
      }
    }
    pen += g.W + 1;
  });
}

world::TRect get_text_rect(std::int32_t x, std::int32_t y, std::u16string_view text) {
  world::TRect r{x, y, x, y};
  walk_text(text, false, [&](const TFontItem& g) {
    // The gap after the last glyph counts too: widths 5 and 7 from x = 10 give a right edge of 24.
    r.Right += g.W + 1;
    r.Bottom = std::max(r.Bottom, y + g.H);
  });
  return r;
}

void layer_faderect(player layer, const world::TRect& rect) {
  if (layer == nullptr || layer->surface == nullptr) return;
  const world::TRect& clip = layer->clip_;
  const world::TRect r{std::max({rect.Left, clip.Left, 0}), std::max({rect.Top, clip.Top, 0}),
                       std::min({rect.Right, clip.Right, layer->dx}),
                       std::min({rect.Bottom, clip.Bottom, layer->dy})};
  // Clears the lowest bit of each channel so that the shift cannot push it into the channel below.
  // In 565, white 0xFFFF becomes 0xF7DE and then 0x7BEF, which is 15, 31, 15.
  const std::uint16_t mask = foundation::PixForm565 ? 0xF7DE : 0x7BDE;
  for (std::int32_t y = r.Top; y < r.Bottom; ++y)
    for (std::int32_t x = r.Left; x < r.Right; ++x) {
      std::uint16_t& p = layer->line(y)[x];
      p = std::uint16_t((p & mask) >> 1);
    }
}

}  // namespace pictures
