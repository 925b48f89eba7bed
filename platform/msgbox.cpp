/*
 * Shows messages and asks two-button questions in SDL boxes, or on the terminal when there is no
 * display or SDL fails. has_display makes that choice anew for each call, and the flag set by
 * set_headless overrides the environment.
 */
#include "platform/msgbox.h"

#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <string>

namespace platform {
namespace {

std::atomic<bool> g_headless{false};

// Turns "\r\n" and a lone '\r' into '\n': "a\r\nb\rc" gives "a\nb\nc".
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
  // These two drivers show nothing on a screen, so a box would go unseen. Any other driver still
  // needs one of the display variables.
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
    // Zero means the box was shown; on failure the text still reaches stderr.
    if (SDL_ShowSimpleMessageBox(flags, c.c_str(), t.c_str(), nullptr) == 0) return;
  }
  std::fprintf(stderr, "%s: %s\n", c.c_str(), t.c_str());
  std::fflush(stderr);
}

namespace {

// A modal question with two buttons; true for the first.  Without a display
// it is asked on the terminal; with none to ask, the answer is `unattended`.
bool ask(std::string_view caption, std::string_view text, MessageIcon icon, const char* first,
         const char* second, bool unattended) {
  const std::string c = line_breaks(caption);
  const std::string t = line_breaks(text);
  if (has_display()) {
    // The ids 1 and 0 are what comes back in `pressed`: Return picks the first button, Escape the
    // second.
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, first},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, second},
    };
    SDL_MessageBoxData box{};
    box.flags = icon == MessageIcon::Error     ? SDL_MESSAGEBOX_ERROR
                : icon == MessageIcon::Warning ? SDL_MESSAGEBOX_WARNING
                                               : SDL_MESSAGEBOX_INFORMATION;
    box.title = c.c_str();
    box.message = t.c_str();
    box.numbuttons = 2;
    box.buttons = buttons;
    // Stays -1 when the box closes without a button, which counts as the second answer.
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) == 0) return pressed == 1;
  }
  std::fprintf(stderr, "%s: %s\n", c.c_str(), t.c_str());
  // Input from a pipe or file is not read as an answer; the choice made is printed instead.
  if (!::isatty(STDIN_FILENO)) {
    std::fprintf(stderr, "(no terminal to answer: %s)\n", unattended ? first : second);
    std::fflush(stderr);
    return unattended;
  }
  std::string first_lower;
  for (const char* p = first; *p; ++p) first_lower += char(std::tolower(static_cast<unsigned char>(*p)));
  std::fprintf(stderr, "[%s/%s] ", first, second);
  std::fflush(stderr);
  std::string answer;
  for (int ch; (ch = std::fgetc(stdin)) != EOF && ch != '\n';)
    answer += char(std::tolower(static_cast<unsigned char>(ch)));
  while (!answer.empty() && std::isspace(static_cast<unsigned char>(answer.back()))) answer.pop_back();
  while (!answer.empty() && std::isspace(static_cast<unsigned char>(answer.front()))) answer.erase(0, 1);
  // Must come before the prefix test: an empty answer is a prefix of any word and would pick the
  // first button.
  if (answer.empty()) return unattended;
  // Any leading part of the first label accepts it: "y" or "YE" for "Yes". Anything else, such as
  // "yeah", means the second.
  return first_lower.rfind(answer, 0) == 0;
}

}  // namespace

bool ask_yes_no(std::string_view caption, std::string_view text, MessageIcon icon) {
  // With nobody to ask, or on an empty line, the answer is No.
  return ask(caption, text, icon, "Yes", "No", false);
}

bool ask_ok_cancel(std::string_view caption, std::string_view text, MessageIcon icon) {
  // Here an unattended run or an empty line goes ahead as if OK was chosen.
  return ask(caption, text, icon, "OK", "Cancel", true);
}

}  // namespace platform
