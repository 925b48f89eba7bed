/*
 * Feeds text to the word readers and words to the writer, first in memory and then through files
 * in the game folder and in a packed archive. Reading and writing are checked separately and
 * against each other: what the writer produces has to come back from the reader as the same words.
 * The end of the text is itself a word, a single NUL, and the reading loops stop on it. Tests that
 * open files by name replace the global paks and the game folder, so they run in the fixture that
 * saves and restores them.
 */
#include "foundation/ufiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/kqp_writer.h"
#include "foundation/pak.h"
#include "platform/fs.h"
#include "testing/files.h"

namespace {

using namespace foundation;
namespace fs = std::filesystem;

// Differs from the empty string, which is a valid word written as two quotes. A loop that stopped
// on an empty word would lose the rest of such a text.
const std::string kEof(1, '\0');

// A fresh game folder for tests that touch files.
class TokenizerFiles : public ::testing::Test {
 protected:
  // Moves the current paks aside before installing its own, so that TearDown can hand back the
  // same objects. Names given to the face functions are looked up below Faces, the others below
  // the root.
  void SetUp() override {
    fs::create_directories(root_ / "Faces");
    old_game_dir_ = platform::game_dir();
    platform::set_game_dir(root_.string());
    // The game folder is the main layer, as beside an installed game.
    old_game_pak_ = std::move(GamePak);
    old_face_pak_ = std::move(FacePak);
    GamePak = std::make_unique<TPak>("GamePak", PakGamePath(root_.string()), "");
    FacePak = std::make_unique<TPak>("FacePak", PakGamePath((root_ / "Faces").string()), "");
  }
  // Assigning the saved paks destroys the test's paks while root_ still exists, because members of
  // the fixture are destroyed after TearDown.
  void TearDown() override {
    GamePak = std::move(old_game_pak_);
    FacePak = std::move(old_face_pak_);
    platform::set_game_dir(old_game_dir_);
  }
  // Writes with the standard library, not with the code under test. Binary mode keeps CR LF pairs
  // as given, and the temporary stream is closed by the end of the statement, so the file is
  // complete on return.
  void put(const std::string& rel, const std::string& bytes) {
    fs::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel, std::ios::binary) << bytes;
  }
  // A file that cannot be opened gives an empty string, not an error.
  std::string get(const std::string& rel) {
    std::ifstream in(root_ / rel, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  zarn_testing::TempFolder root_{"zarn_tok_"};
  std::string old_game_dir_;
  std::unique_ptr<TPak> old_game_pak_, old_face_pak_;
};

// The limit ends the loop even if the reader fails to deliver the end word. Reaching it cuts the
// list short, so a caller that expects many words has to raise it.
std::vector<std::string> words_of(const std::string& text, size_t limit = 100) {
  tsoubor f;
  open_text_buffer(f, "test.txt", text);
  std::vector<std::string> out;
  for (size_t i = 0; i < limit; ++i) {
    std::string w = cti_slovo(f);
    if (is_eof_word(w)) break;
    out.push_back(w);
  }
  return out;
}

// Takes the bytes after the close, in the state a finished file would have.
std::string written(void (*body)(tsoubor&)) {
  tsoubor f;
  open_text_output_memory(f, "out.txt");
  body(f);
  zavri_soubor(f);
  return f.txt.out.bytes();
}

// Encodes the text as the wide reader expects it: the mark FF FE, then each unit with its low byte
// first, so U+010C becomes 0C 01.
std::vector<std::u16string> wide_words_of(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes += char(c & 0xFF);
    bytes += char(c >> 8);
  }
  TUniSoubor f;
  open_wide_buffer(f, bytes);
  std::vector<std::u16string> out;
  for (int i = 0; i < 100; ++i) {
    std::u16string w = cti_slovo(f);
    if (is_eof_word(w)) break;
    out.push_back(w);
  }
  return out;
}

using Words = std::vector<std::string>;

// Inside quotes, an ampersand before a quote stands for the quote itself, while an ampersand
// followed by three quotes is a final ampersand and the end of the word. So a&"" in quotes yields
// a" but a &&""" yields a &&. A comment inside a word joins its two halves, and a quoted part
// within the comment hides a closing brace. CR and LF inside quotes become one space each, hence
// the two spaces in the broken line.
TEST(Tokenizer, SplitsWordsCommentsAndQuotes) {
  struct Case {
    std::string text;
    Words words;
  };
  const Case cases[] = {
      {"one two\tthree\r\nfour\n", {"one", "two", "three", "four"}},
      {"x{comment \"with } inside\" }y", {"xy"}},
      {"\"a&\"b\"", {"a\"b"}},
      {"\"a&b\"", {"a&b"}},
      {"\"\" next", {"", "next"}},
      {"{ comment } word", {"{", "comment", "}", "word"}},  // the first character opens no comment
      {"x {a}{b} c", {"x", "{b}", "c"}},
      {"a {x}b", {"a", "b"}},
      {"\"two words\" \"with {brace}\"", {"two words", "with {brace}"}},
      {"\"line\r\nbreak\"", {"line  break"}},
      {"\"unterminated to the end", {"unterminated to the end"}},
      {"\"&\"\"\"", {"&"}},                    // a quoted word ending in '&'
      {"\"a &&\"\"\" b", {"a &&", "b"}},
      {"\"a&\"\" b", {"a\"", "b"}},           // escaped quote, then the closing one
      {"a\"b c", {"a\"b", "c"}},              // a quote inside a plain word is a character
      {"{never closed", {"{never", "closed"}},
      {" {never closed", {}},
      {std::string("stop\0after", 10), {"stop"}},              // a NUL character ends the text
      {"", {}},
      {"   \r\n  ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(words_of(c.text), c.words) << c.text;
}

// The first character goes into the word without being tested as a separator. The CR therefore
// starts a word, which the LF then ends, and a leading tab stays attached to its word.
TEST(Tokenizer, FirstCharacterIsTakenAsItIs) {
  EXPECT_EQ(words_of("\r\nword"), (Words{"\r", "word"}));
  EXPECT_EQ(words_of("\tword"), (Words{"\tword"}));
}

TEST(Tokenizer, EndOfTextGivesTheNulWordForever) {
  tsoubor f;
  open_text_buffer(f, "t.txt", "last");
  EXPECT_EQ(cti_slovo(f), "last");
  // Repeated reads at the end must be harmless, since a parser may ask for several more words
  // before it checks for the end.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cti_slovo(f), kEof);
}

TEST(Tokenizer, CountsCarriageReturnsOutsideComments) {
  tsoubor f;
  // The word e stands on the sixth line of this text, yet the counter ends at 3: two breaks lie in
  // the comment and one is a bare LF. Line numbers in messages can thus be lower than those in an
  // editor.
  open_text_buffer(f, "t.txt", "a\r\nb {x\r\ny\r\n} c \"q\r\nq\" d\ne");
  EXPECT_EQ(f.line, 1);
  EXPECT_EQ(cti_slovo(f), "a");
  EXPECT_EQ(f.line, 2);  // the break after a word is read with it
  EXPECT_EQ(cti_slovo(f), "b");
  EXPECT_EQ(cti_slovo(f), "c");
  EXPECT_EQ(f.line, 2);  // breaks inside a comment are not counted
  EXPECT_EQ(cti_slovo(f), "q  q");
  EXPECT_EQ(f.line, 3);
  EXPECT_EQ(cti_slovo(f), "d");
  EXPECT_EQ(cti_slovo(f), "e");
  EXPECT_EQ(f.line, 3);  // LF alone is no new line
}

TEST(Tokenizer, ConvertsNumbers) {
  tsoubor f;
  open_text_buffer(f, "n.txt", "42 -7 +3 1,5 -2.25e3 1f 0x1F FFFFFFFF zz 2147483647 -2147483648");
  EXPECT_EQ(cti_integer(f), 42);
  EXPECT_EQ(cti_integer(f), -7);
  EXPECT_EQ(cti_integer(f), 3);
  // A comma is accepted as the decimal separator.
  EXPECT_DOUBLE_EQ(cti_real(f), 1.5);
  EXPECT_DOUBLE_EQ(cti_real(f), -2250.0);
  EXPECT_EQ(cti_hexa(f), 31);
  EXPECT_EQ(cti_hexa(f), 31);
  // The result is a signed 32-bit value, so eight F digits give -1. A word without hexadecimal
  // digits gives 0, where the integer reader would throw.
  EXPECT_EQ(cti_hexa(f), -1);
  EXPECT_EQ(cti_hexa(f), 0);
  EXPECT_EQ(cti_integer(f), 2147483647);
  EXPECT_EQ(cti_integer(f), -2147483647 - 1);
  EXPECT_EQ(cti_hexa(f), 0);  // the end-of-file word holds no digit
}

TEST(Tokenizer, RejectsWordsThatAreNoNumbers) {
  // 2147483648 and -2147483649 are each one step outside the 32-bit range and have to be refused,
  // not wrapped.
  const std::string bad_ints[] = {"abc", "", "12x", "2147483648", "-2147483649", "1.0", "- 1"};
  for (const std::string& w : bad_ints) {
    try {
      text_to_integer(w);
      ADD_FAILURE() << w;
    } catch (const Exception& e) {
      EXPECT_EQ(e.message(), "'" + w + "' is not a valid integer value");
    }
  }
  // An exponent takes no fraction, so 1E20.0 is refused; real_to_text accordingly writes 1E20
  // without a trailing .0. A value too large for a double is an error as well, not infinity.
  const std::string bad_reals[] = {"abc", "", "1.5.5", "1E20.0", "1e999", "--1"};
  for (const std::string& w : bad_reals) {
    try {
      text_to_real(w);
      ADD_FAILURE() << w;
    } catch (const Exception& e) {
      EXPECT_EQ(e.message(), "'" + w + "' is not a valid floating point value");
    }
  }
  // The readers name the file and the line of the word.
  tsoubor f;
  open_text_buffer(f, "Missions\\m\\description.txt", "MISSION\r\n\r\nCAMPAIGN 99999999999\r\n 1.5x\r\n");
  cti_slovo(f);
  cti_slovo(f);
  try {
    cti_integer(f);
    ADD_FAILURE() << "read";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), "Missions\\m\\description.txt line 3: '99999999999' is not a valid integer value");
  }
  try {
    cti_real(f);
    ADD_FAILURE() << "read";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), "Missions\\m\\description.txt line 4: '1.5x' is not a valid floating point value");
  }
}

// A word is quoted when it is empty or holds a space, a quote or an opening brace, which the
// reader would otherwise split or take as a comment. An ampersand alone needs no quoting, as in
// R&D. In a quoted word that ends in one, it is followed by three quotes, since a single quote
// after it would read as an escaped quote.
TEST(Tokenizer, WritesWordsQuotedWhenNeeded) {
  struct Case {
    std::string word, text;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"a\"b", "\"a&\"b\""},
      {"", "\"\""},
      {"two words", "\"two words\""},
      {"R&D", "R&D"},
      {"x &", "\"x &\"\"\""},
      {"{", "\"{\""},
      {"}", "}"},
  };
  for (const Case& c : cases) {
    tsoubor f;
    open_text_output_memory(f, "w.txt");
    zapis_slovo(f, c.word);
    zavri_soubor(f);
    EXPECT_EQ(f.txt.out.bytes(), c.text) << c.word;
  }
}

TEST(Tokenizer, LaysOutLinesWithIndentation) {
  // odsad sets the indent to 4 and prisad(2) brings it down to 2. prisad(9) would give -7 and
  // stops at 0, so c starts at the margin. The indent appears with the first word of a line, and
  // later words on that line are separated by one space.
  std::string text = written([](tsoubor& f) {
    zapis_radek(f, "TOP");
    odsad(f, 4);
    zapis_slovo(f, "a");
    zapis_integer(f, -12);
    ukonci_radek(f);
    prisad(f, 2);
    zapis_slovo(f, "b");
    ukonci_radek(f);
    prisad(f, 9);
    zapis_slovo(f, "c");
  });
  EXPECT_EQ(text, "TOP\r\n    a -12\r\n  b\r\nc");
  // A file never opens with a line break, which its reader would take as a word.
  EXPECT_EQ(written([](tsoubor& f) {
              ukonci_radek(f);
              zapis_slovo(f, "x");
            }),
            " \r\nx");
}

TEST(Tokenizer, WritesHexadecimalAndReals) {
  EXPECT_EQ(written([](tsoubor& f) { zapis_hexa(f, 255, 4); }), "00FF");
  // The second argument is a minimum width: 4096 needs four digits and gets them.
  EXPECT_EQ(written([](tsoubor& f) { zapis_hexa(f, 4096, 2); }), "1000");
  // Zero with no minimum width has no digits at all, so the empty word is written as two quotes.
  // zapis_hexa_format writes 0 for the same arguments.
  EXPECT_EQ(written([](tsoubor& f) { zapis_hexa(f, 0, 0); }), "\"\"");
  EXPECT_EQ(written([](tsoubor& f) { zapis_hexa(f, 0, 2); }), "00");
  EXPECT_EQ(written([](tsoubor& f) { zapis_hexa_format(f, 10, 4); }), "000A");
  EXPECT_EQ(written([](tsoubor& f) { zapis_hexa_format(f, 0, 0); }), "0");

  struct Case {
    double value;
    const char* text;
  };
  // A fixed number keeps at least one digit after the point. 123456789012345, with 15 digits, is
  // still written in full, while 1e15 switches to an exponent; among the small values 0.00001
  // stays fixed and 1.5e-7 does not.
  const Case cases[] = {
      {2, "2.0"},         {-0.5, "-0.5"},     {0.1, "0.1"},       {0, "0.0"},
      {1e20, "1E20"},     {1.5e-7, "1.5E-7"}, {0.00001, "0.00001"}, {123456789012345, "123456789012345.0"},
      {1e15, "1E15"},     {1.0 / 3, "0.3333333333333333"},
  };
  for (const Case& c : cases) EXPECT_EQ(real_to_text(c.value), c.text) << c.value;
}

TEST(Tokenizer, WriterRefusesWordsItCannotCarry) {
  // Even quoting cannot keep these words: a line break would come back as spaces and a NUL would
  // end the text. The writer throws instead of storing something that reads back differently, and
  // is_writable_word must agree with it. The explicit length of 4 keeps the NUL in the last
  // string.
  for (const std::string& w : std::vector<std::string>{"a\tb", "line\nbreak", "cr\r", std::string("nul\0", 4)}) {
    tsoubor f;
    open_text_output_memory(f, "w.txt");
    EXPECT_FALSE(is_writable_word(w));
    EXPECT_THROW(zapis_slovo(f, w), Exception);
  }
}

// Writes the words with the given layout and reads them back.
Words round_trip(const Words& words, std::mt19937& rng) {
  tsoubor w;
  open_text_output_memory(w, "rt.txt");
  for (const std::string& word : words) {
    // Half of the draws add no layout, which leaves the word to the writer's own separator. The
    // calls also come before the first word, so texts that open with a break or an indent are
    // covered.
    switch (rng() % 6) {
      case 0: ukonci_radek(w); break;
      case 1: odsad(w, int(rng() % 3)); break;
      case 2: prisad(w, int(rng() % 3)); break;
      default: break;
    }
    zapis_slovo(w, word);
  }
  if (rng() % 2) ukonci_radek(w);
  zavri_soubor(w);
  // Allows five words more than were written, so that a word split in two shows up as a difference
  // and is not cut off by the limit.
  return words_of(w.txt.out.bytes(), words.size() + 5);
}

TEST(Tokenizer, WrittenWordsReadBackIdentically) {
  const Words awkward = {"",      "\"",     "&",      "&\"",    "\"&",     "x &",    "a &&",   "&&&",
                         "\"\"",  "\"\" ",  "& \"",   " &",     "{",       "}",      "a{b}c",  "{\"}\"",
                         " ",     "  lead", "trail ", "\"x\"",  "&\"\"\"", "é ü",    "\x7f\x1a", "mid\"dle",
                         "R&D",   "0",      "-1",     "\"&\"\"", "& & &",  "a&\"b&"};
  // A fixed seed makes a failing round repeatable.
  std::mt19937 rng(1234);
  EXPECT_EQ(round_trip(awkward, rng), awkward);

  // Quotes and ampersands appear three times each among the 14 characters, so the sequences that
  // matter for escaping come up often.
  const std::string alphabet = std::string("ab &\"{} &&\"\"\x01\xff", 14);
  for (int round = 0; round < 2000; ++round) {
    Words words(1 + rng() % 6);
    for (std::string& word : words) {
      size_t len = rng() % 7;
      for (size_t i = 0; i < len; ++i) {
        // About one character in eight is an arbitrary byte from 1 to 255. That can be a tab or a
        // line break, which is why the finished word is still checked and replaced if the writer
        // would refuse it.
        if (rng() % 8 == 0)
          word += char(1 + rng() % 255);
        else
          word += alphabet[rng() % alphabet.size()];
      }
      if (!is_writable_word(word)) word = "x";
    }
    ASSERT_EQ(round_trip(words, rng), words) << "round " << round;
  }
}

TEST(Tokenizer, WrittenRealsReadBackIdentically) {
  std::mt19937_64 rng(99);
  std::vector<double> values = {0.0, -0.0, 1.0 / 3, 1e300, -1e-300, 5e-324, 1.7976931348623157e308, 0.1 + 0.2,
                                std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (int i = 0; i < 5000; ++i) {
    // Random bit patterns spread the values over the whole exponent range, including very small
    // and very large ones, which a uniform random number would hardly reach.
    uint64_t bits = rng();
    double v;
    std::memcpy(&v, &bits, 8);
    // NaN compares unequal to itself, so it is left out here and tested separately below.
    if (!std::isnan(v)) values.push_back(v);
  }
  for (double v : values) {
    double back = text_to_real(real_to_text(v));
    // 0.0 == -0.0 holds, so the sign has to be compared as well.
    EXPECT_TRUE(back == v && std::signbit(back) == std::signbit(v)) << real_to_text(v);
  }
  EXPECT_TRUE(std::isnan(text_to_real(real_to_text(std::nan("")))));
}

TEST_F(TokenizerFiles, ReadsGameFilesAndMarksMissingOnes) {
  put("Data/GameInit/Sides.txt", "SIDES 3 \"Blue team\"");
  tsoubor f;
  // The name differs from the file on disk in letter case and separators and still has to be
  // found.
  otevri_soubor(f, "data\\gameinit\\SIDES.TXT");
  EXPECT_FALSE(f.notloaded);
  EXPECT_EQ(cti_slovo(f), "SIDES");
  EXPECT_EQ(cti_integer(f), 3);
  EXPECT_EQ(cti_slovo(f), "Blue team");
  EXPECT_EQ(cti_slovo(f), kEof);
  zavri_soubor(f);

  // A missing file does not throw. It leaves an empty text that can be read as usual, and
  // notloaded is what tells it from a file that is really empty. The face variant below throws
  // instead.
  otevri_soubor(f, "data\\gameinit\\missing.txt");
  EXPECT_TRUE(f.notloaded);
  EXPECT_EQ(f.line, 1);
  EXPECT_EQ(cti_slovo(f), kEof);
  EXPECT_EQ(cti_slovo(f), kEof);

  EXPECT_THROW(otevri_soubor_face(f, "missing.txt"), Exception);
  put("Faces/def.txt", "FACE 1");
  otevri_soubor_face(f, "DEF.txt");
  EXPECT_EQ(cti_slovo(f), "FACE");
}

TEST_F(TokenizerFiles, ReadsEntriesOfAnArchiveLayer) {
  put("src/Data/Rules.txt", "RULES {packed} \"a &\"b\" 12\r\n");
  // The length is passed because the text is full of NUL bytes: 2 for the mark and 2 for each of 9
  // characters.
  put("src/Texts/Names.wri", std::string("\xFF\xFE" "N\0" "a\0" "m\0" "e\0" " \0" "T\0" "R\0" "U\0" "E\0", 20));
  KqpBuild b;
  b.PakName = PakGamePath((root_ / "data1.kqp").string());
  b.PakDir = PakGamePath((root_ / "src").string()) + "\\";
  RebuildKqp(b, false, false);
  // With the source folder gone, the words can only come from the archive.
  fs::remove_all(root_ / "src");
  // The layer is named by the archive's path without its extension, after a vertical bar.
  GamePak = std::make_unique<TPak>("GamePak", "", "|" + PakGamePath((root_ / "data1").string()));

  tsoubor f;
  otevri_soubor(f, "DATA\\rules.TXT");
  EXPECT_FALSE(f.notloaded);
  EXPECT_EQ(cti_slovo(f), "RULES");
  EXPECT_EQ(cti_slovo(f), "a \"b");
  EXPECT_EQ(cti_integer(f), 12);
  // The break after 12 was consumed together with the number.
  EXPECT_EQ(f.line, 2);
  EXPECT_EQ(cti_slovo(f), kEof);
  zavri_soubor(f);

  TUniSoubor u;
  otevri_soubor(u, "texts\\names.wri", true);
  EXPECT_EQ(cti_slovo(u), u"Name");
  EXPECT_TRUE(cti_TrueFalse(u));
}

TEST_F(TokenizerFiles, WritesFileWholeOnClose) {
  put("Save/desc.txt", "old");
  {
    tsoubor f;
    otevri_soubor_pro_zapis(f, "save\\DESC.txt");
    zapis_radek(f, "new words");
    EXPECT_EQ(get("Save/desc.txt"), "old");  // not touched before the write completes
    zavri_soubor(f);
  }
  EXPECT_EQ(get("Save/desc.txt"), "\"new words\"\r\n");

  {
    tsoubor f;
    otevri_soubor_pro_zapis(f, "save\\desc.txt");
    zapis_slovo(f, "abandoned");
  }  // dropped without closing: the old file stays, no temporary is left
  EXPECT_EQ(get("Save/desc.txt"), "\"new words\"\r\n");
  // A temporary file left behind would be a second entry in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "Save"), fs::directory_iterator()), 1);

  tsoubor f;
  otevri_soubor_pro_zapis(f, "new\\deep\\folder\\file.txt");
  zapis_slovo(f, "x &");
  zavri_soubor(f);
  otevri_soubor(f, "NEW\\deep\\folder\\file.txt");
  EXPECT_EQ(cti_slovo(f), "x &");
}

TEST_F(TokenizerFiles, ReportsAWriteThatCannotComplete) {
  tsoubor f;
  otevri_soubor_pro_zapis(f, "gone\\file.txt");
  zapis_slovo(f, "x");
  // Removing the folder between opening and closing makes the close fail. The error must name the
  // file as the caller gave it, and the writer must refuse further words afterwards.
  fs::remove_all(root_ / "gone");
  try {
    zavri_soubor(f);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_NE(e.message().find("gone\\file.txt"), std::string::npos) << e.message();
  }
  EXPECT_THROW(zapis_slovo(f, "closed"), Exception);
}

// Quotes work differently here than in the byte reader: they may start inside a word, so ab"c d"
// is the one word abc d, and an unclosed quote ends at the line break instead of running on to the
// end of the text.
TEST(Tokenizer, ReadsWideWords) {
  using W = std::vector<std::u16string>;
  struct Case {
    std::u16string text;
    W words;
  };
  const Case cases[] = {
      {u"ab\"c d\" e", {u"abc d", u"e"}},
      {u"\"open\r\nnext", {u"open", u"next"}},
      {u"one\ttwo\r\nthree {skip me} four", {u"one", u"two", u"three", u"four"}},
      {u"a{b}c", {u"ac"}},
      {u"\"\" x", {u"", u"x"}},
      {u"x \"\"", {u"x"}},  // an empty quoted word at the very end is the end
      {u"\u010c\u0161 \u4e2d", {u"\u010c\u0161", u"\u4e2d"}},
      {u"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(wide_words_of(c.text), c.words);
}

TEST(Tokenizer, ReadsWideFilesOfAnySize) {
  TUniSoubor f;
  // None of these holds a complete character after the mark: the last has half of one, which is
  // dropped. The literal is split before the A because a hexadecimal escape would otherwise take
  // it in as another digit.
  for (std::string bytes : {std::string(), std::string("\xFF"), std::string("\xFF\xFE"), std::string("\xFF\xFE" "A", 3)}) {
    open_wide_buffer(f, bytes);
    EXPECT_EQ(f.Len, 0);
    EXPECT_EQ(cti_slovo(f), std::u16string(1, u'\0'));
  }
  open_wide_buffer(f, std::string("\xFF\xFE" "7\0" "2\0" " \0" "T\0" "R\0" "U\0" "E\0" " \0" "F\0" "A\0" "L\0" "S\0" "E\0" " \0" "t\0" "r\0" "u\0" "e\0", 38));
  EXPECT_EQ(cti_integer(f), 72);
  EXPECT_TRUE(cti_TrueFalse(f));
  EXPECT_FALSE(cti_TrueFalse(f));
  try {
    // Only the upper-case spelling is accepted.
    cti_TrueFalse(f);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), "Expected 'TRUE' or 'FALSE', but 'true' found.");
  }
}

TEST_F(TokenizerFiles, OpensWideFiles) {
  put("Texts/names.wri", std::string("\xFF\xFE" "H\0i\0", 6));
  TUniSoubor f;
  otevri_soubor(f, "texts\\NAMES.wri", false);
  EXPECT_EQ(cti_slovo(f), u"Hi");
  otevri_soubor(f, "texts\\none.wri", true);
  EXPECT_EQ(f.Len, 0);
  EXPECT_EQ(cti_slovo(f), std::u16string(1, u'\0'));
}

TEST(Tokenizer, BinaryHelpersWriteLittleEndian) {
  OutFile out;
  out.open_memory("b.bin");
  BinWriteWord(out, 0x1234);
  BinWriteString(out, "abc");
  FileWriteEx(out, "\x01\x02", 2);
  // 65537 modulo 65536 is 1, so the prefix says 1 and one character follows. The total is 2 + 2 +
  // 3 + 2 + 2 + 1 = 12 bytes. Writing all the characters would make a reader take the rest for the
  // next field.
  BinWriteString(out, std::string(65537, 'z'));
  out.commit();
  const std::string& b = out.bytes();
  EXPECT_EQ(b.substr(0, 9), std::string("\x34\x12\x03\x00" "abc\x01\x02", 9));
  EXPECT_EQ(b.substr(9, 2), std::string("\x01\x00", 2));  // the length modulo 65536
  EXPECT_EQ(b.size(), 12u);                               // and the characters cut to match
}

}  // namespace
