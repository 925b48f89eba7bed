/*
 * Draws one numbered picture of a group into a layer by choosing a blitter from the group's
 * one-letter encoding. Each draw call tests its group, layer and picture number, then take_picture
 * resolves a frame reference, counts the picture and fills a TCall with the stream and the clip
 * window, which CALL_GEOM unpacks into the blitter's arguments. That order matters, because
 * take_picture indexes the group with a number check_id must have accepted and reads a layer
 * check_layer must have found present. The calls share two variables: pic_counter, which
 * take_picture raises, and watermode, which draw_picz reads.
 */
#include "pictures/u_pic.h"

#include <algorithm>

#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/u_exceptions.h"
#include "pictures/u_picdraw.h"

namespace pictures {

std::int32_t pic_counter = 0;
bool watermode = false;

void u_pic_start() {
  pic_counter = 0;
  watermode = false;
}

namespace {

constexpr const char* kModule = "U_Pic";

[[noreturn]] void fail(const char* message) { throw foundation::EPicException(message); }

// The picture a call draws, its stream and the layer's window.
struct TCall {
  const tpic* pic = nullptr;
  const std::uint8_t* data = nullptr;
  std::int32_t size = 0;
  TBlitWindow w;
};

// Checks 2, 3 and 7 of every dispatcher.
void check_layer(player dest, bool depth) {
  if (dest == nullptr) fail("draw_pic: dest_layer=nil");
  if (dest->dx < 1 || dest->dy < 1) fail("draw_pic: dx or dy <1");
  if (depth && dest->zpitch == 0) fail("draw_picz: no layer with zbuffer");
}

// Whether picture id lies in the group: within its count and the pictures
// it holds.
bool in_group(const tpicgrp& h, std::int32_t id) {
  // Numbers start at 1, and the declared count and the pictures actually held both limit them:
  // with a count of 5 but 3 pictures held, number 4 is outside.
  return id >= 1 && id <= h.count && std::size_t(id) <= h.pics.size();
}

// The picture to draw after the frame reference; nullptr for a caller's
// error that assertions let through.  A frame reference outside the group
// counts as a picture id past it.
const tpic* follow_frame(const tpicgrp& h, std::uint16_t id, bool past_raises) {
  // The number must have passed check_id, since pictures are numbered from 1 but stored from 0;
  // number 3 is pics[2].
  const tpic* pic = &h.pics[id - 1];
  if (pic->frame != 0) {
    // With 5 pictures, a reference to 7 raises an exception from draw_pic but only makes draw_picz
    // return, because the two pass a different past_raises.
    if (!in_group(h, pic->frame)) {
      if (past_raises) fail("draw_pic: pic_id > pic_count");
      return nullptr;
    }
    pic = &h.pics[std::size_t(pic->frame) - 1];
    ZARN_ASSERT(pic->frame == 0, kModule);
  }
  return pic;
}

// Checks 4 and 5; false when nothing is drawn.
bool check_id(const tpicgrp& h, std::uint16_t id, bool past_raises) {
  // Number 0 deliberately slips through this test to the assertion below, as it is a caller's
  // error rather than a number past the end.
  if (id > h.count || (id > 0 && id > h.pics.size())) {
    if (past_raises) fail("draw_pic: pic_id > pic_count");
    return false;
  }
  ZARN_ASSERT(id != 0, kModule);
  return id != 0;
}

// Checks 8 and 9 and the window; false when nothing is drawn.
bool take_picture(player dest, const tpicgrp& h, std::uint16_t id, bool past_raises, TCall& call) {
  call.pic = follow_frame(h, id, past_raises);
  if (call.pic == nullptr) return false;
  // Counted before clipping and before the encoding is looked at, so a picture wholly outside the
  // window still adds one.
  ++pic_counter;
  call.data = call.pic->data;
  // A missing stream or a negative size becomes size 0, so the blitter is never handed a length
  // without data.
  call.size = call.data != nullptr ? std::max(call.pic->size, 0) : 0;
  call.w = blit_window(*dest);
  return true;
}

// The colour table of an indexed encoding.
const tpal* indexed(const tpal* p) {
  ZARN_ASSERT(p != nullptr, kModule);
  return p;
}

}  // namespace

// The order is fixed by the blitters' parameter lists: position, size, offset, then the window's
// corner and extent. The macro needs a TCall that take_picture has filled.
#define CALL_GEOM(c, x, y) \
  x, y, (c).pic->dx, (c).pic->dy, (c).pic->ox, (c).pic->oy, (c).w.wx1, (c).w.wy1, (c).w.wdx, (c).w.wdy

void draw_pic(player dest, std::int32_t x, std::int32_t y, const tpicgrp* h, std::uint16_t id, const tpal* p) {
  // Tested before the layer, so a call without a group returns quietly even when dest is null.
  if (h == nullptr) return;
  check_layer(dest, false);
  if (!check_id(*h, id, true)) return;
  if (dest->float_begin) fail("draw_pic: float_begin not supported!");
  TCall c;
  if (!take_picture(dest, *h, id, true, c) || h->count < 1) return;
  std::uint16_t* s = dest->surface;
  const std::int32_t pitch = dest->pitch;
  const bool f565 = foundation::PixForm565;
  switch (h->typ) {
    case 'A': (f565 ? draw_a2_565 : draw_a2_555)(c.data, c.size, s, pitch, CALL_GEOM(c, x, y)); break;
    case 'S': (f565 ? draw_s2_565 : draw_s2_555)(c.data, c.size, s, pitch, CALL_GEOM(c, x, y)); break;
    case 'M':
      draw_m2(c.data, c.size, reinterpret_cast<std::uint8_t*>(s), pitch, x, y, c.pic->dx, c.pic->dy, 0, 0, c.w.wx1,
              c.w.wy1, c.w.wdx, c.w.wdy);
      break;
    case 'C':
      // Without assertions a null palette makes indexed return null, and the picture is skipped
      // instead of the null being dereferenced.
      if (indexed(p)) draw_c2(c.data, c.size, s, pitch, *p, CALL_GEOM(c, x, y));
      break;
    case 'Q':
      if (indexed(p)) draw_q(c.data, c.size, s, pitch, *p, CALL_GEOM(c, x, y));
      break;
    case 'X':
      if (indexed(p)) draw_x2(c.data, c.size, s, pitch, *p, CALL_GEOM(c, x, y));
      break;
    default: fail("draw_pic: unknow pic type!");
  }
}

void draw_picz(player dest, std::int32_t x, std::int32_t y, const tpicgrp* h, std::uint16_t id, const tpal* p,
               std::int32_t zoff) {
  if (h == nullptr) return;
  check_layer(dest, false);
  // The number is checked before the z-buffer, so a number past the group returns quietly even on
  // a layer that has no depth plane.
  if (!check_id(*h, id, false)) return;
  check_layer(dest, true);
  TCall c;
  if (!take_picture(dest, *h, id, false, c)) return;
  const bool flat = zoff < 0;
  // The sign is only a flag and the magnitude is the depth: -5 gives flat with z = 5. Negating in
  // 64 bits keeps the lowest 32-bit value from overflowing before the cut to 16 bits.
  const auto z = std::uint16_t(flat ? -std::int64_t(zoff) : zoff);
  std::uint16_t* s = dest->surface;
  const std::int32_t pitch = dest->pitch, zp = dest->zpitch;
  const bool f565 = foundation::PixForm565;
  // The floating blitters also take the layer's origin and size, which they need to find a logical
  // pixel in the wrapped surface. Neither watermode nor flat has a say in this branch.
  if (dest->float_begin) {
    if (h->typ == 'Z') {
      if (indexed(p))
        draw_z_float(c.data, c.size, s, pitch, zp, *p, CALL_GEOM(c, x, y), z, dest->x, dest->y, dest->dx, dest->dy);
    } else if (h->typ == 'S') {
      draw_zs_float(c.data, c.size, s, pitch, zp, CALL_GEOM(c, x, y), z, dest->x, dest->y, dest->dx, dest->dy);
    }
    return;
  }
  switch (h->typ) {
    case 'Z':
      if (indexed(p)) (watermode ? draw_z_alpha : draw_z)(c.data, c.size, s, pitch, zp, *p, CALL_GEOM(c, x, y), z);
      break;
    case 'S': (f565 ? draw_zs_565 : draw_zs_555)(c.data, c.size, s, pitch, zp, CALL_GEOM(c, x, y), z); break;
    case 'A':
      // Only this encoding looks at flat; for Z and S a zoff of -5 draws exactly as 5 does.
      if (flat) (f565 ? draw_a2_565_zed2 : draw_a2_555_zed2)(c.data, c.size, s, pitch, zp, CALL_GEOM(c, x, y), z);
      else (f565 ? draw_a2_565_zed : draw_a2_555_zed)(c.data, c.size, s, pitch, zp, CALL_GEOM(c, x, y), z);
      break;
    case 'X':
      if (indexed(p)) draw_x2(c.data, c.size, s, pitch, *p, CALL_GEOM(c, x, y));
      break;
    default: break;
  }
}

void draw_picz_up(player dest, std::int32_t x, std::int32_t y, const tpicgrp* h, std::uint16_t id, const tpal* p,
                  std::int32_t zoff, std::int32_t zadd, std::int32_t mode) {
  if (h == nullptr) return;
  check_layer(dest, false);
  if (!check_id(*h, id, true)) return;
  ZARN_ASSERT(!dest->float_begin, kModule);
  check_layer(dest, true);
  TCall c;
  if (!take_picture(dest, *h, id, true, c)) return;
  ZARN_ASSERT(h->typ == 'Z', kModule);
  if (h->typ != 'Z') return;
  decltype(&draw_z_up_50) blit = nullptr;
  switch (mode) {
    case 1: blit = draw_z_up_75; break;
    case 2: blit = draw_z_up_50; break;
    case 3: blit = draw_z_up_25; break;
    // Nothing is drawn, yet take_picture has already counted the picture.
    case 4: return;
    default: ZARN_ASSERT(false, kModule); return;
  }
  if (indexed(p))
    blit(c.data, c.size, dest->surface, dest->pitch, dest->zpitch, *p, CALL_GEOM(c, x, y), std::uint16_t(zoff),
         std::uint16_t(zadd));
}

void draw_picz_v(player dest, std::int32_t x, std::int32_t y, const tpicgrp* h, std::uint16_t id, const tpal* p,
                 std::int32_t zoff, std::int32_t* dp, std::int32_t* ndp) {
  if (h == nullptr) return;
  check_layer(dest, false);
  if (!check_id(*h, id, true)) return;
  ZARN_ASSERT(!dest->float_begin, kModule);
  check_layer(dest, true);
  TCall c;
  if (!take_picture(dest, *h, id, true, c)) return;
  // Local counters replace null pointers, so the blitter can count without testing. The caller's
  // counters are zeroed only once the checks have passed; an earlier return leaves them as they
  // were.
  std::int32_t unused_dp = 0, unused_ndp = 0;
  if (dp == nullptr) dp = &unused_dp;
  if (ndp == nullptr) ndp = &unused_ndp;
  *dp = 0;
  *ndp = 0;
  ZARN_ASSERT(h->typ == 'Z', kModule);
  if (h->typ != 'Z' || !indexed(p)) return;
  draw_z_alpha_dp(c.data, c.size, dest->surface, dest->pitch, dest->zpitch, *p, CALL_GEOM(c, x, y),
                  std::uint16_t(zoff), dp, ndp);
}

#undef CALL_GEOM

}  // namespace pictures
