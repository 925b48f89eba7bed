/*
 * Keeps a map's painted ground as a grid of sections and pastes parts of it into a 16-bit layer
 * and its depth plane. Loading runs from grsec_load to grsec_load_from, which decodes the file
 * completely before grsec_set_size frees the previous state, then sets palette, section blocks,
 * stream lines and ground picture. Drawing runs from grsec_draw_rect2, which splits a view
 * rectangle into sections, to paste_grsec2layer_clip_univ, which cuts or wraps one part and hands
 * its rows to paste_run. Both sides share grsec, grsec_pal and gr16layer, and drawing does nothing
 * until grsec_ready holds.
 */
#include "pictures/u_grsec.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/pakhelpers.h"
#include "foundation/pdebug.h"
#include "foundation/pglobal_pixels.h"
#include "foundation/u_exceptions.h"
#include "pictures/u_grwater.h"
#include "render/panx_textures.h"
#include "world/u_map.h"

namespace pictures {

namespace {
constexpr const char* kModule = "U_grsec";
constexpr std::int32_t kEntryBytes = 5;  // type byte and one 4-byte field
constexpr std::int32_t kPalBytes = 1024;

void log_refusal(std::string_view what) {
  foundation::DebugLog(foundation::LOG_GRERROR, "Ground sections refused: " + std::string(what));
}

// Unlike %, gives 0..m-1 for a negative v too: -3 with m = 100 gives 97. Floating layers need this
// to turn a coordinate left of the origin into a stored column.
std::int32_t floor_mod(std::int32_t v, std::int32_t m) {
  const std::int32_t r = v % m;
  return r < 0 ? r + m : r;
}
}  // namespace

std::vector<tgrsec> grsec;
std::int32_t grsec_dx = 0, grsec_dy = 0;
ppal grsec_pal = nullptr;
player gr16layer = nullptr;
// Name of the last picture Load16BitOverride put in place, without the ".png"; empty after a load
// that found none.
std::string LastPNGOverride;
std::int64_t allocated = 0;

// Drops the pointers without freeing what they point at, so it belongs before the first load or
// after grsec_close.
void grsec_init() {
  grsec.clear();
  grsec_dx = grsec_dy = 0;
  grsec_pal = nullptr;
  gr16layer = nullptr;
  allocated = 0;
}

// Both parts are needed: between grsec_set_size and the new palette in grsec_load_from the grid
// exists but has no colours yet.
bool grsec_ready() { return !grsec.empty() && grsec_pal != nullptr; }

ppal grsec_get_pal() { return grsec_pal; }

void grsec_close() {
  grsec.clear();
  grsec.shrink_to_fit();
  grsec_dx = grsec_dy = 0;
  // A palette held by the registry has to go back through FreePalette; without the registry it is
  // a plain object deleted here.
  if (grsec_pal != nullptr) {
    if (palregs) {
      FreePalette(grsec_pal, true);
    } else {
      delete grsec_pal;
      grsec_pal = nullptr;
    }
  }
  grwater_closemap();
  kill_layer(gr16layer);
  allocated = 0;
}

void grsec_set_size(std::int32_t dx, std::int32_t dy) {
  // The old state goes before the size is checked, so a bad grid throws with nothing loaded. The
  // product is taken in 64 bits because dx * dy could overflow 32.
  grsec_close();
  if (dx <= 0 || dy <= 0 || std::int64_t(dx) * dy > grsec_max)
    throw foundation::EPicException("grsec_set_size: bad grid " + std::to_string(dx) + " x " + std::to_string(dy));
  grsec.resize(std::size_t(dx) * std::size_t(dy));
  grsec_dx = dx;
  grsec_dy = dy;
  // Counts the 5 bytes an entry takes by kEntryBytes, not sizeof(tgrsec); grsec_close has just set
  // the sum to 0.
  allocated += std::int64_t(grsec.size()) * kEntryBytes;
}

// The caller owns the returned layer and frees it with kill_layer. Decoder errors are thrown again
// with the name in front, so the log line of the callers tells which picture failed.
player grsec_picture_layer(std::span<const std::uint8_t> png, std::string_view name) {
  std::int32_t w = 0, h = 0;
  std::vector<std::uint8_t> bgra;
  try {
    bgra = render::DecodePNG(png, w, h);
  } catch (const foundation::Exception& e) {
    throw foundation::EPicException(std::string(name) + ": ground picture: " + e.message());
  }
  if (w <= 0 || h <= 0) throw foundation::EPicException(std::string(name) + ": ground picture is empty");
  player layer = create_layer(w, h, "ground picture");
  const bool m565 = foundation::PixForm565;
  // Turns the picture upright: with h = 3, layer row 0 takes decoded row 2 and layer row 2 takes
  // decoded row 0.
  for (std::int32_t r = 0; r < h; ++r) {
    // The decoder gives the bottom row first.
    const std::uint8_t* src = bgra.data() + std::size_t(h - 1 - r) * std::size_t(w) * 4;
    auto* dst = reinterpret_cast<std::uint8_t*>(layer->line(r));
    if (m565) {
      foundation::Copy32to16(src, dst, w);
    } else {
      foundation::Copy32to15(src, dst, w);
      std::uint16_t* words = layer->line(r);
      // Leaves bit 15 clear, so a word holds nothing but its 15 colour bits.
      for (std::int32_t c = 0; c < w; ++c) words[c] &= 0x7FFF;
    }
  }
  return layer;
}

bool grsec_load_from(std::span<const std::uint8_t> file, std::string_view name) {
  // Cleared even when the file is then refused; the rest of the old state survives a refusal
  // because the try block below writes to locals alone.
  LastPNGOverride.clear();
  TGbiFile g;
  player picture = nullptr;
  try {
    g = read_gbi(file, name);
    if (g.has_picture) picture = grsec_picture_layer(g.picture, name);
  } catch (const foundation::Exception& e) {
    log_refusal(e.message());
    return false;
  } catch (const std::bad_alloc&) {
    log_refusal(std::string(name) + ": out of memory");
    return false;
  }
  // Everything is read: the previous sections go now.
  grsec_set_size(g.dx, g.dy);
  // Must follow grsec_set_size, whose grsec_close would free the new palette as if it were the old
  // one.
  grsec_pal = new tpal{};
  allocated += kPalBytes;
  if (g.version == 1) {
    std::copy(g.palette.begin(), g.palette.end(), grsec_pal->begin());
    // The palette is copied as 5-6-5 words, so in 5-5-5 mode its 256 colours are converted once,
    // before registry_palette and prepare_fogpal get to see them.
    if (!foundation::PixForm565) cnvmem565_555(grsec_pal->data(), 256);
  }
  registry_palette(grsec_pal, 1, 0, "Terrain", 0);
  if (!palregs) prepare_fogpal(grsec_pal);
  for (std::size_t i = 0; i < g.sections.size(); ++i) {
    const TGbiSection& s = g.sections[i];
    tgrsec& e = grsec[i];
    e.mode = s.mode;
    e.dupl_s = s.dupl_s;
    if (!s.data.empty()) {
      e.data = std::make_unique<std::uint8_t[]>(s.data.size());
      std::memcpy(e.data.get(), s.data.data(), s.data.size());
      allocated += std::int64_t(s.data.size());
    }
  }
  // Lines and picture are set after grsec_set_size for the same reason as the palette: its
  // grsec_close empties the lines and kills gr16layer.
  grwater_setlines(std::move(g.lines));
  gr16layer = picture;
  // Comes last so that a picture beside the file replaces the embedded one just stored in
  // gr16layer.
  Load16BitOverride(name);
  return true;
}

bool grsec_load(std::string_view name) {
  LastPNGOverride.clear();
  std::int32_t size = 0;
  foundation::TMemBlock mem = foundation::GamePakGetMemAndReadFile_RS(name, size);
  if (!mem) {
    // A negative size marks a file that could not be read and is logged; otherwise the load
    // returns false without a log line.
    if (size < 0) log_refusal(std::string(name) + ": the file could not be read");
    return false;
  }
  return grsec_load_from(*mem, name);
}

void Load16BitOverride(std::string_view name) {
  const std::string file = std::string(name) + ".png";
  std::int32_t size = 0;
  foundation::TMemBlock mem = foundation::GamePakGetMemAndReadFile_RS(file, size);
  if (!mem || mem->empty()) return;
  player picture = nullptr;
  try {
    picture = grsec_picture_layer(*mem, file);
  } catch (const foundation::Exception& e) {
    foundation::DebugLog(foundation::LOG_GRERROR, "Ground picture refused: " + e.message());
    return;
  } catch (const std::bad_alloc&) {
    foundation::DebugLog(foundation::LOG_GRERROR, "Ground picture refused: " + file + ": out of memory");
    return;
  }
  // The old picture is freed once the new one is decoded, so a failure above leaves gr16layer
  // usable.
  kill_layer(gr16layer);
  gr16layer = picture;
  LastPNGOverride = std::string(name);
}

// ---- Geometry ----------------------------------------------------------------------

TRect rect2grsecrect(const TRect& r) {
  // Left and top round down, right and bottom round up, so partly touched sections are included:
  // {0, 0, 57, 49} gives {0, 0, 2, 2}. Division truncates toward zero, so callers still clamp
  // negative results.
  return {r.Left / grsec_w, r.Top / grsec_h, (r.Right + grsec_w - 1) / grsec_w, (r.Bottom + grsec_h - 1) / grsec_h};
}

TRect grsec2rect(std::int32_t x, std::int32_t y) {
  return {grsec_w * x, grsec_h * y, grsec_w * x + grsec_w, grsec_h * y + grsec_h};
}

TRect getGr16Rect(const TRect& src, std::int32_t x, std::int32_t y) {
  // Moves a rectangle inside section (x, y) to picture coordinates and cuts it to the picture.
  // Where the picture does not reach the section the result is empty or has its right edge left of
  // its left one.
  TRect r{src.Left + grsec_w * x, src.Top + grsec_h * y, src.Right + grsec_w * x, src.Bottom + grsec_h * y};
  r.Left = std::max(r.Left, 0);
  r.Top = std::max(r.Top, 0);
  if (gr16layer != nullptr) {
    r.Right = std::min(r.Right, gr16layer->dx);
    r.Bottom = std::min(r.Bottom, gr16layer->dy);
  }
  return r;
}

// ---- Pasting -----------------------------------------------------------------------

namespace {

// One run of n layer pixels from section column c of section row y.
struct RowSource {
  const std::uint8_t* idx = nullptr;    // the stored row of indexes
  const std::uint8_t* water = nullptr;  // the water row (1:1 only), or nullptr
  const std::uint16_t* pic = nullptr;   // the picture row, or nullptr
  std::int32_t pic_off = 0;             // picture column of section column 0
  std::int32_t pic_lo = 0, pic_hi = 0;  // section columns the picture covers
  bool half = false;                    // an index covers two pixels
};

inline void paste_run(const RowSource& s, const std::uint16_t* pal, std::int32_t c, std::int32_t n,
                      std::uint16_t* dst, std::uint16_t* z) {
  if (s.pic != nullptr) {
    // Cuts the run to the columns the picture covers. With c = 40, n = 16 and a picture ending at
    // column 44, four pixels are copied and twelve stay as they were.
    const std::int32_t lo = std::max(c, s.pic_lo), hi = std::min(c + n, s.pic_hi);
    if (lo < hi) std::memcpy(dst + (lo - c), s.pic + s.pic_off + lo, std::size_t(hi - lo) * 2);
  } else if (!s.half) {
    const std::uint8_t* src = s.idx + c;
    for (std::int32_t k = 0; k < n; ++k) dst[k] = pal[src[k]];
  } else {
    std::int32_t k = 0;
    // An odd start is the second pixel of a pair. For c = 3, n = 4 the pixels take idx[1], idx[2],
    // idx[2], idx[3]: this line writes the first, the loop the pair, and the line after it the
    // half pair left over.
    if (c & 1) dst[k++] = pal[s.idx[c >> 1]];
    const std::uint8_t* src = s.idx + ((c + k) >> 1);
    for (; k + 1 < n; k += 2, ++src) {
      const std::uint16_t v = pal[*src];
      dst[k] = v;
      dst[k + 1] = v;
    }
    if (k < n) dst[k] = pal[*src];
  }
  if (z == nullptr) return;
  if (s.water != nullptr) {
    const std::uint8_t* w = s.water + c;
    // Times 257 puts the byte in both halves of the word; the mask keeps its top two bits at bits
    // 15-14 and its low six at the bottom. For w = 0x85: 0x8585, then 0x8005, plus 32 gives
    // 0x8025. The low part is at most 63 + 32, so it never carries into the top bits, and w = 0
    // gives plain ground, 32.
    for (std::int32_t k = 0; k < n; ++k) z[k] = std::uint16_t(((w[k] * 257u) & 0xC03Fu) + 32u);
  } else {
    for (std::int32_t k = 0; k < n; ++k) z[k] = 32;
  }
}

}  // namespace

void paste_grsec2layer_clip_univ(player layer, std::int32_t sx, std::int32_t sy, const TRect& d0, const TRect& s0) {
  if (layer == nullptr || !grsec_ready()) return;
  if (sx < 0 || sy < 0 || sx >= grsec_dx || sy >= grsec_dy) return;
  ZARN_ASSERT(d0.Right - d0.Left == s0.Right - s0.Left && d0.Bottom - d0.Top == s0.Bottom - s0.Top, kModule);
  ZARN_ASSERT(s0.Left >= 0 && s0.Top >= 0 && s0.Right <= grsec_w && s0.Bottom <= grsec_h, kModule);
  ZARN_ASSERT(((s0.Left | s0.Top | s0.Right | s0.Bottom) & 1) == 0, kModule);
  // Arguments that break those rules are cut to what can be drawn.
  TRect s = s0, d = d0;
  const std::int32_t w0 = std::min(s.Right - s.Left, d.Right - d.Left);
  const std::int32_t h0 = std::min(s.Bottom - s.Top, d.Bottom - d.Top);
  s.Right = s.Left + w0;
  s.Bottom = s.Top + h0;
  // Cutting the source on the left or top moves the destination by the same amount, so the
  // remaining pixels keep their place.
  if (s.Left < 0) { d.Left -= s.Left; s.Left = 0; }
  if (s.Top < 0) { d.Top -= s.Top; s.Top = 0; }
  s.Right = std::min(s.Right, grsec_w);
  s.Bottom = std::min(s.Bottom, grsec_h);
  if (s.Right <= s.Left || s.Bottom <= s.Top) return;

  const tgrsec* e = &grsec[std::size_t(sx) + std::size_t(sy) * std::size_t(grsec_dx)];
  // The repeat is followed one step. If the target is itself of type 4, res becomes 4 below and
  // nothing is drawn.
  if (e->mode == 4) {
    if (e->dupl_s < 0 || std::size_t(e->dupl_s) >= grsec.size()) return;
    e = &grsec[std::size_t(e->dupl_s)];
  }
  // The low seven bits give the resolution, the top bit the water map: type 129 is resolution 1
  // with water.
  const std::uint8_t res = e->mode & 0x7F;
  const bool has_water = (e->mode & 0x80) != 0;
  if (e->data == nullptr || res < 1 || res > 3 || (has_water && res != 1)) return;

  const tlayer& L = *layer;
  if (L.dx <= 0 || L.dy <= 0 || L.surface == nullptr) return;
  std::int32_t w = s.Right - s.Left, h = s.Bottom - s.Top;
  std::int32_t x0 = d.Left, y0 = d.Top;
  // A floating layer is a ring: the start is moved by its origin and wrapped instead of cut, and a
  // size limited to the layer's keeps pixels from being written twice.
  if (L.float_begin) {
    x0 = floor_mod(x0 + L.x, L.dx);
    y0 = floor_mod(y0 + L.y, L.dy);
    w = std::min(w, L.dx);
    h = std::min(h, L.dy);
  } else {
    // Cut to the layer.
    if (x0 < 0) { s.Left -= x0; w += x0; x0 = 0; }
    if (y0 < 0) { s.Top -= y0; h += y0; y0 = 0; }
    w = std::min(w, L.dx - x0);
    h = std::min(h, L.dy - y0);
    if (w <= 0 || h <= 0) return;
  }

  const std::uint16_t* pal = grsec_pal->data();
  RowSource rs;
  rs.half = res != 1;
  // The picture covers the section columns [pic_lo, pic_hi) of every row
  // it reaches.
  const tlayer* pic = gr16layer;
  std::int32_t pic_row0 = 0;
  if (pic != nullptr) {
    pic_row0 = grsec_h * sy;
    rs.pic_off = grsec_w * sx;
  }
  const std::int32_t pic_lo = pic ? std::max(0, -grsec_w * sx) : 0;
  // A picture 100 pixels wide covers all 56 columns of section column 0, 44 of column 1 and none
  // of column 2.
  const std::int32_t pic_hi = pic ? std::clamp(pic->dx - grsec_w * sx, 0, grsec_w) : 0;
  const std::uint8_t* block = e->data.get();
  const bool z = L.zpitch > 0;
  for (std::int32_t k = 0; k < h; ++k) {
    const std::int32_t y = s.Top + k;  // section row
    const std::int32_t line = L.float_begin ? (y0 + k) % L.dy : y0 + k;
    rs.pic_lo = pic_lo;
    rs.pic_hi = pic_hi;
    switch (res) {
      case 1: rs.idx = block + grsec_w * y; break;
      case 2: rs.idx = block + (grsec_w / 2) * y; break;
      // At 1:4 a stored row serves two section rows, hence y >> 1; rows of types 2 and 3 are half
      // as long because an index covers two pixels.
      default: rs.idx = block + (grsec_w / 2) * (y >> 1); break;
    }
    rs.water = has_water ? block + grsec_watermap_bytes + std::size_t(grsec_w) * std::size_t(y) : nullptr;
    if (pic != nullptr) {
      // Rows and columns the picture does not reach keep their colours.
      const std::int32_t pr = pic_row0 + y;
      const bool reached = pr >= 0 && pr < pic->dy;
      // The pointer stays non-null on rows beyond the picture, because paste_run would otherwise
      // fall back to the palette colours. Row 0 merely stands in, as the empty column range copies
      // nothing; depth is still written.
      rs.pic = pic->line(reached ? pr : 0);
      if (!reached) rs.pic_lo = rs.pic_hi = 0;
    }
    std::uint16_t* dl = L.line(line);
    std::uint16_t* zl = z ? L.zline(line) : nullptr;
    // First piece up to the layer's right edge, the rest from its left end.
    const std::int32_t first = std::min(w, L.dx - x0);
    auto run = [&](std::int32_t c, std::int32_t n, std::int32_t at) {
      paste_run(rs, pal, c, n, dl + at, zl ? zl + at : nullptr);
    };
    run(s.Left, first, x0);
    if (first < w) {
      ZARN_ASSERT(L.float_begin && (first & 1) == 0, kModule);
      run(s.Left + first, w - first, 0);
    }
  }
}

void grsec_draw_rect2(player layer, const TRect& r) {
  if (layer == nullptr || !grsec_ready()) return;
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  const std::int32_t vx = world::mvr.x, vy = world::mvr.y;
  // Shifts the view to grid coordinates, whose origin lies one section left of and two rows above
  // the map's. With world::mvr at 0, view point (0, 0) becomes (56, 96), the corner of section (1,
  // 2).
  const TRect g{r.Left + vx + grsec_w, r.Top + vy + 96, r.Right + vx + grsec_w, r.Bottom + vy + 96};
  const TRect t = rect2grsecrect(g);
  for (std::int32_t sy = std::max(t.Top, 0); sy < std::min(t.Bottom, grsec_dy); ++sy) {
    for (std::int32_t sx = std::max(t.Left, 0); sx < std::min(t.Right, grsec_dx); ++sx) {
      TRect d = grsec2rect(sx, sy);
      d = {d.Left - vx - grsec_w, d.Top - vy - 96, d.Right - vx - grsec_w, d.Bottom - vy - 96};
      d.Left = std::max(d.Left, r.Left);
      d.Top = std::max(d.Top, r.Top);
      d.Right = std::min(d.Right, r.Right);
      d.Bottom = std::min(d.Bottom, r.Bottom);
      if (d.Right <= d.Left || d.Bottom <= d.Top) continue;
      // Offsets from view to section coordinates, the reverse of the shift used for d. Since s has
      // to be even for the paste, r plus world::mvr must be even as well.
      const std::int32_t mx = vx - grsec_w * sx + grsec_w, my = vy + 96 - grsec_h * sy;
      const TRect s{d.Left + mx, d.Top + my, d.Right + mx, d.Bottom + my};
      paste_grsec2layer_clip_univ(layer, sx, sy, d, s);
    }
  }
}

std::uint8_t grsec_get_water_xy(std::int32_t x, std::int32_t y) {
  if (!grsec_ready()) return 0;
  const std::int32_t col = (x + grsec_w) / grsec_w, row = (y + 96) / grsec_h;
  const std::int32_t px = (x + grsec_w) - grsec_w * col, py = (y + 96) - grsec_h * row;
  // Truncating division puts a point just outside the grid in column 0 with a negative remainder:
  // x = -60 gives col 0, px = -4, which is turned away here.
  if (px < 0 || px >= grsec_w || py < 0 || py >= grsec_h) return 0;
  if (col < 0 || row < 0 || col >= grsec_dx || row >= grsec_dy) return 0;
  const tgrsec& e = grsec[std::size_t(col) + std::size_t(row) * std::size_t(grsec_dx)];
  // Repeats are not followed: a type-4 entry answers 0 even where the section it repeats has
  // water.
  if (e.mode != 129 || e.data == nullptr) return 0;
  return e.data[grsec_watermap_bytes + std::size_t(grsec_w) * std::size_t(py) + std::size_t(px)];
}

void draw_dummy_setlayer(player /*layer*/) {}
void draw_dummy_rect(const TRect& /*r*/) {}

}  // namespace pictures
