// Text-art frame videos (.frm; module SASCII).
//
// A frame is a grid of glyph numbers drawn with one 8 x 15-pixel font into
// a 24-bit picture (blue, green, red, bottom row first), optionally at
// double resolution with blended in-between glyphs, and given a green glow.
//
// Current layout (integers little-endian):
//
//   0   7   length byte 6, "0SFRM0"
//   7   1   version (any)
//   8   1   Zero: must be 0, else the file is not ready
//   9   4   Count, frames
//   13  4   Width in characters
//   17  4   Height in characters
//   21  ... Count x {size S (4), S bytes of coded glyphs}; S = 0 an empty frame
//
// Older layout (no identifier; read from offset 0):
//
//   4   frame count N
//   N x {frame number (4, ascending; a gap inserts empty frames), 1 skipped,
//        Width (2, signed), Height (2, signed), Size (4), Size bytes, 4 skipped}
//   4   trailer 5678
//
// Coded glyphs: Width x Height bytes row by row, top row first; 255 n c is a
// run of n copies of c.  Glyph 0 is background, 1 .. 223 select glyphs
// (code = glyph + 32).
//
// Font (interface\PANX\ascii.png): 16 cells of 8 x 15 a row, glyph i in
// column i mod 16, row i div 16.  Each glyph's 7 x 14 brightness matrix
// picks the blend of two glyphs (the code closest to their half-and-half
// mix); the table is read from interface\PANX\ascii.bright when present
// (first code major) or computed.
//
// Double resolution: the frame's glyphs go to the even rows and columns of
// a 2W x 2H grid; odd columns of even rows blend their left and right
// neighbours, odd rows blend the glyphs above and below; the last odd
// column and the last odd row copy their left (upper) neighbour.
//
// Glow: the green plane blurred by three box blurs (radii 4, 4, 5 for
// sigma 5) is added to max(0, green - 60); only for pictures of at most
// 640 x 480.
//
// A mod's file is checked: a frame's grid is clipped to the picture, a run
// or row past the frame's Size ends the frame (the rest is background),
// glyph numbers past the font draw nothing, and a frame that runs past the
// end of the file makes the video not ready.
#pragma once

#include "media/sbrennvideo.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace media {

inline constexpr char FRM_HEADER_ID[] = "0SFRM0";
inline constexpr std::int32_t kFrmOldTrailer = 5678;
inline constexpr int kGlyphW = 8, kGlyphH = 15, kGlyphs = 224;
inline constexpr int kBrightCols = 7, kBrightRows = 14;
// Cells of ascii.bright that are read (the table has 224 x 224).
inline constexpr std::size_t kBrightFileCells = 49729;

// Module state: one font for every decoder.
struct TASCIIFontState {
  // Glyph pictures, 15 lines of 8 pixels (blue, green, red), bottom line first.
  std::array<std::array<std::uint8_t, kGlyphW * kGlyphH * 3>, kGlyphs> Font{};
  // Brightness matrices, [row from the bottom][column].
  std::array<std::array<std::int32_t, kBrightCols * kBrightRows>, kGlyphs> Brightness{};
  // Blend table: the code best showing codes (32 + a, 32 + b) overlaid.
  std::vector<std::uint8_t> BT = std::vector<std::uint8_t>(kGlyphs * kGlyphs, 0);
  bool Loaded = false;
};
extern TASCIIFontState ASCIIFont;

// Reads the font from the archive layers once (nothing when loaded or when
// ascii.png is missing or damaged; the fault is logged).
void LoadASCIIFont();
// Takes the font from a 24-bit picture (blue, green, red, top row first,
// at least 128 x 210) and the blend table from `bright` (computed when
// null).  False when the picture is too small.
bool SetASCIIFont(std::span<const std::uint8_t> bgr, std::int32_t width, std::int32_t height,
                  const std::vector<std::uint8_t>* bright);
// Computes the blend table from the brightness matrices.
void MakeASCIIBrightnessTable();
// Forgets the font (tests).
void ResetASCIIFont();

// Box radii of the three-box approximation of a Gaussian of deviation sigma.
std::array<int, 3> GlowBoxRadii(double sigma);
// The green glow on a 24-bit picture of w x h pixels.
void AddGlow(std::span<std::uint8_t> picture, std::int32_t w, std::int32_t h, double sigma);

struct TASCII_Frame {
  std::int16_t Width = 0, Height = 0;  // characters
  std::int32_t Size = 0;
  std::vector<std::uint8_t> Data;
};

class TASCII : public TBrennVideo {
 public:
  // Reads the whole file (loading the font first); `doubled` draws at
  // double resolution.  `file_name` names the file in faults.
  TASCII(std::span<const std::uint8_t> file, const std::string& file_name, bool doubled = false);

  void DrawFrame(std::int32_t frame) override;
  const std::uint8_t* GetRGB() const override { return FFrameBuf.empty() ? nullptr : FFrameBuf.data(); }
  bool Idle(double frame_time) override;
  std::int32_t FrameCount() const override { return std::int32_t(FFrames.size()); }

  // Writes every frame as folder/outputNNNN.png (24-bit, top row first),
  // glowing with `glow`; the number written.  Raises "Cannot write <file>".
  std::int32_t DoExport(const std::string& folder, bool glow);

  bool Doubled() const { return FDouble; }
  // nullptr for an empty frame.
  const std::vector<std::unique_ptr<TASCII_Frame>>& Frames() const { return FFrames; }
  // The glyph grid the frame draws (after doubling), row by row, top first.
  std::vector<std::uint8_t> GlyphGrid(std::int32_t frame, std::int32_t& cols, std::int32_t& rows) const;

 private:
  void ReadCurrent(std::span<const std::uint8_t> file, const std::string& file_name);
  void ReadOlder(std::span<const std::uint8_t> file, const std::string& file_name);

  bool FDouble = false;
  std::vector<std::uint8_t> FFrameBuf;
  std::vector<std::unique_ptr<TASCII_Frame>> FFrames;
};

}  // namespace media
