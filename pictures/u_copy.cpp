/*
 * Moves pixels between layers line by line, after fitting the requested area to the layers. The
 * wrapping copies reduce their start positions with wrap and let wrapped_run split each line where
 * either side crosses its right edge. The rectangle copies use cut_pair instead, which trims
 * source and destination together so that matching pixels stay matched; paste_layer2layer_rect2
 * does both, cutting first and wrapping the source afterwards. The downscalers average square
 * blocks through BlockAverage. No state is kept between calls, but the fog table and the pixel
 * format are read from globals.
 */
#include "pictures/u_copy.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/u_exceptions.h"
#include "pictures/u_drawdat.h"

namespace pictures {

namespace {

constexpr const char* kModule = "U_Copy";

[[noreturn]] void fail(const char* text) { throw foundation::ELayerException(text); }

// a mod n in 0..n-1 for any a (n > 0).
std::int32_t wrap(std::int64_t a, std::int32_t n) {
  // The remainder takes the sign of a, so negative positions need the correction: -3 mod 10 gives
  // -3, then 7. Taking a in 64 bits lets callers add several 32-bit positions without overflow.
  const std::int64_t m = a % n;
  return std::int32_t(m < 0 ? m + n : m);
}

bool has_pixels(const tlayer& l) { return l.dx > 0 && l.dy > 0 && l.surface != nullptr; }

// One line's run of n pixels from column sc of a source line w1 pixels wide
// to column dc of a destination line w2 wide, each side wrapping at its
// width: op(sc, dc, k) gets the pieces in order.  A run no wider than either
// line is one piece, or two where one side wraps, or three where both do.
template <class Op>
void wrapped_run(std::int32_t sc, std::int32_t w1, std::int32_t dc, std::int32_t w2, std::int32_t n, Op op) {
  while (n > 0) {
    // Both starts must lie inside their widths, otherwise k could be 0 or less and the loop would
    // not end. With sc = 6 of 8, dc = 3 of 10 and n = 8 the pieces are (6, 3, 2), (0, 5, 5) and
    // (5, 0, 1).
    const std::int32_t k = std::min({n, w1 - sc, w2 - dc});
    op(sc, dc, k);
    sc = sc + k == w1 ? 0 : sc + k;
    dc = dc + k == w2 ? 0 : dc + k;
    n -= k;
  }
}

void move_words(std::uint16_t* dst, const std::uint16_t* src, std::int32_t k) {
  // Source and destination may be the same layer, so a piece can overlap itself; memcpy would not
  // allow that.
  std::memmove(dst, src, std::size_t(k) * 2);
}

// n palette indices to colours, four at a time.
void indexed_run(std::uint16_t* __restrict dst, const std::uint8_t* __restrict src, const std::uint16_t* __restrict pal,
                 std::int32_t n) {
  std::int32_t i = 0;
  for (std::uint32_t v = 0; i + 4 <= n; i += 4) {
    // Four indices are loaded as one word, with memcpy because src need not be aligned. The low
    // byte is taken as the first pixel, which relies on a little-endian machine.
    std::memcpy(&v, src + i, 4);
    dst[i] = pal[v & 0xFF];
    dst[i + 1] = pal[(v >> 8) & 0xFF];
    dst[i + 2] = pal[(v >> 16) & 0xFF];
    dst[i + 3] = pal[v >> 24];
  }
  for (; i < n; ++i) dst[i] = pal[src[i]];
}

// n pixels through the fog table, four at a time.
void fogged_run(std::uint16_t* __restrict dst, const std::uint16_t* __restrict src, const std::uint16_t* __restrict fog,
                std::int32_t n) {
  // The whole 16-bit pixel is the index, so fog needs 65,536 entries. The restrict qualifiers rule
  // out overlapping runs here, unlike in move_words.
  std::int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const std::uint16_t a = src[i], b = src[i + 1], c = src[i + 2], d = src[i + 3];
    dst[i] = fog[a];
    dst[i + 1] = fog[b];
    dst[i + 2] = fog[c];
    dst[i + 3] = fog[d];
  }
  for (; i < n; ++i) dst[i] = fog[src[i]];
}

// The end of the run of bytes equal to mk[i] in mk[i..n), eight at a time.
std::int32_t run_end(const std::uint8_t* mk, std::int32_t i, std::int32_t n) {
  const std::uint8_t m = mk[i];
  // The multiplication repeats the byte eight times: 2 becomes 0x0202020202020202. One comparison
  // then tests eight mask bytes.
  const std::uint64_t all = 0x0101010101010101ull * m;
  std::int32_t e = i + 1;
  for (std::uint64_t v = 0; e + 8 <= n; e += 8) {
    std::memcpy(&v, mk + e, 8);
    // The differing byte is somewhere in these eight; the byte loop below finds it, and also
    // handles the last bytes that do not fill a word.
    if (v != all) break;
  }
  while (e < n && mk[e] == m) ++e;
  return e;
}

// n pixels through their mask bytes (2 set: color, 1 set: fogged, else
// copied), a run of equal bytes at a time.
void masked_run(std::uint16_t* dst, const std::uint16_t* src, const std::uint8_t* mk, std::int32_t n,
                const std::uint16_t* fog, std::uint16_t color) {
  for (std::int32_t i = 0; i < n;) {
    const std::int32_t e = run_end(mk, i, n);
    // Bit 2 is tested first, so a mask byte of 3 gives color, not fog. Since the run holds equal
    // bytes, its first one decides for all of it.
    if (mk[i] & 2)
      std::fill(dst + i, dst + e, color);
    else if (mk[i] & 1)
      fogged_run(dst + i, src + i, fog, e - i);
    else
      std::memcpy(dst + i, src + i, std::size_t(e - i) * 2);
    i = e;
  }
}

// n x m logical pixels from stored (sc, sl) of s to stored (dc, dl) of d,
// both wrapping; the z values too when both layers have them.  A run wider
// than d covers each of its columns once, and more lines than d has wrap
// over it only once.
void wrap_copy(const tlayer& s, tlayer& d, std::int64_t sx, std::int64_t sy, std::int64_t dx, std::int64_t dy,
               std::int64_t n64, std::int64_t m64) {
  // Besides the missing pixels this rules out zero sizes, by which wrap would divide.
  if (!has_pixels(s) || !has_pixels(d)) return;
  // The minimum is taken in 64 bits before narrowing, so an oversized clip rectangle cannot
  // overflow the 32-bit count.
  const auto n = std::int32_t(std::min<std::int64_t>(n64, d.dx));
  const auto m = std::int32_t(std::min<std::int64_t>(m64, d.dy));
  if (n <= 0 || m <= 0) return;
  const std::int32_t sc = wrap(sx, s.dx), dc = wrap(dx, d.dx);
  std::int32_t sl = wrap(sy, s.dy), dl = wrap(dy, d.dy);
  const bool with_z = s.zpitch > 0 && d.zpitch > 0;
  for (std::int32_t k = 0; k < m; ++k) {
    const std::uint16_t* src = s.line(sl);
    std::uint16_t* dst = d.line(dl);
    // In the callback a is the source column and b the destination column. A source narrower than
    // the run simply repeats, in as many pieces as that takes.
    wrapped_run(sc, s.dx, dc, d.dx, n, [&](std::int32_t a, std::int32_t b, std::int32_t len) {
      move_words(dst + b, src + a, len);
    });
    if (with_z) {
      const std::uint16_t* zsrc = s.zline(sl);
      std::uint16_t* zdst = d.zline(dl);
      wrapped_run(sc, s.dx, dc, d.dx, n, [&](std::int32_t a, std::int32_t b, std::int32_t len) {
        move_words(zdst + b, zsrc + a, len);
      });
    }
    sl = sl + 1 == s.dy ? 0 : sl + 1;
    dl = dl + 1 == d.dy ? 0 : dl + 1;
  }
}

// Cuts a pair of ranges of n [s0, s0 + n) and [d0, d0 + n) to [0, slim)
// and [0, dlim), moving both starts together; false when nothing is left.
bool cut_pair(std::int64_t& s0, std::int64_t slim, std::int64_t& d0, std::int64_t dlim, std::int64_t& n) {
  // A negative start is raised to 0 while the other start moves on by the same amount and n
  // shrinks by it. With s0 = -3, d0 = 5, n = 10 and dlim = 12 this gives s0 = 0, d0 = 8, n = 7,
  // and the far limit then leaves 4. The second step can only raise s0, so it does not undo the
  // first; n may turn negative on the way, which ends in false.
  if (s0 < 0) {
    d0 -= s0;
    n += s0;
    s0 = 0;
  }
  if (d0 < 0) {
    s0 -= d0;
    n += d0;
    d0 = 0;
  }
  n = std::min({n, slim - s0, dlim - d0});
  return n > 0;
}

// Widening before the subtraction keeps extreme 32-bit edges from overflowing.
std::int64_t width_of(const TRect& r) { return std::int64_t(r.Right) - r.Left; }
std::int64_t height_of(const TRect& r) { return std::int64_t(r.Bottom) - r.Top; }

// Equal sizes are required because the copies afterwards take width and height from srcrect alone.
void check_rect_pair(const TRect& srcrect, player srclayer, const TRect& destrect, player destlayer) {
  if (srclayer == nullptr) fail("paste_layer2layer_rect: srclayer=nil");
  if (destlayer == nullptr) fail("paste_layer2layer_rect: destlayer=nil");
  if (width_of(srcrect) != width_of(destrect) || height_of(srcrect) != height_of(destrect))
    fail("!!!!!!!! a ze prej to nemuze nastat");
}

// Addresses stored pixels directly: the layers' x and y offsets play no part, and nothing wraps.
void rect_copy(const TRect& srcrect, const tlayer& s, const TRect& destrect, tlayer& d) {
  if (!has_pixels(s) || !has_pixels(d)) return;
  std::int64_t sc = srcrect.Left, dc = destrect.Left, w = width_of(srcrect);
  std::int64_t sl = srcrect.Top, dl = destrect.Top, h = height_of(srcrect);
  if (!cut_pair(sc, s.dx, dc, d.dx, w) || !cut_pair(sl, s.dy, dl, d.dy, h)) return;
  for (std::int64_t k = 0; k < h; ++k)
    move_words(d.line(std::int32_t(dl + k)) + dc, s.line(std::int32_t(sl + k)) + sc, std::int32_t(w));
}

}  // namespace

// ---- Wrapping copies ----

void paste_layer2layer(player layer1, player layer2) {
  if (layer1 == nullptr) fail("paste_layer2layer: layer1=nil");
  if (layer2 == nullptr) fail("paste_layer2layer: layer2=nil");
  // The extent is that of the destination, so a smaller source is tiled over it: a source 100 wide
  // fills 250 columns two and a half times.
  wrap_copy(*layer1, *layer2, layer1->x, layer1->y, layer2->x, layer2->y, layer2->dx, layer2->dy);
}

void paste_layer2layer_clipxy(std::int32_t x, std::int32_t y, player layer1, player layer2) {
  if (layer1 == nullptr) fail("paste_layer2layer_clipxy: layer1=nil");
  if (layer2 == nullptr) fail("paste_layer2layer_clipxy: layer2=nil");
  const TRect& c = layer2->clip_;
  // The clip corner is added on both sides, the shift x, y on the source side only. The sums are
  // made in 64 bits and wrapped later in wrap_copy.
  wrap_copy(*layer1, *layer2, std::int64_t(layer1->x) + x + c.Left, std::int64_t(layer1->y) + y + c.Top,
            std::int64_t(layer2->x) + c.Left, std::int64_t(layer2->y) + c.Top, width_of(c), height_of(c));
}

void paste_layer2layer_clipxy_zbuffer(std::int32_t x, std::int32_t y, player layer1, player layer2) {
  if (layer1 == nullptr) fail("paste_layer2layer_clipxy_zbuffer: layer1=nil");
  if (layer2 == nullptr) fail("paste_layer2layer_clipxy_zbuffer: layer2=nil");
  if (layer2->zpitch <= 0) fail("paste_layer2layer_clipxy_zbuffer: layer2 no zbuffer");
  const tlayer& s = *layer1;
  tlayer& d = *layer2;
  if (!has_pixels(s) || !has_pixels(d)) return;
  const TRect& c = d.clip_;
  const auto n = std::int32_t(std::min<std::int64_t>(width_of(c), d.dx));
  const auto m = std::int32_t(std::min<std::int64_t>(height_of(c), d.dy));
  if (n <= 0 || m <= 0) return;
  const std::int32_t bytes = 2 * s.dx;  // one byte a pixel, twice the layer's width
  // Source columns count bytes here, so the wrap is at twice the pixel width, and s.x and x are
  // added as byte offsets.
  const std::int32_t sc = wrap(std::int64_t(s.x) + x + c.Left, bytes);
  const std::int32_t dc = wrap(std::int64_t(d.x) + c.Left, d.dx);
  std::int32_t sl = wrap(std::int64_t(s.y) + y + c.Top, s.dy);
  std::int32_t dl = wrap(std::int64_t(d.y) + c.Top, d.dy);
  const auto* image = reinterpret_cast<const std::uint8_t*>(s.surface);
  for (std::int32_t k = 0; k < m; ++k) {
    // The image pointer is a byte pointer, so pitch acts as a stride in bytes.
    const std::uint8_t* src = image + std::ptrdiff_t(sl) * s.pitch;
    std::uint16_t* dst = d.zline(dl);
    wrapped_run(sc, bytes, dc, d.dx, n, [&](std::int32_t a, std::int32_t b, std::int32_t len) {
      // Multiplying by 257 puts the byte in both halves; the mask keeps its top two bits in the
      // high half and its low six in the low half. 0x5A gives 0x5A5A, then 0x401A, then 0x403A.
      // The final addition cannot carry into the high byte, as 0x3F + 0x20 is 0x5F.
      for (std::int32_t i = 0; i < len; ++i)
        dst[b + i] = std::uint16_t(((src[a + i] * 257u) & 0xC03Fu) + 0x20u);
    });
    sl = sl + 1 == s.dy ? 0 : sl + 1;
    dl = dl + 1 == d.dy ? 0 : dl + 1;
  }
}

void paste_layer2562layer_clipxy(std::int32_t x, std::int32_t y, player256 layer1, const std::uint16_t* pal,
                                 player layer2) {
  // The null checks sit inside the try as well, so a missing layer ends in a silent return, unlike
  // in the other copies.
  try {
    if (layer1 == nullptr) fail("paste_layer2562layer_clipxy: layer1=nil");
    if (layer2 == nullptr) fail("paste_layer2562layer_clipxy: layer2=nil");
    const tlayer256& s = *layer1;
    tlayer& d = *layer2;
    if (pal == nullptr || s.surface == nullptr || s.dx <= 0 || s.dy <= 0 || !has_pixels(d)) return;
    const TRect& c = d.clip_;
    // Source positions before the source's start are cut off like those past its end.
    std::int64_t sc = std::int64_t(c.Left) + x, sl = std::int64_t(c.Top) + y;
    std::int64_t dc = std::int64_t(d.x) + c.Left, dl = std::int64_t(d.y) + c.Top;
    std::int64_t w = std::min<std::int64_t>(width_of(c), d.dx), h = std::min<std::int64_t>(height_of(c), d.dy);
    // Stands for no far limit: the destination wraps, so only the source's right and bottom edges
    // may shorten the run.
    const std::int64_t unbounded = std::int64_t(1) << 40;
    if (!cut_pair(sc, s.dx, dc, unbounded, w) || !cut_pair(sl, s.dy, dl, unbounded, h)) return;
    // Wrapping has to follow the cut, because cut_pair moves dl and dc along with the source
    // start. With d.x = 90, Left = 20 and a width of 100, dc = 110 becomes column 10.
    std::int32_t line = wrap(dl, d.dy);
    const std::int32_t col = wrap(dc, d.dx);
    const auto n = std::int32_t(w);
    for (std::int64_t k = 0; k < h; ++k) {
      const std::uint8_t* src = s.surface + std::ptrdiff_t(sl + k) * s.pitch + sc;
      std::uint16_t* dst = d.line(line);
      // The source is presented as a line exactly n wide starting at 0, so it does not wrap within
      // the run and pieces split only at the destination's right edge.
      wrapped_run(0, n, col, d.dx, n, [&](std::int32_t a, std::int32_t b, std::int32_t len) {
        indexed_run(dst + b, src + a, pal, len);
      });
      line = line + 1 == d.dy ? 0 : line + 1;
    }
  } catch (const foundation::Exception&) {
    // A failing call draws nothing more.
  }
}

// ---- Rectangle copies ----

void paste_layer2layer_rect(const TRect& srcrect, player srclayer, const TRect& destrect, player destlayer) {
  check_rect_pair(srcrect, srclayer, destrect, destlayer);
  // Comes after check_rect_pair, which has ruled out null layers, since the condition dereferences
  // both.
  ZARN_ASSERT(!srclayer->float_begin && !destlayer->float_begin, kModule);
  rect_copy(srcrect, *srclayer, destrect, *destlayer);
}

void paste_layer2layer_rect_fs(const TRect& srcrect, player srclayer, const TRect& destrect, player destlayer) {
  check_rect_pair(srcrect, srclayer, destrect, destlayer);
  rect_copy(srcrect, *srclayer, destrect, *destlayer);
}

void paste_layer2layer_rect2(const TRect& srcrect, player srclayer, const TRect& destrect, player destlayer,
                             std::uint8_t mode, std::uint16_t color, const std::uint8_t* mask) {
  check_rect_pair(srcrect, srclayer, destrect, destlayer);
  if (destlayer->float_begin) fail("paste_layer2layer_rect: destlayer is floatign!");
  const tlayer& s = *srclayer;
  tlayer& d = *destlayer;
  enum class Op { none, copy, fog, masked, zonly, clear };
  Op op = Op::none;
  // The first three modes are tested as bits in this order, so they may carry clm_zbuffer: 9
  // copies colours and z values. The last two must match exactly, so 8 | 16 selects nothing.
  if (mode & clm_free)
    op = Op::copy;
  else if (mode & clm_gray)
    op = Op::fog;
  else if (mode & clm_mask)
    op = Op::masked;
  else if (mode == clm_zbuffer)
    op = Op::zonly;
  else if (mode == clm_clear)
    op = Op::clear;
  ZARN_ASSERT(op != Op::none, kModule);
  ZARN_ASSERT(op != Op::masked || mask != nullptr, kModule);
  ZARN_ASSERT(op == Op::clear || (srcrect.Left >= 0 && srcrect.Top >= 0 && srcrect.Right <= s.dx &&
                                  srcrect.Bottom <= s.dy),
              kModule);
  // Repeats the conditions of the first two assertions, so these cases return here even if an
  // assertion lets execution continue.
  if (op == Op::none || (op == Op::masked && mask == nullptr)) return;
  if (!has_pixels(d) || (op != Op::clear && !has_pixels(s))) return;
  // Asking for z values is not an error when a layer has no z-buffer: the colours are still
  // copied, and the z-only mode does nothing.
  const bool with_z = (op == Op::zonly || (mode & clm_zbuffer)) && s.zpitch > 0 && d.zpitch > 0;
  if (op == Op::zonly && !with_z) return;

  // Cut to both layers; the clear fill reads no source.
  const std::int64_t stride = width_of(srcrect);  // mask bytes a line
  const std::int64_t unbounded = std::int64_t(1) << 40;
  std::int64_t sc0 = srcrect.Left, dc0 = destrect.Left, w = stride;
  std::int64_t sl0 = srcrect.Top, dl0 = destrect.Top, h = height_of(srcrect);
  // Cutting uses positions relative to the source's logical origin; the x and y offsets come in
  // further down, once the range is known to fit.
  if (!cut_pair(sc0, op == Op::clear ? unbounded : s.dx, dc0, d.dx, w) ||
      !cut_pair(sl0, op == Op::clear ? unbounded : s.dy, dl0, d.dy, h))
    return;
  const auto n = std::int32_t(w);
  if (op == Op::clear) {
    for (std::int64_t k = 0; k < h; ++k) std::fill_n(d.line(std::int32_t(dl0 + k)) + dc0, n, color);
    return;
  }
  // The mask start skips what the cut removed, in steps of the uncut width. With a stride of 20, 2
  // lines and 4 columns cut off, it moves 2 * 20 + 4 = 44 bytes, so each mask byte stays with its
  // pixel.
  const std::uint8_t* mrow =
      mask == nullptr ? nullptr : mask + (sl0 - srcrect.Top) * stride + (sc0 - srcrect.Left);
  const std::uint16_t* fog = fog_trans_table_addr;
  // After the cut sc0 lies within the layer, but adding the offset may pass its edge: 40 + 70 in a
  // layer 100 wide is stored column 10.
  const std::int32_t sc = wrap(sc0 + s.x, s.dx);
  std::int32_t sl = wrap(sl0 + s.y, s.dy);
  constexpr std::int32_t kNoWrap = INT32_MAX;  // the destination is addressed directly
  for (std::int64_t k = 0; k < h; ++k) {
    const std::int32_t dline = std::int32_t(dl0 + k);
    if (op != Op::zonly) {
      const std::uint16_t* src = s.line(sl);
      std::uint16_t* dst = d.line(dline) + dc0;
      // The destination column starts at 0 and does not wrap, so b counts pixels along the cut
      // line and also indexes its mask bytes.
      wrapped_run(sc, s.dx, 0, kNoWrap, n, [&](std::int32_t a, std::int32_t b, std::int32_t len) {
        switch (op) {
          case Op::copy:
            move_words(dst + b, src + a, len);
            break;
          case Op::fog:
            fogged_run(dst + b, src + a, fog, len);
            break;
          // Only the masked mode gets here: none and clear have returned, and zonly skips this
          // block.
          default:
            masked_run(dst + b, src + a, mrow + b, len, fog, color);
        }
      });
    }
    // The z values are copied unchanged for the whole run, including pixels that were fogged or
    // filled with color.
    if (with_z) {
      const std::uint16_t* zsrc = s.zline(sl);
      std::uint16_t* zdst = d.zline(dline) + dc0;
      wrapped_run(sc, s.dx, 0, kNoWrap, n, [&](std::int32_t a, std::int32_t b, std::int32_t len) {
        move_words(zdst + b, zsrc + a, len);
      });
    }
    sl = sl + 1 == s.dy ? 0 : sl + 1;
    if (mrow != nullptr) mrow += stride;
  }
}

void paste_layer2linear_mancliprect(player layer, const TRect& clip, std::uint16_t* backup) {
  if (layer == nullptr) fail("paste_layer2linear_clip: layer=nil");
  if (backup == nullptr) fail("paste_layer2linear_clip: backup=nil");
  if (layer->float_begin) fail("paste_layer2linear_manclip: float begin not implemented!");
  const tlayer& l = *layer;
  // The uncut width is the line stride in backup, so a pixel's place there does not depend on how
  // much of clip lies outside the layer.
  const std::int64_t w = width_of(clip), h = height_of(clip);
  if (!has_pixels(l) || w <= 0 || h <= 0) return;
  const std::int64_t c0 = std::max<std::int64_t>(clip.Left, 0), c1 = std::min<std::int64_t>(clip.Right, l.dx);
  const std::int64_t l0 = std::max<std::int64_t>(clip.Top, 0), l1 = std::min<std::int64_t>(clip.Bottom, l.dy);
  // Tested because a negative column count would turn into a huge size below. An empty range of
  // lines just leaves the loop unentered.
  if (c0 >= c1) return;
  for (std::int64_t line = l0; line < l1; ++line)
    std::memcpy(backup + (line - clip.Top) * w + (c0 - clip.Left), l.line(std::int32_t(line)) + c0,
                std::size_t(c1 - c0) * 2);
}

// ---- Conversions ----

void update_ogllayer_rect16(player input, POGLLayer output, const TRect& rect) {
  if (input == nullptr || output == nullptr || output->Data == nullptr || !has_pixels(*input)) return;
  // Equal strides let the same line and column address a pixel in both buffers; a stale output of
  // another size is left untouched.
  if (output->dx != input->dx || output->H != input->dy || output->W != input->words()) return;
  // The edges are inclusive, hence the - 1 in the limits and the + 1 in the copied length.
  const std::int32_t c0 = std::max(rect.Left, 0), c1 = std::min(rect.Right, input->dx - 1);
  const std::int32_t l0 = std::max(rect.Top, 0), l1 = std::min(rect.Bottom, input->dy - 1);
  if (c0 > c1) return;
  auto* data = reinterpret_cast<std::uint16_t*>(output->Data);
  for (std::int32_t line = l0; line <= l1; ++line)
    std::memcpy(data + std::ptrdiff_t(line) * output->W + c0, input->line(line) + c0, std::size_t(c1 - c0 + 1) * 2);
}

namespace {

constexpr std::int32_t kMaxScale = 16;  // 256 sums of a 16-bit field fit 32 bits

// The average of the f x f block at stored (c, l), the colour fields summed
// in place.
class BlockAverage {
 public:
  explicit BlockAverage(std::int32_t f) : f_(f), n_(std::uint32_t(f * f)) {
    if (foundation::PixForm565) {
      // Only red and green differ between the two formats; blue is the low five bits in both. The
      // format is read at construction, so an instance serves one format.
      r_ = 0xF800;
      g_ = 0x07E0;
    }
    // Scales 1, 2, 4, 8 and 16 have a power of two as block size and divide by shifting 0, 2, 4, 6
    // or 8 bits. Others keep -1 and use the division, such as scale 3 with 9 pixels.
    if (std::has_single_bit(n_)) shift_ = std::countr_zero(n_);
  }
  // Takes stored coordinates and checks no bounds: the caller must pass a block that lies wholly
  // inside the layer.
  std::uint16_t operator()(const tlayer& s, std::int32_t c, std::int32_t l) const {
    std::uint32_t r = 0, g = 0, b = 0;
    for (std::int32_t j = 0; j < f_; ++j) {
      const std::uint16_t* p = s.line(l + j) + c;
      for (std::int32_t i = 0; i < f_; ++i) {
        r += p[i] & r_;
        g += p[i] & g_;
        b += p[i] & b_;
      }
    }
    if (shift_ >= 0) {
      r >>= shift_;
      g >>= shift_;
      b >>= shift_;
    } else {
      r /= n_;
      g /= n_;
      b /= n_;
    }
    // Masking drops the fractions that would spill into the next lower field. Green values 1, 1,
    // 1, 2 sum to 0xA0, a quarter of which is 0x28; the mask keeps 0x20, that is 1, and discards
    // the 0x08 lying in blue.
    return std::uint16_t((r & r_) | (g & g_) | (b & b_));
  }

 private:
  std::int32_t f_;
  std::uint32_t n_;
  std::uint32_t r_ = 0x7C00, g_ = 0x03E0, b_ = 0x001F;
  int shift_ = -1;
};

// Must be called before any division by scale, since it also rejects 0.
bool scale_ok(std::int32_t scale, player src, player dst) {
  return scale >= 1 && scale <= kMaxScale && src != nullptr && dst != nullptr && has_pixels(*src) &&
         has_pixels(*dst);
}

}  // namespace

void ScaleDownLayer(std::int32_t scale, player src, player dst) {
  if (!scale_ok(scale, src, dst)) return;
  // Rounds down, so leftover columns and lines are dropped: 101 columns at scale 2 give 50 pixels,
  // and no block reaches past the source.
  const std::int32_t w = src->dx / scale, h = src->dy / scale;
  if (dst->dx < w || dst->dy < h) return;
  const BlockAverage average(scale);
  for (std::int32_t j = 0; j < h; ++j) {
    std::uint16_t* out = dst->line(j);
    for (std::int32_t k = 0; k < w; ++k) out[k] = average(*src, k * scale, j * scale);
  }
}

void ScaleDownLayerClip(std::int32_t scale, const TRect& clip, player src, player dst) {
  if (!scale_ok(scale, src, dst)) return;
  // Blocks stay on the grid that starts at the source's stored origin: Left = 5 at scale 2 starts
  // with block 2, that is column 4.
  const std::int64_t bc = clip.Left / scale, bl = clip.Top / scale;
  // The limit is the stored line width, words(), not dx, so pixels may be written beyond dx within
  // the line.
  const std::int64_t w = std::min<std::int64_t>(width_of(clip) / scale, dst->words());
  const std::int64_t h = std::min<std::int64_t>(height_of(clip) / scale, dst->dy);
  const BlockAverage average(scale);
  // Blocks that are not wholly inside the source leave their pixel as it is.
  const std::int64_t blocks_x = src->dx / scale, blocks_y = src->dy / scale;
  for (std::int64_t j = 0; j < h; ++j) {
    const std::int64_t by = bl + j;
    // Skips the line but still counts j, so the remaining blocks keep their places in dst.
    if (by < 0 || by >= blocks_y) continue;
    std::uint16_t* out = dst->line(std::int32_t(j));
    for (std::int64_t k = 0; k < w; ++k) {
      const std::int64_t bx = bc + k;
      if (bx < 0 || bx >= blocks_x) continue;
      out[k] = average(*src, std::int32_t(bx * scale), std::int32_t(by * scale));
    }
  }
}

}  // namespace pictures
