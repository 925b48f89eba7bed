#include "platform/msgbox.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {
namespace {

std::atomic<bool> g_headless{false};

std::string line_breaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool env_set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

}  // namespace

bool has_display() {
  if (g_headless.load()) return false;
  if (const char* driver = std::getenv("SDL_VIDEODRIVER")) {
    if (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) return false;
  }
  return env_set("DISPLAY") || env_set("WAYLAND_DISPLAY");
}

void set_headless(bool headless) { g_headless.store(headless); }

void show_message(std::string_view caption, std::string_view text, MessageIcon icon) {
  const std::string c = line_breaks(caption);
  const std::string t = line_breaks(text);
  if (has_display()) {
    Uint32 flags = icon == MessageIcon::Error     ? SDL_MESSAGEBOX_ERROR
                   : icon == MessageIcon::Warning ? SDL_MESSAGEBOX_WARNING
                                                  : SDL_MESSAGEBOX_INFORMATION;
    if (SDL_ShowSimpleMessageBox(flags, c.c_str(), t.c_str(), nullptr) == 0) return;
  }
  std::fprintf(stderr, "%s: %s\n", c.c_str(), t.c_str());
  std::fflush(stderr);
}

}  // namespace platform
