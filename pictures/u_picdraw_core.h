// The parts every blitter is made of: the clip window of a call, the
// colour arithmetic on whole 16-bit words, and the walkers that read the
// run-length streams (A, X/C, S/M).  The blitters of pictures/u_picdraw.h
// and the depth-tested ones are written from these; nothing here allocates
// or touches a layer.
//
// Clipping.  blit_clip turns a drawing position, the picture's geometry and
// the clip window into the visible columns mi_x..ma_x of rows mi_y..ma_y
// (both ends included), with step1 stream pixels to pass over before the
// first visible pixel and stepn between the end of one visible row and the
// start of the next.  A blitter then walks the stream once: pass over
// step1, draw a row, pass over stepn, draw the next.  Run-length streams
// are continuous: a run goes on from one row into the next, so the walker
// carries the current run (its kind, what is left of it) across rows, and
// the row loop works in whole runs cut at the row's end, never testing the
// clip per pixel.
//
// Streams end.  Every walker holds the end of its stream: a token that
// reaches past it ends the drawing there ("cut"), so a stream shorter than
// its rectangle leaves the rest of the layer as it was and is never read
// past.  The writes of a call stay inside the visible rectangle whatever
// the stream holds; blit_window keeps that rectangle inside the layer.
//
// Colour arithmetic, per channel by masking before the shift:
//
//            565          555
//   p/8   (p & C718)>>3  (p & 6318)>>3
//   p/4   (p & E79C)>>2  (p & 739C)>>2
//   p/2   (p & F7DE)>>1  (p & 7BDE)>>1
//
// eighths(p, n) keeps n/8 of p: 0, p/8, p/4, p/4+p/8, p/2, p/2+p/8,
// p/2+p/4, p-p/8, p.  Sums are plain 16-bit additions.
#pragma once

#include <algorithm>
#include <cstdint>

#include "pictures/u_layer.h"

namespace pictures {

// ---- Colour arithmetic ----

struct Fmt565 {
  static constexpr std::uint16_t m8 = 0xC718, m4 = 0xE79C, m2 = 0xF7DE;
};
struct Fmt555 {
  static constexpr std::uint16_t m8 = 0x6318, m4 = 0x739C, m2 = 0x7BDE;
};

template <class F> constexpr std::uint16_t px_div8(std::uint16_t p) { return std::uint16_t((p & F::m8) >> 3); }
template <class F> constexpr std::uint16_t px_div4(std::uint16_t p) { return std::uint16_t((p & F::m4) >> 2); }
template <class F> constexpr std::uint16_t px_half(std::uint16_t p) { return std::uint16_t((p & F::m2) >> 1); }

// The terms of n/8 of a pixel as masks: p, p/2, p/4, p/8 added, p/8
// taken away.
struct TEighthTerms {
  std::uint16_t p, h, q, e, minus_e;
};
inline constexpr TEighthTerms kEighthTerms[9] = {
    {0, 0, 0, 0, 0},           {0, 0, 0, 0xFFFF, 0},      {0, 0, 0xFFFF, 0, 0},
    {0, 0, 0xFFFF, 0xFFFF, 0}, {0, 0xFFFF, 0, 0, 0},      {0, 0xFFFF, 0, 0xFFFF, 0},
    {0, 0xFFFF, 0xFFFF, 0, 0}, {0xFFFF, 0, 0, 0, 0xFFFF}, {0xFFFF, 0, 0, 0, 0}};

// n/8 of p, n = 0..8, without branches.
template <class F> constexpr std::uint16_t px_eighths(std::uint16_t p, unsigned n) {
  const TEighthTerms& t = kEighthTerms[n];
  const std::uint16_t e = px_div8<F>(p);
  return std::uint16_t((p & t.p) + (px_half<F>(p) & t.h) + (px_div4<F>(p) & t.q) + (e & t.e) - (e & t.minus_e));
}

// ---- Target rows ----

// Stored line l of a 16-bit target, and the depth word zpitch bytes after
// a colour word.
inline std::uint16_t* blit_line(std::uint16_t* surface, std::int32_t pitch, std::int32_t l) {
  return reinterpret_cast<std::uint16_t*>(reinterpret_cast<std::uint8_t*>(surface) + std::ptrdiff_t(l) * pitch);
}
inline std::uint16_t* blit_zword(std::uint16_t* p, std::int32_t zpitch) {
  return reinterpret_cast<std::uint16_t*>(reinterpret_cast<std::uint8_t*>(p) + zpitch);
}

// ---- Clip window ----

// The clip window of a call: left, top, width, height.
struct TBlitWindow {
  std::uint16_t wx1 = 0, wy1 = 0, wdx = 0, wdy = 0;
};

// The layer's clip rectangle cut to the layer itself (and to 16 bits): the
// window a drawing call hands to a blitter.  Empty when nothing is left.
TBlitWindow blit_window(const tlayer& layer);

// The visible part of one drawing call.
struct TBlitClip {
  std::int32_t mi_x = 0, mi_y = 0, ma_x = 0, ma_y = 0;  // both ends included
  std::int32_t step1 = 0;  // stream pixels before the first visible one
  std::int32_t stepn = 0;  // stream pixels between two visible rows
  std::int32_t width() const { return ma_x - mi_x + 1; }
  std::int32_t rows() const { return ma_y - mi_y + 1; }
};

// False when nothing of the picture is visible.
inline bool blit_clip(std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy, std::int16_t ox,
                      std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx, std::uint16_t wdy,
                      TBlitClip& c) {
  std::int32_t mi_x = wx1, mi_y = wy1;
  std::int32_t ma_x = std::int32_t(wx1) + wdx - 1, ma_y = std::int32_t(wy1) + wdy - 1;
  x += ox;
  y += oy;
  if (x + dx < mi_x || y + dy < mi_y || ma_y < y || ma_x < x) return false;
  std::int32_t step1 = 0, stepn = 0;
  if (mi_x > x) {
    step1 += mi_x - x;
    stepn += mi_x - x;
  } else {
    mi_x = x;
  }
  if (mi_y > y) step1 += (mi_y - y) * std::int32_t(dx);
  else mi_y = y;
  if (x + dx - 1 > ma_x) stepn += x + dx - 1 - ma_x;
  else ma_x = x + dx - 1;
  if (y + dy - 1 < ma_y) ma_y = y + dy - 1;
  if (ma_x > 32768 || ma_y > 32768 || mi_x > ma_x || mi_y > ma_y) return false;
  c = {mi_x, mi_y, ma_x, ma_y, step1, stepn};
  return true;
}

// ---- Stream walkers ----
//
// Each walker offers next() (read the next token into the current run;
// false at the end of the stream or at a token cut by it) and the state of
// the current run: `left` pixels of kind `kind`.  skip_runs passes over
// stream pixels, walk_rows draws the visible rows through an operation.

enum class RunKind : std::uint8_t {
  Clear,    // transparent: only the column moves
  Fill,     // X: `left` pixels of one index
  Literal,  // X: `left` pixels, one index byte each at `p`
  Shadow,   // S: `left` shadow pixels
  Alpha,    // A: one pixel of level `level` and colour `color`
};

// X and C: 0nnnnnnn clear, 10nnnnnn index fill, 11nnnnnn n indices.
struct XWalker {
  const std::uint8_t* p;
  const std::uint8_t* end;
  RunKind kind = RunKind::Clear;
  std::int32_t left = 0;
  std::uint8_t index = 0;
  bool next() {
    if (p >= end) return false;
    const std::uint8_t t = *p++;
    if (t < 0x80) {
      kind = RunKind::Clear;
      left = t;
    } else if (t < 0xC0) {
      if (p >= end) return false;
      kind = RunKind::Fill;
      left = t & 63;
      index = *p++;
    } else {
      kind = RunKind::Literal;
      left = std::min<std::int32_t>(t & 63, std::int32_t(end - p));  // a cut literal ends the stream
    }
    return true;
  }
  void pass(std::int32_t k) {
    if (kind == RunKind::Literal) p += k;
    left -= k;
  }
};

// S and M: 0nnnnnnn clear, 1nnnnnnn shadow.
struct SWalker {
  const std::uint8_t* p;
  const std::uint8_t* end;
  RunKind kind = RunKind::Clear;
  std::int32_t left = 0;
  bool next() {
    if (p >= end) return false;
    const std::uint8_t t = *p++;
    kind = t < 0x80 ? RunKind::Clear : RunKind::Shadow;
    left = t & 127;
    return true;
  }
  void pass(std::int32_t k) { left -= k; }
};

// A: 0nnnnnnn clear, 1000aaaa + colour word one pixel.  The unused bits of
// a pixel token are ignored; levels above 8 draw as 8.
struct AWalker {
  const std::uint8_t* p;
  const std::uint8_t* end;
  RunKind kind = RunKind::Clear;
  std::int32_t left = 0;
  std::uint8_t level = 0;
  std::uint16_t color = 0;
  bool next() {
    if (p >= end) return false;
    const std::uint8_t t = *p;
    if (t < 0x80) {
      ++p;
      kind = RunKind::Clear;
      left = t;
    } else {
      if (end - p < 3) return false;
      kind = RunKind::Alpha;
      left = 1;
      level = t & 15;
      color = std::uint16_t(p[1] | (p[2] << 8));
      p += 3;
    }
    return true;
  }
  void pass(std::int32_t k) { left -= k; }
};

// Passes over n stream pixels; false when the stream ends first.
template <class W> inline bool skip_runs(W& w, std::int32_t n) {
  while (n > 0) {
    if (w.left == 0) {
      if (!w.next()) return false;
      continue;
    }
    const std::int32_t k = std::min(w.left, n);
    w.pass(k);
    n -= k;
  }
  return true;
}

// Draws the visible rows of a run-length stream.  For each row, op.row(l)
// is called with its layer row l, then op.run(w, col, k) for each run of k
// pixels that starts at layer column col and is not clear (the walker's
// current run tells its kind; op.run must not move the walker).  Stops
// where the stream ends.
template <class W, class Op> inline void walk_rows(W& w, const TBlitClip& c, Op& op) {
  if (!skip_runs(w, c.step1)) return;
  const std::int32_t width = c.width();
  for (std::int32_t l = c.mi_y;; ++l) {
    op.row(l);
    std::int32_t col = c.mi_x, todo = width;
    while (todo > 0) {
      if (w.left == 0) {
        if (!w.next()) return;
        continue;
      }
      const std::int32_t k = std::min(w.left, todo);
      if (w.kind != RunKind::Clear) op.run(w, col, k);
      w.pass(k);
      col += k;
      todo -= k;
    }
    if (l == c.ma_y || !skip_runs(w, c.stepn)) return;
  }
}

// The rows of a raw stream (E, Q: one byte a pixel) that the stream holds:
// op.row(l, src, col, k) for each visible row l with its first visible
// byte; the last row may come short when the stream ends in it.
template <class Op>
inline void walk_raw_rows(const std::uint8_t* image, std::int32_t size, const TBlitClip& c, std::uint16_t dx, Op& op) {
  const std::int64_t width = c.width();
  std::int64_t at = c.step1;
  for (std::int32_t l = c.mi_y; l <= c.ma_y; ++l, at += dx) {
    const std::int64_t k = std::min<std::int64_t>(width, std::int64_t(size) - at);
    if (k <= 0) return;
    op.row(l, image + at, c.mi_x, std::int32_t(k));
  }
}

}  // namespace pictures
