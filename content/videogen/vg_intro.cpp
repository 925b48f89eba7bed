/*
 * Draws the intro in software, synthesises its chord and feeds both to a Theora writer.
 * RenderIntroFrame paints one Picture from back to front, sky first and the black fade last, so a
 * later step covers the earlier ones. Motion, light and fades follow from the frame number alone,
 * so frames can be rendered in any order and at other sizes. IntroTheora walks them in order and
 * hands the writer each picture, then its slice of sound.
 */
#include "content/videogen/videogen.h"

#include "media/videowriters/theora_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace videogen {

namespace {

// Capital letters of a 5 x 7 font, one row a string.
struct Glyph {
  char c;
  std::array<const char*, 7> rows;
};
// J, V, X and Z have no entry, nor do digits or the blank. Each row needs five characters, because
// Picture::text reads columns 0 to 4 of it.
constexpr Glyph kFont[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ####", "#    ", "#    ", "#    ", "#    ", "#    ", " ####"}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ####", "#    ", "#    ", "#  ##", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "#####"}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "#   #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'W', {"#   #", "#   #", "#   #", "#   #", "# # #", "## ##", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
};

const Glyph* glyph(char c) {
  for (const Glyph& g : kFont)
    if (g.c == c) return &g;
  return nullptr;
}

struct Colour {
  double r, g, b;
};

Colour mix(Colour a, Colour b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

class Picture {
 public:
  Picture(int w, int h) : w_(w), h_(h), px_(std::size_t(w) * std::size_t(h) * 3) {}
  void blend(int x, int y, Colour c, double alpha) {
    // Shapes may hang over the edge, as a marching figure can; pixels outside the picture are
    // dropped here, before the index is formed.
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || alpha <= 0) return;
    std::uint8_t* p = &px_[(std::size_t(y) * std::size_t(w_) + std::size_t(x)) * 3];
    const double a = std::min(alpha, 1.0);
    // Moves the old value towards the new by the share a: 100 towards 200 at 0.35 gives 135. With
    // a at most 1 the result stays between the two, so it fits a byte.
    p[0] = std::uint8_t(std::lround(p[0] + (c.r - p[0]) * a));
    p[1] = std::uint8_t(std::lround(p[1] + (c.g - p[1]) * a));
    p[2] = std::uint8_t(std::lround(p[2] + (c.b - p[2]) * a));
  }
  void rect(int x0, int y0, int x1, int y1, Colour c, double alpha = 1) {
    // x1 and y1 are exclusive, and a rectangle whose ends meet or cross draws nothing.
    for (int y = std::max(0, y0); y < std::min(h_, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(w_, x1); ++x) blend(x, y, c, alpha);
  }
  // Text centred on x in letters of `scale` pixels a dot, with a shadow.
  void text(const std::string& s, int cx, int y, int scale, Colour c, double alpha) {
    // A letter takes six dots, five drawn and one of spacing, and the last spacing is taken off.
    // FRONTIER at scale 10 is 8 * 60 - 10 = 470 pixels wide, so centred on 320 it starts at 85.
    const int width = int(s.size()) * 6 * scale - scale;
    const int x0 = cx - width / 2;
    // The whole shadow goes down before the first letter, so no letter's shadow falls on its
    // neighbour.
    for (int pass = 0; pass < 2; ++pass) {
      const int off = pass == 0 ? std::max(1, scale / 3) : 0;
      const Colour col = pass == 0 ? Colour{10, 8, 20} : c;
      for (std::size_t i = 0; i < s.size(); ++i) {
        const Glyph* g = glyph(s[i]);
        // A character without a glyph still uses up its cell, which is how the blanks between
        // words come out.
        if (!g) continue;
        for (int row = 0; row < 7; ++row)
          for (int col_i = 0; col_i < 5; ++col_i)
            if (g->rows[std::size_t(row)][col_i] == '#') {
              const int x = x0 + int(i) * 6 * scale + col_i * scale + off, yy = y + row * scale + off;
              rect(x, yy, x + scale, yy + scale, col, alpha * (pass == 0 ? 0.6 : 1));
            }
      }
    }
  }
  int w() const { return w_; }
  int h() const { return h_; }
  // Moves the pixels out, so the picture must not be drawn on afterwards.
  std::vector<std::uint8_t> take() { return std::move(px_); }

 private:
  int w_, h_;
  std::vector<std::uint8_t> px_;
};

double smooth(double t) {
  // The clamp lets callers pass times before the start or after the end of a fade. The curve is
  // flat at both ends: 0.25 gives about 0.16, 0.5 gives 0.5.
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Opacity of a title shown from frame a to frame b with fades of `fade` frames.
double shown(int n, int a, int b, int fade) {
  // The product is zero outside a to b. With a = 8, b = 66 and fade = 12 the title is half opaque
  // at frame 14 and full from 20 to 54.
  return smooth(double(n - a) / fade) * smooth(double(b - n) / fade);
}

// One marching figure with its feet at (x, y), `s` pixels tall.
void soldier(Picture& p, double x, int y, int s, int step) {
  const Colour uniform{52, 74, 150}, skin{214, 170, 130}, dark{30, 30, 38};
  const int cx = int(std::lround(x));
  // At s = 48 the stride is 6 or -6: even steps set the legs apart, odd steps bring them together
  // under the body.
  const int stride = (step % 2 == 0 ? 1 : -1) * s / 8;
  p.rect(cx - s / 8 - stride, y - s / 3, cx - s / 16 - stride, y, dark);  // legs
  p.rect(cx + s / 16 + stride, y - s / 3, cx + s / 8 + stride, y, dark);
  p.rect(cx - s / 6, y - 3 * s / 4, cx + s / 6, y - s / 3, uniform);      // body
  p.rect(cx - s / 10, y - s, cx + s / 10, y - 3 * s / 4 - 1, skin);       // head
  p.rect(cx - s / 7, y - s - s / 12, cx + s / 7, y - s + s / 20, uniform);  // cap
  p.rect(cx + s / 6, y - 3 * s / 4, cx + s / 6 + 2, y - s / 6, dark);     // rifle
}

}  // namespace

std::vector<std::uint8_t> RenderIntroFrame(int n, int width, int height) {
  Picture p(width, height);
  const double t = double(n) / kIntroFrames;
  const int horizon = height * 58 / 100;
  // The sky brightens from night blue to dawn.
  const Colour top = mix({18, 24, 60}, {70, 110, 170}, t), low = mix({90, 60, 80}, {240, 170, 110}, t);
  for (int y = 0; y < horizon; ++y) p.rect(0, y, width, y + 1, mix(top, low, double(y) / horizon));
  // The sun rises behind the hills.
  const double sun_x = width * 0.68, sun_y = horizon + height * 0.06 - t * height * 0.2, sun_r = height * 0.07;
  for (int y = int(sun_y - 2 * sun_r); y < int(sun_y + 2 * sun_r); ++y)
    for (int x = int(sun_x - 2 * sun_r); x < int(sun_x + 2 * sun_r); ++x) {
      // Distance in sun radii: a solid disc up to 1, then a glow falling from 0.35 to nothing at
      // 2, so 1.5 gives 0.175.
      const double d = std::hypot(x - sun_x, y - sun_y) / sun_r;
      if (y < horizon) p.blend(x, y, {255, 230, 160}, d < 1 ? 1 : 0.35 * std::max(0.0, 2 - d));
    }
  // Two ranges of hills.
  for (int x = 0; x < width; ++x) {
    const double u = double(x) / width;
    const int far = horizon - int(height * (0.06 + 0.03 * std::sin(u * 9 + 1) + 0.02 * std::sin(u * 23)));
    // The sine can put this crest just below the horizon; the rectangle is then empty and the far
    // range shows down to the horizon.
    const int near = horizon - int(height * (0.02 + 0.025 * std::sin(u * 5 + 2)));
    p.rect(x, far, x + 1, horizon, mix({50, 60, 90}, {90, 100, 120}, t));
    p.rect(x, near, x + 1, horizon, mix({30, 50, 40}, {60, 100, 60}, t));
  }
  // The meadow and the river, its ripples moving with the frames.
  const int river_top = height * 74 / 100, river_bottom = height * 84 / 100;
  for (int y = horizon; y < height; ++y) p.rect(0, y, width, y + 1, mix({40, 70, 40}, {70, 130, 60}, t));
  for (int y = river_top; y < river_bottom; ++y)
    for (int x = 0; x < width; ++x) {
      const double ripple = 0.5 + 0.5 * std::sin(x * 0.09 + y * 0.7 - n * 0.6);
      p.blend(x, y, mix({30, 60, 110}, {120, 170, 210}, t * 0.6 + ripple * 0.3), 1);
    }
  // The squad marches along the bank.
  const int bank = river_top - height / 60;
  // n / 2 changes the step every second frame, and adding i puts neighbouring figures in opposite
  // steps.
  for (int i = 0; i < 5; ++i) soldier(p, width * 0.04 + n * width * 0.006 + i * width * 0.06, bank, height / 10, n / 2 + i);
  // The titles.
  const int title_scale = std::max(2, width / 64), sub_scale = std::max(1, width / 160);
  p.text("FRONTIER", width / 2, height / 6, title_scale, {240, 210, 140}, shown(n, 8, kIntroFrames - 6, 12));
  p.text("THE SQUAD MARCHES AT DAWN", width / 2, height / 6 + 10 * title_scale, sub_scale, {230, 230, 230},
         shown(n, 28, kIntroFrames - 4, 10));
  // In from black, and out again at the end.
  const double fade = smooth(n / 6.0) * smooth((kIntroFrames - 1 - n) / 6.0);
  // Painted last so that it darkens the titles too. Frames 0 and 71 are fully black, frame 3 is
  // half dark, and 6 to 65 skip this.
  if (fade < 1) p.rect(0, 0, width, height, {0, 0, 0}, 1 - fade);
  return p.take();
}

std::vector<std::int16_t> IntroSound() {
  const std::size_t count = std::size_t(kIntroSoundRate) * kIntroFrames / kIntroFps;
  std::vector<std::int16_t> out(count);
  const double notes[] = {110.0, 164.81, 220.0, 277.18};  // a soft A major chord
  for (std::size_t i = 0; i < count; ++i) {
    const double s = double(i) / kIntroSoundRate, length = double(count) / kIntroSoundRate;
    // Rises over the first second and falls over the last 0.8, so the sound starts and ends in
    // silence without a click.
    const double envelope = smooth(s / 1.0) * smooth((length - s) / 0.8);
    // The two low notes sound from the start; the third enters at 1.2 seconds and the fourth at
    // 2.4. Their weights add up to 0.96, so the clamp below does not cut the wave.
    double v = 0;
    for (std::size_t k = 0; k < std::size(notes); ++k)
      v += std::sin(2 * M_PI * notes[k] * s + double(k)) * (k < 2 ? 0.3 : 0.18 * smooth((s - 1.2 * double(k - 1)) / 0.6));
    out[i] = std::int16_t(std::lround(std::clamp(v * envelope, -1.0, 1.0) * 12000));
  }
  return out;
}

std::string IntroTheora() {
  media::videowriters::TTheoraFormat f;
  f.width = kIntroWidth;
  f.height = kIntroHeight;
  f.fps_numerator = kIntroFps;
  f.quality = 40;
  f.audio_rate = kIntroSoundRate;
  f.audio_channels = 1;
  media::videowriters::TTheoraWriter writer(f);
  const std::vector<std::int16_t> sound = IntroSound();
  // Whole samples only: 22050 / 16 gives 1378, so frame 2 starts at sample 2756.
  const std::size_t per_frame = std::size_t(kIntroSoundRate / kIntroFps);
  for (int n = 0; n < kIntroFrames; ++n) {
    // The temporary picture lives until this statement ends, so the pointer is valid for the call
    // only.
    writer.AddFrame(RenderIntroFrame(n, kIntroWidth, kIntroHeight).data());
    const std::size_t at = std::size_t(n) * per_frame;
    if (at < sound.size()) writer.AddAudio(sound.data() + at, std::min(per_frame, sound.size() - at));
  }
  return writer.Finish();
}

}  // namespace videogen
