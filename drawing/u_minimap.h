// The minimap (module UMiniMap32): a small 32-bit picture of the whole hex
// map for the interface.
//
// The picture is drawn for one side, the local player's `ktery_hrac` seen
// through the fog of `ktery_fog` (no fog at all when `druh_fogu` is not 0):
// terrain shaded by slope, grass and script areas, the units and crates the
// side may see, an attack flash on its own units, and the overlay passes of
// drawing/u_minimap_overlays.h (remembered fog objects, deposits, detected
// units, animated circles).
//
// Buffer.  `LayerMinimap32` is 256 pixels wide and 200 rows high, one
// 32-bit pixel each, rows 256 pixels apart.  A pixel reads red, green,
// blue, alpha in memory (a colour value with red in the low byte and the
// top byte forced to 0xFF): an RGBA texture.  0 marks a pixel never drawn.
// `actrect32` grows round every pixel written while the size is not locked;
// the screen copy `MiniMap32` is its width by height block at pixel (0, 0).
//
// Scale.  `minimap_scale` = min(800 div map width, 800 div map rows),
// held in 1..8, picks how hexes become pixels (s = x - (y + 1) div 2 is the
// column with the rows' half-hex shift undone, d = x - hminx[y]):
//
//   1, 2   half size: hex (s, y) with s and y even at (s/2, y/2)
//   3      three quarters: hexes with s mod 4 and y mod 4 not 0 at
//          (s - s/4, y - y/4)
//   4, 5   one pixel a hex at (s, y)
//   6, 7   one and a half: blocks of 1 to 3 pixels, 6 pixels per 4 hexes
//          across, 3 rows per 2 hex rows
//   8      two pixels a hex: 2 x 2 blocks, odd rows shifted by one pixel
//
// A hex showing a unit is always drawn, even where its scale skips it.
//
// Pacing.  The terrain colours (cached per hex in `HexColor32`) are worked
// out again at most every 250 ms, a full redraw happens at most every
// 500 ms unless forced, and the overlay circles redraw only the hexes under
// them.  Times come from the game time source (foundation/timesource.h).
//
// Coordinates.  Map pixels (`maprect`) and minimap pixels (`actrect32`)
// convert linearly, rounded to nearest with halves to even; an empty
// rectangle on either side gives the other side's origin and never
// divides.  Main thread only; the drawing reads the game state and writes
// only `HexColor32` and the units' `UnitDetected` marks, which no game
// logic reads.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace drawing {

namespace u_minimap {

inline constexpr std::int32_t kLayerW = 256, kLayerH = 200;

// A colour value: red in the low byte, then green, then blue.
constexpr std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | (g << 8) | (b << 16); }

inline constexpr std::uint32_t BioColor = rgb(255, 0, 0);
inline constexpr std::uint32_t VevColor = rgb(68, 232, 68);
inline constexpr std::uint32_t OilColor = rgb(34, 34, 34);
inline constexpr std::uint32_t CrateColor = rgb(184, 224, 232);
inline constexpr std::uint32_t ArtefactColor = rgb(255, 255, 255);
inline constexpr std::uint32_t CrateMaterializationColor1 = rgb(128, 128, 0);
inline constexpr std::uint32_t CrateMaterializationColor2 = rgb(255, 255, 0);
inline constexpr std::uint32_t CratePredictionColor = rgb(255, 0, 255);
inline constexpr std::uint32_t HumanPredictionColor = rgb(0, 128, 0);
inline constexpr std::uint32_t VeverovoExplosionColor = rgb(0, 128, 0);
inline constexpr std::uint32_t AttackFlashColor = rgb(255, 0, 0);
inline constexpr std::uint32_t EnvironmentColor1 = rgb(0, 56, 16);    // trees and their neighbours
inline constexpr std::uint32_t EnvironmentColor2 = rgb(128, 128, 128);  // other obstacles

// Brightness in percent by slope direction 0..5.
inline constexpr std::array<std::int32_t, 6> smer_koef = {160, 130, 80, 60, 80, 130};

// Bounding box of the pixels written; Right and Bottom are the last pixel
// column and row, so the picture is Right - Left by Bottom - Top.
struct TMiniRect {
  std::int32_t Left = 1000, Top = 1000, Right = -1000, Bottom = -1000;
};

extern std::vector<std::uint32_t> LayerMinimap32;  // empty until init_minimap32
extern TMiniRect actrect32;
// The screen copy and the width and height it holds (-1 before the first).
extern std::vector<std::uint32_t> MiniMap32;
extern std::int32_t MiniMap32LW, MiniMap32LH;
extern bool Minimap_Refreshed;  // the screen copy was renewed; the game screen clears it
extern bool MinimapForceDraw;   // asks the draw driver for a forced redraw
extern std::int32_t minimap_scale, minimap_x0, minimap_y0;
extern std::int32_t map_dx, map_dy;  // width of the first map row, map rows
extern bool MinimapDrawEven;         // toggled at each full redraw: the attack flash
extern bool LockMinimapSize;         // pixels outside actrect32 dropped, actrect32 kept
// Milliseconds of the last full redraw and of the last terrain colours.
extern std::int64_t LastDrawMinimap, LastPrepareMinimap;
extern std::int32_t LastRefreshTick;  // game tick of the last refresh
extern std::array<std::uint32_t, 9> SideColor;

// Pointer input of the map view at a view point with a shift state (bit 3
// left, 4 right, 5 middle button): the front end installs the game's mouse
// hook here for clicks that give a map command.
extern void (*MinimapGameMouse)(std::uint32_t shift, std::int32_t x, std::int32_t y);

}  // namespace u_minimap

// ---- Life cycle ----

// The buffer allocated and cleared, colours set; the first draw refreshes.
void init_minimap32();
void close_minimap32();
// A full rebuild for a new map or shown side.
void reset_minimap32();
// The next frame redraws in full when a redraw is asked for (MinimapForceDraw).
void minimap_force_redraw();

// ---- Per frame ----

// Redraws what is due; true when the screen copy was renewed.
bool draw_minimap32(bool force);
// Terrain and units again: the whole map (r = 0) or the hexes round
// (x0, y0) within r hexes; then the fog-object and detection passes.
void RefreshMinimap(std::int32_t x0, std::int32_t y0, std::int32_t r);

// ---- Conversions and clicks ----

void map_to_minimap(std::int32_t X, std::int32_t Y, std::int32_t& OX, std::int32_t& OY);
void Minimap_to_map(std::int32_t X, std::int32_t Y, std::int32_t& OX, std::int32_t& OY);
// A click at minimap pixel (X, Y): the left button moves the view there,
// another gives the map view that click; `shift` is the click's state.
void click_minimap32(std::int32_t X, std::int32_t Y, bool LeftButton, std::uint32_t Shift);

// ---- Pixels ----

void PrepareMinimapTerain();
// The colour the minimap shows for a hex; `shown` tells whether a unit is.
std::uint32_t get_hex_color(std::int32_t x, std::int32_t y, bool& shown);
void set_pixel(std::int32_t px, std::int32_t py, std::uint32_t colour);
// Draws a hex by the scale; colour 0 takes the hex's own.
void set_minimap_pixel(std::int32_t x, std::int32_t y, std::uint32_t colour);
// The one reference pixel of a hex; outputs untouched for a bad scale.
void Hex_to_minimap_pixel(std::int32_t x, std::int32_t y, std::int32_t& px, std::int32_t& py);
// Pixel rows per ten hex rows at the current scale.
std::int32_t minimap_rows_per_ten();
void UpdateMinimapData();
std::uint32_t mix2rgb(std::uint32_t a, std::uint32_t b);
std::int32_t ByteClamp(std::int32_t v);

}  // namespace drawing
