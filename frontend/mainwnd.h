// Game front-end: the main window and the frame routine.
//
// The client has one window: an OpenGL window that covers the screen or sits
// on the desktop.  InitDirectDraw creates it with its renderer, the desktop
// form of the form framework and the mouse cursors (the client's start-up
// then starts the master-server thread).
//
// Messages.  The window's input arrives from the platform layer as window
// records, which become window messages (frontend/wndmsg.h) in the main
// window's queue; the game posts its own messages to the same queue (a
// close request, keys).  The main loop takes them one by one through the
// accelerators (Alt+Enter, Alt+X) to the window procedure MainWndProc,
// which hands keys, characters and mouse events to PANX and to the form
// framework's desktop, and closes the window on a close message.  UIDrawTick,
// run by the main loop whenever no message waits, draws one frame.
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
#include "frontend/wndmsg.h"

#include <cstdint>
#include <memory>
#include <string>

namespace frontend {

// ---- Settings and state of the window ------------------------------------------------

extern bool IgnoreKeyboard;      // keys reach PANX and the command panel only
extern bool LimitMouse;          // keep the cursor on the window's monitor
extern bool ShowMemStat;         // the FPS text shows the allocated memory (with the memory tracker)
extern bool UseAdditionalSleep;  // the main loop sleeps 1 ms after a frame
extern bool TitlesRunning;       // the credits roll (no extra sleep)
extern bool AppShutDown;         // the window is closing
extern bool ExitFromGame;        // the window was destroyed
extern bool MouseTracked;        // a leave notification was asked for
extern bool g_bActive;           // the application counts as active
extern bool g_bReady;            // the window start-up has finished
extern bool replay_mode;         // a replay plays: only a few keys reach the game screen
extern bool SteamFirstFrame;     // the Steam first-frame call was made
extern std::int32_t ITime2;      // milliseconds of the last software paint pass
extern std::string FPSSTR;       // the FPS text

// ---- The message queue of the main window ------------------------------------------------

// Posts a message to a window; false when there is no such window.
bool PostWindowMessage(foundation::TWindowHandle window, std::uint32_t message, std::uintptr_t wparam,
                       std::intptr_t lparam);
// The oldest waiting message, left in the queue; false when none waits.
// Window records of the platform are translated into the queue first.
bool PeekWindowMessage(TMsg& msg);
// The oldest waiting message, removed; false when none waits.
bool TakeWindowMessage(TMsg& msg);
// Waits up to timeout_ms for a window record.
void WaitWindowMessage(int timeout_ms);
// The accelerator table "HlavniAccel": Alt+Enter gives command 1002, Alt+X
// command 1001, each sent to the window procedure; true when the message
// was one of them.
bool TranslateAccelerator(const TMsg& msg);
// The window procedure: hands input to PANX and the form framework.  An
// error inside (but one about a socket) is stored for the main loop.
std::intptr_t MainWndProc(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);

// ---- The window ----------------------------------------------------------------------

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
// rectangles (the client area, ScrWidth x ScrHeight) and switches all
// software drawing to RGB565 (PixForm565).  Runs with and without a window,
// so that the drawing layers hold the same pixels either way; 0 for
// success.
std::int32_t InitDXSurfaces();

// The outer size of a window whose client area is ScrWidth x ScrHeight
// (the window system draws the border outside the client area here).
void GetWindowSize(std::int32_t& width, std::int32_t& height);
// The display mode of that size for full screen; nothing when the screen
// has it already (sets NeedFullScreenReset otherwise).
void SetDisplayMode(std::int32_t width, std::int32_t height);
// Style, size, position and display mode applied again after a change of
// the settings (ChangeScreenModeProc).
void ChangeCoopLevel(foundation::TWindowHandle window);
// The mode-change routine for later changes: ChangeCoopLevel once the
// module started.
extern void (*ChangeScreenModeProc)(foundation::TWindowHandle window);

// Keeps the cursor on the window's monitor: a cursor on another monitor
// goes 2 pixels inside the window monitor's nearer edge.
void DoLimitMouse(foundation::TWindowHandle window);
// Once a frame with LimitMouse2, while the window is active: the cursor is
// clipped to the window's monitor (LimitWithClipRect) or DoLimitMouse runs.
void DoLimitMouse2();

// The place DoLimitMouse moves a cursor at (x, y) on cursor_monitor to,
// with the window on window_monitor; false when it stays.
struct TMonitorRect {
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};
bool LimitMousePoint(const TMonitorRect& cursor_monitor, const TMonitorRect& window_monitor, std::int32_t& x,
                     std::int32_t& y);

// The viewport and its place on the screen, as InitDXSurfaces took them
// (Left, Top, Right, Bottom; right column and bottom line excluded).
struct TScreenRect {
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TScreenRect&) const = default;
};
extern TScreenRect g_rcViewport;
extern TScreenRect g_rcScreen;
extern TScreenRect g_rcWindow;

// Frees and reloads the cursor textures "sipka2", "sipka_hodiny" and
// "sipka_dead" (".tga").
void InitMouses();

// ---- The frame routine ---------------------------------------------------------------------

// One interface frame: the forms' software and OpenGL paint, PANX with the
// cursor, the Lua tick, sequences, lobby, sound and video, the FPS text,
// the buffer swap, then IRC, save previews and Steam.  False when nothing
// was drawn (no window; the message loop then waits for the next message).
bool UIDrawTick();

// The steps of the frame routine that belong to the layers above the front
// end; the client installs them, each may stay empty.
struct TFrameHooks {
  void (*SteamCheckStatus)() = nullptr;         // step 1
  void (*MultiSwitch)() = nullptr;              // step 3: a pending multiplayer switch
  void (*MusicTick)(bool restart) = nullptr;    // step 4 (and the PANX restart)
  void (*LobbyIdle)(double frame_time) = nullptr;  // step 20, with sound and video
  void (*IRCUpdate)() = nullptr;                // step 23
  void (*SavePreviewTick)() = nullptr;          // step 24
  bool (*SteamRunFrame)() = nullptr;            // step 25: true once Steam runs
  void (*MainWindowClose)() = nullptr;          // the close message: stop the threads
};
extern TFrameHooks FrameHooks;
// Told the name of each step as the frame routine reaches it (tests).
extern void (*FrameStepObserver)(const char* step);

// The PANX cursor element placed 17 pixels up and left of the system
// cursor (PANX_SetCursorPos); hidden, with the system cursor shown, while
// no cursor picture is loaded.
void KQ_SetCursorPos();

// The FPS text: "FPS: " frames per second, " AFPS: " the average, " TPS: "
// game ticks per second, " CPU: " the usage, " tck: " the game tick, each
// padded with zeros to 4 digits (the CPU to 3).
void UpdateFPSText();
std::string AddZeros(std::int64_t n);
std::string AddZeros3(std::int64_t n);

// On a normal exit logs "Desktop.Hide" to the display channel, hides the
// desktop form and switches the sound effects off; otherwise nothing.
void Uklid(bool normal_exit);

// The tick timer of the main window: frames per second as its base timer,
// and game ticks per second.
class TTickTimerSystem : public foundation::THiRes_Timer {
 public:
  using THiRes_Timer::THiRes_Timer;
  // Adds the time since the last call; counts a tick unless no_update.  At
  // each full second the ticks of that second become GetTicks.
  std::int32_t RefreshTick(bool no_update);
  std::int32_t GetTicks() const { return TicksL; }

  std::int64_t FoldTimeTicks = 0;
  std::int32_t Ticks = 0;
  std::int32_t TicksL = 0;
  double TickTime = 0;
};
extern std::unique_ptr<TTickTimerSystem> FPSTimer;

// Module start (UIDrawTickProc becomes UIDrawTick, the tick timer) and end
// (frees the desktop, the wait-for list and the timer).
void MainWndInit();
void MainWndDone();

}  // namespace frontend
