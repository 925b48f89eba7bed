/*
 * Turns one script source held in memory into a stream of tokens, one token ahead of the parser.
 * Opening a source fills the byte buffer and scans the first token; each read_key then hands out
 * the look-ahead and calls scan_token, which picks the number, string or word scanner by the first
 * character. The position, the look-ahead character and the look-ahead token are shared state, so
 * one source can be read at a time. Words are looked up in tables that belong to the map and the
 * built-ins, so the unit identifiers have to be in place before a source is opened.
 */
#include "script/velmlex.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "foundation/pakhelpers.h"
#include "foundation/text.h"
#include "platform/fs.h"
#include "script/velm_events.h"
#include "script/velmconst.h"
#include "script/velmfunctions.h"
#include "script/velmvariables.h"
#include "world/uareasel.h"
#include "world/udatstr_units.h"

namespace script {

// The position of a text is its number, so the order has to match the key_ constants from -7 to 0
// and the kw_ enumeration from 1 on. An entry inserted in one place alone shifts every later
// keyword.
const world::parray<const char*, -7, kKeywordCount> keystrings = {{
    "end_of_file", "kq_event", "kq_variable", "kq_function", "identifier", "integer_constant",
    "real_constant", "string_constant",
    "starting", "final", "campaign", "trigger", "every", "ontime", "marked", "on", "function",  // 1..9
    "begin", "end", "var", "export", "global", "if", "then", "else", "while", "do",            // 10..19
    "repeat", "until", "for", "to", "downto", "in", "union", "isect", "diff", "case",          // 20..29
    "of", "next", "continue", "break", "exit", "true", "false", ":=", "=", "<",                // 30..39
    "<=", ">", ">=", "<>", "==", "/=", ",", ";", ":", "+",                                     // 40..49
    "-", "*", "div", "mod", "/", "and", "or", "not", "xor", "_and",                            // 50..59
    "_or", "_xor", "_not", "..", "^", "&", "(", ")", "[", "]",                                 // 60..69
    "sync", "async", "enable", "disable", "mark",                                              // 70..74
}};

namespace {

// keyword and can_be_keyword turn down anything longer without looking it up, so a longer keyword
// needs this raised or it is never recognized.
constexpr std::size_t kLongestKeyword = 8;  // "starting", "continue"

// Plain ASCII ranges, independent of the locale: a byte above 127 never belongs to an identifier.
bool ident_start(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool ident_char(char c) { return ident_start(c) || (c >= '0' && c <= '9'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The source being read: its bytes up to the first zero byte.
std::string source;
// Index of the byte after next_char, which is what peek_char looks at.
std::size_t source_pos = 0;

// Indexed by source number from 0: the modules first, then the libraries.
std::vector<std::string> source_names;

}  // namespace

namespace {

// Each keyword's number by its text (the first number of a text), and every
// beginning of a keyword.
struct KeywordIndex {
  foundation::NocaseMap<std::int32_t> numbers;
  foundation::NocaseMap<bool> prefixes;
  KeywordIndex() {
    // Starts at 1, so the class names such as "identifier" at -7 to 0 are not taken for keywords.
    for (std::int32_t k = 1; k <= kKeywordCount; ++k) {
      const std::string_view kw = keystrings[k];
      numbers.emplace(kw, k);
      // Every length up to the whole word goes in: "to" adds "t" and "to". scan_word grows a
      // symbol one character at a time and needs each stage to be found.
      for (std::size_t n = 1; n <= kw.size(); ++n) prefixes.emplace(kw.substr(0, n), true);
    }
  }
};

const KeywordIndex& keyword_index() {
  // Built on the first call and kept for the rest of the run.
  static const KeywordIndex index;
  return index;
}

}  // namespace

std::int32_t keyword(std::string_view text) {
  // 0 can mean "none" because keyword numbers start at 1.
  if (text.size() > kLongestKeyword) return 0;
  const foundation::NocaseMap<std::int32_t>& numbers = keyword_index().numbers;
  const auto it = numbers.find(text);
  return it != numbers.end() ? it->second : 0;
}

bool can_be_keyword(std::string_view text) {
  if (text.empty()) return true;
  if (text.size() > kLongestKeyword) return false;
  return keyword_index().prefixes.contains(text);
}

bool can_be_ident(std::string_view text) {
  if (text.empty() || !ident_start(text[0])) return false;
  return std::all_of(text.begin() + 1, text.end(), ident_char);
}

// ---- State ----------------------------------------------------------------------------

char next_char = 0;
std::int32_t line = 1;
std::int32_t currline = 1;
bool lastdot = false;
std::int32_t next_key = key_end_of_file;
std::string next_word;
std::int32_t next_int = 0;
double next_real = 0;
std::string next_string;
std::string current_word;
std::string code_remark;
std::int32_t module_number = 0;

// Must stay sorted by the order of ident_less, since both lookup and insertion use a binary
// search.
std::vector<tunit_identifier> unit_identifiers;
bool unit_identifiers_exist = false;

// ---- Source names ------------------------------------------------------------------

bool is_safe_source_name(std::string_view name) {
  if (name.empty()) return false;
  if (name[0] == '\\' || name[0] == '/') return false;
  std::size_t start = 0;
  // Runs one place past the end so that the last component is checked as if a separator followed
  // it. "a/b" checks "a" at 1 and "b" at 3; "a/" ends with an empty component and is refused.
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i < name.size()) {
      // Unsigned, so that bytes above 127 do not turn negative and count as control characters.
      const unsigned char c = static_cast<unsigned char>(name[i]);
      if (c < 32 || c == ':') return false;
      if (c != '\\' && c != '/') continue;
    }
    const std::string_view part = name.substr(start, i - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = i + 1;
  }
  return true;
}

void check_source_name(std::string_view name, std::string_view what) {
  if (!is_safe_source_name(name))
    throw VelmCompileError("Script " + std::string(what) + " name refused: '" + std::string(name) +
                           "' (it must name a file inside the game data)");
}

void set_source_names(const std::vector<std::string>& module_list, const std::vector<std::string>& libraries) {
  source_names.clear();
  // An empty entry is kept as it is: substr(1) on an empty string would throw. It still takes its
  // place, so the numbers of later sources do not move.
  for (const std::string& m : module_list) source_names.push_back(m.empty() ? m : m.substr(1));
  for (const std::string& l : libraries) source_names.push_back(l);
}

std::string source_name(std::int32_t n) {
  if (n >= 0 && std::size_t(n) < source_names.size()) return source_names[std::size_t(n)];
  return std::to_string(n);
}

// ---- Errors ------------------------------------------------------------------------------

void error(const std::string& message) {
  // Takes its place from module_number and line, so module_number has to be set before a source is
  // opened: scanning the first token can already raise an error.
  throw VelmCompileError("Compiling error at " + source_name(module_number) + " line " + std::to_string(line) +
                         ": " + message + "!");
}

void linker_error(std::int32_t module, std::int32_t at_line, const std::string& message) {
  throw VelmCompileError("Linking error at " + source_name(module) + " line " + std::to_string(at_line) + ": " +
                         message + "!");
}

// ---- Reading ---------------------------------------------------------------------------

char read_char() {
  const char c = next_char;
  if (next_char == 0) return c;  // the end stays the end
  if (source_pos < source.size()) {
    next_char = source[source_pos++];
    // The line is counted when the break becomes the look-ahead, not when it is consumed.
    if (next_char == '\n') ++line;
  } else {
    next_char = 0;
  }
  return c;
}

namespace {

// The character after next_char, 0 at the end.
char peek_char() { return next_char != 0 && source_pos < source.size() ? source[source_pos] : 0; }

// Blanks, line breaks, tabs, "//" line comments and nested "{}" comments.
void skip_blanks_and_comments() {
  // Loops because a comment may be followed by more blanks or another comment. A single '/' is
  // left alone, as it is the division sign.
  for (;;) {
    const char c = next_char;
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      read_char();
    } else if (c == '/' && peek_char() == '/') {
      while (next_char != 0 && next_char != '\n') read_char();
    } else if (c == '{') {
      read_char();
      std::int32_t depth = 1;
      // "{a{b}c}" takes the depth through 1, 2, 1, 0. A block left open runs to the end of the
      // source without an error, and the next token is then the end of file.
      while (depth > 0 && next_char != 0) {
        const char d = read_char();
        if (d == '{') ++depth;
        else if (d == '}') --depth;
      }
    } else {
      return;
    }
  }
}

[[noreturn]] void integer_out_of_range(const std::string& text) {
  error("Integer constant out of range '" + text + "'");
}

// Digits, with one '.' at most; the first digit is taken already.  A number
// that ends with its '.' drops it and leaves lastdot set.
void scan_number(char first) {
  std::string text(1, first);
  lastdot = false;
  bool dot = false;
  // For "1..5" this takes "1." and stops at the second '.', leaving lastdot set; the dot is then
  // dropped and the number is the integer 1. For "1.5" the digit after the dot clears lastdot and
  // the number stays real.
  while (is_digit(next_char) || (next_char == '.' && !dot)) {
    const char c = read_char();
    if (c == '.') dot = true;
    lastdot = c == '.';
    text += c;
  }
  if (lastdot) {
    text.pop_back();
    dot = false;
  }
  next_word = text;
  if (dot) {
    double r = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), r);
    if (res.ec != std::errc() || !std::isfinite(r)) error("Real constant out of range '" + text + "'");
    next_key = key_real_constant;
    next_real = r;
    return;
  }
  std::int64_t v = 0;
  for (char c : text) {
    // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
    // 2147483647 passes and 2147483648 is refused.
    v = v * 10 + (c - '0');
    if (v > std::numeric_limits<std::int32_t>::max()) integer_out_of_range(text);
  }
  next_key = key_integer_constant;
  next_int = std::int32_t(v);
}

// After an integer M directly followed by '$': S, an integer or a real
// without '$', after optional blanks and comments.
void scan_time_constant() {
  // Saved first, because scanning the seconds overwrites next_int and next_word.
  const std::int64_t minutes = next_int;
  const std::string mtext = next_word;
  read_char();  // '$'
  skip_blanks_and_comments();
  if (!is_digit(next_char)) error("Time constant error");
  scan_number(read_char());
  if (!lastdot && next_char == '$') error("Time constant error");
  const double seconds = next_key == key_real_constant ? next_real : double(next_int);
  // "1$30" gives (60 + 30) * 35 = 3150. Halves go to the even neighbour in the default rounding
  // mode: "0$1.5" is 52.5 and becomes 52.
  const double ticks = std::nearbyint((double(minutes) * 60.0 + seconds) * 35.0);
  const std::string text = mtext + "$" + next_word;
  // Tested while still a double, since converting a value outside the 32-bit range is undefined;
  // an infinite product is refused here too.
  if (!(ticks <= double(std::numeric_limits<std::int32_t>::max()))) integer_out_of_range(text);
  next_key = key_integer_constant;
  next_int = std::int32_t(ticks);
  next_word = text;
}

void scan_string() {
  read_char();  // the opening quote
  std::string text;
  while (next_char != '\'') {
    if (next_char == 0) error("unterminated string");
    text += read_char();
  }
  read_char();
  next_key = key_string_constant;
  next_string = text;
  // The quotes go back on for remarks and error texts; next_string holds the bare text.
  next_word = "'" + text + "'";
}

void classify_word(std::string word) {
  std::int32_t n = 0;
  next_word = word;
  // The order of these tests decides what a name shared by several tables means. Keywords come
  // after the map's names, so a unit or area named like a keyword takes the word over.
  if (is_velm_const(word, n)) {
    next_key = key_integer_constant;
    next_int = n;
  } else if (is_velm_var(word, n)) {
    next_key = key_kq_variable;
    next_int = n;
  } else if (is_velm_fce(word, n)) {
    next_key = key_kq_function;
    next_int = n;
  } else if (is_velm_event(word, n)) {
    next_key = key_kq_event;
    next_int = n;
  } else if (is_unit_identifier(word, n) || is_area_identifier(word, n)) {
    next_key = key_integer_constant;
    next_int = n;
  } else if ((n = keyword(word)) != 0) {
    next_key = n;
    // The table's spelling replaces the source's, so "BEGIN" appears as "begin" in remarks.
    next_word = keystrings[n];
  } else if (can_be_ident(word)) {
    next_key = key_identifier;
  } else {
    error("Character ignored '" + word + "'");
  }
}

// Longest match: append while the text stays a keyword prefix or keeps
// identifier shape.
void scan_word(char first) {
  std::string word(1, first);
  bool ident_shape = ident_start(first);
  while (next_char != 0) {
    const char c = next_char;
    const bool still_ident = ident_shape && ident_char(c);
    // The character is tried on the word before it is consumed, because it cannot be put back. In
    // "<=5", "<=" is a keyword prefix and "<=5" is not, so the word ends before the 5. Identifier
    // characters skip this test and have no length limit.
    if (!still_ident) {
      if (word.size() >= kLongestKeyword) break;
      word += c;
      const bool prefix = can_be_keyword(word);
      word.pop_back();
      if (!prefix) break;
    }
    word += read_char();
    ident_shape = still_ident;
  }
  classify_word(std::move(word));
}

void scan_token() {
  next_int = 0;
  next_real = 0;
  // The first '.' of ".." went with the number, so one more completes the range. This comes before
  // blanks are skipped: the second dot must follow directly.
  if (lastdot) {
    lastdot = false;
    if (next_char == '.') {
      read_char();
      next_key = kw_range;
      next_word = keystrings[kw_range];
      return;
    }
  }
  skip_blanks_and_comments();
  const char c = next_char;
  if (c == 0) {
    next_key = key_end_of_file;
    next_word = keystrings[key_end_of_file];
  } else if (is_digit(c)) {
    scan_number(read_char());
    if (next_key == key_integer_constant && !lastdot && next_char == '$') scan_time_constant();
  } else if (c == '\'') {
    scan_string();
  } else {
    scan_word(read_char());
  }
}

void start_source() {
  line = 1;
  lastdot = false;
  // Any nonzero character would do: read_char does not move on from 0, which is what close_file
  // leaves behind.
  next_char = ' ';  // read_char() reads the first byte
  source_pos = 0;
  read_char();
  next_word.clear();
  scan_token();
}

}  // namespace

void open_file(std::string_view name) {
  std::int32_t size = 0;
  foundation::TMemBlock block = foundation::GamePakGetMemAndReadFile_RS(name, size);
  if (block) {
    source.assign(block->begin(), block->end());
  } else {
    std::ifstream in(platform::host_path(name), std::ios::binary);
    // A negative size without a block refuses the name even when the disk has such a file.
    if (size < 0 || !in) throw VelmCompileError("Cannot open " + std::string(name));
    source.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) throw VelmCompileError("Cannot open " + std::string(name));
  }
  // A zero byte ends the source.
  if (const std::size_t z = source.find('\0'); z != std::string::npos) source.resize(z);
  start_source();
}

void open_text(std::string_view text) {
  // The text is copied, so the caller's buffer need not outlive the call.
  source.assign(text.substr(0, text.find('\0')));
  start_source();
}

void close_file() {
  source.clear();
  source.shrink_to_fit();
  source_pos = 0;
  // The look-ahead token stays; once it is handed out, read_key finds only the end of file.
  next_char = 0;
}

std::int32_t read_key() {
  // The scan below resets next_int and next_real and may replace next_string, so a caller that
  // wants the token's value must take it before this call.
  const std::int32_t key = next_key;
  current_word = next_word;
  // An empty code_remark marks the start of a new remark, so whoever clears it also makes currline
  // move on.
  if (code_remark.empty()) {
    currline = line;
    code_remark = next_word;
  } else {
    code_remark += ' ';
    code_remark += next_word;
  }
  scan_token();
  return key;
}

// ---- Unit identifiers and areas ----------------------------------------------------------

namespace {

bool ident_less(const tunit_identifier& a, std::string_view b) {
  return foundation::compare_nocase(a.name, b) < 0;
}

void add_unit_identifier(std::string_view name, std::int32_t unit) {
  auto it = std::lower_bound(unit_identifiers.begin(), unit_identifiers.end(), name, ident_less);
  // The first entry of a name stays and later ones are dropped; which unit wins therefore depends
  // on the order of the calls.
  if (it != unit_identifiers.end() && foundation::equals_nocase(it->name, name)) return;
  unit_identifiers.insert(it, tunit_identifier{std::string(name), unit});
}

}  // namespace

void prepare_unit_identifiers() {
  unit_identifiers.clear();
  unit_identifiers_exist = true;
  const std::int32_t last = std::min<std::int32_t>(world::njednotek, world::maxjednotek);
  // Ascending, so that the lower unit number is added first and keeps a shared name.
  for (std::int32_t n = 1; n <= last; ++n) {
    const world::TKQUnit* u = world::unit_by_number(n);
    if (u != nullptr && !u->ident.empty()) add_unit_identifier(u->ident.view(), n);
  }
}

void destroy_unit_identifiers() {
  unit_identifiers.clear();
  unit_identifiers.shrink_to_fit();
  unit_identifiers_exist = false;
}

void set_unit_identifiers(const std::vector<tunit_identifier>& list) {
  // Cleared before the argument is read, so the argument must not be unit_identifiers itself.
  unit_identifiers.clear();
  unit_identifiers_exist = true;
  for (const tunit_identifier& e : list) add_unit_identifier(e.name, e.unit);
}

bool is_unit_identifier(std::string_view word, std::int32_t& unit) {
  auto it = std::lower_bound(unit_identifiers.begin(), unit_identifiers.end(), word, ident_less);
  // lower_bound gives the first entry not below the word, which may be a different name, hence the
  // comparison. The unit is left untouched when nothing matches.
  if (it == unit_identifiers.end() || !foundation::equals_nocase(it->name, word)) return false;
  unit = it->unit;
  return true;
}

bool is_area_identifier(std::string_view word, std::int32_t& area) {
  const std::int32_t count = std::min<std::int32_t>(world::nareas, world::maxareas);
  for (std::int32_t k = 1; k <= count; ++k) {
    const world::tarea* a = world::areas[k];
    // Empty places in the area table are skipped, and the lowest number wins when two areas share
    // a name.
    if (a != nullptr && foundation::equals_nocase(a->name, word)) {
      area = k;
      return true;
    }
  }
  return false;
}

}  // namespace script
