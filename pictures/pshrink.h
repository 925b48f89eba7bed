// Area-averaging resize of 32-bit images (module PShrink).
//
// Fixed point with 1024 units a pixel: destination pixel (h, e) covers the
// source span [h * stepX, (h + 1) * stepX) x [e * stepY, (e + 1) * stepY),
// stepX = SW * 1024 div DW.  Each covered source line and column is
// weighed by how much of it the span holds (the last one by its fraction
// minus one unit), the first three bytes of a pixel are summed with those
// weights and divided by the area, and the fourth byte is that of the
// span's bottom-right source pixel.  Made for shrinking; a span inside a
// single source pixel (enlarging) weighs that pixel by the span's length,
// so enlarging repeats source pixels.
#pragma once

#include <cstdint>

namespace pictures {

// Resizes the SW x SH image at SrcBuf (lines SPitch bytes apart) into the
// DW x DH image at DestBuf (lines DPitch bytes apart).  False, doing
// nothing, when a buffer is nil or a size is 0 or less.
bool StretchImage(std::uint8_t* DestBuf, std::int32_t DW, std::int32_t DH, std::int32_t DPitch,
                  const std::uint8_t* SrcBuf, std::int32_t SW, std::int32_t SH, std::int32_t SPitch);

}  // namespace pictures
