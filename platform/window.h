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
  Minimized,    // the window was minimised or hidden
  Restored,     // the window is shown again
  FocusGained,  // the window got the keyboard focus
  FocusLost,
  MouseLeave,   // the pointer left the window
  Moved,        // x, y: the window's new position on the desktop
};

// Modifier bits of WindowEvent::mods, and button bits of ::buttons.
inline constexpr std::uint32_t kModShift = 1, kModAlt = 2, kModCtrl = 4;
inline constexpr std::uint32_t kButtonLeft = 1, kButtonRight = 2, kButtonMiddle = 4;

struct WindowEvent {
  WindowEventKind kind = WindowEventKind::None;
  std::uintptr_t window = 0;
  std::uint32_t key = 0;
  std::uint32_t code = 0;
  int button = 0;
  int clicks = 1;
  int x = 0, y = 0;
  int delta = 0;
  std::uint32_t mods = 0;     // kMod* held at the event (keys: of the key event)
  std::uint32_t buttons = 0;  // kButton* held after the event (mouse events)
};

// The next pending event; false when none waits.
bool poll_window_event(WindowEvent& event);
// Waits up to timeout_ms for an event; false when none came.
bool wait_window_event(WindowEvent& event, int timeout_ms);

// The pointer position in the window's client pixels; false without focus.
bool window_mouse_position(const Window* window, int& x, int& y);
void show_system_cursor(bool show);

// Screens and the pointer in desktop coordinates.
struct ScreenRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const ScreenRect&) const = default;
};
// The bounds of every display, in the order of the video system.
std::vector<ScreenRect> display_bounds();
// The display the window lies on (the one holding its centre), -1 without.
int window_display(const Window* window);
bool global_mouse_position(int& x, int& y);
void warp_mouse_global(int x, int y);
// The window has the keyboard focus (is the active window).
bool window_has_input_focus(const Window* window);
// Whether Caps Lock is toggled on.
bool caps_lock_on();
// Keeps the pointer inside rect (desktop coordinates) while the window has
// the focus; nullptr frees it.  False when the video system refuses.
bool confine_mouse(Window* window, const ScreenRect* rect);
// The window's client area in desktop coordinates.
bool window_client_rect(const Window* window, ScreenRect& rect);
// Places the window: position (centred on its display when centre is set),
// client size, border and full screen.
void place_window(Window* window, int x, int y, int width, int height, bool bordered, bool fullscreen, bool centre);

// Synthetic input for tests: the event is queued as the video system would
// queue it, and comes back from poll_window_event translated.  key and
// scancode are the video system's key and scancode names ("F1", ";", "a",
// "Semicolon"; a single UTF-8 character names its key).  The modifiers also
// become the keyboard's modifier state that later mouse events carry.
// False without video or for an unknown name.
bool inject_key(const char* key, const char* scancode, std::uint32_t mods, bool down);
// MouseMove, MouseDown, MouseUp (button 0 left, 1 right, 2 middle; clicks 2
// for a double click) or MouseWheel (delta in notches of 120).
bool inject_mouse(WindowEventKind kind, int button, int clicks, int x, int y, int delta = 0);
bool inject_text(const char* utf8);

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
