#include "foundation/text.h"

#include <gtest/gtest.h>

namespace {

using namespace foundation;

TEST(Text, FoldIgnoresLocaleAndCoversAccentedLetters) {
  EXPECT_EQ(upper("data\\gameinit\\sides.txt"), "DATA\\GAMEINIT\\SIDES.TXT");
  EXPECT_EQ(upper("\xe9\x9a\xff"), "\xc9\x8a\x9f");  // é š ÿ
  EXPECT_EQ(upper("\xf7\xdf"), "\xf7\xdf");          // ÷ and ß stay
  EXPECT_EQ(lower("\xc9\x8a"), "\xe9\x9a");
  EXPECT_EQ(compare_nocase("Data1.KQP", "data1.kqp"), 0);
  EXPECT_LT(compare_nocase("abc", "ABD"), 0);
  EXPECT_GT(compare_nocase("abcd", "ABC"), 0);
  EXPECT_TRUE(starts_with_nocase("Maps\\Test", "MAPS\\"));
  EXPECT_EQ(compare_nocase(u"\u0161kola", u"\u0160KOLA"), 0);
}

TEST(Text, ConversionsRoundTrip) {
  const std::string all = [] {
    std::string s;
    for (int c = 1; c < 256; ++c) s += char(c);
    return s;
  }();
  EXPECT_EQ(utf8_to_cp1252(cp1252_to_utf8(all)), all);
  EXPECT_EQ(utf16_to_cp1252(cp1252_to_utf16(all)), all);
  EXPECT_EQ(cp1252_to_utf8("\x80"), "\xe2\x82\xac");
  EXPECT_EQ(utf8_to_cp1252("\xe4\xb8\xad"), "?");  // no Windows-1252 form
  const std::u16string wide = u"Z\u00e1rn \u4e2d \U0001F600";
  EXPECT_EQ(utf8_to_utf16(utf16_to_utf8(wide)), wide);
  EXPECT_EQ(utf8_to_cp1252("\xff\xfe"), "??");  // malformed bytes
}

}  // namespace
