/*
 * Paints one colour per map hex into the pixel layer `LayerMinimap32` and copies the result to
 * `MiniMap32`. init_minimap32 allocates the layer and reset_minimap32 fits the scale to the map;
 * until then drawing does nothing or uses old sizes. draw_minimap32 starts a full RefreshMinimap
 * when due, which renews the terrain colours cached in the hexes, sends the hexes through
 * set_minimap_pixel and adds the overlays. set_pixel also widens `actrect32`, the painted
 * rectangle on which the conversions between map and minimap rely.
 */
#include "drawing/u_minimap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "drawing/u_minimap_overlays.h"
#include "foundation/timesource.h"
#include "simulation/gameengine.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/uareasel.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/uenv.h"
#include "world/ugameinit.h"
#include "world/ugameinit_env.h"

namespace drawing {

namespace u_minimap {
// Rows of `kLayerW` pixels; an empty vector means not initialised, and the drawing functions then
// return.
std::vector<std::uint32_t> LayerMinimap32;
TMiniRect actrect32;
std::vector<std::uint32_t> MiniMap32;
// Size of the last copy; -1 matches no real size, so the first copy allocates.
std::int32_t MiniMap32LW = -1, MiniMap32LH = -1;
bool Minimap_Refreshed = false;
bool MinimapForceDraw = false;
std::int32_t minimap_scale = 1, minimap_x0 = 0, minimap_y0 = 0;
std::int32_t map_dx = 0, map_dy = 0;
// Flips at each full refresh and gives flashing units their rhythm.
bool MinimapDrawEven = false;
// While set, `actrect32` no longer grows and pixels outside it are dropped.
bool LockMinimapSize = false;
std::int64_t LastDrawMinimap = 0, LastPrepareMinimap = 0;
std::int32_t LastRefreshTick = 0;
std::array<std::uint32_t, 9> SideColor{};
void (*MinimapGameMouse)(std::uint32_t, std::int32_t, std::int32_t) = nullptr;
}  // namespace u_minimap

using namespace u_minimap;

namespace {

// Backdating a time stamp by this much, more than both intervals below, makes the next refresh due
// at once.
constexpr std::int64_t kLongAgoMs = 1000;
constexpr std::int64_t kPrepareEveryMs = 250;
constexpr std::int64_t kDrawEveryMs = 500;

std::int64_t now_ms() { return std::int64_t(foundation::GameTimeSource().NowMs()); }

// Red is in the lowest byte of a colour, blue in the third.
std::int32_t red(std::uint32_t c) { return std::int32_t(c & 0xFF); }
std::int32_t green(std::uint32_t c) { return std::int32_t((c >> 8) & 0xFF); }
std::int32_t blue(std::uint32_t c) { return std::int32_t((c >> 16) & 0xFF); }

std::uint32_t halved(std::uint32_t c) { return rgb(red(c) / 2, green(c) / 2, blue(c) / 2); }

// [v]: to nearest, halves to even.
std::int32_t round_even(double v) { return std::int32_t(std::nearbyint(v)); }

// A unit covering several hexes shows only on those near its position.
bool shown_on_hex(const world::TKQUnit& u, std::int32_t x, std::int32_t y) {
  if (!u.nadvou) return true;
  const std::int32_t dist = world::vzdalenost(x, y, u.xs, u.ys);
  switch (u.velikost) {
    case 1:
    case 2: return x == u.xs && y == u.ys;
    case 3:
    case 4: return dist <= 1;
    case 5: return dist <= 2;
    default: return false;
  }
}

bool unit_shown(const world::TKQUnit& u, std::int32_t x, std::int32_t y) {
  bool shown = true;
  // Only fog kind 0 hides units. Then the unit must be seen in the fog view shown, and an
  // invisible one appears only to its own player.
  if (world::druh_fogu == 0) {
    shown = u.kdokolikvidi[world::ktery_fog] != 0;
    if (u.activity == world::act_invisible && u.strana != world::ktery_hrac) shown = false;
  }
  return shown && shown_on_hex(u, x, y);
}

std::uint32_t unit_colour(const world::TKQUnit& u) {
  std::uint32_t c = 0;
  // A side beyond the table uses entry 0, which guards both colour lookups below.
  const std::int32_t strana = u.strana < SideColor.size() ? u.strana : 0;
  // Tested before the selection, so a unit of this type keeps its crate colour when selected.
  if (u.FTyp == world::typ_unit) {
    c = minimap_crate_colour(u.CrateType);
  } else if (u.selected == 1) {
    const std::uint32_t side = std::uint32_t(world::defsides.sides[strana].minimap_color);
    // Halfway to white: a channel of 100 becomes 177.
    c = rgb((red(side) + 255) / 2, (green(side) + 255) / 2, (blue(side) + 255) / 2);
  } else {
    c = SideColor[std::size_t(strana)];
  }
  // Comes last to override the colours above. It applies on every other full refresh and only to
  // the player's own units.
  if (u.Flash > 0 && MinimapDrawEven && u.strana == world::ktery_hrac) c = AttackFlashColor;
  return c;
}

bool destructible_obstacle(const world::tprekazka* p) {
  if (p == nullptr) return false;
  // `sada` is an index into the environment table, so its range is tested before the lookup.
  const std::int32_t kind = p->sada;
  return kind >= 1 && kind <= world::maxenviroments && world::defenviroments.enviroments[kind].destroy;
}

// Step 1 of the terrain colour: obstacles and the hexes next to trees.
std::uint32_t obstacle_colour(std::int32_t x, std::int32_t y) {
  const world::thex& h = world::hexes[y][x];
  // The result 0 means no obstacle colour and sends PrepareMinimapTerain on to the ground colour.
  if (h.blokovano == 0 || world::invalid_or_bordering_hex(x, y)) return 0;
  if (const world::tprekazka* p = h.prek.get())
    return destructible_obstacle(p) ? EnvironmentColor1 : EnvironmentColor2;
  // A blocked hex without an obstacle of its own takes the colour of a destructible one beside it,
  // so that the obstacle's surroundings show as one patch.
  for (int d = 0; d < 6; ++d) {
    const std::int32_t nx = x + world::dxh[std::size_t(d)], ny = y + world::dyh[std::size_t(d)];
    if (world::valid_hex(nx, ny) && destructible_obstacle(world::hexes[ny][nx].prek.get())) return EnvironmentColor1;
  }
  return 0;
}

// Step 2: the ground kind's colour mixed with the grass by its amount.
std::uint32_t ground_colour(std::int32_t x, std::int32_t y) {
  std::int32_t nx = 0, ny = 0;
  world::hex_to_node(x, y, nx, ny);
  // Used when the hex has no valid node: grass kind 1 in amount 0, which leaves the bare ground
  // colour.
  std::int32_t grass = 1, g = 0;
  if (world::valid_node(nx, ny)) {
    const world::tnode& n = world::nodes[ny][nx];
    grass = n.fobjektek / 2;
    // The amount of grass in eighths, read from different bits depending on `ftrava2`.
    g = n.ftrava2 != 0 ? (n.ftrava1 & 15) : ((n.ftrava1 / 2) & 7);
  }
  if (grass == 0 || grass > world::ngrasstypes) grass = 1;
  const std::int32_t kind = world::hexes[y][x].teren;
  // A ground kind outside the table gives black.
  const std::uint32_t ground =
      kind >= 1 && kind <= 20 ? std::uint32_t(world::defgrounds.grounds[kind].dummy_color) & 0xFFFFFF : 0;
  const world::tdefgrasstype& gt = world::defgrass.types[std::clamp(grass, 1, 10)];
  if (g == 0) return ground;
  if (g >= 8) return rgb(gt.R, gt.G, gt.B);
  // Weighted mean in eighths. With g = 2, a grass red of 80 and a ground red of 160 it is (2 * 80
  // + 6 * 160) / 8 = 140.
  return rgb((g * gt.R + (8 - g) * red(ground)) / 8, (g * gt.G + (8 - g) * green(ground)) / 8,
             (g * gt.B + (8 - g) * blue(ground)) / 8);
}

// Step 3: brighter or darker by the slope's direction and steepness.
std::uint32_t slope_shaded(std::uint32_t c, std::uint8_t svah) {
  // `svah` packs two values: 26 means steepness 3 and direction 2. Steepness 0 and directions 6
  // and 7 leave the colour as it is.
  const std::int32_t k = svah / 8, dir = svah % 8;
  if (k <= 0 || dir > 5) return c;
  // The direction's coefficient is a percentage that takes full effect at steepness 6. A
  // coefficient of 130 at steepness 3 gives 100 + 30 * 3 / 6 = 115 percent, one of 70 gives 85.
  const std::int32_t f = std::uint8_t(100 + (smer_koef[std::size_t(dir)] - 100) * k / 6);
  return rgb(std::uint32_t(ByteClamp(red(c) * f / 100)), std::uint32_t(ByteClamp(green(c) * f / 100)),
             std::uint32_t(ByteClamp(blue(c) * f / 100)));
}

void clear_layer() { std::fill(LayerMinimap32.begin(), LayerMinimap32.end(), 0u); }

void redraw_hex(std::int32_t x, std::int32_t y) {
  // Colour 0 asks set_minimap_pixel to look the colour up. The test lets refresh_local run over
  // the edge of the map.
  if (world::valid_hex(x, y)) set_minimap_pixel(x, y, 0);
}

// The hex rows y0 - d - 1 .. y0 + d + 1 and columns x0 - d - 3 .. x0 + d + 3
// cover a circle of r hexes round (x0, y0).
void refresh_local(std::int32_t x0, std::int32_t y0, std::int32_t r) {
  std::int32_t px0 = 0, py0 = 0;
  Hex_to_minimap_pixel(x0, y0, px0, py0);
  // The radius in minimap pixel rows, plus one. At scale 4, r = 5 gives 6; at scale 8, with 20
  // rows per ten hexes, it gives 11.
  const std::int32_t rp = r * minimap_rows_per_ten() / 10 + 1;
  std::int32_t d = 1;
  // Steps out hex by hex until the pixel distance covers the radius, which works at every scale
  // without inverting the conversion. Both examples above end at d = 6. The bound ends the search
  // if the distance is never reached.
  for (; d < world::kHexRows; ++d) {
    std::int32_t px = 0, py = py0;
    Hex_to_minimap_pixel(x0 + d, y0 + d, px, py);
    if (std::abs(py - py0) >= rp) break;
  }
  for (std::int32_t y = y0 - d - 1; y <= y0 + d + 1; ++y)
    for (std::int32_t x = x0 - d - 3; x <= x0 + d + 3; ++x) redraw_hex(x, y);
}

}  // namespace

// ---- Life cycle ----

void init_minimap32() {
  LayerMinimap32.assign(std::size_t(kLayerW) * kLayerH, 0u);
  actrect32 = {};
  LastRefreshTick = 0;
  // The side colours are copied here once, so a later change of the definitions does not reach
  // them.
  for (std::size_t s = 0; s < SideColor.size(); ++s)
    SideColor[s] = std::uint32_t(world::defsides.sides[std::int32_t(s)].minimap_color) & 0xFFFFFF;
  LastPrepareMinimap = LastDrawMinimap = now_ms() - kLongAgoMs;
}

void close_minimap32() {
  // The empty layer also switches off RefreshMinimap and draw_minimap32 until the next
  // init_minimap32.
  LayerMinimap32.clear();
  LayerMinimap32.shrink_to_fit();
}

void reset_minimap32() {
  LastRefreshTick = 0;
  LastPrepareMinimap = LastDrawMinimap = now_ms() - kLongAgoMs;
  // The time stamps are reset even without a map; the rest needs its limits.
  if (world::map == nullptr) return;
  actrect32 = {};
  const std::int32_t top = world::map->hminy;
  // The width is taken from the top row alone, the height from the row limits.
  map_dx = world::map->hmaxx[std::size_t(top)] - world::map->hminx[std::size_t(top)] + 1;
  map_dy = world::map->hmaxy - world::map->hminy + 1;
  // Whole pixels that fit in 800 on the tighter axis. A map of 200 by 150 hexes gives min(4, 5) =
  // 4; one 1000 wide gives 0, raised to 1.
  minimap_scale = std::clamp(std::min(800 / std::max(map_dx, 1), 800 / std::max(map_dy, 1)), 1, 8);
  minimap_x0 = minimap_y0 = 0;
  clear_layer();
}

void minimap_force_redraw() {
  // Does nothing unless `MinimapForceDraw` is set. It only makes the redraw due, and the next
  // draw_minimap32 carries it out.
  if (MinimapForceDraw) LastDrawMinimap = now_ms() - kLongAgoMs;
}

// ---- Per frame ----

void RefreshMinimap(std::int32_t x0, std::int32_t y0, std::int32_t r) {
  if (world::map == nullptr || LayerMinimap32.empty()) return;
  const std::int64_t now = now_ms();
  // The second test catches a clock that has gone back, which would otherwise hold up the terrain
  // for a long time. The terrain must be ready before the pixels, which read the cached colours.
  if (now - LastPrepareMinimap > kPrepareEveryMs || now < LastPrepareMinimap) {
    PrepareMinimapTerain();
    LastPrepareMinimap = now;
  }
  // Radius 0 means the whole map. Only this case restarts the draw interval and flips the flash
  // phase, so local refreshes do not disturb either.
  if (r == 0) {
    LastDrawMinimap = now;
    MinimapDrawEven = !MinimapDrawEven;
    for (std::int32_t y = world::map->hminy; y <= world::map->hmaxy; ++y)
      for (std::int32_t x = world::map->hminx[std::size_t(y)]; x <= world::map->hmaxx[std::size_t(y)]; ++x)
        set_minimap_pixel(x, y, 0);
  } else {
    refresh_local(x0, y0, r);
  }
  // The overlays go over the hex colours just painted and must be in the layer before
  // UpdateMinimapData copies it.
  DrawMinimapFogsObj();
  DrawMinimapDetections();
  LastRefreshTick = simulation::tick;
  Minimap_Refreshed = true;
  UpdateMinimapData();
}

bool draw_minimap32(bool force) {
  if (world::map == nullptr || LayerMinimap32.empty()) return false;
  bool result = force || now_ms() - LastDrawMinimap > kDrawEveryMs;
  // Unlocked before the refresh so that the painted rectangle can grow with the hexes.
  LockMinimapSize = false;
  if (result) RefreshMinimap(0, 0, 0);
  // Runs on each call, also when no refresh was due, and is told which case it is.
  DrawMinimapEffects(result);
  if (result) {
    Minimap_Refreshed = true;
    // The copy made inside RefreshMinimap is older than the effects, so the layer is copied once
    // more.
    UpdateMinimapData();
  }
  return result;
}

// ---- Conversions and clicks ----

namespace {

// from in [a0, a1) onto [b0, b1); b0 when either span is empty.
std::int32_t scale_axis(std::int32_t v, std::int32_t a0, std::int32_t a1, std::int32_t b0, std::int32_t b1) {
  // Also keeps the division below from a zero span.
  if (a1 <= a0 || b1 <= b0) return b0;
  return b0 + round_even(double(v - a0) / double(a1 - a0) * double(b1 - b0));
}

// An empty minimap starts at pixel 0.
world::TRect minimap_rect() {
  if (actrect32.Right < actrect32.Left || actrect32.Bottom < actrect32.Top) return {};
  return {actrect32.Left, actrect32.Top, actrect32.Right, actrect32.Bottom};
}

}  // namespace

// Without a map the source span is empty, and the result is the top left corner of the minimap.
void map_to_minimap(std::int32_t X, std::int32_t Y, std::int32_t& OX, std::int32_t& OY) {
  const world::TRect m = world::map ? world::map->maprect : world::TRect{};
  const world::TRect a = minimap_rect();
  OX = scale_axis(X, m.Left, m.Right, a.Left, a.Right);
  OY = scale_axis(Y, m.Top, m.Bottom, a.Top, a.Bottom);
}

// Inverse of map_to_minimap up to rounding; a minimap pixel covers many map pixels, so a round
// trip need not return the same point.
void Minimap_to_map(std::int32_t X, std::int32_t Y, std::int32_t& OX, std::int32_t& OY) {
  const world::TRect m = world::map ? world::map->maprect : world::TRect{};
  const world::TRect a = minimap_rect();
  OX = scale_axis(X, a.Left, a.Right, m.Left, m.Right);
  OY = scale_axis(Y, a.Top, a.Bottom, m.Top, m.Bottom);
}

void click_minimap32(std::int32_t X, std::int32_t Y, bool LeftButton, std::uint32_t Shift) {
  if (world::map == nullptr) return;
  const TMiniRect& a = actrect32;
  if (a.Right <= a.Left || a.Bottom <= a.Top) return;  // nothing drawn yet
  const world::TRect& m = world::map->maprect;
  // A click beside the painted part counts as one on its nearest edge.
  X = std::clamp(X, a.Left, a.Right);
  Y = std::clamp(Y, a.Top, a.Bottom);
  // With the minimap at 0 to 200 and the map at 0 to 8000, X = 50 gives 2000.
  const std::int32_t mx = m.Left + round_even(double(X - a.Left) * double(m.Right - m.Left) / double(a.Right - a.Left));
  const std::int32_t my = m.Top + round_even(double(Y - a.Top) * double(m.Bottom - m.Top) / double(a.Bottom - a.Top));
  if (LeftButton) {
    // Following a unit or a point is ended first. The clicked point then becomes the middle of the
    // view, and the view is normalized after both coordinates are set.
    world::center_on_unit = 0;
    world::center_on_x = world::center_on_y = -1;
    world::mvr.x = mx - world::mvr.dx / 2;
    world::mvr.y = my - world::mvr.dy / 2;
    world::NormalizeMvrXY();
    return;
  }
  if (MinimapGameMouse) {
    // The handler gets the point relative to the view, first with the given `Shift` and then with
    // 0 at the same place.
    MinimapGameMouse(Shift, mx - world::mvr.x, my - world::mvr.y);
    MinimapGameMouse(0, mx - world::mvr.x, my - world::mvr.y);
  }
}

// ---- Pixels ----

void PrepareMinimapTerain() {
  if (world::map == nullptr) return;
  for (std::int32_t y = world::map->hminy; y <= world::map->hmaxy; ++y)
    for (std::int32_t x = world::map->hminx[std::size_t(y)]; x <= world::map->hmaxx[std::size_t(y)]; ++x) {
      world::thex& h = world::hexes[y][x];
      h.HexColor32 = 0;
      std::uint32_t c = obstacle_colour(x, y);
      // Obstacle colours are not shaded; the slope acts on the ground only.
      if (c == 0) c = slope_shaded(ground_colour(x, y), h.svah);
      h.HexColor32 = c;
    }
}

std::uint32_t get_hex_color(std::int32_t x, std::int32_t y, bool& shown) {
  const world::thex& h = world::hexes[y][x];
  const world::TKQUnit* u = h.jedn.get();
  shown = u != nullptr && unit_shown(*u, x, y);
  // A shown unit hides everything else, so neither fog nor area tint changes its colour.
  if (shown) return unit_colour(*u);
  const bool fog = world::druh_fogu == 0;
  // The top bit is not part of the fog class. Under fog kind 0, class 4 is black, class 2 half as
  // bright, and other classes leave the terrain unchanged.
  const std::uint8_t fogcls = h.draw_fog & 0x7F;
  std::uint32_t c = 0;
  if (fog && fogcls == 4) {
    c = 0;
  } else {
    c = h.HexColor32;
    if (fog && fogcls == 2) c = halved(c);
  }
  // Applied after the fog, so a marked area shows through black as its tint at half strength.
  if (h.area_mmap >= 1 && h.area_mmap <= 10) {
    const std::uint32_t tint = std::uint32_t(world::area_mmap_colors[h.area_mmap].tint);
    if (tint != 0) c = mix2rgb(c, tint);
  }
  return c;
}

void set_pixel(std::int32_t px, std::int32_t py, std::uint32_t colour) {
  TMiniRect& a = actrect32;
  if (!LockMinimapSize) {
    a.Left = std::min(a.Left, px);
    a.Top = std::min(a.Top, py);
    a.Right = std::max(a.Right, px);
    a.Bottom = std::max(a.Bottom, py);
  } else if (px < a.Left || px > a.Right || py < a.Top || py > a.Bottom) {
    return;
  }
  if (px < 0 || py < 0 || px >= kLayerW || py >= kLayerH || LayerMinimap32.empty()) return;
  // The top byte is forced to full, which sets a painted black pixel apart from the zeros of a
  // cleared layer.
  LayerMinimap32[std::size_t(py) * kLayerW + std::size_t(px)] = colour | 0xFF000000u;
}

namespace {

// Scales 6 and 7: up to three pixels of a hex in a block of 6 across 4 hexes.
void set_pixels_67(std::int32_t d, std::int32_t y, bool first, bool last, bool bottom, std::uint32_t c) {
  // Four hexes share 6 columns and two hex rows share 3 pixel rows. Hex d = 5 in row 2 has X = 6,
  // Y = 3 and l = 1, so it paints (7, 3) and (8, 3).
  const std::int32_t X = 6 * (d / 4), Y = (3 * y) / 2, l = d % 4;
  auto put = [&](std::int32_t dx, std::int32_t dy) { set_pixel(X + dx + minimap_x0, Y + dy + minimap_y0, c); };
  if (y % 2 == 0) {
    switch (l) {
      case 0:
        put(0, 0);
        // The middle pixel row is shared: even rows fill columns 0, 3 and 5 of a block, the odd
        // row below fills 1, 2 and 4. In the bottom row there is no partner, so these pixels are
        // left out.
        if (!bottom) put(0, 1);
        if (last) put(1, 0);
        break;
      case 1: put(1, 0), put(2, 0); break;
      case 2:
        put(3, 0);
        if (!bottom) put(3, 1);
        if (last) put(4, 0);
        break;
      default:
        put(4, 0), put(5, 0);
        if (!bottom) put(5, 1);
        break;
    }
  } else {
    switch (l) {
      case 0: put(1, 0), put(1, 1); break;
      case 1:
        put(2, 0), put(2, 1);
        // This pixel and column 6 below lean towards the next hex and are left out at the end of
        // the row.
        if (!last) put(3, 1);
        break;
      case 2: put(4, 0), put(4, 1); break;
      default:
        put(5, 1);
        if (!last) put(6, 1);
        break;
    }
    // Odd rows start one pixel further right, so the first hex also fills the free pixel at the
    // left edge.
    if (first) set_pixel(minimap_x0, Y + 1 + minimap_y0, c);
  }
}

// Scale 8: two pixels a hex, odd rows a pixel to the right.
void set_pixels_8(std::int32_t d, std::int32_t y, bool first, bool last, std::uint32_t c) {
  auto put = [&](std::int32_t px, std::int32_t py) { set_pixel(px + minimap_x0, py + minimap_y0, c); };
  if (y % 2 == 0) {
    put(2 * d, 2 * y), put(2 * d + 1, 2 * y), put(2 * d, 2 * y + 1), put(2 * d + 1, 2 * y + 1);
    return;
  }
  put(2 * d + 1, 2 * y), put(2 * d + 1, 2 * y + 1);
  // The last hex gives up its right column and the first one fills column 0, so a shifted row
  // stays within the same width as an even row.
  if (!last) put(2 * d + 2, 2 * y), put(2 * d + 2, 2 * y + 1);
  if (first) put(0, 2 * y), put(0, 2 * y + 1);
}

}  // namespace

void set_minimap_pixel(std::int32_t x, std::int32_t y, std::uint32_t colour) {
  if (world::map == nullptr || y < 0 || y >= world::kHexRows) return;
  // s undoes the half-hex shift that adds up from row to row, d counts from the start of the row.
  // The small scales use s, the block scales 6 to 8 use d.
  const std::int32_t s = x - (y + 1) / 2, d = x - world::map->hminx[std::size_t(y)];
  // A hex its scale skips is drawn only for a unit shown on it.
  const bool skipped = (minimap_scale <= 2 && (s % 2 != 0 || y % 2 != 0)) ||
                       (minimap_scale == 3 && (s % 4 == 0 || y % 4 == 0));
  // Leaves before the costly colour lookup. A hex with a unit goes on, as only get_hex_color tells
  // whether that unit is shown.
  if (skipped && (colour != 0 || world::hexes[y][x].jedn.get() == nullptr)) return;
  bool shown = false;
  if (colour == 0) colour = get_hex_color(x, y, shown);
  const bool first = x == world::map->hminx[std::size_t(y)], last = x == world::map->hmaxx[std::size_t(y)];
  const bool bottom = y == world::map->hmaxy;
  switch (minimap_scale) {
    case 1:
    case 2:
      if ((s % 2 == 0 && y % 2 == 0) || shown) set_pixel(s / 2 + minimap_x0, y / 2 + minimap_y0, colour);
      break;
    case 3:
      // Drops every fourth column and row: s = 1, 2, 3, 5 go to 1, 2, 3, 4. A shown unit at s = 4
      // lands on 3, over its neighbour, and so is not lost.
      if ((s % 4 != 0 && y % 4 != 0) || shown) set_pixel(s - s / 4 + minimap_x0, y - y / 4 + minimap_y0, colour);
      break;
    case 4:
    case 5: set_pixel(s + minimap_x0, y + minimap_y0, colour); break;
    case 6:
    case 7: set_pixels_67(d, y, first, last, bottom, colour); break;
    case 8: set_pixels_8(d, y, first, last, colour); break;
    default: break;
  }
}

void Hex_to_minimap_pixel(std::int32_t x, std::int32_t y, std::int32_t& px, std::int32_t& py) {
  const std::int32_t s = x - (y + 1) / 2;
  // Only the table index is clamped; the pixel row is still computed from the real y.
  const std::int32_t row = std::clamp(y, 0, world::kHexRows - 1);
  const std::int32_t d = world::map ? x - world::map->hminx[std::size_t(row)] : x;
  switch (minimap_scale) {
    case 1:
    case 2: px = s / 2, py = y / 2; break;
    case 3: px = s - s / 4, py = y - y / 4; break;
    case 4:
    case 5: px = s, py = y; break;
    case 6:
    // Coarser than the painting: the four hexes of a block share one column.
    case 7: px = 6 * (d / 4) + 1, py = (3 * y) / 2; break;
    case 8: px = 2 * d, py = 2 * y; break;
    // An unknown scale leaves px and py untouched, so callers set them beforehand.
    default: return;
  }
  px += minimap_x0;
  py += minimap_y0;
}

// Pixel rows covered by ten hex rows: 5 at scale 1, 8 at scale 3, 15 at scale 6, 20 at scale 8.
// The factor of ten keeps the fractions in integers, and the origin cancels out.
std::int32_t minimap_rows_per_ten() {
  std::int32_t px = 0, py10 = 0, py0 = 0;
  Hex_to_minimap_pixel(10, 10, px, py10);
  Hex_to_minimap_pixel(0, 0, px, py0);
  return std::abs(py10 - py0);
}

void UpdateMinimapData() {
  const std::int32_t W = std::min(actrect32.Right - actrect32.Left, kLayerW);
  const std::int32_t H = std::min(actrect32.Bottom - actrect32.Top, kLayerH);
  if (W <= 0 || H <= 0 || LayerMinimap32.empty()) return;
  // Allocates only when the size changes. The old contents need no clearing, as the loop
  // overwrites every row in full.
  if (W != MiniMap32LW || H != MiniMap32LH) {
    MiniMap32.assign(std::size_t(W) * std::size_t(H), 0u);
    MiniMap32LW = W;
    MiniMap32LH = H;
  }
  for (std::int32_t row = 0; row < H; ++row)
    std::copy_n(LayerMinimap32.begin() + std::ptrdiff_t(row) * kLayerW, W,
                MiniMap32.begin() + std::ptrdiff_t(row) * W);
}

std::uint32_t mix2rgb(std::uint32_t a, std::uint32_t b) {
  // Mean of each channel, rounded down; calculating by channel keeps carries out of the
  // neighbouring byte.
  return rgb(std::uint32_t((red(a) + red(b)) / 2), std::uint32_t((green(a) + green(b)) / 2),
             std::uint32_t((blue(a) + blue(b)) / 2));
}

std::int32_t ByteClamp(std::int32_t v) { return std::clamp(v, 0, 255); }

}  // namespace drawing
