/*
 * Applies the keys one after another to a single copy of the text, each pass working on the result
 * of the pass before it.
 */
#include "foundation/dcpt2.h"

#include "foundation/exception.h"

#include <cstdint>

namespace foundation {

const char* const TENDE_ServiceKey1 =
    "89322621149636448535234909561490362130882094548116525688849716214551301742822214803978"
    "75254221438752839013668426096056045769564170261861172206671803811538361922548485383831"
    "2006871891934859436642276489";
const char* const TENDE_ServiceKey2 =
    "33154051814422852272609109991535362186637993363633057232937017894920336391220853402157"
    "84378155993704781159480125478248269405403862467373379790225982849572167530392460561766"
    "0206127248171960463214988719";

char TENDE::DoEnDeChar(char c, int way, int digit) {
  int t = (int(uint8_t(c)) - 32) + way * digit;
  if (t < 0) t += 95;
  // One correction is enough for a printable character, as a digit moves it by at most 9: '~' is
  // 94, plus 3 gives 97, which wraps to 2, the character '"'.
  if (t > 94) t -= 95;
  return char(uint8_t(t + 32));
}

std::string TENDE::DoEnDe(std::string_view text, int way) const {
  std::string s(text);
  const size_t n = s.size();
  for (const TKEY& key : FKeys) {
    // An empty text returns before its keys are looked at, so a bad key raises only when there is
    // text to shift.
    if (n == 0) break;
    std::vector<int> digits;
    for (char k : key.Name) {
      if (k < '0' || k > '9')
        throw Exception("'" + std::string(1, k) + "' is not a valid integer value");
      digits.push_back(k - '0');
    }
    // Without a digit the modulo below would divide by zero.
    if (digits.empty()) throw Exception("Empty TENDE key");
    for (size_t i = 0; i < n; ++i) {
      size_t pos = key.Reversed ? n - 1 - i : i;
      s[pos] = DoEnDeChar(s[pos], way, digits[i % digits.size()]);
    }
  }
  return s;
}

}  // namespace foundation
