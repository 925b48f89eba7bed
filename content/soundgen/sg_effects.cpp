// The effects: noise bursts, drones, clicks and tone pairs.
#include <cmath>

#include "content/soundgen/sg_dsp.h"
#include "content/soundgen/sg_music.h"
#include "content/soundgen/soundgen.h"

namespace soundgen {

// Two passes: find the loudest magnitude, then write every sample through one gain, leaving b
// untouched. The tiny starting value of top keeps a silent buffer from dividing by zero, and its
// samples stay 0.
std::vector<std::int16_t> finish(Buffer& b, double peak, bool loops) {
  double top = 1e-9;
  for (double v : b.s) top = std::max(top, std::abs(v));
  // The integer division gives 110 samples at 22050 and 55 at 11025. A very short buffer fades
  // over its last quarter instead.
  const std::size_t edge = loops ? 0 : std::min<std::size_t>(b.s.size() / 4, std::size_t(b.rate / 200));
  std::vector<std::int16_t> out(b.s.size());
  for (std::size_t i = 0; i < b.s.size(); ++i) {
    double g = peak / top;
    // The first faded sample still has full gain (edge / edge) and the last has 1 / edge, so the
    // ramp ends near zero, not on it.
    if (i + edge >= b.s.size() && edge) g *= double(b.s.size() - i) / double(edge);
    out[i] = std::int16_t(std::lround(std::clamp(b.s[i] * g, -1.0, 1.0) * 32767));
  }
  return out;
}

namespace {

// A noise burst through a band-pass whose centre falls from f0 to f1, with
// a low sine thump under it.
void shot(Buffer& b, Rng& r, double at, double f0, double f1, double tau, double thump_hz, double thump) {
  BandPass bp(f0, 0.9, b.rate);
  // After seven time constants the noise is below a thousandth of its peak. If `at` lies past the
  // end, len is negative, b.at() turns it into 0 and nothing is drawn.
  const double len = std::min(tau * 7, b.time(b.s.size()) - at);
  const std::size_t start = b.at(at), n = b.at(len);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = b.time(i);
    // Retuning costs an exp, a sine and a cosine, so it runs once per 32 samples. set() changes
    // the coefficients and keeps the filter's past samples, so the sound runs on across each step.
    // With f0 3000, f1 1000 and tau 0.02, the centre is about 1736 Hz after 30 ms.
    if (i % 32 == 0) bp.set(f1 + (f0 - f1) * std::exp(-t / (tau * 1.5)), 0.9, b.rate);
    // The thump's pitch starts at 1.5 times thump_hz and settles towards it with a 20 ms constant:
    // 55 Hz starts near 82 Hz.
    const double v = bp(r.noise()) * env(t, 0.0015, tau) * 2.5 +
                     thump * std::sin(2 * kPi * thump_hz * t * (1 + 0.5 * std::exp(-t / 0.02))) * env(t, 0.002, tau * 1.6);
    b.add(start + i, v);
  }
}

// Mixes three layers over the whole buffer: a crack whose cut-off falls from 3180 towards 180 Hz,
// a rumble held under 300 Hz, and a sine gliding from 50 to 38 Hz. size stretches the decays: 0
// gives a tau of 0.25 s, 1 gives 0.55 s.
void explosion(Buffer& b, Rng& r, double size) {
  LowPass lp(3000, b.rate), lp2(300, b.rate);
  const double tau = 0.25 + 0.3 * size;
  for (std::size_t i = 0; i < b.s.size(); ++i) {
    const double t = b.time(i);
    if (i % 32 == 0) lp.set(180 + 3000 * std::exp(-t / (0.15 + 0.2 * size)), b.rate);
    const double rumble = lp2(r.noise()) * 3 * env(t, 0.01, tau * 1.8);
    const double crack = lp(r.noise()) * env(t, 0.003, tau);
    const double sub = std::sin(2 * kPi * (38 + 12 * std::exp(-t / 0.1)) * t) * env(t, 0.005, tau);
    b.add(i, crack + rumble + 0.5 * sub);
  }
  // debris: a few late crackles
  const int bits = 3 + r.pick(5);
  // Each crackle starts between 10 and 60 percent of the way through and lasts at most 70 ms.
  for (int k = 0; k < bits; ++k) shot(b, r, r.between(0.1, 0.6) * b.time(b.s.size()), 2500, 900, 0.01, 200, 0.1);
}

// A looping drone filling the buffer: harmonics of a base whose whole cycles
// fit the loop, a slow wobble and filtered noise, all periodic in the loop.
void drone(Buffer& b, Rng& r, double base, int harmonics, double roughness, double wobble_depth) {
  // Taken from the sample count, not from the length asked for, so the cycles fit the samples that
  // really repeat.
  const double len = b.time(b.s.size());
  // In a loop of 1 s a base of 70.6 becomes 71 Hz. Every harmonic is a multiple of f, so it closes
  // on the loop as well.
  const double f = std::round(base * len) / len;      // whole cycles per loop
  // The wobble is the nearest fit to 6 Hz, with at least one cycle in a very short loop.
  const double wob = std::max(1.0, std::round(6 * len)) / len;
  // Harmonics count from 1, so slot 0 goes unread, though the next loop still draws a random
  // number for it.
  std::vector<double> phase(std::size_t(harmonics) + 1);
  for (double& p : phase) p = r.uniform() * 2 * kPi;
  // The raw noise is stored because the filter must hear the very same samples twice: once to
  // settle, once to be kept.
  std::vector<double> raw(b.s.size()), noise(b.s.size());
  for (double& v : raw) v = r.noise();
  LowPass lp(base * 6, b.rate);
  for (double v : raw) lp(v);  // settled on the loop's own end, so the noise loops
  for (std::size_t i = 0; i < raw.size(); ++i) noise[i] = lp(raw[i]);
  for (std::size_t i = 0; i < b.s.size(); ++i) {
    const double t = b.time(i);
    const double w = 1 + wobble_depth * std::sin(2 * kPi * wob * t);
    double v = 0;
    // The wobble also bends the phase, by the same angle for all harmonics. Their levels fall as
    // 1, 0.44, 0.27 and so on.
    for (int h = 1; h <= harmonics; ++h)
      v += std::sin(2 * kPi * f * h * t + phase[std::size_t(h)] + wobble_depth * 3 * std::sin(2 * kPi * wob * t)) /
           std::pow(h, 1.2);
    b.add(i, v * w + roughness * noise[i] * 4);
  }
}

// vibrato is a phase swing in radians at 6 Hz, so 2.0 moves the pitch by up to 12 Hz either way.
// The last 10 ms ramp down to zero, so a slow decay is not cut off abruptly at len.
void tone(Buffer& b, double at, double len, double f, double amp, double tau, double vibrato = 0) {
  const std::size_t start = b.at(at), n = b.at(len);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = b.time(i);
    const double v = std::sin(2 * kPi * f * t + vibrato * std::sin(2 * kPi * 6 * t)) +
                     0.3 * std::sin(4 * kPi * f * t);
    b.add(start + i, amp * v * env(t, 0.004, tau) * std::min(1.0, (len - t) / 0.01));
  }
}

void sweep(Buffer& b, double at, double len, double f0, double f1, double amp) {
  const std::size_t start = b.at(at), n = b.at(len);
  double ph = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = b.time(i), f = f0 + (f1 - f0) * t / len;
    // The phase is summed sample by sample because f changes. Using sin(2 * kPi * f * t) would
    // move the pitch twice as fast: a sweep from 2000 to 1000 Hz would end near 0.
    ph += 2 * kPi * f / b.rate;
    b.add(start + i, amp * (std::sin(ph) + 0.4 * std::sin(3 * ph)) * env(t, 0.005, len / 2.5));
  }
}

void noise_band(Buffer& b, Rng& r, double at, double len, double centre, double q, double amp, double attack) {
  BandPass bp(centre, q, b.rate);
  const std::size_t start = b.at(at), n = b.at(len);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = b.time(i);
    // A linear rise over `attack` times a linear fall over the last 40 percent of len; a 0.5 s
    // band starts to fall at 0.3 s.
    const double shape = std::min(1.0, t / attack) * std::min(1.0, (len - t) / (len * 0.4));
    b.add(start + i, amp * bp(r.noise()) * shape);
  }
}

// Nature: water laps in a low band, swamp bubbles and croaks, grass rustles
// in a high band, birds chirp in the trees.
void ambient(Buffer& b, Rng& r, int kind) {
  const double len = b.time(b.s.size());
  switch (kind) {
    case 1:
      // Laps last 0.5 s but start 0.35 to 0.6 s apart, so many overlap. What runs past the
      // buffer's end is dropped by add().
      for (double at = 0; at < len - 0.3; at += r.between(0.35, 0.6)) noise_band(b, r, at, 0.5, r.between(300, 500), 1.2, 0.9, 0.15);
      sweep(b, r.between(0.2, len - 0.4), 0.08, r.between(700, 900), r.between(1600, 2000), 0.25);
      break;
    case 2:
      for (int k = 0; k < 3; ++k) sweep(b, r.between(0, len - 0.3), 0.06, r.between(150, 250), r.between(500, 700), 0.4);
      tone(b, r.between(0.1, len - 0.5), 0.35, r.between(110, 160), 0.7, 0.12, 2.0);
      break;
    case 3:
      // The attack equals the fall, so the rustle swells for 40 percent, holds for 20 and fades
      // for 40.
      noise_band(b, r, 0, len, r.between(4500, 6500), 0.7, 0.7, len * 0.4);
      if (r.pick(2) == 0)
        for (double at = 0.1; at < len - 0.1; at += 0.12) tone(b, at, 0.05, r.between(4200, 4400), 0.2, 0.02);
      break;
    default:
      for (double at = r.between(0, 0.2); at < len - 0.2; at += r.between(0.15, 0.4)) {
        const double f0 = r.between(2200, 3600);
        sweep(b, at, r.between(0.05, 0.12), f0, f0 * r.between(1.1, 1.5), 0.5);
      }
      break;
  }
}

// These lengths go with the fixed timings in draw() and ambient(): Work needs room for strikes at
// 0.1, 0.5 and 0.9 s, and ambient() picks start times up to len - 0.5. Shortening one here can cut
// off events there.
double length_of(const SoundFile& f, Rng& r) {
  switch (f.kind) {
    case Kind::SmallArms: return r.between(0.25, 0.4);
    case Kind::Cannon: return r.between(0.7, 1.0);
    case Kind::Burst: return r.between(0.45, 0.6);
    case Kind::Rocket: return r.between(0.8, 1.1);
    case Kind::Beam: return r.between(0.35, 0.5);
    case Kind::Flame: return 0.9;
    case Kind::Beacon: return 0.45;
    case Kind::Tool: return 0.7;
    case Kind::Explosion: return r.between(1.0, 1.6);
    case Kind::Hit: return r.between(0.15, 0.22);
    case Kind::Engine: return 1.0;
    case Kind::Work: return 1.4;
    case Kind::Select: return 0.45;
    case Kind::Build: return 1.2;
    case Kind::Fire: return 1.5;
    case Kind::Click: return 0.12;
    case Kind::Answer: return 0.3;
    case Kind::Animal: return r.between(0.4, 0.7);
    case Kind::Radio: return 0.3;
    case Kind::Magic: return 0.8;
    case Kind::Music: return 0;
    case Kind::Ambient: return r.between(1.2, 2.0);
  }
  return 0.5;
}

// The levels given here only balance the layers of one sound against each other, since finish()
// rescales the loudest sample to peak_of().
void draw(const SoundFile& f, Buffer& b, Rng& r) {
  const double len = b.time(b.s.size());
  switch (f.kind) {
    case Kind::SmallArms: shot(b, r, 0, r.between(2500, 3800), 900, r.between(0.025, 0.04), 140, 0.5); break;
    case Kind::Cannon: shot(b, r, 0, r.between(1200, 1800), 250, r.between(0.09, 0.14), 55, 0.4); break;
    case Kind::Burst: {
      const int n = 4 + r.pick(3);
      // The shots share the first 80 percent, leaving the last one room to decay: 4 shots in 0.5 s
      // start at 0, 0.1, 0.2 and 0.3 s.
      for (int k = 0; k < n; ++k) shot(b, r, k * len * 0.8 / n, 3000, 1000, 0.02, 160, 0.4);
      break;
    }
    case Kind::Rocket:
      noise_band(b, r, 0, len, r.between(700, 1100), 0.7, 1.2, 0.06);
      shot(b, r, 0, 2000, 500, 0.05, 90, 0.7);
      break;
    case Kind::Beam: sweep(b, 0, len, r.between(1800, 2600), r.between(250, 400), 0.8); break;
    case Kind::Flame: noise_band(b, r, 0, len, 600, 0.5, 1.5, 0.08); break;
    case Kind::Beacon: {
      const double f0 = r.between(700, 1400);
      tone(b, 0, 0.12, f0, 0.7, 0.06);
      tone(b, 0.18, 0.2, f0 * (r.pick(2) ? 1.5 : 1.25), 0.7, 0.08);
      break;
    }
    case Kind::Tool:
      for (int k = 0; k < 3; ++k) shot(b, r, k * 0.2, 1800, 600, 0.03, 220, 0.6);
      break;
    // Variants 8 and 10 get the full size; the others draw a size below 0.6.
    case Kind::Explosion: explosion(b, r, f.variant == 8 || f.variant == 10 ? 1.0 : r.uniform() * 0.6); break;
    case Kind::Hit: shot(b, r, 0, r.between(900, 1400), 300, r.between(0.018, 0.03), 90, 0.6); break;
    case Kind::Engine: {
      // The variant packs two numbers: 23 is weight 2 and engine 3, giving a base of 70 to 75 Hz,
      // 8 harmonics, roughness 0.08 and wobble 0.11.
      const int weight = f.variant / 10, engine = f.variant % 10;
      drone(b, r, 70 - 9 * weight + 6 * engine + r.between(0, 5), 6 + weight, 0.04 * weight, 0.05 + 0.02 * engine);
      break;
    }
    case Kind::Work:
      drone(b, r, r.between(90, 140), 5, 0.02, 0.08);
      for (int k = 0; k < 3; ++k) shot(b, r, 0.1 + k * 0.4, 2200, 800, 0.02, 300, 0.5);
      break;
    case Kind::Select: {
      const double f0 = r.between(300, 500);
      tone(b, 0, len, f0, 0.5, 0.2);
      tone(b, 0, len, f0 * 1.5, 0.35, 0.15);
      break;
    }
    case Kind::Build:
      for (int k = 0; k < 4; ++k) shot(b, r, k * 0.3, 1600, 700, 0.025, 180, 0.8);
      break;
    case Kind::Fire: drone(b, r, 40, 2, 0.35, 0.2); break;
    case Kind::Click: {
      // "cancel" is tested first, so it wins over "hint" if a path holds both.
      const double f0 = f.path.find("cancel") != std::string::npos ? 900 : f.path.find("hint") != std::string::npos ? 1600 : 2200;
      tone(b, 0, 0.05, f0, 0.9, 0.012);
      // With a thump level of 0 only the noise tick is left.
      shot(b, r, 0, 5000, 3000, 0.003, 0, 0);
      if (f.path.find("menu") != std::string::npos || f.path.find("funkce") != std::string::npos)
        tone(b, 0.05, 0.06, f0 * 1.26, 0.6, 0.015);
      break;
    }
    case Kind::Answer: {
      // Voice sets the pitch, the variant the interval.
      const int hero = f.variant % 1000, variant = f.variant / 1000;
      // Heroes from 101 up share 260 Hz; the rest take the last digit, so 3 and 13 both get 375
      // Hz, before the 5 percent spread. A variant of 2007 is hero 7, variant 2: about 475 Hz,
      // then 1.5 times that.
      const double f0 = (hero >= 101 ? 260 : 300 + 25 * (hero % 10)) * r.between(0.95, 1.05);
      const double step = variant == 1 ? 1.25 : variant == 2 ? 1.5 : 0.8;
      tone(b, 0, 0.13, f0, 0.7, 0.08, 0.3);
      tone(b, 0.14, 0.15, f0 * step, 0.7, 0.09, 0.3);
      break;
    }
    case Kind::Animal: {
      const double f0 = r.between(200, 900);
      sweep(b, 0, len * 0.6, f0, f0 * r.between(0.5, 1.8), 0.8);
      noise_band(b, r, 0, len, f0 * 2, 3, 0.5, 0.02);
      break;
    }
    case Kind::Radio:
      noise_band(b, r, 0, len, 2500, 0.8, 0.6, 0.005);
      tone(b, 0.05, 0.1, 1200, 0.5, 0.05);
      break;
    case Kind::Magic:
      sweep(b, 0, len, r.between(300, 500), r.between(1500, 2500), 0.5);
      // Starts 50 ms late and is shortened by as much, so both sweeps end together.
      sweep(b, 0.05, len - 0.05, r.between(600, 900), r.between(2500, 3500), 0.3);
      break;
    case Kind::Music: break;
    case Kind::Ambient: ambient(b, r, f.variant); break;
  }
}

// The loudest sample of a kind, of full scale: shots and blasts loudest,
// the hits under the shots, the drones that run on under everything.
double peak_of(Kind k) {
  switch (k) {
    case Kind::Hit: return 0.35;
    case Kind::Engine:
    case Kind::Fire:
    case Kind::Ambient: return 0.5;
    case Kind::Work:
    case Kind::Click:
    case Kind::Answer: return 0.6;
    default: return 0.85;
  }
}

}  // namespace

int rate_of(const SoundFile& f) {
  switch (f.kind) {
    case Kind::Engine:
    // Answers stay below about 1.7 kHz even in their overtone, far under the 5.5 kHz that this
    // rate can carry.
    case Kind::Answer: return 11025;
    case Kind::Music: return f.ogg ? 22050 : 11025;
    default: return 22050;
  }
}

std::vector<std::int16_t> synthesise(const SoundFile& f, int rate) {
  // One generator serves the length and then the drawing, so an extra draw in length_of() changes
  // every random value draw() receives.
  Rng r(seed_of(f.path));
  // Music leaves before a Buffer is made, because compose() works out its own length from tempo
  // and bars.
  if (f.kind == Kind::Music) return compose(f, rate, r);
  Buffer b(length_of(f, r), rate);
  draw(f, b, r);
  // These two are pure drones that join end to start, so a fade would leave a dip at each repeat.
  // Work uses drone() too but is faded.
  const bool loops = f.kind == Kind::Engine || f.kind == Kind::Fire;
  return finish(b, peak_of(f.kind), loops);
}

}  // namespace soundgen
