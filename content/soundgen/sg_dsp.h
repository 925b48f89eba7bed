// Small signal helpers of the sound generator: a seeded noise source,
// filters, envelopes and the mix buffer.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace soundgen {

inline constexpr double kPi = 3.14159265358979323846;

// xorshift64*: the generator's only randomness.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : s_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  std::uint64_t next() {
    s_ ^= s_ >> 12;
    s_ ^= s_ << 25;
    s_ ^= s_ >> 27;
    return s_ * 2685821657736338717ull;
  }
  double uniform() { return double(next() >> 11) / 9007199254740992.0; }  // [0, 1)
  double between(double a, double b) { return a + (b - a) * uniform(); }
  int pick(int n) { return int(next() % std::uint64_t(n)); }
  double noise() { return uniform() * 2 - 1; }

 private:
  std::uint64_t s_;
};

// One-pole low-pass; `cut` in Hz.
class LowPass {
 public:
  LowPass(double cut, double rate) { set(cut, rate); }
  void set(double cut, double rate) { a_ = 1 - std::exp(-2 * kPi * std::max(cut, 1.0) / rate); }
  double operator()(double x) { return y_ += a_ * (x - y_); }

 private:
  double a_ = 0, y_ = 0;
};

// Band-pass biquad (constant peak gain).
class BandPass {
 public:
  BandPass(double centre, double q, double rate) { set(centre, q, rate); }
  void set(double centre, double q, double rate) {
    const double w = 2 * kPi * std::clamp(centre, 20.0, rate * 0.45) / rate, alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    b0_ = alpha / a0;
    b2_ = -alpha / a0;
    a1_ = -2 * std::cos(w) / a0;
    a2_ = (1 - alpha) / a0;
  }
  double operator()(double x) {
    const double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  double b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Attack then exponential decay with time constant `tau` (seconds).
inline double env(double t, double attack, double tau) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

// A mono mix of `seconds` at `rate`.
struct Buffer {
  Buffer(double seconds, int rate_hz) : rate(rate_hz), s(std::size_t(std::max(1.0, seconds * rate_hz)), 0.0) {}
  double time(std::size_t i) const { return double(i) / rate; }
  std::size_t at(double t) const { return std::size_t(std::max(0.0, t) * rate); }
  // Adds a sample at index i, wrapping round the end when `wrap`.
  void add(std::size_t i, double v, bool wrap = false) {
    if (i < s.size())
      s[i] += v;
    else if (wrap)
      s[i % s.size()] += v;
  }
  int rate;
  std::vector<double> s;
};

// Scales the peak to `peak` (of full scale) and converts; a 5 ms fade at
// the end unless the sound loops.
std::vector<std::int16_t> finish(Buffer& b, double peak, bool loops);

}  // namespace soundgen
