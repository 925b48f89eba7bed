// The overlay layer: what lies over the map picture for one frame, and the
// selection animations that mark where an order goes.
//
// Every item goes through one layer backup (pictures::TRegBack) attached to
// the object layer: anim_prepare adds this frame's items, saves the pixels
// under them and paints them; anim_undo, at the start of the next frame,
// puts the saved pixels back, so the object layer never keeps an overlay
// pixel.  A frame holds at most 2000 items; further ones are dropped.
//
// Selection animations run in 100 slots (1..100, `nasel` the highest in
// use) and advance with real time, one phase per 30 ms, so they move while
// the game is paused.  Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "pictures/u_layer.h"
#include "pictures/u_pic2.h"
#include "pictures/u_rp.h"

namespace world {
class TKQUnit;
}

namespace drawing {

// One selection animation.
struct tasel {
  bool platny = false;  // in use
  std::int32_t startx = 0, starty = 0;  // map pixels
  std::int32_t cilx = 0, cily = 0;      // map pixels
  world::TKQUnit* cilobj = nullptr;     // cleared once the target is taken
  std::int32_t barva = 0;               // kind 1..3
  std::int32_t pocfazi = 0;             // pictures of the kind
  std::int32_t cfaze = 0;               // current phase
};
inline constexpr std::int32_t kMaxSelAnims = 100;
extern std::array<tasel, kMaxSelAnims + 1> asel;  // slot 0 unused
extern std::int32_t nasel;

// The overlay store; nullptr outside anim_init .. anim_close.
pictures::TRegBack* overlay_store();

// ---- Life cycle and frame ----

void anim_init();
void anim_close();
// Before a map loads: the effects' tables emptied.
void anim_initbefore();
// At mission start, with the map in place.
void anim_initmap();
// Once per game tick: the effects advance.
void anim_tick();
// A resize empties the store: its saved pixels no longer fit the layer.
void anim_resize();
// Puts back the pixels under last frame's overlay.
void anim_undo();
// Draws this frame's overlay over `layer` (the object layer).
void anim_prepare(pictures::player layer);

// What the layers above add last each frame (the cursor and the selection
// rectangle of the interface); drawn after the units' frames.
using TOverlayPass = std::function<void()>;
void anim_set_top_pass(TOverlayPass pass);

// ---- Overlay items (view coordinates) ----

void draw_backup_pic(std::int32_t x, std::int32_t y, const pictures::TPicSet* set, const pictures::tpal* pal,
                     std::int32_t n);
void draw_backup_picz(std::int32_t x, std::int32_t y, std::int32_t z, const pictures::tpal* pal, std::int32_t n,
                      const pictures::TPicSet* set);
void draw_backup_pic_tr(std::int32_t x, std::int32_t y, const pictures::TPicSet* set, std::int32_t n);
void draw_backup_pich(std::int32_t x, std::int32_t y, const pictures::TPicSet* set, const pictures::tpal* pal,
                      std::int32_t n);
void draw_backup_line(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint16_t color);
void draw_backup_text(std::int32_t x, std::int32_t y, std::uint16_t color, std::u16string_view text);
// Flowing-water wave j (drawing/u_grwater.h); nothing when it covers nothing.
void draw_backup_wave(std::int32_t j);

// ---- Selection animations ----

void animsel_init();
void animsel_close();
// Starts an order marker of `kind` (1 move, 2 attack or action on a place,
// 3 action on a unit) from the map point (sx, sy) to the unit's draw
// position, or to the centre of hex (hx, hy) when no unit is given;
// nothing off the map or with all 100 slots busy.
void animsel_add(std::int32_t sx, std::int32_t sy, std::int32_t hx, std::int32_t kind, world::TKQUnit* unit,
                 std::int32_t hy);
// One 30 ms step: phases advance, finished slots are freed.
void animsel_tick();
// Where slot `a` is drawn at its phase p > 0: start + (target - start) p / pocfazi, rounded.
void animsel_position(const tasel& a, std::int32_t& x, std::int32_t& y);

// ---- Special places ----

// The icon of a special place of type `typ` at game tick `tick`: its set,
// frame and how far above the hex centre it stands; false (after the
// assertion) for a type outside the table.
struct TSpecIcon {
  const pictures::TPicSet* set = nullptr;
  std::int32_t pid = 0;
  std::int32_t up = 0;
};
bool spec_icon(std::int32_t typ, std::int32_t tick, TSpecIcon& icon);
// The special places seen by the viewing side (all with the fog off).
void animspec_draw();

// ---- Waypoint flags ----

// The extra paths (entries mvlajecek + 1 .. nvlajecek, from a black pen at
// (0, 0)), then the main path (entries 1 .. mvlajecek, a white pen from
// the unit of entry 0).  x -2 / -3 moves the pen to unit y in green / grey
// and skips the path while that unit is gone; x -1 is a flag on unit y's
// hex, anything else a flag on hex (x, y), joined by a line from the pen.
void animdraw_vlajecky();

// ---- Map areas ----

// The symbol of each shown area (display slot 1..10 with a symbol picture,
// world::area_mmap_colors) on every hex of its mask, or with the slot's
// border flag only on hexes next to a map hex outside it; frame game tick
// div 4.  Areas whose rectangle misses the view are skipped.
void animdraw_areas();

// ---- Building placement preview ----

// The placement set of building type `druh` with its palette prepared for
// placing (red colours, green ones in entries 256..511), loaded on first
// use from pictures::building_place_name; the plain building (pg_bud,
// pp_bud) when it cannot be loaded.
struct TPlaceSet {
  const pictures::TPicSet* set = nullptr;
  const pictures::tpal* pal = nullptr;
};
TPlaceSet place_set(std::int32_t druh);
// The preview the selection keeps in pictures/u_drawdat.h (rumun_*): the
// building (and the two side parts of a three-part one) half-transparent
// at the pointer's hex, green where it fits, red where not; its entrances,
// and for a workshop the exit area and the extension places, green where
// free.  Nothing while rumun_zobr is 0 or the hex is off the map.
void animbuild_draw();

// ---- Floating text ----

// Letters drawn at map pixel (textik_x, textik_y) for textik_del frames.
extern std::string textik;
extern std::int32_t textik_x, textik_y, textik_del;
// The picture of misc\textiky for a letter: L 1, D 2, R 3, s 4, c 5, a 6,
// 0 for any other.
std::int32_t textik_picture(char c);
// One frame: the letters from the last up, 10 pixels apart (an unknown
// letter repeats the picture below it), then the text moves one pixel
// right and two up.  Nothing once textik_del is 0.
void draw_textiky();

// ---- Texts ----

// The Lua call that shows the 15 message lines ("^" becomes "#C").
std::string animtext_r_text();
// Sends it to the interface's Lua host (every frame, changed or not).
void animtext_r_draw();

}  // namespace drawing
