/*
 * Puts standard input into raw mode and hides the cursor on standard output, then undoes both
 * through one routine shared by leave_screen, the exit hook and the signal handler. Two flags
 * record which half is in force, so a half is undone only if it was applied. Reading depends on
 * the raw flag too, to tell an idle terminal from the end of input.
 */
#include "platform/terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace platform::terminal {
namespace {

std::mutex g_lock;
bool g_in_screen = false;
bool g_raw = false;
// Input settings from before raw mode; restore_now uses them only while g_raw is set.
termios g_saved{};
bool g_input_ended = false;
// Per thread, so a failed write_out is reported to the thread that made it. A later success does
// not reset it.
thread_local int g_last_errno = 0;

// Undoes the screen mode; safe inside a signal handler (write and tcsetattr
// are async-signal-safe).
void restore_now() {
  if (g_raw) {
    tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
    g_raw = false;
  }
  if (g_in_screen) {
    static const char kLeave[] = "\x1b[0m\x1b[?7h\x1b[?25h";
    ssize_t r = ::write(STDOUT_FILENO, kLeave, sizeof kLeave - 1);
    (void)r;
    g_in_screen = false;
  }
}

// Raising the signal again under its default action lets a parent process see that the program
// ended by that signal.
void on_signal(int sig) {
  restore_now();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void on_exit_restore() { restore_now(); }

}  // namespace

bool output_is_terminal() { return isatty(STDOUT_FILENO) == 1; }

Size window_size() {
  Size s;
  winsize ws{};
  // A terminal may report zero columns or rows; the defaults of Size then stay.
  if (output_is_terminal() && ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 &&
      ws.ws_row > 0) {
    s.width = ws.ws_col;
    s.height = ws.ws_row;
  }
  return s;
}

bool write_out(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      g_last_errno = errno;
      return false;
    }
    // A write may take only part: 4 of 10 bytes accepted leaves 6 for the next round.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string last_error_text() { return std::strerror(g_last_errno); }

void set_title(std::string_view utf8) {
  if (!output_is_terminal()) return;
  std::string seq = "\x1b]0;";
  // Control bytes are dropped, since an escape or bell inside the title would end the sequence
  // early. The unsigned comparison lets UTF-8 bytes from 0x80 up through.
  for (char c : utf8)
    if (static_cast<unsigned char>(c) >= 32 && c != 127) seq += c;
  seq += '\a';
  write_out(seq);
}

void enter_screen() {
  std::lock_guard<std::mutex> lock(g_lock);
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    std::atexit(on_exit_restore);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(sig, on_signal);
  }
  // Entering twice must not save the raw settings over the original ones, hence the g_raw test.
  if (isatty(STDIN_FILENO) == 1 && !g_raw && tcgetattr(STDIN_FILENO, &g_saved) == 0) {
    termios raw = g_saved;
    // ISIG stays on, so Ctrl+C still raises SIGINT and reaches on_signal.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    // With both values 0 a read returns at once, giving 0 bytes when no key waits.
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) g_raw = true;
  }
  if (output_is_terminal() && !g_in_screen) {
    // Set before the write, so a signal arriving during it still brings the cursor back.
    g_in_screen = true;
    write_out("\x1b[?25l\x1b[?7l");
  }
}

void leave_screen() {
  std::lock_guard<std::mutex> lock(g_lock);
  restore_now();
}

std::vector<InputRecord> read_input() {
  std::vector<InputRecord> out;
  if (g_input_ended) return out;
  for (;;) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    int r = ::poll(&p, 1, 0);
    // A hang-up still goes on to read, so bytes left in a closed pipe are delivered before the end
    // is.
    if (r <= 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) break;
    if (p.revents & POLLNVAL) {
      g_input_ended = true;
      out.push_back({InputRecord::EndOfInput, 0});
      break;
    }
    char buf[64];
    ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A terminal in raw mode reads 0 bytes only when nothing waits.
      if (n == 0 && g_raw) break;
      g_input_ended = true;
      out.push_back({InputRecord::EndOfInput, 0});
      break;
    }
    for (ssize_t i = 0; i < n; ++i) out.push_back({InputRecord::Key, buf[i]});
  }
  return out;
}

}  // namespace platform::terminal
