// Ground sections: one GBI file per terrain of the rules
// (groundbi\ + pictures::ground_section_name), a field of that terrain's
// texture with a darker border and, for water terrains, the water map with
// its depth bytes; and the animated ground items (groundbi\anim\NAME0000.bmp
// onward) that maps place over the ground.
//
// Each file covers a whole map (the grid of the descriptions) and shows
// every section kind: full sections, half and quarter resolution ones where
// the texture is plain, and repetitions of the first block of inner
// sections, over which the texture repeats exactly.
#include <cmath>

#include "content/picgen/picgen.h"
#include "pictures/psurfaces_shots.h"
#include "pictures/u_gbi.h"
#include "pictures/ugr_names.h"
#include "world/ugameinit.h"

namespace picgen {

namespace {

// The inner texture repeats every kTile x kTile sections, so that a grid
// large enough for a whole map stores one block of sections and repeats it.
constexpr int kTile = 4;

// Palette: ramp 1 the terrain colour, ramp 2 the water colour, ramp 3 the
// border, then a grey scale.
pictures::TGbiSection section(int sx, int sy, int gx, int gy, bool water, std::uint32_t seed) {
  pictures::TGbiSection s;
  const bool border = sx == 0 || sy == 0 || sx == gx - 1 || sy == gy - 1;
  // Inner sections alternate between full, half and quarter resolution.
  const int res = border ? 1 : 1 + (sx + sy) % 3;
  const int w = res == 1 ? 56 : 28, h = res == 3 ? 24 : 48;
  s.mode = std::uint8_t(res | (water && res == 1 ? 128 : 0));
  const int period_x = kTile * 56, period_y = kTile * 48;
  auto wave_at = [&](int px, int py) {
    // Periodic over the tile, measured from the first inner section.
    const int lx = ((px - 56) % period_x + period_x) % period_x, ly = ((py - 48) % period_y + period_y) % period_y;
    const double u = 2 * 3.14159265358979323846 * lx / period_x, v = 2 * 3.14159265358979323846 * ly / period_y;
    const std::uint32_t n = hash_of(std::to_string(lx / 3) + "," + std::to_string(ly / 3) + std::to_string(seed));
    return std::make_pair(0.5 + 0.5 * std::sin(3 * u + 2 * v) * std::cos(3 * v - u), n);
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int px = sx * 56 + x * (56 / w), py = sy * 48 + y * (48 / h);
      const auto [wave, n] = wave_at(px, py);
      int shade = 6 + int(wave * 10) + int(n % 6);
      int ramp = water ? 2 : 1;
      if (border && (px < 8 || py < 8 || px >= gx * 56 - 8 || py >= gy * 48 - 8)) ramp = 3;
      s.data.push_back(std::uint8_t(kRampLen * (ramp - 1) + 1 + std::clamp(shade, 0, kRampLen - 1)));
    }
  if (s.mode & 128)
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 56; ++x) {
        // The depth rises over the outer sections from the shore and
        // ripples between 24 and 40 inside.
        const int px = sx * 56 + x, py = sy * 48 + y;
        int depth;
        if (border) {
          const int edge = std::min({px, py, gx * 56 - 1 - px, gy * 48 - 1 - py});
          depth = std::clamp(1 + edge * 24 / 48, 1, 24);
        } else {
          depth = 24 + int(wave_at(px, py).first * 16);
        }
        s.data.push_back(std::uint8_t(128 + depth));
      }
  return s;
}

}  // namespace

void draw_grounds(Output& out) {
  const int gx = int(desc.num("ground_sections_x")), gy = int(desc.num("ground_sections_y"));
  for (int g = 1; g <= world::ngrounds && g <= 20; ++g) {
    const world::tdefground& gd = world::defgrounds.grounds[g];
    if (gd.name.empty()) continue;
    const std::string name = pictures::ground_section_name(g);
    const bool water = name.find("water") != std::string::npos;
    // The dummy colour is BBGGRR.
    const std::uint32_t c = std::uint32_t(gd.dummy_color);
    const std::uint32_t rgb = ((c & 255) << 16) | (c & 0xFF00) | ((c >> 16) & 255);
    Ramps r{};
    r[1] = rgb;
    r[2] = desc.colour("water_colour");
    r[3] = desc.colour("ground_border");
    for (int i = 4; i <= kRamps; ++i) r[std::size_t(i)] = rgb;
    const world::tpal pal = make_palette(r);
    pictures::TGbiFile f;
    f.version = 1, f.dx = gx, f.dy = gy;
    for (int i = 0; i < 256; ++i) f.palette[std::size_t(i)] = pal[std::size_t(i)];
    for (int sy = 0; sy < gy; ++sy)
      for (int sx = 0; sx < gx; ++sx) {
        // Inner sections past the first tile repeat their place in it.
        const bool inner = sx > 0 && sy > 0 && sx < gx - 1 && sy < gy - 1;
        if (inner && gx > kTile + 2 && gy > kTile + 2 && (sx > kTile || sy > kTile)) {
          pictures::TGbiSection rep;
          rep.mode = 4;
          rep.dupl_s = std::int16_t(1 + (sx - 1) % kTile + (1 + (sy - 1) % kTile) * gx);
          f.sections.push_back(rep);
          continue;
        }
        f.sections.push_back(section(sx, sy, gx, gy, water, std::uint32_t(g)));
      }
    if (water) {  // one stream line along the middle
      pictures::tproudnice line;
      line.x0 = 0, line.y0 = gy * 24, line.n = gx * 8, line.typ = 2;
      for (int i = 0; i < line.n; ++i) line.data.push_back(std::uint8_t(i % 6 == 5 ? 2 : 1));
      f.lines.push_back(line);
    }
    out.put("groundbi\\" + name, pictures::write_gbi(f));
  }

  // Animated ground items: 24-bit bitmaps, eight frames each.
  struct Item {
    const char* name;
    std::uint32_t colour;
  };
  for (const Item& it : {Item{"fire", 0x2060F0}, Item{"ripple", 0xC08040}, Item{"glow", 0x40C0F0}}) {
    for (int f = 0; f < 8; ++f) {
      const int w = 32, h = 24;
      std::vector<std::uint8_t> bgr(std::size_t(w * h * 3));
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const double d = std::hypot((x - w / 2.0) / (w / 2.0), (y - h / 2.0) / (h / 2.0));
          const double k = std::clamp(0.5 + 0.5 * std::sin(d * 9 - f * 0.8), 0.0, 1.0) * (d < 1 ? 1 : 0.3);
          std::uint8_t* p = &bgr[std::size_t((h - 1 - y) * w + x) * 3];
          for (int ch = 0; ch < 3; ++ch) p[ch] = std::uint8_t(((it.colour >> (8 * ch)) & 255) * k);
        }
      char num[8];
      std::snprintf(num, sizeof num, "%04d", f);
      out.put(std::string("groundbi\\anim\\") + it.name + num + ".bmp", pictures::EncodeBmp24(bgr, w, h));
    }
  }
}

}  // namespace picgen
