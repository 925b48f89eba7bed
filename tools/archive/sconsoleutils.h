// SConsoleUtils: a small text-mode canvas over the terminal.
//
// TConsole keeps a copy of the whole screen, one cell (character and
// attribute) per column and row, and writes only the changed part to the
// terminal.  Attributes are the classic console colours: bits 0-3 the
// foreground (blue, green, red, bright), bits 4-7 the background; 7 is
// light grey on black, the terminal's default look.  Texts are Windows-1252
// and reach the terminal as UTF-8; control characters never reach it.
//
// Without a terminal on standard output the canvas draws nothing while the
// program runs and writes the final screen as plain lines when it is
// closed, so that a log of the run still shows what the screen showed.
// Every write to standard output is checked: Close() tells the first one
// that failed.
#pragma once

#include "platform/terminal.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace archive {

class TConsole {
 public:
  using InputRecord = platform::terminal::InputRecord;

  // Takes the terminal's size, hides the cursor, clears the copy and shows a
  // centred "PLEASE WAIT..." box; the title stays as it is.
  TConsole();
  // A canvas of a given size that draws nowhere (tests).
  TConsole(int width, int height, bool draw);
  // Closes the canvas if Close() was not called.
  ~TConsole();
  // Leaves the screen (the final screen as lines without a terminal); the
  // system's text for the first failed write to standard output, or empty.
  std::string Close();
  TConsole(const TConsole&) = delete;
  TConsole& operator=(const TConsole&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }

  void WriteText(std::string_view text, int x, uint16_t attr, int y);
  void ClearRow(int row);
  // Writes the changed rectangle (or with `whole` the whole screen),
  // extended to the right edge, and empties the rectangle.
  void Flush(bool whole);
  std::vector<InputRecord> ReadInput();
  void SetTitle(std::string_view text);

  // The screen copy: a row as UTF-8 with blanks for empty cells, trailing
  // blanks removed; a cell's attribute.
  std::string RowText(int row) const;
  uint16_t CellAttr(int x, int y) const;
  // Every row up to the last non-empty one, one line each.
  std::string ScreenText() const;

 private:
  struct Cell {
    char32_t ch = 0;
    uint16_t attr = 0;
    bool operator==(const Cell&) const = default;
  };

  void SetCell(int x, int y, char32_t ch, uint16_t attr);
  void MarkDirty(int left, int top, int right, int bottom);
  void DrawWaitBox();

  int width_ = 80;
  int height_ = 25;
  bool draw_ = false;  // a terminal is drawn on
  bool dump_ = false;  // no terminal: write the screen as lines at the end
  std::vector<Cell> cells_;
  std::vector<Cell> shown_;  // what the terminal shows now
  bool dirty_ = false;
  int dl_ = 0, dt_ = 0, dr_ = 0, db_ = 0;
  bool closed_ = false;
  std::string write_error_;  // the first failed write to standard output

  void out(std::string_view bytes);
};

}  // namespace archive
