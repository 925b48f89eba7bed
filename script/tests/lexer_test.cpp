/*
 * Feeds short source texts to the script lexer and compares the tokens, values and error texts
 * that come out. The scanner works through globals: set_source_names and module_number say whose
 * text is read, open_text or open_file scans the first token into next_key and its companions, and
 * read_key makes that token current and scans another. lex runs this sequence to the end for the
 * table-driven tests, and lex_error turns the exception into a string. Later tests step read_key
 * by hand, or set up map names, unit lists and a game folder, which they undo because that state
 * outlives a test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/text.h"
#include "platform/fs.h"
#include "script/velm_events.h"
#include "script/velmconst.h"
#include "script/velmfunctions.h"
#include "script/velmlex.h"
#include "script/velmvariables.h"
#include "testing/files.h"
#include "testing/test_world.h"
#include "world/uareasel.h"

namespace {

using namespace script;

// Serves both as a scanned token and as a table row. The defaulted values let a row give just key
// and word when the token carries no number or string.
struct Tok {
  Tok(std::int32_t k, std::string w, std::int32_t iv = 0, double rv = 0, std::string sv = {})
      : key(k), word(std::move(w)), i(iv), r(rv), s(std::move(sv)) {}
  std::int32_t key;
  std::string word;
  std::int32_t i;
  double r;
  std::string s;
};

// Every token of the text up to and without the end of file.
std::vector<Tok> lex(const std::string& text) {
  // module_number indexes the first list from 0, so errors raised here name "Main".
  set_source_names({"+Main"}, {"Lib"});
  module_number = 0;
  // The first token is already scanned when this returns, so the loop can test next_key before any
  // read_key, and a bad first token throws from here.
  open_text(text);
  std::vector<Tok> out;
  // The guard stops after 1000 tokens: a scanner that never reaches the end shows up as a wrong
  // token count instead of a hang.
  for (int guard = 0; next_key != key_end_of_file && guard < 1000; ++guard) {
    // Copied before read_key, which overwrites the next_ globals with the following token.
    Tok t{next_key, next_word, next_int, next_real, next_string};
    read_key();
    out.push_back(t);
  }
  close_file();
  return out;
}

// Tokens scanned before the error are lost; only the message counts. A text that lexes cleanly
// gives "no error", so a missing exception appears as a plain text mismatch.
std::string lex_error(const std::string& text) {
  try {
    lex(text);
  } catch (const VelmCompileError& e) {
    return e.what();
  }
  return "no error";
}

const std::int32_t I = key_integer_constant;
const std::int32_t R = key_real_constant;
const std::int32_t S = key_string_constant;
const std::int32_t ID = key_identifier;

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores. The text is a std::string because some rows contain a zero byte and pass their
// length explicitly.
struct TokenCase {
  const char* name;
  std::string text;
  std::vector<Tok> want;
};

// In a time constant the part before the dollar counts 2100 and the part after it 35: 1$30 gives
// 2100 + 1050 = 3150, and 1$0.5 gives 2117.5, rounded to 2118. Keywords come back in lower case,
// while named constants and identifiers keep the spelling of the source. A string token keeps its
// quotes in word and drops them in the value.
const std::vector<TokenCase> kTokenCases = {
    {"RangeBetweenIntegers", "1..5", {{I, "1", 1}, {kw_range, ".."}, {I, "5", 5}}},
    {"RealWithPoint", "1.5", {{R, "1.5", 0, 1.5}}},
    {"TrailingPointIsDropped", "3. x", {{I, "3", 3}, {ID, "x"}}},
    {"PointBeforeWordIsDropped", "7.y", {{I, "7", 7}, {ID, "y"}}},
    {"TimeConstant", "1$30", {{I, "1$30", 3150}}},
    {"TimeConstantRealRoundsHalfToEven", "1$0.5 0$0.5", {{I, "1$0.5", 2118}, {I, "0$0.5", 18}}},
    {"TimeConstantAllowsBlanksAfterDollar", "2$ {c} 0", {{I, "2$0", 4200}}},
    {"NestedBraceComment", "{ a { b } c } x", {{ID, "x"}}},
    {"UnclosedBraceSwallowsTheRest", "x { y z", {{ID, "x"}}},
    {"LineComment", "a // b c\nd", {{ID, "a"}, {ID, "d"}}},
    {"SlashAloneIsDivision", "a / b", {{ID, "a"}, {kw_slash, "/"}, {ID, "b"}}},
    {"KeywordsInAnyCase", "BEGIN Begin begin", {{kw_begin, "begin"}, {kw_begin, "begin"}, {kw_begin, "begin"}}},
    {"ConstantsInAnyCase", "UNIT_HUMAN Unit_Human unit_human", {{I, "UNIT_HUMAN", 1}, {I, "Unit_Human", 1}, {I, "unit_human", 1}}},
    {"NegativeConstantIsOneToken", "sel_hired", {{I, "sel_hired", -1}}},
    {"SymbolsByLongestMatch",
     ":=<=<>>=:<",
     {{kw_assign, ":="}, {kw_lessequal, "<="}, {kw_nonequal, "<>"}, {kw_greaterequal, ">="}, {kw_colon, ":"}, {kw_less, "<"}}},
    {"ReservedWords", "== /= _and _or _xor _not ontime next",
     {{kw_eqeq, "=="}, {kw_slasheq, "/="}, {kw__and, "_and"}, {kw__or, "_or"}, {kw__xor, "_xor"}, {kw__not, "_not"}, {kw_ontime, "ontime"}, {kw_next, "next"}}},
    {"IdentifiersKeepTheirSpelling", "x1 _andx Dox", {{ID, "x1"}, {ID, "_andx"}, {ID, "Dox"}}},
    {"IdentifierBeforeRange", "a..b", {{ID, "a"}, {kw_range, ".."}, {ID, "b"}}},
    {"StringConstant", "'it is'", {{S, "'it is'", 0, 0, "it is"}}},
    {"StringSpansLines", "'a\nb' c", {{S, "'a\nb'", 0, 0, "a\nb"}, {ID, "c"}}},
    {"CommentCharactersInsideStrings", "'{ // }'", {{S, "'{ // }'", 0, 0, "{ // }"}}},
    {"EmptySource", "", {}},
    {"BlanksAndCommentsOnly", " \t\r\n{x}// y", {}},
    {"ZeroByteEndsTheSource", std::string("a\0b", 3), {{ID, "a"}}},
    {"HighBytesInsideCommentsAndStrings", "{\xe9} '\xe9'", {{S, "'\xe9'", 0, 0, "\xe9"}}},
    {"LargestInteger", "2147483647", {{I, "2147483647", 2147483647}}},
    {"MultiplicationAndIndex", "a[1]*2", {{ID, "a"}, {kw_lbracket, "["}, {I, "1", 1}, {kw_rbracket, "]"}, {kw_star, "*"}, {I, "2", 2}}},
};

class TokenTable : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenTable, LexesAsListed) {
  const TokenCase& c = GetParam();
  const std::vector<Tok> got = lex(c.text);
  // Must be an ASSERT: the loop below indexes the expected list by the size of the scanned one.
  ASSERT_EQ(got.size(), c.want.size());
  for (std::size_t k = 0; k < got.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(got[k].key, c.want[k].key);
    EXPECT_EQ(got[k].word, c.want[k].word);
    // Only the value that belongs to the token's kind is compared; keywords, symbols and
    // identifiers are checked by key and word alone.
    if (c.want[k].key == I) {
      EXPECT_EQ(got[k].i, c.want[k].i);
    } else if (c.want[k].key == R) {
      EXPECT_DOUBLE_EQ(got[k].r, c.want[k].r);
    } else if (c.want[k].key == S) {
      EXPECT_EQ(got[k].s, c.want[k].s);
    }
  }
}

// The lambda puts the row's name in place of a bare index, so a failing row can be found and
// filtered by name.
INSTANTIATE_TEST_SUITE_P(Lexer, TokenTable, ::testing::ValuesIn(kTokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ErrorCase {
  const char* name;
  std::string text;
  std::string want;
};

// The scanner has read one character past a token when it reports, so a bad character that ends
// its line is reported on the next one. The range check covers computed values too: 2000000$0
// would be 4200000000, above the limit of 2147483647.
const std::vector<ErrorCase> kErrorCases = {
    {"UnterminatedString", "x\n'abc", "Compiling error at Main line 2: unterminated string!"},
    {"ZeroByteInsideString", std::string("'ab\0c'", 6), "Compiling error at Main line 1: unterminated string!"},
    {"NumberSign", "a #", "Compiling error at Main line 1: Character ignored '#'!"},
    {"ErrorAtLineEndReportsTheNextLine", "a #\nb", "Compiling error at Main line 2: Character ignored '#'!"},
    {"ExclamationMark", "!", "Compiling error at Main line 1: Character ignored '!'!"},
    {"DoubleQuote", "\"x\"", "Compiling error at Main line 1: Character ignored '\"'!"},
    {"LoneFullStop", "a . b", "Compiling error at Main line 1: Character ignored '.'!"},
    {"LoneDollar", "$", "Compiling error at Main line 1: Character ignored '$'!"},
    {"AccentedLetter", "caf\xe9", "Compiling error at Main line 1: Character ignored '\xe9'!"},
    {"DollarBeforeWord", "1$x", "Compiling error at Main line 1: Time constant error!"},
    {"DollarInsideSeconds", "1$2$3", "Compiling error at Main line 1: Time constant error!"},
    {"DollarAtEnd", "1$", "Compiling error at Main line 1: Time constant error!"},
    {"IntegerTooLarge", "2147483648", "Compiling error at Main line 1: Integer constant out of range '2147483648'!"},
    {"TimeConstantTooLarge", "2000000$0", "Compiling error at Main line 1: Integer constant out of range '2000000$0'!"},
};

class ErrorTable : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorTable, GivesTheTextWithModuleAndLine) { EXPECT_EQ(lex_error(GetParam().text), GetParam().want); }

INSTANTIATE_TEST_SUITE_P(Lexer, ErrorTable, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Names are taken from the tables themselves, so the test holds when entries are renamed or
// reordered. The upper-cased function name shows that its lookup ignores case.
TEST(Lexer, BuiltinNamesArriveResolved) {
  const std::string fce = velm_fce_table[0].name;
  const std::string var = velm_var_table[0].name;
  const std::string ev = sevent_names[SE_UnitDestroyed];
  const std::vector<Tok> got = lex(foundation::upper(fce) + " " + var + " " + ev);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].key, key_kq_function);
  // Functions and variables are numbered from 1: table position 0 arrives as 1. Events arrive with
  // their own index unchanged.
  EXPECT_EQ(got[0].i, 1);
  EXPECT_EQ(got[1].key, key_kq_variable);
  EXPECT_EQ(got[1].i, 1);
  EXPECT_EQ(got[2].key, key_kq_event);
  EXPECT_EQ(got[2].i, SE_UnitDestroyed);
}

// line follows the scanner, which is one token and one character ahead, while currline belongs to
// the current token and takes the value line had before that token's read_key.
TEST(Lexer, LinesAndRemarksFollowTheTokens) {
  set_source_names({"+Main"}, {});
  module_number = 0;
  open_text("a b\n\nc d\ne");
  // Each read_key adds the word of the token that becomes current, not of the one scanned ahead;
  // that is why d is absent after three reads.
  code_remark.clear();
  EXPECT_EQ(line, 1);
  read_key();  // a; the look-ahead character is the '\n' after b
  EXPECT_EQ(currline, 1);
  EXPECT_EQ(line, 2);
  read_key();  // b
  read_key();  // c; look-ahead d
  EXPECT_EQ(current_word, "c");
  EXPECT_EQ(code_remark, "a b c");
  EXPECT_EQ(line, 4);
  code_remark.clear();
  read_key();  // d, which ends line 3, counts as line 4
  EXPECT_EQ(currline, 4);
  EXPECT_EQ(current_word, "d");
  read_key();  // e
  EXPECT_EQ(next_key, key_end_of_file);
  EXPECT_EQ(next_word, "end_of_file");
  close_file();
}

TEST(Lexer, ErrorTextsNameModulesWithoutMarkAndLibrariesAsListed) {
  // The error arises while the first token is scanned.
  set_source_names({"+A", "-B", "+C"}, {"Tools"});
  try {
    // Picks "+C", the third module; the mark is left out of the message.
    module_number = 2;
    open_text("\n\n#");
    FAIL();
  } catch (const VelmCompileError& e) {
    EXPECT_STREQ(e.what(), "Compiling error at C line 3: Character ignored '#'!");
  }
  try {
    // Numbers run on from the modules into the libraries: with modules 0 to 2, number 3 is the
    // first library.
    linker_error(3, 7, "undefined identifier 'x'");
  } catch (const VelmCompileError& e) {
    EXPECT_STREQ(e.what(), "Linking error at Tools line 7: undefined identifier 'x'!");
  }
}

TEST(Lexer, KeywordTableHelpers) {
  EXPECT_EQ(keyword("MARK"), kw_mark);
  EXPECT_EQ(keyword(":="), kw_assign);
  // 0 means that the word is no keyword.
  EXPECT_EQ(keyword("x"), 0);
  EXPECT_STREQ(keystrings[key_identifier], "identifier");
  EXPECT_STREQ(keystrings[kw_range], "..");
  EXPECT_TRUE(can_be_keyword("CONT"));
  EXPECT_TRUE(can_be_keyword("<"));
  EXPECT_FALSE(can_be_keyword("contx"));
  EXPECT_TRUE(can_be_ident("_a1"));
  EXPECT_FALSE(can_be_ident("1a"));
  EXPECT_FALSE(can_be_ident(""));
}

TEST(Lexer, MapNamesBecomeIntegersForThatMapOnly) {
  zarn_testing::TestWorld w({.width = 0, .height = 0, .seed = 1, .movement = false, .running = false});
  w.blank<world::TKQHuman>(5)->ident = "Hero";
  w.blank<world::TKQHuman>(3)->ident = "HERO";
  w.blank<world::TKQHuman>(4)->ident = "";
  // Builds the name list from the idents set above, so it has to follow them. The two spellings of
  // hero collapse into one entry and the empty ident adds none.
  prepare_unit_identifiers();
  world::tarea area;
  area.name = "Base";
  // Set after the unit list was built and still found by lex: area names do not come from that
  // list.
  world::areas[1] = &area;
  world::nareas = 1;
  std::vector<Tok> got = lex("hero base other");
  // Cleared before the ASSERT, which may leave the test early; otherwise the global would keep
  // pointing at the local area.
  world::areas[1] = nullptr;
  world::nareas = 0;
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].key, I);
  EXPECT_EQ(got[0].i, 3);  // the lower number wins
  EXPECT_EQ(got[1].key, I);
  EXPECT_EQ(got[1].i, 1);
  EXPECT_EQ(got[2].key, ID);
  EXPECT_EQ(unit_identifiers.size(), 1u);
  destroy_unit_identifiers();
  EXPECT_FALSE(unit_identifiers_exist);
  EXPECT_EQ(lex("hero")[0].key, ID);
}

// The list is given unsorted and with a name twice in different case; lookup ignores case and
// yields 2, not 7, for a.
TEST(Lexer, SavedUnitIdentifiersReplaceTheList) {
  set_unit_identifiers({{"b", 9}, {"A", 2}, {"a", 7}});
  std::int32_t n = 0;
  EXPECT_TRUE(is_unit_identifier("a", n));
  EXPECT_EQ(n, 2);
  EXPECT_TRUE(is_unit_identifier("B", n));
  EXPECT_EQ(n, 9);
  // The list is global: left in place, it would turn a and b into integers in later tests.
  destroy_unit_identifiers();
}

// Accepted names are relative paths with either slash. Refused are empty names, empty parts, the
// parts "." and "..", a leading or trailing separator, a colon and a tab.
TEST(SourceNames, StayInsideTheDataLayers) {
  const struct {
    const char* name;
    bool safe;
  } cases[] = {
      {"main", true},         {"Sub\\Lib", true},   {"a/b", true},        {"..", false},
      {"..\\x", false},       {"a\\..\\b", false},  {".\\a", false},      {"\\abs", false},
      {"/etc/passwd", false}, {"C:\\x", false},     {"c:x", false},       {"", false},
      {"a\\\\b", false},      {"a\\", false},       {"a\tb", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_safe_source_name(c.name), c.safe) << c.name;
  EXPECT_THROW(check_source_name("..\\..\\x", "library"), VelmCompileError);
  EXPECT_NO_THROW(check_source_name("x", "library"));
}

TEST(SourceFiles, OpenFromTheGameFolderOrFailWithTheFileName) {
  const zarn_testing::TempFolder dir("velm_lexer_game_");
  zarn_testing::write_file(dir / "Missions" / "m1" / "main.src", "starting begin end;\n");
  const std::string old = platform::game_dir();
  platform::set_game_dir(dir.string());
  set_source_names({"+main"}, {});
  module_number = 0;
  // Differs from the file on disk in separators and case, and must still find it.
  open_file("Missions\\M1\\MAIN.src");
  EXPECT_EQ(next_key, kw_starting);
  close_file();
  try {
    open_file("Missions\\m1\\none.src");
    // ADD_FAILURE lets the test go on to restore the game folder, where FAIL would return at once.
    ADD_FAILURE();
  } catch (const VelmCompileError& e) {
    EXPECT_STREQ(e.what(), "Cannot open Missions\\m1\\none.src");
  }
  platform::set_game_dir(old);
}

}  // namespace
