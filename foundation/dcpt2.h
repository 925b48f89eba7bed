// TENDE: a multi-key digit-shift scrambler for printable ASCII.  Each key is
// a string of decimal digits; position i of the text is shifted by the key's
// digit i (cycling; a Reversed key runs from the last character backwards),
// modulo 95 within the characters 32..126.  Keys apply in the order added;
// the way +1 scrambles and -1 undoes it, in any key order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace foundation {

struct TKEY {
  std::string Name;   // decimal digits
  bool Reversed = false;
};

class TENDE {
 public:
  TENDE() = default;

  void ClearKeys() { FKeys.clear(); }
  void AddKey(std::string key, bool Reversed) { FKeys.push_back({std::move(key), Reversed}); }

  static char DoEnDeChar(char c, int way, int digit);
  // Raises "'x' is not a valid integer value" for a key character that is
  // not a decimal digit.
  std::string DoEnDe(std::string_view text, int way) const;
  std::string DecryptText(std::string_view text) const { return DoEnDe(text, -1); }

  std::vector<TKEY> FKeys;
};

// The two keys that scramble the service addresses kept in the settings.
extern const char* const TENDE_ServiceKey1;
extern const char* const TENDE_ServiceKey2;

}  // namespace foundation
