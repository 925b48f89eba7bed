// Depth-tested blitters: Z pictures (indexed, a height per pixel), A
// pictures standing upright or lying flat, and S shadows, each testing and
// writing the depth plane of a z-buffered layer.  The A and S blitters walk
// their streams with the walkers and the clip of u_picdraw_core.h; the Z
// blitters address their rows through the row table and clip with
// exclusive right and bottom edges.  The wrap-around members draw a picture
// that crosses the target's right edge in two passes over the same rows.
#include "pictures/u_picdraw.h"

#include "foundation/global.h"
#include "foundation/u_exceptions.h"
#include "world/udatstr_globals.h"

namespace pictures {

namespace {

// Non-negative remainder; m > 0.
inline std::int32_t wrap(std::int64_t v, std::int32_t m) {
  const std::int64_t r = v % m;
  return std::int32_t(r < 0 ? r + m : r);
}

const char* const kFloatSplit = "try ground_fastscroll:=false!";

// ---- Z pictures ----

// The visible part of a Z picture: picture columns xstart..xstart+xlen-1
// of rows ystart..ystop-1, its top-left pixel at (px, py).
struct TZClip {
  std::int32_t px = 0, py = 0;
  std::int32_t xstart = 0, xlen = 0, ystart = 0, ystop = 0;
};

bool z_clip(std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy, std::int16_t ox, std::int16_t oy,
            std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx, std::uint16_t wdy, TZClip& c) {
  const std::int32_t ma_x = std::int32_t(wx1) + wdx, ma_y = std::int32_t(wy1) + wdy;
  x += ox;
  y += oy;
  if (x + dx < wx1 || y + dy < wy1 || ma_y <= y || ma_x <= x) return false;
  const std::int32_t xstart = wx1 > x ? wx1 - x : 0, ystart = wy1 > y ? wy1 - y : 0;
  const std::int32_t xstop = x + dx > ma_x ? ma_x - x : dx, ystop = y + dy > ma_y ? ma_y - y : dy;
  if (xstop - xstart <= 0 || ystop - ystart <= 0) return false;
  c = {x, y, xstart, xstop - xstart, ystart, ystop};
  return true;
}

// Where the visible rows and columns of a Z picture go: visible column j
// of picture row r to stored column col0 + j of stored line line0 + (r -
// ystart), taken modulo wrap_dy when that is set.  row(r) points p and q
// at the colour and depth words of the row's first visible column.
struct ZTarget {
  std::uint16_t* surface;
  std::int32_t pitch, zpitch;
  std::int32_t line0 = 0, ystart = 0, col0 = 0, wrap_dy = 0;
  std::int32_t l = 0;  // stored line of the current row
  std::uint16_t* p = nullptr;
  std::uint16_t* q = nullptr;
  void row(std::int32_t r) {
    l = line0 + (r - ystart);
    if (wrap_dy > 0) l %= wrap_dy;
    p = blit_line(surface, pitch, l) + col0;
    q = blit_zword(p, zpitch);
  }
};

// Walks the visible rows ystart..ystop-1: in each, passes over `skip`
// pixels, then calls op.px(j, i, h) for the pixel tokens of visible
// columns j = 0..len-1.  A row whose table entry lies past the stream ends
// the drawing; a row whose tokens run past it ends there.
template <class Op>
void walk_z(const std::uint8_t* image, std::int32_t size, std::uint16_t dy, std::int32_t ystart, std::int32_t ystop,
            std::int32_t skip, std::int32_t len, Op& op) {
  const std::int64_t n = std::max(size, 0);
  const std::int64_t table = 4 * std::int64_t(dy);
  for (std::int32_t r = ystart; r < ystop; ++r) {
    if (4 * std::int64_t(r) + 4 > n) return;
    const std::uint8_t* e = image + 4 * std::ptrdiff_t(r);
    std::int64_t at = table + std::uint32_t(e[0] | e[1] << 8 | e[2] << 16 | std::uint32_t(e[3]) << 24);
    op.row(r);
    std::int32_t col = 0;  // what a clear run reaching into the visible part leaves
    std::int32_t pass = skip;
    while (pass > 0 && at + 2 <= n) {
      const std::uint8_t i = image[at], h = image[at + 1];
      at += 2;
      if (i != 0) {
        --pass;
      } else if (h > pass) {
        col = h - pass;
        pass = 0;
      } else {
        pass -= h;
      }
    }
    if (pass > 0) continue;
    while (col < len && at + 2 <= n) {
      const std::uint8_t i = image[at], h = image[at + 1];
      at += 2;
      if (i != 0) op.px(col++, i, h);
      else col += h;
    }
  }
}

struct ZDraw : ZTarget {
  const std::uint16_t* ct;
  std::uint16_t zdef;
  void px(std::int32_t j, std::uint8_t i, std::uint8_t h) {
    const std::uint16_t d = std::uint16_t(h + zdef);
    if ((d & 0xFF) >= (q[j] & 0xFF)) {
      q[j] = d;
      p[j] = ct[i];
    }
  }
};

struct ZNoWrite : ZTarget {
  const std::uint16_t* ct;
  std::uint16_t zdef;
  void px(std::int32_t j, std::uint8_t i, std::uint8_t h) {
    if (((h + zdef) & 0xFF) >= (q[j] & 0xFF)) p[j] = ct[i];
  }
};

struct ZNoDepth : ZTarget {
  const std::uint16_t* ct;
  void px(std::int32_t j, std::uint8_t i, std::uint8_t) { p[j] = ct[i]; }
};

// draw_z, and through water the average with the water colour; Count
// keeps the numbers of pixels shown and hidden.
template <class F, bool Count> struct ZWater : ZTarget {
  const std::uint16_t* ct;
  std::uint16_t zdef;
  std::uint16_t water_half;
  std::int32_t shown = 0, hidden = 0;
  void px(std::int32_t j, std::uint8_t i, std::uint8_t h) {
    const std::uint16_t d = std::uint16_t(h + zdef);
    if ((d & 0xFF) >= (q[j] & 0xFF)) {
      q[j] = d;
      p[j] = ct[i];
      if (Count) ++shown;
    } else if (q[j] & 0xC000) {
      p[j] = std::uint16_t(px_half<F>(ct[i]) + water_half);
      if (Count) ++shown;
    } else if (Count) {
      ++hidden;
    }
  }
};

// The dither of the raised Z blitters over stored column c and line l.
enum class Dither { Q25, Q50, Q75 };
template <Dither D> constexpr bool dither_on(std::int32_t c, std::int32_t l) {
  if constexpr (D == Dither::Q50) return ((c + l) & 1) == 0;
  else if constexpr (D == Dither::Q25) return ((c | l) & 1) == 0;
  else return (l & 1) == 0 || (c & 1) != 0;
}

template <Dither D> struct ZUp : ZTarget {
  const std::uint16_t* ct;
  std::uint16_t zdef;
  void px(std::int32_t j, std::uint8_t i, std::uint8_t h) {
    if (!dither_on<D>(col0 + j, l)) return;
    const std::uint16_t d = std::uint16_t(h + zdef);
    if ((d & 0xFF) >= (q[j] & 0xFF)) {
      q[j] = d;
      p[j] = ct[i];
    }
  }
};

// The picture drawn where it lies, no wrap.
template <class Op> void draw_z_in_place(const std::uint8_t* image, std::int32_t size, std::uint16_t dy,
                                         const TZClip& c, Op& op) {
  op.line0 = c.py + c.ystart;
  op.ystart = c.ystart;
  op.col0 = c.px + c.xstart;
  walk_z(image, size, dy, c.ystart, c.ystop, c.xstart, c.xlen, op);
}

#define ZGEOM x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy

template <class Op>
void z_blit(const std::uint8_t* image, std::int32_t size, Op op, std::int32_t x, std::int32_t y, std::uint16_t dx,
            std::uint16_t dy, std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1,
            std::uint16_t wdx, std::uint16_t wdy) {
  TZClip c;
  if (z_clip(ZGEOM, c)) draw_z_in_place(image, size, dy, c, op);
}

template <class F, bool Count>
void z_water(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
             std::int32_t zpitch, const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx,
             std::uint16_t dy, std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1,
             std::uint16_t wdx, std::uint16_t wdy, std::uint16_t zdef, std::int32_t* dp, std::int32_t* ndp) {
  TZClip c;
  if (!z_clip(ZGEOM, c)) return;
  ZWater<F, Count> op{{surface, pitch, zpitch}, ctable.data(), zdef, px_half<F>(world::barva_vody)};
  draw_z_in_place(image, size, dy, c, op);
  if (Count) {
    *dp = op.shown;
    *ndp = op.hidden;
  }
}

// ---- A and S pictures ----

// The depth of picture row i of an upright A picture.
inline std::uint16_t upright_depth(std::uint16_t t, std::int32_t i) {
  return i + 1 <= t ? std::uint16_t(t - (i + 1)) : std::uint16_t(0);
}

// Alpha pixels that pass a depth test; the depth stays.
template <class F, bool Flat> struct AZOp {
  std::uint16_t* surface;
  std::int32_t pitch, zpitch;
  std::int32_t top;     // layer row of the picture's top row
  std::uint16_t depth;  // Flat: zoff; else T = zoff - oy
  std::uint16_t row_depth = 0;
  std::uint16_t* d = nullptr;
  void row(std::int32_t l) {
    d = blit_line(surface, pitch, l);
    row_depth = Flat ? std::uint16_t(depth & 0xFF) : upright_depth(depth, l - top);
  }
  void run(const AWalker& w, std::int32_t col, std::int32_t k) {
    for (std::int32_t j = col; j < col + k; ++j) {
      const std::uint16_t q = *blit_zword(d + j, zpitch);
      if (row_depth >= (Flat ? q & 0xFF : q))
        d[j] = std::uint16_t(w.color + px_eighths<F>(d[j], 8u - std::min<unsigned>(w.level, 8u)));
    }
  }
};

// Shadow pixels where the row's depth reaches the stored one: p/2, and the
// depth's high byte cleared.  Layer column col is stored column col +
// col_shift; layer row l is stored line l, or (l + line_shift) mod
// wrap_dy when that is set.
template <class F> struct ZSOp {
  std::uint16_t* surface;
  std::int32_t pitch, zpitch;
  std::int32_t top;  // layer row of the picture's top row
  std::uint16_t zoff, h;  // h = -oy
  std::int32_t col_shift = 0, line_shift = 0, wrap_dy = 0;
  std::uint16_t row_depth = 0;
  std::uint16_t* d = nullptr;
  void row(std::int32_t l) {
    const std::int32_t i = l - top;
    row_depth = i + 1 <= h ? std::uint16_t(zoff + (h - (i + 1))) : zoff;
    d = blit_line(surface, pitch, wrap_dy > 0 ? wrap(std::int64_t(l) + line_shift, wrap_dy) : l) + col_shift;
  }
  void run(const SWalker&, std::int32_t col, std::int32_t k) {
    for (std::int32_t j = col; j < col + k; ++j) {
      std::uint16_t& q = *blit_zword(d + j, zpitch);
      if (row_depth >= q) {
        q &= 0x00FF;
        d[j] = px_half<F>(d[j]);
      }
    }
  }
};

template <class F, bool Flat>
void a_zed(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
           std::int32_t zpitch, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy, std::int16_t ox,
           std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx, std::uint16_t wdy,
           std::uint16_t zoff) {
  TBlitClip c;
  if (!blit_clip(ZGEOM, c)) return;
  AZOp<F, Flat> op{surface, pitch, zpitch, y + oy, Flat ? zoff : std::uint16_t(zoff - oy)};
  AWalker w{image, image + std::max(size, 0)};
  walk_rows(w, c, op);
}

template <class F>
void zs(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch, std::int32_t zpitch,
        std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy, std::int16_t ox, std::int16_t oy,
        std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx, std::uint16_t wdy, std::uint16_t zoff) {
  TBlitClip c;
  if (!blit_clip(ZGEOM, c)) return;
  ZSOp<F> op{surface, pitch, zpitch, y + oy, zoff, std::uint16_t(-oy)};
  SWalker w{image, image + std::max(size, 0)};
  walk_rows(w, c, op);
}

template <class F>
void zs_float(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
              std::int32_t zpitch, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy,
              std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx,
              std::uint16_t wdy, std::uint16_t zoff, std::int32_t float_x, std::int32_t float_y,
              std::int32_t float_dx, std::int32_t float_dy) {
  // Moving the window and the picture together leaves the clip as it is:
  // clip in layer coordinates, then place the visible columns and rows.
  TBlitClip c;
  if (float_dx <= 0 || float_dy <= 0 || !blit_clip(ZGEOM, c)) return;
  if (c.width() > float_dx) {  // never more than one width of the target
    c.stepn += c.width() - float_dx;
    c.ma_x = c.mi_x + float_dx - 1;
  }
  const std::int32_t left = wrap(std::int64_t(c.mi_x) + float_x, float_dx);
  const std::int32_t right = wrap(std::int64_t(c.ma_x) + float_x, float_dx);
  ZSOp<F> op{surface, pitch, zpitch, y + oy, zoff, std::uint16_t(-oy)};
  op.line_shift = float_y;
  op.wrap_dy = float_dy;
  const auto pass = [&](const TBlitClip& part, std::int32_t stored_first) {
    op.col_shift = stored_first - part.mi_x;
    SWalker w{image, image + std::max(size, 0)};
    walk_rows(w, part, op);
  };
  if (right >= left) {
    pass(c, left);
    return;
  }
  const std::int32_t w1 = float_dx - left;
  TBlitClip first = c, second = c;
  first.ma_x = c.mi_x + w1 - 1;
  first.stepn = c.stepn + (c.width() - w1);
  second.mi_x = c.mi_x + w1;
  second.step1 = c.step1 + w1;
  second.stepn = c.stepn + w1;
  pass(first, left);
  pass(second, 0);
}

}  // namespace

// ---- Z ----

void draw_z(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
            std::int32_t zpitch, const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx,
            std::uint16_t dy, std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1,
            std::uint16_t wdx, std::uint16_t wdy, std::uint16_t zdef) {
  z_blit(image, size, ZDraw{{surface, pitch, zpitch}, ctable.data(), zdef}, ZGEOM);
}

void draw_z_nowrite_z(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                      std::int32_t zpitch, const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx,
                      std::uint16_t dy, std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1,
                      std::uint16_t wdx, std::uint16_t wdy, std::uint16_t zdef) {
  z_blit(image, size, ZNoWrite{{surface, pitch, zpitch}, ctable.data(), zdef}, ZGEOM);
}

void draw_z_noz(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy,
                std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx,
                std::uint16_t wdy, std::uint16_t /*zdef*/) {
  z_blit(image, size, ZNoDepth{{surface, pitch, 0}, ctable.data()}, ZGEOM);
}

void draw_z_alpha(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                  std::int32_t zpitch, const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx,
                  std::uint16_t dy, std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1,
                  std::uint16_t wdx, std::uint16_t wdy, std::uint16_t zdef) {
  (foundation::PixForm565 ? z_water<Fmt565, false> : z_water<Fmt555, false>)(
      image, size, surface, pitch, zpitch, ctable, ZGEOM, zdef, nullptr, nullptr);
}

void draw_z_alpha_dp(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                     std::int32_t zpitch, const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx,
                     std::uint16_t dy, std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1,
                     std::uint16_t wdx, std::uint16_t wdy, std::uint16_t zdef, std::int32_t* dp, std::int32_t* ndp) {
  (foundation::PixForm565 ? z_water<Fmt565, true> : z_water<Fmt555, true>)(image, size, surface, pitch, zpitch,
                                                                           ctable, ZGEOM, zdef, dp, ndp);
}

void draw_z_up_25(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                  std::int32_t zpitch, const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx,
                  std::uint16_t dy, std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1,
                  std::uint16_t wdx, std::uint16_t wdy, std::uint16_t zdef, std::uint16_t zadd) {
  z_blit(image, size, ZUp<Dither::Q25>{{surface, pitch, zpitch}, ctable.data(), std::uint16_t(zdef + zadd)}, ZGEOM);
}

void draw_z_up_50(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                  std::int32_t zpitch, const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx,
                  std::uint16_t dy, std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1,
                  std::uint16_t wdx, std::uint16_t wdy, std::uint16_t zdef, std::uint16_t zadd) {
  z_blit(image, size, ZUp<Dither::Q50>{{surface, pitch, zpitch}, ctable.data(), std::uint16_t(zdef + zadd)}, ZGEOM);
}

void draw_z_up_75(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                  std::int32_t zpitch, const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx,
                  std::uint16_t dy, std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1,
                  std::uint16_t wdx, std::uint16_t wdy, std::uint16_t zdef, std::uint16_t zadd) {
  z_blit(image, size, ZUp<Dither::Q75>{{surface, pitch, zpitch}, ctable.data(), std::uint16_t(zdef + zadd)}, ZGEOM);
}

void draw_z_float(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                  std::int32_t zpitch, const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx,
                  std::uint16_t dy, std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1,
                  std::uint16_t wdx, std::uint16_t wdy, std::uint16_t zdef, std::int32_t float_x,
                  std::int32_t float_y, std::int32_t float_dx, std::int32_t float_dy) {
  TZClip c;
  if (float_dx <= 0 || float_dy <= 0 || !z_clip(ZGEOM, c)) return;
  if (c.xlen > float_dx) throw foundation::EPicException(kFloatSplit);
  ZDraw op{{surface, pitch, zpitch}, ctable.data(), zdef};
  op.line0 = wrap(std::int64_t(c.py) + c.ystart + float_y, float_dy);
  op.ystart = c.ystart;
  op.wrap_dy = float_dy;
  op.col0 = wrap(std::int64_t(c.px) + c.xstart + float_x, float_dx);
  if (op.col0 + c.xlen <= float_dx) {
    walk_z(image, size, dy, c.ystart, c.ystop, c.xstart, c.xlen, op);
    return;
  }
  const std::int32_t w1 = float_dx - op.col0;
  walk_z(image, size, dy, c.ystart, c.ystop, c.xstart, w1, op);
  op.col0 = 0;
  walk_z(image, size, dy, c.ystart, c.ystop, c.xstart + w1, c.xlen - w1, op);
}

// ---- A ----

void draw_a2_565_zed(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                     std::int32_t zpitch, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy,
                     std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx,
                     std::uint16_t wdy, std::uint16_t zoff) {
  a_zed<Fmt565, false>(image, size, surface, pitch, zpitch, ZGEOM, zoff);
}

void draw_a2_555_zed(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                     std::int32_t zpitch, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy,
                     std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx,
                     std::uint16_t wdy, std::uint16_t zoff) {
  a_zed<Fmt555, false>(image, size, surface, pitch, zpitch, ZGEOM, zoff);
}

void draw_a2_565_zed2(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                      std::int32_t zpitch, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy,
                      std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx,
                      std::uint16_t wdy, std::uint16_t zoff) {
  a_zed<Fmt565, true>(image, size, surface, pitch, zpitch, ZGEOM, zoff);
}

void draw_a2_555_zed2(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                      std::int32_t zpitch, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy,
                      std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx,
                      std::uint16_t wdy, std::uint16_t zoff) {
  a_zed<Fmt555, true>(image, size, surface, pitch, zpitch, ZGEOM, zoff);
}

// ---- S ----

void draw_zs_565(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                 std::int32_t zpitch, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy,
                 std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx,
                 std::uint16_t wdy, std::uint16_t zoff) {
  zs<Fmt565>(image, size, surface, pitch, zpitch, ZGEOM, zoff);
}

void draw_zs_555(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                 std::int32_t zpitch, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy,
                 std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx,
                 std::uint16_t wdy, std::uint16_t zoff) {
  zs<Fmt555>(image, size, surface, pitch, zpitch, ZGEOM, zoff);
}

void draw_zs_float(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                   std::int32_t zpitch, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy,
                   std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx,
                   std::uint16_t wdy, std::uint16_t zoff, std::int32_t float_x, std::int32_t float_y,
                   std::int32_t float_dx, std::int32_t float_dy) {
  (foundation::PixForm565 ? zs_float<Fmt565> : zs_float<Fmt555>)(image, size, surface, pitch, zpitch, ZGEOM, zoff,
                                                                 float_x, float_y, float_dx, float_dy);
}

#undef ZGEOM

}  // namespace pictures
