// The per-mission override texts (module SLocalLang).
//
// A mission can bring a file of its own texts, numbered 0 to 40000, that its
// script and the Lua interface read by number.  The file is UTF-16LE after a
// two-byte mark; LF is ignored and CR ends a line.  Each line is trimmed; a
// line "number=text" with a decimal number before the first '=' (trailing
// blanks removed) stores the text after it (leading blanks removed) when the
// number is 0 to 40000.  Other lines are ignored.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

inline constexpr int32_t kLocalLangMax = 40000;

// 40,001 entries; an empty text is an empty entry.
extern std::vector<std::u16string> LocalLangs;

void InitLocalLang();
void FreeLocalLangs();
// Ignored for a number outside 0 to 40000.
void SetLocalLangs(int32_t number, std::u16string_view text);
// Empty for an empty entry or a number outside 0 to 40000.
std::u16string GetLocalLang(int32_t number);
// Empties every entry, then reads the stream's lines from byte 2 on.
void LoadLocalLang(std::istream& stream);
// Reads the language variant of the file through the custom file loader;
// a file it cannot give changes nothing.
void LoadLocalLangFile(std::string_view name);

}  // namespace foundation
