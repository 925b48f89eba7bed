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

// A modal question with the buttons Yes and No; true for Yes.  Without a
// display the caption and text go to stderr and the answer is read from the
// terminal when stdin is one ("y" or "yes", any case, is Yes); with no
// terminal to ask, or when the box is closed, the answer is No.
bool ask_yes_no(std::string_view caption, std::string_view text,
                MessageIcon icon = MessageIcon::Warning);

// The same with OK and Cancel; true for OK.  With no terminal to ask, or an
// empty answer on the terminal, the answer is OK.
bool ask_ok_cancel(std::string_view caption, std::string_view text,
                   MessageIcon icon = MessageIcon::Information);

}  // namespace platform
