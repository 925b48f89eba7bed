// The system clipboard's text, over SDL2.  While SDL's video subsystem is
// not running (tools, tests, the dedicated server) the clipboard is this
// process's own, so cut, copy and paste still work inside the program.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The clipboard's text as UTF-8; empty when it holds no text.
std::string clipboard_text();
// Replaces the clipboard's contents with the UTF-8 text.
void set_clipboard_text(std::string_view text);

}  // namespace platform
