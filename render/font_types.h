// The font classes and their loaders (module OGL_FontTypes).
//
// TOGL_Font_DFF draws a distance-field font (TDistanceFieldFont, holding
// one reference of it): per character the texture cell of its glyph (FCD)
// and its metrics at the current scale (FCDS), both flat tables over the
// 16-bit code space, built when the font is made and the scaled one again
// on a scale change.  A character is drawn as one quad of its linked
// glyph's field; the space only advances.  Glyphs are centred vertically
// in a line of StepH x Scale pixels.
//
// TOGL_Font_BMP is the same class over a KQFONT2 bitmap font: its glyph
// bitmaps are packed into pages of their own (no padding, nearest
// filtering, drawn with the bitmap-font quad type) so that it measures as
// the layer text does (W + 1 a character) and draws each glyph pixel for
// pixel.  It does not scale: every scale gives the same object.
//
// Loaders: ".dff" and ".kqf" are read as distance-field fonts, names
// without an extension as KQFONT2 bitmap fonts.
#pragma once

#include "render/font_files.h"
#include "render/font_system.h"

namespace render {

struct TOGL_Font_DFF_CharData {
  float Tex_X = 0, Tex_Y = 0, Tex_W = 0, Tex_H = 0;  // the cell in page texture units
  bool Render = false;                               // has a glyph to draw
  std::uint32_t TexID = 0;                           // the page's texture
  std::uint8_t Zero = 0;
};

struct TOGL_Font_DFF_CharDataS {
  float X = 0, Y = 0, W = 0, H = 0;  // quad offset and size in pixels at the scale
  std::int32_t CW = 0;               // scaled advance width
  std::int32_t YOff = 0;             // quad offset below the line's top
};

struct TOGL_FontTexInfo {
  std::int32_t X = 0, Y = 0;  // texel position of the cell
  std::int32_t TexIndex = 0;  // page
  std::uint32_t TexID = 0;    // page texture
};

class TOGL_Font_DFF : public TOGL_Font_Base {
 public:
  // Takes over the caller's reference of dff.
  TOGL_Font_DFF(const std::string& font_name, double scale, TDistanceFieldFont* dff);

  void SetScale(double value) override;
  std::int32_t CharW(std::uint16_t code) const override;
  std::int32_t CharH(std::uint16_t code) const override;
  std::int32_t TextWidth(std::u16string_view text, std::uint16_t gap) override;
  std::int32_t TextIndex(std::u16string_view text, std::int32_t width, std::uint16_t gap) override;
  std::int32_t DrawChar(std::uint16_t code, float x, float y) override;
  std::int32_t DrawText(std::u16string_view text, float x, float y) override;
  TOGL_Font_Base* GetFontWithScale(double scale) override;

  TOGL_FontTexInfo GetTextureInfo(std::uint16_t code) const;
  void BuildCharData();
  void BuildCharDataS();

  TDistanceFieldFont* DFF() const { return FDFF; }
  const TOGL_Font_DFF_CharData& CD(std::uint16_t code) const { return FCD[code]; }
  const TOGL_Font_DFF_CharDataS& CDS(std::uint16_t code) const { return FCDS[code]; }

 protected:
  ~TOGL_Font_DFF() override;
  // The glyph record drawn for a character.
  const TDistanceFieldCharacter& glyph(std::uint16_t code) const { return FDFF->GetChar(FDFF->GetChar(code).Link); }

  TDistanceFieldFont* FDFF = nullptr;
  std::vector<TOGL_Font_DFF_CharData> FCD;    // 65536
  std::vector<TOGL_Font_DFF_CharDataS> FCDS;  // 65536
};

class TOGL_Font_BMP : public TOGL_Font_DFF {
 public:
  // Builds the pages from the decoded bitmap font (which stays the caller's).
  TOGL_Font_BMP(const std::string& font_name, double scale, const TKQFont& font);

  void SetScale(double) override {}
  TOGL_Font_Base* GetFontWithScale(double scale) override;
};

// Packs the glyph bitmaps of a KQFONT2 font into pages: cells of the
// largest glyph's size, slots from 1 in code order, each glyph's bottom
// row first.  Glyphs larger than a page get no cell.
TDistanceFieldFont* BitmapFontPages(const TKQFont& font);

TOGL_Font_Base* LoadDFF(const std::string& file_name, std::istream* stream, double scale);
TOGL_Font_Base* LoadKQF(const std::string& file_name, std::istream* stream, double scale);
// ".dff" and ".kqf" to LoadDFF; the empty extension to LoadKQF.
void RegisterFont_DFF(TOGL_Font_Manager& manager);
void RegisterFont_KQF(TOGL_Font_Manager& manager);
TOGL_Font_Loader GetBlackFontLoader();

}  // namespace render
