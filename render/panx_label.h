// The PANX label and the colour-code markup of PANX texts (module PANX_Label).
//
// A label holds a text of several lines.  Setting the text normalises its
// line breaks, cuts it into lines, takes the colour codes out of every line
// and keeps them as a colour run string beside it, applies the text case and
// wraps the lines to the width; every frame then draws from those stored
// lines, so markup is parsed once per text.
//
// Markup: '#', a capital 'C' and six characters, either hexadecimal digits
// BBGGRR or "-00001" for the element's default text colour ("#C0000FF" is
// red).  Anything else that starts with '#' is plain text, and a code never
// spans lines.
//
// Colour run string: 5-byte records that follow the characters of a line in
// order, drawn by the element base (DrawColouredText):
//
//   byte 0   count, 1..255 characters
//   byte 1   red      } 0..255
//   byte 2   green    }
//   byte 3   blue     }
//   byte 4   kind: 0 the colour above, 1 the default text colour (rgb 0)
//
// An empty run string draws the line in the default colour, and so do the
// characters past the last record.
//
// Sizes.  A label without word wrap is one line high while its height
// follows the font (FAutoHeight, cleared by SetHeight); auto size only ever
// widens it.  A wrapped label with auto size and FMaxAutoWidth > 0 grows to
// its widest line up to that width and takes the height of its wrapped
// lines.  One overlong line can scroll as a marquee (FScrollText), stepping
// a pixel each 0.1 s of frame time with pauses at both ends.
//
// TPANX_LabelCells is a label that draws nothing of its own.
#pragma once

#include "render/panx_element.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace render {

enum TPANX_AlignV : std::uint8_t { avTop = 0, avMiddle = 1, avBottom = 2 };
enum TPANX_TextCase : std::uint8_t { tcNormal = 0, tcLower = 1, tcUpper = 2, tcTitle = 3 };

class TPANX_Label : public TPANX_Element {
 public:
  explicit TPANX_Label(TPANX_Element* parent = nullptr, bool special = false);

  std::int32_t ElementType() const override { return TYPE_LABEL; }

  void DoResize() override;
  void DoDraw() override;
  void SetHeight(double value) override;
  void SetWrap(bool value) override;
  bool SetProperty(std::int32_t prop, const TPANX_PropArgs& args) override;
  bool GetProperty(std::int32_t prop, const TPANX_PropArgs& args, TPANX_LuaValue& result) override;
  void DoAutoSizeCheck(bool force) override;

  // Replaces the whole text; the edit and the text box override it.
  virtual void SetText(const std::u16string& value);
  // Appends a line: SetText(GetText + CR + value), or SetText(value).
  virtual void AddText(const std::u16string& value);

  // Every line with its codes, joined by CR.
  std::u16string GetText() const;
  // The same without line ignore_line (-1: none); each line but the last
  // is followed by a CR.
  std::u16string GetTextIgnore(std::int32_t ignore_line) const;
  // One line with its codes (line within FTexts).
  std::u16string GetColouredText(std::int32_t line) const;
  std::int32_t GetLineCount() const { return std::int32_t(FTexts.size()); }
  // Appends a line as it is, without markup processing.
  void AddLine(const std::u16string& line);
  void DeleteLine(std::int32_t index);
  void SetTC(TPANX_TextCase value);
  void SetScrollText(bool value);
  // The height of c lines: c x StepH (20 without a font) + 2 x FPadding.
  std::int32_t GetMaxSize(std::int32_t c);

  // Steps of SetText and wrapping.
  void ProcessColour();
  void DoTextCase();
  void MakeWrap();
  void AddWrapText(const std::u16string& value, const std::string& format);

  // The marquee offset of this frame (advances the marquee by the frame time).
  std::int32_t MarqueeOffset();

  std::vector<std::u16string> FTexts{u"Untitled"};
  std::vector<std::string> FFormat{std::string()};
  std::vector<std::u16string> FWText;
  std::vector<std::string> FWFormat;
  TPANX_AlignH FTA = ahLeft;
  TPANX_AlignV FTAV = avMiddle;
  TPANX_TextCase FTC = tcNormal;
  bool FNeedsWrap = false;
  bool FAutoHeight = true;
  bool FScrollText = false;
  std::int32_t FScrollTextPos = 0;
  double FScrollTextTime = 0;
  std::uint8_t FScrollTextWay = 1;
  std::int32_t FPadding = 0;
  bool FNoHighlight = false;
  std::int32_t FMaxAutoWidth = 0;
  bool FAutoSizeCheck = false;
  bool FColourFlows = false;
  bool FTopDown = true;
  std::int32_t FDownPixels = 0;
};

struct TCELLRGB {
  float R = 0, G = 0, B = 0;
};

class TPANX_LabelCells : public TPANX_Label {
 public:
  using TPANX_Label::TPANX_Label;
  std::int32_t ElementType() const override { return TYPE_LABELCELLS; }
  void DoDraw() override {}

  std::int32_t FCellWidth = 0, FCellHeight = 0, FCellCount = 0;
  std::vector<TCELLRGB> FCellBackCol, FCellFontCol;
};

// ---- Free functions of the module ----

// Appends a record: col -1 a default-colour record, else red = col & 255,
// green = (col >> 8) & 255, blue = (col >> 16) & 255.
void AddColour(std::string& format, std::int32_t col, std::int32_t count);
// The six characters of a code as a colour: -1 for "-00001", else hex BBGGRR.
std::int32_t GetColour(std::u16string_view c);
// "-00001", or hexadecimal digits only.
bool ValidColourCode(std::u16string_view s);
// Takes the records for length characters off the front of format.
std::string MakeFormat(std::string& format, std::int32_t length);
// R' + G' x 256 + B' x 65536, each X' = Trunc(X x 255).
std::int32_t RGB_Single(float r, float g, float b);
std::u16string TextCaseTitle(std::u16string value);
std::u16string DoTheTextCase(TPANX_TextCase c, std::u16string text);
// Wide-character case of the platform (basic Latin, Latin-1, Latin
// Extended-A, Greek and Cyrillic).
std::u16string WideUpperCase(std::u16string s);
std::u16string WideLowerCase(std::u16string s);

enum TReplaceFlag : std::uint8_t { rfReplaceAll = 1, rfIgnoreCase = 2 };
std::u16string WideStringReplace(const std::u16string& s, const std::u16string& old_pattern,
                                 const std::u16string& new_pattern, std::uint8_t flags);

}  // namespace render
