// Game front-end: the main window and the frame routine.
//
// The client has one window: an OpenGL window that covers the screen or sits
// on the desktop.  InitDirectDraw creates it with its renderer, the desktop
// form of the form framework and the mouse cursors (the client's start-up
// then starts the master-server thread); its window procedure turns input into PANX and form events, and
// UIDrawTick, run by the message loop whenever no message waits, draws one
// frame.  The game posts window messages to it (a close request, keys).
//
// With a display, InitDirectDraw makes the renderer and its window
// (HlavniOknoHW) and UIDrawTick draws a frame whenever the message loop is
// idle, until the window is closed.  Without a display, or when no OpenGL
// window can be made (a message names the reason, such as missing GL entry
// points), the client runs headless: no window (HlavniOknoHW stays 0), only
// the desktop form of the requested size, as in the windowless server
// build; no frame is drawn, a message posted to the missing window is
// dropped, and the message loop returns at once.  Each of these steps
// leaves a line on the display log.
#pragma once

#include "foundation/hirestimer.h"
#include "foundation/pglobal.h"

#include <cstdint>
#include <memory>

namespace frontend {

// Window messages that the game posts to its main window.
constexpr std::uint32_t WM_CLOSE = 0x0010;
constexpr std::uint32_t WM_KEYDOWN = 0x0100;

// Posts a message to a window; false when there is no such window.
bool PostWindowMessage(foundation::TWindowHandle window, std::uint32_t message, std::uintptr_t wparam,
                       std::intptr_t lparam);

// The oldest message posted to the main window, removed; false when none.
bool TakePostedMessage(std::uint32_t& message, std::uintptr_t& wparam, std::intptr_t& lparam);

// The mouse position in screen coordinates; false without a display.
bool GetCursorScreenPos(std::int32_t& x, std::int32_t& y);
// Converts a screen position to the window's client coordinates; false (the
// position unchanged) without the window.
bool ScreenToClient(foundation::TWindowHandle window, std::int32_t& x, std::int32_t& y);

// The size of the primary screen; false without a display.
bool GetPrimaryScreenSize(std::int32_t& width, std::int32_t& height);

// Shows or hides the system's mouse cursor over the window.
void ShowSystemCursor(bool show);

// The window start-up (see above).
void InitDirectDraw();

// The display start-up (also after a display-mode change): logs the
// surfaces' size on the display channel, takes the viewport and screen
// rectangles (the client area at the screen's origin, ScrWidth x
// ScrHeight) and switches all software drawing to RGB565 (PixForm565).
// Runs with and without a window, so that the drawing layers hold the same
// pixels either way; 0 for success.
std::int32_t InitDXSurfaces();

// The viewport and its place on the screen, as InitDXSurfaces took them
// (Left, Top, Right, Bottom; right column and bottom line excluded).
struct TScreenRect {
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TScreenRect&) const = default;
};
extern TScreenRect g_rcViewport;
extern TScreenRect g_rcScreen;

// Frees and reloads the cursor textures "sipka2", "sipka_hodiny" and
// "sipka_dead" (".tga").
void InitMouses();

// One interface frame; false when nothing was drawn (the message loop then
// waits for the next message).
bool UIDrawTick();

// On a normal exit logs "Desktop.Hide" to the display channel, hides the
// desktop form and switches the sound effects off; otherwise nothing.
void Uklid(bool normal_exit);

// The tick timer of the main window: frames and game ticks per second.
extern std::unique_ptr<foundation::THiRes_Timer> FPSTimer;

// Module start (UIDrawTickProc becomes UIDrawTick, the tick timer) and end
// (frees the desktop, the wait-for list and the timer).
void MainWndInit();
void MainWndDone();

}  // namespace frontend
