// Ground sections: one GBI file per terrain of the rules
// (groundbi\ + pictures::ground_section_name), the terrain's texture with a
// darker border and, for water terrains, the water map with its depth
// bytes; and the animated ground items (groundbi\anim\NAME0000.bmp onward)
// that maps place over the ground.
//
// Each file covers a whole map (the grid of the descriptions).  The texture
// is rendered on a tile of kTileX x kTileY sections, a screen or more:
// a height field and a material mix from octaves of gradient and cell
// noise, periodic on the tile so that it repeats without a seam, lit from
// the light of the sprites.  The inner sections past the first tile repeat
// their place in it (type 4); the outer ring, off the map, is stored at
// half and quarter resolution where the terrain has no water.  The colours
// are cut down to the file's 256-colour palette by median cut.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "content/picgen/picgen.h"
#include "pictures/psurfaces_shots.h"
#include "pictures/u_gbi.h"
#include "pictures/ugr_names.h"
#include "world/ugameinit.h"

namespace picgen {

namespace {

constexpr int kSecW = 56, kSecH = 48;
constexpr int kTileX = 19, kTileY = 16;
constexpr int kTileW = kTileX * kSecW, kTileH = kTileY * kSecH;
constexpr double kPi = 3.14159265358979323846;

// ---- Periodic noise ------------------------------------------------------------

std::uint32_t mix(std::uint32_t x) {
  x ^= x >> 16, x *= 0x7FEB352Du, x ^= x >> 15, x *= 0x846CA68Bu, x ^= x >> 16;
  return x;
}
std::uint32_t lattice(std::uint32_t seed, int ix, int iy) {
  return mix(seed ^ mix(std::uint32_t(ix) * 0x9E3779B1u + std::uint32_t(iy) * 0x85EBCA77u));
}
double unit(std::uint32_t h) { return double(h & 0xFFFFFF) / double(0x1000000); }
int wrap(int i, int n) { return ((i % n) + n) % n; }
double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// Unit gradients by the low byte of a lattice hash.
const std::array<std::array<double, 2>, 256> kGrad = [] {
  std::array<std::array<double, 2>, 256> g{};
  for (int i = 0; i < 256; ++i) g[std::size_t(i)] = {std::cos(i * 2 * kPi / 256), std::sin(i * 2 * kPi / 256)};
  return g;
}();

// Gradient noise over the tile with n x m lattice cells, about -1..1.
double gnoise(std::uint32_t seed, double x, double y, int n, int m) {
  const double u = x * n / kTileW, v = y * m / kTileH;
  const int i0 = int(std::floor(u)), j0 = int(std::floor(v));
  const double fu = u - i0, fv = v - j0;
  auto corner = [&](int di, int dj) {
    const auto& gr = kGrad[lattice(seed, wrap(i0 + di, n), wrap(j0 + dj, m)) & 255];
    return gr[0] * (fu - di) + gr[1] * (fv - dj);
  };
  const double a = corner(0, 0), b = corner(1, 0), c = corner(0, 1), d = corner(1, 1);
  const double su = fade(fu), sv = fade(fv);
  return 1.4 * (a + (b - a) * su + (c - a + (a - b + d - c) * su) * sv);
}

// Phase of a plane wave of kx waves across the tile and ky down it.
double wave(double x, double y, int kx, int ky) { return 2 * kPi * (kx * x / kTileW + ky * y / kTileH); }

// Octaves of gradient noise from n cells across, each twice as fine.
double fbm(std::uint32_t seed, double x, double y, int n, int octaves, double gain = 0.5) {
  double sum = 0, amp = 1, norm = 0;
  const int m0 = std::max(1, int(std::lround(n * double(kTileH) / kTileW)));
  for (int o = 0; o < octaves; ++o) {
    sum += amp * gnoise(seed + std::uint32_t(o) * 7919u, x, y, n << o, m0 << o);
    norm += amp;
    amp *= gain;
  }
  return sum / norm;
}

// Cell noise: distances to the nearest and second feature points of an
// n-across grid (in cell widths) and the nearest cell's hash.
struct Cells {
  double f1 = 9, f2 = 9;
  std::uint32_t id = 0;
};
Cells cells(std::uint32_t seed, double x, double y, int n) {
  const int m = std::max(1, int(std::lround(n * double(kTileH) / kTileW)));
  const double u = x * n / kTileW, v = y * m / kTileH;
  const int i0 = int(std::floor(u)), j0 = int(std::floor(v));
  Cells c;
  for (int dj = -1; dj <= 1; ++dj)
    for (int di = -1; di <= 1; ++di) {
      const std::uint32_t h = lattice(seed, wrap(i0 + di, n), wrap(j0 + dj, m));
      const double px = i0 + di + 0.1 + 0.8 * unit(h), py = j0 + dj + 0.1 + 0.8 * unit(mix(h));
      const double d = (px - u) * (px - u) + (py - v) * (py - v);
      if (d < c.f1) {
        c.f2 = c.f1, c.f1 = d, c.id = h;
      } else if (d < c.f2) {
        c.f2 = d;
      }
    }
  c.f1 = std::sqrt(c.f1), c.f2 = std::sqrt(c.f2);
  return c;
}

// ---- Materials -----------------------------------------------------------------

struct Rgb {
  double r = 0, g = 0, b = 0;
};
Rgb rgb_of(std::uint32_t c) { return {double((c >> 16) & 255), double((c >> 8) & 255), double(c & 255)}; }
Rgb lerp(Rgb a, Rgb b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb scale(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }

// The looks of the descriptions' ground_<name>_style.
enum class Style { grass = 0, earth, sand, dunes, rock, scree, gravel, paving, snow, ice, lava, cracked, water };

struct Look {
  Style style = Style::earth;
  Rgb a, b, c;  // base, second material, detail
  double relief = 1.0;
  double pools = 0;  // share of standing water (grass and earth)
  std::uint32_t seed = 0;
  bool water = false;
};

// One texel: height (pixels), colour before lighting, shine, glow.
struct Texel {
  double h = 0;
  Rgb col;
  double shine = 0;
  double glow = 0;  // light of its own, unlit
};

Texel texel(const Look& L, double x, double y) {
  const std::uint32_t s = L.seed;
  Texel t;
  const double patch = fbm(s + 11, x, y, 5, 3);        // broad patches of the second material
  const double mid = fbm(s + 23, x, y, 19, 3);         // middle detail
  const double fine = gnoise(s + 37, x, y, 266, 112);  // grain
  switch (L.style) {
    case Style::grass: {
      // Blades: noise stretched along y, in clumps; bare earth in patches.
      const double blades = gnoise(s + 41, x, y, 380, 84) * 0.6 + gnoise(s + 43, x, y, 190, 56) * 0.4;
      const double clump = fbm(s + 47, x, y, 38, 2);
      t.h = 1.6 * blades + 2.0 * clump + 1.5 * mid;
      t.col = lerp(L.a, L.b, 0.5 + 0.9 * patch + 0.25 * blades);
      const double bare = std::clamp((fbm(s + 53, x, y, 9, 3) - 0.3) * 5, 0.0, 1.0);
      t.col = lerp(t.col, L.c, bare * (0.7 + 0.3 * fine));
      const std::uint32_t dot = lattice(s + 59, int(x) / 3, int(y) / 3);  // flowers
      if (bare < 0.2 && (dot & 1023) < 6 && int(x) % 3 == 1 && int(y) % 3 == 1)
        t.col = (dot >> 12) & 1 ? Rgb{235, 225, 120} : Rgb{230, 230, 235};
      break;
    }
    case Style::earth: {
      t.h = 3.0 * mid + 1.0 * fine + 4.0 * patch;
      t.col = lerp(L.a, L.b, 0.5 + 0.8 * patch + 0.2 * mid);
      const Cells c = cells(s + 61, x, y, 95);  // small clods and stones
      if (c.f1 < 0.22 && (c.id & 7) == 0) {
        t.h += (0.22 - c.f1) * 14;
        t.col = lerp(t.col, L.c, 0.7);
      }
      const double wet = std::clamp((fbm(s + 67, x, y, 7, 3) - 0.45) * 6, 0.0, 1.0);  // puddles and damp
      t.col = scale(t.col, 1 - 0.35 * wet);
      t.shine = wet * wet * 0.8;
      if (wet > 0.6) t.h *= 1 - (wet - 0.6) * 2.5;
      break;
    }
    case Style::sand: {
      const double warp = fbm(s + 71, x, y, 6, 2) * 9;
      const double ripple = std::sin(wave(x, y + warp * 6, 20, 70) + 2 * mid);
      t.h = 0.9 * ripple + 3 * patch + 0.5 * fine;
      t.col = lerp(L.a, L.b, 0.5 + 0.7 * patch + 0.12 * ripple);
      if ((lattice(s + 73, int(x), int(y)) & 63) == 0) t.col = L.c;  // dark grains
      break;
    }
    case Style::dunes: {
      // Long crests with a steep lee side, their line bent by low noise.
      const double warp = fbm(s + 79, x, y, 4, 3);
      double ph = wave(x, y + 40 * warp, 3, 7) / (2 * kPi);
      ph -= std::floor(ph);
      const double crest = ph < 0.75 ? ph / 0.75 : (1 - ph) / 0.25;
      const double ripple = std::sin(wave(x, y + 8 * warp, 15, 96));
      t.h = 14 * crest + 0.5 * ripple + 0.4 * fine;
      t.col = lerp(L.a, L.b, 0.5 + 0.5 * patch + 0.25 * (crest - 0.5));
      break;
    }
    case Style::rock: {
      // Plates of rock, each its own tint, with dark clefts between them.
      const Cells c = cells(s + 83, x, y, 24);
      const double edge = std::clamp((c.f2 - c.f1) * 6, 0.0, 1.0);
      t.h = 6 * edge + 4 * unit(c.id) + 2.5 * mid + 0.8 * fine;
      t.col = lerp(L.a, L.b, unit(mix(c.id)) * 0.8 + 0.3 * mid);
      t.col = lerp(L.c, t.col, 0.25 + 0.75 * edge);
      break;
    }
    case Style::scree: {
      // Loose stones over grit: small domes of cells.
      const Cells c = cells(s + 89, x, y, 110);
      const double r = 0.45 + 0.2 * unit(c.id);
      const double dome = std::max(0.0, 1 - (c.f1 / r) * (c.f1 / r));
      t.h = 5 * std::sqrt(dome) + 2 * mid + 0.6 * fine;
      t.col = dome > 0 ? lerp(L.a, L.b, unit(mix(c.id)) + 0.2 * fine) : lerp(L.c, L.a, 0.3 + 0.3 * fine);
      break;
    }
    case Style::gravel: {
      // A pale track of pebbles with two worn ruts along the map's rows.
      const Cells c = cells(s + 97, x, y, 260);
      const double peb = std::max(0.0, 1 - c.f1 / 0.55);
      const double lane = std::fmod(y + 6 * fbm(s + 101, x, y, 8, 2), 48.0);
      const double rut = std::exp(-std::pow((lane - 14) / 3.0, 2)) + std::exp(-std::pow((lane - 34) / 3.0, 2));
      t.h = 2.2 * peb - 2.5 * rut + 1.2 * mid;
      t.col = lerp(L.a, L.b, unit(c.id) * 0.7 + 0.3 * patch);
      t.col = lerp(t.col, L.c, 0.5 * rut);
      break;
    }
    case Style::paving: {
      // Slabs of 28 x 24 pixels in running bond, joints sunk, each slab its
      // own shade and a few cracked or worn.
      const int row = int(std::floor(y / 24));
      const double sx = x + (row % 2) * 14;
      const int col = int(std::floor(sx / 28));
      const double lx = sx - col * 28, ly = y - row * 24;
      const double joint = std::min({lx, 28 - lx, ly, 24 - ly});
      const std::uint32_t id = lattice(s + 103, wrap(col, kTileW / 28), wrap(row, kTileH / 24));
      t.h = std::min(joint, 1.5) * 1.6 + 0.6 * mid + 0.4 * fine;
      t.col = lerp(L.a, L.b, unit(id) * 0.8 + 0.2 * mid + 0.3 * patch);
      if (joint < 1.2) t.col = L.c;
      break;
    }
    case Style::snow: {
      t.h = 7 * fbm(s + 107, x, y, 12, 4) + 0.3 * fine;
      t.col = lerp(L.a, L.b, 0.5 + 0.8 * patch);
      t.shine = 0.25;
      if ((lattice(s + 109, int(x), int(y)) & 255) == 0) t.glow = 0.5;  // glints
      break;
    }
    case Style::ice: {
      const Cells c = cells(s + 113, x, y, 14);
      const double crack = std::clamp(1 - (c.f2 - c.f1) * 22, 0.0, 1.0);
      t.h = 1.5 * mid + 0.8 * patch;
      t.col = lerp(L.a, L.b, 0.5 + 0.8 * patch + 0.3 * mid);
      t.col = lerp(t.col, L.c, crack * 0.8);
      t.shine = 0.9;
      break;
    }
    case Style::lava: {
      // Dark crust plates; the seams between them glow.
      const Cells c = cells(s + 127, x, y, 30);
      const double seam = std::clamp(1 - (c.f2 - c.f1) * 9, 0.0, 1.0);
      t.h = 4 * (1 - seam) + 2 * mid + 0.8 * fine;
      t.col = lerp(L.a, L.b, unit(c.id) * 0.6 + 0.3 * mid);
      t.glow = seam * seam * (0.75 + 0.25 * patch);
      break;
    }
    case Style::cracked: {
      // Dry crust in polygons with raised rims (salt) or open cracks (clay).
      const Cells c = cells(s + 131, x, y, 48);
      const double line = std::clamp(1 - (c.f2 - c.f1) * 14, 0.0, 1.0);
      t.h = -2.5 * line + 2 * mid + 0.5 * fine + 2 * patch;
      t.col = lerp(L.a, L.b, 0.5 + 0.6 * patch + 0.4 * (unit(c.id) - 0.5));
      t.col = lerp(t.col, L.c, line);
      break;
    }
    case Style::water: {
      // Wave trains along two directions, bent by low noise.
      // Swell in broad trains, choppy in places, with small ripples over it.
      const double warp = fbm(s + 137, x, y, 5, 2) * 45;
      const double swell = 0.5 + 0.5 * fbm(s + 141, x, y, 4, 2);
      const double w1 = std::sin(wave(x + warp, y - warp * 0.5, 13, 18));
      const double w2 = std::sin(wave(x - warp, y + warp, -21, 16));
      t.h = swell * (1.8 * w1 + 1.0 * w2) + 1.2 * fbm(s + 139, x, y, 30, 4);
      t.col = lerp(L.a, L.b, 0.5 + 0.9 * patch);
      t.shine = 1.0;
      break;
    }
  }
  t.h *= L.relief;
  if (L.pools > 0) {
    // Standing water in the hollows of a low noise: flat, dark and shining.
    const double p = std::clamp((fbm(s + 157, x, y, 11, 4) - (0.45 - 0.9 * L.pools)) * 8, 0.0, 1.0);
    if (p > 0) {
      t.col = lerp(t.col, scale(L.c, 0.8 + 0.2 * fine), p);
      t.h *= 1 - p;
      t.shine = std::max(t.shine, p);
    }
  }
  return t;
}

Look look_of(const std::string& stem, std::uint32_t dummy_rgb) {
  Look L;
  L.seed = hash_of("ground " + stem);
  L.water = stem.find("water") != std::string::npos;
  const std::string key = "ground_" + stem;
  if (desc.has(key + "_style")) {
    L.style = Style(std::clamp(int(desc.num(key + "_style")), 0, int(Style::water)));
    L.a = rgb_of(desc.colour(key + "_a"));
    L.b = rgb_of(desc.colour(key + "_b"));
    L.c = rgb_of(desc.colour(key + "_c"));
    if (desc.has(key + "_relief")) L.relief = desc.num(key + "_relief");
    if (desc.has(key + "_pools")) L.pools = desc.num(key + "_pools");
  } else {  // a terrain the descriptions do not know: plain earth of its colour
    L.style = L.water ? Style::water : Style::earth;
    L.a = rgb_of(dummy_rgb);
    L.b = scale(L.a, 0.8);
    L.c = scale(L.a, 0.6);
  }
  return L;
}

// ---- The tile ------------------------------------------------------------------

// The lit colours of the tile, 0xRRGGBB row by row.
std::vector<std::uint32_t> render_tile(const Look& L) {
  const std::size_t n = std::size_t(kTileW) * kTileH;
  std::vector<float> h(n);
  std::vector<Texel> tex(n);
  for (int y = 0; y < kTileH; ++y)
    for (int x = 0; x < kTileW; ++x) {
      tex[std::size_t(y) * kTileW + std::size_t(x)] = texel(L, x + 0.5, y + 0.5);
      h[std::size_t(y) * kTileW + std::size_t(x)] = float(tex[std::size_t(y) * kTileW + std::size_t(x)].h);
    }
  // The map's y runs down the picture, the figures' y away from the viewer
  // (up the picture); the view looks from the south.
  const Pt3 light = light_direction();
  const double vx = 0, vy = -0.6726, vz = 0.74;
  double hx = light.x + vx, hy = light.y + vy, hz = light.z + vz;
  const double hn = std::sqrt(hx * hx + hy * hy + hz * hz);
  hx /= hn, hy /= hn, hz /= hn;
  std::vector<std::uint32_t> out(n);
  for (int y = 0; y < kTileH; ++y)
    for (int x = 0; x < kTileW; ++x) {
      auto at = [&](int xx, int yy) { return double(h[std::size_t(wrap(yy, kTileH)) * kTileW + std::size_t(wrap(xx, kTileW))]); };
      const double dx = (at(x + 1, y) - at(x - 1, y)) / 2, dy_up = (at(x, y - 1) - at(x, y + 1)) / 2;
      double nx = -dx, ny = -dy_up, nz = 1;
      const double nn = std::sqrt(nx * nx + ny * ny + nz * nz);
      nx /= nn, ny /= nn, nz /= nn;
      const double lit = std::max(0.0, nx * light.x + ny * light.y + nz * light.z) / light.z;
      const Texel& t = tex[std::size_t(y) * kTileW + std::size_t(x)];
      const double spec = t.shine * std::pow(std::max(0.0, nx * hx + ny * hy + nz * hz), 60);
      Rgb c = scale(t.col, 0.42 + 0.58 * lit);
      c = {c.r + 255 * spec * 0.6, c.g + 255 * spec * 0.6, c.b + 255 * spec * 0.6};
      if (t.glow > 0) c = lerp(c, L.style == Style::lava ? L.c : Rgb{255, 255, 255}, t.glow);
      auto ch = [](double v) { return std::uint32_t(std::clamp(std::lround(v), 0L, 255L)); };
      out[std::size_t(y) * kTileW + std::size_t(x)] = ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
    }
  return out;
}

// ---- Palette -------------------------------------------------------------------

// Median cut of the 5-6-5 colours in use to at most 256 entries; `map`
// gives every used 5-6-5 colour its entry.
struct Quantised {
  std::array<std::uint16_t, 256> pal{};
  std::vector<std::uint8_t> map = std::vector<std::uint8_t>(65536, 0);
};

Quantised quantise(const std::vector<std::uint32_t>& count) {
  struct Box {
    std::vector<std::uint16_t> cols;
  };
  auto comp = [](std::uint16_t c, int k) { return k == 0 ? (c >> 11) << 3 : k == 1 ? ((c >> 5) & 63) << 2 : (c & 31) << 3; };
  std::vector<Box> boxes(1);
  for (std::uint32_t c = 0; c < 65536; ++c)
    if (count[c]) boxes[0].cols.push_back(std::uint16_t(c));
  while (boxes.size() < 256) {
    // Split the box with the widest weighted range along that axis.
    std::size_t best = 0;
    int best_axis = 0;
    double best_score = -1;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].cols.size() < 2) continue;
      double w = 0;
      for (std::uint16_t c : boxes[i].cols) w += count[c];
      for (int k = 0; k < 3; ++k) {
        int lo = 255, hi = 0;
        for (std::uint16_t c : boxes[i].cols) lo = std::min(lo, comp(c, k)), hi = std::max(hi, comp(c, k));
        const double score = double(hi - lo) * std::sqrt(w);
        if (score > best_score) best_score = score, best = i, best_axis = k;
      }
    }
    if (best_score <= 0) break;
    std::vector<std::uint16_t>& v = boxes[best].cols;
    std::stable_sort(v.begin(), v.end(), [&](std::uint16_t p, std::uint16_t q) {
      return comp(p, best_axis) != comp(q, best_axis) ? comp(p, best_axis) < comp(q, best_axis) : p < q;
    });
    double total = 0, run = 0;
    for (std::uint16_t c : v) total += count[c];
    std::size_t cut = 1;
    for (; cut < v.size(); ++cut) {
      run += count[v[cut - 1]];
      if (run >= total / 2) break;
    }
    Box second{std::vector<std::uint16_t>(v.begin() + std::ptrdiff_t(cut), v.end())};
    v.resize(cut);
    boxes.push_back(std::move(second));
  }
  Quantised q;
  std::vector<std::array<double, 3>> mean;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    double w = 0, s[3] = {0, 0, 0};
    for (std::uint16_t c : boxes[i].cols) {
      w += count[c];
      for (int k = 0; k < 3; ++k) s[k] += count[c] * double(comp(c, k));
    }
    const std::array<double, 3> m{s[0] / w, s[1] / w, s[2] / w};
    mean.push_back(m);
    q.pal[i] = rgb565(std::uint32_t(m[0]) << 16 | std::uint32_t(m[1]) << 8 | std::uint32_t(m[2]));
  }
  for (std::uint32_t c = 0; c < 65536; ++c) {
    if (!count[c]) continue;
    double bd = 1e30;
    for (std::size_t i = 0; i < mean.size(); ++i) {
      double d = 0;
      for (int k = 0; k < 3; ++k) d += (comp(std::uint16_t(c), k) - mean[i][std::size_t(k)]) * (comp(std::uint16_t(c), k) - mean[i][std::size_t(k)]);
      if (d < bd) bd = d, q.map[c] = std::uint8_t(i);
    }
  }
  return q;
}

// ---- The file ------------------------------------------------------------------

struct Grid {
  int gx, gy;
  bool water;
  std::uint32_t border;  // RRGGBB
  const std::vector<std::uint32_t>* tile;
  // Whether section (sx, sy) is stored (not a repetition of the first tile).
  bool stored(int sx, int sy) const {
    const bool inner = sx > 0 && sy > 0 && sx < gx - 1 && sy < gy - 1;
    return !(inner && (sx > kTileX || sy > kTileY));
  }
  int resolution(int sx, int sy) const {
    const bool ring = sx == 0 || sy == 0 || sx == gx - 1 || sy == gy - 1;
    return ring && !water ? 2 + (sx + sy) % 2 : 1;
  }
  // Colour of grid pixel (px, py): the tile from the first inner section,
  // darkened toward the grid's edge.
  // An ordered dither of a few steps hides the bands of the palette.
  std::uint32_t colour(int px, int py) const {
    static const int kBayer[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
    const std::uint32_t c = (*tile)[std::size_t(wrap(py - kSecH, kTileH)) * kTileW + std::size_t(wrap(px - kSecW, kTileW))];
    const int edge = std::min({px, py, gx * kSecW - 1 - px, gy * kSecH - 1 - py});
    const Rgb m = edge >= 12 ? rgb_of(c) : lerp(rgb_of(border), rgb_of(c), edge / 12.0);
    const double d = (kBayer[(py & 3) * 4 + (px & 3)] - 7.5) * 0.6;
    auto ch = [&](double v) { return std::uint32_t(std::clamp(std::lround(v + d), 0L, 255L)); };
    return ch(m.r) << 16 | ch(m.g) << 8 | ch(m.b);
  }
};

// The sections' pixels: sample positions of each stored section at its
// resolution.
template <typename F>
void each_sample(const Grid& G, int sx, int sy, F&& f) {
  const int res = G.resolution(sx, sy);
  const int w = res == 1 ? kSecW : kSecW / 2, h = res == 3 ? kSecH / 2 : kSecH;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f(sx * kSecW + x * (kSecW / w), sy * kSecH + y * (kSecH / h));
}

// The flow of a water file: lines 96 pixels apart running east across the
// grid, meandering about their row (a step east, north-east or south-east
// toward the bend), their speed rising and falling along the way.
void stream_lines(pictures::TGbiFile& f, std::uint32_t seed) {
  const int w = f.dx * kSecW, h = f.dy * kSecH;
  for (int row = 0, y0 = 72; y0 < h - 72 && row < pictures::grwater_max_lines; y0 += 96, ++row) {
    pictures::tproudnice line;
    line.x0 = 24, line.y0 = y0, line.typ = 2 + row % 4;
    const double phase = double((seed + 37u * std::uint32_t(row)) % 628) / 100.0;
    int y = y0;
    for (int x = line.x0; x < w - 24; ++x) {
      const double bend = y0 + 22 * std::sin(x / 95.0 + phase) + 9 * std::sin(x / 37.0 + 2 * phase);
      const int dir = y > bend + 1 ? 1 : y < bend - 1 ? 3 : 2;
      const int speed = std::clamp(int(std::lround(5 + 4 * std::sin(x / 260.0 + 3 * phase))), 0, 15);
      line.data.push_back(std::uint8_t(speed << 4 | dir));
      y += dir == 1 ? -1 : dir == 3 ? 1 : 0;
    }
    line.n = std::int32_t(line.data.size());
    f.lines.push_back(std::move(line));
  }
}

}  // namespace

void draw_ground(Output& out, int g) {
  const int gx = int(desc.num("ground_sections_x")), gy = int(desc.num("ground_sections_y"));
  const world::tdefground& gd = world::defgrounds.grounds[g];
  if (gd.name.empty()) return;
  const std::string name = pictures::ground_section_name(g);
  const std::string stem = name.substr(0, name.size() - 4);
  // The dummy colour is BBGGRR.
  const std::uint32_t dc = std::uint32_t(gd.dummy_color);
  const Look L = look_of(stem, ((dc & 255) << 16) | (dc & 0xFF00) | ((dc >> 16) & 255));
  const std::vector<std::uint32_t> tile = render_tile(L);
  const Grid G{gx, gy, L.water, desc.colour("ground_border"), &tile};

  std::vector<std::uint32_t> count(65536, 0);
  for (int sy = 0; sy < gy; ++sy)
    for (int sx = 0; sx < gx; ++sx)
      if (G.stored(sx, sy)) each_sample(G, sx, sy, [&](int px, int py) { ++count[rgb565(G.colour(px, py))]; });
  const Quantised q = quantise(count);

  pictures::TGbiFile f;
  f.version = 1, f.dx = gx, f.dy = gy;
  f.palette = q.pal;
  // The wave height of the texture sets the water depth inside.
  const double deep = desc.has("ground_" + stem + "_depth") ? desc.num("ground_" + stem + "_depth") : 32;
  for (int sy = 0; sy < gy; ++sy)
    for (int sx = 0; sx < gx; ++sx) {
      pictures::TGbiSection s;
      if (!G.stored(sx, sy)) {
        s.mode = 4;
        s.dupl_s = std::int16_t(1 + (sx - 1) % kTileX + (1 + (sy - 1) % kTileY) * gx);
        f.sections.push_back(s);
        continue;
      }
      const int res = G.resolution(sx, sy);
      s.mode = std::uint8_t(res | (L.water ? 128 : 0));
      each_sample(G, sx, sy, [&](int px, int py) { s.data.push_back(q.map[rgb565(G.colour(px, py))]); });
      if (L.water) {
        const std::uint32_t s2 = L.seed + 151;
        for (int y = 0; y < kSecH; ++y)
          for (int x = 0; x < kSecW; ++x) {
            // Depth rises from the shore over the outer sections.
            const int px = sx * kSecW + x, py = sy * kSecH + y;
            const int edge = std::min({px, py, gx * kSecW - 1 - px, gy * kSecH - 1 - py});
            const double d = deep + 8 * fbm(s2, wrap(px - kSecW, kTileW), wrap(py - kSecH, kTileH), 7, 2);
            const int depth = std::clamp(int(std::lround(std::min(d, 1.0 + edge * d / kSecH))), 1, 60);
            s.data.push_back(std::uint8_t(128 + depth));
          }
      }
      f.sections.push_back(std::move(s));
    }
  if (L.water) stream_lines(f, L.seed);
  out.put("groundbi\\" + name, pictures::write_gbi(f));
}

std::vector<int> ground_kinds() {
  std::vector<int> v;
  for (int g = 1; g <= world::ngrounds && g <= 20; ++g)
    if (!world::defgrounds.grounds[g].name.empty()) v.push_back(g);
  return v;
}

void draw_ground_items(Output& out) {
  // Animated ground items: 24-bit bitmaps of eight frames that loop: a
  // flickering fire, water rings running out and a pulsing glow.  Time runs
  // round a circle through the noise, so that frame 8 leads into frame 1.
  const int w = 32, h = 24;
  for (const char* name : {"fire", "ripple", "glow"}) {
    const std::string item = name;
    const std::uint32_t seed = hash_of("ground item " + item);
    for (int f = 0; f < 8; ++f) {
      const double a = f * 2 * kPi / 8, tx = 60 * std::cos(a), ty = 60 * std::sin(a);
      std::vector<std::uint8_t> bgr(std::size_t(w * h * 3));
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const double ex = (x + 0.5 - w / 2.0) / (w / 2.0), ey = (y + 0.5 - h / 2.0) / (h / 2.0);
          const double d = std::sqrt(ex * ex + ey * ey);
          const double n = fbm(seed, x * 6 + tx, y * 6 + ty, 38, 3);
          Rgb c;
          if (item == "fire") {
            // Tongues rising from the bottom middle, their tips in the noise.
            const double up = 1 - (y + 0.5) / h;
            const double heat = std::clamp(1.2 - std::abs(ex) * 1.6 - up * 1.1 + 0.9 * n, 0.0, 1.0);
            c = heat > 0.66 ? lerp(Rgb{255, 170, 40}, Rgb{255, 245, 200}, (heat - 0.66) * 3)
                            : lerp(Rgb{0, 0, 0}, Rgb{230, 70, 10}, heat * 1.5);
          } else if (item == "ripple") {
            const double ring = 0.5 + 0.5 * std::cos((d * 3 - f / 8.0) * 2 * kPi);
            const double fadeout = std::clamp(1 - d, 0.0, 1.0);
            c = lerp(Rgb{30, 70, 110}, Rgb{170, 210, 235}, ring * fadeout + 0.15 * n);
          } else {
            const double pulse = 0.75 + 0.25 * std::cos(a);
            c = scale(Rgb{90, 200, 255}, std::clamp((1 - d) * pulse + 0.2 * n, 0.0, 1.0));
          }
          std::uint8_t* p = &bgr[std::size_t((h - 1 - y) * w + x) * 3];
          p[0] = std::uint8_t(std::clamp(c.b, 0.0, 255.0)), p[1] = std::uint8_t(std::clamp(c.g, 0.0, 255.0)),
          p[2] = std::uint8_t(std::clamp(c.r, 0.0, 255.0));
        }
      char num[8];
      std::snprintf(num, sizeof num, "%04d", f);
      out.put("groundbi\\anim\\" + item + num + ".bmp", pictures::EncodeBmp24(bgr, w, h));
    }
  }
}

void grass_set(Output& out, const std::string& base, int state, std::uint32_t colour) {
  // Picture f is a tuft of height f (the grass heights 1..15, and one
  // more); state 2 is the same tuft trampled, its blades laid over.
  Ramps rr = ramps_from("nature_ramp");
  rr[1] = colour ? colour : desc.colour("nature_ramp3");
  rr[2] = desc.colour("grass_tip");
  const world::tpal pal = make_palette(rr);
  const std::uint32_t seed = hash_of(base);
  const int blades = 5 + int(seed % 4);
  SetOut s;
  s.gm.typ = 'Z', s.pal = pal;
  for (int f = 1; f <= 16; ++f) {
    Canvas c(44, 48, 22, 38);
    std::vector<Prim> v;
    const double fall = unit(mix(seed)) * 2 * kPi;  // the way a trampled tuft lies
    for (int b = 0; b < blades; ++b) {
      const std::uint32_t h = mix(seed + std::uint32_t(b) * 7919u);
      const double px = (unit(h) - 0.5) * 7, py = (unit(mix(h)) - 0.5) * 5;
      const double len = (2.0 + 0.9 * f) * (0.7 + 0.5 * unit(mix(h + 1))) * (state == 2 ? 0.75 : 1.0);
      const double lean = state == 2 ? 1.0 + 0.35 * unit(mix(h + 2)) : 0.12 + 0.3 * unit(mix(h + 2));
      const double yaw = state == 2 ? fall + (unit(mix(h + 3)) - 0.5) * 1.2 : unit(mix(h + 3)) * 2 * kPi;
      const double hh = len / 2;
      Prim bl = cone({px + hh * std::sin(lean) * std::sin(yaw), py - hh * std::sin(lean) * std::cos(yaw), hh * std::cos(lean)},
                     0.75, hh, 0.0, b % 3 == 2 ? 3 : 1);
      bl.pitch = lean, bl.yaw = yaw, bl.casts = false;
      v.push_back(bl);
      if (state == 1 && f >= 10 && b % 2 == 0) {  // seed heads on the tall tufts
        const double top = len;
        v.push_back(sphere({px + top * std::sin(lean) * std::sin(yaw), py - top * std::sin(lean) * std::cos(yaw),
                            top * std::cos(lean)}, 0.9, 2));
        v.back().casts = false;
      }
    }
    c.draw(v);
    s.gm.frames.push_back(frame_of(c, 'Z', {}));
  }
  put_set(out, base, s);
}

void draw_grounds(Output& out) {
  for (int g : ground_kinds()) draw_ground(out, g);
  draw_ground_items(out);
}

}  // namespace picgen
