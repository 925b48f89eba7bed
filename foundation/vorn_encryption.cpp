/*
 * Builds digit keys from two numbers and shifts bytes by them. Both directions rebuild the keys
 * from decimal text, so the number formatting is part of the stored format: a different last digit
 * would change the key and spoil the result.
 */
#include "foundation/vorn_encryption.h"

#include "foundation/exception.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace foundation {
namespace {

void require_key(std::string_view key, std::string_view text) {
  // The passes index with x % key.size(), so an empty key would divide by zero. Empty text is let
  // through because the loops never run. Num1 = 0 gives "0", hence an empty key.
  if (key.empty() && !text.empty()) throw Exception("Empty scrambler key");
}

int digit(char c) { return c - '0'; }

}  // namespace

std::string RemoveDotsAndZeros(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c >= '1' && c <= '9') out += c;
  return out;
}

std::string FloatToStrGeneral15(long double value) {
  if (value == 0) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14Le", value);  // d.dddddddddddddde[+-]xx
  std::string s(buf);
  bool negative = s[0] == '-';
  if (negative) s.erase(0, 1);
  size_t e = s.find('e');
  int exp = std::atoi(s.c_str() + e + 1);
  // Position 1 holds the decimal separator and is skipped: "9.09297426825682e-01" gives the digits
  // 909297426825682 and exp -1.
  std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = negative ? "-" : "";
  if (exp < -5 || exp >= 15) {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += "E" + std::to_string(exp);
  } else if (exp < 0) {
    out += "0." + std::string(size_t(-exp - 1), '0') + digits;
  } else {
    std::string whole = digits.substr(0, std::min(digits.size(), size_t(exp) + 1));
    // Zeros lost to the trimming come back here: 100 has digits "1" and exp 2, so whole grows from
    // "1" to "100".
    whole.append(size_t(exp) + 1 - whole.size(), '0');
    out += whole;
    if (digits.size() > size_t(exp) + 1) out += "." + digits.substr(size_t(exp) + 1);
  }
  return out;
}

std::string TEncryptionType::EncryptText2(std::string_view key, std::string_view text,
                                          bool Reverse) {
  require_key(key, text);
  const size_t n = text.size();
  std::string out(n, '\0');
  for (size_t x = 0; x < n; ++x) {
    uint8_t c = uint8_t(Reverse ? text[n - 1 - x] : text[x]);
    // The sum wraps at 256: byte 254 plus digit 9 is stored as 7.
    out[x] = char(uint8_t(c + digit(key[x % key.size()])));
  }
  return out;
}

std::string TEncryptionType::DecryptText2(std::string_view key, std::string_view text,
                                          bool Reverse) {
  require_key(key, text);
  const size_t n = text.size();
  std::string out(n, '\0');
  for (size_t x = 0; x < n; ++x) {
    char r = char(uint8_t(uint8_t(text[x]) - digit(key[x % key.size()])));
    out[Reverse ? n - 1 - x : x] = r;  // prepending each result reverses the output
  }
  return out;
}

std::string TQuillEncryptionType::GetQuillKey(bool first) const {
  long double v = first ? std::sin(static_cast<long double>(Num1))
                        : std::cos(static_cast<long double>(Num2));
  return RemoveDotsAndZeros(FloatToStrGeneral15(v));
}

std::string TQuillEncryptionType::EncryptWithQuill(const std::string& text) const {
  std::string pass = EncryptText2(GetQuillKey(true), text, false);
  return EncryptText2(GetQuillKey(false), pass, true);
}

std::string TQuillEncryptionType::DecryptWithQuill(const std::string& text) const {
  // The second key comes off first. With keys "12" and "3", "AB" becomes "BD", then "GE"; here
  // "GE" goes back to "BD", then "AB".
  std::string pass = DecryptText2(GetQuillKey(false), text, true);
  return DecryptText2(GetQuillKey(true), pass, false);
}

}  // namespace foundation
