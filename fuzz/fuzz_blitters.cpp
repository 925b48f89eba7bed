// A picture stream and a clip rectangle into every blitter and the stream
// checks.  The first 24 bytes give the layer's size, the drawing position,
// the picture's geometry and the layer's clip rectangle (which may lie
// anywhere: the window of the call is cut to the layer); the rest is the
// stream, after six bytes of depth arguments (base depth, raise, wrap
// origin) for the depth blitters and the picture-group dispatchers.
// Besides what ASan sees, every pixel and depth word outside the window
// must keep its value (the wrap-around blitters may write anywhere inside
// the layer's width, never its padding).
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/u_exceptions.h"
#include "pictures/u_layer.h"
#include "pictures/u_pic.h"
#include "pictures/u_picdraw.h"

namespace {

using namespace pictures;

// Draws one stream on three targets in turn: a colour layer, a byte mask and a layer with a depth
// plane, the last also through the group dispatchers. Each target is filled with known values,
// drawn on, then compared outside the permitted area, and a difference traps. Reader takes the
// header fields off the front of the input, and what is left becomes the stream. All targets share
// one size and one clip rectangle, so the window worked out for the first serves the others too.
struct Reader {
  const std::uint8_t* p;
  std::size_t n;
  // A field that no longer fits reads as zero and uses up nothing, so inputs of any length work.
  // With one byte left, a 16-bit field gives 0 and a following 8-bit field still gets that byte.
  template <class T> T get() {
    T v{};
    if (n >= sizeof(T)) {
      std::memcpy(&v, p, sizeof(T));
      p += sizeof(T);
      n -= sizeof(T);
    }
    return v;
  }
};

// Walks whole rows of words(), padding included, so a write past the visible width is found too.
// The window is half open: wx1 = 2 and wdx = 3 exempt columns 2 to 4. The copy must hold words()
// values for each row.
bool outside_kept(const tlayer& l, const std::vector<std::uint16_t>& before, const TBlitWindow& w) {
  for (std::int32_t r = 0; r < l.dy; ++r)
    for (std::int32_t c = 0; c < l.words(); ++c) {
      const bool in = c >= w.wx1 && c < w.wx1 + w.wdx && r >= w.wy1 && r < w.wy1 + w.wdy;
      if (!in && l.line(r)[c] != before[std::size_t(r * l.words() + c)]) return false;
    }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader rd{data, size};
  // Declarators are evaluated from left to right, so the order of these reads fixes the input
  // layout; moving one changes what saved inputs mean. The sizes run from 1 to 64: a byte of 63
  // gives 64 and a byte of 64 gives 1.
  const std::int32_t lw = 1 + rd.get<std::uint8_t>() % 64, lh = 1 + rd.get<std::uint8_t>() % 64;
  const std::int32_t x = rd.get<std::int16_t>(), y = rd.get<std::int16_t>();
  const auto dx = std::uint16_t(rd.get<std::uint8_t>()), dy = std::uint16_t(rd.get<std::uint8_t>());
  const auto ox = rd.get<std::int16_t>(), oy = rd.get<std::int16_t>();
  TRect clip;
  clip.Left = rd.get<std::int16_t>();
  clip.Top = rd.get<std::int16_t>();
  clip.Right = rd.get<std::int16_t>();
  clip.Bottom = rd.get<std::int16_t>();
  const auto zval = rd.get<std::uint16_t>(), zadd = rd.get<std::uint16_t>();
  // The remainder keeps the wrap origin inside the layer, which is why the layer size has to be
  // read first.
  const std::int32_t fx = rd.get<std::uint8_t>() % lw, fy = rd.get<std::uint8_t>() % lh;
  // The stream gets a block of its own, so that ASan notices a read before its start instead of it
  // landing in the header bytes.
  const std::vector<std::uint8_t> stream(rd.p, rd.p + rd.n);
  const std::uint8_t* im = stream.data();
  const auto n = std::int32_t(stream.size());

  // The results are dropped on purpose of the test: the blitters below get the stream even if a
  // check reports a fault in it.
  for (char typ : {'A', 'E', 'X', 'C', 'S', 'M', 'Q', 'Z', 'T'}) pic_stream_fault(typ, im, n, dx, dy);

  tpal ct;
  // Cut to 16 bits, entries 0, 1 and 2 become 0, 40503 and 15470, so neighbouring indices give
  // clearly different colours.
  for (std::size_t i = 0; i < ct.size(); ++i) ct[i] = std::uint16_t(i * 40503u);
  player l = create_layer(lw, lh, "fuzz");
  l->clip_ = clip;
  const TBlitWindow w = blit_window(*l);
  // The value depends on the position, with 0x001F wherever r + c divides by 3: row 1 holds 977 in
  // column 0 and 0x001F in column 2.
  for (std::int32_t r = 0; r < lh; ++r)
    for (std::int32_t c = 0; c < l->words(); ++c) l->line(r)[c] = (r + c) % 3 ? std::uint16_t(r * 977 + c) : 0x001F;
  const std::vector<std::uint16_t> before(l->surface, l->surface + l->words() * lh);
  std::uint16_t* s = l->surface;
  const std::int32_t p = l->pitch;
  const auto [wx1, wy1, wdx, wdy] = w;
  // Nothing is restored between the calls. Each blitter draws over the result of the one before,
  // and the single check after the last covers them all.
  draw_a2_565(im, n, s, p, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy);
  draw_a2_555(im, n, s, p, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy);
  draw_e_565(im, n, s, p, ct, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy);
  draw_e_555(im, n, s, p, ct, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy);
  draw_x2(im, n, s, p, ct, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy);
  draw_x2half565(im, n, s, p, ct, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy);
  draw_x2half555(im, n, s, p, ct, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy);
  draw_c2(im, n, s, p, ct, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy);
  draw_s2_565(im, n, s, p, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy);
  draw_s2_555(im, n, s, p, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy);
  draw_q(im, n, s, p, ct, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy);
  if (!outside_kept(*l, before, w)) __builtin_trap();
  kill_layer(l);

  // The mask target: one byte a pixel, only its window may change.
  player256 m = create_layer256(lw, lh, "fuzz mask");
  // With one fill value no copy is needed: any byte outside the window that is not 7 was written.
  std::memset(m->surface, 7, std::size_t(m->pitch) * lh);
  draw_m2(im, n, m->surface, m->pitch, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy);
  for (std::int32_t r = 0; r < lh; ++r)
    for (std::int32_t c = 0; c < m->pitch; ++c) {
      const bool in = c >= wx1 && c < wx1 + wdx && r >= wy1 && r < wy1 + wdy;
      if (!in && m->surface[r * m->pitch + c] != 7) __builtin_trap();
    }
  kill_layer256(m);

  // The depth blitters on a layer with a z plane.
  player zl = create_zlayer(lw, lh, "fuzz z");
  zl->clip_ = clip;
  for (std::int32_t r = 0; r < lh; ++r)
    for (std::int32_t c = 0; c < zl->words(); ++c) {
      zl->line(r)[c] = std::uint16_t(r * 977 + c);
      // Mixes small depths from 0 to 89 with large ones from 0x4000 up, so that one zval can meet
      // both nearer and farther values. Row 1 gives 1 in column 0 and 0x4002 in column 2.
      zl->zline(r)[c] = std::uint16_t((r * 31 + c * 7) % 5 ? (r + c) % 90 : 0x4000 | c);
    }
  // The depth plane follows the colour plane in the same block, hence twice the words.
  const std::vector<std::uint16_t> zbefore(zl->surface, zl->surface + 2 * zl->words() * lh);
  // Checks both planes against the copy. With true, every column below lw is exempt in all rows
  // and only the padding is compared; with false, only the window is exempt.
  auto kept = [&](bool anywhere_in_width) {
    for (std::int32_t plane = 0; plane < 2; ++plane)
      for (std::int32_t r = 0; r < lh; ++r)
        for (std::int32_t c = 0; c < zl->words(); ++c) {
          const bool in = anywhere_in_width ? c < lw : c >= w.wx1 && c < w.wx1 + w.wdx && r >= w.wy1 && r < w.wy1 + w.wdy;
          // The depth plane counts as rows lh and up: with lh = 10 and 16 words a row, its first
          // word is number 160.
          const std::size_t k = std::size_t((plane * lh + r) * zl->words() + c);
          if (!in && zl->surface[k] != zbefore[k]) return false;
        }
    return true;
  };
  s = zl->surface;
  const std::int32_t zp = zl->zpitch, zpt = zl->pitch;
  std::int32_t dp = 0, ndp = 0;
  draw_z(im, n, s, zpt, zp, ct, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, zval);
  draw_z_nowrite_z(im, n, s, zpt, zp, ct, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, zval);
  draw_z_noz(im, n, s, zpt, ct, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, zval);
  draw_z_alpha(im, n, s, zpt, zp, ct, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, zval);
  draw_z_alpha_dp(im, n, s, zpt, zp, ct, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, zval, &dp, &ndp);
  // The two counts together may not exceed the window's area; 64 bits keep the sum and the product
  // from overflowing.
  if (dp < 0 || ndp < 0 || std::int64_t(dp) + ndp > std::int64_t(wdx) * wdy) __builtin_trap();
  draw_z_up_25(im, n, s, zpt, zp, ct, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, zval, zadd);
  draw_z_up_50(im, n, s, zpt, zp, ct, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, zval, zadd);
  draw_z_up_75(im, n, s, zpt, zp, ct, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, zval, zadd);
  draw_a2_565_zed(im, n, s, zpt, zp, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, zval);
  draw_a2_555_zed(im, n, s, zpt, zp, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, zval);
  draw_a2_565_zed2(im, n, s, zpt, zp, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, zval);
  draw_a2_555_zed2(im, n, s, zpt, zp, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, zval);
  draw_zs_565(im, n, s, zpt, zp, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, zval);
  draw_zs_555(im, n, s, zpt, zp, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, zval);
  // The strict check has to come before the wrap-around blitters, which may change pixels outside
  // the window.
  if (!kept(false)) __builtin_trap();
  draw_z_float(im, n, s, zpt, zp, ct, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, zval, fx, fy, lw, lh);
  draw_zs_float(im, n, s, zpt, zp, x, y, dx, dy, ox, oy, wx1, wy1, wdx, wdy, zval, fx, fy, lw, lh);
  if (!kept(true)) __builtin_trap();

  // The dispatchers with a group of each encoding holding the stream.
  tpicgrp g;
  g.count = 2;
  // Both entries borrow the stream's memory, so the stream must outlive the group.
  g.pics.push_back({dx, dy, std::int16_t(ox), std::int16_t(oy), n, 2, nullptr, im});
  g.pics.push_back({dx, dy, std::int16_t(ox), std::int16_t(oy), n, 0, nullptr, im});
  for (char typ : {'A', 'C', 'M', 'Q', 'S', 'X', 'Z', 'E'}) {
    g.typ = typ;
    // The previous turn left this set, so it is cleared before the plain calls.
    zl->float_begin = false;
    try {
      // Only this call may throw EPicException; from the calls below it would leave the function
      // and end the run as a failure.
      draw_pic(zl, x, y, &g, 1, &ct);
    } catch (const foundation::EPicException&) {  // the unknown encoding
    }
    draw_picz(zl, x, y, &g, 1, &ct, std::int16_t(zval));
    if (typ == 'Z') {
      // The last argument stays within 1 to 4: a zadd of 6 gives 3.
      draw_picz_up(zl, x, y, &g, 1, &ct, zval, zadd, 1 + zadd % 4);
      draw_picz_v(zl, x, y, &g, 1, &ct, zval, &dp, &ndp);
    }
    zl->float_begin = true;
    zl->x = fx;
    zl->y = fy;
    draw_picz(zl, x, y, &g, 1, &ct, zval);
    // The origin goes back to zero so that the next encoding's plain calls do not start from a
    // shifted one.
    zl->x = zl->y = 0;
  }
  // The wrapped drawing above rules out the window check here, so only the padding is compared.
  if (!kept(true)) __builtin_trap();
  kill_layer(zl);
  return 0;
}
