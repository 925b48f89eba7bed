// Message boxes.
//
// A modal box with an OK button, shown through SDL when a display exists;
// without one (no X11/Wayland display, SDL's offscreen or dummy driver, or
// set_headless) the caption and text go to stderr.  Texts are UTF-8; CR and
// CR LF line breaks are shown as line breaks.
#pragma once

#include <string_view>

namespace platform {

enum class MessageIcon { Information, Warning, Error };

bool has_display();

// Forces the stderr path (tests, servers).
void set_headless(bool headless);

void show_message(std::string_view caption, std::string_view text,
                  MessageIcon icon = MessageIcon::Information);

}  // namespace platform
