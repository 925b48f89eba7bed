#include "world/detmath.h"

#include <bit>
#include <limits>

namespace world {

namespace {

constexpr std::uint64_t kSignBit = 1ull << 63;
constexpr std::uint64_t kFracMask = (1ull << 52) - 1;

double from_bits(std::uint64_t b) { return std::bit_cast<double>(b); }
std::uint64_t to_bits(double d) { return std::bit_cast<std::uint64_t>(d); }

// 2^k for k within the normal range -1022..1023.
double pow2(int k) { return from_bits(std::uint64_t(k + 1023) << 52); }

// x * 2^k without leaving the double range on the way.
double scale2(double x, int k) {
  while (k > 1023) {
    x *= pow2(1023);
    k -= 1023;
  }
  while (k < -1022) {
    x *= pow2(-1022);
    k += 1022;
  }
  return x * pow2(k);
}

// Splits a finite positive x into a significand in [1, 2) and an exponent.
double frexp1(double x, int& e) {
  std::uint64_t b = to_bits(x);
  int ex = int((b >> 52) & 0x7FF);
  if (ex == 0) {  // subnormal: normalise first
    x *= pow2(54);
    b = to_bits(x);
    ex = int((b >> 52) & 0x7FF) - 54;
  }
  e = ex - 1023;
  return from_bits((b & kFracMask) | (std::uint64_t(1023) << 52));
}

constexpr double kLn2Hi = 6.93147180369123816490e-01;  // high bits of ln 2
constexpr double kLn2Lo = 1.90821492927058770002e-10;  // ln 2 - kLn2Hi
constexpr double kInvLn2 = 1.44269504088896338700e+00;
constexpr double kSqrtHalf = 0.70710678118654752440;

}  // namespace

std::uint64_t isqrt(std::uint64_t v) {
  return std::uint64_t(isqrt((unsigned __int128)v));
}

unsigned __int128 isqrt(unsigned __int128 v) {
  // Bit by bit: the result's bits from the highest possible down.
  unsigned __int128 res = 0;
  unsigned __int128 bit = (unsigned __int128)1 << 126;
  while (bit > v) bit >>= 2;
  while (bit != 0) {
    if (v >= res + bit) {
      v -= res + bit;
      res = (res >> 1) + bit;
    } else {
      res >>= 1;
    }
    bit >>= 2;
  }
  return res;
}

unsigned __int128 round_isqrt(unsigned __int128 v) {
  // sqrt(v) >= r + 1/2 exactly when v >= r^2 + r + 1/4, that is v > r^2 + r.
  const unsigned __int128 r = isqrt(v);
  return v - r * r > r ? r + 1 : r;
}

double det_sqrt(double x) {
  const std::uint64_t b = to_bits(x);
  if (x != x || x == 0.0) return x;  // NaN, +0, -0
  if (b & kSignBit) return std::numeric_limits<double>::quiet_NaN();
  if (x == std::numeric_limits<double>::infinity()) return x;

  int e;
  const double m = frexp1(x, e);
  // x = M * 2^(e - 52) with M a 53-bit integer; make the exponent even.
  unsigned __int128 M = (to_bits(m) & kFracMask) | (1ull << 52);
  int ex = e - 52;
  if (ex & 1) {
    M <<= 1;
    ex -= 1;
  }
  // Scale so that the root has 55 or 56 bits: M * 2^56 lies in [2^108, 2^111).
  M <<= 56;
  ex -= 56;
  const unsigned __int128 r = isqrt(M);
  const bool sticky = r * r != M;
  // Round r (55 or 56 bits) to 53 bits, to nearest, ties to even.
  int drop = 0;
  while ((r >> (53 + drop)) != 0) ++drop;
  std::uint64_t q = std::uint64_t(r >> drop);
  const std::uint64_t rem = std::uint64_t(r & (((unsigned __int128)1 << drop) - 1));
  const std::uint64_t half = 1ull << (drop - 1);
  if (rem > half || (rem == half && (sticky || (q & 1)))) ++q;
  int rex = ex / 2 + drop;
  if (q >> 53) {  // rounding carried into a new bit
    q >>= 1;
    ++rex;
  }
  // The root of any positive double is a normal double.
  return double(std::int64_t(q)) * pow2(rex);
}

double det_ln(double x) {
  if (x != x) return x;
  if (x < 0.0) return std::numeric_limits<double>::quiet_NaN();
  if (x == 0.0) return -std::numeric_limits<double>::infinity();
  if (x == std::numeric_limits<double>::infinity()) return x;

  int e;
  double m = frexp1(x, e);
  if (m > 2.0 * kSqrtHalf) {  // m in [sqrt(1/2), sqrt(2))
    m *= 0.5;
    ++e;
  }
  // ln m = 2 atanh(s), s = (m - 1) / (m + 1), |s| < 0.1716.
  const double f = m - 1.0;
  const double s = f / (2.0 + f);
  const double z = s * s;
  double series = 1.0 / 27.0;
  for (int k = 25; k >= 3; k -= 2) series = 1.0 / k + z * series;
  const double lnm = 2.0 * s + 2.0 * s * z * series;
  const double de = double(e);
  return de * kLn2Hi + (de * kLn2Lo + lnm);
}

double det_exp(double x) {
  if (x != x) return x;
  if (x > 709.782712893384) return std::numeric_limits<double>::infinity();
  if (x < -745.1332191019412) return 0.0;

  // x = k ln 2 + r, |r| <= ln 2 / 2.
  const double t = x * kInvLn2;
  const int k = int(t < 0.0 ? t - 0.5 : t + 0.5);
  const double r = (x - k * kLn2Hi) - k * kLn2Lo;
  // Taylor series to the 18th power, which leaves an error far below 1 ulp.
  double sum = 1.0;
  for (int n = 18; n >= 1; --n) sum = 1.0 + sum * r / n;
  return scale2(sum, k);
}

double det_pow(double a, double x) {
  if (a == 0.0) return 0.0;
  return det_exp(x * det_ln(a));
}

std::int64_t round_half_even(double v) {
  const double t = double(std::int64_t(v));  // truncated toward zero
  const double frac = v - t;                 // exact
  std::int64_t i = std::int64_t(t);
  if (frac > 0.5 || (frac == 0.5 && (i & 1))) ++i;
  else if (frac < -0.5 || (frac == -0.5 && (i & 1))) --i;
  return i;
}

// ---- Trigonometry ---------------------------------------------------------------

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = kPi / 2;
constexpr double kSqrt3 = 1.7320508075688772935;

// sin on [-pi/2, pi/2]: Taylor series to the 25th power.
double sin_core(double x) {
  const double x2 = x * x;
  double term = x, sum = x;
  for (int n = 1; n <= 12; ++n) {
    term = -term * x2 / double((2 * n) * (2 * n + 1));
    sum += term;
  }
  return sum;
}

// atan on [-tan(pi/12), tan(pi/12)]: Taylor series to the 41st power.
double atan_core(double t) {
  const double t2 = t * t;
  double p = t, sum = t;
  for (int n = 1; n <= 20; ++n) {
    p = -p * t2;
    sum += p / double(2 * n + 1);
  }
  return sum;
}

}  // namespace

double det_sin(double x) {
  // Into [-pi, pi], then folded into [-pi/2, pi/2].
  const double k = double(round_half_even(x / (2 * kPi)));
  double r = x - k * (2 * kPi);
  if (r > kHalfPi) r = kPi - r;
  else if (r < -kHalfPi) r = -kPi - r;
  return sin_core(r);
}

double det_cos(double x) { return det_sin(x + kHalfPi); }

double det_atan(double x) {
  if (x != x) return x;
  const bool neg = x < 0;
  double a = neg ? -x : x;
  double base = 0;
  bool inverted = false;
  if (a > 1) {
    a = 1 / a;
    inverted = true;
  }
  constexpr double kTan15 = 0.26794919243112270647;
  if (a > kTan15) {
    // atan a = pi/6 + atan((a sqrt3 - 1) / (a + sqrt3))
    a = (a * kSqrt3 - 1) / (a + kSqrt3);
    base = kPi / 6;
  }
  double r = base + atan_core(a);
  if (inverted) r = kHalfPi - r;
  return neg ? -r : r;
}

}  // namespace world
