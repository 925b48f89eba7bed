/*
 * Builds whole video, subtitle and PNG files as byte vectors in memory. On the Rilx side the mode
 * builders pack TRilxFrame records and WriteRilx strings them together; WriteRilxVideo drives that
 * path from plain pictures, keeping the last quantised one as the base of the next delta. On the
 * text-art side PictureToGlyphs matches picture cells against ASCIIFont, EncodeGlyphs packs the
 * grids and WriteFrm or WriteFrmOlder lays them out. The loaded font is the only shared state, and
 * only the glyph matching reads it.
 */
#include "media/frame_video_writer.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace media {

namespace {

// Low byte first, whatever the host's byte order. Bits above the sixteenth are dropped, so callers
// must keep values in range.
void put16(std::vector<std::uint8_t>& o, std::uint32_t v) {
  o.push_back(std::uint8_t(v));
  o.push_back(std::uint8_t(v >> 8));
}
void put32(std::vector<std::uint8_t>& o, std::uint32_t v) {
  put16(o, v & 0xFFFF);
  put16(o, v >> 16);
}

TRilxFrame frame(std::uint16_t w, std::uint16_t h, std::uint16_t mode, std::int32_t count,
                 std::vector<std::uint8_t> data) {
  TRilxFrame f;
  f.Width = w;
  f.Height = h;
  f.Mode = mode;
  f.RawDiffCount = count;
  f.Size = std::int32_t(data.size());
  f.Data = std::move(data);
  return f;
}

// The blocks' entries: the offset in `at_bytes` bytes, then the indices.
TRilxFrame blocks_frame(std::uint16_t w, std::uint16_t h, std::uint16_t mode, const std::vector<TRilxBlock>& blocks,
                        int at_bytes, std::size_t n) {
  std::vector<std::uint8_t> d;
  for (const TRilxBlock& b : blocks) {
    for (int i = 0; i < at_bytes; ++i) d.push_back(std::uint8_t(b.at >> (8 * i)));
    // Every entry must have the same length, so a short index list is filled with zeros and a long
    // one is cut at n.
    for (std::size_t i = 0; i < n; ++i) d.push_back(i < b.indices.size() ? b.indices[i] : 0);
  }
  return frame(w, h, mode, std::int32_t(blocks.size()), std::move(d));
}

}  // namespace

std::vector<std::uint8_t> WriteRilx(const TRilxPalette& palette, const std::vector<TRilxFrame>& frames,
                                    std::int32_t trailer) {
  std::vector<std::uint8_t> o;
  put32(o, std::uint32_t(frames.size()));
  for (const auto& c : palette) o.insert(o.end(), {c[0], c[1], c[2], 0});
  for (const TRilxFrame& f : frames) {
    // The 20 counts the header fields from the zero below through the data size: 4 + 2 + 2 + 2 + 2
    // + 4 + 4. A frame with 12 data bytes therefore writes 32 here. A new header field must be
    // added to this sum.
    put32(o, std::uint32_t(20 + f.Data.size()));
    put32(o, 0);
    put16(o, f.Width);
    put16(o, f.Height);
    put16(o, f.Mode);
    put16(o, 0);
    put32(o, std::uint32_t(f.RawDiffCount));
    put32(o, std::uint32_t(f.Data.size()));
    o.insert(o.end(), f.Data.begin(), f.Data.end());
  }
  put32(o, std::uint32_t(trailer));
  return o;
}

TRilxFrame RilxFull(std::uint16_t w, std::uint16_t h, std::span<const std::uint8_t> picture) {
  std::vector<std::uint8_t> d(picture.begin(), picture.end());
  // Rounds the data up to whole groups of four bytes with zeros: 10 pixels become (10 + 3) / 4 * 4
  // = 12 bytes, and 12 stay 12.
  d.resize((d.size() + 3) / 4 * 4, 0);
  return frame(w, h, 0, 0, std::move(d));
}

TRilxFrame RilxPixels(std::uint16_t w, std::uint16_t h, const std::vector<std::pair<std::uint32_t, std::uint8_t>>& px) {
  std::vector<std::uint8_t> d;
  // One 32-bit word per pixel, the index in the low byte and the offset in the upper 24 bits.
  // Offset 5 with index 7 gives 0x507, stored as 07 05 00 00. Offsets from 2^24 up would lose
  // their top bits.
  for (const auto& [at, v] : px) put32(d, at << 8 | v);
  return frame(w, h, 2, std::int32_t(px.size()), std::move(d));
}

// Each entry takes 7 bytes: a 3-byte offset and 4 indices.
TRilxFrame Rilx4Pixel(std::uint16_t w, std::uint16_t h, const std::vector<TRilxBlock>& blocks) {
  return blocks_frame(w, h, 3, blocks, 3, 4);
}

// Each entry takes 18 bytes: 2 for the block's column and row, one byte each, then 16 indices.
TRilxFrame Rilx16Pixel(std::uint16_t w, std::uint16_t h, const std::vector<TRilxBlock>& blocks) {
  return blocks_frame(w, h, 4, blocks, 2, 16);
}

TRilxFrame RilxRect(std::uint16_t w, std::uint16_t h, std::uint16_t x1, std::uint16_t y1, std::uint16_t x2,
                    std::uint16_t y2, std::span<const std::uint8_t> rows) {
  std::vector<std::uint8_t> d;
  for (std::uint16_t v : {x1, y1, x2, y2}) put16(d, v);
  d.insert(d.end(), rows.begin(), rows.end());
  return frame(w, h, 8, 1, std::move(d));
}

TRilxFrame RilxLines(std::uint16_t w, std::uint16_t h, const std::vector<TRilxRun>& runs) {
  std::vector<std::uint8_t> d;
  for (const TRilxRun& r : runs) {
    put16(d, r.row);
    put16(d, r.col);
    put16(d, std::uint32_t(r.indices.size()));
    d.insert(d.end(), r.indices.begin(), r.indices.end());
  }
  return frame(w, h, 9, std::int32_t(runs.size()), std::move(d));
}

// Both pictures must hold at least w * h indices, as no size is checked. Runs never cross a row
// end, because the scan restarts on each row. Equal pictures give a frame with no runs and no
// data.
TRilxFrame RilxDelta(std::uint16_t w, std::uint16_t h, std::span<const std::uint8_t> before,
                     std::span<const std::uint8_t> after) {
  std::vector<TRilxRun> runs;
  for (std::size_t y = 0; y < h; ++y) {
    std::size_t x = 0;
    while (x < w) {
      const std::size_t i = y * w + x;
      if (before[i] == after[i]) {
        ++x;
        continue;
      }
      // A run ends after four unchanged pixels in a row (cheaper than a new entry).
      std::size_t end = x + 1, same = 0;
      while (end < w && same < 4) {
        same = before[y * w + end] == after[y * w + end] ? same + 1 : 0;
        ++end;
      }
      // Takes the unchanged tail off again, also when the row ended before four were seen. With
      // changes at columns 2 and 5 of a 10-pixel row, the two equal pixels between them stay
      // inside, the scan stops at 10 with same = 4, and one run covers columns 2 to 5.
      end -= same;
      runs.push_back({std::uint16_t(y), std::uint16_t(x),
                      std::vector<std::uint8_t>(after.begin() + std::ptrdiff_t(i), after.begin() + std::ptrdiff_t(y * w + end))});
      x = end;
    }
  }
  return RilxLines(w, h, runs);
}

// The index itself holds the colour as rrrgggbb, and each part is stretched so that its top value
// gives 255. QuantizeTo332 packs its bits the same way, so the two must change together.
TRilxPalette RilxPalette332() {
  TRilxPalette p{};
  for (std::size_t i = 0; i < 256; ++i)
    p[i] = {std::uint8_t((i >> 5) * 255 / 7), std::uint8_t((i >> 2 & 7) * 255 / 7), std::uint8_t((i & 3) * 255 / 3)};
  return p;
}

std::vector<std::uint8_t> QuantizeTo332(std::span<const std::uint8_t> rgb) {
  std::vector<std::uint8_t> out(rgb.size() / 3);
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Adding 127 before dividing rounds to the nearest step. Grey 128 gives red and green (896 +
    // 127) / 255 = 4 and blue (384 + 127) / 255 = 2, so the index is 4 << 5 | 4 << 2 | 2 = 146.
    const unsigned r = (rgb[3 * i] * 7 + 127) / 255, g = (rgb[3 * i + 1] * 7 + 127) / 255,
                   b = (rgb[3 * i + 2] * 3 + 127) / 255;
    out[i] = std::uint8_t(r << 5 | g << 2 | b);
  }
  return out;
}

std::vector<std::uint8_t> WriteRilxVideo(const std::vector<std::vector<std::uint8_t>>& rgb_frames, std::uint16_t w,
                                         std::uint16_t h) {
  std::vector<TRilxFrame> frames;
  std::vector<std::uint8_t> before;
  for (const auto& rgb : rgb_frames) {
    std::vector<std::uint8_t> now = QuantizeTo332(rgb);
    // An empty `before` marks the first picture. Deltas compare quantised pictures, so a colour
    // change too small to alter the index writes nothing.
    frames.push_back(before.empty() ? RilxFull(w, h, now) : RilxDelta(w, h, before, now));
    before = std::move(now);
  }
  return WriteRilx(RilxPalette332(), frames);
}

std::vector<std::uint8_t> EncodeGlyphs(std::span<const std::uint8_t> glyphs) {
  std::vector<std::uint8_t> o;
  // The count must fit a byte, so a run of 300 equal glyphs is split into 255 and 45.
  for (std::size_t i = 0; i < glyphs.size();) {
    std::size_t n = 1;
    while (i + n < glyphs.size() && glyphs[i + n] == glyphs[i] && n < 255) ++n;
    // 255 introduces a run, so even a single glyph 255 must be written as 255 1 255. Shorter runs
    // of other glyphs go out plain, since a run entry costs three bytes: 7 7 7 7 7 9 becomes 255 5
    // 7 9.
    if (n >= 4 || glyphs[i] == 255) {
      o.insert(o.end(), {255, std::uint8_t(n), glyphs[i]});
      i += n;
    } else {
      o.push_back(glyphs[i++]);
    }
  }
  return o;
}

std::vector<std::uint8_t> WriteFrm(std::int32_t cols, std::int32_t rows,
                                   const std::vector<std::vector<std::uint8_t>>& frames, std::uint8_t zero) {
  std::vector<std::uint8_t> o;
  // The number of identifier characters that follow.
  o.push_back(6);
  for (int i = 0; i < 6; ++i) o.push_back(std::uint8_t(FRM_HEADER_ID[i]));
  o.push_back(1);
  o.push_back(zero);
  put32(o, std::uint32_t(frames.size()));
  put32(o, std::uint32_t(cols));
  put32(o, std::uint32_t(rows));
  for (const auto& f : frames) {
    const std::vector<std::uint8_t> d = f.empty() ? std::vector<std::uint8_t>{} : EncodeGlyphs(f);
    // The size is that of the coded bytes, not of the grid, and 0 marks an empty frame.
    put32(o, std::uint32_t(d.size()));
    o.insert(o.end(), d.begin(), d.end());
  }
  return o;
}

std::vector<std::uint8_t> WriteFrmOlder(const std::vector<TFrmOldFrame>& frames, std::int32_t trailer) {
  std::vector<std::uint8_t> o;
  put32(o, std::uint32_t(frames.size()));
  for (const TFrmOldFrame& f : frames) {
    // Glyphs marked as coded pass through untouched; coding them again would turn their 255
    // markers into data.
    const std::vector<std::uint8_t> d = f.glyphs.empty() || f.coded ? f.glyphs : EncodeGlyphs(f.glyphs);
    put32(o, std::uint32_t(f.number));
    o.push_back(0);
    put16(o, std::uint16_t(f.cols));
    put16(o, std::uint16_t(f.rows));
    put32(o, std::uint32_t(d.size()));
    o.insert(o.end(), d.begin(), d.end());
    put32(o, 0);
  }
  put32(o, std::uint32_t(trailer));
  return o;
}

std::vector<std::uint8_t> MakeASCIIFontPicture() {
  constexpr int W = 16 * kGlyphW, H = 14 * kGlyphH;
  std::vector<std::uint8_t> bgr(std::size_t(W) * H * 3, 0);
  // Glyph 0 is left out and stays wholly black, the dark end of the ramp.
  for (int i = 1; i < kGlyphs; ++i)
    for (int y = 0; y < kGlyphH; ++y)
      for (int x = 0; x < kGlyphW; ++x) {
        // A fixed hash of the pixel against the glyph's share of lit pixels.
        std::uint32_t v = std::uint32_t(i * 131 + y * 8 + x) * 2654435761u;
        // Brings the high bits down. The low bits of the product depend only on the low bits of
        // the input, and the remainder below leans on them, so without this step the dots would
        // form a visible pattern.
        v ^= v >> 15;
        // Keeps a pixel when its remainder is below i, so glyph 112 of 224 lights about half its
        // pixels.
        if (v % std::uint32_t(kGlyphs) >= std::uint32_t(i)) continue;
        std::uint8_t* p = &bgr[(std::size_t(i / 16 * kGlyphH + y) * W + std::size_t(i % 16 * kGlyphW + x)) * 3];
        p[0] = 90;
        p[1] = 255;
        p[2] = 90;
      }
  return bgr;
}

// Only whole cells are converted: pixels left over at the right and bottom are ignored, and a
// picture smaller than one cell gives an empty grid.
std::vector<std::uint8_t> PictureToGlyphs(std::span<const std::uint8_t> bgr, std::int32_t w, std::int32_t h) {
  const std::int32_t cols = w / kGlyphW, rows = h / kGlyphH;
  std::vector<std::uint8_t> out(std::size_t(std::max(cols, 0)) * std::size_t(std::max(rows, 0)), 0);
  constexpr int kCells = kBrightCols * kBrightRows;
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < cols; ++c) {
      std::array<std::int32_t, kCells> m{};
      for (int y = 0; y < kGlyphH; ++y) {
        const std::size_t row = std::size_t(r * kGlyphH + kGlyphH - 1 - y);  // line 0 is the cell's bottom
        const std::uint8_t* src = &bgr[(row * std::size_t(w) + std::size_t(c * kGlyphW)) * 3];
        // Adds the mean of the three colours to the brightness cell that the pixel falls in,
        // scaling its place in the glyph down to that coarser grid.
        for (int p = 0; p < kGlyphW; ++p)
          m[std::size_t(y * kBrightRows / kGlyphH * kBrightCols + p * kBrightCols / kGlyphW)] +=
              (src[3 * p] + src[3 * p + 1] + src[3 * p + 2]) / 3;
      }
      // Adding 30, half the divisor, rounds to nearest: a sum of 1000 becomes 49030 / 60 = 817.
      for (std::int32_t& v : m) v = (v * 49 + 30) / 60;  // the font's scale
      std::int64_t best = std::numeric_limits<std::int64_t>::max();
      for (int g = 0; g < kGlyphs; ++g) {
        std::int64_t d = 0;
        for (int k = 0; k < kCells; ++k) {
          const std::int64_t e = ASCIIFont.Brightness[std::size_t(g)][std::size_t(k)] - m[std::size_t(k)];
          d += e * e;
        }
        // The strict comparison lets the lowest glyph number win a tie, so equal input gives equal
        // grids.
        if (d < best) {
          best = d;
          out[std::size_t(r * cols + c)] = std::uint8_t(g);
        }
      }
    }
  return out;
}

// The header's columns and rows use the same divisions as PictureToGlyphs; they must agree, or the
// grids would not fit the stated size.
std::vector<std::uint8_t> WriteFrmVideo(const std::vector<std::vector<std::uint8_t>>& bgr_frames, std::int32_t w,
                                        std::int32_t h) {
  std::vector<std::vector<std::uint8_t>> grids;
  for (const auto& bgr : bgr_frames) grids.push_back(PictureToGlyphs(bgr, w, h));
  return WriteFrm(w / kGlyphW, h / kGlyphH, grids);
}

std::vector<std::uint8_t> EncodePNG(std::span<const std::uint8_t> bgr, std::int32_t w, std::int32_t h) {
  png_image image;
  // libpng's simplified interface needs the structure zeroed before the version and picture fields
  // are set.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(w);
  image.height = png_uint_32(h);
  image.format = PNG_FORMAT_BGR;
  png_alloc_size_t size = 0;
  // With no buffer this call only reports the size needed; the second call writes, and `size` then
  // holds the bytes used. A failure in either gives an empty result. The row stride of 0 means
  // rows packed without padding.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, bgr.data(), 0, nullptr)) return {};
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, bgr.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

std::vector<std::uint8_t> WriteWriLines(const std::vector<std::u16string>& lines) {
  // The byte-order mark FF FE matches put16, which stores each UTF-16 unit low byte first. No
  // lines at all still give these two bytes.
  std::vector<std::uint8_t> o{0xFF, 0xFE};
  for (const std::u16string& l : lines) {
    for (char16_t c : l) put16(o, c);
    put16(o, u'\r');
    put16(o, u'\n');
  }
  return o;
}

std::vector<std::uint8_t> WriteSubtitles(const std::vector<TSubtitleItem>& items) {
  std::vector<std::u16string> lines;
  for (const TSubtitleItem& s : items) {
    const std::string head = std::to_string(s.FrameStart) + "," + std::to_string(s.FrameEnd) + ":";
    // The head holds only ASCII, so widening it character by character is valid UTF-16. Frames 10
    // to 25 with the text Hi give "10,25:Hi".
    lines.push_back(std::u16string(head.begin(), head.end()) + s.SubTitle);
  }
  return WriteWriLines(lines);
}

}  // namespace media
