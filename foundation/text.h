// 8-bit and wide texts.
//
// 8-bit texts of the game are Windows-1252 bytes in std::string; they are
// converted to UTF-8 only where they leave the game (Lua, SDL, Qt, terminal).
// Wide texts are UTF-16 in std::u16string, stored little-endian in files.
// Case-insensitive comparison everywhere uses the one fixed fold below,
// independent of the machine's locale: ASCII letters and the accented
// letters of Windows-1252.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace foundation {

char to_upper_1252(char c);
char to_lower_1252(char c);
std::string upper(std::string_view s);
std::string lower(std::string_view s);

// <0, 0, >0 like strcmp, comparing the upper-case folds.
int compare_nocase(std::string_view a, std::string_view b);
bool equals_nocase(std::string_view a, std::string_view b);
bool starts_with_nocase(std::string_view s, std::string_view prefix);
// A hash of the upper-case fold: texts equal ignoring case hash alike.
std::size_t hash_nocase(std::string_view s);
// Hash and equality of an unordered index keyed by texts ignoring case.
struct NocaseHash {
  std::size_t operator()(std::string_view s) const { return hash_nocase(s); }
};
struct NocaseEqual {
  bool operator()(std::string_view a, std::string_view b) const { return equals_nocase(a, b); }
};
// An index by texts ignoring case; the texts it views must outlive it.
template <class V>
using NocaseMap = std::unordered_map<std::string_view, V, NocaseHash, NocaseEqual>;

char16_t to_upper_wide(char16_t c);
std::u16string upper(std::u16string_view s);
int compare_nocase(std::u16string_view a, std::u16string_view b);

// Conversions at the edges.  Characters with no Windows-1252 form become '?'.
std::string cp1252_to_utf8(std::string_view s);
std::string utf8_to_cp1252(std::string_view s);
std::u16string cp1252_to_utf16(std::string_view s);
std::string utf16_to_cp1252(std::u16string_view s);
std::string utf16_to_utf8(std::u16string_view s);
std::u16string utf8_to_utf16(std::string_view s);

// Appends one code point as UTF-8.
void append_utf8(std::string& out, char32_t c);
// Appends one code point as UTF-16, a surrogate pair above U+FFFF.
void append_utf16(std::u16string& out, char32_t c);

// Strict UTF-8, for sources that must be well formed: no stray or missing
// continuation bytes, no overlong forms, no surrogate halves, nothing above
// U+10FFFF.  (utf8_to_utf16 above is lenient: each malformed byte becomes
// U+FFFD.)  next_utf8_strict decodes the character at s[i] and moves i past
// it; on a malformed one it gives none and leaves i.
std::optional<char32_t> next_utf8_strict(std::string_view s, size_t& i);
std::optional<std::u16string> utf8_to_utf16_strict(std::string_view s);

// The lines of a UTF-8 text file, the one line reader of the text sources:
// a byte-order mark at the start is skipped, lines end at LF and a CR
// before the LF is dropped.  The last line needs no LF; an LF at the very
// end starts no further line.  Line n is element n - 1; the views point
// into text.
std::vector<std::string_view> utf8_lines(std::string_view text);

}  // namespace foundation
