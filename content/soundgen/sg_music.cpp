/*
 * Composes a looping piece of music from a random generator handed in by the caller. A style, a
 * key, a four-chord progression and a short motif are drawn first; then each bar is mixed into one
 * buffer as pad, bass, melody and drums. Notes are placed by time in seconds, and whatever rings
 * past the end is wrapped onto the start, so the last bar's tails sound under the first. The drum
 * noise uses the same generator as the choices, so the order of draws shapes the result.
 */
#include "content/soundgen/sg_music.h"

#include <array>
#include <cmath>

namespace soundgen {

namespace {

struct Chord {
  int root;  // semitones above the key
  bool minor;
};

// A melody or drums level of 0 skips that part altogether.
struct Style {
  double bpm;
  bool minor;
  double pad, bass, melody, drums;  // levels
  int bass_steps;                   // bass notes per bar
  bool snare;
};

// Braced values are evaluated left to right, so the tempo is drawn before the mode. Class 5 is
// minor half the time, the default two times in three.
Style style_of(int music_class, Rng& r) {
  switch (music_class) {
    case 1: return {r.between(132, 148), true, 0.35, 0.9, 0.45, 1.0, 8, true};
    case 4: return {r.between(104, 116), false, 0.5, 0.7, 0.6, 0.8, 4, true};
    case 5: return {r.between(84, 96), r.pick(2) == 0, 0.6, 0.5, 0.45, 0.35, 2, false};
    default: return {r.between(68, 82), r.pick(3) != 0, 0.6, 0.5, 0.35, 0.0, 2, false};
  }
}

// Picks one of three progressions for the mode. In the key of A the first minor one reads A minor,
// F, C, G.
std::array<Chord, 4> progression(bool minor, Rng& r) {
  static constexpr std::array<std::array<Chord, 4>, 3> kMinor = {{{{{0, true}, {8, false}, {3, false}, {10, false}}},
                                                                 {{{0, true}, {5, true}, {10, false}, {3, false}}},
                                                                 {{{0, true}, {8, false}, {5, true}, {7, false}}}}};
  static constexpr std::array<std::array<Chord, 4>, 3> kMajor = {{{{{0, false}, {7, false}, {9, true}, {5, false}}},
                                                                 {{{0, false}, {5, false}, {2, true}, {7, false}}},
                                                                 {{{0, false}, {9, true}, {5, false}, {7, false}}}}};
  return (minor ? kMinor : kMajor)[std::size_t(r.pick(3))];
}

// Note 69 is 440 Hz and 12 steps double the pitch, so 45 is 110 Hz.
double hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

class Track {
 public:
  Track(double seconds, int rate) : b_(seconds, rate) {}

  // A plucked note: sine with a little second harmonic.
  void pluck(double at, double len, double f, double amp, double tau) {
    // Runs on for three tau after len, so the 50 ms release can die away instead of being cut.
    const std::size_t start = b_.at(at), n = b_.at(len + tau * 3);
    double ph = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const double t = b_.time(i);
      ph += 2 * kPi * f / b_.rate;
      const double release = t < len ? 1.0 : std::exp(-(t - len) / 0.05);
      b_.add(start + i, amp * (std::sin(ph) + 0.25 * std::sin(2 * ph)) * env(t, 0.006, tau) * release, true);
    }
  }
  // A held chord: detuned saws through a low-pass, slow attack and release.
  void pad(double at, double len, const std::array<double, 3>& f, double amp) {
    const std::size_t start = b_.at(at), n = b_.at(len + 0.4);
    LowPass lp(1100, b_.rate);
    std::array<double, 6> ph{};
    for (std::size_t i = 0; i < n; ++i) {
      const double t = b_.time(i);
      double v = 0;
      for (std::size_t k = 0; k < 6; ++k) {
        // Each chord tone gets two saws 0.4 percent below and above it; at 220 Hz they beat about
        // 1.8 times a second.
        ph[k] += f[k / 2] * (k % 2 ? 1.004 : 0.996) / b_.rate;
        // Keeps the phase in [0, 1), which the next line maps straight to a saw between -1 and 1.
        ph[k] -= std::floor(ph[k]);
        v += ph[k] * 2 - 1;
      }
      const double shape = std::min(1.0, t / 0.35) * (t < len ? 1.0 : std::exp(-(t - len) / 0.12));
      b_.add(start + i, amp * 0.2 * lp(v) * shape, true);
    }
  }
  void kick(double at, double amp) {
    const std::size_t start = b_.at(at), n = b_.at(0.35);
    double ph = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const double t = b_.time(i);
      // The pitch drops from 125 towards 45 Hz within a few 30 ms constants.
      ph += 2 * kPi * (45 + 80 * std::exp(-t / 0.03)) / b_.rate;
      b_.add(start + i, amp * std::sin(ph) * env(t, 0.002, 0.09), true);
    }
  }
  void noise_hit(double at, Rng& r, double centre, double tau, double amp) {
    const std::size_t start = b_.at(at), n = b_.at(tau * 6);
    BandPass bp(centre, 0.8, b_.rate);
    for (std::size_t i = 0; i < n; ++i) b_.add(start + i, amp * 2 * bp(r.noise()) * env(b_.time(i), 0.001, tau), true);
  }
  Buffer& buffer() { return b_; }

 private:
  Buffer b_;
};

}  // namespace

std::vector<std::int16_t> compose(const SoundFile& f, int rate, Rng& r) {
  const Style s = style_of(f.variant, r);
  const double beat = 60.0 / s.bpm, bar = 4 * beat;
  const double target = f.ogg ? 28.0 : 20.0;
  // Rounds to whole groups of four bars so the loop ends with a finished progression. At 140 bpm a
  // bar lasts 1.71 s, so 28 s becomes 16 bars, or 27.4 s.
  const int bars = std::max(4, int(std::round(target / bar / 4)) * 4);
  Track tr(bars * bar, rate);
  const int key = 45 + r.pick(7);  // A2 .. D#3
  const std::array<Chord, 4> prog = progression(s.minor, r);
  // A melody of one motif per chord, varied in the second half.
  std::array<int, 8> motif{};
  for (int& m : motif) m = r.pick(5);
  // Five-note scales, indexed by the motif's degrees 0 to 4.
  static constexpr std::array<int, 5> kMinorScale = {0, 3, 5, 7, 10}, kMajorScale = {0, 2, 4, 7, 9};
  const std::array<int, 5>& scale = s.minor ? kMinorScale : kMajorScale;
  for (int b = 0; b < bars; ++b) {
    const Chord c = prog[std::size_t(b % 4)];
    const double t0 = b * bar;
    const int root = key + c.root;
    tr.pad(t0, bar * 0.96, {hz(root + 12), hz(root + 12 + (c.minor ? 3 : 4)), hz(root + 19)}, s.pad);
    for (int k = 0; k < s.bass_steps; ++k) {
      const double step = bar / s.bass_steps;
      // The third of every four bass notes is the fifth above the root.
      tr.pluck(t0 + k * step, step * 0.8, hz(root + (k % 4 == 2 ? 7 : 0)), s.bass * 0.5, step * 0.9);
    }
    // Class 3 has no melody in the first four bars of every eight.
    if (s.melody > 0 && (b % 8 >= 4 || f.variant != 3)) {
      for (int n = 0; n < 8; ++n) {
        // The rests shift with the bar: steps 2 and 5 in bar 0, then 1, 4 and 7 in bar 1. Class 1
        // plays all eight.
        if ((n + b) % 3 == 2 && f.variant != 1) continue;
        const int degree = motif[std::size_t(n)] + (b % 8 >= 4 && n >= 6 ? 1 : 0);
        // A raised degree can reach 5, which wraps to the scale's first note an octave higher.
        const int note = key + 24 + scale[std::size_t(degree % 5)] + 12 * (degree / 5);
        tr.pluck(t0 + n * beat / 2, beat * 0.4, hz(note), s.melody * 0.35, beat * 0.5);
      }
    }
    if (s.drums > 0) {
      for (int q = 0; q < 4; ++q) {
        // Kicks fall on beats 1 and 3, or on all four in class 1; the snare takes 2 and 4.
        if (q % 2 == 0 || f.variant == 1) tr.kick(t0 + q * beat, s.drums * 0.8);
        if (s.snare && q % 2 == 1) tr.noise_hit(t0 + q * beat, r, 1800, 0.06, s.drums * 0.5);
        // At a rate of 11025 the band-pass limits this centre to about 4961 Hz.
        tr.noise_hit(t0 + q * beat + beat / 2, r, 7000, 0.015, s.drums * 0.35);
      }
    }
  }
  // Passed as a loop so that finish() does not fade the end, where the wrapped tails carry on.
  return finish(tr.buffer(), 0.8, true);
}

}  // namespace soundgen
