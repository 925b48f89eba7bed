// The render window: one SDL window with an OpenGL context.
//
// create_gl_window makes the window and its context and makes the context
// current on the calling thread; window_gl_proc_address then answers the
// entry points for platform::gl::Load.  The context asks for a
// compatibility profile, double buffering, 32-bit colour and the given
// depth, stencil and sample counts; when the multisample request is refused
// the window is made again without it.  With SDL's offscreen driver the
// window is invisible and the context renders into memory, which is how the
// tests draw without a display.
//
// Window input arrives as WindowEvent records from poll_window_event, with
// keys as Windows virtual-key codes and positions in client pixels, so the
// front-end can hand them on as window messages.
//
// Everything here runs on the thread that made the window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct Window;

struct WindowSpec {
  std::string title;       // UTF-8
  int x = 0, y = 0;
  int width = 640, height = 480;
  bool visible = true;
  bool fullscreen = false;
  bool borderless = false;
  int depth_bits = 16;
  int stencil_bits = 0;
  int multisamples = 0;    // 0: no multisampling
};

// A new window with a current context, or nullptr with the reason in error.
Window* create_gl_window(const WindowSpec& spec, std::string& error);
// Destroys the context and the window; nullptr does nothing.
void destroy_window(Window* window);

// The window's identifier (never 0), usable as a window handle.
std::uintptr_t window_id(const Window* window);
// The window of an identifier, or nullptr.
Window* window_from_id(std::uintptr_t id);

// The address of a GL entry point of the current context, or nullptr.
void* window_gl_proc_address(const char* name);

// Makes the window's context current; false when that fails.
bool make_current(Window* window);
void swap_window(Window* window);
// Size of the drawable in pixels.
void drawable_size(const Window* window, int& width, int& height);
// The multisample count the context got (0 when none).
int window_multisamples(const Window* window);

// Swap interval: 0 off, 1 vertical sync.  set answers false when the driver
// refuses; get answers -1 when it cannot tell.
bool set_swap_interval(int interval);
int get_swap_interval();

struct DisplayMode {
  int width = 0, height = 0, refresh = 0;
};
// The modes of the first display, largest first; empty without video.
std::vector<DisplayMode> display_modes();
// The desktop mode of the first display; false without video.
bool desktop_mode(DisplayMode& mode);
// The size of the primary screen, starting the video system for the
// question when no window exists; false without video.
bool primary_screen_size(int& width, int& height);
// Switches a full-screen window to the closest mode of that size; false
// when no mode fits or the window is not full screen.
bool set_window_display_mode(Window* window, int width, int height);
// Leaves full screen and gives the display its desktop mode back.
void restore_display_mode(Window* window);

enum class WindowEventKind {
  None,
  Close,        // the user asked to close the window
  Quit,         // the application is asked to end
  KeyDown,      // key: virtual-key code
  KeyUp,
  Char,         // code: one UTF-16 code unit of typed text
  MouseMove,
  MouseDown,    // button: 0 left, 1 right, 2 middle; clicks: 2 on a double click
  MouseUp,
  MouseWheel,   // delta: 120 per notch, up positive
  Resized,      // x, y: the new drawable size
};

struct WindowEvent {
  WindowEventKind kind = WindowEventKind::None;
  std::uintptr_t window = 0;
  std::uint32_t key = 0;
  std::uint32_t code = 0;
  int button = 0;
  int clicks = 1;
  int x = 0, y = 0;
  int delta = 0;
};

// The next pending event; false when none waits.
bool poll_window_event(WindowEvent& event);
// Waits up to timeout_ms for an event; false when none came.
bool wait_window_event(WindowEvent& event, int timeout_ms);

// The pointer position in the window's client pixels; false without focus.
bool window_mouse_position(const Window* window, int& x, int& y);
void show_system_cursor(bool show);

// Keys.  A key event carries the Windows virtual-key code of its SDL key
// code, or, for a character key of the layout that the table does not
// know, the code of its place on a US keyboard; keys with neither are
// dropped.  Left and right Shift, Ctrl and Alt give the one code each.  A
// key down (and each auto-repeat) that types a control character is
// followed by a Char event of it: Backspace 8 (Ctrl 127), Tab 9, Enter 13
// (Ctrl 10), Escape 27, Ctrl+A..Z 1..26 (Ctrl+C 3, Ctrl+V 22, Ctrl+X 24),
// Ctrl+[ \ ] 27..29; other characters come as typed text.
//
// The Windows virtual-key code of an SDL key code (0 when it has none).
std::uint32_t virtual_key_of_sdl_key(std::int32_t sdl_key);
// The virtual-key code of a character key's SDL scancode (0 for others).
std::uint32_t virtual_key_of_sdl_scancode(std::int32_t scancode);
// The control character a key down types, 0 for none.
std::uint32_t control_char_of_key(std::uint32_t virtual_key, bool ctrl, bool alt);

}  // namespace platform
