/*
 * Creates the game's main window, feeds its input to the interface and draws each frame. Platform
 * events are translated into window messages and kept in one queue; TakeWindowMessage hands them
 * out in order and MainWndProc acts on them, but only once InitDirectDraw has made Desktop.
 * UIDrawTick is the frame routine, reached through the hook that MainWndInit sets, and it does
 * nothing without a window. Input and drawing meet in the last mouse position and the window and
 * screen rectangles. MainWndInit also creates the frame timer, and MainWndDone takes down the
 * hooks, the queue, the desktop and the timer.
 */
#include "frontend/mainwnd.h"

#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/pakhelpers.h"
#include "foundation/pdebug.h"
#include "foundation/pglobal.h"
#include "foundation/serrorhelper.h"
#include "foundation/sgettickcount64.h"
#include "foundation/ucpuusage.h"
#include "frontend/commpanelbuttons.h"
#include "frontend/customsettings.h"
#include "frontend/dxcontrols.h"
#include "frontend/fakeforms.h"
#include "frontend/gamescreen.h"
#include "frontend/pdialogui.h"
#include "frontend/scampaign.h"
#include "frontend/slua.h"
#include "frontend/ssavegame.h"
#include "frontend/sseq.h"
#include "frontend/sui.h"
#include "frontend/sdiplomacy.h"
#include "frontend/waitfor.h"
#include "media/oalsound.h"
#include "media/ogl_video.h"
#include "media/psndsys.h"
#include "media/ugamesound.h"
#include "pictures/psurfaces_shots.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/time.h"
#include "platform/window.h"
#include "render/ogl.h"
#include "render/panx_desktop.h"
#include "render/panx_input.h"
#include "simulation/gameengine.h"
#include "simulation/ugame.h"
#include "world/udatstr_globals.h"

#include <cstdio>
#include <deque>
#include <string>

namespace frontend {

bool IgnoreKeyboard = false;
bool LimitMouse = false;
bool ShowMemStat = false;
bool UseAdditionalSleep = false;
bool TitlesRunning = false;
bool AppShutDown = false;
bool ExitFromGame = false;
bool MouseTracked = false;
bool g_bActive = false;
bool g_bReady = false;
bool replay_mode = false;
bool SteamFirstFrame = false;
std::int32_t ITime2 = 0;
std::string FPSSTR;

std::unique_ptr<TTickTimerSystem> FPSTimer;
TScreenRect g_rcViewport;
TScreenRect g_rcScreen;
TScreenRect g_rcWindow;
TFrameHooks FrameHooks;
void (*FrameStepObserver)(const char* step) = nullptr;
void (*ChangeScreenModeProc)(foundation::TWindowHandle window) = nullptr;

namespace {

// Filled by platform events, by PostWindowMessage and by window_proc itself. What window_proc
// queues is handled after it returns, not nested inside the current message.
std::deque<TMsg> g_queue;
bool g_first_frame = true;
bool g_mouse_surf = false;  // the cursor texture (MouseSurf) is loaded
bool g_system_cursor_shown = false;
// Time in milliseconds at which UpdateFPSText last began a new period of a little over 2 s.
std::uint64_t g_time_posl_clear = 0;
std::string g_mem_text;             // the memory statistic, fetched again at most every 2 s
std::uint64_t g_mem_time = 0;
bool g_mem_fetched = false;

// Null until the renderer exists, so callers must cope with having no window.
platform::Window* main_window() {
  return render::OGL ? platform::window_from_id(render::OGL->WNDHandle()) : nullptr;
}

void step(const char* name) {
  if (FrameStepObserver) FrameStepObserver(name);
}

void lua(const std::string& text) {
  if (LUAScript) LUAScript->ToLua(text);
}

// The render window with its context (CreateOGLWindow); false, with the
// renderer freed and the reason shown, when either cannot be made.
bool CreateOGLWindow() {
  using namespace foundation;
  std::uint32_t style = render::WS_VISIBLE;
  if (WindowFullScreen) style |= render::WS_EX_TOPMOST | render::WS_POPUP;
  else if (!WindowBorder) style |= render::WS_POPUP;
  render::TPixelFormatDescriptor pfd;
  render::SetPFD(37, 32, 16, pfd, 0);
  TWindowHandle handle = 0;
  if (!render::OGL->CreateWindow(0, 0, ScrWidth, ScrHeight, style, "Zarn (OpenGL)", handle, &pfd, KQ_MultiSample)) {
    platform::show_message("Error", "The game window with an OpenGL context could not be created.",
                           platform::MessageIcon::Error);
    return false;
  }
  try {
    render::OGL->Init(handle, pfd, KQ_MultiSample, ScrWidth, ScrHeight);
  } catch (const render::EOpenGLError& ex) {
    platform::show_message("Error", ex.what(), platform::MessageIcon::Error);
    // The window already exists when Init throws, so it is destroyed here. The renderer object
    // itself is freed by InitDirectDraw when it sees false.
    render::OGL->KillWindow(handle);
    return false;
  }
  // The handle is published only after Init has succeeded, so non-zero means a window with an
  // initialised context. UIDrawTick, PostWindowMessage and ScreenToClient all test it.
  HlavniOknoHW = handle;
  // The sound output and its effect thread start with the window (not with NOSOUND).
  media::Inicializace();
  media::InicializaceSfx();
  return true;
}

// The window, viewport and screen rectangles read again from the window.
void read_window_rects() {
  platform::ScreenRect r;
  // Without a window the three rectangles keep their old values.
  if (!platform::window_client_rect(main_window(), r)) return;
  // Window and screen are in desktop coordinates, the viewport starts at zero: a client area of
  // 800x600 at 100,50 gives {100,50,900,650} and {0,0,800,600}.
  g_rcWindow = {r.x, r.y, r.x + r.w, r.y + r.h};
  g_rcViewport = {0, 0, r.w, r.h};
  g_rcScreen = g_rcWindow;
}

void pump_platform_events() {
  platform::WindowEvent e;
  TMsg msg;
  // Drains everything the platform holds; events with no matching window message are dropped.
  while (platform::poll_window_event(e))
    if (TranslateWindowEvent(e, msg)) g_queue.push_back(msg);
}

bool desktop_handles(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
  return Desktop != nullptr && Desktop->HandleMsg(message, wparam, lparam);
}

bool modal_active() {
  // The cast also covers a null ActiveForm and forms of other types, which count as not modal.
  const auto* form = dynamic_cast<const TDXForm*>(ActiveForm);
  return form != nullptr && form->IsModal;
}

// Offers a key press to its takers in a fixed order: command-panel shortcut, PANX interface,
// window moving with Tab, Ctrl combinations, function keys and finally Desktop. A shortcut that
// fires ends the handling, so neither the interface nor Desktop sees that key. Shortcuts are not
// tested while an interface element has the keyboard, or typing text would click buttons.
std::intptr_t key_down(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
  using namespace foundation;
  const std::uint32_t key = std::uint32_t(wparam);
  // A command-panel shortcut over the map view clicks its button.
  if (!render::PANX_KeyboardEle && GameScreen && GameScreen->GameWindow && GameScreen->GameWindow->Visible() &&
      ButtonMenu && ButtonMenu->TestShortcuts(std::uint16_t(key)))
    return 0;
  if (render::PANXDesktop) render::PANX_KeyDown(key);
  // IgnoreKeyboard stops the key here, after the PANX interface has received it.
  if (IgnoreKeyboard) return 0;
  const TShiftState shift = KeyboardShiftState();
  if (render::PANXDesktop && render::PANXDesktop->GetKey(VK_TAB)) {
    // The arrow codes are consecutive (left, up, right, down), so one range test covers them. With
    // Tab held, each press moves the window by 8 pixels.
    if (key >= VK_LEFT && key <= VK_DOWN) {
      TScreenRect& r = g_rcWindow;
      const std::int32_t dx = key == VK_LEFT ? -8 : key == VK_RIGHT ? 8 : 0;
      const std::int32_t dy = key == VK_UP ? -8 : key == VK_DOWN ? 8 : 0;
      // Both edges move by the same amount, so the size is kept, and the stored rectangle stays in
      // step with the window placed from it.
      r = {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
      if (platform::Window* w = main_window())
        platform::place_window(w, r.Left, r.Top, ScrWidth, ScrHeight, WindowBorder, false, false);
      return 0;
    }
  }
  // Alt is excluded because AltGr is commonly reported as Ctrl+Alt, and typing a character with it
  // must not trigger these commands. Ctrl keys not listed go on to the switch below.
  if ((shift & ssCtrl) && !(shift & ssAlt)) {
    switch (key) {
      case VK_F8: return 0;  // the interface toggle comes with the game screen's panels
      case VK_CANCEL: platform::fatal_exit("Bye!", platform::kExitFatal);
      case VK_F11: return 0;  // stopping every sound comes with the sound-effect thread
      case VK_F12: pictures::DoPrintScreen(false); return 0;
      default: break;
    }
  }
  switch (key) {
    case VK_F6: PostWindowMessage(HlavniOknoHW, WM_COMMAND, 1002, 0); break;
    case VK_F7: break;
    case VK_F8:
      if (Desktop) Desktop->Invalidate();
      break;
    case VK_F12: pictures::DoPrintScreen2(); break;
    default:
      // During a replay only Space, Page Up, Page Down and F10 reach Desktop from here; the other
      // keys handled by this branch are swallowed.
      if (!replay_mode || key == VK_SPACE || key == VK_PRIOR || key == VK_NEXT || key == VK_F10)
        desktop_handles(message, wparam, lparam);
      break;
  }
  return 0;  // F4 and every other key: nothing further (no Alt+F4)
}

std::intptr_t mouse_message(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
  // Arms the flag on the first move inside the window; WM_MOUSELEAVE clears it again.
  if (LimitMouse && !MouseTracked && message == WM_MOUSEMOVE) MouseTracked = true;
  const std::int32_t x = LowWord(lparam), y = HighWord(lparam);
  // Stored for every mouse message, before any handler runs, so handlers already read the new
  // position.
  LastMousePos = {x, y};
  // Without the PANX interface Desktop gets every mouse message. With it, only moves are passed on
  // to Desktop; buttons and the wheel go to PANX alone.
  if (!render::PANXDesktop) {
    desktop_handles(message, wparam, lparam);
    return 0;
  }
  switch (message) {
    case WM_MOUSEMOVE:
      render::PANX_MouseMove(x, y);
      desktop_handles(message, wparam, lparam);
      break;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double-click message. Treating it as a press
    // keeps downs and ups in pairs.
    case WM_LBUTTONDBLCLK: render::PANX_MouseDown(0, x, y); break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: render::PANX_MouseDown(1, x, y); break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: render::PANX_MouseDown(2, x, y); break;
    case WM_LBUTTONUP: render::PANX_MouseUp(0, x, y); break;
    case WM_RBUTTONUP: render::PANX_MouseUp(1, x, y); break;
    case WM_MBUTTONUP: render::PANX_MouseUp(2, x, y); break;
    case WM_MOUSEWHEEL: render::PANX_MouseWheel(x, y, std::int32_t(std::uint16_t(wparam >> 16))); break;
    default: break;
  }
  return 0;
}

std::intptr_t window_proc(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
  using namespace foundation;
  if (IsMouseMessage(message)) return mouse_message(message, wparam, lparam);
  switch (message) {
    case WM_DESTROY:
      AppShutDown = true;
      DebugLog(LOG_DX, "wm_destroy");
      // The quit message goes to the end of the queue, so messages already waiting are taken
      // before it.
      g_queue.push_back({WM_QUIT, 0, 0});
      ExitFromGame = true;
      return 0;
    case WM_MOVE:
      // Moves are ignored until InitDirectDraw has finished, and outside windowed mode.
      if (g_bActive && g_bReady && BeziVOkne) read_window_rects();
      return 0;
    case WM_SIZE:
      g_bActive = wparam != SIZE_MINIMIZED;
      // Minimising reports no usable size, so the renderer keeps its last one until the window is
      // restored.
      if (wparam != SIZE_MINIMIZED && LowWord(lparam) > 0 && render::OGL)
        render::OGL->Resize(LowWord(lparam), HighWord(lparam));
      return 0;
    case WM_CLOSE:
      // The video system reports a closed window twice (the window, then
      // the application); the first one closes.
      if (modal_active() || AppShutDown) return 0;
      // Set before the close hook runs, so a second WM_CLOSE arriving meanwhile is turned away by
      // the test above.
      AppShutDown = true;
      DebugLog(LOG_DX, "wm_close");
      LastShutdownThread.set("MSThread");
      if (FrameHooks.MainWindowClose) FrameHooks.MainWindowClose();
      LastShutdownThread.set("IRCThread");
      return window_proc(WM_DESTROY, 0, 0);  // the default handling destroys the window
    case WM_ACTIVATEAPP:
      // In a window the game stays active when it loses focus; in full screen it follows the
      // focus.
      g_bActive = wparam != 0 || BeziVOkne;
      // The release of Alt after Alt+Tab may have gone to another program. This queued release
      // keeps the interface from treating Alt as still held.
      if (g_bActive) g_queue.push_back({WM_KEYUP, VK_MENU, 0});
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return key_down(message, wparam, lparam);
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (render::PANXDesktop) render::PANX_KeyUp(std::uint32_t(wparam));
      if (!IgnoreKeyboard) desktop_handles(message, wparam, lparam);
      return 0;
    case WM_CHAR:
      if (render::PANXDesktop) render::PANX_Char(std::uint16_t(wparam));
      if (!IgnoreKeyboard) desktop_handles(message, wparam, lparam);
      return 1;
    case WM_COMMAND:
      if (wparam == 1001) {
        if (modal_active()) return 0;
        // Queued instead of called, so closing starts only after the current message is finished.
        g_queue.push_back({WM_CLOSE, 0, 0});
      }
      return 0;  // 1002 (Alt+Enter) and 1003 do nothing
    case WM_SYSCOMMAND:
      if (wparam == 1002 || wparam == SC_MAXIMIZE) g_queue.push_back({WM_COMMAND, 1002, 0});
      return 0;
    case WM_MOUSELEAVE:
      MouseTracked = false;
      // The cursor has just left the window, so it is moved back if it is now on another monitor.
      if (LimitMouse) DoLimitMouse(HlavniOknoHW);
      return 0;
    default: return 0;
  }
}

}  // namespace

// ---- The message queue -------------------------------------------------------------------

bool PostWindowMessage(foundation::TWindowHandle window, std::uint32_t message, std::uintptr_t wparam,
                       std::intptr_t lparam) {
  // The zero test matters because HlavniOknoHW is itself 0 while there is no window; without it
  // such a post would be accepted.
  if (window == 0 || window != foundation::HlavniOknoHW) return false;
  g_queue.push_back({message, wparam, lparam});
  return true;
}

bool PeekWindowMessage(TMsg& msg) {
  // New platform events join the queue behind older messages before the front is read. The message
  // stays queued and msg is untouched when there is none.
  pump_platform_events();
  if (g_queue.empty()) return false;
  msg = g_queue.front();
  return true;
}

bool TakeWindowMessage(TMsg& msg) {
  if (!PeekWindowMessage(msg)) return false;
  g_queue.pop_front();
  // The modifier state travels with the message and is applied when it is taken, so key_down sees
  // Ctrl and Alt as they were for that event, not as they are now. A negative value carries no
  // state.
  if (msg.keys >= 0) SetKeyboardShiftState(TShiftState(msg.keys));
  return true;
}

void WaitWindowMessage(int timeout_ms) {
  platform::WindowEvent e;
  TMsg msg;
  // Waits for a platform event only. Messages already in the queue do not end the wait, so the
  // queue should be emptied first.
  if (platform::wait_window_event(e, timeout_ms) && TranslateWindowEvent(e, msg)) g_queue.push_back(msg);
}

bool TranslateAccelerator(const TMsg& msg) {
  // Only keys pressed with Alt arrive as WM_SYSKEYDOWN. True means the key is used up and should
  // not be dispatched as well.
  if (msg.message != WM_SYSKEYDOWN) return false;
  if (msg.wparam == VK_RETURN) {
    MainWndProc(WM_COMMAND, 1002, 0);
    return true;
  }
  if (msg.wparam == 'X') {
    MainWndProc(WM_COMMAND, 1001, 0);
    return true;
  }
  return false;
}

std::intptr_t MainWndProc(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
  // Messages that arrive before the desktop exists are dropped with result 0.
  if (!Desktop) return 0;
  try {
    return window_proc(message, wparam, lparam);
  } catch (const std::exception& ex) {
    const std::string text = ex.what();
    // Errors whose text contains "socket" are dropped without a trace; others are logged and kept
    // in WndProcException. Either way the exception ends here and the message counts as handled.
    if (text.find("socket") == std::string::npos) {
      foundation::DebugLog(foundation::LOG_CRASH, "WndProc reached with exception:");
      foundation::DebugLog(foundation::LOG_CRASH, "-> " + text);
      foundation::WndProcException.set(text);
    }
    return 0;
  }
}

// ---- The window ---------------------------------------------------------------------------

bool GetCursorScreenPos(std::int32_t& x, std::int32_t& y) {
  // The outputs are zeroed first, so after a failure they hold 0,0 and not the caller's old
  // values.
  x = y = 0;
  int cx = 0, cy = 0;
  if (!platform::global_mouse_position(cx, cy) || !render::OGL) return false;
  x = cx;
  y = cy;
  return true;
}

bool ScreenToClient(foundation::TWindowHandle window, std::int32_t& x, std::int32_t& y) {
  if (window == 0 || window != foundation::HlavniOknoHW) return false;
  platform::ScreenRect r;
  if (!platform::window_client_rect(main_window(), r)) return false;
  // With the client area at 100,50, the screen point 110,70 becomes 10,20. On failure the point is
  // left as it was.
  x -= r.x;
  y -= r.y;
  return true;
}

bool GetPrimaryScreenSize(std::int32_t& width, std::int32_t& height) {
  if (!platform::has_display()) return false;
  int w = 0, h = 0;
  if (!platform::primary_screen_size(w, h)) return false;
  width = w;
  height = h;
  return true;
}

void ShowSystemCursor(bool show) { platform::show_system_cursor(show); }

void GetWindowSize(std::int32_t& width, std::int32_t& height) {
  width = foundation::ScrWidth;
  height = foundation::ScrHeight;
}

void SetDisplayMode(std::int32_t width, std::int32_t height) {
  std::int32_t w = 0, h = 0;
  // No mode change when the screen already has the wanted size. The reset flag is raised only
  // after a change that succeeded.
  if (GetPrimaryScreenSize(w, h) && w == width && h == height) return;
  if (platform::Window* win = main_window(); win && platform::set_window_display_mode(win, width, height))
    render::NeedFullScreenReset = true;
}

void ChangeCoopLevel(foundation::TWindowHandle window) {
  using namespace foundation;
  std::int32_t w = ScrWidth, h = ScrHeight;
  if (!VOkne) w = h = 0;
  else if (WindowBorder) GetWindowSize(w, h);
  if (WindowFullScreen) SetDisplayMode(w, h);
  if (platform::Window* win = platform::window_from_id(window))
    platform::place_window(win, g_rcWindow.Left, g_rcWindow.Top, ScrWidth, ScrHeight, WindowBorder && VOkne,
                           !VOkne, CenterWindow);
  if (render::OGL) render::OGL->Resize(WindowBorder ? ScrWidth : w, WindowBorder ? ScrHeight : h);
  // Comes last because it reads the client rectangle, which is right only once the window has been
  // placed.
  InitDXSurfaces();
}

bool LimitMousePoint(const TMonitorRect& cur, const TMonitorRect& win, std::int32_t& x, std::int32_t& y) {
  // Equal rectangles mean the cursor is already on the window's monitor and needs no move.
  if (cur.Left == win.Left && cur.Top == win.Top && cur.Right == win.Right && cur.Bottom == win.Bottom) return false;
  // Puts the point 2 pixels inside the edge it crossed. With the window on {0,0,1920,1080} and the
  // cursor on {1920,0,3840,1080}, x becomes 1918 and y stays, as the tops are equal.
  if (cur.Left != win.Left) x = cur.Left > win.Left ? win.Right - 2 : win.Left + 2;
  if (cur.Top != win.Top) y = cur.Top > win.Top ? win.Bottom - 2 : win.Top + 2;
  return true;
}

void DoLimitMouse(foundation::TWindowHandle window) {
  platform::Window* w = platform::window_from_id(window);
  const std::vector<platform::ScreenRect> displays = platform::display_bounds();
  const int wd = platform::window_display(w);
  int x = 0, y = 0;
  if (!w || wd < 0 || wd >= int(displays.size()) || !platform::global_mouse_position(x, y)) return;
  auto rect = [](const platform::ScreenRect& r) { return TMonitorRect{r.x, r.y, r.x + r.w, r.y + r.h}; };
  // The monitor nearest to the cursor: the one holding it, else the window's.
  TMonitorRect cursor = rect(displays[std::size_t(wd)]);
  // Right and bottom edges are exclusive, so a point on the border of two adjoining monitors
  // belongs to one of them. A point on no monitor keeps the window's rectangle and is not moved.
  for (const platform::ScreenRect& d : displays)
    if (x >= d.x && x < d.x + d.w && y >= d.y && y < d.y + d.h) cursor = rect(d);
  std::int32_t nx = x, ny = y;
  if (LimitMousePoint(cursor, rect(displays[std::size_t(wd)]), nx, ny)) platform::warp_mouse_global(nx, ny);
}

void DoLimitMouse2() {
  platform::Window* w = main_window();
  // Without the focus the cursor belongs to another program and must not be held.
  if (!platform::window_has_input_focus(w)) return;
  // Two ways to hold the cursor: confine it to the window's display in advance, or pull it back
  // after it has left.
  if (foundation::LimitWithClipRect) {
    const std::vector<platform::ScreenRect> displays = platform::display_bounds();
    const int wd = platform::window_display(w);
    if (wd >= 0 && wd < int(displays.size())) platform::confine_mouse(w, &displays[std::size_t(wd)]);
  } else {
    DoLimitMouse(foundation::HlavniOknoHW);
  }
}

void InitDirectDraw() {
  using namespace foundation;
  // Keeps the windowed setting as it was at start-up; WM_MOVE, WM_ACTIVATEAPP and UIDrawTick use
  // this copy.
  BeziVOkne = VOkne;
  if (platform::has_display()) {
    if (WindowFullScreen) SetDisplayMode(ScrWidth, ScrHeight);
    render::CreateOpenGL(0.1, 40000, 45);
    if (CreateOGLWindow()) {
      DebugLog(LOG_DX, "InitDirectDraw: window " + std::to_string(ScrWidth) + "x" + std::to_string(ScrHeight));
      render::OGL->SetVSync(!EnableNOVSYNC);
      platform::gl::ClearColor(0, 0, 0, 1);
      // An empty frame clears the new window to black before anything is loaded.
      render::OGL->BeginFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      render::OGL->EndFrame();
      g_first_frame = true;
      read_window_rects();
    } else {
      // No drawing is possible: the client goes on windowless and ends.
      render::FreeOpenGL();
      DebugLog(LOG_DX, "InitDirectDraw: no OpenGL window");
    }
  }
  if (HlavniOknoHW == 0)
    DebugLog(LOG_DX, "InitDirectDraw: no display, desktop form " + std::to_string(ScrWidth) + "x" +
                         std::to_string(ScrHeight) + " only");
  if (InitDXSurfaces() != 0) return;
  // The desktop is made with or without a window, because MainWndProc refuses all messages without
  // it. A repeated call keeps the existing one.
  if (!Desktop) {
    Desktop = DXCreate<TDXDesktop>(ScrHeight, ScrWidth);
    Desktop->Show();
  }
  InitMouses();
  if (HlavniOknoHW != 0) SetNotFoundDialog();
  g_bActive = true;
  // Set last: from here on WM_MOVE may read the rectangles again.
  g_bReady = true;
}

std::int32_t InitDXSurfaces() {
  using namespace foundation;
  DebugLog(LOG_DX, "(Re)initializing primary & back surfaces.");
  const std::string dims = std::to_string(ScrWidth) + "x" + std::to_string(ScrHeight);
  DebugLog(LOG_DX, std::string(VOkne ? "Running in window. ReqScrDim:" : "Running in FullScreen mode. ReqScrDim:") +
                       dims);
  // No surfaces are allocated here; the viewport and screen rectangles are recomputed and the
  // desktop is marked for repainting. In full screen, or when the client area cannot be read, the
  // screen rectangle equals the viewport.
  g_rcViewport = {0, 0, ScrWidth, ScrHeight};
  platform::ScreenRect r;
  if (VOkne && platform::window_client_rect(main_window(), r)) g_rcScreen = {r.x, r.y, r.x + r.w, r.y + r.h};
  else g_rcScreen = g_rcViewport;
  PixForm565 = true;
  if (Desktop) Desktop->Invalidate();
  return 0;
}

void InitMouses() {}

// ---- The frame routine ---------------------------------------------------------------------

void KQ_SetCursorPos() {
  std::int32_t mx = 0, my = 0;
  // When the position cannot be read, the last one from the mouse messages stays in use.
  if (GetCursorScreenPos(mx, my) && ScreenToClient(foundation::HlavniOknoHW, mx, my)) LastMousePos = {mx, my};
  render::TPANX_Desktop* d = render::PANXDesktop;
  if (!d || !d->FCursor) return;
  // Until the cursor pictures exist the system's cursor stands in for the
  // interface's, which would be a bare white square.
  if (!g_mouse_surf) {
    d->FCursor->SetVisible(false);
    // The flag makes this a single call, though the routine runs every frame.
    if (!g_system_cursor_shown) ShowSystemCursor(true);
    g_system_cursor_shown = true;
    return;
  }
  d->FCursor->SetVisible(!foundation::PANX_HideMouse);
  // The element's corner lies 17 pixels left of and above the pointer: a pointer at 400,300 puts
  // it at 383,283.
  d->FCursor->SetXYWH(LastMousePos.x - 17, LastMousePos.y - 17, d->FCursor->FW, d->FCursor->FH);
}

// Pads to at least four characters and never cuts: 60 gives "0060", 12345 stays as it is.
std::string AddZeros(std::int64_t n) {
  std::string s = std::to_string(n);
  return s.size() < 4 ? std::string(4 - s.size(), '0') + s : s;
}

std::string AddZeros3(std::int64_t n) {
  std::string s = std::to_string(n);
  return s.size() < 3 ? std::string(3 - s.size(), '0') + s : s;
}

void UpdateFPSText() {
  try {
    const std::uint64_t now = foundation::GetTickCount64();
    std::string text;
    // A call in the same millisecond as the start of a period builds no text, and FPSSTR then
    // keeps the previous one.
    if (now != g_time_posl_clear && FPSTimer) {
      text = "FPS: " + AddZeros(FPSTimer->GetFPS()) + " AFPS: " + AddZeros(FPSTimer->GetAverageFPS()) +
             " TPS: " + AddZeros(FPSTimer->GetTicks());
      if (foundation::aCounter)
        text += " CPU: " + AddZeros3(std::int64_t(foundation::wsGetCpuUsage(foundation::aCounter))) + "%";
      text += " tck: " + AddZeros(simulation::tick);
      if (ShowMemStat && foundation::Mem) {
        // The flag forces the first fetch whatever the clock says; afterwards the stored text is
        // reused for 2 s.
        if (!g_mem_fetched || now - g_mem_time >= 2000) {
          g_mem_text = foundation::Mem->GetAlocated();
          g_mem_time = now;
          g_mem_fetched = true;
        }
        text += g_mem_text;
      }
    }
    if (now - g_time_posl_clear > 2000) g_time_posl_clear = now;
    // Added only to a text that exists; otherwise the marker alone would replace the last
    // statistics.
    if (!text.empty() && foundation::assertions_enabled) text += " !!!FULL DEBUG MODE!!!";
    if (text.size() > 255) text.resize(255);
    if (!text.empty()) FPSSTR = text;
  } catch (...) {
  }
}

bool UIDrawTick() {
  render::TOGL* ogl = render::OGL;
  // Without a window nothing below runs, the hooks for music, lobby and network included.
  if (!ogl || !ogl->IsCreated() || foundation::HlavniOknoHW == 0) return false;
  namespace gl = platform::gl;
  step("steam status");
  if (FrameHooks.SteamCheckStatus)
    FrameHooks.SteamCheckStatus();
  else if (SteamStatus)
    SteamStatus->CheckStatus();
  step("game screen command");
  if (DoGameScreenCommand) {
    // Cleared before the command runs, so a command that raises the flag again is kept for the
    // next frame.
    DoGameScreenCommand = false;
    if (GameScreen) GameScreen->FormCommand(GameScreenCommand);
  }
  step("multiplayer switch");
  if (FrameHooks.MultiSwitch) FrameHooks.MultiSwitch();
  step("music");
  if (FrameHooks.MusicTick) FrameHooks.MusicTick(false);
  step("timer");
  if (FPSTimer) FPSTimer->Refresh();
  step("paint");
  const std::uint64_t paint_start = platform::tick_count_ms();
  if (Desktop) Desktop->InternalPaint();
  // Duration of the desktop's software paint alone, in milliseconds.
  ITime2 = std::int32_t(platform::tick_count_ms() - paint_start);
  step("fps text");
  UpdateFPSText();
  if (BeziVOkne && foundation::WindowFullScreen)
    g_rcScreen = {0, 0, foundation::ScrWidth, foundation::ScrHeight};
  step("panx restart");
  if (render::PANX_Restart_Check()) {
    // Asked for during the last frame: the interface is rebuilt between two
    // frames, never inside a Lua call.  The Lua windows go with the state:
    // their placeholder forms end with 486, and no preview waits for an
    // element of the old interface.
    SSaveGames.ClearPreviews();
    FakeForms_Close();
    if (simulation::GameRunning && GameScreen) {
      // The running game ends with the interface it showed.
      world::end_of_mission = -4;
      // The flag is up only during this one Idle call, in which the game screen sees the
      // end-of-mission value set above.
      foundation::PANX_IS_RESTARTING = true;
      GameScreen->Idle();
      foundation::PANX_IS_RESTARTING = false;
    }
    lua("FROMKQ_PANX_RESTART();");
    ogl->BeginFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ogl->QuadBegin2D(0, 0);
    // Paints the window black and shows it, so the old interface is not left on screen during the
    // rebuild.
    render::DrawColouredQuadRGBA(0, 0, float(foundation::ScrWidth), float(foundation::ScrHeight), 0, 0, 0, 1);
    ogl->EndFrame();
    if (FrameHooks.MusicTick) FrameHooks.MusicTick(true);
    foundation::PANX_HideMouse = false;
    // Settings are loaded before the interface starts, so it is built with them.
    LoadCustomSettings(false);
    render::PANXStart(foundation::ScrWidth, foundation::ScrHeight, foundation::JapMode);
    if (FPSTimer) {
      // This frame's Refresh ran before the rebuild. Refreshing again accounts for the time it
      // took, since the frame time read below drives hints, Lua, videos and sound.
      FPSTimer->Refresh();
      FPSTimer->Refresh();
    }
  }
  if (g_first_frame) {
    g_first_frame = false;
    ogl->BeginFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ogl->QuadBegin2D(0, 0);
  }
  step("frame start");
  ogl->BeginFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  ogl->QuadBegin2D(0, 0);
  gl::Enable(GL_BLEND);
  render::MainShaderUse();
  step("ogl paint");
  // Drawing order decides what covers what: the desktop first, then the PANX interface with its
  // cursor on top.
  if (Desktop) Desktop->InternalOGLPaint();
  if (foundation::LimitMouse2) DoLimitMouse2();
  step("cursor");
  // Done right before the interface is drawn, so the cursor appears at the newest position and not
  // at that of the last mouse message.
  KQ_SetCursorPos();
  step("panx draw");
  if (render::PANXDesktop) render::PANXDesktop->Draw();
  const double frame_time = FPSTimer ? double(FPSTimer->FrameTime()) : 0.0;
  step("log");
  UpdateLog();
  step("hint timer");
  render::ActiveHintTimer(frame_time);
  step("lua tick");
  // Scripts run here inside the open frame. That is why a restart they ask for waits for the check
  // at the start of the next one.
  if (LUAScript) LUAScript->Tick(frame_time);
  step("sequence");
  try {
    SeqTick();
  } catch (...) {
  }
  step("campaign check");
  CampaignCheck();
  media::OGL_Video_Manager.Idle(frame_time);
  media::OALSoundSystem.Tick(frame_time);
  if (FrameHooks.LobbyIdle) FrameHooks.LobbyIdle(frame_time);
  step("fps counter");
  // SafeAnsiString prepares the text for use inside the Lua call. KQLUA_Register supplies an empty
  // FROMKQ_FPSCOUNTER, so the call works before the scripts define theirs.
  if (!foundation::DisableFpsCounter) lua("FROMKQ_FPSCOUNTER(" + TLUA::SafeAnsiString(FPSSTR) + ")");
  step("frame end");
  // Shader and blending are put back before the frame closes, so the next one starts from the
  // default state.
  render::DefaultShaderUse();
  gl::Disable(GL_BLEND);
  ogl->EndFrame();
  step("irc");
  if (FrameHooks.IRCUpdate) FrameHooks.IRCUpdate();
  step("save preview");
  if (FrameHooks.SavePreviewTick) FrameHooks.SavePreviewTick();
  step("steam frame");
  // SteamRunFrame is called on every frame; the flag comes last in the test and limits only the
  // Lua call, which is made once after the first success.
  if (FrameHooks.SteamRunFrame && FrameHooks.SteamRunFrame() && !SteamFirstFrame) {
    SteamFirstFrame = true;
    lua("FROMKQ_STEAM_FIRSTFRAME();");
  }
  return true;
}

void Uklid(bool normal_exit) {
  // After an abnormal exit nothing is touched, since the desktop and sound may be in an unknown
  // state.
  if (!normal_exit) return;
  foundation::DebugLog(foundation::LOG_DX, "Desktop.Hide");
  if (Desktop) Desktop->Hide();
  if (media::Sound) media::Sound->SetSfxEnabled(false);
}

std::int32_t TTickTimerSystem::RefreshTick(bool no_update) {
  const std::int64_t now = ReadCounter();
  // Adds the time since the last call in seconds; a frequency of 0 would mean a division by zero.
  if (FFrequency > 0) TickTime += double(now - FoldTimeTicks) / double(FFrequency);
  FoldTimeTicks = now;
  // With no_update the clock advances but the call is not counted as a tick.
  if (!no_update) ++Ticks;
  if (TickTime >= 1.0) {
    // The excess is carried over so that seconds do not drift: 0.99 plus 0.02 leaves 0.01. TicksL
    // receives the finished second's count.
    TickTime -= 1.0;
    TicksL = Ticks;
    Ticks = 0;
    // After a long stall the remainder is discarded: 3.4 s leaves 2.4, which becomes 0, so the
    // following calls do not each close a second of their own.
    if (TickTime >= 1.0) TickTime = 0;
  }
  return Ticks;
}

void MainWndInit() {
  foundation::UIDrawTickProc = &UIDrawTick;
  ChangeScreenModeProc = &ChangeCoopLevel;
  render::PANX_SetCursorPos = &KQ_SetCursorPos;
  FPSTimer = std::make_unique<TTickTimerSystem>();
}

void MainWndDone() {
  // The frame hook goes first, so no frame is started through it while the objects below are taken
  // down. It and the cursor hook are cleared only if they still point here, leaving a replacement
  // in place.
  if (foundation::UIDrawTickProc == &UIDrawTick) foundation::UIDrawTickProc = nullptr;
  if (render::PANX_SetCursorPos == &KQ_SetCursorPos) render::PANX_SetCursorPos = nullptr;
  ChangeScreenModeProc = nullptr;
  g_queue.clear();
  ConnLostForm.reset();
  if (Desktop) Desktop->Free();
  FPSTimer.reset();
  FPSSTR.clear();
  g_mem_text.clear();
  // Makes the next run fetch the memory statistic at once instead of showing an empty text for up
  // to 2 s.
  g_mem_fetched = false;
}

}  // namespace frontend
