/*
 * Keeps a painted picture of the ground in view and copies parts of it to a destination layer
 * under the current fog. Rectangles queued by ground_repaint or ground_grass_change are painted in
 * ground_prepare, from the loaded sections or else from the overview picture or black, with grass
 * on top, and then passed to rectman_addobj. ground_draw_rect looks up the fog of a rectangle and
 * copies it plain, grey, black or through a mask. A map starts with ground_initbefore, then
 * ground_gbi_load if it has sections, then ground_initmap, which drops old sections when none were
 * asked for.
 */
#include "drawing/u_ground.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "drawing/u_fogtri.h"
#include "foundation/exception.h"
#include "foundation/pdebug.h"
#include "foundation/ucolutils.h"
#include "foundation/urandom.h"
#include "pictures/u_copy.h"
#include "pictures/u_drawdat.h"
#include "pictures/u_drawutils.h"
#include "pictures/u_groundanim.h"
#include "pictures/u_grsec.h"
#include "pictures/u_pic2.h"
#include "pictures/u_rectman.h"
#include "pictures/ugr.h"
#include "pictures/upalreg.h"
#include "world/udatstr_globals.h"
#include "simulation/gameengine.h"
#include "world/ugameinit.h"

namespace drawing {

player ground_layer = nullptr;
player256 image256 = nullptr;
bool ground_image_mode = false;
bool ground_layer_dummy_bitmap = false;
std::string grsec_loaded_name;
bool grsec_try_to_load = false;
bool snih_enabled = false;
// Scratch space for one mixed piece: copy_piece fills it and the copy right after reads it, so its
// contents last only until the next mixed piece.
tfogmask fogmask;

namespace {

constexpr const char* kModule = "U_Ground";
constexpr std::uint16_t kGroundZ = 32;

using pictures::croptorect;
using pictures::rect_over_rect;

TRect to_view(const TRect& r) {
  TRect v;
  pictures::translate_tomvr(r, v);
  return v;
}

TRect view_rect() { return world::mvr2rect(); }

// Odd sides move outwards, so that no dirty pixel is left unpainted.
void widen_to_even(TRect& r) {
  // The low bit is 1 for negative odd numbers too, so -3 moves out to -4. {5, 8, 9, 12} becomes
  // {4, 8, 10, 12}.
  r.Left -= r.Left & 1;
  r.Top -= r.Top & 1;
  r.Right += r.Right & 1;
  r.Bottom += r.Bottom & 1;
}

void free_image256() { pictures::kill_layer256(image256); }

// The layer clipped to v (view coordinates) for one painting step.
struct Clip {
  // The clip lives as long as the scope, so that an early exit cannot leave the layer clipped.
  // Copies are barred because the destructor of a copy would remove the clip a second time.
  explicit Clip(const TRect& v) { pictures::set_new_cliper_r(ground_layer, v); }
  ~Clip() { pictures::layer_kill_old_cliper(ground_layer); }
  Clip(const Clip&) = delete;
  Clip& operator=(const Clip&) = delete;
};

// Section path: r even, sane and inside the view (map coordinates).
void paint_section_rect(const TRect& r) {
  ZARN_ASSERT(!pictures::crazyrect(r) && pictures::is_evenrect(r) && pictures::rect_in_mvr(r), kModule);
  const TRect v = to_view(r);
  // Runs before the clip is set, so it relies on r being inside the view already. The clip is
  // there for the grass, whose pictures can reach over the edge of r.
  pictures::grsec_draw_rect2(ground_layer, v);
  Clip clip(v);
  draw_miniobj(r);
}

// Fallback path: the overview picture or black, depth 32, then grass.
void paint_fallback_rect(TRect r) {
  pictures::croptomvr(r);
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  const TRect v = to_view(r);
  Clip clip(v);
  if (!pictures::vypnout_teren && ground_image_mode && image256 != nullptr && image256->pal != nullptr)
    pictures::paste_layer2562layer_clipxy(world::mvr.x + 56, world::mvr.y + 96, image256, image256->pal->data(),
                                          ground_layer);
  else
    pictures::clear_layer(ground_layer, 0);
  // Must come before the grass, as a reset after draw_miniobj would wipe any depth the grass had
  // written.
  pictures::clear_layer_zbuffer(ground_layer, kGroundZ);
  draw_miniobj(r);
}

void draw_animground() {
  const TRect view = view_rect();
  for (pictures::tanimground* a : pictures::animground) {
    if (a == nullptr || a->frames <= 0) continue;
    // A frame lasts 7 ticks: with 4 frames, tick 20 gives 20 / 7 % 4 = 2 and tick 30 gives 0
    // again. Animations out of view are kept current too.
    a->frame = (simulation::tick / 7) % a->frames;
    a->rect = {a->base_x, a->base_y, a->base_x + a->base_dx, a->base_y + a->base_dy};
    if (!rect_over_rect(a->rect, view) || !pictures::grsec_ready()) continue;
    TRect r = a->rect;
    croptorect(r, view);
    const pictures::tanimgrounditem& item = a->items[std::size_t(a->frame)];
    {
      Clip clip(to_view(r));
      // The source position that falls on the view's origin. A view at x 100 and an animation at x
      // 130 give -30, so the picture's first column lands at view x 30.
      const std::int32_t sx = world::mvr.x - a->rect.Left, sy = world::mvr.y - a->rect.Top;
      if (item.src_image != nullptr)
        pictures::paste_layer2layer_clipxy(sx, sy, item.src_image, ground_layer);
      else if (item.src_image256 != nullptr && pictures::grsec_pal != nullptr)
        pictures::paste_layer2562layer_clipxy(sx, sy, item.src_image256, pictures::grsec_pal->data(), ground_layer);
      draw_miniobj(r);
    }
    pictures::rectman_addobj(r);
  }
}

// Rounds halves to even, as the rest of the drawing does.
std::int32_t round_even(double v) { return std::int32_t(std::nearbyint(v)); }

struct Vertex {
  std::int32_t x = 0, y = 0;
  double light = 0;
};

// A point of edge p..q at row y: x and light linear and rounded.
void edge_at(const Vertex& p, const Vertex& q, std::int32_t y, std::int32_t& x, double& light) {
  if (q.y == p.y) {
    x = p.x;
    light = p.light;
    return;
  }
  // From (10, 0) with light 0 to (20, 4) with light 8, row 1 has t = 0.25, so x is 12.5, rounded
  // to the even 12, and light is 2.
  const double t = double(y - p.y) / double(q.y - p.y);
  x = round_even(p.x + (q.x - p.x) * t);
  light = round_even(p.light + (q.light - p.light) * t);
}

void fill_triangle(Vertex v1, Vertex v2, Vertex v3, std::int32_t terrain) {
  if (v1.y > v2.y) std::swap(v1, v2);
  if (v2.y > v3.y) std::swap(v2, v3);
  if (v1.y > v2.y) std::swap(v1, v2);
  // Each terrain has 16 palette entries in a row, laid out by ground_create_image256: terrain 3
  // starts at 32. The clamp keeps base + step within 255.
  const std::int32_t base = 16 * (std::clamp(terrain, 1, 16) - 1);
  for (std::int32_t y = std::max(v1.y, 0); y <= v3.y && y < image256->dy; ++y) {
    std::int32_t xa = 0, xb = 0;
    double la = 0, lb = 0;
    edge_at(v1, v3, y, xa, la);
    // On the middle corner's own row the corner itself is the end point, so a level edge to or
    // from v2 is not interpolated.
    if (y == v2.y) {
      xb = v2.x;
      lb = v2.light;
    } else if (y < v2.y) {
      edge_at(v1, v2, y, xb, lb);
    } else {
      edge_at(v2, v3, y, xb, lb);
    }
    if (xa > xb) {
      std::swap(xa, xb);
      std::swap(la, lb);
    }
    std::uint8_t* row = image256->surface + std::size_t(y) * std::size_t(image256->pitch);
    for (std::int32_t x = std::max(xa, 0); x <= xb && x < image256->dx; ++x) {
      double light = xb == xa ? la : la + (lb - la) * double(x - xa) / double(xb - xa);
      light += foundation::rand_edit(600) / 100.0;
      light -= foundation::rand_edit(600) / 100.0;
      // Before the noise, light 0 gives step 8 and light 24 gives 12; light 60 would give 18 and
      // is cut to 15, so that a pixel stays among its terrain's colours.
      const std::int32_t step = std::clamp(round_even(light / 6) + 8, 0, 15);
      row[x] = std::uint8_t(base + step);
    }
  }
}

}  // namespace

void ground_init() {
  grsec_loaded_name.clear();
  pictures::grsec_init();
  fn_init();
  ZARN_ASSERT(ground_layer == nullptr, kModule);
  ground_resize();
  fogmask = {};
}

void ground_close() {
  free_image256();
  pictures::kill_layer(ground_layer);
  pictures::grsec_close();
  fogmask = {};
}

void ground_initbefore() {
  pictures::animground_kill_all();
  grsec_try_to_load = false;
}

void ground_gbi_load(std::string_view name) {
  // Set before the names are compared, so that a map asking for the sections already loaded keeps
  // them in ground_initmap.
  grsec_try_to_load = true;
  if (name == grsec_loaded_name) return;
  pictures::grsec_close();
  grsec_loaded_name = std::string(name);
  if (!pictures::grsec_load(name))
    foundation::DebugLog(foundation::LOG_GRERROR,
                         "Ground sections " + std::string(name) + " not loaded: the map is drawn without them");
}

void ground_initmap() {
  // With no ground_gbi_load since ground_initbefore, the sections of an earlier map must go.
  // Clearing the name as well makes a later request for them load again instead of returning
  // early.
  if (!grsec_try_to_load) {
    pictures::grsec_close();
    grsec_loaded_name.clear();
  }
  fn_countit();
  if (ground_layer == nullptr) return;
  pictures::layer_kill_old_cliper(ground_layer);
  pictures::clear_layer(ground_layer, 0);
  pictures::clear_layer_zbuffer(ground_layer, kGroundZ);
}

void ground_closemap() {
  free_image256();
  ground_layer_dummy_bitmap = false;
  fn_close();
  pictures::animground_kill_all();
}

void ground_resize() {
  pictures::kill_layer(ground_layer);
  ground_layer = pictures::create_zlayer(std::max<std::int32_t>(world::mvr.idx, 1),
                                         std::max<std::int32_t>(world::mvr.idy, 1), "ground");
  ground_layer->float_begin = true;  // a scroll moves the origin, not the pixels
  pictures::clear_layer_zbuffer(ground_layer, kGroundZ);
}

void ground_prepare() {
  if (ground_layer == nullptr) return;
  const bool sections = pictures::grsec_ready();
  std::int32_t sx = 0, sy = 0;
  // The scroll comes before the painting: it shifts what the layer already holds to the new view,
  // and would shift freshly painted rectangles to the wrong place if it came after them.
  if (pictures::rectman_getscroll(sx, sy)) {
    if (sections) ZARN_ASSERT((sx & 1) == 0 && (sy & 1) == 0, kModule);
    pictures::layer_scroll(ground_layer, sx, sy);
  }
  const TRect view = view_rect();
  pictures::rectman_optground(view);
  // With an even view, cropping keeps a widened rectangle even, as paint_section_rect demands: a
  // left side of 99 is widened to 98 and then cropped to 100 in a view that starts there.
  if (sections) ZARN_ASSERT(pictures::is_evenrect(view), kModule);
  TRect r;
  while (pictures::rectman_getground(r)) {
    if (sections) widen_to_even(r);
    if (!rect_over_rect(r, view)) continue;
    if (sections) {
      croptorect(r, view);
      paint_section_rect(r);
    } else {
      paint_fallback_rect(r);
      croptorect(r, view);
    }
    pictures::rectman_addobj(r);
  }
  // Comes last, because the painting above would cover the frames with still ground.
  if (sections && pictures::EngineOptions.GroundAnimations) draw_animground();
}

void ground_repaint() { pictures::rectman_addground(view_rect()); }

void ground_grass_change(std::int32_t nx, std::int32_t ny) {
  if (!world::valid_node(nx, ny)) {
    ZARN_ASSERT(false, kModule);
    return;
  }
  const std::int32_t x = pictures::node_to_draw_x(nx, ny), y = pictures::node_to_draw_y(nx, ny);
  // Reaches further up than down from the node's draw position. The area is only queued here; the
  // next ground_prepare paints it.
  const TRect r = {x - 15, y - 30, x + 15, y + 10};
  if (pictures::rect_over_mvr(r)) pictures::rectman_addground(r);
}

void draw_miniobj(const TRect& r) {
  if (world::map == nullptr || ground_layer == nullptr) return;
  // The larger rectangle only gathers candidate nodes; the node2rect_fast test below decides which
  // of them touch r itself.
  const TRect grown = {r.Left - 10, r.Top - 50, r.Right + 10, r.Bottom};
  const TRect n = pictures::rect2noderect(grown);
  const TRect clip = to_view(r);
  for (std::int32_t tx = n.Left; tx < n.Right; ++tx) {
    const std::int32_t top = n.Top + (tx - n.Left) / 2;
    for (std::int32_t ty = top; ty < top + (n.Bottom - n.Top); ++ty) {
      if (!world::valid_node(tx, ty) || (world::nodes[ty][tx].ftrava1 & 15) == 0) continue;  // no grass
      if (!rect_over_rect(pictures::node2rect_fast(std::int16_t(tx), std::int16_t(ty)), r)) continue;
      std::int32_t x = 0, y = 0;
      pictures::node2draw_xy(tx, ty, x, y);
      draw_trava(world::nodes[ty][tx], x - world::mvr.x, y - world::mvr.y, clip);
    }
  }
}

void draw_trava(const world::tnode& node, std::int32_t x, std::int32_t y, const TRect& clip) {
  const std::int32_t height = node.ftrava1 & 15;
  if (pictures::vypnout_miniobj || height == 0) return;
  // The low four bits of ftrava1 are the height, the bits above them the kind less one: 0x35 means
  // height 5, kind 4. A druhtravy other than 0 replaces the node's own kind.
  std::int32_t kind = pictures::druhtravy != 0 ? pictures::druhtravy : (node.ftrava1 >> 4) + 1;
  if (kind < 1 || kind > 16) return;
  if (snih_enabled) kind = 1;
  const std::int32_t trample = node.ftrava2 >> 6;
  const std::int32_t shade = std::clamp(node.odstin + 4, 1, 7);
  const std::int32_t light = std::clamp(node.svetlost + 4 - (trample < 2 ? 1 : 0), 1, 7);
  std::int32_t type = node.fobjektek / 2;
  if (type < 1 || type > world::ngrasstypes) type = 1;
  if (type > 10) return;
  const pictures::TGrassStep step = pictures::tabseslaputravy[std::size_t(3 - trample)][std::size_t(height - 1)];
  if (step.a != 1 && step.a != 2) return;
  const std::int32_t count = world::defgrass.types[type].count[step.a];
  // Tested before the modulo, which would otherwise divide by zero. Kind 5 with a count of 3 takes
  // variant (5 - 1) % 3 = 1.
  if (count == 0) return;
  const std::int32_t variant = (kind - 1) % count;
  const pictures::PSet set = pictures::pg_grass[type][step.a][variant];
  if (set == nullptr) return;
  const pictures::TPic* pic = set->GetPic(step.b);
  if (pic == nullptr || !rect_over_rect(pic->get_rect(x, y), clip)) return;
  pic->draw_picz_fastgrass(ground_layer, x, y, pictures::pp_grass[type][step.a][variant][shade][light], kGroundZ);
}

namespace {

std::uint8_t fog_bits_of(const TRect& r) { return world::druh_fogu != 0 ? 1 : sectors_get_rect_type(r); }

// A single bit means one fog state for the whole rectangle: 1 plain, 2 grey, 4 black. Any other
// value, such as 3, is copied through a mask.
bool uniform(std::uint8_t bits) { return bits == 1 || bits == 2 || bits == 4; }

// One piece in map coordinates.
void copy_piece(const TRect& r, std::uint8_t bits, player dest) {
  const std::uint8_t* mask = nullptr;
  if (!uniform(bits)) {
    sectors_createrectmask(r, fogmask);
    mask = fogmask.data.data();
  }
  ground_copy_piece(to_view(r), bits, dest, mask);
}

}  // namespace

void ground_draw_rect(const TRect& rect, player dest) {
  if (ground_layer == nullptr || dest == nullptr) return;
  TRect r = rect;
  pictures::croptomvr(r);
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  const std::uint8_t bits = fog_bits_of(r);
  // A mixed rectangle over 150 both ways is cut once into four, since a part may turn out uniform
  // and then needs no mask. 400 x 300 is cut, 400 x 150 is not.
  if (uniform(bits) || r.Right - r.Left <= 150 || r.Bottom - r.Top <= 150) {
    copy_piece(r, bits, dest);
    return;
  }
  for (std::int32_t q = 0; q < 4; ++q) {
    TRect part;
    pictures::split_rect4(r, q, part);
    if (part.Right > part.Left && part.Bottom > part.Top) copy_piece(part, fog_bits_of(part), dest);
  }
}

void ground_copy_piece(const TRect& r, std::uint8_t bits, player dest, const std::uint8_t* mask) {
  using namespace pictures;
  switch (bits) {
    case 1:
      paste_layer2layer_rect2(r, ground_layer, r, dest, clm_free | clm_zbuffer, 0, nullptr);
      break;
    case 2:
      paste_layer2layer_rect2(r, ground_layer, r, dest, clm_gray | clm_zbuffer, 0, nullptr);
      break;
    case 4:
      // Black hides the ground's colours, but its depth is still copied, so that dest holds the
      // ground's depth here as it does in the other cases.
      clear_layer_rect(r, dest, 0);
      paste_layer2layer_rect2(r, ground_layer, r, dest, clm_zbuffer, 0, nullptr);
      break;
    default:
      paste_layer2layer_rect2(r, ground_layer, r, dest, clm_mask | clm_zbuffer, 0, mask);
  }
}

void ground_create_image256() {
  free_image256();
  if (world::map == nullptr) return;
  const TRect& m = world::map->maprect;
  image256 = pictures::create_layer256(m.Right - m.Left, m.Bottom - m.Top, "ground create image256");
  auto* pal = new world::tpal{};
  for (std::int32_t t = 0; t < 16; ++t) {
    const foundation::TColor32 c = world::defgrounds.grounds[t + 1].dummy_color;
    const std::int32_t r = c & 255, g = (c >> 8) & 255, b = (c >> 16) & 255;
    // Step 10 is the terrain's own colour, and step 15 is one and a half times as bright, cut at
    // 255: a red of 200 gives 160 at step 8 and 255 at step 15.
    for (std::int32_t s = 0; s < 16; ++s)
      (*pal)[std::size_t(16 * t + s)] =
          foundation::rgb_to_hicolor(std::min(r * s / 10, 255), std::min(g * s / 10, 255), std::min(b * s / 10, 255));
  }
  for (std::int32_t y = world::map->hminy; y <= world::map->hmaxy; ++y)
    for (std::int32_t x = world::map->hminx[std::size_t(y)]; x <= world::map->hmaxx[std::size_t(y)]; ++x) {
      if (!world::valid_hex(x, y)) continue;
      std::int32_t cx = 0, cy = 0;
      world::hex_to_node(x, y, cx, cy);
      std::array<Vertex, 7> v;
      for (std::size_t d = 0; d < 7; ++d) {
        const std::int32_t nx = cx + world::dxn[d], ny = cy + world::dyn[d];
        v[d].x = pictures::node_to_draw_x(nx, ny) - m.Left;
        v[d].y = pictures::node_to_draw_y(nx, ny) - m.Top;
        v[d].light = world::valid_node(nx, ny) ? world::nodes[ny][nx].svetlost2 : 0;
      }
      const std::int32_t terrain = world::hexes[y][x].teren.get();
      // Six triangles fan out round the centre v[6], and the % 6 joins the last outer node back to
      // the first.
      for (std::size_t i = 0; i < 6; ++i) fill_triangle(v[i], v[(i + 1) % 6], v[6], terrain);
    }
  pictures::prepare_fogpal(pal);
  pictures::registry_palette(pal, 1, 0, "Terrain", 0);
  image256->pal = pal;
  ground_image_mode = true;
}

void ground_set_image_mode(bool mode) {
  if (mode && image256 == nullptr) {
    ground_layer_dummy_bitmap = true;
    ground_create_image256();
    // ground_create_image256 has already switched the mode on when there is a map, so the
    // comparison at the end sees no change and the repaint must be asked for here.
    ground_repaint();
  } else if (mode && ground_layer_dummy_bitmap) {
    // A picture first made by this function is built anew on each further call with true, so it
    // takes in changes to the map.
    ground_create_image256();
    ground_repaint();
  }
  if (mode != ground_image_mode) {
    ground_image_mode = mode;
    ground_repaint();
  }
}

bool ground_need_render() { return !pictures::grsec_ready(); }

bool ground_get_water_xy(std::int32_t x, std::int32_t y) { return pictures::grsec_get_water_xy(x, y) != 0; }

}  // namespace drawing
