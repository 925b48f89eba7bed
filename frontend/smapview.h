// The map view's side of the in-game interface scripts: the elements they
// bind for the game screen (the dialogue face and its text, the two film
// strips, the pause label), the map view's position and hex picking, the
// keyboard switch, the screen size, fonts for the scripts and the
// selection history buttons.
//
//   KQ_XICHT_SET(face, text)        the dialogue face and its text label
//   KQ_FILM_SET(a, b)               the two film strips
//   KQ_SETPAUSELABEL(id)            the label shown while the game is paused
//   KQ_FINDHEX(x, y)                -> {FOUND=, X=, Y=}: the hex at map view point (x, y)
//   KQ_SETMVRXY(x, y)               moves the view unless a centring is pending
//   KQ_SEL_UNDOREDO(undo)           the selection history one step back or on
//   KQ_SET_KQ_IGNORE_KEYBOARD(on)   keys reach PANX and the command panel only
//   KQ_DEBUG_RES(w, h)              the screen size, applied to the main window
//   KQ_GETFONT(file, scale)         -> the font's handle as decimal text, "0" for none
//   KQ_SETFONT_SHADER_RANGE(handle, min, max)
//
// A number the element registry does not hold empties its slot; a slot's
// element is looked up again at each use, so a freed element reads as none.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace render {
class TPANX_Element;
class TOGL_Font_Base;
}  // namespace render

namespace frontend {

// Element numbers of the bound slots; -1 for none.
extern std::int32_t PANX_Dialog_Xicht;
extern std::int32_t PANX_Dialog_Xicht_Say;
extern std::array<std::int32_t, 2> PANX_Films;  // film strips 1 and 2
extern std::int32_t PANX_PausedLabel;

// The element of a slot; nullptr when empty or gone.
render::TPANX_Element* SlotElement(std::int32_t id);
// The slots emptied (a new Lua state, whose scripts bind their elements anew).
void ClearMapViewSlots();

// The hex at point (x, y) of the map view element (find_hex at the view's
// position plus the point).
bool FindHexInView(std::int32_t x, std::int32_t y, std::int32_t& hx, std::int32_t& hy);
// Moves the view to map pixel (x, y), normalised, when no centring on a
// hex or unit is pending; false when ignored.
bool SetViewPosition(std::int32_t x, std::int32_t y);

// The handle of a font of the font manager as decimal text, "0" for none,
// and the font a handle names (nullptr for one the manager did not hand out).
std::string FontHandle(const render::TOGL_Font_Base* font);
render::TOGL_Font_Base* FontOfHandle(const std::string& handle);

// Empties the slots and registers the functions above with the Lua host.
void SMapViewRegister();

}  // namespace frontend
