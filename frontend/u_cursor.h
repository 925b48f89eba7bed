// The cursor choice and picture (modules U_Sel and PCursors).
//
// ProcessCursor, after each game tick and drawn frame, works out what a
// click would do now and shows it as a cursor picture set and colour:
//
//   sets 1..30     a command waits for its target (3 move, 2 attack, 7 build ...)
//   sets 52..84    the default action of a click in the normal state
//                  (53 move, 52 attack, 84 ground the unit cannot enter ...)
//   85             the busy clock
//   colours        1 none or refused, 2 friend, 3 enemy, 4 neutral or crate
//
// mouse_draw picks the picture of the set once a frame (animated: 2, 2, 3,
// 4, 5, 6 at 160 ms each) and SetMouseCursor paints it into the 64 x 64
// cursor layer and uploads it as blue-green-red-alpha bytes, a pixel of
// value 0 transparent, only when the set, colour or picture changed.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "frontend/selection_seam.h"
#include "frontend/u_sel_orders.h"
#include "pictures/u_layer.h"

namespace render {
class TOGL_Texture;
}

namespace frontend {

extern std::int32_t cur_set, cur_color, cur_type;
extern bool cur_anim;

// The cursor texture (set by the main window; none: nothing uploaded) and
// the upload buffer of the last picture.
inline constexpr std::int32_t kCursorSize = 64;
extern render::TOGL_Texture* MouseSurf;
extern std::array<std::uint8_t, kCursorSize * kCursorSize * 4> MouseSource;
// The triple drawn last (-1 at start) and the number of uploads.
extern std::int32_t LastSet, LastCol, LastType;
extern std::int32_t MouseUploads;

// The screen positions (map pixels) of the formation's entries 1..100 as
// last shown, and the entries shown.
inline constexpr std::int32_t kFormationShown = 100;
extern std::array<std::int32_t, kFormationShown + 1> form_x, form_y;
extern std::int32_t form_n;
// The formation's places around the pointer's hex: entry i at the
// pointer plus 28 dx - 14 dy, 18 dy, raised by 3 x the height of its hex
// (0 off the map) against the first entry's.  An empty formation returns
// the cursor to normal.
void draw_formation(const std::vector<TFormationEntry>& formation);

// The picture number of an animated cursor `ms` milliseconds after start.
std::int32_t mouse_draw_get_cur_type(std::uint64_t ms, bool animated);
// Per frame: the picture of the chosen set at wall-clock `now_ms` becomes
// the cursor (an empty one while the interface is hidden).
void mouse_draw(std::uint64_t now_ms);
void SetMouseCursor(std::int32_t set, std::int32_t colour, std::int32_t picture);
// The default arrow.
void ResetCursor();
// 4096 16-bit pixels to the upload buffer; `flip` reverses the rows.
void UpdateMouseTexture(const pictures::tlayer& layer, bool flip);
void FlipMouseData();

}  // namespace frontend
