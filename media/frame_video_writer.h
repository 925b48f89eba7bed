// Writers of the frame-video files (Rilx .rlx, text art .frm, subtitles
// .wri), in the layouts media/srilx.h and media/sascii.h draw: what the
// tests' fixtures and the intro generator write.
#pragma once

#include "media/sascii.h"
#include "media/srilx.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace media {

// ---- Rilx -------------------------------------------------------------------------------------

using TRilxPalette = std::array<std::array<std::uint8_t, 3>, 256>;  // red, green, blue

// The file: frames as given (Size taken from Data), `trailer` at the end.
std::vector<std::uint8_t> WriteRilx(const TRilxPalette& palette, const std::vector<TRilxFrame>& frames,
                                    std::int32_t trailer = kRilxTrailer);

// Frames of each mode for a picture of row pitch w.
TRilxFrame RilxFull(std::uint16_t w, std::uint16_t h, std::span<const std::uint8_t> picture);
TRilxFrame RilxPixels(std::uint16_t w, std::uint16_t h, const std::vector<std::pair<std::uint32_t, std::uint8_t>>& px);
struct TRilxBlock {
  std::uint32_t at;  // offset (mode 3) or block column | block row << 8 (mode 4)
  std::vector<std::uint8_t> indices;
};
TRilxFrame Rilx4Pixel(std::uint16_t w, std::uint16_t h, const std::vector<TRilxBlock>& blocks);
TRilxFrame Rilx16Pixel(std::uint16_t w, std::uint16_t h, const std::vector<TRilxBlock>& blocks);
TRilxFrame RilxRect(std::uint16_t w, std::uint16_t h, std::uint16_t x1, std::uint16_t y1, std::uint16_t x2,
                    std::uint16_t y2, std::span<const std::uint8_t> rows);
struct TRilxRun {
  std::uint16_t row, col;
  std::vector<std::uint8_t> indices;
};
TRilxFrame RilxLines(std::uint16_t w, std::uint16_t h, const std::vector<TRilxRun>& runs);
// The changes from `before` to `after` as line runs (mode 9).
TRilxFrame RilxDelta(std::uint16_t w, std::uint16_t h, std::span<const std::uint8_t> before,
                     std::span<const std::uint8_t> after);

// A fixed palette of 3 bits red, 3 green, 2 blue, and a 24-bit picture
// (red, green, blue) in it.
TRilxPalette RilxPalette332();
std::vector<std::uint8_t> QuantizeTo332(std::span<const std::uint8_t> rgb);

// A whole video from 24-bit pictures (red, green, blue, top row first, all
// w x h) in the 3-3-2 palette: the first picture whole, then line-run deltas.
std::vector<std::uint8_t> WriteRilxVideo(const std::vector<std::vector<std::uint8_t>>& rgb_frames, std::uint16_t w,
                                         std::uint16_t h);

// ---- Text art ---------------------------------------------------------------------------------

// Glyphs run-coded (runs of four or more, and every glyph 255, as 255 n c).
std::vector<std::uint8_t> EncodeGlyphs(std::span<const std::uint8_t> glyphs);
// The current layout; an empty grid writes an empty frame.
std::vector<std::uint8_t> WriteFrm(std::int32_t cols, std::int32_t rows,
                                   const std::vector<std::vector<std::uint8_t>>& frames, std::uint8_t zero = 0);
// The older layout: frames with their numbers (and their own sizes).
struct TFrmOldFrame {
  std::int32_t number;
  std::int16_t cols, rows;
  std::vector<std::uint8_t> glyphs;  // empty: an empty frame
  bool coded = false;                // glyphs already run-coded
};
std::vector<std::uint8_t> WriteFrmOlder(const std::vector<TFrmOldFrame>& frames,
                                        std::int32_t trailer = kFrmOldTrailer);

// The project's glyph font picture (128 x 210, blue, green, red, top row
// first): glyph i lights about i / 224 of its pixels, so the glyphs form a
// ramp of brightness.
std::vector<std::uint8_t> MakeASCIIFontPicture();
// A 24-bit picture (blue, green, red, top row first, w x h) as the grid of
// glyphs whose brightness matrices are closest to its cells (font loaded).
std::vector<std::uint8_t> PictureToGlyphs(std::span<const std::uint8_t> bgr, std::int32_t w, std::int32_t h);
// A whole current-layout video from 24-bit pictures (blue, green, red, top
// row first, all w x h), each cell the closest glyph (font loaded).
std::vector<std::uint8_t> WriteFrmVideo(const std::vector<std::vector<std::uint8_t>>& bgr_frames, std::int32_t w,
                                        std::int32_t h);
// A 24-bit PNG of the picture (blue, green, red, top row first).
std::vector<std::uint8_t> EncodePNG(std::span<const std::uint8_t> bgr, std::int32_t w, std::int32_t h);

// ---- Subtitles --------------------------------------------------------------------------------

// A .wri file (byte-order mark, UTF-16LE, lines ended by CR LF) of
// "start,end:text" lines.
std::vector<std::uint8_t> WriteSubtitles(const std::vector<TSubtitleItem>& items);
// UTF-16LE text lines behind a byte-order mark, as they stand.
std::vector<std::uint8_t> WriteWriLines(const std::vector<std::u16string>& lines);

}  // namespace media
