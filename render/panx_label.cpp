/*
 * Stores a label's text as lines with colour runs, then wraps, sizes, scrolls and draws it.
 * SetText splits the text, takes the colour codes out into FFormat, applies the text case and
 * wraps into FWText and FWFormat. DoDraw finishes what had to wait, such as wrapping without a
 * font or after a resize, and then draws the wrapped or the plain lines. A line and its format
 * string share an index, and the run counts refer to characters after the codes are gone.
 */
#include "render/panx_label.h"

#include "render/font_system.h"
#include "render/panx_canvas.h"
#include "render/panx_props.h"
#include "render/panx_scissor.h"

#include <algorithm>
#include <cmath>

namespace render {

// ---- Free functions ---------------------------------------------------------------------------------

void AddColour(std::string& format, std::int32_t col, std::int32_t count) {
  // A run is five bytes: the character count, the three colour bytes from low to high, and a flag
  // that is 1 for "no colour". The count is cut to a byte, so callers must split runs longer than
  // 255.
  format += char(std::uint8_t(count));
  if (col == -1) {
    format.append(3, '\0');
    format += char(1);
    return;
  }
  format += char(std::uint8_t(col & 255));
  format += char(std::uint8_t((col >> 8) & 255));
  format += char(std::uint8_t((col >> 16) & 255));
  format += char(0);
}

bool ValidColourCode(std::u16string_view s) {
  // The six-character code for "no colour". Length is not checked here; ProcessColour passes
  // exactly six characters.
  if (s == u"-00001") return true;
  for (char16_t c : s)
    if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'))) return false;
  return true;
}

// Expects text that ValidColourCode accepted. The red byte is the lowest, as in RGB_Single, so
// "0000FF" gives 255, pure red.
std::int32_t GetColour(std::u16string_view c) {
  if (!c.empty() && c[0] == u'-') return -1;
  std::int32_t v = 0;
  for (char16_t ch : c) {
    const std::int32_t d = ch <= u'9' ? ch - u'0' : ch <= u'F' ? ch - u'A' + 10 : ch - u'a' + 10;
    v = v * 16 + d;
  }
  return v;
}

// Cuts the runs for the next length characters off the front of format, which is changed, so
// successive calls walk along a line. A run of 10 asked for 4 returns a run of 4 and leaves one of
// 6 in the same colour.
std::string MakeFormat(std::string& format, std::int32_t length) {
  std::string result;
  if (format.empty()) return result;
  while (length > 0 && format.size() >= 5) {
    std::string rec = format.substr(0, 5);
    format.erase(0, 5);
    const std::int32_t count = std::uint8_t(rec[0]);
    if (count > length) {
      std::string rest = rec;
      rest[0] = char(std::uint8_t(count - length));
      format.insert(0, rest);
      rec[0] = char(std::uint8_t(length));
    }
    result += rec;
    length -= std::min(count, length);
    if (count == 0) break;  // a damaged record covers nothing
  }
  return result;
}

std::int32_t RGB_Single(float r, float g, float b) {
  // Cuts towards zero: 0.5 gives 127. Values are expected in 0..1, as a larger one would spill
  // into the next byte.
  const auto c = [](float x) { return std::int32_t(std::trunc(x * 255)); };
  return c(r) + c(g) * 256 + c(b) * 65536;
}

namespace {

// Covers Latin, Greek and Cyrillic letters by range. Each unit maps to exactly one unit, so text
// never changes length. The colour runs and WideStringReplace depend on that; U+00DF, which has no
// single capital here, stays as it is.
char16_t upper(char16_t c) {
  if (c >= u'a' && c <= u'z') return char16_t(c - 32);
  if (c < 0x80) return c;
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return char16_t(c - 32);
  if (c == 0xFF) return 0x178;
  if (c == 0xB5) return 0x39C;
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x131) return u'I';
    if (c == 0x17F) return u'S';
    // In these two stretches the capital has the odd code, elsewhere in the block the even one:
    // 0x13A goes to 0x139, but 0x101 goes to 0x100.
    const bool odd_pairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (odd_pairs) return (c % 2 == 0) ? char16_t(c - 1) : c;
    if (c == 0x130 || c == 0x138 || c == 0x149 || c == 0x178) return c;
    return (c % 2 == 1) ? char16_t(c - 1) : c;
  }
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return char16_t(c - 32);
  // Final sigma shares its capital with the ordinary one, so lower() cannot bring it back and
  // gives 0x3C3.
  if (c == 0x3C2) return 0x3A3;
  if (c >= 0x430 && c <= 0x44F) return char16_t(c - 32);
  if (c >= 0x450 && c <= 0x45F) return char16_t(c - 80);
  return c;
}

char16_t lower(char16_t c) {
  if (c >= u'A' && c <= u'Z') return char16_t(c + 32);
  if (c < 0x80) return c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return char16_t(c + 32);
  if (c == 0x178) return 0xFF;
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x130) return u'i';
    const bool odd_pairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (odd_pairs) return (c % 2 == 1) ? char16_t(c + 1) : c;
    if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    return (c % 2 == 0) ? char16_t(c + 1) : c;
  }
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return char16_t(c + 32);
  if (c >= 0x410 && c <= 0x42F) return char16_t(c + 32);
  if (c >= 0x400 && c <= 0x40F) return char16_t(c + 80);
  return c;
}

}  // namespace

std::u16string WideUpperCase(std::u16string s) {
  for (char16_t& c : s) c = upper(c);
  return s;
}

std::u16string WideLowerCase(std::u16string s) {
  for (char16_t& c : s) c = lower(c);
  return s;
}

std::u16string TextCaseTitle(std::u16string value) {
  value = WideLowerCase(std::move(value));
  // Only a space starts a new word; a letter after a hyphen or an apostrophe stays small.
  for (std::size_t i = 1; i < value.size(); ++i)
    if (value[i - 1] == u' ') value[i] = upper(value[i]);
  if (!value.empty()) value[0] = upper(value[0]);
  return value;
}

std::u16string DoTheTextCase(TPANX_TextCase c, std::u16string text) {
  switch (c) {
    case tcLower: return WideLowerCase(std::move(text));
    case tcUpper: return WideUpperCase(std::move(text));
    case tcTitle: return TextCaseTitle(std::move(text));
    default: return text;
  }
}

std::u16string WideStringReplace(const std::u16string& s, const std::u16string& old_pattern,
                                 const std::u16string& new_pattern, std::uint8_t flags) {
  // An empty pattern would match at the same place for ever.
  if (old_pattern.empty()) return s;
  const bool ignore = flags & rfIgnoreCase;
  // The search runs on upper-case copies, but the output is cut from s. Positions agree because
  // the case mapping keeps the length.
  const std::u16string hay = ignore ? WideUpperCase(s) : s;
  const std::u16string pat = ignore ? WideUpperCase(old_pattern) : old_pattern;
  std::u16string out;
  std::size_t pos = 0;
  for (std::size_t hit; (hit = hay.find(pat, pos)) != std::u16string::npos;) {
    out.append(s, pos, hit - pos).append(new_pattern);
    // Continues behind the match in the source, so inserted text is not searched again.
    pos = hit + pat.size();
    if (!(flags & rfReplaceAll)) break;
  }
  out.append(s, pos, std::u16string::npos);
  return out;
}

// ---- The label --------------------------------------------------------------------------------------

TPANX_Label::TPANX_Label(TPANX_Element* parent, bool special) : TPANX_Element(parent, special) { FColour.A = 0; }

void TPANX_Label::SetText(const std::u16string& value) {
  // Setting the same single plain line again keeps a running scroll where it is; any other text
  // starts it from 0.
  if (!FScrollText)
    FScrollTextPos = 0;
  else if (FTexts.empty() || value != FTexts[0])
    FScrollTextPos = 0;
  FTexts.clear();
  FFormat.clear();

  std::u16string s = value;
  // Both orders of a line break pair become one '\r'. Joining can bring a new pair together, so it
  // repeats until none is left: "\r\n\n" becomes "\r\n" and then "\r".
  while (s.find(u"\r\n") != std::u16string::npos || s.find(u"\n\r") != std::u16string::npos) {
    s = WideStringReplace(s, u"\r\n", u"\r", rfReplaceAll);
    s = WideStringReplace(s, u"\n\r", u"\r", rfReplaceAll);
  }
  std::replace(s.begin(), s.end(), u'\n', u'\r');

  std::size_t start = 0;
  for (std::size_t cr; (cr = s.find(u'\r', start)) != std::u16string::npos; start = cr + 1)
    AddLine(s.substr(start, cr - start));
  // A break at the very end adds no empty line, and an empty text gives no lines at all.
  if (start < s.size()) AddLine(s.substr(start));

  // The order matters. Codes must go before the case changes, since lower case would turn "#C"
  // into something ProcessColour does not recognise, and wrapping needs the final characters and
  // runs.
  ProcessColour();
  DoTextCase();
  MakeWrap();
  FAutoSizeCheck = true;
}

void TPANX_Label::AddText(const std::u16string& value) {
  // GetText writes the colour codes back in, so the old lines keep their colours when SetText
  // parses the joined text.
  const std::u16string now = GetText();
  if (!now.empty())
    SetText(now + u"\r" + value);
  else
    SetText(value);
}

void TPANX_Label::AddLine(const std::u16string& line) {
  FTexts.push_back(line);
  // Adds an empty format with the line, so both lists keep the same length.
  FFormat.emplace_back();
}

std::u16string TPANX_Label::GetColouredText(std::int32_t line) const {
  if (line < 0 || std::size_t(line) >= FTexts.size()) return {};
  std::u16string chars = FTexts[std::size_t(line)];
  std::string runs = std::size_t(line) < FFormat.size() ? FFormat[std::size_t(line)] : std::string();
  std::u16string out;
  static const char16_t hex[] = u"0123456789ABCDEF";
  while (!chars.empty() && runs.size() >= 5) {
    const std::size_t count = std::min<std::size_t>(std::uint8_t(runs[0]), chars.size());
    // Runs flagged as having no colour are written without a code.
    if (runs[4] == 0) {
      out += u"#C";
      // Highest byte first, the order GetColour reads: red 255 becomes "#C0000FF".
      for (int i = 3; i >= 1; --i) {  // BBGGRR
        const std::uint8_t b = std::uint8_t(runs[std::size_t(i)]);
        out += hex[b >> 4];
        out += hex[b & 15];
      }
    }
    out.append(chars, 0, count);
    chars.erase(0, count);
    runs.erase(0, 5);
    if (count == 0) break;
  }
  // Characters beyond the last run are kept, without a code.
  out += chars;
  return out;
}

std::u16string TPANX_Label::GetText() const { return GetTextIgnore(-1); }

std::u16string TPANX_Label::GetTextIgnore(std::int32_t ignore_line) const {
  std::u16string out;
  for (std::size_t i = 0; i < FTexts.size(); ++i) {
    // With -1 no line matches and the whole text is returned. Leaving out the last line leaves a
    // '\r' at the end, which SetText drops again; DeleteLine relies on that.
    if (std::int32_t(i) == ignore_line) continue;
    out += GetColouredText(std::int32_t(i));
    if (i + 1 < FTexts.size()) out += u'\r';
  }
  return out;
}

void TPANX_Label::DeleteLine(std::int32_t index) { SetText(GetTextIgnore(index)); }

void TPANX_Label::ProcessColour() {
  // Removes the codes from FTexts and records them as runs: "ab#C0000FFcd" becomes "abcd" with a
  // run of 2 without colour and a run of 2 in red.
  FFormat.assign(FTexts.size(), std::string());
  // Stays set across lines. Until a first code takes effect no runs are recorded, so plain text
  // keeps empty formats.
  bool colour_set = false;
  std::int32_t carried = -1;
  for (std::size_t line = 0; line < FTexts.size(); ++line) {
    std::u16string& s = FTexts[line];
    std::string& f = FFormat[line];
    // With FColourFlows a line starts in the colour the previous one ended with, else without a
    // colour.
    std::int32_t current = FColourFlows ? carried : -1;
    std::int32_t run = 0;
    std::size_t x = 0;
    while (x < s.size()) {
      if (x + 8 <= s.size() && s[x] == u'#' && s[x + 1] == u'C' &&
          ValidColourCode(std::u16string_view(s).substr(x + 2, 6))) {
        const std::int32_t col = GetColour(std::u16string_view(s).substr(x + 2, 6));
        // A code that repeats the running colour is removed without splitting the run.
        if (run > 0 && col == current) {
          s.erase(x, 8);
          continue;
        }
        if (run > 0) {
          if (colour_set) {
            AddColour(f, current, run);
          } else {
            // Before the first code the run is not capped, so it may need several records here:
            // 300 characters give 255 and 45.
            for (; run > 255; run -= 255) AddColour(f, -1, 255);
            AddColour(f, -1, run);
          }
          run = 0;
        }
        current = col;
        // x stays put, as the text behind the code moves up to it; a second code directly after is
        // found in the next round.
        s.erase(x, 8);
        colour_set = true;
        continue;
      }
      ++x;
      ++run;
      if (colour_set && run == 255) {
        AddColour(f, current, 255);
        run = 0;
      }
    }
    if (colour_set && run > 0) AddColour(f, current, run);
    carried = current;
  }
}

void TPANX_Label::DoTextCase() {
  for (std::u16string& line : FTexts) line = DoTheTextCase(FTC, std::move(line));
}

void TPANX_Label::SetTC(TPANX_TextCase value) {
  if (value == FTC) return;
  FTC = value;
  // Rewrites the stored lines in place, so the text's earlier case is not kept. The runs stay
  // right because no length changes.
  DoTextCase();
}

void TPANX_Label::AddWrapText(const std::u16string& value, const std::string& format) {
  FWText.push_back(value);
  FWFormat.push_back(format);
}

void TPANX_Label::MakeWrap() {
  FWText.clear();
  FWFormat.clear();
  FNeedsWrap = false;
  if (!FWordWrap) return;
  TOGL_Font_Base* font = FFont.Font;
  // Widths cannot be measured yet, so the flag makes DoDraw try again.
  if (!font) {
    FNeedsWrap = true;
    return;
  }
  // The breaking character stays at the end of its line. With "hello world" and room for 8
  // characters, the first line is "hello " and the next "world".
  const auto breaks_after = [](char16_t c) {
    return c == u' ' || c == u'(' || c == u'<' || c == u'[' || c == u'{';
  };
  for (std::size_t line = 0; line < FTexts.size(); ++line) {
    std::u16string rest = FTexts[line];
    std::string format = line < FFormat.size() ? FFormat[line] : std::string();
    // Blank lines must leave an entry, or the lines below would move up.
    if (rest.empty()) {
      AddWrapText(u"", "");
      continue;
    }
    while (!rest.empty()) {
      const std::int32_t avail = std::int32_t(std::trunc(FW)) - 6;
      const std::int32_t fit = std::max(0, font->TextIndex(rest, avail, FFont.CharGap));
      std::int32_t l = fit;
      if (std::size_t(l) < rest.size()) {
        while (l > 0 && !breaks_after(rest[std::size_t(l - 1)])) --l;
        // No break point fits, so the word itself is cut where the room ends.
        if (l == 0) l = fit;
      }
      // When not even one character fits, the whole rest becomes one line. A length of 0 would
      // never shorten rest, and the loop would not end.
      if (l == 0 || std::size_t(l) > rest.size()) l = std::int32_t(rest.size());
      const std::u16string piece = rest.substr(0, std::size_t(l));
      rest.erase(0, std::size_t(l));
      AddWrapText(piece, MakeFormat(format, l));
    }
  }
}

void TPANX_Label::SetWrap(bool value) {
  if (value == FWordWrap) return;
  FWordWrap = value;
  MakeWrap();
}

void TPANX_Label::SetScrollText(bool value) {
  FScrollText = value;
  FScrollTextPos = 0;
  FScrollTextTime = 0;
  // Ways: 1 moves the text left, 2 waits at the left end, 0 moves it back, 3 waits at the start.
  FScrollTextWay = 1;
}

void TPANX_Label::SetHeight(double value) {
  // A height set from outside ends the automatic one, which DoDraw would otherwise set back to a
  // single line step.
  FAutoHeight = false;
  TPANX_Element::SetHeight(value);
}

void TPANX_Label::DoResize() {
  TPANX_Element::DoResize();
  // The lines depend on the width, so they are wrapped again, but only at the next draw.
  if (FWordWrap) FNeedsWrap = true;
}

std::int32_t TPANX_Label::GetMaxSize(std::int32_t c) {
  GetFont();
  const std::int32_t step = FFont.Font ? FFont.Font->StepH() : 20;
  return c * step + 2 * FPadding;
}

void TPANX_Label::DoAutoSizeCheck(bool force) {
  if (force) FAutoSizeCheck = true;
  GetFont();
  TOGL_Font_Base* font = FFont.Font;
  if (!font) return;
  // Widens the label to its longest line, up to FMaxAutoWidth, and then wraps to that width. The 6
  // added pixels are those MakeWrap takes off again, so a line that sets the width is not broken
  // for lack of them.
  if (FWordWrap && FAutosize && FMaxAutoWidth > 0 && (FNeedsWrap || FAutoSizeCheck)) {
    for (const std::u16string& line : FTexts) {
      const double w = font->TextWidth(line, FFont.CharGap) + 6;
      if (w > FW) FW = w;
    }
    if (FW > FMaxAutoWidth) FW = FMaxAutoWidth;
    MakeWrap();
    FH = double(font->StepH() + 2) * double(FWText.size());
    FAutoSizeCheck = false;
  } else if (!FWordWrap && FNeedAuto && FAutosize) {
    for (const std::u16string& line : FTexts) {
      const double w = font->TextWidth(line, FFont.CharGap) + 4;
      if (w > FW) FW = w;
    }
    FNeedAuto = false;
  }
}

std::int32_t TPANX_Label::MarqueeOffset() {
  if (FTexts.size() != 1 || !FScrollText || !FFont.Font) return 0;
  const std::u16string& line = FTexts[0];
  // How far the text sticks out, 4 pixels of margin included: a text of 200 in a width of 150
  // gives 54.
  const std::int32_t overflow =
      line.empty() ? 0 : std::max(0, FFont.Font->TextWidth(line, FFont.CharGap) + 4 - std::int32_t(std::trunc(FW)));
  // Advances the clock as a side effect, so it is meant to be called once per drawn frame.
  FScrollTextTime += PANXClock->FrameTime();
  if (FScrollTextWay == 1 || FScrollTextWay == 0) {
    // One pixel for each 0.1 s, with the remainder kept for the next frame.
    while (FScrollTextTime > 0.1) {
      if (FScrollTextWay == 1) {
        --FScrollTextPos;
        // Counts 4 pixels beyond the overflow, but the result is clamped to it, so the text rests
        // briefly before the wait begins.
        if (FScrollTextPos <= -overflow - 4) FScrollTextWay = 2;
      } else {
        ++FScrollTextPos;
        if (FScrollTextPos >= 0) FScrollTextWay = 3;
      }
      FScrollTextTime -= 0.1;
    }
  } else if (FScrollTextTime >= 0.75) {
    FScrollTextWay = FScrollTextWay == 2 ? 0 : 1;
    FScrollTextTime = 0;
  }
  return std::max(-overflow, std::min(FScrollTextPos, 0));
}

void TPANX_Label::DoDraw() {
  if (OutsideScreen()) return;
  const float a = GetAlpha();
  // First the base: it works off a pending resize, which may ask for a new wrap, and draws the
  // background that the text goes over.
  TPANX_Element::DoDraw();
  GetFont();
  TOGL_Font_Base* font = FFont.Font;
  if (!font) return;
  const double step_h = font->StepH();
  if (!FWordWrap && FAutoHeight) {
    if (FH != step_h) FH = step_h;
  } else if (FH < step_h) {
    FH = step_h;
  }
  // Sizing comes before wrapping, as it may change the width and then wraps by itself.
  DoAutoSizeCheck(false);
  if (FNeedsWrap) MakeWrap();
  if (FUpdateScroll) DoUpdateScroll();

  // A disabled label keeps its disabled colour even under the pointer.
  TPANX_Colour def = FFont.Colour;
  if (!GetEnabled())
    def = FFont.Disabled;
  else if (FMouseOver && !FNoHighlight)
    def = FFont.MouseOver;
  // Called before the alpha test, so the scroll runs on while the text is fully transparent.
  const std::int32_t marquee = MarqueeOffset();
  if (!(def.A * a > 0)) return;

  const double ax = GetAbsX(), ay = GetAbsY();
  // A second, smaller clip that keeps text out of the border. It must be removed at the end, so
  // nothing between may return.
  const bool clip = FScissor && FScissorBorder > 0;
  if (clip) {
    const std::int32_t b = FScissorBorder;
    ScissorStack.ApplyScissor(std::int32_t(std::trunc(ax)) + b,
                              std::int32_t(std::trunc(PANXCanvas->Height() - ay - FH)) + b,
                              std::int32_t(std::trunc(FW)) - 2 * b, std::int32_t(std::trunc(FH)) - 2 * b);
  }
  const std::vector<std::u16string>& lines = FWordWrap ? FWText : FTexts;
  const std::vector<std::string>& formats = FWordWrap ? FWFormat : FFormat;
  const double wc = double(lines.size());
  for (std::size_t x = 0; x < lines.size(); ++x) {
    const double w = font->TextWidth(lines[x], FFont.CharGap);
    double tx = ax + 4;
    if (FTA == ahMiddle)
      tx = ax + std::trunc(FW / 2 - w / 2);
    else if (FTA == ahRight)
      tx = ax + std::trunc(FW - 4 - w);
    double ty = ay;
    if (FTAV == avMiddle)
      ty = ay + std::trunc(FH / 2 - step_h * wc / 2);
    else if (FTAV == avBottom)
      ty = ay + std::trunc(FH - step_h * wc);
    if (FMouseDown[0]) ty += FDownPixels;
    // Top-down lines start at the aligned top and move up as the position grows. Otherwise they
    // are stacked from the bottom edge, and FTAV has no effect: with FH 100, padding 2, step 20
    // and position 0, the last line starts at 78.
    const double top = FTopDown ? ty + FPadding - FPosVis + double(x) * step_h
                                : ay + FH - FPadding + FPosVis - (wc - double(x)) * step_h;
    // Lines wholly outside are skipped only when the label clips; without a scissor they are meant
    // to show beyond its box.
    if (FScissor && (top > ay + FH || top + step_h < ay)) continue;
    DrawColouredText(lines[x], x < formats.size() ? formats[x] : std::string(), float(tx + marquee), float(top), a,
                     def);
  }
  PANXCanvas->QuadColour(1, 1, 1, 1);  // MainShaderUse
  PANXCanvas->QuadType(1);
  if (clip) ScissorStack.RemoveScissor();
}

// ---- Properties of labels and their kinds -----------------------------------------------------------

bool TPANX_Label::SetProperty(std::int32_t prop, const TPANX_PropArgs& args) {
  switch (prop) {
    case PROP_TEXT: SetText(args.WideText(0)); return true;
    case PROP_HALIGN: FTA = TPANX_AlignH(std::uint8_t(args.Int(0))); return true;
    case PROP_VALIGN: FTAV = TPANX_AlignV(std::uint8_t(args.Int(0))); return true;
    case PROP_TEXTCASE: SetTC(TPANX_TextCase(std::uint8_t(args.Int(0)))); return true;
    case PROP_AUTOMAXWIDTH: FMaxAutoWidth = args.Int(0); return true;
    case PROP_NOHIGHLIGHT: FNoHighlight = args.Bool(0); return true;
    case PROP_TOPDOWN: FTopDown = args.Bool(0); return true;
    case PROP_DOWN_PIXELS: FDownPixels = args.Int(0); return true;
    case PROP_SCROLL_TEXT: SetScrollText(args.Bool(0)); return true;
    // False tells the caller that this id was not handled here.
    default: return false;
  }
}

bool TPANX_Label::GetProperty(std::int32_t prop, const TPANX_PropArgs&, TPANX_LuaValue& r) {
  switch (prop) {
    // The text comes with its colour codes, so setting it again gives the same colours.
    case PROP_TEXT: r = TPANX_LuaValue::Wide(GetText()); return true;
    case PROP_HALIGN: r = TPANX_LuaValue::Num(FTA); return true;
    case PROP_VALIGN: r = TPANX_LuaValue::Num(FTAV); return true;
    case PROP_TEXTCASE: r = TPANX_LuaValue::Num(FTC); return true;
    case PROP_AUTOMAXWIDTH: r = TPANX_LuaValue::Num(FMaxAutoWidth); return true;
    case PROP_NOHIGHLIGHT: r = TPANX_LuaValue::Bool(FNoHighlight); return true;
    case PROP_TOPDOWN: r = TPANX_LuaValue::Bool(FTopDown); return true;
    case PROP_DOWN_PIXELS: r = TPANX_LuaValue::Num(FDownPixels); return true;
    case PROP_SCROLL_TEXT: r = TPANX_LuaValue::Bool(FScrollText); return true;
    default: return false;
  }
}

}  // namespace render
