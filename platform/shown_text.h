// Texts from files and settings as a message shows them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// `text` with every byte that is no printable UTF-8 character (control
// characters, bytes of no well-formed character) written as \xNN; of a
// text longer than `max_bytes` only the first characters, then
// "... (N bytes)".
std::string shown_text(std::string_view text, std::size_t max_bytes = 200);

}  // namespace platform
