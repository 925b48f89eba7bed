/*
 * Converts text between Windows-1252, UTF-8 and UTF-16 and folds letter case by fixed rules.
 * Conversions work one character at a time: a decoder such as to_unicode or next_utf8 yields a
 * code point, and from_unicode or an append function writes it. The lenient path turns bad input
 * into U+FFFD, or '?' in Windows-1252, while the strict path gives up with nullopt. The 8-bit
 * comparison, equality and hash share the kUpper table, which is what lets NocaseMap find a key in
 * any letter case.
 */
#include "foundation/text.h"

#include <array>

namespace foundation {
namespace {

// Unicode code points of Windows-1252 bytes 0x80..0x9F (0 = undefined).
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t to_unicode(unsigned char b) {
  // An undefined byte keeps its own value, so 0x81 becomes U+0081 and from_unicode can turn it
  // back.
  if (b >= 0x80 && b < 0xA0) return kHigh[b - 0x80] ? kHigh[b - 0x80] : char16_t(b);
  return char16_t(b);
}

char from_unicode(char32_t c) {
  // Zero must leave here: the 0 entries of kHigh mark undefined bytes and would otherwise match
  // it.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == c) return char(0x80 + i);
  if (c >= 0x80 && c < 0xA0) return char(c);  // undefined bytes round-trip
  return '?';
}

// Decodes one UTF-8 sequence at s[i]; a malformed byte decodes as U+FFFD.
char32_t next_utf8(std::string_view s, size_t& i) {
  unsigned char b = s[i++];
  if (b < 0x80) return b;
  int extra = (b >= 0xF0 && b < 0xF8) ? 3 : (b >= 0xE0) ? 2 : (b >= 0xC0) ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t c = b & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks a sequence is not consumed, so it is decoded afresh: E2 41 gives U+FFFD
    // and then 'A'.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return c;
}

}  // namespace

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

void append_utf16(std::u16string& out, char32_t c) {
  if (c >= 0x10000) {
    // U+1F600 leaves 0xF600 here, whose upper ten bits give D83D and lower ten DE00.
    c -= 0x10000;
    out += char16_t(0xD800 + (c >> 10));
    out += char16_t(0xDC00 + (c & 0x3FF));
  } else {
    out += char16_t(c);
  }
}

// The caller must ensure i < s.size(), since the lead byte is read unchecked. i moves only after
// every check has passed.
std::optional<char32_t> next_utf8_strict(std::string_view s, size_t& i) {
  const unsigned char b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    ++i;
    return b;
  }
  int extra;
  char32_t c;
  // Starting at C2 rules out overlong two-byte forms, so the check on the finished value needs to
  // test only the longer ones.
  if (b >= 0xC2 && b < 0xE0) {
    extra = 1;
    c = b & 0x1F;
  } else if (b >= 0xE0 && b < 0xF0) {
    extra = 2;
    c = b & 0x0F;
  } else if (b >= 0xF0 && b < 0xF5) {
    extra = 3;
    c = b & 0x07;
  } else {
    return std::nullopt;  // a continuation byte, C0, C1 or F5..FF
  }
  if (i + size_t(extra) >= s.size()) return std::nullopt;
  for (int k = 1; k <= extra; ++k) {
    const unsigned char t = static_cast<unsigned char>(s[i + size_t(k)]);
    if ((t & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (t & 0x3F);
  }
  // The bit patterns alone admit these: E0 80 80 would give 0, ED A0 80 the surrogate D800, and F4
  // 90 80 80 the value 0x110000.
  if ((extra == 2 && c < 0x800) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c < 0xE000))
    return std::nullopt;
  i += size_t(extra) + 1;
  return c;
}

std::optional<std::u16string> utf8_to_utf16_strict(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const std::optional<char32_t> c = next_utf8_strict(s, i);
    if (!c) return std::nullopt;
    append_utf16(out, *c);
  }
  return out;
}

std::vector<std::string_view> utf8_lines(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::string_view> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // A CR that ends the last line is dropped too, even with no LF after it.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    // With no LF left this lands one past the size, which ends the loop; a text of "a" and one LF
    // likewise yields a single line.
    pos = end + 1;
  }
  return lines;
}

namespace {

// to_upper_1252 of every byte.
constexpr std::array<unsigned char, 256> upper_table() {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 256; ++c) {
    int u = c;
    // Bytes E0..FE lie 32 above their capitals, except the division sign F7, which has no case. DF
    // lies outside the range and stays as it is.
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) u = c - 32;
    else if (c == 0x9A || c == 0x9C || c == 0x9E) u = c - 0x10;
    else if (c == 0xFF) u = 0x9F;
    t[std::size_t(c)] = static_cast<unsigned char>(u);
  }
  return t;
}
constexpr std::array<unsigned char, 256> kUpper = upper_table();

// The unsigned result makes accented letters sort after ASCII; a signed char would put them first.
inline unsigned char up(char c) { return kUpper[static_cast<unsigned char>(c)]; }

}  // namespace

char to_upper_1252(char ch) { return char(kUpper[static_cast<unsigned char>(ch)]); }

char to_lower_1252(char ch) {
  unsigned char c = static_cast<unsigned char>(ch);
  if (c >= 'A' && c <= 'Z') return char(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return char(c + 32);
  switch (c) {
    case 0x8A: return char(0x9A);
    case 0x8C: return char(0x9C);
    case 0x8E: return char(0x9E);
    case 0x9F: return char(0xFF);
  }
  return ch;
}

std::string upper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = to_upper_1252(c);
  return r;
}

std::string lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = to_lower_1252(c);
  return r;
}

int compare_nocase(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = up(a[i]), y = up(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool equals_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && up(a[i]) != up(b[i])) return false;
  return true;
}

// Must fold exactly as equals_nocase does, or equal keys of a NocaseMap could land in different
// buckets.
std::size_t hash_nocase(std::string_view s) {
  std::uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a over the folded bytes
  for (char c : s) h = (h ^ up(c)) * 0x100000001b3ull;
  return std::size_t(h);
}

bool starts_with_nocase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && compare_nocase(s.substr(0, prefix.size()), prefix) == 0;
}

char16_t to_upper_wide(char16_t c) {
  if (c < 0x100) {
    // The capital of U+00FF lies outside Latin-1, and the 1252 fold would give its byte 9F instead
    // of U+0178.
    if (c == 0xFF) return 0x178;
    if (c == 0xB5) return c;
    return char16_t(static_cast<unsigned char>(to_upper_1252(char(c))));
  }
  if (c == 0x161 || c == 0x153 || c == 0x17E) return char16_t(c - 1);
  if (c >= 0x100 && c < 0x180 && (c & 1) && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F)
    return char16_t(c - 1);  // Latin Extended-A pairs
  if (c >= 0x430 && c <= 0x44F) return char16_t(c - 0x20);  // Cyrillic
  if (c >= 0x450 && c <= 0x45F) return char16_t(c - 0x50);
  // Final sigma U+03C2 is left out because 0x3A2, 0x20 below it, is no letter.
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return char16_t(c - 0x20);  // Greek
  return c;
}

std::u16string upper(std::u16string_view s) {
  std::u16string r(s);
  for (char16_t& c : r) c = to_upper_wide(c);
  return r;
}

int compare_nocase(std::u16string_view a, std::u16string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    char16_t x = to_upper_wide(a[i]), y = to_upper_wide(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string cp1252_to_utf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) append_utf8(out, to_unicode(static_cast<unsigned char>(c)));
  return out;
}

std::string utf8_to_cp1252(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  // next_utf8 consumes at least one byte per call, so the loop always ends.
  for (size_t i = 0; i < s.size();) out += from_unicode(next_utf8(s, i));
  return out;
}

std::u16string cp1252_to_utf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (char c : s) out += to_unicode(static_cast<unsigned char>(c));
  return out;
}

std::string utf16_to_cp1252(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char16_t c : s) out += from_unicode(c);
  return out;
}

std::string utf16_to_utf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; the extra step skips the second half.
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    append_utf8(out, c);
  }
  return out;
}

std::u16string utf8_to_utf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    append_utf16(out, next_utf8(s, i));
  }
  return out;
}

}  // namespace foundation
