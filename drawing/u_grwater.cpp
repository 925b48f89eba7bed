/*
 * Moves wave marks along the stream lines of the ground section and blends them into the picture.
 * A tick brings the number of running waves to the map's setting and advances them; a wave that
 * ends its run, or no longer fits its line, is started anew in the same slot. For drawing,
 * water_draw_animation queues waves by slot number, and the painter installed by grwater_initmap
 * works from that number. Both sides share tekoucivlnky, where slots 1 to ntekoucichvlnek are in
 * use.
 */
#include "drawing/u_grwater.h"

#include <algorithm>

#include "drawing/u_overlay.h"
#include "drawing/u_sectors.h"
#include "foundation/urandom.h"
#include "pictures/u_grwater.h"
#include "pictures/u_pic2.h"
#include "pictures/u_rp.h"
#include "pictures/ugr.h"
#include "saves/umaplooks.h"
#include "world/udatstr_globals.h"
#include "world/u_map.h"

namespace drawing {

std::array<ttekoucivlnka, kMaxWaves + 1> tekoucivlnky;
std::int32_t ntekoucichvlnek = 0;

const std::array<std::int32_t, 8> dxrect = {0, 1, 1, 1, 0, -1, -1, -1};
const std::array<std::int32_t, 8> dyrect = {-1, -1, 0, 1, 1, 1, 0, -1};

namespace {

constexpr std::uint8_t kStepStill = 8;

bool has_lines() { return pictures::nproud > 0 && !pictures::proud.empty(); }

std::int32_t line_steps(const pictures::tproudnice& p) {
  return std::clamp(p.n, 0, std::int32_t(p.data.size()));
}

void take_step(ttekoucivlnka& w, std::uint8_t step) {
  if ((step & kStepStill) != 0) return;
  w.x += dxrect[step & 7];
  w.y += dyrect[step & 7];
}

// A wave that waits for a new start: past its run, no pictures.
void idle(ttekoucivlnka& w) {
  // With pozice 1 past kam 0 and no line, the next tick sees a finished run and tries a start
  // again.
  w = ttekoucivlnka{};
  w.pozice = 1;
}

// The picture of set `typ`, frame n; nullptr for none.
const pictures::TPic* wave_pic(std::int32_t typ, std::int32_t n) {
  if (n <= 0 || typ < 0 || typ > 7) return nullptr;
  const pictures::TPicSet* set = pictures::pg_vlnky[typ];
  if (set == nullptr || !set->ready) return nullptr;
  const pictures::TPic* p = set->GetPic(n);
  return p != nullptr && p->data() != nullptr && p->dx > 0 && p->dy > 0 ? p : nullptr;
}

std::int32_t wave_typ(const ttekoucivlnka& w) {
  if (w.proudnice < 1 || w.proudnice > std::int32_t(pictures::proud.size())) return -1;
  return pictures::proud[std::size_t(w.proudnice - 1)].typ;
}

// The intensity byte of a picture centred on (cx, cy) at layer point (x, y); 0 outside.
std::uint8_t pic_byte(const pictures::TPic* p, std::int32_t cx, std::int32_t cy, std::int32_t x, std::int32_t y) {
  if (p == nullptr) return 0;
  const std::int32_t u = x - (cx - p->dx / 2), v = y - (cy - p->dy / 2);
  if (u < 0 || v < 0 || u >= p->dx || v >= p->dy) return 0;
  return p->data()[std::size_t(v) * p->dx + std::size_t(u)];
}

std::uint16_t to_layer_colour(std::int32_t c565, bool mode565) {
  const auto c = std::uint16_t(c565);
  // For a 555 layer red moves down one bit and green loses its lowest: 0x07E0 becomes 0x03E0.
  return mode565 ? c : std::uint16_t(((c >> 1) & 0x7FE0) | (c & 0x1F));
}

}  // namespace

void grwater_initmap() {
  for (ttekoucivlnka& w : tekoucivlnky) w = ttekoucivlnka{};
  ntekoucichvlnek = 0;
  pictures::rp_set_water_draw_vlnka(&rp_water_draw_vlnka);
}

void water_do_animation() {
  if (has_lines()) zpracuj_tekoucivlnky();
}

void water_draw_animation() {
  if (!has_lines()) return;
  for (std::int32_t j = 1; j <= ntekoucichvlnek; ++j) draw_backup_wave(j);
}

void zpracuj_tekoucivlnky() {
  const std::int32_t want = std::clamp(saves::map_looks.waves, 0, kMaxWaves);
  while (ntekoucichvlnek < want) {
    // A failed start ends the filling for this tick, and the next tick tries again. A lowered
    // setting drops the highest-numbered waves at once.
    if (!vytvor_tekoucivlnku(ntekoucichvlnek + 1)) break;
    ++ntekoucichvlnek;
  }
  ntekoucichvlnek = std::min(ntekoucichvlnek, want);
  for (std::int32_t j = 1; j <= ntekoucichvlnek; ++j) zpracuj_tekoucivlnku(j);
}

bool vytvor_tekoucivlnku(std::int32_t j) {
  ttekoucivlnka& w = tekoucivlnky[std::size_t(j)];
  idle(w);
  if (!has_lines()) return false;
  const std::int32_t lines = std::min(pictures::nproud, std::int32_t(pictures::proud.size()));
  for (std::int32_t attempt = 0; attempt < kWaveStartTries; ++attempt) {
    const std::int32_t line = foundation::rand_voda(lines);
    const pictures::tproudnice& p = pictures::proud[std::size_t(line)];
    const std::int32_t n = line_steps(p);
    const std::int32_t a = foundation::rand_voda(n), b = foundation::rand_voda(n);
    const std::int32_t odkud = std::min(a, b), kam = std::max(a, b);
    // The run's length is checked before the fade length is drawn from it.
    const std::int32_t len = kam - odkud;
    if (len < kMinWaveRun) continue;
    w.proudnice = line + 1;
    w.odkud = odkud;
    w.kam = kam;
    w.x = p.x0;
    w.y = p.y0;
    // Replaying the skipped steps from the line's start finds the map point that belongs to step
    // odkud.
    for (std::int32_t s = 0; s < odkud; ++s) take_step(w, p.data[std::size_t(s)]);
    w.xold = w.x;
    w.yold = w.y;
    // The first fade takes 1 to min(len - 20, 40) steps: a len of 41 gives 1 to 21. It ends inside
    // the run, which leaves steps for fading out again.
    w.nfadefazi = 20 + foundation::rand_voda(std::min(len - 20, 40)) - 19;
    w.fadefaze = 0;
    w.snimek1 = 0;
    w.snimek2 = 1 + foundation::rand_voda(6);
    w.pozice = odkud;
    w.zbytek = 0;
    return true;
  }
  return false;
}

void zpracuj_tekoucivlnku(std::int32_t j) {
  ttekoucivlnka& w = tekoucivlnky[std::size_t(j)];
  // wave_typ comes first, as it proves the line number valid before it serves as an index. The kam
  // test keeps the step reads below inside the line's data.
  if (wave_typ(w) < 0 || w.pozice > w.kam || w.kam >= line_steps(pictures::proud[std::size_t(w.proudnice - 1)])) {
    vytvor_tekoucivlnku(j);
    return;
  }
  const std::vector<std::uint8_t>& steps = pictures::proud[std::size_t(w.proudnice - 1)].data;
  w.xold = w.x;
  w.yold = w.y;
  // The speed is read once a tick, from the step the wave stands on. At speed 0 the sum goes 32,
  // 64, 96: the third tick takes the first step and leaves 32, and then every second tick takes
  // one.
  w.zbytek += 6 * (steps[std::size_t(w.pozice)] >> 4) + 32;
  while (w.zbytek > 64 && w.pozice <= w.kam) {
    take_step(w, steps[std::size_t(w.pozice)]);
    ++w.pozice;
    w.zbytek -= 64;
    ++w.fadefaze;
    if (w.fadefaze < w.nfadefazi || w.pozice > w.kam) continue;
    w.snimek1 = w.snimek2;
    const std::int32_t left = w.kam - w.pozice + 1;
    if (left > 39) {
      // Drawing from five and putting 6 in place of a repeat keeps the new picture different from
      // the one fading out.
      std::int32_t next = 1 + foundation::rand_voda(5);
      if (next == w.snimek1) next = 6;
      w.snimek2 = next;
      w.nfadefazi = 20 + foundation::rand_voda(21);
    } else {
      // The rest of the run fades to nothing: with 30 steps left, fadefaze reaches 30 just as
      // pozice passes kam.
      w.snimek2 = 0;
      w.nfadefazi = left;
    }
    w.fadefaze = 0;
  }
  if (w.pozice > w.kam) vytvor_tekoucivlnku(j);
}

world::TRect rp_water_get_vlnka_rect(pictures::player layer, std::int32_t j) {
  if (layer == nullptr || j < 1 || j > ntekoucichvlnek) return world::nilrect;
  const ttekoucivlnka& w = tekoucivlnky[std::size_t(j)];
  const std::int32_t typ = wave_typ(w);
  const pictures::TPic* p = wave_pic(typ, w.snimek1 != 0 ? w.snimek1 : w.snimek2);
  if (p == nullptr) return world::nilrect;
  const std::int32_t cx = w.x - world::mvr.x, cy = w.y - world::mvr.y;
  world::TRect r{cx - p->dx / 2, cy - p->dy / 2, cx - p->dx / 2 + p->dx, cy - p->dy / 2 + p->dy};
  r.Left = std::max(r.Left, 0);
  r.Top = std::max(r.Top, 0);
  r.Right = std::min(r.Right, layer->dx);
  r.Bottom = std::min(r.Bottom, layer->dy);
  if (r.Left >= r.Right || r.Top >= r.Bottom) return world::nilrect;
  if (world::druh_fogu == 0) {
    // The fog is asked at one point, the middle of the clipped rectangle in map coordinates, and
    // the answer decides for the whole wave.
    const std::int32_t mx = (r.Left + r.Right) / 2 + world::mvr.x, my = (r.Top + r.Bottom) / 2 + world::mvr.y;
    if (!sectors_ready() || (sectors_get_point_type(mx, my) & 1) == 0) return world::nilrect;
  }
  return r;
}

// b weighs the wave and e the old colour. For a = 32640 and koef 1, b is 128 and e 127, so old red
// 31 under wave red 0 becomes 31 * 127 / 256 = 15. b + e stays within 255, so no channel spills
// into its neighbour. Without the early return, b = 0 would still darken red 31 to 30.
std::uint16_t wave_blend(std::uint16_t old, std::uint16_t wave, std::int32_t a, std::int32_t koef, bool mode565) {
  const std::int32_t b = std::min(a / std::max(koef, 1) / 255, 255);
  if (b <= 0) return old;
  const std::int32_t e = 255 * (256 - b) / 256;
  const auto mix = [&](std::int32_t shift, std::int32_t mask) {
    const std::int32_t c = ((wave >> shift) & mask) * b + ((old >> shift) & mask) * e;
    return std::uint16_t((c / 256) << shift);
  };
  return mode565 ? std::uint16_t(mix(11, 31) | mix(5, 63) | mix(0, 31))
                 : std::uint16_t(mix(10, 31) | mix(5, 31) | mix(0, 31));
}

void rp_water_draw_vlnka(pictures::player layer, std::int32_t j) {
  const world::TRect r = rp_water_get_vlnka_rect(layer, j);
  if (r.Right <= r.Left || layer->zpitch == 0) return;
  const ttekoucivlnka& w = tekoucivlnky[std::size_t(j)];
  const std::int32_t typ = wave_typ(w);
  const pictures::TPic* p1 = wave_pic(typ, w.snimek1);
  const pictures::TPic* p2 = wave_pic(typ, w.snimek2);
  const std::int32_t ratio = w.nfadefazi > 0 ? std::min(w.fadefaze * 255 / w.nfadefazi, 255) : 255;
  const std::int32_t cx = w.x - world::mvr.x, cy = w.y - world::mvr.y;
  const std::uint16_t colour = to_layer_colour(saves::map_looks.wave_color[0], layer->mode565);
  const std::int32_t koef = saves::map_looks.wave_coef[0];
  for (std::int32_t y = r.Top; y < r.Bottom; ++y) {
    std::uint16_t* line = layer->line(y);
    const std::uint16_t* z = layer->zline(y);
    for (std::int32_t x = r.Left; x < r.Right; ++x) {
      if ((z[x] >> 8) < 64) continue;
      const std::int32_t b1 = pic_byte(p1, cx, cy, x, y), b2 = pic_byte(p2, cx, cy, x, y);
      std::int32_t a = 0;
      // A byte of 0 adds nothing; otherwise a lower byte means a stronger wave. With b1 55, b2 155
      // and ratio 127 the sum is 200 * 128 + 100 * 127 = 38300, a weight of 150 at divisor 1.
      if (b1 != 0) a += (255 - b1) * (255 - ratio);
      if (b2 != 0) a += (255 - b2) * ratio;
      line[x] = wave_blend(line[x], colour, a, koef, layer->mode565);
    }
  }
}

}  // namespace drawing
