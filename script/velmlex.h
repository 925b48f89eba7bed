// The source reader and lexer of the script compiler (modules VELMInput and
// VELMKeywords).
//
// One source file (a mission module or a library, .src) is read byte by
// byte as single-byte text into a stream of tokens for the parser.  The
// lexer holds one character of look-ahead (`next_char`, 0 at the end or at a
// zero byte) and one token of look-ahead (`next_key` with its text and
// value); `read_key` hands out the look-ahead token and scans the next one.
//
// Tokens: `next_key` is a negative class, 0 for a string, or a keyword
// number 1..74 (words and symbols share the one keyword table):
//
//   -7 end of file        -3 script identifier (text in next_word)
//   -6 event (next_int)   -2 integer constant (next_int)
//   -5 built-in variable  -1 real constant (next_real)
//   -4 built-in function   0 string constant (next_string)
//
// Words are scanned by longest match: a character is appended while the
// text stays a prefix of some keyword or keeps identifier shape.  A word is
// then classified, first match wins: built-in constant (an integer), built-in
// variable, built-in function, event, the map's unit identifiers (an
// integer: the unit number), the map's area names (an integer: the area
// number), keyword, identifier.  So a built-in name never reaches the parser
// as an identifier, and the same source may lex differently on another map.
// Everything is matched without regard to letter case.
//
// Numbers: "1..5" is 1, "..", 5 (a number ending in '.' drops it and leaves
// `lastdot` set for the next scan); "M$S" is a time constant, the ticks of M
// minutes and S seconds at 35 ticks per second.  Strings run between single
// quotes with no escapes and may span lines.  Comments: "//" to the line end,
// and "{...}" blocks that nest.
//
// Every compile error leaves through `error`: "Compiling error at <source>
// line <line>: <message>!", with the line of the look-ahead character; link
// errors through `linker_error` with the line of the offending use.  Sources
// are named by the mission's module list (without its enabled mark) and the
// library names, by source number (`module_number`).
//
// Source names that come from mission data (modules, libraries) must stay
// inside the data layers: `is_safe_source_name` refuses absolute names,
// drive parts and "." or ".." components, and `open_source` refuses them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/exception.h"
#include "world/udatstr_types.h"

namespace script {

// ---- Token classes and keywords -------------------------------------------------------

inline constexpr std::int32_t key_end_of_file = -7;
inline constexpr std::int32_t key_kq_event = -6;
inline constexpr std::int32_t key_kq_variable = -5;
inline constexpr std::int32_t key_kq_function = -4;
inline constexpr std::int32_t key_identifier = -3;
inline constexpr std::int32_t key_integer_constant = -2;
inline constexpr std::int32_t key_real_constant = -1;
inline constexpr std::int32_t key_string_constant = 0;

enum : std::int32_t {
  kw_starting = 1, kw_final, kw_campaign, kw_trigger, kw_every, kw_ontime, kw_marked, kw_on,
  kw_function, kw_begin, kw_end, kw_var, kw_export, kw_global, kw_if, kw_then, kw_else, kw_while,
  kw_do, kw_repeat, kw_until, kw_for, kw_to, kw_downto, kw_in, kw_union, kw_isect, kw_diff,
  kw_case, kw_of, kw_next, kw_continue, kw_break, kw_exit, kw_true, kw_false,
  kw_assign,        // 37 ":="
  kw_equal,         // 38 "="
  kw_less,          // 39 "<"
  kw_lessequal,     // 40 "<="
  kw_greater,       // 41 ">"
  kw_greaterequal,  // 42 ">="
  kw_nonequal,      // 43 "<>"
  kw_eqeq,          // 44 "==" (reserved)
  kw_slasheq,       // 45 "/=" (reserved)
  kw_comma,         // 46 ","
  kw_semicolon,     // 47 ";"
  kw_colon,         // 48 ":"
  kw_plus,          // 49 "+"
  kw_minus,         // 50 "-"
  kw_star,          // 51 "*"
  kw_div,           // 52 "div"
  kw_mod,           // 53 "mod"
  kw_slash,         // 54 "/"
  kw_and, kw_or, kw_not, kw_xor,
  kw__and, kw__or, kw__xor, kw__not,  // 59..62, reserved
  kw_range,         // 63 ".."
  kw_caret,         // 64 "^"
  kw_amp,           // 65 "&"
  kw_lparen,        // 66 "("
  kw_rparen,        // 67 ")"
  kw_lbracket,      // 68 "["
  kw_rbracket,      // 69 "]"
  kw_sync, kw_async, kw_enable, kw_disable, kw_mark,  // 70..74
};
inline constexpr std::int32_t kKeywordCount = 74;

// Texts of the classes -7..0 (as error texts name them) and of the keywords.
extern const world::parray<const char*, -7, kKeywordCount> keystrings;

// The keyword spelled like the text (any case), 1..74; 0 for none.
std::int32_t keyword(std::string_view text);
// Whether the text is, ignoring case, a prefix of at least one keyword.
bool can_be_keyword(std::string_view text);
// Whether the text has identifier shape: a letter or '_', then letters,
// digits or '_'.
bool can_be_ident(std::string_view text);

// ---- Lexer state ---------------------------------------------------------------------

extern char next_char;            // look-ahead character; 0 at the end
extern std::int32_t line;         // line of next_char, from 1
extern std::int32_t currline;     // line of the first token of code_remark
extern bool lastdot;              // the last number ended at the first '.' of ".."
extern std::int32_t next_key;     // look-ahead token
extern std::string next_word;
extern std::int32_t next_int;
extern double next_real;
extern std::string next_string;
extern std::string current_word;  // text of the token consumed last
extern std::string code_remark;   // texts of the tokens consumed since the last remark
extern std::int32_t module_number;  // number of the source being compiled

// ---- Sources --------------------------------------------------------------------------

// Whether a module or library name from mission data names a file inside the
// data layers: not empty, relative (no leading '\' or '/'), no drive part
// (':'), no empty, "." or ".." component, no NUL or control character.
bool is_safe_source_name(std::string_view name);
// Refuses an unsafe module or library name with "Script source name refused:
// '<name>'" (what = "module" or "library" in the text).
void check_source_name(std::string_view name, std::string_view what);

// The error texts' names of the sources: mission module j is entry j of the
// module list without its first character (the enabled mark), library k is
// source number (module count) + k.
void set_source_names(const std::vector<std::string>& module_list,
                      const std::vector<std::string>& libraries);
// The name of source n; its number when no name is set.
std::string source_name(std::int32_t n);

// Opens a source by its game name: the archive layers first (mod folder,
// community maps, editor folder, game archive), then the game folder on
// disk.  A name found nowhere raises the file-open error "Cannot open " +
// name.  The first token is scanned into the look-ahead.
void open_file(std::string_view name);
// Opens text held in memory as the source (the editor's buffer, tests).
void open_text(std::string_view text);
void close_file();

// The look-ahead character, the following one read ahead.
char read_char();
// The look-ahead token's key; the following token is scanned into the
// look-ahead.  Keeps current_word and code_remark.
std::int32_t read_key();

// ---- The map's names -----------------------------------------------------------------

struct tunit_identifier {
  std::string name;
  std::int32_t unit = 0;
};
// Sorted without regard to case, one entry per name.
extern std::vector<tunit_identifier> unit_identifiers;
extern bool unit_identifiers_exist;

// The list made anew from the unit table: each unit 1..njednotek with a
// non-empty identifier; of two units sharing a name the lower number wins.
void prepare_unit_identifiers();
void destroy_unit_identifiers();
// The list replaced (a saved game's unit_idents.txt); entries in any order,
// a later duplicate ignored.
void set_unit_identifiers(const std::vector<tunit_identifier>& list);

bool is_unit_identifier(std::string_view word, std::int32_t& unit);
// The first area 1..nareas whose name equals the word, ignoring case.
bool is_area_identifier(std::string_view word, std::int32_t& area);

// ---- Errors ----------------------------------------------------------------------------

// A compile or link error; the text is complete.
class VelmCompileError : public foundation::Exception {
 public:
  using foundation::Exception::Exception;
};

// "Compiling error at " + source + " line " + line + ": " + message + "!".
[[noreturn]] void error(const std::string& message);
// "Linking error at " + source + " line " + line + ": " + message + "!".
[[noreturn]] void linker_error(std::int32_t module, std::int32_t line, const std::string& message);

}  // namespace script
