/*
 * Checks that text made for display keeps valid printable UTF-8, writes other bytes as \xNN and
 * cuts long input with a note of its full size.
 */
#include "platform/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ShownText, EscapesWhatIsNotPrintableAndCutsLongTexts) {
  // The limit counts input bytes, not shown ones: three control bytes with a limit of 2 show two
  // escapes, then "... (3 bytes)". Text of exactly the limit is not cut. The length 8 given with
  // the nul case keeps the string from ending at its zero byte.
  struct Case {
    std::string text;
    std::size_t max;
    std::string shown;
  } cases[] = {
      {"plain text", 200, "plain text"},
      {"tab\there\r\n", 200, "tab\\x09here\\x0D\\x0A"},
      {std::string("nul\0del\x7F", 8), 200, "nul\\x00del\\x7F"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", 200, "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"\xC3", 200, "\\xC3"},                      // cut character
      {"\xC0\xAF", 200, "\\xC0\\xAF"},             // overlong
      {"\xED\xA0\x80", 200, "\\xED\\xA0\\x80"},    // surrogate half
      {"\xC2\x85", 200, "\\xC2\\x85"},             // C1 control
      {"\xE9t\xE9", 200, "\\xE9t\\xE9"},           // Windows-1252 letters
      {std::string(10 << 20, 'a'), 8, "aaaaaaaa... (10485760 bytes)"},
      {"\x01\x02\x03", 2, "\\x01\\x02... (3 bytes)"},
      {"exactly", 7, "exactly"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::shown_text(c.text, c.max), c.shown) << c.shown;
}

}  // namespace
