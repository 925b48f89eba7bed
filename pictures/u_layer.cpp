/*
 * Creates, clips, fills, scrolls and frees the 16-bit and 256-colour layers the pictures are drawn
 * in, and makes 32-bit copies for upload. A 16-bit layer is one block of padded lines, with an
 * optional z plane of the same shape right behind the colours. A floating layer is used as a ring
 * whose logical point (0, 0) is stored at (x, y), so fill_rect and float_scroll wrap their
 * coordinates. Create functions enter a layer in llog or llog256 and the kill functions take it
 * out again.
 */
#include "pictures/u_layer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "foundation/global.h"
#include "foundation/pdebug.h"
#include "foundation/pglobal_pixels.h"
#include "foundation/u_exceptions.h"
#include "pictures/u_drawdat.h"
#include "pictures/upalreg.h"

namespace pictures {

std::unique_ptr<TLlog> llog = std::make_unique<TLlog>("layer", 0);
std::unique_ptr<TLlog> llog256 = std::make_unique<TLlog>("layer256", 0);
pwin win = nullptr;

void TLlog::dump_item(const void*) { foundation::DebugLog(foundation::LOG_PRMEM, Fname + ": unknow"); }

void layers_start() {
  if (!llog) llog = std::make_unique<TLlog>("layer", 0);
  if (!llog256) llog256 = std::make_unique<TLlog>("layer256", 0);
}

// Leaves both logs null, which register_layer and unregister_layer accept, so layers can still be
// freed afterwards.
void layers_end() {
  for (std::unique_ptr<TLlog>* log : {&llog, &llog256}) {
    if (*log) (*log)->dump();
    log->reset();
  }
}

namespace {

[[noreturn]] void fail(const char* text) { throw foundation::ELayerException(text); }

// a mod n in 0..n-1 for any a (n > 0).
std::int32_t wrap(std::int64_t a, std::int32_t n) {
  // The sign fix makes -3 with n = 100 come out as 97. The argument is 64-bit so that origin plus
  // coordinate cannot overflow before the reduction.
  const std::int64_t m = a % n;
  return std::int32_t(m < 0 ? m + n : m);
}

// Bytes per line, rounded up to whole pixel pairs: dx = 5 gives 12 bytes, six words of which the
// last is padding. The copies and fills that count in 4-byte units rely on this.
std::int32_t pitch_of(std::int32_t dx) { return 4 * ((dx + 1) / 2); }

void check_size(std::int32_t dim_x, std::int32_t dim_y, const char* what) {
  // The factor 2 leaves room for a z plane, so the byte size of both planes fits in 32 bits.
  if (dim_x < 0 || dim_y < 0 || std::int64_t(pitch_of(dim_x)) * dim_y * 2 > INT32_MAX)
    throw foundation::ELayerException(std::string(what) + ": bad size " + std::to_string(dim_x) + " x " +
                                      std::to_string(dim_y));
}

// n words of v: memset where both bytes of v are equal, otherwise the C
// library's 32-bit fill from the first 4-byte boundary.
void fill_words(std::uint16_t* p, std::int64_t n, std::uint16_t v) {
  if (n <= 0) return;
  // A value such as 0x2020 is the same byte repeated, which memset can write; 0x0020 is not.
  if ((v >> 8) == (v & 0xFF)) {
    std::memset(p, v & 0xFF, std::size_t(n) * 2);
    return;
  }
  // One word brings p to a 4-byte boundary. With n = 4 from an unaligned start, this writes one
  // word, wmemset one pair, and the last line the odd word.
  if (reinterpret_cast<std::uintptr_t>(p) & 2) {
    *p++ = v;
    --n;
  }
  static_assert(sizeof(wchar_t) == 4);
  const std::uint32_t pair = std::uint32_t(v) * 0x10001u;
  wchar_t w;
  std::memcpy(&w, &pair, sizeof w);
  std::wmemset(reinterpret_cast<wchar_t*>(p), w, std::size_t(n / 2));
  if (n & 1) p[n - 1] = v;
}

// Fills rect (logical coordinates) of one plane; plane_offset is 0 for the
// colour plane and zpitch / 2 for the z plane.  A run wider than the layer
// covers each column once; more lines than the layer has wrap over it.
void fill_rect(const tlayer& l, const TRect& r, std::int32_t plane_offset, std::uint16_t v) {
  if (l.dx <= 0 || l.dy <= 0) return;
  // Nothing is cut at the layer's edges, positions wrap: with dx = 100, l.x = 90 and a run of 30
  // from Left = 0, c0 is 90, so 10 pixels go to columns 90-99 and 20 to columns 0-19.
  const std::int32_t n = std::int32_t(std::min<std::int64_t>(std::int64_t(r.Right) - r.Left, l.dx));
  const std::int64_t m = std::int64_t(r.Bottom) - r.Top;
  if (n <= 0 || m <= 0) return;
  const std::int32_t c0 = wrap(std::int64_t(l.x) + r.Left, l.dx);
  std::int32_t line = wrap(std::int64_t(l.y) + r.Top, l.dy);
  const std::int32_t lines = std::int32_t(std::min<std::int64_t>(m, l.dy));
  // A full-width run covers the line wherever it starts, so c0 does not matter here.
  if (n == l.dx && l.pitch == 2 * l.dx) {
    // Whole lines without padding lie end to end: at most two blocks.
    const std::int32_t upper = std::min(lines, l.dy - line);
    fill_words(l.line(line) + plane_offset, std::int64_t(upper) * l.dx, v);
    fill_words(l.line(0) + plane_offset, std::int64_t(lines - upper) * l.dx, v);
    return;
  }
  const std::int32_t first = std::min(n, l.dx - c0);
  for (std::int32_t k = 0; k < lines; ++k) {
    std::uint16_t* p = l.line(line) + plane_offset;
    fill_words(p + c0, first, v);
    fill_words(p, n - first, v);
    line = line + 1 == l.dy ? 0 : line + 1;
  }
}

void register_layer(TLlog* log, const void* obj) {
  if (log) log->reg(obj);
}

void unregister_layer(TLlog* log, const void* obj) {
  if (log) log->unreg(obj);
}

POGLLayer upload_copy(const tlayer& layer, bool zlayer) {
  auto* o = new TOGLLayer;
  // W is the padded line length in pixels, so the lines copy as one run of W * H; dx keeps the
  // visible width. The colour plane alone is copied, and zlayer just marks where it came from.
  o->W = layer.pitch / 2;
  o->H = layer.dy;
  o->dx = layer.dx;
  o->X = layer.x;
  o->Y = layer.y;
  o->clip = layer.clip_;
  o->zlayer = zlayer;
  const std::int32_t n = o->W * o->H;
  o->Data = new std::uint32_t[std::size_t(n)]();
  if (n > 0 && layer.surface != nullptr) {
    const auto* src = reinterpret_cast<const std::uint8_t*>(layer.surface);
    auto* dst = reinterpret_cast<std::uint8_t*>(o->Data);
    // Goes by the format noted when the layer was created, not by the current PixForm565.
    if (layer.mode565)
      foundation::Copy16to32(src, dst, n);
    else
      foundation::Copy15to32(src, dst, n);
  }
  return o;
}

}  // namespace

// ---- Creation and freeing ----

player create_blank_layer(std::int32_t dim_x, std::int32_t dim_y, std::string_view) {
  // Sets up the header without allocating pixels; create_layer and create_zlayer add the surface
  // to it.
  check_size(dim_x, dim_y, "create_layer");
  auto* l = new tlayer;
  l->dx = dim_x;
  l->dy = dim_y;
  l->pitch = pitch_of(dim_x);
  l->clip_ = {0, 0, dim_x, dim_y};
  l->mode565 = foundation::PixForm565;
  l->allocated = std::int32_t(sizeof(tlayer));
  register_layer(llog.get(), l);
  return l;
}

player create_layer(std::int32_t dim_x, std::int32_t dim_y, std::string_view name) {
  player l = create_blank_layer(dim_x, dim_y, name);
  const std::int32_t words = dim_y * (l->pitch / 2);
  l->surface = new std::uint16_t[std::size_t(words)]();
  l->allocated += 2 * words;
  return l;
}

player create_zlayer(std::int32_t dim_x, std::int32_t dim_y, std::string_view name) {
  player l = create_blank_layer(dim_x, dim_y, name);
  // Both planes share one allocation. A 5 x 4 layer has a pitch of 12 bytes, so 48 words are
  // allocated and the z plane starts zpitch = 48 bytes, or 24 words, in.
  const std::int32_t words = 2 * dim_y * (l->pitch / 2);
  l->surface = new std::uint16_t[std::size_t(words)]();
  l->zpitch = dim_y * l->pitch;
  l->allocated += 2 * words;
  return l;
}

player256 create_layer256(std::int32_t dim_x, std::int32_t dim_y, std::string_view) {
  check_size(dim_x, dim_y, "create_layer256");
  auto* l = new tlayer256;
  l->dx = dim_x;
  l->dy = dim_y;
  l->pitch = (dim_x + 3) / 4 * 4;
  l->surface = new std::uint8_t[std::size_t(l->pitch) * std::size_t(dim_y)]();
  l->allocated = std::int32_t(sizeof(tlayer256)) + l->pitch * dim_y;
  register_layer(llog256.get(), l);
  return l;
}

POGLLayer create_ogllayer(const tlayer& layer) {
  if (layer.zpitch > 0) return create_ogllayerZ(layer);
  return upload_copy(layer, false);
}

POGLLayer create_ogllayerZ(const tlayer& layer) {
  // A layer without a z plane gives an empty object rather than null, which the caller still has
  // to free.
  if (layer.zpitch <= 0) return new TOGLLayer{};
  return upload_copy(layer, true);
}

void kill_layer(player& layer) {
  if (layer == nullptr) return;
  // Without mem the layer owns surface. With mem set, surface is left alone and mem is freed only
  // if memdisp says the layer owns it; it must then come from new std::uint16_t[].
  if (layer->mem == nullptr)
    delete[] layer->surface;
  else if (layer->memdisp)
    delete[] static_cast<std::uint16_t*>(layer->mem);
  unregister_layer(llog.get(), layer);
  delete layer;
  layer = nullptr;
}

void kill_ogllayer(POGLLayer& layer) {
  if (layer == nullptr) return;
  delete[] layer->Data;
  delete layer;
  layer = nullptr;
}

void kill_layer256(player256& layer) {
  if (layer == nullptr) return;
  delete[] layer->surface;
  FreePalette(layer->pal, true);
  unregister_layer(llog256.get(), layer);
  delete layer;
  layer = nullptr;
}

// ---- Clip rectangle ----

void set_new_cliper_r(player layer, const TRect& rect) {
  if (layer == nullptr) fail("set_new_cliper_r: layer=nil");
  layer->clip_ = rect;
}

void layer_kill_old_cliper(player layer) {
  if (layer == nullptr) fail("kill_old_cliper: layer=nil");
  layer->clip_ = {0, 0, layer->dx, layer->dy};
}

// Not a pure test: the clip rectangle itself is cut to the layer and stays so. On a 100 x 100
// layer {-5, 10, 120, 50} becomes {0, 10, 100, 50} and the answer is true.
bool layer_cliper_is_valid(player layer) {
  if (layer == nullptr) fail("layer_cliper_is_valid: layer=nil");
  TRect& c = layer->clip_;
  c.Bottom = std::min(c.Bottom, layer->dy);
  c.Right = std::min(c.Right, layer->dx);
  c.Left = std::max(c.Left, 0);
  c.Top = std::max(c.Top, 0);
  return c.Top < c.Bottom && c.Left < c.Right;
}

bool layer_no_clip(const tlayer& layer) { return layer.clip_ == TRect{0, 0, layer.dx, layer.dy}; }

// ---- Access ----

std::uint16_t* layer_getline(player layer, std::int32_t y) {
  if (layer == nullptr || y < 0 || y >= layer->dy) return nullptr;
  // In a floating layer logical line y is stored elsewhere and may begin in mid-line, so no single
  // pointer can stand for it.
  if (layer->float_begin) fail("set ground_fast_scroll:=false!!");
  return layer->line(y);
}

std::uint16_t* layer_getzline(player layer, std::int32_t y) {
  if (layer == nullptr || y < 0 || y >= layer->dy || layer->zpitch <= 0) return nullptr;
  return layer->zline(y);
}

void layer_setpixel(player layer, std::int32_t x, std::int32_t y, std::uint16_t c) {
  if (layer == nullptr || x < 0 || x >= layer->dx || y < 0 || y >= layer->dy) return;
  layer->line(y)[x] = c;
}

// ---- Fills ----

void clear_layer(player layer, std::uint16_t color) {
  if (layer == nullptr) fail("clear_layer: layer=nil");
  fill_rect(*layer, layer->clip_, 0, color);
}

void clear_layer_rect(const TRect& rect, player layer, std::uint16_t color) {
  if (layer == nullptr) return;
  fill_rect(*layer, rect, 0, color);
}

void clear_layer_zbuffer(player layer, std::uint16_t zed) {
  if (layer == nullptr) fail("clear_layer_zbuffer: layer=nil");
  if (layer->zpitch <= 0) fail("clear_layer_zbuffer: no zbuffer");
  // Without a clip the plane is filled as one block, padding included. The count is in 4-byte
  // units and exact, since the pitch is a multiple of 4.
  if (layer_no_clip(*layer))
    quick_memfill(layer->zline(0), zed, layer->pitch * layer->dy / 4);
  else
    fill_rect(*layer, layer->clip_, layer->zpitch / 2, zed);
}

// ---- Whole layers ----

namespace {

// Moves stored line `from` of a plane to line `to`, shifted by sx pixels.
void scroll_line(const tlayer& l, std::uint8_t* plane, std::int32_t from, std::int32_t to, std::int32_t sx) {
  std::uint8_t* src = plane + std::ptrdiff_t(from) * l.pitch;
  std::uint8_t* dst = plane + std::ptrdiff_t(to) * l.pitch;
  // Counts are in pixel pairs. With sx = 4 and a pitch of 200, 48 pairs move 8 bytes to the right
  // and the 4 pixels uncovered on the left become 0.
  if (sx >= 0) {
    copy_mem_r(src, dst + 2 * sx, (l.pitch - 2 * sx) / 4);
    std::memset(dst, 0, std::size_t(sx / 2) * 4);
  } else {
    copy_mem_f(src - 2 * sx, dst, (l.pitch + 2 * sx) / 4);
    std::memset(dst + 2 * (l.dx + sx), 0, std::size_t(-sx / 2) * 4);
  }
}

// The scroll of a floating layer: the origin moves by (sx, sy), and the
// strips that take no source get what the copying scroll leaves there, so
// that the logical pixels come out the same: the uncovered columns of the
// moved lines 0, the lines without a source their own old pixels.
void float_scroll(tlayer& l, std::int32_t sx, std::int32_t sy) {
  // The picture moves by (sx, sy) when the origin moves the opposite way, so the bulk of the
  // pixels is not copied at all.
  const std::int32_t old_x = l.x, old_y = l.y;
  l.x = wrap(std::int64_t(old_x) - sx, l.dx);
  l.y = wrap(std::int64_t(old_y) - sy, l.dy);
  if (l.surface == nullptr) return;
  const std::int32_t planes = l.zpitch > 0 ? 2 : 1, w = l.words();
  // The lines without a source are old logical lines first .. first +
  // count - 1; they are taken before anything is written.
  const std::int32_t first = sy > 0 ? 0 : l.dy + sy, count = std::abs(sy);
  std::vector<std::uint16_t> keep(std::size_t(count) * std::size_t(w) * std::size_t(planes));
  for (std::int32_t p = 0; p < planes; ++p)
    for (std::int32_t j = 0; j < count; ++j)
      std::memcpy(&keep[(std::size_t(p) * count + j) * w],
                  l.line(wrap(std::int64_t(old_y) + first + j, l.dy)) + p * l.zpitch / 2, std::size_t(w) * 2);
  const std::int32_t moved_top = std::max(sy, 0), moved_bottom = std::min(l.dy, l.dy + sy);
  // Runs after the new origin is set, as fill_rect takes logical coordinates: for sx = 10 it
  // clears columns 0-9 of the moved lines, for sx = -10 the last ten.
  if (sx != 0 && moved_top < moved_bottom) {
    const std::int32_t c0 = sx > 0 ? 0 : l.dx + sx;
    for (std::int32_t p = 0; p < planes; ++p)
      fill_rect(l, {c0, moved_top, c0 + std::abs(sx), moved_bottom}, p * l.zpitch / 2, 0);
  }
  // Each goes back to its logical line, its stored columns turned by -sx.
  const std::int32_t turn = wrap(-std::int64_t(sx), l.dx);  // old stored column k goes to k + turn
  for (std::int32_t p = 0; p < planes; ++p)
    for (std::int32_t j = 0; j < count; ++j) {
      const std::uint16_t* src = &keep[(std::size_t(p) * count + j) * w];
      std::uint16_t* dst = l.line(wrap(std::int64_t(l.y) + first + j, l.dy)) + p * l.zpitch / 2;
      // Two pieces make the rotation: with dx = 100 and sx = 10, turn is 90, so stored columns 0-9
      // go to 90-99 and columns 10-99 to 0-89.
      std::memcpy(dst + turn, src, std::size_t(l.dx - turn) * 2);
      std::memcpy(dst, src + (l.dx - turn), std::size_t(turn) * 2);
      std::memcpy(dst + l.dx, src + l.dx, std::size_t(w - l.dx) * 2);  // the padding stays
    }
}

}  // namespace

void layer_scroll(player layer, std::int32_t sx, std::int32_t sy) {
  if (layer == nullptr) fail("layer_scroll: layer=nil");
  tlayer& l = *layer;
  if (l.dx <= 0 || l.dy <= 0) return;
  // A shift of a full width or more is reduced to its remainder, keeping its sign, so the offsets
  // below stay inside the layer.
  if (sx >= l.dx || -sx >= l.dx) sx %= l.dx;
  if (sy >= l.dy || -sy >= l.dy) sy %= l.dy;
  if (l.float_begin) {
    float_scroll(l, sx, sy);
    return;
  }
  if (l.surface == nullptr) return;
  std::uint8_t* planes[2] = {reinterpret_cast<std::uint8_t*>(l.surface),
                             l.zpitch > 0 ? reinterpret_cast<std::uint8_t*>(l.zline(0)) : nullptr};
  for (std::uint8_t* plane : planes) {
    if (plane == nullptr) continue;
    if (sy >= 0)
      for (std::int32_t d = l.dy - 1; d >= sy; --d) scroll_line(l, plane, d - sy, d, sx);
    else
      for (std::int32_t d = 0; d <= l.dy - 1 + sy; ++d) scroll_line(l, plane, d - sy, d, sx);
  }
}

void layer_color2gray(player layer) {
  if (layer == nullptr || layer->surface == nullptr) return;
  const std::uint16_t* table = color2gray_table_addr;
  for (std::int32_t j = 0; j < layer->dy; ++j) {
    std::uint16_t* p = layer->line(j);
    // The pixel value itself is the table index; padding and z plane are not touched.
    for (std::int32_t i = 0; i < layer->dx; ++i) p[i] = table[p[i]];
  }
}

void cnvmem565_555(std::uint16_t* src, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint16_t w = src[i];
    // Red and green move down one bit and green loses its lowest: 0x07E0 becomes 0x03E0, 0xFFFF
    // becomes 0x7FFF. It works in place, so a second run over the same words would spoil the
    // colours.
    src[i] = std::uint16_t(((w >> 1) & 0x7FE0) | (w & 0x1F));
  }
}

// ---- Memory window ----

pwin create_memwin(std::uint16_t dx, std::uint16_t dy) {
  auto* w = new twin;
  w->dx = dx;
  w->dy = dy;
  w->fdx = dx;
  w->fdy = dy;
  w->linetable = new std::uint16_t*[dy];
  if (dy > 0) {
    auto* block = new std::uint16_t[std::size_t(dx) * dy];
    // All lines point into one block that starts at linetable[0]; kill_memwin frees it through
    // that entry, so the entry must stay unchanged.
    for (std::int32_t j = 0; j < dy; ++j) w->linetable[j] = block + std::size_t(dx) * std::size_t(j);
  }
  w->pitch = pitch_of_win(*w);
  return w;
}

std::int32_t pitch_of_win(const twin& win) {
  // The result is the byte distance between lines, or 0 when there are fewer than two lines or the
  // distances differ. A window from create_memwin with dx = 10 and two or more lines gives 20.
  if (win.dy < 2) return 0;
  auto at = [&](std::int32_t j) { return reinterpret_cast<std::intptr_t>(win.linetable[j]); };
  const std::intptr_t d = at(1) - at(0);
  for (std::int32_t j = 2; j < win.dy; ++j)
    if (at(j) - at(j - 1) != d) return 0;
  return std::int32_t(d);
}

void kill_memwin(pwin& win) {
  if (win == nullptr) return;
  if (win->dy > 0) delete[] win->linetable[0];
  delete[] win->linetable;
  delete win;
  win = nullptr;
}

// ---- Word runs ----

void quick_memfill(void* dest, std::uint16_t value, std::int32_t count) {
  // count is in 4-byte units, so 3 fills six words.
  fill_words(static_cast<std::uint16_t*>(dest), std::int64_t(count) * 2, value);
}

void copy_mem_f(const void* src, void* dest, std::int32_t count) {
  // The source comes first here, the reverse of memmove. As memmove handles overlap either way,
  // copy_mem_f and copy_mem_r give the same result.
  if (count > 0) std::memmove(dest, src, std::size_t(count) * 4);
}

void copy_mem_r(const void* src, void* dest, std::int32_t count) {
  if (count > 0) std::memmove(dest, src, std::size_t(count) * 4);
}

}  // namespace pictures
