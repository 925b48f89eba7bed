// Writers of the two font file formats (layouts in render/font_files.h),
// used by the font generator and the tests.  Each writes every version the
// readers accept: DFF versions 1 to 3 and KQFONT2 compressed or plain.
#pragma once

#include <cstdint>
#include <vector>

namespace render {

struct DFFGlyphRecord {
  std::uint16_t Code = 0;
  std::uint16_t Link = 0;  // = Code: Index, CW and CH are written
  std::uint16_t Index = 0, CW = 0, CH = 0;
};

struct DFFFileData {
  std::uint8_t Version = 3;
  std::uint16_t MaxW = 0, MaxH = 0;
  std::int32_t Padding = 8;
  std::uint16_t Row = 0, Col = 0;
  std::vector<std::vector<std::uint8_t>> Pages;  // 512 x 512 texels each
  std::vector<DFFGlyphRecord> Records;
  bool HasScale = true;          // versions 2 and 3
  std::uint16_t SpaceWidth = 0;  // version 3
};

struct KQFGlyphRecord {
  std::uint16_t ID = 0, W = 0, H = 0;
  std::uint16_t Link = 0;            // = ID with W > 0: Pixels are written
  std::vector<std::uint8_t> Pixels;  // W x H, rows top first
};

struct KQFFileData {
  bool Compressed = true;  // "KQFONT2"; false: the plain layout
  std::uint16_t MaxW = 0, MaxH = 0;
  std::vector<KQFGlyphRecord> Records;
};

std::vector<std::uint8_t> WriteDFF(const DFFFileData& font);
std::vector<std::uint8_t> WriteKQFont(const KQFFileData& font);

}  // namespace render
