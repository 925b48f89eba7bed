#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <deque>

namespace platform {

struct Window {
  SDL_Window* sdl = nullptr;
  SDL_GLContext context = nullptr;
  int samples = 0;
};

namespace {

int g_video_users = 0;
std::deque<WindowEvent> g_pending;  // code units of typed text beyond the first

bool video_start() {
  if (g_video_users == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  ++g_video_users;
  return true;
}

void video_stop() {
  if (g_video_users > 0 && --g_video_users == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Window* make(const WindowSpec& spec, int samples, std::string& error) {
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
    SDL_DestroyWindow(sdl);
    return nullptr;
  }
  auto* w = new Window{sdl, context, 0};
  SDL_SetWindowData(sdl, "zarn", w);
  int got = 0;
  if (samples > 0 && SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &got) == 0) w->samples = got;
  return w;
}

void push_text(const char* utf8, std::uintptr_t window) {
  const auto* s = reinterpret_cast<const unsigned char*>(utf8);
  while (*s) {
    std::uint32_t cp = *s++;
    int extra = cp >= 0xF0 ? 3 : cp >= 0xE0 ? 2 : cp >= 0xC0 ? 1 : 0;
    if (extra) cp &= 0x3F >> extra;
    for (; extra > 0 && (*s & 0xC0) == 0x80; --extra) cp = (cp << 6) | (*s++ & 0x3F);
    if (extra) continue;  // broken sequence
    WindowEvent e;
    e.kind = WindowEventKind::Char;
    e.window = window;
    if (cp >= 0x10000) {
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
      if (in.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        out.kind = WindowEventKind::Resized;
        out.x = in.window.data1;
        out.y = in.window.data2;
        return true;
      }
      return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      out.kind = in.type == SDL_KEYDOWN ? WindowEventKind::KeyDown : WindowEventKind::KeyUp;
      out.window = in.key.windowID;
      out.key = virtual_key_of_sdl_key(in.key.keysym.sym);
      return out.key != 0;
    case SDL_TEXTINPUT:
      push_text(in.text.text, in.text.windowID);
      if (g_pending.empty()) return false;
      out = g_pending.front();
      g_pending.pop_front();
      return true;
    case SDL_MOUSEMOTION:
      out.kind = WindowEventKind::MouseMove;
      out.window = in.motion.windowID;
      out.x = in.motion.x;
      out.y = in.motion.y;
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      out.kind = in.type == SDL_MOUSEBUTTONDOWN ? WindowEventKind::MouseDown : WindowEventKind::MouseUp;
      out.window = in.button.windowID;
      out.button = button_of(in.button.button);
      out.clicks = in.button.clicks;
      out.x = in.button.x;
      out.y = in.button.y;
      return true;
    case SDL_MOUSEWHEEL: {
      out.kind = WindowEventKind::MouseWheel;
      out.window = in.wheel.windowID;
      out.delta = in.wheel.y * 120;
      SDL_GetMouseState(&out.x, &out.y);
      return out.delta != 0;
    }
    default:
      return false;
  }
}

}  // namespace

Window* create_gl_window(const WindowSpec& spec, std::string& error) {
  if (!video_start()) {
    error = SDL_GetError();
    return nullptr;
  }
  Window* w = make(spec, spec.multisamples, error);
  if (!w && spec.multisamples > 0) w = make(spec, 0, error);
  if (!w) video_stop();
  return w;
}

void destroy_window(Window* window) {
  if (!window) return;
  if (SDL_GL_GetCurrentContext() == window->context) SDL_GL_MakeCurrent(window->sdl, nullptr);
  SDL_GL_DeleteContext(window->context);
  SDL_DestroyWindow(window->sdl);
  delete window;
  video_stop();
}

std::uintptr_t window_id(const Window* window) { return window ? SDL_GetWindowID(window->sdl) : 0; }

Window* window_from_id(std::uintptr_t id) {
  if (id == 0 || g_video_users == 0) return nullptr;
  SDL_Window* sdl = SDL_GetWindowFromID(static_cast<Uint32>(id));
  if (!sdl) return nullptr;
  return static_cast<Window*>(SDL_GetWindowData(sdl, "zarn"));
}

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
  if (SDL_WaitEventTimeout(&e, timeout_ms) && translate(e, event)) return true;
  return poll_window_event(event);
}

bool window_mouse_position(const Window* window, int& x, int& y) {
  x = y = 0;
  if (!window || SDL_GetMouseFocus() != window->sdl) return false;
  SDL_GetMouseState(&x, &y);
  return true;
}

void show_system_cursor(bool show) {
  if (g_video_users > 0) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

std::uint32_t virtual_key_of_sdl_key(std::int32_t k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<std::uint32_t>('A' + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<std::uint32_t>(k);
  if (k >= SDLK_F1 && k <= SDLK_F12) return 0x70 + static_cast<std::uint32_t>(k - SDLK_F1);
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return 0x61 + static_cast<std::uint32_t>(k - SDLK_KP_1);
  switch (k) {
    case SDLK_BACKSPACE: return 0x08;
    case SDLK_TAB: return 0x09;
    case SDLK_RETURN: case SDLK_KP_ENTER: return 0x0D;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return 0x10;
    case SDLK_LCTRL: case SDLK_RCTRL: return 0x11;
    case SDLK_LALT: case SDLK_RALT: return 0x12;
    case SDLK_PAUSE: return 0x13;
    case SDLK_CAPSLOCK: return 0x14;
    case SDLK_ESCAPE: return 0x1B;
    case SDLK_SPACE: return 0x20;
    case SDLK_PAGEUP: return 0x21;
    case SDLK_PAGEDOWN: return 0x22;
    case SDLK_END: return 0x23;
    case SDLK_HOME: return 0x24;
    case SDLK_LEFT: return 0x25;
    case SDLK_UP: return 0x26;
    case SDLK_RIGHT: return 0x27;
    case SDLK_DOWN: return 0x28;
    case SDLK_PRINTSCREEN: return 0x2C;
    case SDLK_INSERT: return 0x2D;
    case SDLK_DELETE: return 0x2E;
    case SDLK_KP_0: return 0x60;
    case SDLK_KP_MULTIPLY: return 0x6A;
    case SDLK_KP_PLUS: return 0x6B;
    case SDLK_KP_MINUS: return 0x6D;
    case SDLK_KP_PERIOD: return 0x6E;
    case SDLK_KP_DIVIDE: return 0x6F;
    case SDLK_NUMLOCKCLEAR: return 0x90;
    case SDLK_SCROLLLOCK: return 0x91;
    case SDLK_SEMICOLON: return 0xBA;
    case SDLK_EQUALS: return 0xBB;
    case SDLK_COMMA: return 0xBC;
    case SDLK_MINUS: return 0xBD;
    case SDLK_PERIOD: return 0xBE;
    case SDLK_SLASH: return 0xBF;
    case SDLK_BACKQUOTE: return 0xC0;
    case SDLK_LEFTBRACKET: return 0xDB;
    case SDLK_BACKSLASH: return 0xDC;
    case SDLK_RIGHTBRACKET: return 0xDD;
    case SDLK_QUOTE: return 0xDE;
    default: return 0;
  }
}

}  // namespace platform
