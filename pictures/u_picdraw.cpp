/*
 * Draws picture streams into a clipped window of a 16-bit target, or an 8-bit one for M, and
 * checks streams before they are used. Most draw_ functions build an op holding the target, the
 * pitch and, where needed, the palette; draw_runs or draw_raw then clips the rectangle and walks
 * the visible rows, calling back into the op. The A encoding goes through draw_alpha instead,
 * which decodes its tokens itself. pic_stream_fault runs the walkers over the whole rectangle
 * without drawing, while z_fault follows the row table of Z.
 */
#include "pictures/u_picdraw.h"

#include <algorithm>

namespace pictures {

// The right and bottom edges are clamped from the finished left and top ones, so the width and
// height never turn negative: on a layer 640 wide, Left 700 and Right 650 both become 640, width
// 0. The cap of 65535 keeps the values within the 16-bit fields. layer.dx and layer.dy must not be
// negative, since std::clamp needs ordered bounds.
TBlitWindow blit_window(const tlayer& layer) {
  const std::int32_t l = std::clamp(layer.clip_.Left, 0, std::min(layer.dx, 65535));
  const std::int32_t t = std::clamp(layer.clip_.Top, 0, std::min(layer.dy, 65535));
  const std::int32_t r = std::clamp(layer.clip_.Right, l, std::min(layer.dx, 65535));
  const std::int32_t b = std::clamp(layer.clip_.Bottom, t, std::min(layer.dy, 65535));
  return {std::uint16_t(l), std::uint16_t(t), std::uint16_t(r - l), std::uint16_t(b - t)};
}

namespace {

// The pitch counts bytes, not pixels, so the step is made on a byte pointer; widening l first
// keeps l * pitch from overflowing 32 bits.
inline std::uint16_t* line_of(std::uint16_t* surface, std::int32_t pitch, std::int32_t l) {
  return reinterpret_cast<std::uint16_t*>(reinterpret_cast<std::uint8_t*>(surface) + std::ptrdiff_t(l) * pitch);
}

// Ops of the run-length blitters: row(l) points at layer row l, run(w,
// col, k) draws the walker's current run of k pixels from column col.

// Fill and literal runs of an X stream through a per-pixel rule
// px(dest, colour) -> new dest.
template <class Px> struct XOp {
  std::uint16_t* surface;
  std::int32_t pitch;
  const std::uint16_t* ct;
  Px px;
  // Set by row and used by run, so a row call has to come before the runs of that row.
  std::uint16_t* d = nullptr;
  void row(std::int32_t l) { d = line_of(surface, pitch, l); }
  void run(const XWalker& w, std::int32_t col, std::int32_t k) {
    std::uint16_t* o = d + col;
    // A fill run carries one index, looked up once. Any other kind is taken as a literal with k
    // index bytes at w.p, so clear runs must not be passed in.
    if (w.kind == RunKind::Fill) {
      const std::uint16_t c = ct[w.index];
      for (std::int32_t j = 0; j < k; ++j) o[j] = px(o[j], c);
    } else {
      const std::uint8_t* s = w.p;
      for (std::int32_t j = 0; j < k; ++j) o[j] = px(o[j], ct[s[j]]);
    }
  }
};

// draw_x2's fill runs are plain fills.
struct XCopyOp {
  std::uint16_t* surface;
  std::int32_t pitch;
  const std::uint16_t* ct;
  std::uint16_t* d = nullptr;
  void row(std::int32_t l) { d = line_of(surface, pitch, l); }
  void run(const XWalker& w, std::int32_t col, std::int32_t k) {
    std::uint16_t* o = d + col;
    if (w.kind == RunKind::Fill) {
      std::fill_n(o, k, ct[w.index]);
    } else {
      const std::uint8_t* s = w.p;
      for (std::int32_t j = 0; j < k; ++j) o[j] = ct[s[j]];
    }
  }
};

template <class F> struct SOp {
  std::uint16_t* surface;
  std::int32_t pitch;
  std::uint16_t* d = nullptr;
  void row(std::int32_t l) { d = line_of(surface, pitch, l); }
  void run(const SWalker&, std::int32_t col, std::int32_t k) {
    std::uint16_t* o = d + col;
    for (std::int32_t j = 0; j < k; ++j) o[j] = px_half<F>(o[j]);
  }
};

struct MOp {
  std::uint8_t* surface;
  std::int32_t pitch;
  std::uint8_t* d = nullptr;
  void row(std::int32_t l) { d = surface + std::ptrdiff_t(l) * pitch; }
  void run(const SWalker&, std::int32_t col, std::int32_t k) { std::fill_n(d + col, k, std::uint8_t(255)); }
};

template <class F> struct EOp {
  std::uint16_t* surface;
  std::int32_t pitch;
  const std::uint16_t* ct;
  void row(std::int32_t l, const std::uint8_t* s, std::int32_t col, std::int32_t k) {
    std::uint16_t* o = line_of(surface, pitch, l) + col;
    for (std::int32_t j = 0; j < k; ++j) {
      const std::uint8_t b = s[j];
      // The index byte also gives the opacity in its top three bits: 45 has b >> 5 = 2 and keeps 5
      // eighths of the target, E0 keeps none. ctable[b] is added unscaled, so the palette has to
      // hold colours already weighted for that opacity.
      if (b != 0) o[j] = std::uint16_t(ct[b] + px_eighths<F>(o[j], 7u - (b >> 5)));
    }
  }
};

struct QOp {
  std::uint16_t* surface;
  std::int32_t pitch;
  const std::uint16_t* ct;
  void row(std::int32_t l, const std::uint8_t* s, std::int32_t col, std::int32_t k) {
    std::uint16_t* o = line_of(surface, pitch, l) + col;
    for (std::int32_t j = 0; j < k; ++j) {
      const std::uint8_t b = s[j];
      // keep is FFFF for index 0 and 0 otherwise, so the target word is either put back as it was
      // or replaced by ctable[b], without a branch.
      const std::uint16_t keep = std::uint16_t(-(b == 0));
      o[j] = std::uint16_t((ct[b] & ~keep) | (o[j] & keep));
    }
  }
};

template <class W, class Op>
inline void draw_runs(const std::uint8_t* image, std::int32_t size, Op& op, std::int32_t x, std::int32_t y,
                      std::uint16_t dx, std::uint16_t dy, std::int16_t ox, std::int16_t oy, std::uint16_t wx1,
                      std::uint16_t wy1, std::uint16_t wdx, std::uint16_t wdy) {
  TBlitClip c;
  if (!blit_clip(x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, c)) return;
  W w{image, image + std::max(size, 0)};
  walk_rows(w, c, op);
}

template <class Op>
inline void draw_raw(const std::uint8_t* image, std::int32_t size, Op& op, std::int32_t x, std::int32_t y,
                     std::uint16_t dx, std::uint16_t dy, std::int16_t ox, std::int16_t oy, std::uint16_t wx1,
                     std::uint16_t wy1, std::uint16_t wdx, std::uint16_t wdy) {
  TBlitClip c;
  if (!blit_clip(x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, c)) return;
  // dx is the whole picture width, because the rows of a one-byte stream lie dx bytes apart
  // however little of them is visible.
  walk_raw_rows(image, std::max(size, 0), c, dx, op);
}

// A streams are one token a pixel: the row loop reads them in place
// rather than through the walker's run state.  Only a clear run can be
// pending between rows.
template <class F>
void draw_alpha(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                const TBlitClip& c) {
  AWalker w{image, image + std::max(size, 0)};
  // The stream has no row index, so the pixels ahead of the first visible one have to be decoded
  // and dropped; the rest of a run cut there stays in w.left.
  if (!skip_runs(w, c.step1)) return;
  const std::uint8_t* p = w.p;
  const std::uint8_t* const end = w.end;
  std::int32_t pending = w.left;
  const std::int32_t width = c.width();
  for (std::int32_t l = c.mi_y;; ++l) {
    std::uint16_t* d = line_of(surface, pitch, l) + c.mi_x;
    std::int32_t todo = width;
    // A clear run may span row ends. With width 10, stepn 5 and pending 25, this row takes 10, the
    // gap 5 and the next row the last 10, with no token read in between.
    std::int32_t k = std::min(pending, todo);
    d += k;
    todo -= k;
    pending -= k;
    while (todo > 0) {
      if (p >= end) return;
      const std::uint8_t t = *p;
      if (t < 0x80) {
        ++p;
        // Tokens are read only once pending is 0, so setting it here loses nothing. With t = 20
        // and 6 pixels left in the row, 6 are passed and 14 stay pending.
        k = std::min<std::int32_t>(t, todo);
        d += k;
        todo -= k;
        pending = t - k;
      } else {
        if (end - p < 3) return;
        // The colour is stored already weighted and only the target is scaled: token 83 keeps 8 -
        // 3 = 5 eighths of it. Opacities above 8 count as 8, which stops the unsigned subtraction
        // from wrapping.
        const std::uint16_t color = std::uint16_t(p[1] | (p[2] << 8));
        *d = std::uint16_t(color + px_eighths<F>(*d, 8u - std::min<unsigned>(t & 15u, 8u)));
        ++d;
        --todo;
        p += 3;
      }
    }
    if (l == c.ma_y) return;
    // stepn is the number of picture pixels between the end of one visible row and the start of
    // the next. They are decoded but not drawn, since only decoding shows where the next row
    // begins.
    std::int32_t n = c.stepn;
    k = std::min(pending, n);
    pending -= k;
    n -= k;
    while (n > 0) {
      if (p >= end) return;
      const std::uint8_t t = *p;
      if (t < 0x80) {
        ++p;
        k = std::min<std::int32_t>(t, n);
        n -= k;
        pending = t - k;
      } else {
        if (end - p < 3) return;
        p += 3;
        --n;
      }
    }
  }
}

template <class F> struct HalfPx {
  std::uint16_t operator()(std::uint16_t p, std::uint16_t c) const {
    // Both sides are halved before the sum, so two full 5-bit channels give 15 + 15 = 30 and do
    // not carry into the next channel.
    return std::uint16_t(px_half<F>(c) + px_half<F>(p));
  }
};
// The test is on the target's word, not on the picture: once a pixel has been given another
// colour, later C pictures leave it alone.
struct KeyPx {
  std::uint16_t operator()(std::uint16_t p, std::uint16_t c) const { return p == 0x001F ? c : p; }
};

}  // namespace

// Stands for the shared parameters in the order blit_clip takes them, so each function below has
// to use exactly these names.
#define GEOM x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy

// Clipping comes first because draw_alpha tests for the last row only after drawing one, and so
// needs a visible area that is not empty.
void draw_a2_565(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                 std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy, std::int16_t ox, std::int16_t oy,
                 std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx, std::uint16_t wdy) {
  TBlitClip c;
  if (blit_clip(GEOM, c)) draw_alpha<Fmt565>(image, size, surface, pitch, c);
}

void draw_a2_555(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                 std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy, std::int16_t ox, std::int16_t oy,
                 std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx, std::uint16_t wdy) {
  TBlitClip c;
  if (blit_clip(GEOM, c)) draw_alpha<Fmt555>(image, size, surface, pitch, c);
}

void draw_e_565(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy,
                std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx,
                std::uint16_t wdy) {
  EOp<Fmt565> op{surface, pitch, ctable.data()};
  draw_raw(image, size, op, GEOM);
}

void draw_e_555(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy,
                std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx,
                std::uint16_t wdy) {
  EOp<Fmt555> op{surface, pitch, ctable.data()};
  draw_raw(image, size, op, GEOM);
}

void draw_x2(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
             const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy, std::int16_t ox,
             std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx, std::uint16_t wdy) {
  XCopyOp op{surface, pitch, ctable.data()};
  draw_runs<XWalker>(image, size, op, GEOM);
}

void draw_x2half565(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                    const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy,
                    std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx,
                    std::uint16_t wdy) {
  XOp<HalfPx<Fmt565>> op{surface, pitch, ctable.data(), {}};
  draw_runs<XWalker>(image, size, op, GEOM);
}

void draw_x2half555(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                    const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy,
                    std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx,
                    std::uint16_t wdy) {
  XOp<HalfPx<Fmt555>> op{surface, pitch, ctable.data(), {}};
  draw_runs<XWalker>(image, size, op, GEOM);
}

void draw_c2(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
             const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy, std::int16_t ox,
             std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx, std::uint16_t wdy) {
  XOp<KeyPx> op{surface, pitch, ctable.data(), {}};
  draw_runs<XWalker>(image, size, op, GEOM);
}

void draw_s2_565(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                 std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy, std::int16_t ox, std::int16_t oy,
                 std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx, std::uint16_t wdy) {
  SOp<Fmt565> op{surface, pitch};
  draw_runs<SWalker>(image, size, op, GEOM);
}

void draw_s2_555(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                 std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy, std::int16_t ox, std::int16_t oy,
                 std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx, std::uint16_t wdy) {
  SOp<Fmt555> op{surface, pitch};
  draw_runs<SWalker>(image, size, op, GEOM);
}

void draw_m2(const std::uint8_t* image, std::int32_t size, std::uint8_t* surface, std::int32_t pitch, std::int32_t x,
             std::int32_t y, std::uint16_t dx, std::uint16_t dy, std::int16_t ox, std::int16_t oy, std::uint16_t wx1,
             std::uint16_t wy1, std::uint16_t wdx, std::uint16_t wdy) {
  MOp op{surface, pitch};
  draw_runs<SWalker>(image, size, op, GEOM);
}

void draw_q(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
            const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy, std::int16_t ox,
            std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx, std::uint16_t wdy) {
  QOp op{surface, pitch, ctable.data()};
  draw_raw(image, size, op, GEOM);
}

#undef GEOM

// ---- Stream checks ----

namespace {

// Consumes pixels run by run on its own copy of the walker. An empty run leaves w.left at 0 and
// just fetches the next token. For a 4 x 3 picture, runs of 5 and 7 give 12 - 5 - 7 = 0 and pass;
// the 5 alone fails at next.
template <class W> bool covers(W w, std::int64_t pixels) {
  while (pixels > 0) {
    if (w.left == 0) {
      if (!w.next()) return false;
      continue;
    }
    const std::int64_t k = std::min<std::int64_t>(w.left, pixels);
    w.pass(std::int32_t(k));
    pixels -= k;
  }
  return true;
}

const char* z_fault(const std::uint8_t* image, std::int32_t size, std::uint16_t dx, std::uint16_t dy) {
  const std::int64_t table = 4 * std::int64_t(dy);
  if (table > size) return "the row table reaches past the end of the picture";
  for (std::int32_t r = 0; r < dy; ++r) {
    const std::uint8_t* e = image + 4 * r;
    // Offsets count from the table's end, unlike those of T. The offset stays unsigned and is
    // added in 64 bits, so a huge one lands past size instead of wrapping back into the data.
    const std::uint32_t off = std::uint32_t(e[0] | e[1] << 8 | e[2] << 16 | std::uint32_t(e[3]) << 24);
    std::int64_t at = table + off;
    std::int32_t n = 0;
    while (n < dx) {
      if (at + 2 > size) return "a row's tokens reach past the end of the picture";
      const std::uint8_t i = image[at], h = image[at + 1];
      at += 2;
      // For dx = 5 the tokens (0, 3), (7, h), (9, h) give 3 + 1 + 1. A clear run of length 0 is
      // refused below, unlike FF00 in a T row.
      n += i != 0 ? 1 : h;
      if (i == 0 && h == 0) return "a row holds an empty transparent run";
    }
    if (n != dx) return "a row's runs reach past its width";
  }
  return nullptr;
}

}  // namespace

const char* pic_stream_fault(char typ, const std::uint8_t* image, std::int32_t size, std::uint16_t dx,
                             std::uint16_t dy) {
  // Cast before multiplying, as 65535 x 65535 does not fit a signed 32-bit int.
  const std::int64_t pixels = std::int64_t(dx) * dy;
  const std::uint8_t* end = image + std::max(size, 0);
  constexpr const char* kShort = "the stream ends before the picture's pixels are covered";
  switch (typ) {
    case 'A':
      return covers(AWalker{image, end}, pixels) ? nullptr : kShort;
    case 'X':
    case 'C':
      return covers(XWalker{image, end}, pixels) ? nullptr : kShort;
    case 'S':
    case 'M':
      return covers(SWalker{image, end}, pixels) ? nullptr : kShort;
    case 'E':
    case 'Q':
      // At one byte a pixel a 20 x 10 picture needs 200 bytes; more is accepted.
      return size >= pixels ? nullptr : kShort;
    case 'Z':
      return z_fault(image, std::max(size, 0), dx, dy);
    default:
      // stream_fault sends only letters handled above. T would end here too, as its check is
      // t_stream_fault.
      return "unknown picture encoding";
  }
}

}  // namespace pictures
