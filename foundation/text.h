// 8-bit and wide texts.
//
// 8-bit texts of the game are Windows-1252 bytes in std::string; they are
// converted to UTF-8 only where they leave the game (Lua, SDL, Qt, terminal).
// Wide texts are UTF-16 in std::u16string, stored little-endian in files.
// Case-insensitive comparison everywhere uses the one fixed fold below,
// independent of the machine's locale: ASCII letters and the accented
// letters of Windows-1252.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace foundation {

char to_upper_1252(char c);
char to_lower_1252(char c);
std::string upper(std::string_view s);
std::string lower(std::string_view s);

// <0, 0, >0 like strcmp, comparing the upper-case folds.
int compare_nocase(std::string_view a, std::string_view b);
bool equals_nocase(std::string_view a, std::string_view b);
bool starts_with_nocase(std::string_view s, std::string_view prefix);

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

}  // namespace foundation
