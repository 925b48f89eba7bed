/*
 * Converts doubles to text and back through std::to_chars and std::from_chars, which ignore the
 * locale. FloatToStr lays out its digits by hand and reads the shared DecimalSeparator, while
 * TryTextToFloat gets the separator as an argument and leaves the shared one alone. The _DOT
 * functions build on these two and also write the shared separator, so calling them changes state
 * for the whole process.
 */
#include "foundation/decimalpoint.h"

#include "foundation/exception.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace foundation {

std::atomic<char> DecimalSeparator{'.'};
std::atomic<char> ThousandSeparator{','};

void SetDotSeparators() {
  DecimalSeparator = '.';
  ThousandSeparator = ',';
}

std::string FloatToStr(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  // Catches negative zero too, which would otherwise come out with a minus sign.
  if (value == 0) return "0";

  // 15 significant digits: d.dddddddddddddde[+-]x
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
  std::string sci(buf, res.ptr);
  const bool negative = sci[0] == '-';
  if (negative) sci.erase(0, 1);
  const size_t e = sci.find('e');
  const int exponent = std::atoi(sci.c_str() + e + 1);
  // Joins the digit before the point with those between the point and the 'e', so
  // 1.50000000000000e+00 becomes "150000000000000", and the trim below leaves "15".
  std::string digits = sci.substr(0, 1) + sci.substr(2, e - 2);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  const char sep = DecimalSeparator.load();
  std::string out = negative ? "-" : "";
  // The exponent comes from the rounded text, not from the value: 999999999999999.9 rounds to
  // 1.00000000000000e+15, has 16 integer digits and so prints as "1E15".
  if (exponent + 1 <= 15 && std::fabs(value) >= 0.00001) {
    if (exponent >= 0) {
      const size_t int_len = static_cast<size_t>(exponent) + 1;
      // The trim also removed zeros that belong to the integer part, so they are put back: 1200
      // has digits "12" and int_len 4, which adds two zeros.
      if (digits.size() <= int_len) {
        out += digits + std::string(int_len - digits.size(), '0');
      } else {
        out += digits.substr(0, int_len) + sep + digits.substr(int_len);
      }
    } else {
      // For 0.0015 the exponent is -3, so two zeros go between the separator and "15".
      out += std::string("0") + sep + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
  } else {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += sep + digits.substr(1);
    out += "E";
    if (exponent < 0) out += "-";
    out += std::to_string(std::abs(exponent));
  }
  return out;
}

bool TryTextToFloat(std::string_view text, char separator, double& value) {
  size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  text = text.substr(b, e - b);

  // [sign] digits [sep digits] [E [sign] digits], at least one mantissa digit.
  std::string norm;
  // The leading sign stays out of norm, because std::from_chars does not accept a '+'; it is
  // applied to the result at the end.
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int mantissa_digits = 0;
  int magnitude = 0;  // decimal position of the first significant digit
  bool seen_significant = false;
  int int_digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    if (text[i] != '0') seen_significant = true;
    if (seen_significant) ++int_digits;
    norm += text[i++];
    ++mantissa_digits;
  }
  magnitude = int_digits;
  if (i < text.size() && text[i] == separator) {
    // std::from_chars knows only '.', whatever separator the text uses.
    norm += '.';
    ++i;
    int leading_zeros = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      if (!seen_significant) {
        if (text[i] == '0') ++leading_zeros;
        else {
          seen_significant = true;
          // "0.00123" gives -2, where "123" gives 3. The number matters only when std::from_chars
          // reports a value out of range.
          magnitude = -leading_zeros;
        }
      }
      norm += text[i++];
      ++mantissa_digits;
    }
  }
  if (mantissa_digits == 0) return false;
  long long exp10 = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    norm += 'e';
    ++i;
    bool exp_negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      exp_negative = text[i] == '-';
      norm += text[i++];
    }
    int exp_digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      // The limit keeps a very long exponent from overflowing exp10; norm still receives all its
      // digits.
      if (exp10 < 100000) exp10 = exp10 * 10 + (text[i] - '0');
      norm += text[i++];
      ++exp_digits;
    }
    if (exp_digits == 0) return false;
    if (exp_negative) exp10 = -exp10;
  }
  // Leftover characters, such as a second separator or a blank inside the number, reject the text.
  if (i != text.size()) return false;

  double v = 0;
  auto res = std::from_chars(norm.data(), norm.data() + norm.size(), v);
  if (res.ec == std::errc::result_out_of_range) {
    // std::from_chars gives one error for both directions, so the decimal size decides: 1e-400 has
    // 1 - 400, below zero, and reads as 0, while 1e400 has 401 and fails.
    if (!seen_significant || magnitude + exp10 < 0) v = 0;  // underflow reads as 0
    else return false;                                       // overflow
  } else if (res.ec != std::errc() || res.ptr != norm.data() + norm.size()) {
    return false;
  }
  // The caller's variable is written only on success.
  value = negative ? -v : v;
  return true;
}

std::string FloatToStr_DOT(double value) {
  if (DecimalSeparator.load() != '.') DecimalSeparator = '.';
  std::string s = FloatToStr(value);
  // Every text without a point gets ".0": 2.0, 1E20.0, INF.0.
  if (s.find('.') == std::string::npos) s += ".0";
  return s;
}

double StrToFloat_DOT(std::string_view text) {
  DecimalSeparator = '.';
  double v = 0;
  if (TryTextToFloat(text, '.', v)) return v;
  // The separators are tried one at a time, so a text that mixes them, such as "1,234.5", fails
  // both attempts and raises.
  DecimalSeparator = ',';
  const bool ok = TryTextToFloat(text, ',', v);
  DecimalSeparator = '.';
  if (!ok) throw Exception("'" + std::string(text) + "' is not a valid floating point value");
  return v;
}

double StrToFloat_DOT_Strip(std::string_view text) {
  if (text.empty()) return 0;
  std::string s;
  bool dot = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      s += c;
    } else if (c == '.' && !dot) {
      s += c;
      dot = true;
    } else {
      // A comma becomes "44", so "1,5" reads as 1445 and the comma attempt of StrToFloat_DOT never
      // succeeds from here.
      s += std::to_string(static_cast<unsigned char>(c));
    }
  }
  return StrToFloat_DOT(s);
}

}  // namespace foundation
