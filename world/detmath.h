// Deterministic arithmetic for game logic.
//
// Peers of a multiplayer game must compute bit for bit the same state, so
// game logic never calls the platform's math library for anything that is
// not exactly specified by IEEE 754.  This module gives the few functions
// that the rules need, built only from integer arithmetic and the basic
// double operations (+ - * /, which are correctly rounded everywhere under
// -ffp-contract=off):
//
//   isqrt            floor of the square root of an integer (exact)
//   round_isqrt      square root of an integer rounded to the nearest integer
//                    (exact; a tie cannot occur)
//   det_sqrt         correctly rounded square root of a double (from the
//                    exact integer root of its scaled significand)
//   det_ln, det_exp  natural logarithm and exponential, within a few units
//                    in the last place, the same result on every machine
//   det_pow          a ** x as exp(x * ln a), 0 for a = 0
//   det_sin, det_cos, det_atan
//                    Taylor series after folding into a small interval,
//                    within a few units in the last place
//   round_half_even  a double to the nearest integer, halves to even
//   clamp32          a 64-bit value held at the ends of the 32-bit range
#pragma once

#include <cstdint>
#include <limits>

namespace world {

std::uint64_t isqrt(std::uint64_t v);
unsigned __int128 isqrt(unsigned __int128 v);
unsigned __int128 round_isqrt(unsigned __int128 v);

double det_sqrt(double x);
double det_ln(double x);
double det_exp(double x);
double det_pow(double a, double x);
double det_sin(double x);
double det_cos(double x);
double det_atan(double x);

// Nearest integer, halves to even; the value must fit in 64 bits.
std::int64_t round_half_even(double v);

// A value counted in 64 bits, held at INT32_MIN or INT32_MAX past them
// instead of wrapping.
constexpr std::int32_t clamp32(std::int64_t v) {
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
  return std::int32_t(v < lo ? lo : v > hi ? hi : v);
}

}  // namespace world
