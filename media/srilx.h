// Rilx palette videos (.rlx; modules SRilx and U_rilx_asm).
//
// Every frame changes one 8-bit picture (a palette index a pixel, top row
// first) from the last drawn frame on; the palette turns it into the 24-bit
// picture of the player (blue, green, red, bottom row first).
//
// File (integers little-endian):
//
//   0     4      frame count N
//   4     1024   palette, 256 x {red, green, blue, unused}
//   1028  ...    N frame blocks
//   end   4      trailer 12345678
//
// Frame block:
//
//   0   4   L, the bytes after this field; the next block starts there + L
//   4   4   (unused)
//   8   2   Width     (the first frame's Width x Height is the picture)
//   10  2   Height
//   12  2   Mode
//   14  2   (unused)
//   16  4   RawDiffCount, entries of the modes below
//   20  4   Size, data bytes
//   24  Size data; the rest of L is skipped
//
// Modes (P the picture, W the frame's Width as row pitch, offsets from the
// top-left pixel row by row):
//
//   0  full      the first Size div 4 x 4 bytes copied to P
//   2  pixels    entries of 4 bytes, v: P[v >> 8] := v and 255
//   3  2 x 2     entries of 7 bytes: offset (24 bits), a b c d at o, o+1, o+W, o+W+1
//   4  4 x 4     entries of 18 bytes: block column x, block row y (1 byte each),
//                16 indices a row of four at a time; top-left 4x + 4(y W mod 65536)
//   8  rect      x1 y1 x2 y2 (16 bits), rows y1 .. y2-1 (at least y1) of x2-x1 bytes
//   9  lines     entries: row, column, n (16 bits each), n indices
//
// Another mode, or RawDiffCount <= 0 in a mode other than 0, changes nothing.
// A mod's file may point anywhere: an entry that would write outside the
// picture is skipped, runs of modes 8 and 9 are cut at the row's end and
// at the picture, and nothing is read past a frame's Size.  A block that
// runs past the file, a picture side of 0 or above kMaxFrameVideoSide, or a
// trailer other than 12345678 leaves the video not ready.
#pragma once

#include "media/sbrennvideo.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace media {

inline constexpr std::int32_t kRilxTrailer = 12345678;

struct TRilxFrame {
  std::uint16_t Width = 0, Height = 0, Mode = 0;
  std::int32_t RawDiffCount = 0;
  std::int32_t Size = 0;
  std::vector<std::uint8_t> Data;
};

class TRilx : public TBrennVideo {
 public:
  // Reads the whole file; `file_name` names it in faults.
  TRilx(std::span<const std::uint8_t> file, const std::string& file_name);

  void DrawFrame(std::int32_t frame) override;
  const std::uint8_t* GetRGB() const override { return FFBuffer24.empty() ? nullptr : FFBuffer24.data(); }
  std::int32_t FrameCount() const override { return std::int32_t(FFrames.size()); }

  const std::vector<TRilxFrame>& Frames() const { return FFrames; }
  // The 8-bit picture, top row first (empty while not ready).
  const std::vector<std::uint8_t>& Picture8() const { return FFBuffer8; }

 private:
  void Read(std::span<const std::uint8_t> file, const std::string& file_name);
  void Convert();

  std::array<std::array<std::uint8_t, 3>, 256> FPalette{};  // blue, green, red
  std::vector<std::uint8_t> FFBuffer8;
  std::vector<std::uint8_t> FFBuffer24;
  std::vector<TRilxFrame> FFrames;
};

// Applies one frame to the 8-bit picture of width x height (the mode table
// above, checked against the picture).
void ApplyRilxFrame(const TRilxFrame& f, std::span<std::uint8_t> picture, std::int32_t width,
                    std::int32_t height);

}  // namespace media
