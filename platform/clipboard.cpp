#include "platform/clipboard.h"

#include <SDL.h>

#include <mutex>

namespace platform {

namespace {
std::mutex g_mutex;
std::u16string g_own;  // the clipboard while SDL's video does not run

std::string to_utf8(std::u16string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    std::uint32_t c = s[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
    else if (c >= 0xD800 && c < 0xE000)
      c = 0xFFFD;
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::u16string to_utf16(std::string_view s) {
  std::u16string out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    std::uint32_t cp = 0xFFFD;
    if (n != 0 && i + n <= s.size()) {
      cp = n == 1 ? c : n == 2 ? (c & 0x1Fu) : n == 3 ? (c & 0x0Fu) : (c & 0x07u);
      for (std::size_t k = 1; k < n; ++k) {
        const unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d >> 6) != 2) {
          cp = 0xFFFD;
          break;
        }
        cp = (cp << 6) | (d & 0x3Fu);
      }
      i += cp == 0xFFFD ? 1 : n;
    } else {
      ++i;
    }
    if (cp >= 0x10000 && cp < 0x110000) {
      cp -= 0x10000;
      out += char16_t(0xD800 + (cp >> 10));
      out += char16_t(0xDC00 + (cp & 0x3FF));
    } else {
      out += char16_t(cp >= 0x110000 ? 0xFFFD : cp);
    }
  }
  return out;
}

bool sdl_video() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
}  // namespace

std::u16string clipboard_text() {
  if (sdl_video()) {
    char* text = SDL_GetClipboardText();
    std::u16string out = text ? to_utf16(text) : std::u16string();
    SDL_free(text);
    return out;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_own;
}

void set_clipboard_text(std::u16string_view text) {
  if (sdl_video()) {
    SDL_SetClipboardText(to_utf8(text).c_str());
    return;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  g_own = std::u16string(text);
}

}  // namespace platform
