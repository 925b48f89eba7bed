/*
 * Helpers for drawing text in an element's font and for turning outside text into Lua source.
 * PANX_LuaLiteral ties the second half together: LiteralReader checks whether the text is already
 * one literal, and if not, PANX_Widen decodes the bytes and PANX_SafeString quotes them. The
 * reader only parses and never evaluates, so anything it does not recognise ends up as a string.
 */
#include "render/panx_kinds.h"

#include "render/font_system.h"
#include "render/panx_canvas.h"

#include <array>
#include <cctype>

namespace render {

void PANX_DefaultShaderUse() {
  PANXCanvas->QuadColour(1, 1, 1, 1);
  PANXCanvas->QuadType(0);
}

void PANX_MainShaderUse() {
  PANXCanvas->QuadColour(1, 1, 1, 1);
  PANXCanvas->QuadType(1);
}

void PANX_FontDrawText(const TPANX_Font& rec, const TPANX_Colour& c, float a, std::u16string_view text, float x,
                       float y) {
  TOGL_Font_Base* font = rec.Font;
  if (!font) return;
  // The font object holds the gap and range as its own state, so they are set before the text is
  // drawn and put back afterwards. The gap goes back to 0, not to its earlier value.
  font->SetCharGap(rec.CharGap);
  // A record with both ends 0 has no range of its own, and the font's present one stays in force.
  const bool ranged = rec.MinRange != 0 || rec.MaxRange != 0;
  const double saved_min = font->MinRange(), saved_max = font->MaxRange();
  if (ranged) {
    font->SetMinRange(rec.MinRange);
    font->SetMaxRange(rec.MaxRange);
  }
  font->SetFontShader(c.R, c.G, c.B, c.A * a);
  font->DrawText(text, x, y);
  if (ranged) {
    font->SetMinRange(saved_min);
    font->SetMaxRange(saved_max);
  }
  font->SetCharGap(0);
}

std::string PANX_SafeString(std::u16string_view text) {
  if (PANXLua) return PANXLua->SafeString_UTF8(text);
  struct Plain : TPANX_LuaHost {
    void ToLua(const std::string&) override {}
  } plain;
  return plain.SafeString_UTF8(text);
}

// Decodes strictly from the start and gives up on UTF-8 at the first bad sequence. The whole text
// is then read again as Windows-1252, so the two encodings never mix in one result.
std::u16string PANX_Widen(std::string_view s) {
  std::u16string out;
  std::size_t i = 0;
  bool utf8 = true;
  while (i < s.size() && utf8) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The sequence length from the lead byte's top bits; 0 marks a byte that cannot start one. A
    // lone 0xE9 asks for 3 bytes, runs past the end and sends the text to the fallback, where it
    // becomes U+00E9.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
      utf8 = false;
      break;
    }
    std::uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k < n; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d >> 6) != 2) utf8 = false;
      cp = (cp << 6) | (d & 0x3F);
    }
    if (!utf8) break;
    // Beyond 16 bits a surrogate pair is needed: U+1F600 less 0x10000 is 0xF600, which gives
    // 0xD83D and 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += char16_t(0xD800 + (cp >> 10));
      out += char16_t(0xDC00 + (cp & 0x3FF));
    } else {
      out += char16_t(cp);
    }
    i += n;
  }
  if (utf8) return out;
  // Windows-1252: 0x80..0x9F have their own code points.
  static constexpr std::array<char16_t, 32> k1252 = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  out.clear();
  for (char ch : s) {
    const unsigned char c = static_cast<unsigned char>(ch);
    out += (c >= 0x80 && c < 0xA0) ? k1252[c - 0x80] : char16_t(c);
  }
  return out;
}

// ---- Lua literals -----------------------------------------------------------------------------

namespace {

bool is_name_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool reserved(std::string_view w) {
  static constexpr std::string_view kWords[] = {"and",   "break", "do",   "else", "elseif", "end",
                                                "false", "for",   "function", "if", "in",  "local",
                                                "nil",   "not",   "or",   "repeat", "return", "then",
                                                "true",  "until", "while"};
  for (std::string_view k : kWords)
    if (w == k) return true;
  return false;
}

// A recursive-descent reader of one literal value; no evaluation.
class LiteralReader {
 public:
  explicit LiteralReader(std::string_view s) : s_(s) {}

  // The end test matters as much as the value: "1 f()" starts with a valid number but is refused
  // for what follows it.
  bool Whole() {
    if (!Value(0)) return false;
    Blank();
    return p_ == s_.size();
  }

 private:
  // Bounds the recursion, so deeply nested braces make the text fail instead of exhausting the
  // stack.
  static constexpr int kMaxDepth = 100;

  // Lua comments do not count as blanks, so a text that has one between its tokens is refused.
  void Blank() {
    while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t' || s_[p_] == '\r' || s_[p_] == '\n')) ++p_;
  }
  // Skips blanks but leaves the character itself unread; callers step over it.
  bool At(char c) {
    Blank();
    return p_ < s_.size() && s_[p_] == c;
  }
  // Level of a long bracket opening at p_ ("[[" 0, "[==[" 2), or -1.
  int LongOpen() const {
    if (p_ >= s_.size() || s_[p_] != '[') return -1;
    std::size_t q = p_ + 1;
    int level = 0;
    while (q < s_.size() && s_[q] == '=') ++q, ++level;
    return (q < s_.size() && s_[q] == '[') ? level : -1;
  }
  bool LongString(int level) {
    // The opening is two brackets and level equals signs. The string ends at the first closing
    // bracket of the same level, so "[=[a]]b]=]" is one string.
    p_ += std::size_t(level) + 2;
    const std::string close = "]" + std::string(std::size_t(level), '=') + "]";
    const std::size_t end = s_.find(close, p_);
    if (end == std::string_view::npos) return false;
    p_ = end + close.size();
    return true;
  }
  bool ShortString() {
    const char q = s_[p_++];
    while (p_ < s_.size()) {
      const char c = s_[p_++];
      if (c == q) return true;
      if (c == '\n' || c == '\r') return false;
      if (c == '\\') {
        if (p_ >= s_.size()) return false;
        // Steps over the escaped character, so that an escaped quote does not end the string and
        // an escaped line break is allowed.
        ++p_;
      }
    }
    return false;
  }
  bool Number() {
    const std::size_t start = p_;
    if (p_ + 1 < s_.size() && s_[p_] == '0' && (s_[p_ + 1] == 'x' || s_[p_ + 1] == 'X')) {
      p_ += 2;
      const std::size_t digits = p_;
      while (p_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[p_]))) ++p_;
      // Hexadecimal numbers are whole numbers here. A letter, digit or underscore straight after a
      // number refuses it, as in "0x1G".
      return p_ > digits && !(p_ < s_.size() && is_name_char(s_[p_]));
    }
    while (p_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_]))) ++p_;
    if (p_ < s_.size() && s_[p_] == '.') {
      ++p_;
      while (p_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_]))) ++p_;
    }
    // "5." and ".5" pass, but a lone point has no digit and fails.
    if (p_ == start || (p_ == start + 1 && s_[start] == '.')) return false;
    if (p_ < s_.size() && (s_[p_] == 'e' || s_[p_] == 'E')) {
      ++p_;
      if (p_ < s_.size() && (s_[p_] == '+' || s_[p_] == '-')) ++p_;
      const std::size_t exp = p_;
      while (p_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_]))) ++p_;
      if (p_ == exp) return false;
    }
    return !(p_ < s_.size() && is_name_char(s_[p_]));
  }
  std::string_view Name() {
    const std::size_t start = p_;
    while (p_ < s_.size() && is_name_char(s_[p_])) ++p_;
    return s_.substr(start, p_ - start);
  }
  bool Value(int depth) {
    if (depth > kMaxDepth) return false;
    Blank();
    if (p_ >= s_.size()) return false;
    const char c = s_[p_];
    if (c == '{') return Table(depth + 1);
    // Matched character for character, so "( 0/0 )" with blanks is refused.
    if (c == '(') {  // the constants NaN and the infinities as serialisers write them
      for (std::string_view k : {"(0/0)", "(1/0)", "(-1/0)"})
        if (s_.substr(p_, k.size()) == k) {
          p_ += k.size();
          return true;
        }
      return false;
    }
    if (c == '"' || c == '\'') return ShortString();
    if (const int level = LongOpen(); level >= 0) return LongString(level);
    if (c == '-') {
      // A minus may stand only before a number, with blanks allowed in between.
      ++p_;
      if (p_ < s_.size() && s_[p_] == '-') return false;  // a comment
      Blank();
      return p_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[p_])) || s_[p_] == '.') && Number();
    }
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') return Number();
    if (is_name_start(c)) {
      const std::string_view w = Name();
      // Any other word would read a variable or start a call, so it is refused.
      return w == "true" || w == "false" || w == "nil";
    }
    return false;
  }
  bool Table(int depth) {
    ++p_;  // '{'
    for (;;) {
      if (At('}')) {
        ++p_;
        return true;
      }
      if (!Field(depth)) return false;
      if (At(',') || At(';')) {
        ++p_;
        continue;
      }
      // Leaves the brace for the test at the loop's top, which also accepts an empty table and a
      // trailing separator: "{}" and "{1,}" pass, "{,}" does not.
      if (At('}')) continue;
      return false;
    }
  }
  bool Field(int depth) {
    Blank();
    if (p_ >= s_.size()) return false;
    // A bracket that opens a long string is a value, not a key: "{[[a]]}" holds one string, while
    // "{[1]=2}" has a key.
    if (s_[p_] == '[' && LongOpen() < 0) {
      ++p_;
      if (!Value(depth) || !At(']')) return false;
      ++p_;
      if (!At('=')) return false;
      ++p_;
      return Value(depth);
    }
    if (is_name_start(s_[p_])) {
      const std::size_t save = p_;
      const std::string_view w = Name();
      // A name followed by a single '=' is a key. Otherwise the position goes back and the word is
      // read as a value, which is how "{true}" passes.
      if (At('=') && !(p_ + 1 < s_.size() && s_[p_ + 1] == '=')) {
        if (reserved(w)) return false;
        ++p_;
        return Value(depth);
      }
      p_ = save;
    }
    return Value(depth);
  }

  // A view of the caller's text, which must outlive the reader. p_ is the next unread character
  // and does not pass the end.
  std::string_view s_;
  std::size_t p_ = 0;
};

}  // namespace

bool PANX_IsLuaLiteral(std::string_view text) { return LiteralReader(text).Whole(); }

std::string PANX_LuaLiteral(std::string_view text) {
  // "42" comes back unchanged and stays a number, while hello becomes a quoted string.
  if (PANX_IsLuaLiteral(text)) return std::string(text);
  return PANX_SafeString(PANX_Widen(text));
}

// Accepts no blanks, and each part between points must be a name that is not reserved: "a.b"
// passes, "", "a." and "a.end" fail.
bool PANX_IsLuaName(std::string_view text) {
  std::size_t p = 0;
  for (;;) {
    const std::size_t start = p;
    if (p >= text.size() || !is_name_start(text[p])) return false;
    while (p < text.size() && is_name_char(text[p])) ++p;
    if (reserved(text.substr(start, p - start))) return false;
    if (p == text.size()) return true;
    if (text[p] != '.') return false;
    ++p;
  }
}

}  // namespace render
