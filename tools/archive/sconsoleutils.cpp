/*
 * Holds the screen as a grid of cells and sends it to the terminal as ANSI escape sequences.
 * Drawing calls change only `cells_` and widen one dirty rectangle; nothing is visible until Flush
 * compares `cells_` with `shown_`, writes the cells that differ and brings `shown_` up to date.
 * Close ends the drawing and, for a canvas made without a terminal, prints the grid as text. Bytes
 * for standard output go through out(), which remembers the first failure for Close to return.
 */
#include "tools/archive/sconsoleutils.h"

#include "foundation/text.h"

#include <algorithm>

namespace archive {
namespace terminal = platform::terminal;
namespace {

// Code page 437 box characters of the waiting box.
constexpr char32_t kBoxTL = 0x2554, kBoxH = 0x2550, kBoxTR = 0x2557, kBoxV = 0x2551,
                   kBoxBL = 0x255A, kBoxBR = 0x255D;

// The ranges pick one to four bytes: U+2554 falls in the third and becomes E2 95 94.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// What a cell shows on the terminal: empty cells are blanks, control
// characters a question mark.
char32_t visible(char32_t c) {
  if (c == 0) return U' ';
  if (c < 32 || c == 127 || (c >= 0x80 && c < 0xA0)) return U'?';
  return c;
}

// Console colours have blue in bit 0 and red in bit 2, ANSI the reverse, so the lambda swaps them.
// Attribute 0x1E gives foreground 14, code 93, and background 1, code 44: "\x1b[0;93;44m". The
// leading 0 clears whatever the previous attribute set.
std::string sgr(uint16_t attr) {
  if (attr == 0 || attr == 7) return "\x1b[0m";
  auto ansi = [](int c) { return ((c & 1) ? 4 : 0) | ((c & 2) ? 2 : 0) | ((c & 4) ? 1 : 0); };
  int fg = attr & 15, bg = (attr >> 4) & 15;
  return "\x1b[0;" + std::to_string(((fg & 8) ? 90 : 30) + ansi(fg)) + ";" +
         std::to_string(((bg & 8) ? 100 : 40) + ansi(bg)) + "m";
}

}  // namespace

TConsole::TConsole() {
  terminal::Size s = terminal::window_size();
  width_ = s.width;
  height_ = s.height;
  draw_ = terminal::output_is_terminal();
  dump_ = !draw_;
  cells_.assign(static_cast<size_t>(width_) * height_, Cell{});
  shown_ = cells_;
  terminal::enter_screen();
  if (draw_) out("\x1b[0m\x1b[2J");
  DrawWaitBox();
  Flush(true);
}

// `dump_` keeps its default false here, so Close prints no text even when `draw` is false.
TConsole::TConsole(int width, int height, bool draw)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), draw_(draw) {
  cells_.assign(static_cast<size_t>(width_) * height_, Cell{});
  shown_ = cells_;
  DrawWaitBox();
  Flush(true);
}

TConsole::~TConsole() { Close(); }

// May be called again: later calls, the destructor's included, change nothing and return the same
// text.
std::string TConsole::Close() {
  if (closed_) return write_error_;
  closed_ = true;
  if (draw_) {
    // Leave the cursor below the screen so that the shell goes on there.
    out("\x1b[0m\x1b[" + std::to_string(height_) + ";1H\n");
  }
  terminal::leave_screen();
  if (dump_) {
    std::string text = ScreenText();
    if (!text.empty()) out(text);
  }
  return write_error_;
}

void TConsole::out(std::string_view bytes) {
  if (!terminal::write_out(bytes) && write_error_.empty()) write_error_ = terminal::last_error_text();
}

// The box is 18 columns by 3 rows. On 80 by 25 it starts at column 31 with its text in row 12;
// with an even height of 24 the text is in row 11.
void TConsole::DrawWaitBox() {
  int x = width_ / 2 - 9;
  int mid = (height_ % 2 == 0) ? height_ / 2 - 1 : height_ / 2;
  auto line = [&](int y, char32_t l, char32_t r, std::u32string_view inner) {
    if (y < 0 || y >= height_) return;
    int c = x;
    auto put = [&](char32_t ch) {
      // On a narrow screen `x` is negative; the column still advances, so the box is cut at both
      // sides instead of shifted.
      if (c >= 0 && c < width_) SetCell(c, y, ch, 7);
      ++c;
    };
    put(l);
    for (char32_t ch : inner) put(ch);
    put(r);
    MarkDirty(std::clamp(x, 0, width_ - 1), y, width_ - 1, y);
  };
  std::u32string bar(16, kBoxH);
  line(mid - 1, kBoxTL, kBoxTR, bar);
  line(mid, kBoxV, kBoxV, U" PLEASE WAIT... ");
  line(mid + 1, kBoxBL, kBoxBR, bar);
}

// Does no bounds check: callers clip first. Blanks lose their attribute, so a background colour
// shows only behind visible characters.
void TConsole::SetCell(int x, int y, char32_t ch, uint16_t attr) {
  Cell& c = cells_[static_cast<size_t>(y) * width_ + x];
  c.ch = ch;
  c.attr = (ch == 0 || ch == U' ') ? 0 : attr;
}

// Keeps one rectangle around all changes: (2,3)-(5,3) and then (10,7)-(12,7) give (2,3)-(12,7).
void TConsole::MarkDirty(int left, int top, int right, int bottom) {
  if (!dirty_) {
    dl_ = left, dt_ = top, dr_ = right, db_ = bottom;
    dirty_ = true;
    return;
  }
  dl_ = std::min(dl_, left);
  dt_ = std::min(dt_, top);
  dr_ = std::max(dr_, right);
  db_ = std::max(db_, bottom);
}

// A start outside the screen drops the whole text; a text too long for the row is cut at the right
// edge.
void TConsole::WriteText(std::string_view text, int x, uint16_t attr, int y) {
  if (x < 0 || x >= width_ || y < 0 || y >= height_) return;
  std::u16string wide = foundation::cp1252_to_utf16(text);
  int n = std::min<int>(static_cast<int>(wide.size()), width_ - x);
  if (n <= 0) return;
  for (int i = 0; i < n; ++i) SetCell(x + i, y, wide[static_cast<size_t>(i)], attr);
  MarkDirty(x, y, x + n - 1, y);
}

void TConsole::ClearRow(int row) {
  if (row < 0 || row >= height_) return;
  for (int x = 0; x < width_; ++x) SetCell(x, row, 0, 0);
  MarkDirty(0, row, width_ - 1, row);
}

void TConsole::Flush(bool whole) {
  if (!dirty_ && !whole) return;
  int left = whole ? 0 : dl_, top = whole ? 0 : dt_, bottom = whole ? height_ - 1 : db_;
  dirty_ = false;
  if (!draw_) {
    shown_ = cells_;
    return;
  }
  std::string out;
  // Differs from the ordinary 8-bit attributes, so the first cell written sets its colour
  // explicitly.
  uint16_t cur_attr = 0xFFFF;
  for (int y = top; y <= bottom; ++y) {
    int next_col = -1;  // where the cursor stands after the last cell written
    for (int x = left; x < width_; ++x) {
      size_t i = static_cast<size_t>(y) * width_ + x;
      const Cell& c = cells_[i];
      if (!whole && c == shown_[i]) continue;
      // Writing a cell moves the cursor one column on, so a move is sent only after a gap or on a
      // new row. Terminal positions count from 1: x 4, y 2 becomes "\x1b[3;5H".
      if (x != next_col) out += "\x1b[" + std::to_string(y + 1) + ";" + std::to_string(x + 1) + "H";
      uint16_t a = (c.attr == 0) ? 7 : c.attr;
      if (a != cur_attr) {
        out += sgr(a);
        cur_attr = a;
      }
      append_utf8(out, visible(c.ch));
      shown_[i] = c;
      next_col = x + 1;
    }
  }
  if (out.empty()) return;
  // The local string hides the member function of the same name.
  this->out(out);
}

std::vector<TConsole::InputRecord> TConsole::ReadInput() { return terminal::read_input(); }

void TConsole::SetTitle(std::string_view text) {
  terminal::set_title(foundation::cp1252_to_utf8(text));
}

std::string TConsole::RowText(int row) const {
  if (row < 0 || row >= height_) return {};
  std::string out;
  for (int x = 0; x < width_; ++x)
    append_utf8(out, visible(cells_[static_cast<size_t>(row) * width_ + x].ch));
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

uint16_t TConsole::CellAttr(int x, int y) const {
  if (x < 0 || x >= width_ || y < 0 || y >= height_) return 0;
  return cells_[static_cast<size_t>(y) * width_ + x].attr;
}

// Blank rows between filled ones stay as empty lines; a blank screen gives an empty string.
std::string TConsole::ScreenText() const {
  int last = -1;
  for (int y = 0; y < height_; ++y)
    if (!RowText(y).empty()) last = y;
  std::string out;
  for (int y = 0; y <= last; ++y) out += RowText(y) + "\n";
  return out;
}

}  // namespace archive
