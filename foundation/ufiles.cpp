/*
 * Reads and writes word-based text files and supplies the all-or-nothing output file beneath the
 * writer. An opening call clears the record with release() and loads the text; cti_znak then moves
 * one character at a time into znak, cti_slovo builds words from it, and the number readers
 * convert those words. Writing runs the other way: numbers become text, zapis_slovo quotes and
 * separates, put() hands the bytes to OutFile, and zavri_soubor commits them. A tsoubor therefore
 * reads or writes, not both at once. The UTF-16 reader has its own state and word rules.
 */
#include "foundation/ufiles.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "foundation/text.h"
#include "platform/fs.h"

namespace foundation {
namespace {

// ---- where data files come from ------------------------------------------

// Where a file of the game is written: its full name in the game layers, on disk.
std::string write_host_path(std::string_view name) { return PakHostPath(GamePakGetAbsoluteName(name)); }

// ---- character reading -----------------------------------------------------

bool raw_at_end(const TextFile& t) { return t.mode != TextFile::Mode::reading || t.pos >= t.data.size(); }

bool raw_next(TextFile& t, char& c) {
  if (raw_at_end(t)) return false;
  c = t.data[t.pos++];
  return true;
}

// Tests the byte `ahead` places after the next unread one without consuming anything; past the end
// of the data the answer is false.
bool raw_peek(const TextFile& t, size_t ahead, char c) {
  return !raw_at_end(t) && t.pos + ahead < t.data.size() && t.data[t.pos + ahead] == c;
}

// Opens f.txt for reading when a layer bound it (a name is set); a missing
// file reads as empty and sets `notloaded`.
void start_reading(tsoubor& f, bool bound) {
  // Resets what release() leaves alone: the line counter, the flag and the look-ahead character.
  // An empty file that was found also ends up with NUL in znak, so only `notloaded` tells it from
  // a missing one.
  f.line = 1;
  f.notloaded = !bound;
  f.txt.pos = 0;
  if (!bound) {
    f.txt.mode = TextFile::Mode::closed;
    f.txt.data.clear();
    f.znak = '\0';
    return;
  }
  f.txt.mode = TextFile::Mode::reading;
  // The first character is taken as it is: no comment, no break folding.
  char c;
  f.znak = raw_next(f.txt, c) ? c : '\0';
}

// Drops whatever the record was doing before it is opened again.
void release(tsoubor& f) {
  // An unfinished write is dropped here: its temporary file is deleted and the target stays as it
  // was.
  f.txt.out.abandon();
  f.txt.mode = TextFile::Mode::closed;
  f.txt.data.clear();
  f.txt.pos = 0;
}

// ---- writing ---------------------------------------------------------------

void put(tsoubor& f, std::string_view s) {
  if (f.txt.mode != TextFile::Mode::writing)
    throw Exception("File not open for output" + (f.txt.name.empty() ? std::string() : " (" + f.txt.name + ")"));
  if (f.txt.out.write(s.data(), s.size()) != s.size())
    throw Exception("Cannot write to file " + f.txt.name + ". Disk full ?");
  // ukonci_radek relies on this flag to know whether a line break would be the very first thing in
  // the file.
  if (!s.empty()) f.txt.wrote = true;
}

// An unquoted word ends at a blank and '{' would start a comment in cti_znak, while an empty word
// would vanish without its quotes. A lone '&' needs none, as it has a meaning only before a quote.
bool needs_quotes(std::string_view w) {
  if (w.empty()) return true;
  for (char c : w)
    if (c == ' ' || c == '"' || c == '{') return true;
  return false;
}

std::string hex_digits(uint32_t v) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s;
  // The body runs at least once, so 0 gives "0" rather than an empty text.
  do {
    s.insert(s.begin(), digits[v & 15]);
    v >>= 4;
  } while (v);
  return s;
}

// Pads but never cuts: "1F" to width 4 gives "001F", while "12345" stays whole.
std::string pad_left(std::string s, int width) {
  if (width > 0 && s.size() < size_t(width)) s.insert(0, size_t(width) - s.size(), '0');
  return s;
}

// 0.0 == -0.0 holds, so the sign bits are compared as well to keep negative zero apart.
bool same_double(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

}  // namespace

// ---- OutFile ---------------------------------------------------------------

OutFile::~OutFile() { abandon(); }

// Gives up this object's own unfinished file before taking over the other's. The source must end
// with a null file_ and open_ false; otherwise its destructor would close the same stream and
// delete the temporary file now owned here.
OutFile& OutFile::operator=(OutFile&& other) noexcept {
  if (this != &other) {
    abandon();
    file_ = std::exchange(other.file_, nullptr);
    target_ = std::move(other.target_);
    temp_ = std::move(other.temp_);
    name_ = std::move(other.name_);
    memory_ = std::move(other.memory_);
    open_ = std::exchange(other.open_, false);
    in_memory_ = other.in_memory_;
    failed_ = other.failed_;
    error_ = other.error_;
  }
  return *this;
}

void OutFile::open(const std::string& host, std::string name) {
  abandon();
  name_ = std::move(name);
  target_ = host;
  temp_.clear();
  memory_.clear();
  in_memory_ = false;
  failed_ = false;
  error_ = 0;
  // On failure file_ stays null and open_ false, so later writes return 0 and commit() does
  // nothing; the error number remains readable through last_error().
  file_ = platform::create_temp_beside(host, temp_);
  if (!file_) {
    error_ = errno ? errno : EIO;
    throw Exception("Cannot create file " + name_ + " (" + std::strerror(error_) + ")");
  }
  open_ = true;
}

void OutFile::open_memory(std::string name) {
  abandon();
  name_ = std::move(name);
  memory_.clear();
  in_memory_ = true;
  failed_ = false;
  error_ = 0;
  open_ = true;
}

size_t OutFile::write(const void* data, size_t n) {
  if (!open_ || n == 0) return 0;
  if (in_memory_) {
    memory_.append(static_cast<const char*>(data), n);
    return n;
  }
  size_t done = std::fwrite(data, 1, n, file_);
  // Only the first failure sets the error number. The flag stays set until the next open, so
  // commit() refuses the file even when a caller ignored the short count.
  if (done < n && !failed_) {
    failed_ = true;
    error_ = errno ? errno : EIO;
  }
  return done;
}

bool OutFile::write_at(int64_t pos, const void* data, size_t n) {
  if (!open_ || pos < 0) return false;
  if (in_memory_) {
    // A memory file is only overwritten within its present size: with 10 bytes held, 4 bytes at
    // position 6 fit, at position 7 they are refused.
    if (uint64_t(pos) + n > memory_.size()) return false;
    memory_.replace(size_t(pos), n, static_cast<const char*>(data), n);
    return true;
  }
  const bool ok = std::fseek(file_, long(pos), SEEK_SET) == 0 && std::fwrite(data, 1, n, file_) == n;
  if (!ok && !failed_) {
    failed_ = true;
    error_ = errno ? errno : EIO;
  }
  // Goes back to the end even after a failed write, so that the next write() appends instead of
  // landing behind the patched bytes.
  return std::fseek(file_, 0, SEEK_END) == 0 && ok;
}

bool OutFile::truncate(int64_t pos) {
  if (!open_ || pos < 0) return false;
  if (in_memory_) {
    if (uint64_t(pos) > memory_.size()) return false;
    memory_.resize(size_t(pos));
    return true;
  }
  if (platform::truncate_file(file_, pos)) return true;
  if (!failed_) {
    failed_ = true;
    error_ = errno ? errno : EIO;
  }
  return false;
}

// The order protects the old file: the data is synced, the stream closed, and only then does the
// temporary file replace the target. After any failure the replacement is skipped, the temporary
// file is removed and the first error is raised. Calling it on a file that is not open has no
// effect.
void OutFile::commit() {
  if (!open_) return;
  open_ = false;
  if (in_memory_) return;
  int err = error_;
  bool ok = !failed_;
  if (ok && !platform::sync_file(file_)) {
    ok = false;
    err = errno;
  }
  // The stream is closed even after an earlier failure, but its error counts only when nothing
  // failed before.
  if (std::fclose(file_) != 0 && ok) {
    ok = false;
    err = errno;
  }
  // Cleared before anything can raise, so that abandon() in the destructor does not close the
  // stream a second time.
  file_ = nullptr;
  if (ok && !platform::replace_with_temp(temp_, target_)) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    std::remove(temp_.c_str());
    temp_.clear();
    throw Exception("Cannot write file " + name_ + " (" + std::strerror(err ? err : EIO) + ")");
  }
  temp_.clear();
}

// Works in any state. After a commit file_ is null, so the finished target is not touched, and the
// bytes of a memory file are kept.
void OutFile::abandon() {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
    std::remove(temp_.c_str());
  }
  temp_.clear();
  open_ = false;
}

// ---- conversions -----------------------------------------------------------

int32_t text_to_integer(std::string_view word) {
  size_t i = 0;
  while (i < word.size() && word[i] == ' ') ++i;
  bool neg = false;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) neg = word[i++] == '-';
  int64_t v = 0;
  size_t start = i;
  for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i) {
    v = v * 10 + (word[i] - '0');
    // Stops before a long run of digits can overflow the 64-bit sum; the check below then refuses
    // the word.
    if (v > int64_t(1) << 31) break;
  }
  // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not. A lone
  // sign, an empty word and trailing characters, blanks included, are refused too.
  if (i == start || i != word.size() || v > (neg ? (int64_t(1) << 31) : (int64_t(1) << 31) - 1))
    throw Exception("'" + std::string(word) + "' is not a valid integer value");
  return int32_t(neg ? -v : v);
}

double text_to_real(std::string_view word) {
  std::string s(word);
  for (char& c : s)
    if (c == ',') c = '.';
  size_t b = s.find_first_not_of(' ');
  size_t e = s.find_last_not_of(' ');
  std::string_view t = b == std::string::npos ? std::string_view() : std::string_view(s).substr(b, e - b + 1);
  // from_chars takes no leading plus, so one is removed. In "+-5" it is left in place, which makes
  // the conversion fail instead of reading -5.
  if (t.size() > 1 && t[0] == '+' && t[1] != '-' && t[1] != '+') t.remove_prefix(1);
  double v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
  // The number must fill the whole trimmed text: "1,5" gives 1.5, while "1.5x" and values out of
  // range raise.
  if (t.empty() || ec != std::errc() || end != t.data() + t.size())
    throw Exception("'" + std::string(word) + "' is not a valid floating point value");
  return v;
}

std::string real_to_text(double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  // Significant digits and decimal exponent of the shortest of 15, 16 and
  // 17 digits that reads back as the same value.
  char buf[64];
  std::string digits;
  int exp10 = 0;
  bool neg = std::signbit(v);
  for (int p = 15; p <= 17; ++p) {
    // The precision counts digits after the point, so p - 1 yields p significant digits.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, p - 1);
    double back = 0;
    std::from_chars(buf, r.ptr, back, std::chars_format::general);
    // 17 digits always identify a double, so the last round is taken without the comparison.
    if (p == 17 || same_double(back, v)) {
      std::string_view s(buf, size_t(r.ptr - buf));
      if (s[0] == '-') s.remove_prefix(1);
      size_t epos = s.find('e');
      for (char c : s.substr(0, epos))
        if (c != '.') digits += c;
      // Skips a '+' in the exponent, which from_chars would refuse; a '-' is read as part of the
      // number.
      std::from_chars(s.data() + epos + 1 + (s[epos + 1] == '+'), s.data() + s.size(), exp10);
      break;
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (digits == "0") exp10 = 0;
  std::string out = neg ? "-" : "";
  // Exponents -5 to 14 are written plainly, others with E. 1500 has digits "15" and exponent 3, so
  // two zeros are appended and it becomes "1500.0"; 0.00001 has exponent -5 and gets four zeros
  // after the point; 1e15 becomes "1E15".
  if (digits == "0" || (exp10 < 15 && exp10 >= -5)) {
    if (exp10 >= 0) {
      std::string whole = digits.substr(0, std::min(digits.size(), size_t(exp10) + 1));
      whole.append(size_t(exp10) + 1 - whole.size(), '0');
      out += whole;
      if (digits.size() > size_t(exp10) + 1) out += "." + digits.substr(size_t(exp10) + 1);
    } else {
      out += "0." + std::string(size_t(-exp10 - 1), '0') + digits;
    }
    if (out.find('.') == std::string::npos) out += ".0";
  } else {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += "E" + std::to_string(exp10);
  }
  return out;
}

// ---- 8-bit reading ---------------------------------------------------------

void otevri_soubor(tsoubor& f, std::string_view name) {
  release(f);
  f.txt.name = std::string(name);
  if (!DoesGamePakFileExist(name)) return start_reading(f, false);
  GamePakAssignTextFile(f.txt, name);
  // An empty name after the assignment means that no layer supplied the file, hence the message
  // uses the caller's name.
  if (f.txt.name.empty()) throw Exception("Cannot open " + std::string(name));
  start_reading(f, true);
}

void otevri_soubor_face(tsoubor& f, std::string_view name) {
  release(f);
  FacePakAssignTextFile(f.txt, name);
  if (f.txt.name.empty()) throw Exception("Cannot open " + std::string(name));
  start_reading(f, true);
}

void open_text_buffer(tsoubor& f, std::string name, std::string bytes) {
  release(f);
  f.txt.name = std::move(name);
  f.txt.data = std::move(bytes);
  start_reading(f, true);
}

void cti_znak(tsoubor& f, bool comments) {
  char c;
  if (!raw_next(f.txt, c)) {
    f.znak = '\0';
    return;
  }
  // A comment leaves no blank behind: the character after the closing brace becomes current, so
  // ab{x}cd reads as the one word abcd. An unclosed comment runs to the end of the text.
  if (comments && c == '{') {
    // Skip to the closing brace; a quoted run inside may hold one.
    while (raw_next(f.txt, c) && c != '}') {
      if (c == '"')
        while (raw_next(f.txt, c) && c != '"') {
        }
    }
    if (!raw_next(f.txt, c)) {
      f.znak = '\0';
      return;
    }
  }
  // Only CR counts, so a CR LF pair advances the line once although both characters turn into
  // blanks.
  if (c == '\r') ++f.line;
  if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  f.znak = c;
}

// On entry znak already holds the next unused character, and on return it holds the one after the
// word. Once it is NUL, further calls keep returning the end-of-file word.
std::string cti_slovo(tsoubor& f) {
  while (f.znak == ' ') cti_znak(f, true);
  if (f.znak == '\0') return eof_word();
  std::string w;
  if (f.znak == '"') {
    while (!raw_at_end(f.txt)) {
      // Comments are off inside quotes, so '{' is an ordinary character here; tabs and line breaks
      // still arrive as blanks.
      cti_znak(f, false);
      if (f.znak == '"') {
        if (w.empty() || w.back() != '&') break;
        // This quote follows '&', and two more directly behind it mean the closing form. For "x
        // &""" the word is x & and both extra quotes are skipped; in "a &"b" a b follows, so the
        // '&' already stored is replaced by the quote and reading goes on.
        if (raw_peek(f.txt, 0, '"') && raw_peek(f.txt, 1, '"')) {
          f.txt.pos += 2;  // the word ends in '&'
          break;
        }
        w.back() = '"';
        continue;
      }
      w += f.znak;
    }
    cti_znak(f, false);
    return w;
  }
  do {
    w += f.znak;
    cti_znak(f, true);
  } while (f.znak != '\0' && f.znak != ' ');
  return w;
}

namespace {

// The next word converted by `convert`; a word it refuses is named with the
// file and the line it stands on.
template <class Convert>
auto convert_word(tsoubor& f, Convert convert) {
  while (f.znak == ' ') cti_znak(f, true);
  // Taken after the blanks and before the word: reading the word also reads the character behind
  // it, and a CR there would already have moved the counter on.
  const int32_t line = f.line;
  const std::string word = cti_slovo(f);
  try {
    return convert(word);
  } catch (const Exception& e) {
    throw Exception(f.txt.name + " line " + std::to_string(line) + ": " + e.message());
  }
}

}  // namespace

int32_t cti_integer(tsoubor& f) { return convert_word(f, text_to_integer); }

double cti_real(tsoubor& f) { return convert_word(f, text_to_real); }

// Characters that are not hex digits are skipped, so "$1F" gives 31 and an empty or end-of-file
// word gives 0. "FFFFFFFF" comes back as -1.
int32_t cti_hexa(tsoubor& f) {
  uint32_t v = 0;
  for (char c : cti_slovo(f)) {
    if (c >= '0' && c <= '9')
      v = v * 16 + uint32_t(c - '0');
    else if (c >= 'A' && c <= 'F')
      v = v * 16 + uint32_t(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f')
      v = v * 16 + uint32_t(c - 'a' + 10);
  }
  return int32_t(v);
}

void zavri_soubor(tsoubor& f) {
  TextFile::Mode mode = f.txt.mode;
  // The record is closed before the commit, which may raise; a second call then finds nothing to
  // complete.
  f.txt.mode = TextFile::Mode::closed;
  f.txt.data.clear();
  f.txt.data.shrink_to_fit();
  f.txt.pos = 0;
  if (mode == TextFile::Mode::writing) f.txt.out.commit();
}

// ---- UTF-16 reading --------------------------------------------------------

void open_wide_buffer(TUniSoubor& f, std::string_view bytes) {
  // The first two bytes are skipped without a look at their value, and an odd last byte is
  // dropped: 7 bytes give (7 - 2) / 2 = 2 characters.
  size_t n = bytes.size() >= 2 ? (bytes.size() - 2) / 2 : 0;
  f.Chars.assign(n, u'\0');
  for (size_t i = 0; i < n; ++i)
    f.Chars[i] = char16_t(uint8_t(bytes[2 + 2 * i]) | (uint8_t(bytes[3 + 2 * i]) << 8));
  f.Len = int32_t(n);
  f.Pos = 0;
}

void otevri_soubor(TUniSoubor& f, std::string_view name, bool OnlyGamePak) {
  int32_t size = 0;
  TMemBlock data;
  if (!OnlyGamePak)
    data = GamePakGetMemAndReadFile_RS(name, size);
  else if (GamePak)
    data = GamePak->GetMemAndReadFile_RS(name, size);
  open_wide_buffer(f, data ? std::string_view(reinterpret_cast<const char*>(data->data()), data->size())
                           : std::string_view());
}

// Quotes and comments switch the state without ending the word collected so far, so ab"c d" reads
// as abc d. A quoted part ends at the next quote or line break, and there is no escape for a
// quote.
std::u16string cti_slovo(TUniSoubor& f) {
  enum { normal, quoted, comment } state = normal;
  std::u16string w;
  while (f.Pos < f.Len) {
    char16_t c = f.Chars[size_t(f.Pos++)];
    if (state == normal) {
      if (c == u'\r' || c == u'\n' || c == u' ' || c == u'\t') {
        if (!w.empty()) break;
      } else if (c == u'"') {
        state = quoted;
      } else if (c == u'{') {
        state = comment;
      } else {
        w += c;
      }
    } else if (state == quoted) {
      if (c == u'"' || c == u'\r' || c == u'\n') break;
      w += c;
    } else if (c == u'}') {
      state = normal;
    }
  }
  // Reached with nothing collected and nothing left to read: the end-of-file word is returned.
  if (w.empty() && f.Pos >= f.Len) w.assign(1, u'\0');
  return w;
}

int32_t cti_integer(TUniSoubor& f) { return text_to_integer(utf16_to_cp1252(cti_slovo(f))); }

// The comparison is exact, so lower-case spellings raise as well.
bool cti_TrueFalse(TUniSoubor& f) {
  std::u16string w = cti_slovo(f);
  if (w == u"TRUE") return true;
  if (w == u"FALSE") return false;
  throw Exception("Expected 'TRUE' or 'FALSE', but '" + utf16_to_cp1252(w) + "' found.");
}

void zavri_soubor(TUniSoubor& f) {
  f.Chars.clear();
  f.Chars.shrink_to_fit();
  f.Len = 0;
  f.Pos = 0;
}

// ---- 8-bit writing ---------------------------------------------------------

void otevri_soubor_pro_zapis(tsoubor& f, std::string_view name) {
  std::string host = write_host_path(name);
  size_t slash = host.rfind('/');
  // A slash at position 0 is the root, which needs no creating. If the folder cannot be made, the
  // record has not been touched yet.
  if (slash != std::string::npos && slash > 0 && !platform::make_dirs(host.substr(0, slash)))
    throw Exception("Cannot create the folder of " + std::string(name));
  release(f);
  f.txt.out.open(host, std::string(name));
  // Set only once open() has succeeded; if it raises, the record stays closed and put() refuses to
  // write.
  f.txt.mode = TextFile::Mode::writing;
  f.txt.name = std::string(name);
  f.txt.wrote = false;
  f.first = true;
  f.ods.clear();
}

void open_text_output_memory(tsoubor& f, std::string name) {
  release(f);
  f.txt.out.open_memory(name);
  f.txt.mode = TextFile::Mode::writing;
  f.txt.name = std::move(name);
  f.txt.wrote = false;
  f.first = true;
  f.ods.clear();
}

// cti_znak turns tabs and line breaks into blanks and cti_slovo takes NUL for the end of the text,
// so such a word would not come back the same.
bool is_writable_word(std::string_view w) {
  for (char c : w)
    if (c == '\0' || c == '\t' || c == '\r' || c == '\n') return false;
  return true;
}

void zapis_slovo(tsoubor& f, std::string_view w) {
  if (!is_writable_word(w))
    throw Exception("Cannot write a word holding a tab, line break or NUL character to " + f.txt.name);
  // The indentation is used only by the first word of a line; later words get a single blank in
  // front.
  std::string out = f.first ? f.ods : std::string(" ");
  if (needs_quotes(w)) {
    out += '"';
    for (char c : w) {
      if (c == '"') out += '&';
      out += c;
    }
    // A word ending in '&' would make a single closing quote look escaped, so three are written: x
    // & becomes "x &""".
    out += (!w.empty() && w.back() == '&') ? "\"\"\"" : "\"";
  } else {
    out += w;
  }
  put(f, out);
  f.first = false;
}

void zapis_integer(tsoubor& f, int32_t value) { zapis_slovo(f, std::to_string(value)); }

void zapis_real(tsoubor& f, double value) { zapis_slovo(f, real_to_text(value)); }

void zapis_hexa(tsoubor& f, int32_t value, int digits) {
  uint32_t v = uint32_t(value);
  // Zero has no digits of its own here: with digits 4 it is written as 0000, with 0 as an empty
  // quoted word, which cti_hexa reads as 0. zapis_hexa_format writes at least "0". Negative values
  // appear as their 32-bit pattern.
  zapis_slovo(f, pad_left(v ? hex_digits(v) : std::string(), digits));
}

void zapis_hexa_format(tsoubor& f, int32_t value, int width) { zapis_slovo(f, pad_left(hex_digits(uint32_t(value)), width)); }

void ukonci_radek(tsoubor& f) {
  // A file must not open with a line break: the reader keeps its first
  // character as it is and would read the break as a word.
  put(f, f.txt.wrote ? "\r\n" : " \r\n");
  f.first = true;
}

void zapis_radek(tsoubor& f, std::string_view word) {
  zapis_slovo(f, word);
  ukonci_radek(f);
}

// Adds to the indentation of lines not yet begun; a line that already holds a word is unaffected.
void odsad(tsoubor& f, int n) {
  if (n > 0) f.ods.append(size_t(n), ' ');
}

// Takes blanks off again and stops at none: 6 from an indentation of 4 leaves it empty. A negative
// count must return early, since as size_t it would be huge.
void prisad(tsoubor& f, int n) {
  if (n < 0) return;
  if (f.ods.size() <= size_t(n))
    f.ods.clear();
  else
    f.ods.resize(f.ods.size() - size_t(n));
}

// ---- binary helpers --------------------------------------------------------

void FileWriteEx(OutFile& file, const void* buffer, size_t size) {
  if (file.write(buffer, size) < size) throw Exception("Cannot write to file. Disk full ?");
}

void BinWriteWord(OutFile& file, uint16_t value) {
  // Low byte first whatever the machine's own order: 0x1234 is stored as 34 12.
  unsigned char b[2] = {uint8_t(value & 0xFF), uint8_t(value >> 8)};
  FileWriteEx(file, b, 2);
}

void BinWriteString(OutFile& file, std::string_view s) {
  // The length field holds the length modulo 65536; the characters are cut
  // to match, so that a reader stays in step.
  uint16_t n = uint16_t(s.size() & 0xFFFF);
  // For 65,540 characters the field holds 4 and just the first 4 characters follow.
  BinWriteWord(file, n);
  FileWriteEx(file, s.data(), n);
}

}  // namespace foundation
