// PANX: the retained-mode GUI toolkit whose elements the Lua interface
// scripts create.
//
// PANXStart builds the element desktop of the drawing area's size, opens the
// Lua state, runs lua\menu.lua and its Init(); PANXClose frees the element
// tree and the font manager; PANX_Restart asks the interface to close and
// start the toolkit again at its next frame.  The game window element
// (PANX_GameWindow) shows the map and hands its mouse events to the game
// screen.
//
// The client has no drawing context: PANXStart
// builds no element and opens no Lua state, and no game window element
// exists.  Each call leaves a line on the display log channel.
#pragma once

#include <cstdint>
#include <functional>

namespace render {

class TPANX_Element;

// A native mouse callback of an element: sender, down, double click, button
// (0 left, 1 right, 254 wheel, 255 none), position and wheel amount.
using TPANX_MouseCallback = std::function<void(TPANX_Element* sender, bool down, bool double_click,
                                               std::uint8_t button, std::int32_t x, std::int32_t y,
                                               std::int32_t delta)>;

class TPANX_Element {
 public:
  virtual ~TPANX_Element() = default;

  // Store the handler (bound to the object it is called on); no other effect.
  void SetICallback_MouseEvent(TPANX_MouseCallback callback) { FICallback_MouseEvent = std::move(callback); }
  void SetICallback_MouseMoveAnyEvent(TPANX_MouseCallback callback) {
    FICallback_MouseMoveAnyEvent = std::move(callback);
  }
  void SetICallback_MouseUpAnyEvent(TPANX_MouseCallback callback) {
    FICallback_MouseUpAnyEvent = std::move(callback);
  }

  TPANX_MouseCallback FICallback_MouseEvent;
  TPANX_MouseCallback FICallback_MouseMoveAnyEvent;
  TPANX_MouseCallback FICallback_MouseUpAnyEvent;
};

// The element that shows the game map, or none.
extern TPANX_Element* PANX_GameWindow;

// Starts the toolkit on a drawing area of width by height pixels, with the
// Unicode font set in the Japanese mode.
void PANXStart(std::int32_t width, std::int32_t height, bool japanese);

// Clears the restart request and frees the desktop, the element registry,
// the elements under the mouse, pressed and with the keyboard, and the font
// manager.
void PANXClose();

// Only sets the restart request.
void PANX_Restart();

// Whether a restart was requested since the last start or close.
bool PANX_RestartRequested();

}  // namespace render
