// Font objects and the font manager (module OGL_FontSystem).
//
// PANX measures and draws all text with font objects: a font is named by
// the file it was loaded from and drawn at a scale.  The manager keeps
// every font loaded so far, hands out the same object to every user of a
// name and scale, and makes a scaled copy of a scalable (distance-field)
// font when a new scale is asked for; the copies share the glyph pages
// through the pages' reference count.  The manager owns its fonts: a
// caller of GetFont takes no reference.
//
// Fonts are found by loaders registered by file extension (lower case,
// with its dot; the empty extension for names without one), opened
// through the data-file hook.  The standard loaders (render/font_types.h)
// are registered when the manager is first asked for.
//
// Text is UTF-16; a character is its 16-bit code.  Everything runs on the
// main thread.
#pragma once

#include "foundation/referenceclass.h"

#include <array>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace render {

// Pixels added after every character besides the font's character gap.
extern std::int32_t ExtraSpacing;
// How far a cached font's scale may differ from the one asked for.
constexpr double FontScaleTolerance = 0.0001;

class TOGL_Font_Base : public foundation::TReferenceClass {
 public:
  TOGL_Font_Base();

  // Line height at the current scale: Trunc(StepH x Scale).
  virtual std::uint16_t GetStepH() const;
  // The shading thresholds derived from the scale.
  virtual void AutoGenRange();
  virtual void SetScale(double value) { FScale = value; }
  virtual std::int32_t CharW(std::uint16_t code) const = 0;
  virtual std::int32_t CharH(std::uint16_t code) const = 0;
  virtual std::int32_t TextWidth(std::u16string_view text, std::uint16_t gap) = 0;
  // How many leading characters fit the width (a caret index).
  virtual std::int32_t TextIndex(std::u16string_view text, std::int32_t width, std::uint16_t gap) = 0;
  // Draws at the line's top-left in pixel space (y up); returns the advance.
  virtual std::int32_t DrawChar(std::uint16_t code, float x, float y) = 0;
  // Draws at the line's top-left in window coordinates (y down); returns
  // the width drawn.
  virtual std::int32_t DrawText(std::u16string_view text, float x, float y) = 0;
  // Colour, quad type and, for scalable fonts, the distance thresholds.
  virtual void SetFontShader(float r, float g, float b, float a);
  // A font of the same file at another scale, or nullptr.
  virtual TOGL_Font_Base* GetFontWithScale(double scale);
  virtual void SetTempGap(std::uint16_t gap);
  virtual void RemoveTempGap();

  double Scale() const { return FScale; }
  const std::string& FontName() const { return FFontName; }
  std::uint16_t StepW() const { return FStepW; }
  std::uint16_t StepH() const { return GetStepH(); }
  std::uint16_t StepH_NoScale() const { return FStepH; }
  std::uint16_t CharGap() const { return FCharGap; }
  void SetCharGap(std::uint16_t gap) { FCharGap = gap; }
  bool HasScale() const { return FHasScale; }
  double MinRange() const { return FRange[0]; }
  double MaxRange() const { return FRange[1]; }
  void SetMinRange(double value) { FRange[0] = value; }
  void SetMaxRange(double value) { FRange[1] = value; }
  std::array<float, 3>& AutoCal_Mi() { return FAutoCal_Mi; }
  std::array<float, 2>& AutoCal_Ma() { return FAutoCal_Ma; }

 protected:
  double FScale = 1;
  std::string FFontName;
  std::uint16_t FStepW = 0;
  std::uint16_t FStepH = 0;
  std::uint16_t FCharGap = 0;
  std::uint16_t FLastGap = 0;
  bool FHasScale = false;
  std::array<double, 2> FRange{0, 0};
  std::array<float, 3> FAutoCal_Mi{0.4f, 0.25f, 0.41f};
  std::array<float, 2> FAutoCal_Ma{0.58f, 0.2f};
};

// Builds a font from an opened stream; nullptr when it cannot.
using TOGL_Font_LoadProc = TOGL_Font_Base* (*)(const std::string& file_name, std::istream* stream, double scale);

struct TOGL_Font_Loader {
  std::string EXT;  // lower case, with its dot; empty: names without one
  TOGL_Font_LoadProc LoadProc = nullptr;
};

class TOGL_Font_Manager {
 public:
  TOGL_Font_Manager() = default;
  ~TOGL_Font_Manager();
  TOGL_Font_Manager(const TOGL_Font_Manager&) = delete;
  TOGL_Font_Manager& operator=(const TOGL_Font_Manager&) = delete;

  // The font of a file at a scale, loaded when needed; nullptr when no
  // loader fits the extension or the file is missing.  The manager keeps
  // the font.
  TOGL_Font_Base* GetFont(const std::string& file_name, double scale);
  TOGL_Font_Base* FindFont(const std::string& file_name, double scale);
  const TOGL_Font_Loader* FindLoader(std::string_view extension) const;
  void AddLoader(const TOGL_Font_Loader& loader);
  // Drops the manager's reference of every font, last first.
  void Clear();

  const std::vector<TOGL_Font_Base*>& Fonts() const { return FFonts; }
  const std::vector<TOGL_Font_Loader>& Loaders() const { return FFontLoaders; }

 private:
  std::vector<TOGL_Font_Loader> FFontLoaders;
  std::vector<TOGL_Font_Base*> FFonts;
};

// The extension of a file name as the manager looks it up: from the last
// '.' after the last path separator, lower case; empty without one.
std::string FontFileExtension(std::string_view file_name);

// The one manager, made with the standard loaders on first use.
TOGL_Font_Manager& FontManager();
// Frees the manager and its fonts (shutdown, tests).
void FreeFontManager();

}  // namespace render
