// Neutral depth blitters for builds whose tree does not hold the depth
// module yet (it comes with the picture-group dispatch, pictures/u_pic.h):
// they draw nothing.  Once that module is in the tree this file compiles
// to nothing.
#if !__has_include("pictures/u_pic.h")

#include "pictures/u_pic2_depth.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace pictures {

// The empty body reads no argument and touches neither the surface nor the depth words, so a frame
// sent here leaves the layer as it was and no error is reported. The parameter list has to stay
// the same as in pictures/u_pic2_depth.h: a changed type would define a separate overload, and
// callers of the declared function would fail at link time.
void draw_z(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
            std::int32_t zpitch, const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx,
            std::uint16_t dy, std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1,
            std::uint16_t wdx, std::uint16_t wdy, std::uint16_t zdef) {}
// ctable is a reference, so a caller that holds a tpal pointer needs a non-null one before the
// call, although nothing is read from it here.
void draw_z_nowrite_z(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                      std::int32_t zpitch, const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx,
                      std::uint16_t dy, std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1,
                      std::uint16_t wdx, std::uint16_t wdy, std::uint16_t zdef) {}
// The one palette blitter here without zpitch: ctable follows pitch directly, so an argument list
// copied from draw_z does not fit.
void draw_z_noz(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy,
                std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx,
                std::uint16_t wdy, std::uint16_t zdef) {}
// Neither PixForm565 nor barva_vody is consulted, so pixels that lose over water get no blend
// either.
void draw_z_alpha(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                  std::int32_t zpitch, const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx,
                  std::uint16_t dy, std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1,
                  std::uint16_t wdx, std::uint16_t wdy, std::uint16_t zdef) {}
// *dp and *ndp are not written, which agrees with the declared rule that both stay when nothing is
// visible. A caller that reads them afterwards finds its own earlier values, so they need to be
// set before the call.
void draw_z_alpha_dp(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                     std::int32_t zpitch, const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx,
                     std::uint16_t dy, std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1,
                     std::uint16_t wdx, std::uint16_t wdy, std::uint16_t zdef, std::int32_t* dp, std::int32_t* ndp) {}
// zadd is 16 bits wide: a 32-bit value is reduced modulo 65536 on the way in, so 65537 arrives as
// 1 and -1 as 65535.
void draw_z_up_25(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                  std::int32_t zpitch, const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx,
                  std::uint16_t dy, std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1,
                  std::uint16_t wdx, std::uint16_t wdy, std::uint16_t zdef, std::uint16_t zadd) {}
// Shares its parameter list with the _25 and _75 forms, so calling the wrong density compiles
// without complaint.
void draw_z_up_50(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                  std::int32_t zpitch, const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx,
                  std::uint16_t dy, std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1,
                  std::uint16_t wdx, std::uint16_t wdy, std::uint16_t zdef, std::uint16_t zadd) {}
// By the declared dither, three pixels of each 2 x 2 block would be eligible, all but the one with
// c even and l odd; here none is drawn.
void draw_z_up_75(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                  std::int32_t zpitch, const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx,
                  std::uint16_t dy, std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1,
                  std::uint16_t wdx, std::uint16_t wdy, std::uint16_t zdef, std::uint16_t zadd) {}
// The width of the visible part is not compared with float_dx, so the EPicException described in
// the header is never raised from this body.
void draw_z_float(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                  std::int32_t zpitch, const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx,
                  std::uint16_t dy, std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1,
                  std::uint16_t wdx, std::uint16_t wdy, std::uint16_t zdef, std::int32_t float_x,
                  std::int32_t float_y, std::int32_t float_dx, std::int32_t float_dy) {}

// There is no ctable, as the A blitters take no palette; the pixel format is chosen by function
// name instead. The declared row depths, for zoff 100 and oy -20, give T = 120, so row 0 has 119
// and row 19 has 100; no row is tested here.
void draw_a2_565_zed(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                     std::int32_t zpitch, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy,
                     std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx,
                     std::uint16_t wdy, std::uint16_t zoff) {}
// Takes the same arguments as the 565 form, so the caller alone has to match the function to the
// layer's format.
void draw_a2_555_zed(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                     std::int32_t zpitch, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy,
                     std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx,
                     std::uint16_t wdy, std::uint16_t zoff) {}
// Same parameters as draw_a2_565_zed but another declared meaning of zoff: only its low byte
// counts, so 0x1234 is compared as 0x34.
void draw_a2_565_zed2(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                      std::int32_t zpitch, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy,
                      std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx,
                      std::uint16_t wdy, std::uint16_t zoff) {}
// The 555 partner of the flat form; the depth words stay, as the declaration also demands.
void draw_a2_555_zed2(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                      std::int32_t zpitch, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy,
                      std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx,
                      std::uint16_t wdy, std::uint16_t zoff) {}
// Unlike the A forms, the declared shadow changes the depth, clearing q's high byte; with this
// body q keeps it. The declared depths for zoff 10 and oy -3 are 12, 11, 10 for rows 0 to 2, then
// 10 for the rest.
void draw_zs_565(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                 std::int32_t zpitch, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy,
                 std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx,
                 std::uint16_t wdy, std::uint16_t zoff) {}
// Differs from the 565 form in name only, so p is neither halved nor read in either format.
void draw_zs_555(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                 std::int32_t zpitch, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy,
                 std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx,
                 std::uint16_t wdy, std::uint16_t zoff) {}
// One function serves both pixel formats, so there is no 565 and 555 pair to choose from. The four
// float values are ignored, and a zero float_dx or float_dy has no effect here.
void draw_zs_float(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                   std::int32_t zpitch, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy,
                   std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx,
                   std::uint16_t wdy, std::uint16_t zoff, std::int32_t float_x, std::int32_t float_y,
                   std::int32_t float_dx, std::int32_t float_dy) {}

}  // namespace pictures

#endif
