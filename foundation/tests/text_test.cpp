/*
 * Checks text helpers for Windows-1252, UTF-8 and UTF-16: case folding with the comparison and
 * hashing built on it, conversions between the encodings, and splitting into lines. Malformed
 * UTF-8 is handled in two ways: the conversion to Windows-1252 puts question marks in its place,
 * while the strict decoders return nullopt. Non-ASCII test bytes are written as escapes, so the
 * cases do not depend on the encoding of the source.
 */
#include "foundation/text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace foundation;

TEST(Text, FoldIgnoresLocaleAndCoversAccentedLetters) {
  EXPECT_EQ(upper("data\\gameinit\\sides.txt"), "DATA\\GAMEINIT\\SIDES.TXT");
  // The distance between the cases varies: 0x20 for E9 to C9, 0x10 for 9A to 8A and 0x60 for FF to
  // 9F, so no single offset would do.
  EXPECT_EQ(upper("\xe9\x9a\xff"), "\xc9\x8a\x9f");  // é š ÿ
  EXPECT_EQ(upper("\xf7\xdf"), "\xf7\xdf");          // ÷ and ß stay
  EXPECT_EQ(lower("\xc9\x8a"), "\xe9\x9a");
  EXPECT_EQ(compare_nocase("Data1.KQP", "data1.kqp"), 0);
  EXPECT_LT(compare_nocase("abc", "ABD"), 0);
  // A longer text sorts after its own prefix.
  EXPECT_GT(compare_nocase("abcd", "ABC"), 0);
  EXPECT_TRUE(starts_with_nocase("Maps\\Test", "MAPS\\"));
  EXPECT_EQ(compare_nocase(u"\u0161kola", u"\u0160KOLA"), 0);
}

TEST(Text, NocaseIndexFindsEveryFoldOfAName) {
  NocaseMap<int> index;
  index.emplace("\xe9t\x9a", 1);  // é t š
  index.emplace("Abc", 2);
  EXPECT_FALSE(index.emplace("aBC", 3).second);  // the first of a name stays
  EXPECT_EQ(index.at("\xc9T\x8a"), 1);
  EXPECT_EQ(index.at("ABC"), 2);
  // The literal is split because a hex escape would otherwise swallow the letters b and c.
  EXPECT_FALSE(index.contains("\xf7" "bc"));  // ÷ is no letter
  for (int c = 0; c < 256; ++c) {
    const std::string one(1, char(c)), up(1, to_upper_1252(char(c)));
    EXPECT_TRUE(equals_nocase(one, up));
    // Names that compare equal must also hash equal, or a hashed lookup could miss an entry that
    // is there. The loop checks this for each byte value.
    EXPECT_EQ(hash_nocase(one), hash_nocase(up));
  }
}

TEST(Text, ConversionsRoundTrip) {
  const std::string all = [] {
    std::string s;
    // Includes the five bytes to which Windows-1252 assigns no character, such as 0x81; they have
    // to survive the round trip as well.
    for (int c = 1; c < 256; ++c) s += char(c);
    return s;
  }();
  EXPECT_EQ(utf8_to_cp1252(cp1252_to_utf8(all)), all);
  EXPECT_EQ(utf16_to_cp1252(cp1252_to_utf16(all)), all);
  EXPECT_EQ(cp1252_to_utf8("\x80"), "\xe2\x82\xac");
  EXPECT_EQ(utf8_to_cp1252("\xe4\xb8\xad"), "?");  // no Windows-1252 form
  // The last character lies above U+FFFF, so it takes a surrogate pair in UTF-16 and four bytes in
  // UTF-8.
  const std::u16string wide = u"Z\u00e1rn \u4e2d \U0001F600";
  EXPECT_EQ(utf8_to_utf16(utf16_to_utf8(wide)), wide);
  EXPECT_EQ(utf8_to_cp1252("\xff\xfe"), "??");  // malformed bytes
}

TEST(Text, StrictDecodingTakesOnlyWellFormedUtf8) {
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<std::u16string> text;
  };
  // U+FFFD is valid text when it is really in the input, so it cannot serve as the failure sign.
  // Overlong forms spell a character in too many bytes: C0 80 would be U+0000. F4 90 80 80 would
  // be U+110000, one past the highest code point.
  const std::vector<Case> cases = {
      {"empty", "", u""},
      {"ascii", "a=b", u"a=b"},
      {"two bytes", "\xc3\xa9", u"\u00e9"},
      {"three bytes", "\xe4\xb8\xad", u"\u4e2d"},
      {"four bytes as a pair", "\xf0\x9f\x98\x80", u"\U0001F600"},
      {"replacement character", "\xef\xbf\xbd", u"\ufffd"},
      {"highest code point", "\xf4\x8f\xbf\xbf", u"\U0010FFFF"},
      {"stray continuation", "a\x80", std::nullopt},
      {"lead without continuation", "\xc3", std::nullopt},
      {"cut three-byte form", "\xe4\xb8", std::nullopt},
      {"lead before ascii", "\xe4" "a\xad", std::nullopt},
      {"overlong two bytes", "\xc0\x80", std::nullopt},
      {"overlong two bytes C1", "\xc1\xbf", std::nullopt},
      {"overlong three bytes", "\xe0\x80\xaf", std::nullopt},
      {"overlong four bytes", "\xf0\x8f\xbf\xbf", std::nullopt},
      {"surrogate half", "\xed\xa0\x80", std::nullopt},
      {"above U+10FFFF", "\xf4\x90\x80\x80", std::nullopt},
      {"F5 lead", "\xf5\x80\x80\x80", std::nullopt},
      {"FF byte", "\xff", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8_to_utf16_strict(c.bytes), c.text) << c.name;
    // Every well-formed text is also what the lenient decoder reads.
    if (c.text) {
      EXPECT_EQ(utf8_to_utf16(c.bytes), *c.text) << c.name;
    }
  }
}

TEST(Text, StrictCharacterDecodingStopsAtTheMalformedByte) {
  const std::string s = "a\xc3\xa9\xc3";
  size_t i = 0;
  EXPECT_EQ(next_utf8_strict(s, i), U'a');
  EXPECT_EQ(i, 1u);
  EXPECT_EQ(next_utf8_strict(s, i), U'\u00e9');
  EXPECT_EQ(i, 3u);
  // The final C3 lacks its continuation byte. The index stays at 3, so a caller can tell where
  // decoding stopped.
  EXPECT_EQ(next_utf8_strict(s, i), std::nullopt);
  EXPECT_EQ(i, 3u);
}

TEST(Text, Utf8LinesSplitAtLfDroppingTheMarkAndTheCr) {
  struct Case {
    std::string text;
    std::vector<std::string_view> lines;
  };
  // An LF ends a line rather than separating two, so "a\n" is one line and "\n" is one empty line.
  // Only the CR directly before the LF is dropped.
  const std::vector<Case> cases = {
      {"", {}},
      {"\n", {""}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\nb", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\n\nb", {"a", "", "b"}},
      {"\xEF\xBB\xBF" "a\nb", {"a", "b"}},
      {"\xEF\xBB\xBF", {}},
      {"a\xEF\xBB\xBF", {"a\xEF\xBB\xBF"}},  // a mark later is text
      {"a\rb\n", {"a\rb"}},                  // a lone CR stays in the line
      {"a\r\r\n", {"a\r"}},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8_lines(c.text), c.lines) << testing::PrintToString(c.text);
}

}  // namespace
