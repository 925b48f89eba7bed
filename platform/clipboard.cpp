#include "platform/clipboard.h"

#include <SDL.h>

#include <mutex>

namespace platform {

namespace {
std::mutex g_mutex;
std::string g_own;  // the clipboard while SDL's video does not run

bool sdl_video() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
}  // namespace

std::string clipboard_text() {
  if (sdl_video()) {
    char* text = SDL_GetClipboardText();
    std::string out = text ? std::string(text) : std::string();
    SDL_free(text);
    return out;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_own;
}

void set_clipboard_text(std::string_view text) {
  if (sdl_video()) {
    SDL_SetClipboardText(std::string(text).c_str());
    return;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  g_own = std::string(text);
}

}  // namespace platform
