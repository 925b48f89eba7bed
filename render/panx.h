// PANX: the retained-mode GUI toolkit whose elements the Lua interface
// scripts create.  This header gathers its modules:
//
//   render/panx_canvas.h   the drawing interface of the elements (GL, null, recording)
//   render/panx_scissor.h  the nested clip rectangles
//   render/panx_element.h  the element base: tree, geometry, input, callbacks, fonts, textures
//   render/panx_desktop.h  the desktop, the id registry, hints, start, close and restart
//   render/panx_listbox.h, panx_scrollbar.h (scroll bar, scroll box), panx_customlist.h,
//   panx_edit.h (edit, text box), panx_unitlist.h, panx_buttons.h, panx_checkbox.h (check box, progress bar): the kinds
//
// The game window element (PANX_GameWindow) shows the map and hands its
// mouse events to the game screen.
#pragma once

#include "render/panx_canvas.h"
#include "render/panx_desktop.h"
#include "render/panx_element.h"
#include "render/panx_buttons.h"
#include "render/panx_checkbox.h"
#include "render/panx_customlist.h"
#include "render/panx_edit.h"
#include "render/panx_listbox.h"
#include "render/panx_scissor.h"
#include "render/panx_scrollbar.h"
#include "render/panx_unitlist.h"

namespace render {

// The element that shows the game map, or none.
extern TPANX_Element* PANX_GameWindow;

}  // namespace render
