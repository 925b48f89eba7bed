// The decimal separator (modules S_DecimalSeperator and DecimalPoint).
//
// Reals in settings and data files are written and read with '.' whatever
// the machine's locale.  The program keeps the run time's separators here
// (decimal '.', thousands ',') and never takes them from the locale; the
// conversions below are locale-independent.
//
// General format (FloatToStr): at most 15 significant digits, trailing zeros
// dropped; fixed notation when the value has at most 15 digits before the
// point and is at least 0.00001 in size, else scientific "1.5E-7", "1E20".
#pragma once

#include <atomic>
#include <string>
#include <string_view>

namespace foundation {

extern std::atomic<char> DecimalSeparator;   // '.'
extern std::atomic<char> ThousandSeparator;  // ','

// Module start of S_DecimalSeperator and of DecimalPoint: '.' and ','.
void SetDotSeparators();

// The value in the general format with the current decimal separator.
std::string FloatToStr(double value);

// Converts an optionally blank-padded real ("-1.5", "2e3") written with the
// given decimal separator; false when the text is not one.
bool TryTextToFloat(std::string_view text, char separator, double& value);

// The general format with '.' (set when it is not), with ".0" appended to a
// text without a point: 2 gives "2.0", 1e20 "1E20.0".  The one text of a real
// that scripts see (values as text, the debug log, code listings).
std::string FloatToStr_DOT(double value);

// Reads "1.5" and also "1,5"; raises "'<text>' is not a valid floating point
// value" when neither form reads.  The separator is '.' afterwards.
double StrToFloat_DOT(std::string_view text);

// Digits and the first '.' are kept, every other character is replaced by
// its character code in decimal, then StrToFloat_DOT: "1.2.3" gives 1.2463.
// An empty text gives 0.
double StrToFloat_DOT_Strip(std::string_view text);

}  // namespace foundation
