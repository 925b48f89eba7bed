/*
 * Loads the numbered texts of the game, answers lookups by number and settles which language
 * signature and folder suffixes are in force. InitLang fills the binary table g_texts and then
 * calls LoadLang for the override tables, which LangGetString searches before the binary one.
 * FindInstalledLang and FindLang set the signature that LangCode turns into the name of the
 * override file, so a change of signature reaches these tables only at the next load.
 * ReadMultiLangVev needs loaded texts, and Vever2Revor works with the two words it stores. All of
 * this state is global to the module or the program.
 */
#include "foundation/plang.h"

#include "foundation/cmdline.h"
#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/hooklist.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "foundation/pdebug.h"
#include "foundation/pmod.h"
#include "foundation/text.h"
#include "foundation/unicodestringlist.h"
#include "platform/config.h"
#include "platform/fs.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/shown_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

namespace foundation {

// Named in the order LangGetString searches them. The two Orig tables are loaded from the same
// files with only_vanilla set.
TLang Lang, LangOrig, LangENG, LangENGOrig;
std::u16string MultiLangVevCap, MultiLangVevLow;
// While this is null, Vever2Revor returns every text unchanged.
TGetMissCampProc GetMissCamp = nullptr;

namespace {

// Empty before InitLang and after FreeLang; lookups that reach it then give an empty text.
TTextsBin g_texts;
HookList<LanguageChangeHook> g_language_hooks;

bool ask_platform(const std::string& caption, const std::string& text) {
  return platform::ask_yes_no(cp1252_to_utf8(caption), cp1252_to_utf8(text),
                              platform::MessageIcon::Warning);
}

// Neither this nor le32 checks the range, so callers compare the size first.
uint16_t le16(std::span<const uint8_t> b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }

uint32_t le32(std::span<const uint8_t> b, size_t at) {
  return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) |
         (uint32_t(b[at + 3]) << 24);
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// Width of the stamp field and the position of N.
size_t stamp_field(uint16_t t) { return t == 0 ? 1 : t; }

// Widens char by char, which is right for ASCII only; here it gets nothing but decimal numbers and
// "=".
std::u16string ascii16(std::string_view s) { return std::u16string(s.begin(), s.end()); }

// Ends the program with a fatal message about texts.bin.
[[noreturn]] void lang_fatal(const std::string& text) {
  // The log is flushed first because the process ends below without returning to any caller.
  FlushLog();
  const std::string u = cp1252_to_utf8(text);
  platform::show_message("Fatal error", u, platform::MessageIcon::Error);
  if (platform::has_display()) {
    std::fprintf(stderr, "Fatal error: %s\n", u.c_str());
    std::fflush(stderr);
  }
  platform::terminate_self(2);
}

[[noreturn]] void invalid_format() { throw Exception("Invalid format parameters"); }

}  // namespace

TLangAskProc LangAsk = &ask_platform;

// ---- texts.bin ------------------------------------------------------------------

std::optional<std::u16string> TTextsBin::Text(int64_t n) const {
  // Text n runs from Offsets[n - 1] to Offsets[n], so the last offset only closes the last text
  // and n must stay below NumItems. Offsets 19, 23, 29 hold text 1 with two characters and text 2
  // with three.
  if (n < 1 || n >= int64_t(NumItems) || size_t(n) >= Offsets.size()) return std::nullopt;
  const uint32_t from = Offsets[size_t(n) - 1], to = Offsets[size_t(n)];
  // ReadTextsBin accepts no falling offsets, so the difference cannot wrap. An odd byte at the end
  // of a text is dropped by the division.
  std::u16string s((to - from) / 2, u'\0');
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = char16_t(Data[from + 2 * i] | (Data[from + 2 * i + 1] << 8));
  return s;
}

std::optional<std::string> ReadTextsBinStamp(std::span<const uint8_t> bytes) {
  if (bytes.size() < 2) return std::nullopt;
  const uint16_t t = le16(bytes, 0);
  // A zero stamp length still takes one byte, so the shortest accepted header is 2 + 1 + 4 = 7
  // bytes.
  if (bytes.size() < 2 + stamp_field(t) + 4) return std::nullopt;
  return std::string(bytes.begin() + 2, bytes.begin() + 2 + t);
}

std::optional<TTextsBin> ReadTextsBin(std::vector<uint8_t> bytes) {
  std::optional<std::string> stamp = ReadTextsBinStamp(bytes);
  if (!stamp) return std::nullopt;
  const size_t at = 2 + stamp_field(le16(bytes, 0));
  const uint32_t n = le32(bytes, at);
  // Computed in 64 bits because a damaged count could wrap: 4 * 0x40000000 is 0 in 32 bits. The
  // check also comes before the resize, so the count cannot ask for more offsets than the file
  // holds.
  const uint64_t table_end = uint64_t(at) + 4 + 4 * uint64_t(n);
  if (bytes.size() < table_end) return std::nullopt;

  TTextsBin tb;
  tb.Stamp = std::move(*stamp);
  tb.NumItems = n;
  tb.Offsets.resize(n);
  uint64_t last = table_end;
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t off = le32(bytes, at + 4 + 4 * size_t(i));
    // Offsets may repeat, which makes an empty text, but may not fall, point into the table or
    // pass the end of the file. Text relies on this for its unchecked reads.
    if (off < last || off > bytes.size()) return std::nullopt;
    tb.Offsets[i] = off;
    last = off;
  }
  // Moved only now, since the loop above still reads the offsets from bytes. The whole file is
  // kept because offsets count from its start.
  tb.Data = std::move(bytes);
  return tb;
}

// Writes the form ReadTextsBin accepts, with one offset more than there are texts. Stamp "AB" and
// the single text "Hi" give a count of 2, offsets 16 and 20, and a file of 20 bytes.
std::vector<uint8_t> BuildTextsBin(std::string_view stamp, std::span<const std::u16string> texts) {
  if (stamp.size() > 0xFFFF) throw Exception("texts.bin: the stamp is longer than 65535 bytes");
  std::vector<uint8_t> out(2 + std::max<size_t>(stamp.size(), 1), 0);
  out[0] = uint8_t(stamp.size());
  out[1] = uint8_t(stamp.size() >> 8);
  std::copy(stamp.begin(), stamp.end(), out.begin() + 2);
  const uint64_t n = uint64_t(texts.size()) + 1;
  // The final size is worked out in 64 bits before any offset is written, so the 32-bit offsets
  // below cannot wrap.
  uint64_t pos = out.size() + 4 + 4 * n;
  for (const std::u16string& t : texts) pos += 2 * uint64_t(t.size());
  if (pos > std::numeric_limits<uint32_t>::max())
    throw Exception("texts.bin: the texts do not fit in 4 GiB");

  put32(out, uint32_t(n));
  // By now out includes the four bytes of the count, so only the table's own size is added.
  uint32_t off = uint32_t(out.size() + 4 * n);
  put32(out, off);
  for (const std::u16string& t : texts) {
    off += uint32_t(2 * t.size());
    put32(out, off);
  }
  for (const std::u16string& t : texts)
    for (char16_t c : t) {
      out.push_back(uint8_t(c));
      out.push_back(uint8_t(c >> 8));
    }
  return out;
}

const TTextsBin& LangTextsBin() { return g_texts; }

// ---- Loading -----------------------------------------------------------------------

void InitLang() {
  const std::string name = GamePakLocalize("Texts\\texts.bin");
  g_texts = TTextsBin{};
  int32_t size = 0;
  TMemBlock block = GamePakGetMemAndReadFile_RS(name, size);
  // A missing block can also mean a file of zero bytes. That case gets an empty block, which then
  // fails the stamp check and is reported as corrupted, not as impossible to open.
  if (!block) {
    if (size == 0 && DoesGamePakFileExist(name))
      block.emplace();  // an empty file
    else
      lang_fatal("Cannot open \"" + name + "\"");
  }
  const std::string corrupted = "File \"" + name + "\" is corrupted.";
  std::optional<std::string> stamp = ReadTextsBinStamp(*block);
  // lang_fatal never returns, so the stamp is present from here on.
  if (!stamp) lang_fatal(corrupted);

  // Stamps compare as text, character by character; a negative result means the file's stamp sorts
  // before the program's.
  const int order = stamp->compare(VersionOfThisFile);
  if (order != 0) {
    const std::string text =
        order < 0 ? std::string("Ident list contained in TEXTS.BIN is OLDER than ident list "
                                "contained in your EXE. \rPlease rebuild TEXTS.BIN. \r\rContinue "
                                "running ?")
                  : std::string("Ident list contained in TEXTS.BIN is newer than ident list "
                                "contained in your EXE. Please recompile your EXE. Continue "
                                "running ?");
    // With no LangAsk set, a mismatch counts as a refusal and ends the program. A yes goes on with
    // the file as it is.
    if (!LangAsk || !LangAsk("Warning", text)) {
      FlushLog();
      platform::terminate_self(87);
    }
  }

  std::optional<TTextsBin> tb = ReadTextsBin(std::move(*block));
  if (!tb) lang_fatal(corrupted);
  // Assigned only after the whole table has been checked, and before the overrides are read.
  g_texts = std::move(*tb);
  LoadLang();
}

std::string LangCode() {
  // An empty signature stands for English; "#GER" gives "GER".
  if (LangSignature.empty()) return "ENG";
  return LangSignature[0] == '#' ? LangSignature.substr(1) : LangSignature;
}

void LoadLang() {
  const std::string lng = LangCode();
  const std::string file = "Texts\\Lang" + lng + ".wri";
  LoadALang(Lang, file, false);
  LoadALang(LangOrig, file, true);
  // Another language gets the English overrides as a fallback. For English itself the tables are
  // emptied, so no entries of an earlier load remain and the same file is not searched twice.
  if (!equals_nocase(lng, "ENG")) {
    LoadALang(LangENG, "Texts\\LangENG.wri", false);
    LoadALang(LangENGOrig, "Texts\\LangENG.wri", true);
  } else {
    LangENG = TLang{};
    LangENGOrig = TLang{};
  }
}

void LoadALang(TLang& table, std::string_view file, bool only_vanilla) {
  // Emptied first, so a file that cannot be loaded leaves no overrides instead of the old ones.
  table = TLang{};
  TSUnicodeStringList lines;
  if (!lines.LoadFromFile(file, true, only_vanilla)) return;
  for (int32_t i = 0; i < lines.Count(); ++i) {
    TLangData d;
    // Lines that are not a number, '=' and a text are skipped without a report.
    if (ParseLangLine(lines.GetLine(i), d.ID, d.Data)) table.LangData.push_back(std::move(d));
  }
  table.Count = int32_t(table.LangData.size());
}

bool ParseLangLine(std::u16string_view line, uint32_t& id, std::u16string& text) {
  // The first '=' splits the line, so the text may contain more of them: " 12 = a=b" gives 12 and
  // "a=b".
  const size_t eq = line.find(u'=');
  if (eq == std::u16string_view::npos) return false;
  const std::u16string num = WideTrimRight(line.substr(0, eq));
  // A decimal number: optional blanks in front, an optional sign, digits.
  size_t i = 0;
  while (i < num.size() && num[i] == u' ') ++i;
  bool negative = false;
  if (i < num.size() && (num[i] == u'+' || num[i] == u'-')) negative = num[i++] == u'-';
  if (i >= num.size()) return false;
  uint64_t v = 0;
  for (; i < num.size(); ++i) {
    if (num[i] < u'0' || num[i] > u'9') return false;
    v = v * 10 + uint64_t(num[i] - u'0');
    // Tested after each digit, so v never passes 21474836479 and the 64-bit sum cannot wrap on a
    // long row of digits.
    if (v > uint64_t(std::numeric_limits<int32_t>::max())) return false;
  }
  // "-0" passes as 0; other negative numbers are refused.
  if (negative && v != 0) return false;
  id = uint32_t(v);
  text = WideTrim(line.substr(eq + 1));
  return true;
}

// ---- Lookup ------------------------------------------------------------------------

std::u16string LangConvertChars(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& c : out) {
    // The stored forms '*' and '~' become '|' and a carriage return, which lets a text with line
    // breaks stand on one line of a file.
    if (c == u'*') c = u'|';
    else if (c == u'~') c = u'\r';
  }
  return out;
}

// Reverses LangConvertChars, except that a text already holding '*' comes back from the round trip
// with '|'.
std::u16string LangUnconvertChars(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& c : out) {
    if (c == u'|') c = u'*';
    else if (c == u'\r') c = u'~';
  }
  return out;
}

std::u16string LangGetString(int32_t n, bool use_overrides) {
  if (use_overrides) {
    // The first match wins, both between tables and between duplicate lines of one file. An
    // override with no text gives a single blank, and overrides are returned without passing
    // through Vever2Revor.
    for (const TLang* table : {&Lang, &LangOrig, &LangENG, &LangENGOrig})
      for (const TLangData& d : table->LangData)
        if (int64_t(d.ID) == n) return LangConvertChars(d.Data.empty() ? u" " : d.Data);
  }
  std::optional<std::u16string> stored = g_texts.Text(n);
  if (!stored) return {};
  std::u16string s = LangConvertChars(*stored);
  // Texts 996 and 997 are the words Vever2Revor looks for, so they must come back unreplaced for
  // ReadMultiLangVev.
  if (!s.empty() && n != 996 && n != 997) s = Vever2Revor(s);
  return s;
}

std::u16string LangFormat(std::u16string_view text, std::span<const TLangArg> args) {
  std::u16string out;
  out.reserve(text.size());
  size_t next = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'%') {
      out += text[i];
      continue;
    }
    // A '%' before anything but d or s is dropped together with that character: "5%% of %d" with 7
    // gives "5 of 7".
    const char16_t f = i + 1 < text.size() ? text[i + 1] : u'\0';
    ++i;
    const bool number = f == u'd' || f == u'D', string = f == u's' || f == u'S';
    if (!number && !string) continue;
    // Too few arguments throw; surplus ones are ignored.
    if (next >= args.size())
      throw Exception("Unexpected %" + utf16_to_cp1252(std::u16string(1, f)) + " in \"" +
                      utf16_to_cp1252(text) + "\"");
    const TLangArg& a = args[next++];
    if (number) {
      if (a.kind() != TLangArg::Kind::Integer) invalid_format();
      out += ascii16(std::to_string(a.integer()));
    } else if (a.kind() == TLangArg::Kind::String) {
      out += cp1252_to_utf16(a.string());
    } else if (a.kind() == TLangArg::Kind::WideString) {
      out += a.wide();
    } else {
      invalid_format();
    }
  }
  return out;
}

std::u16string LangGetString(int32_t n, std::span<const TLangArg> args) {
  // The replacement runs again after formatting, so it also reaches words brought in by the
  // arguments or by an override.
  std::u16string s = LangFormat(LangGetString(n, true), args);
  if (!s.empty()) s = Vever2Revor(s);
  return s;
}

std::u16string Vever2Revor(std::u16string_view text) {
  std::u16string s(text);
  // Replacement happens only while the installed callback returns 3.
  if (!GetMissCamp || GetMissCamp() != 3) return s;
  const std::string cap = utf16_to_cp1252(MultiLangVevCap);
  const std::string low = upper(utf16_to_cp1252(MultiLangVevLow));
  // Each pass replaces one occurrence; the bound ends names that the
  // replacement itself would bring back.
  for (size_t pass = 0, passes = s.size() + 1; pass < passes; ++pass) {
    // Rebuilt on every pass because s has changed. Positions found in up are used directly in s,
    // so both must keep the same length.
    const std::string up = upper(utf16_to_cp1252(s));  // one character per UTF-16 unit
    size_t p = cap.empty() ? std::string::npos : up.find(cap);
    if (p == std::string::npos && !low.empty()) p = up.find(low);
    // A match right after '/' ends the whole search, so later matches stay as they are too.
    if (p == std::string::npos || (p > 0 && s[p - 1] == u'/')) break;
    // Five units are replaced whatever the length of the word found, fewer at the end of the text.
    // The first letter picks the case: 'v' gives "revor", anything else "Revor".
    s.replace(p, std::min<size_t>(5, s.size() - p), s[p] == u'v' ? u"revor" : u"Revor");
  }
  return s;
}

void ReadMultiLangVev() {
  // These are copies, so after the texts are loaded again this must run again to pick up new
  // words.
  MultiLangVevCap = LangGetString(996);
  MultiLangVevLow = LangGetString(997);
}

// ---- Language selection ----------------------------------------------------------------

namespace {

// A language code becomes part of folder and file names ("Texts\#<code>\",
// "Videos.<code>\", "LangBinTxt<code>.txt"): only a plain name is taken, as
// for mod folders, and a short one; any other is refused with a warning and
// dropped.
void keep_plain_lang_code(std::string& code, std::string_view source) {
  constexpr std::size_t kLongestCode = 32;
  // An empty code passes without a warning, since it means no language was chosen.
  if (code.empty() || (IsPlainModDir(code) && code.size() <= kLongestCode)) return;
  const std::string text = "Language code \"" + platform::shown_text(code, kLongestCode) + "\" of " +
                           std::string(source) + " refused: only a plain language code is accepted";
  DebugLog(LOG_UsedFiles, text);
  DebugWarning(true, text);
  // Once cleared, the code counts as not set, so FindInstalledLang goes on as if it had never been
  // given.
  code.clear();
}

}  // namespace

void LoadForcedInstLang() {
  DefaultInstLang.clear();
  std::optional<std::string> content = platform::read_host_file(platform::host_path("language.dat"));
  if (!content) return;
  std::string_view s = *content;
  while (!s.empty() && uint8_t(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && uint8_t(s.back()) <= ' ') s.remove_suffix(1);
  // Only a text of exactly three bytes after trimming is taken: " ger" and a line end give "GER",
  // while "german" leaves the default empty.
  if (s.size() == 3) DefaultInstLang = upper(s);
  keep_plain_lang_code(DefaultInstLang, "language.dat");
}

void FindInstalledLang() {
  // Both codes are checked before any name is built from them.
  keep_plain_lang_code(ForceInstLang, "the text language (FORCEINSTLANG, zarn.ini Language)");
  keep_plain_lang_code(ForceDubbingLang, "the speech language (FORCEDUBBINGLANG, zarn.ini Language_Dubbing)");
  LangSignature.clear();
  LangSignature2.clear();
  LangDirExt = "\\";
  LangDirExt2 = "\\";
  JapMode = false;

  auto install = [](const std::string& code) {
    // Both pairs start out the same. A forced text language below changes only the first, so
    // LangSignature2 keeps the installed language.
    LangSignature = LangSignature2 = "#" + code;
    LangDirExt = LangDirExt2 = "." + code + "\\";
    JapMode = code == "JAP";
  };
  if (!DefaultInstLang.empty()) {
    install(DefaultInstLang);
  } else {
    // The first code in table order whose Texts.bin exists wins. If none does, the signatures stay
    // empty, which LangCode reads as English.
    for (const char* code : DefLangTab) {
      if (DoesGamePakFileExist("Texts\\#" + std::string(code) + "\\Texts.bin")) {
        install(code);
        break;
      }
    }
  }

  // Comes after the search above, so that a forced language is not taken for the installed one.
  if (DefaultInstLang.empty()) DefaultInstLang = ForceInstLang;

  if (!ForceInstLang.empty()) {
    if (equals_nocase(ForceInstLang, "ENG")) {
      LangDirExt = "\\";
      LangSignature.clear();
    } else {
      LangDirExt = "." + ForceInstLang + "\\";
      LangSignature = "#" + ForceInstLang;
    }
    JapMode = equals_nocase(ForceInstLang, "JAP");
  }

  // Speech changes the folder suffixes but not the signatures: text "GER" with speech "FRA" gives
  // "#GER", ".FRA\" and "Videos.FRA\".
  if (!ForceDubbingLang.empty()) LangDirExt = LangDirExt2 = "." + ForceDubbingLang + "\\";

  VideosDir = "Videos" + LangDirExt;
  // Run last, so the hooks see the final settings.
  LanguageChanged();
}

void AddLanguageChangeHook(LanguageChangeHook hook) { g_language_hooks.add(hook); }
void RemoveLanguageChangeHook(LanguageChangeHook hook) { g_language_hooks.remove(hook); }
void LanguageChanged() { g_language_hooks.run(); }

void FindLang() {
  const std::vector<std::string>& words = ParamWords();
  auto given = [&](std::string_view word) {
    return std::any_of(words.begin(), words.end(),
                       [&](const std::string& w) { return equals_nocase(w, word); });
  };
  // There is no break, so with several codes given the one latest in DefLangTab wins, whatever
  // their order on the command line.
  for (const char* code : DefLangTab) {
    if (given("#" + std::string(code))) {
      LangDirExt = "." + std::string(code) + "\\";
      LangSignature = "#" + std::string(code);
      JapMode = std::string_view(code) == "JAP";
    }
  }
  // Tested after the loop, so "#ENG" beats any other code given.
  if (given("#ENG")) {
    LangDirExt = "\\";
    LangSignature.clear();
    JapMode = false;
  }
}

// ---- The converter -------------------------------------------------------------------

void BuildTextBinWri() {
  std::u16string text;
  for (int32_t n = 1; n <= 1016; ++n) {
    if (n > 1) text += u'\r';
    text += ascii16(std::to_string(n) + "=");
    // Overrides are left out. Carriage returns turn back into '~', so each text stays on its own
    // line, and a number without a text gives a bare "n=".
    text += LangUnconvertChars(LangGetString(n, false));
  }
  // FF FE marks the file as little-endian UTF-16, which is why the low byte of each unit goes
  // first below.
  std::string bytes = "\xFF\xFE";
  bytes.reserve(2 + 2 * text.size());
  for (char16_t c : text) {
    bytes += char(uint8_t(c));
    bytes += char(uint8_t(c >> 8));
  }
  const std::string name = PakExeDir + "LangBinTxt" + LangCode() + ".txt";
  if (!platform::write_host_file_atomic(PakHostPath(name), bytes))
    throw Exception("Cannot create file \"" + name + "\" (" + std::strerror(errno) + ")");
}

void FreeLang() {
  // Releases texts and the two replacement words only; the language settings, hooks and callbacks
  // stay as they are.
  g_texts = TTextsBin{};
  Lang = LangOrig = LangENG = LangENGOrig = TLang{};
  MultiLangVevCap.clear();
  MultiLangVevLow.clear();
}

}  // namespace foundation
