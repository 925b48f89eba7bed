// The terminal the console programs draw on: standard output and input.
//
// The console programs (archive packer, dedicated server) reach the
// terminal only through this: window size, raw key input without echo, the window
// title and the escape sequences that place text.  When standard output is
// no terminal (a pipe, a file) nothing is drawn through escape sequences and
// the size is the classic 80 by 25.  When standard input is no terminal,
// each byte that arrives counts as a key and its end is reported once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::terminal {

struct Size {
  int width = 80;
  int height = 25;
};

bool output_is_terminal();
Size window_size();

// Writes all bytes to standard output; false when the write failed, with
// the system's text for the error in last_error_text().
bool write_out(std::string_view bytes);
std::string last_error_text();

// Sets the terminal window's title (UTF-8); nothing without a terminal.
void set_title(std::string_view utf8);

// Enters the full-screen mode (raw input without echo, cursor hidden, no
// line wrap) and leaves it again; leaving also happens at exit and on the
// signals that end the program.
void enter_screen();
void leave_screen();

struct InputRecord {
  enum Kind { Key, EndOfInput } kind = Key;
  char ch = 0;
};

// The input records waiting now; never blocks.
std::vector<InputRecord> read_input();

}  // namespace platform::terminal
