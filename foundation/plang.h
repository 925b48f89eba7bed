// Language texts (module PLang).
//
// Every text the game shows is a numbered language text.  The base texts of
// one language are compiled into Texts\texts.bin; the UTF-16 tables
// Texts\Lang<LNG>.wri can override any number, and a mod's layer can bring
// its own tables.  A lookup asks, in this order, the table of the text
// language through all layers (Lang), the same file in the main archive
// alone (LangOrig), then the two English tables (LangENG, LangENGOrig, only
// when the text language is not English), and finally texts.bin.
//
// Language selection (FindInstalledLang, FindLang) sets the selection state
// of foundation/pak.h: LangSignature ("" or "#GER", the text language),
// LangSignature2 (the installed language, the second choice of every
// language variant), LangDirExt and LangDirExt2 ("\" or ".GER\", the folder
// suffix of speech and videos).
//
// texts.bin, little-endian, read whole:
//
//   0        2      T: length of the stamp in bytes
//   2        T'     the ident-list stamp, 8-bit text (T' = T, or 1 when T is 0,
//                   the stamp then being empty)
//   2+T'     4      N: entries of the offset table
//   6+T'     4*N    byte offsets from the start of the file
//   6+T'+4N  ...    the texts, UTF-16LE, without terminators
//
// Text n (1 <= n <= N-1) is the bytes from offset n-1 to offset n (an odd
// last byte is ignored).  The offsets must not decrease and must lie inside
// the text area (from the end of the table to the end of the file); a file
// that breaks this, or is shorter than its header or table, is corrupted.
//
// Lang<LNG>.wri: UTF-16LE after a two-byte mark; lines split at CR, every
// character of code 13 or less removed, empty lines dropped.  A line
// "number=text" defines a text: the part before the first '=' (trailing
// blanks removed) is a decimal number of at least 0, the part after it is
// trimmed at both ends.  Other lines are ignored.
//
// Stored texts use '*' for '|' and '~' for a line break (CR); every text
// read gets this character conversion.
#pragma once

#include "foundation/ident.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace foundation {

// ---- Override tables ---------------------------------------------------------------

struct TLangData {
  uint32_t ID = 0;
  std::u16string Data;
};

struct TLang {
  int32_t Count = 0;
  std::vector<TLangData> LangData;
};

extern TLang Lang, LangOrig, LangENG, LangENGOrig;

// The crystal resource's name, language texts 996 (capitals) and 997.
extern std::u16string MultiLangVevCap, MultiLangVevLow;

// The campaign of the current mission; set by the world model's module
// start.  Unset: no crystal-name replacement.
using TGetMissCampProc = int32_t (*)();
extern TGetMissCampProc GetMissCamp;

// ---- texts.bin ------------------------------------------------------------------

// The file as loaded (LangData, LangNumItems, LangOffsets of the module).
struct TTextsBin {
  std::vector<uint8_t> Data;
  std::string Stamp;
  uint32_t NumItems = 0;
  std::vector<uint32_t> Offsets;

  // The stored text n (1 to NumItems - 1), without character conversion;
  // none outside.
  std::optional<std::u16string> Text(int64_t n) const;
};

// The stamp of the file; none when the file is shorter than its header.
std::optional<std::string> ReadTextsBinStamp(std::span<const uint8_t> bytes);
// The whole file; none when it is corrupted (see above).
std::optional<TTextsBin> ReadTextsBin(std::vector<uint8_t> bytes);
// The file holding texts 1 to texts.size() (texts[0] is text 1).  Raises
// when the stamp or the texts do not fit the format's fields.
std::vector<uint8_t> BuildTextsBin(std::string_view stamp, std::span<const std::u16string> texts);

// The texts.bin loaded by InitLang.
const TTextsBin& LangTextsBin();

// ---- Loading and lookup -------------------------------------------------------------

// Loads the language variant of Texts\texts.bin and the override tables.
// A missing or corrupted file ends the program (exit code 2, "Fatal error"
// box); a stamp older or newer than VersionOfThisFile asks whether to go on
// and ends the program (exit code 87) unless the answer is Yes.
void InitLang();
// The four override tables of the current text language.
void LoadLang();
// Fills the table from the number-and-text lines of the file (its language
// variant); an empty table when the file does not exist.
void LoadALang(TLang& table, std::string_view file, bool only_vanilla);
// The code of the text language: LangSignature without '#', or "ENG".
std::string LangCode();

// A number-and-text line of a language table; false for any other line.
bool ParseLangLine(std::u16string_view line, uint32_t& id, std::u16string& text);

// '*' -> '|', '~' -> CR, and back.
std::u16string LangConvertChars(std::u16string_view s);
std::u16string LangUnconvertChars(std::u16string_view s);

// The text of number n: from the override tables (an empty text there reads
// as one space) when use_overrides, else or when none holds it from
// texts.bin; an empty text when neither has it.
std::u16string LangGetString(int32_t n, bool use_overrides = true);

// A parameter of the formatting form.  Integers fill %d, 8-bit and wide
// strings fill %s; any other kind (reals, characters, truth values) is
// refused by both.
class TLangArg {
 public:
  enum class Kind { Integer, String, WideString, Other };

  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
             !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>)
  TLangArg(T v) : kind_(Kind::Integer), int_(int64_t(v)) {}
  TLangArg(const char* s) : kind_(Kind::String), str_(s) {}
  TLangArg(std::string_view s) : kind_(Kind::String), str_(s) {}
  TLangArg(const std::string& s) : kind_(Kind::String), str_(s) {}
  TLangArg(const char16_t* s) : kind_(Kind::WideString), wide_(s) {}
  TLangArg(std::u16string_view s) : kind_(Kind::WideString), wide_(s) {}
  TLangArg(const std::u16string& s) : kind_(Kind::WideString), wide_(s) {}
  TLangArg(double) : kind_(Kind::Other) {}
  TLangArg(bool) : kind_(Kind::Other) {}
  TLangArg(char) : kind_(Kind::Other) {}
  TLangArg(char16_t) : kind_(Kind::Other) {}

  Kind kind() const { return kind_; }
  int64_t integer() const { return int_; }
  const std::string& string() const { return str_; }
  const std::u16string& wide() const { return wide_; }

 private:
  Kind kind_;
  int64_t int_ = 0;
  std::string str_;
  std::u16string wide_;
};

// Fills the placeholders of text: %d and %D take an integer, %s and %S a
// string; '%' with any other character (or at the end) is dropped with it.
// Raises "Unexpected %<letter> in "<text>"" when the parameters run out
// and "Invalid format parameters" for a parameter of the wrong kind.
std::u16string LangFormat(std::u16string_view text, std::span<const TLangArg> args);

// The text of n (overrides on) formatted with args; a non-empty result goes
// through Vever2Revor.
std::u16string LangGetString(int32_t n, std::span<const TLangArg> args);

template <class... A>
  requires(sizeof...(A) > 0 && (std::is_convertible_v<const A&, TLangArg> && ...) &&
           !(sizeof...(A) == 1 && (std::same_as<std::remove_cvref_t<A>, bool> && ...)))
std::u16string LangGetString(int32_t n, const A&... args) {
  const TLangArg list[] = {TLangArg(args)...};
  return LangGetString(n, std::span<const TLangArg>(list));
}

// In campaign 3, the crystal name in the text (MultiLangVevCap, or the
// capitals of MultiLangVevLow, found in the capitals of the text) becomes
// "Revor" ("revor" where it starts with a lower-case 'v'), repeatedly,
// unless it follows a '/'.
std::u16string Vever2Revor(std::u16string_view text);

// MultiLangVevCap and MultiLangVevLow from texts 996 and 997.
void ReadMultiLangVev();

// ---- Language selection ----------------------------------------------------------------

// DefaultInstLang from language.dat in the game folder: its trimmed content
// in capitals when that has exactly 3 characters, else empty.
void LoadForcedInstLang();
// The installed and the text language from DefaultInstLang, the languages
// the archive layers hold, ForceInstLang and ForceDubbingLang; then
// VideosDir and LanguageChanged.
void FindInstalledLang();
// The language words of the command line (#GER ..., #ENG last).
void FindLang();

// What follows a change of the selected language in the layers above: the
// client loads the text font of the language (the Japanese texts need a
// Unicode font).  LanguageChanged runs the hooks in the order they were
// added.
using LanguageChangeHook = void (*)();
void AddLanguageChangeHook(LanguageChangeHook hook);
void RemoveLanguageChangeHook(LanguageChangeHook hook);
void LanguageChanged();

// Writes texts 1 to 1016 of texts.bin to LangBinTxt<LNG>.txt in the game
// folder ("n=text" lines joined by CR, UTF-16LE after the mark FEFF), with
// '|' and CR written back as '*' and '~'.
void BuildTextBinWri();

// The question of a stamp mismatch (caption, text; true for Yes); by
// default the platform's Yes/No box.  Tests replace it.
using TLangAskProc = bool (*)(const std::string& caption, const std::string& text);
extern TLangAskProc LangAsk;

// Frees texts.bin and the tables, empties the crystal names (tests).
void FreeLang();

}  // namespace foundation
