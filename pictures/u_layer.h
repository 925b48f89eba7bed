// Drawing layers: the memory surfaces of 16-bit pixels that all software
// drawing of the client goes into.
//
// A layer (tlayer) is dy stored lines of `pitch` bytes, the width rounded
// up to an even number of pixels; stored pixel (c, l) is the word at
// surface + l * pitch + 2 c.  A layer made with a z-buffer keeps a plane of
// 16-bit depth values directly after its colour plane, in the same block:
// a pixel's z word lies zpitch (= dy * pitch) bytes after its colour word.
//
// Logical pixel (i, j) lies at stored column (x + i) mod dx, line
// (y + j) mod dy: the fills, the copies and the scroll split runs that
// cross the right edge and step lines modulo dy.  Layers keep their origin
// at (0, 0), wrapping where a clip rectangle or a source offset reaches
// past an edge, except a floating one (the ground layer), which scrolls by
// moving its origin; the operations that cannot work on one refuse it.
//
// The clip rectangle is in logical coordinates, right and bottom excluded;
// callers set it before a group of drawing calls and reset it afterwards.
// Errors are ELayerException (foundation/u_exceptions.h), raised before
// anything changes.  Layers belong to the main thread; every live layer is
// listed in llog ("layer") or llog256 ("layer256") for the leak dump.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "foundation/u_prmem.h"
#include "world/u_map.h"
#include "world/udatstr_pictures.h"

namespace pictures {

using world::TRect;
using world::tpal;

struct tlayer {
  std::int32_t dx = 0, dy = 0;  // size
  std::int32_t x = 0, y = 0;    // origin: the stored column and line of logical (0, 0)
  bool float_begin = false;
  std::int32_t pitch = 0;   // bytes per stored line
  std::int32_t zpitch = 0;  // bytes from a colour word to its z word; 0 without z-buffer
  std::uint16_t* surface = nullptr;  // stored line 0 of the colour plane
  TRect clip_;
  tlayer* attach = nullptr;
  bool memdisp = false;  // the layer owns `mem`
  void* mem = nullptr;   // pixel memory from outside
  bool mode565 = false;  // pixel format of the colour plane
  std::int32_t allocated = 0;  // bytes held: record and pixels

  // Stored line l of the colour plane and of the z plane (no checks).
  std::uint16_t* line(std::int32_t l) const { return surface + std::ptrdiff_t(l) * (pitch / 2); }
  std::uint16_t* zline(std::int32_t l) const { return line(l) + zpitch / 2; }
  // Pixels per stored line, padding included.
  std::int32_t words() const { return pitch / 2; }
};
using player = tlayer*;

// One palette index a pixel; no origin, clip or z-buffer.
struct tlayer256 {
  std::int32_t dx = 0, dy = 0;
  std::int32_t pitch = 0;  // the width rounded up to a multiple of 4
  std::uint8_t* surface = nullptr;
  tpal* pal = nullptr;  // a palette of the palette register; its first 256 entries
  std::int32_t allocated = 0;
};
using player256 = tlayer256*;

// A layer's pixels as 32-bit 0x00RRGGBB words for a texture upload.
struct TOGLLayer {
  std::int32_t X = 0, Y = 0;  // the layer's origin
  std::int32_t W = 0;         // pixels per stored line (pitch / 2)
  std::int32_t H = 0;         // lines
  std::uint32_t* Data = nullptr;  // W * H words
  std::int32_t dx = 0;        // the layer's width
  TRect clip;
  bool zlayer = false;  // made from a layer with a z-buffer
};
using POGLLayer = TOGLLayer*;

// A memory window of 16-bit pixels addressed through a line table.
struct twin {
  std::int32_t x = 0, y = 0;
  std::int32_t dx = 0, dy = 0;
  std::uint16_t fdx = 0, fdy = 0;  // the requested size
  std::int32_t pitch = 0;  // common distance in bytes between line starts, or 0
  std::uint16_t** linetable = nullptr;  // dy line starts
};
using pwin = twin*;

// ---- Creation and freeing (the name labels the layer for its creator) ----

player create_blank_layer(std::int32_t dim_x, std::int32_t dim_y, std::string_view name);
player create_layer(std::int32_t dim_x, std::int32_t dim_y, std::string_view name);
player create_zlayer(std::int32_t dim_x, std::int32_t dim_y, std::string_view name);
player256 create_layer256(std::int32_t dim_x, std::int32_t dim_y, std::string_view name);
// The upload copy; create_ogllayer of a layer with a z-buffer is
// create_ogllayerZ, and create_ogllayerZ of one without gives an empty record.
POGLLayer create_ogllayer(const tlayer& layer);
POGLLayer create_ogllayerZ(const tlayer& layer);
// Free and set the variable to nullptr; nullptr does nothing.
void kill_layer(player& layer);
void kill_ogllayer(POGLLayer& layer);
void kill_layer256(player256& layer);

// ---- Clip rectangle ----

void set_new_cliper_r(player layer, const TRect& rect);
void layer_kill_old_cliper(player layer);  // the whole layer
// Clamps the clip to the layer and says whether anything is left of it.
bool layer_cliper_is_valid(player layer);
bool layer_no_clip(const tlayer& layer);  // the clip is the whole layer

// ---- Access (stored coordinates; nullptr or nothing outside the layer) ----

std::uint16_t* layer_getline(player layer, std::int32_t y);  // refuses a floating layer
std::uint16_t* layer_getzline(player layer, std::int32_t y);
void layer_setpixel(player layer, std::int32_t x, std::int32_t y, std::uint16_t c);

// ---- Fills ----

void clear_layer(player layer, std::uint16_t color);  // the clip rectangle
void clear_layer_rect(const TRect& rect, player layer, std::uint16_t color);  // ignores the clip
// The z values of the clip rectangle; with no clip the whole z plane,
// padding included.
void clear_layer_zbuffer(player layer, std::uint16_t zed);

// ---- Whole layers ----

// Moves the contents by (sx, sy) pixels; the lines and columns that get
// nothing keep their pixels (lines) or become 0 (columns).  The horizontal
// shift works in pairs of pixels: callers scroll by even amounts.  A
// floating layer moves its origin instead and writes only those strips;
// its logical pixels come out as a copying scroll leaves them.
void layer_scroll(player layer, std::int32_t sx, std::int32_t sy);
// Every pixel through color2gray_table.
void layer_color2gray(player layer);
// count words in place from 565 to 555.
void cnvmem565_555(std::uint16_t* src, std::int32_t count);

// ---- Memory window ----

pwin create_memwin(std::uint16_t dx, std::uint16_t dy);  // pixels not cleared
std::int32_t pitch_of_win(const twin& win);
void kill_memwin(pwin& win);
extern pwin win;  // the engine's 100 x 100 window, while the engine runs

// ---- Word runs ----

// count 32-bit words, each the 16-bit value twice.
void quick_memfill(void* dest, std::uint16_t value, std::int32_t count);
// count 32-bit words, first to last and last to first.
void copy_mem_f(const void* src, void* dest, std::int32_t count);
void copy_mem_r(const void* src, void* dest, std::int32_t count);

// ---- Live-layer logs ----

class TLlog : public foundation::TObjLog {
 public:
  using TObjLog::TObjLog;

 protected:
  void dump_item(const void* obj) override;
};
extern std::unique_ptr<TLlog> llog;
extern std::unique_ptr<TLlog> llog256;
// Module start (the logs) and end (each log dumped, then freed).
void layers_start();
void layers_end();

}  // namespace pictures
