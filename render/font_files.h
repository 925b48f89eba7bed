// The two font file formats (modules SKQFont and SDistanceFieldFont).
//
// A KQFONT2 bitmap font holds one byte per pixel glyph bitmaps (non-zero is
// ink), each zlib-compressed, or stored plain in the older layout.  A DFF
// distance-field font holds 512x512 one-byte pages of glyph distance fields,
// each zlib-compressed, and a table of glyph cells; its pages become OpenGL
// textures.  Both address glyphs by their 16-bit character code and let a
// character use the glyph of another (a link).  All values little-endian.
//
// KQFONT2:
//
//   offset size  content
//   0      7     "KQFONT2" (compressed glyphs); other bytes: the plain layout
//   7      57    not read
//   64     2     Count of glyph records
//   66     2     MaxW
//   68     2     MaxH
//   70     ...   Count records: ID, W, H, Link (2 bytes each); when
//                Link = ID and W > 0 the pixels follow, W x H bytes in rows
//                of W: compressed as a 4-byte size C and C bytes of zlib
//                data, or plain
//
// DFF:
//
//   size  content
//   3     "DFF"; other bytes: an empty font
//   1     version 1, 2 or 3; other values: an empty font
//   2     Count of character records
//   2,2   MaxW, MaxH: cell size in texels (the nominal character size)
//   4     Padding: distance-field margin in texels (signed)
//   2,2   Row (cells across a page), Col (cell rows down a page)
//   2     PageCount
//   ...   PageCount pages: a 4-byte size C and C bytes of zlib data that
//         inflate to 512 x 512 texels, row 0 first
//   ...   Count records: code, Link (2 bytes each); when Link = code also
//         Index (cell slot), CW, CH (2 bytes each)
//   1     versions 2 and 3: HasScale (0 false)
//   2     version 3: the space width (CW of character 32)
//
// Slot s lies on page s / (Row x Col); with i = s % (Row x Col) its cell
// starts at texel column (i % Row) x MaxW and row (i / Row) x MaxH, and the
// glyph's field covers CW + 2 Padding by CH + 2 Padding texels from there,
// the glyph's bottom line in the cell's first row.
//
// Counts and sizes are checked against the stream: a record, page or
// compressed block that runs past the end, a block that does not inflate to
// its expected size, a glyph with a width but no height, cells that do not
// fit a page, or a glyph field that leaves its page is refused with an
// EFontError naming the fault.
#pragma once

#include "foundation/referenceclass.h"

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <vector>

namespace render {

class EFontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

constexpr std::int32_t DFFPageSize = 512;
constexpr std::size_t DFFPageBytes = 512 * 512;

// ---- KQFONT2 bitmap fonts ---------------------------------------------------------------

struct TKQFontChar {
  std::uint16_t W = 0, H = 0;  // glyph size in pixels
  std::uint16_t Link = 0;      // character whose pixels this one uses
  std::vector<std::uint8_t> Data;  // W x H bytes, empty without pixels
  std::uint32_t CRC = 0;
};

class TKQFont {
 public:
  TKQFont();
  // Reads a KQFONT2 or older plain font; without load_char_data only the
  // sizes and links are read and the pixels skipped.
  void LoadFromStream(std::istream& stream, bool load_char_data);

  const TKQFontChar& Chars(std::uint16_t code) const { return FChars[code]; }
  std::uint16_t MaxW() const { return FMaxW; }
  std::uint16_t MaxH() const { return FMaxH; }
  // Whether the last read file had the "KQFONT2" magic.
  bool Compressed() const { return FCompressed; }

 private:
  std::vector<TKQFontChar> FChars;  // 65536
  std::uint16_t FMaxW = 0, FMaxH = 0;
  bool FCompressed = false;
};

// Reads one compressed glyph's pixels (a 4-byte size and zlib data that
// inflate to W x H bytes) into font_char, or skips them.
void ReadCompressedChar(std::istream& stream, TKQFontChar& font_char, bool load_char_data);

// Reads a 4-byte compressed size and that many bytes and inflates them to
// exactly expected_size bytes.
std::vector<std::uint8_t> UnCompressData(std::istream& stream, std::size_t expected_size);

// ---- DFF distance-field fonts -----------------------------------------------------------

struct TDistanceFieldCharacter {
  std::uint16_t Link = 0;  // the character drawn for this one; 0: absent
  std::uint16_t CW = 0, CH = 0;  // glyph size without padding
  std::uint16_t Index = 0;       // cell slot
};

class TDistanceFieldFont : public foundation::TReferenceClass {
 public:
  TDistanceFieldFont();
  // Reads a DFF font; a wrong magic or version leaves the font empty.
  void LoadFromStream(std::istream& stream);
  // One texture a page (linear filtering unless SetNearest, one channel).
  void CreateOGLTextures();

  const TDistanceFieldCharacter& GetChar(std::uint16_t code) const { return FCharacters[code]; }
  TDistanceFieldCharacter& Char(std::uint16_t code) { return FCharacters[code]; }
  // The texture of a page, 0 before CreateOGLTextures or past the pages.
  std::uint32_t GetTexID(std::int32_t page) const;
  const std::vector<std::uint8_t>& PageData(std::int32_t page) const { return FData[static_cast<size_t>(page)]; }

  std::uint16_t DCount() const { return FDCount; }
  std::int32_t Padding() const { return FDistanceField_Padding; }
  std::uint16_t MaxW() const { return FMaxW; }
  std::uint16_t MaxH() const { return FMaxH; }
  std::uint16_t Rows() const { return FRow; }
  std::uint16_t Cols() const { return FCol; }
  std::uint16_t CharPerTex() const { return FCharPerTex; }
  bool HasScale() const { return FHasScale; }
  std::uint8_t Version() const { return FVersion; }

  // Used by the bitmap fonts, which build their pages from glyph bitmaps.
  void SetLayout(std::uint16_t max_w, std::uint16_t max_h, std::int32_t padding, std::uint16_t row,
                 std::uint16_t col, bool has_scale);
  void AddPage(std::vector<std::uint8_t> page);
  void SetNearest(bool value) { FNearest = value; }

 protected:
  ~TDistanceFieldFont() override;

 private:
  void clear();
  void check_cells() const;

  std::vector<std::uint32_t> FTexIDs;
  std::vector<std::vector<std::uint8_t>> FData;
  std::uint16_t FDCount = 0;
  std::vector<TDistanceFieldCharacter> FCharacters;  // 65536
  std::int32_t FDistanceField_Padding = 8;
  std::uint16_t FMaxW = 0, FMaxH = 0;
  std::uint16_t FRow = 0, FCol = 0, FCharPerTex = 0;
  bool FHasScale = true;
  bool FNearest = false;
  std::uint8_t FVersion = 0;
};

}  // namespace render
