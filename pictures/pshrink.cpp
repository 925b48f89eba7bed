/*
 * Resizes 32-bit images by averaging, in integer fixed point, the source area under each
 * destination pixel. StretchImage turns a destination row and column into source spans, and weight
 * says how much one source line or column counts within its span. Nothing is kept between calls.
 */
#include "pictures/pshrink.h"

#include <algorithm>

namespace pictures {

namespace {

constexpr std::int64_t Q = 1024, Q1 = 1023;

// The weight of source unit `i` (first..last) in the span [p0, p1).
std::int64_t weight(std::int64_t i, std::int64_t first, std::int64_t last, std::int64_t p0, std::int64_t p1) {
  // With 5 columns shrunk to 2 a span is 2560 units: pixel 0 weighs columns 0, 1 and 2 by 1024,
  // 1024 and 511, pixel 1 weighs columns 2, 3 and 4 by 512, 1024 and 1023.
  if (i == first) return first == last ? std::min(Q - (p0 & Q1), p1 - p0) : Q - (p0 & Q1);
  if (i == last) return (p1 - 1) & Q1;
  return Q;
}

}  // namespace

bool StretchImage(std::uint8_t* DestBuf, std::int32_t DW, std::int32_t DH, std::int32_t DPitch,
                  const std::uint8_t* SrcBuf, std::int32_t SW, std::int32_t SH, std::int32_t SPitch) {
  if (DestBuf == nullptr || SrcBuf == nullptr || DW <= 0 || DH <= 0 || SW <= 0 || SH <= 0) return false;
  // Rounding the steps down keeps the last span within SW or SH, so no pixel past the source is
  // read.
  const std::int64_t stepX = std::int64_t(SW) * Q / DW, stepY = std::int64_t(SH) * Q / DH;
  if (stepX <= 0 || stepY <= 0) return false;  // more than 1024 times larger: no span to weigh
  const std::int64_t area = std::max<std::int64_t>(1, stepX * stepY / Q);
  for (std::int64_t e = 0; e < DH; ++e) {
    const std::int64_t y0 = e * stepY, y1 = y0 + stepY;
    const std::int64_t ly0 = y0 / Q, ly1 = (y1 - 1) / Q;
    std::uint8_t* dst = DestBuf + e * DPitch;
    for (std::int64_t h = 0; h < DW; ++h) {
      const std::int64_t x0 = h * stepX, x1 = x0 + stepX;
      const std::int64_t lx0 = x0 / Q, lx1 = (x1 - 1) / Q;
      std::int64_t sum[3] = {0, 0, 0};
      for (std::int64_t ly = ly0; ly <= ly1; ++ly) {
        const std::int64_t wy = weight(ly, ly0, ly1, y0, y1);
        const std::uint8_t* line = SrcBuf + ly * SPitch;
        for (std::int64_t lx = lx0; lx <= lx1; ++lx) {
          const std::int64_t wx = weight(lx, lx0, lx1, x0, x1);
          for (int b = 0; b < 3; ++b) sum[b] += wx * line[lx * 4 + b] * wy / Q;
        }
      }
      for (int b = 0; b < 3; ++b) dst[h * 4 + b] = std::uint8_t(sum[b] / area);
      dst[h * 4 + 3] = SrcBuf[ly1 * SPitch + lx1 * 4 + 3];
    }
  }
  return true;
}

}  // namespace pictures
