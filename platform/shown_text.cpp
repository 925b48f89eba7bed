/*
 * Turns arbitrary bytes into text that can be shown in a message. shown_text asks printable_at for
 * the length of the character at each position: a positive length copies it whole, zero escapes
 * one byte and tries again at the next.
 */
#include "platform/shown_text.h"

namespace platform {

namespace {

// Length of the well-formed, printable UTF-8 character at s[i]; 0 for none.
std::size_t printable_at(std::string_view s, std::size_t i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) return c >= 0x20 && c != 0x7F ? 1 : 0;
  std::size_t n = 0;
  // The narrowed ranges shut out overlong forms (after E0 and F0), surrogates (after ED) and
  // values above U+10FFFF (after F4).
  unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const unsigned char b = static_cast<unsigned char>(s[i + k]);
    if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return 0;
  }
  if (c == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0) return 0;  // U+0080..U+009F
  return n;
}

}  // namespace

std::string shown_text(std::string_view text, std::size_t max_bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  std::size_t i = 0;
  // The limit is tested before each character, so one that starts below it is kept whole: with
  // max_bytes 3, "ab€" passes all 5 bytes.
  while (i < text.size() && i < max_bytes) {
    const std::size_t n = printable_at(text, i);
    if (n > 0) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      const unsigned char c = static_cast<unsigned char>(text[i++]);
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace platform
