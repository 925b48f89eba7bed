/*
 * Keeps SDL2 windows with their OpenGL contexts and turns SDL's event queue into WindowEvent
 * records. Creating a window takes a share of SDL's video system, counted in g_video_users, and
 * destroying it gives the share back; many queries test that count first and answer false, null or
 * an empty list at zero. Events flow from SDL through translate, which may park extra records in
 * g_pending; poll_window_event hands those out before it asks SDL again. The inject functions push
 * into the same SDL queue, so synthetic input takes the same path as real input. The counter, the
 * queue and the button state are plain globals without a lock.
 */
#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>

namespace platform {

// Made by make and freed by destroy_window, which owns the clean-up of both SDL handles. samples
// holds the count read back from the context, which may differ from the one asked for.
struct Window {
  SDL_Window* sdl = nullptr;
  SDL_GLContext context = nullptr;
  int samples = 0;
};

namespace {

// Shares of the video system now held: one for each window from create_gl_window, and one for the
// length of a primary_screen_size call.
int g_video_users = 0;
// Also holds the control characters that follow their key down. First in, first out, and emptied
// before SDL is asked for more, so characters keep their place ahead of later input.
std::deque<WindowEvent> g_pending;  // code units of typed text beyond the first
// Changes when a button event is translated, not when it is queued, so the state matches the point
// the reader has reached in the event stream. Injected buttons count too.
std::uint32_t g_buttons = 0;        // mouse buttons held, by the button events seen

// KMOD_SHIFT, KMOD_ALT and KMOD_CTRL each cover the left and the right key, so either side sets
// the one bit.
std::uint32_t mods_of(Uint16 mod) {
  return ((mod & KMOD_SHIFT) ? kModShift : 0) | ((mod & KMOD_ALT) ? kModAlt : 0) | ((mod & KMOD_CTRL) ? kModCtrl : 0);
}

// Takes the WindowEvent numbering (0 left, 1 right, 2 middle), not SDL's own button numbers;
// button_of converts those first.
std::uint32_t button_bit(int button) { return button == 1 ? kButtonRight : button == 2 ? kButtonMiddle : kButtonLeft; }

// Without a request for it, SDL falls back to a driver without a screen
// when the display cannot be reached: that counts as no video here, so that
// a window never opens unseen.
bool fell_back_to_no_screen() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) return false;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // SDL_VIDEODRIVER may list several drivers, so a substring is enough: with "x11,dummy" set,
  // ending up on dummy was asked for and counts as video. With the variable unset, the same driver
  // is a fallback.
  return !asked || std::strstr(asked, driver) == nullptr;
}

// Takes a share of the video system, starting it for the first user. After true the caller owes
// one video_stop; after false the count is unchanged and nothing is owed.
bool video_start() {
  if (g_video_users == 0) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    if (fell_back_to_no_screen()) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      // Set after the subsystem is shut down, so that this is the text create_gl_window reads back
      // with SDL_GetError.
      SDL_SetError("the display cannot be reached");
      return false;
    }
  }
  ++g_video_users;
  return true;
}

// Gives back one share; the last one shuts SDL's video down. At a count of zero it does nothing,
// so the count cannot go negative.
void video_stop() {
  if (g_video_users > 0 && --g_video_users == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// One attempt at a window with the given sample count. It leaves the video count alone: the caller
// holds the share and gives it up if no attempt works. On failure nothing is left behind and error
// has SDL's reason.
Window* make(const WindowSpec& spec, int samples, std::string& error) {
  // Clears what an earlier attempt set. The attributes must be in place before SDL_CreateWindow,
  // because SDL may choose the window's pixel format there.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, spec.depth_bits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, spec.stencil_bits);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);

  Uint32 flags = SDL_WINDOW_OPENGL | (spec.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
  if (spec.fullscreen) flags |= SDL_WINDOW_FULLSCREEN;
  if (spec.borderless) flags |= SDL_WINDOW_BORDERLESS;
  SDL_Window* sdl = SDL_CreateWindow(spec.title.c_str(), spec.x, spec.y, std::max(1, spec.width),
                                     std::max(1, spec.height), flags);
  if (!sdl) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(sdl);
  if (!context) {
    error = SDL_GetError();
    // The window was already made, so it has to go here; the second attempt in create_gl_window
    // starts with a new one.
    SDL_DestroyWindow(sdl);
    return nullptr;
  }
  auto* w = new Window{sdl, context, 0};
  // Ties our record to the SDL window so that window_from_id can find it. The key string must be
  // the same in both places.
  SDL_SetWindowData(sdl, "zarn", w);
  int got = 0;
  // Reads the count from the new context, which SDL_GL_CreateContext has just made current. If the
  // query fails, samples stays 0.
  if (samples > 0 && SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &got) == 0) w->samples = got;
  return w;
}

// Decodes UTF-8 and queues one Char event for each UTF-16 code unit, two for a character above
// U+FFFF. An empty string queues nothing.
void push_text(const char* utf8, std::uintptr_t window) {
  const auto* s = reinterpret_cast<const unsigned char*>(utf8);
  while (*s) {
    std::uint32_t cp = *s++;
    // The lead byte tells how many continuation bytes follow, and the mask below keeps its payload
    // bits. For E2 82 AC, extra is 2 and the mask is 0x0F, so cp goes from 2 to 0x82 to 0x20AC,
    // the euro sign.
    int extra = cp >= 0xF0 ? 3 : cp >= 0xE0 ? 2 : cp >= 0xC0 ? 1 : 0;
    if (extra) cp &= 0x3F >> extra;
    // The terminating zero is no continuation byte, so a sequence cut short stops here without
    // reading past the end of the string.
    for (; extra > 0 && (*s & 0xC0) == 0x80; --extra) cp = (cp << 6) | (*s++ & 0x3F);
    if (extra) continue;  // broken sequence
    WindowEvent e;
    e.kind = WindowEventKind::Char;
    e.window = window;
    if (cp >= 0x10000) {
      // Splits into a surrogate pair, high half first. U+1F600 leaves 0xF600, whose upper bits
      // 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
      cp -= 0x10000;
      e.code = 0xD800 + (cp >> 10);
      g_pending.push_back(e);
      e.code = 0xDC00 + (cp & 0x3FF);
    } else {
      e.code = cp;
    }
    g_pending.push_back(e);
  }
}

int button_of(Uint8 sdl_button) {
  return sdl_button == SDL_BUTTON_RIGHT ? 1 : sdl_button == SDL_BUTTON_MIDDLE ? 2 : 0;
}

// Translates one SDL event; false when it means nothing to the game.
bool translate(const SDL_Event& in, WindowEvent& out) {
  // Cleared before the event is looked at, so the caller's record is overwritten even when the
  // answer is false.
  out = WindowEvent{};
  switch (in.type) {
    case SDL_QUIT:
      out.kind = WindowEventKind::Quit;
      return true;
    case SDL_WINDOWEVENT:
      out.window = in.window.windowID;
      if (in.window.event == SDL_WINDOWEVENT_CLOSE) {
        out.kind = WindowEventKind::Close;
        return true;
      }
      switch (in.window.event) {
        // SDL sends this for size changes made by the program as well as by the user, so
        // place_window is reported too.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          out.kind = WindowEventKind::Resized;
          out.x = in.window.data1;
          out.y = in.window.data2;
          return true;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: out.kind = WindowEventKind::Minimized; return true;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: out.kind = WindowEventKind::Restored; return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED: out.kind = WindowEventKind::FocusGained; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: out.kind = WindowEventKind::FocusLost; return true;
        case SDL_WINDOWEVENT_LEAVE: out.kind = WindowEventKind::MouseLeave; return true;
        case SDL_WINDOWEVENT_MOVED:
          out.kind = WindowEventKind::Moved;
          out.x = in.window.data1;
          out.y = in.window.data2;
          return true;
        default: return false;
      }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      out.kind = in.type == SDL_KEYDOWN ? WindowEventKind::KeyDown : WindowEventKind::KeyUp;
      out.window = in.key.windowID;
      out.key = virtual_key_of_sdl_key(in.key.keysym.sym);
      // The character the layout gives comes first, the key's place second. A key typing ü (0xFC)
      // is not in the key table, but at the place of the US left bracket it still becomes 0xDB.
      if (out.key == 0) out.key = virtual_key_of_sdl_scancode(in.key.keysym.scancode);
      if (out.key == 0) return false;
      out.mods = mods_of(in.key.keysym.mod);
      if (in.type == SDL_KEYDOWN) {
        const Uint16 mod = in.key.keysym.mod;
        const std::uint32_t c = control_char_of_key(out.key, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0);
        if (c != 0) {
          WindowEvent ch;
          ch.kind = WindowEventKind::Char;
          ch.window = out.window;
          ch.code = c;
          ch.mods = out.mods;
          g_pending.push_back(ch);  // after the key, as the window system orders them
        }
      }
      return true;
    case SDL_TEXTINPUT:
      push_text(in.text.text, in.text.windowID);
      // Callers reach this point with g_pending empty, so the front is the first unit of this
      // text; the rest waits for the next polls. It is still empty when the text held nothing
      // usable.
      if (g_pending.empty()) return false;
      out = g_pending.front();
      g_pending.pop_front();
      return true;
    case SDL_MOUSEMOTION:
      out.kind = WindowEventKind::MouseMove;
      out.window = in.motion.windowID;
      out.x = in.motion.x;
      out.y = in.motion.y;
      out.mods = mods_of(Uint16(SDL_GetModState()));
      // Taken from the tracked state and not from the event's own state field, which inject_mouse
      // leaves at zero.
      out.buttons = g_buttons;
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      out.kind = in.type == SDL_MOUSEBUTTONDOWN ? WindowEventKind::MouseDown : WindowEventKind::MouseUp;
      out.window = in.button.windowID;
      out.button = button_of(in.button.button);
      out.clicks = in.button.clicks;
      out.x = in.button.x;
      out.y = in.button.y;
      // Updated before it is copied to out, so buttons shows the state after the event: with left
      // held (1), pressing right gives 3, and releasing left then gives 2.
      if (in.type == SDL_MOUSEBUTTONDOWN) g_buttons |= button_bit(out.button);
      else g_buttons &= ~button_bit(out.button);
      out.mods = mods_of(Uint16(SDL_GetModState()));
      out.buttons = g_buttons;
      return true;
    case SDL_MOUSEWHEEL: {
      out.kind = WindowEventKind::MouseWheel;
      out.window = in.wheel.windowID;
      // SDL counts whole notches; 120 is the Windows unit for one. Two notches up give 240. A
      // flipped direction means SDL's sign is reversed, so it is turned back.
      out.delta = in.wheel.y * 120;
      if (in.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) out.delta = -out.delta;
      SDL_GetMouseState(&out.x, &out.y);
      out.mods = mods_of(Uint16(SDL_GetModState()));
      out.buttons = g_buttons;
      // A purely horizontal scroll has y 0 and is dropped.
      return out.delta != 0;
    }
    default:
      return false;
  }
}

}  // namespace

// Tries with the requested multisampling, then once without. The caller should judge by the
// returned pointer, since error can still hold the first attempt's reason when the second one
// worked.
Window* create_gl_window(const WindowSpec& spec, std::string& error) {
  if (!video_start()) {
    error = SDL_GetError();
    return nullptr;
  }
  Window* w = make(spec, spec.multisamples, error);
  if (!w && spec.multisamples > 0) w = make(spec, 0, error);
  // No window came out of either attempt, so the share taken by video_start goes back; otherwise
  // the window keeps it until destroy_window.
  if (!w) video_stop();
  return w;
}

void destroy_window(Window* window) {
  if (!window) return;
  // Lets go of the context before deleting it, if it is the current one. The context goes before
  // its window, and the video share last, because the SDL calls above still need the video system.
  if (SDL_GL_GetCurrentContext() == window->context) SDL_GL_MakeCurrent(window->sdl, nullptr);
  SDL_GL_DeleteContext(window->context);
  SDL_DestroyWindow(window->sdl);
  delete window;
  video_stop();
}

std::uintptr_t window_id(const Window* window) { return window ? SDL_GetWindowID(window->sdl) : 0; }

// Goes through SDL's own table, so the identifier of a destroyed window gives nullptr instead of a
// stale pointer. The count is tested first because SDL has no windows to search without video.
Window* window_from_id(std::uintptr_t id) {
  if (id == 0 || g_video_users == 0) return nullptr;
  SDL_Window* sdl = SDL_GetWindowFromID(static_cast<Uint32>(id));
  if (!sdl) return nullptr;
  return static_cast<Window*>(SDL_GetWindowData(sdl, "zarn"));
}

// Needs a current context, because the addresses SDL hands out may belong to the context's driver.
void* window_gl_proc_address(const char* name) {
  if (g_video_users == 0 || !SDL_GL_GetCurrentContext()) return nullptr;
  return SDL_GL_GetProcAddress(name);
}

bool make_current(Window* window) {
  return window && SDL_GL_MakeCurrent(window->sdl, window->context) == 0;
}

void swap_window(Window* window) {
  if (window) SDL_GL_SwapWindow(window->sdl);
}

void drawable_size(const Window* window, int& width, int& height) {
  width = height = 0;
  if (window) SDL_GL_GetDrawableSize(window->sdl, &width, &height);
}

int window_multisamples(const Window* window) { return window ? window->samples : 0; }

bool set_swap_interval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

int get_swap_interval() {
  if (!SDL_GL_GetCurrentContext()) return -1;
  return SDL_GL_GetSwapInterval();
}

// On failure SDL gives a negative count, so the loop does not run and the list is empty. A mode
// that cannot be read is left out.
std::vector<DisplayMode> display_modes() {
  std::vector<DisplayMode> modes;
  if (g_video_users == 0) return modes;
  const int n = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < n; ++i) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(0, i, &m) == 0) modes.push_back({m.w, m.h, m.refresh_rate});
  }
  return modes;
}

bool desktop_mode(DisplayMode& mode) {
  SDL_DisplayMode m;
  if (g_video_users == 0 || SDL_GetDesktopDisplayMode(0, &m) != 0) return false;
  mode = {m.w, m.h, m.refresh_rate};
  return true;
}

// Borrows a share of the video system for the query. With a window open the count just goes up and
// down again; without one, SDL's video starts and stops within the call. On false, width and
// height are left as they were.
bool primary_screen_size(int& width, int& height) {
  if (!video_start()) return false;
  SDL_DisplayMode m;
  const bool ok = SDL_GetDesktopDisplayMode(0, &m) == 0;
  if (ok) {
    width = m.w;
    height = m.h;
  }
  video_stop();
  return ok;
}

bool set_window_display_mode(Window* window, int width, int height) {
  if (!window || !(SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN)) return false;
  // Pixel format and refresh rate stay 0, which lets SDL fall back to the desktop's values for
  // them. SDL looks for a mode at least as large as asked, so the result can be bigger, and gives
  // null when the modes are all too small.
  SDL_DisplayMode want{};
  want.w = width;
  want.h = height;
  SDL_DisplayMode got;
  if (!SDL_GetClosestDisplayMode(0, &want, &got)) return false;
  return SDL_SetWindowDisplayMode(window->sdl, &got) == 0;
}

void restore_display_mode(Window* window) {
  if (window) SDL_SetWindowFullscreen(window->sdl, 0);
}

// Serves parked records first, then takes SDL events until one translates. Events that mean
// nothing here are removed from SDL's queue and lost.
bool poll_window_event(WindowEvent& event) {
  if (!g_pending.empty()) {
    event = g_pending.front();
    g_pending.pop_front();
    return true;
  }
  if (g_video_users == 0) return false;
  SDL_Event e;
  while (SDL_PollEvent(&e))
    if (translate(e, event)) return true;
  return false;
}

bool wait_window_event(WindowEvent& event, int timeout_ms) {
  if (poll_window_event(event)) return true;
  if (g_video_users == 0) return false;
  SDL_Event e;
  // The wait ends at the first SDL event of any kind. If that one translates to nothing, the queue
  // is polled once more without waiting again, so false can come before timeout_ms is over.
  if (SDL_WaitEventTimeout(&e, timeout_ms) && translate(e, event)) return true;
  return poll_window_event(event);
}

bool window_mouse_position(const Window* window, int& x, int& y) {
  x = y = 0;
  // Tests the mouse focus, not the keyboard focus: the pointer must be over this window. On false
  // both coordinates are 0.
  if (!window || SDL_GetMouseFocus() != window->sdl) return false;
  SDL_GetMouseState(&x, &y);
  return true;
}

void show_system_cursor(bool show) {
  if (g_video_users > 0) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

std::vector<ScreenRect> display_bounds() {
  std::vector<ScreenRect> rects;
  if (g_video_users == 0) return rects;
  const int n = SDL_GetNumVideoDisplays();
  for (int i = 0; i < n; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(i, &r) == 0) rects.push_back({r.x, r.y, r.w, r.h});
  }
  return rects;
}

int window_display(const Window* window) { return window ? SDL_GetWindowDisplayIndex(window->sdl) : -1; }

bool global_mouse_position(int& x, int& y) {
  x = y = 0;
  if (g_video_users == 0) return false;
  SDL_GetGlobalMouseState(&x, &y);
  return true;
}

void warp_mouse_global(int x, int y) {
  if (g_video_users > 0) SDL_WarpMouseGlobal(x, y);
}

bool window_has_input_focus(const Window* window) {
  return window && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

// Reads SDL's modifier state, which inject_key replaces as a whole, Caps Lock included.
bool caps_lock_on() { return (SDL_GetModState() & KMOD_CAPS) != 0; }

bool window_client_rect(const Window* window, ScreenRect& rect) {
  if (!window) return false;
  SDL_GetWindowPosition(window->sdl, &rect.x, &rect.y);
  SDL_GetWindowSize(window->sdl, &rect.w, &rect.h);
  return true;
}

// SDL wants the rectangle relative to the window, so the window's position is subtracted: x 500
// with the window at 300 becomes 200. The stored rectangle is therefore tied to the window, and a
// caller wanting a fixed desktop area must call again after a move.
bool confine_mouse(Window* window, const ScreenRect* rect) {
  if (!window) return false;
  if (!rect) return SDL_SetWindowMouseRect(window->sdl, nullptr) == 0;
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(window->sdl, &wx, &wy);
  const SDL_Rect r{rect->x - wx, rect->y - wy, rect->w, rect->h};
  return SDL_SetWindowMouseRect(window->sdl, &r) == 0;
}

void place_window(Window* window, int x, int y, int width, int height, bool bordered, bool fullscreen, bool centre) {
  if (!window) return;
  // Full screen is settled first, since SDL does not change the border of a full-screen window.
  // The position comes after the size, so that centring works with the new size.
  SDL_SetWindowFullscreen(window->sdl, fullscreen ? SDL_WINDOW_FULLSCREEN : 0);
  SDL_SetWindowBordered(window->sdl, bordered ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowSize(window->sdl, std::max(1, width), std::max(1, height));
  if (centre) SDL_SetWindowPosition(window->sdl, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  else SDL_SetWindowPosition(window->sdl, x, y);
}

namespace {

// The window a synthetic event is addressed to: the one with keyboard focus, else the one under
// the pointer, else 0, which is no window's identifier.
std::uint32_t focused_window_id() {
  SDL_Window* w = SDL_GetKeyboardFocus();
  if (!w) w = SDL_GetMouseFocus();
  return w ? SDL_GetWindowID(w) : 0;
}

}  // namespace

// Queues a key event without any typed text. Control characters still follow, because translate
// derives them from the key; a printable character needs its own inject_text.
bool inject_key(const char* key, const char* scancode, std::uint32_t mods, bool down) {
  if (g_video_users == 0) return false;
  const SDL_Keycode sym = SDL_GetKeyFromName(key);
  const SDL_Scancode sc = SDL_GetScancodeFromName(scancode);
  if (sym == SDLK_UNKNOWN || sc == SDL_SCANCODE_UNKNOWN) return false;
  const Uint16 mod = Uint16(((mods & kModShift) ? KMOD_LSHIFT : 0) | ((mods & kModAlt) ? KMOD_LALT : 0) |
                            ((mods & kModCtrl) ? KMOD_LCTRL : 0));
  // Stays in force after the call, so a key injected later with mods 0 is what clears the
  // modifiers again.
  SDL_SetModState(SDL_Keymod(mod));
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = focused_window_id();
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = sc;
  e.key.keysym.mod = mod;
  // SDL answers 1 when the event was queued, 0 when a filter dropped it and a negative number on
  // failure.
  return SDL_PushEvent(&e) == 1;
}

// Queues the event without moving the real pointer or changing SDL's button state. x and y are not
// used for the wheel, whose position translate reads from SDL.
bool inject_mouse(WindowEventKind kind, int button, int clicks, int x, int y, int delta) {
  if (g_video_users == 0) return false;
  SDL_Event e{};
  const Uint8 sdl_button = button == 1 ? SDL_BUTTON_RIGHT : button == 2 ? SDL_BUTTON_MIDDLE : SDL_BUTTON_LEFT;
  switch (kind) {
    case WindowEventKind::MouseMove:
      e.type = SDL_MOUSEMOTION;
      e.motion.windowID = focused_window_id();
      e.motion.x = x;
      e.motion.y = y;
      break;
    case WindowEventKind::MouseDown:
    case WindowEventKind::MouseUp:
      e.type = kind == WindowEventKind::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.windowID = focused_window_id();
      e.button.button = sdl_button;
      e.button.state = kind == WindowEventKind::MouseDown ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = Uint8(clicks);
      e.button.x = x;
      e.button.y = y;
      break;
    case WindowEventKind::MouseWheel:
      e.type = SDL_MOUSEWHEEL;
      e.wheel.windowID = focused_window_id();
      // Whole notches, the reverse of the step in translate: 240 becomes 2 and is reported as 240
      // again. A delta below one notch, such as 60, becomes 0 and is dropped on translation.
      e.wheel.y = delta / 120;
      e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
      break;
    default: return false;
  }
  return SDL_PushEvent(&e) == 1;
}

bool inject_text(const char* utf8) {
  if (g_video_users == 0 || !utf8) return false;
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = focused_window_id();
  // Text longer than the event's fixed buffer is cut to fit, with the terminating zero kept, so
  // long text has to be sent in pieces.
  SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
  return SDL_PushEvent(&e) == 1;
}

namespace {

// One table row: an SDL key code in kKeys or an SDL scancode in kScancodes, with its virtual-key
// code. The two number spaces differ, so a value must be looked up in its own table.
struct KeyPair {
  std::int32_t sdl;
  std::uint32_t vk;
};

// SDL key codes that are no character of the layout, and the punctuation of
// a US layout, with their Windows virtual-key codes.  Letters, digits,
// F1..F24 and the keypad digits are ranges below.
constexpr KeyPair kKeys[] = {
    {SDLK_CANCEL, 0x03},       {SDLK_BACKSPACE, 0x08},    {SDLK_TAB, 0x09},         {SDLK_CLEAR, 0x0C},
    {SDLK_RETURN, 0x0D},       {SDLK_RETURN2, 0x0D},      {SDLK_KP_ENTER, 0x0D},    {SDLK_LSHIFT, 0x10},
    {SDLK_RSHIFT, 0x10},       {SDLK_LCTRL, 0x11},        {SDLK_RCTRL, 0x11},       {SDLK_LALT, 0x12},
    {SDLK_RALT, 0x12},         {SDLK_PAUSE, 0x13},        {SDLK_CAPSLOCK, 0x14},    {SDLK_ESCAPE, 0x1B},
    {SDLK_SPACE, 0x20},        {SDLK_PAGEUP, 0x21},       {SDLK_PRIOR, 0x21},       {SDLK_PAGEDOWN, 0x22},
    {SDLK_END, 0x23},          {SDLK_HOME, 0x24},         {SDLK_LEFT, 0x25},        {SDLK_UP, 0x26},
    {SDLK_RIGHT, 0x27},        {SDLK_DOWN, 0x28},         {SDLK_SELECT, 0x29},      {SDLK_EXECUTE, 0x2B},
    {SDLK_PRINTSCREEN, 0x2C},  {SDLK_SYSREQ, 0x2C},       {SDLK_INSERT, 0x2D},      {SDLK_DELETE, 0x2E},
    {SDLK_HELP, 0x2F},         {SDLK_LGUI, 0x5B},         {SDLK_RGUI, 0x5C},        {SDLK_APPLICATION, 0x5D},
    {SDLK_MENU, 0x5D},         {SDLK_SLEEP, 0x5F},        {SDLK_KP_0, 0x60},        {SDLK_KP_MULTIPLY, 0x6A},
    {SDLK_KP_PLUS, 0x6B},      {SDLK_SEPARATOR, 0x6C},    {SDLK_KP_COMMA, 0x6C},    {SDLK_KP_MINUS, 0x6D},
    {SDLK_KP_PERIOD, 0x6E},    {SDLK_KP_DECIMAL, 0x6E},   {SDLK_KP_DIVIDE, 0x6F},   {SDLK_NUMLOCKCLEAR, 0x90},
    {SDLK_SCROLLLOCK, 0x91},   {SDLK_KP_EQUALS, 0x92},    {SDLK_AC_BACK, 0xA6},     {SDLK_AC_FORWARD, 0xA7},
    {SDLK_AC_REFRESH, 0xA8},   {SDLK_AC_STOP, 0xA9},      {SDLK_AC_SEARCH, 0xAA},   {SDLK_AC_BOOKMARKS, 0xAB},
    {SDLK_AC_HOME, 0xAC},      {SDLK_AUDIOMUTE, 0xAD},    {SDLK_VOLUMEDOWN, 0xAE},  {SDLK_VOLUMEUP, 0xAF},
    {SDLK_AUDIONEXT, 0xB0},    {SDLK_AUDIOPREV, 0xB1},    {SDLK_AUDIOSTOP, 0xB2},   {SDLK_AUDIOPLAY, 0xB3},
    {SDLK_MAIL, 0xB4},         {SDLK_MEDIASELECT, 0xB5},  {SDLK_COMPUTER, 0xB6},    {SDLK_CALCULATOR, 0xB7},
    {SDLK_SEMICOLON, 0xBA},    {SDLK_COLON, 0xBA},        {SDLK_EQUALS, 0xBB},      {SDLK_PLUS, 0xBB},
    {SDLK_COMMA, 0xBC},        {SDLK_LESS, 0xE2},         {SDLK_MINUS, 0xBD},       {SDLK_UNDERSCORE, 0xBD},
    {SDLK_PERIOD, 0xBE},       {SDLK_GREATER, 0xBE},      {SDLK_SLASH, 0xBF},       {SDLK_QUESTION, 0xBF},
    {SDLK_BACKQUOTE, 0xC0},    {SDLK_LEFTBRACKET, 0xDB},  {SDLK_BACKSLASH, 0xDC},   {SDLK_RIGHTBRACKET, 0xDD},
    {SDLK_QUOTE, 0xDE},        {SDLK_QUOTEDBL, 0xDE},     {SDLK_CRSEL, 0xF7},       {SDLK_EXSEL, 0xF8},
};

// The character keys by their place on the keyboard, for layouts whose
// key gives a character outside the table (an umlaut, an accent).
constexpr KeyPair kScancodes[] = {
    {SDL_SCANCODE_MINUS, 0xBD},        {SDL_SCANCODE_EQUALS, 0xBB},     {SDL_SCANCODE_LEFTBRACKET, 0xDB},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD}, {SDL_SCANCODE_BACKSLASH, 0xDC},  {SDL_SCANCODE_NONUSHASH, 0xDC},
    {SDL_SCANCODE_SEMICOLON, 0xBA},    {SDL_SCANCODE_APOSTROPHE, 0xDE}, {SDL_SCANCODE_GRAVE, 0xC0},
    {SDL_SCANCODE_COMMA, 0xBC},        {SDL_SCANCODE_PERIOD, 0xBE},     {SDL_SCANCODE_SLASH, 0xBF},
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
};

}  // namespace

// Tries the continuous ranges, then searches the table from the top. Letters map to their capital,
// so SDLK_c gives 0x43.
std::uint32_t virtual_key_of_sdl_key(std::int32_t k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<std::uint32_t>('A' + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<std::uint32_t>(k);
  // F1 to F12 and F13 to F24 are two separate runs in SDL but one run of virtual keys from 0x70:
  // F5 gives 0x74 and F13 gives 0x7C.
  if (k >= SDLK_F1 && k <= SDLK_F12) return 0x70 + static_cast<std::uint32_t>(k - SDLK_F1);
  if (k >= SDLK_F13 && k <= SDLK_F24) return 0x7C + static_cast<std::uint32_t>(k - SDLK_F13);
  // SDL places keypad 0 after keypad 9, so it is outside this range and has its own row in the
  // table. Keypad 5 gives 0x65.
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return 0x61 + static_cast<std::uint32_t>(k - SDLK_KP_1);
  for (const KeyPair& p : kKeys)
    if (p.sdl == k) return p.vk;
  return 0;
}

// The fallback by place, named after the US layout, for keys whose character
// virtual_key_of_sdl_key does not know.
std::uint32_t virtual_key_of_sdl_scancode(std::int32_t sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return static_cast<std::uint32_t>('A' + (sc - SDL_SCANCODE_A));
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return static_cast<std::uint32_t>('1' + (sc - SDL_SCANCODE_1));
  // SDL orders the digit row 1 to 9 and then 0, so 0 cannot be part of the range above.
  if (sc == SDL_SCANCODE_0) return '0';
  for (const KeyPair& p : kScancodes)
    if (p.sdl == sc) return p.vk;
  return 0;
}

// Answers 0 when the key types no control character, and translate then queues no Char event. The
// four keys in the switch are settled before the AltGr test, so Ctrl+Alt+Enter gives 10 like
// Ctrl+Enter.
std::uint32_t control_char_of_key(std::uint32_t vk, bool ctrl, bool alt) {
  if (alt && !ctrl) return 0;  // Alt combinations are system keys
  switch (vk) {
    case 0x08: return ctrl ? 127 : 8;
    case 0x09: return ctrl ? 0 : 9;
    case 0x0D: return ctrl ? 10 : 13;
    case 0x1B: return 27;
    default: break;
  }
  if (!ctrl || alt) return 0;  // Ctrl+Alt is AltGr: its characters come as text
  if (vk >= 'A' && vk <= 'Z') return vk - 'A' + 1;  // Ctrl+C 3, Ctrl+V 22, Ctrl+X 24
  if (vk == 0xDB) return 27;
  if (vk == 0xDC) return 28;
  if (vk == 0xDD) return 29;
  return 0;
}

}  // namespace platform
