// Keyword streams (module USaveLoadUtils): the one interface through which
// saved-game state is written and read.
//
// A stream is a sequence of keywords from the fixed table `cidents`, each
// followed by the values that belong to it, read back in the order written.
// It exists in two forms behind the same calls, chosen by `bin` before
// opening:
//
//   call            text form (UFiles words)           binary form (UBinFiles)
//   wrc / rdc       the keyword's text                 one byte: its number
//   wri / rdi       decimal word                       int32
//   wrr / rdr       real with '.' (',' read too)       double
//   wrh / rdh       capital hex, at least n digits     int32
//   wrl / rdl       "T" / "F" (T or t reads as yes)    byte 0 / 1
//   wrs / rds       word, quoted when needed           string (short or long form)
//   begs..ends      packed record as one word          packed record as one string
//   ln, ind, unind  line end, indentation +2 / -2      nothing
//   closewr         closes                             end byte 255, then closes
//
// Reading a keyword gives 255 at the end of the stream (the end-of-file word
// or the end byte, and past the end of a binary buffer), 0 for a word that is
// no keyword.  Keyword numbers are stored in binary streams: the table's
// order never changes.
//
// Packed record: a row of small values as one word.  Value digits are
// '0'..'9' (0-9), 'A'..'Z' (10-35), 'a'..'z' (36-61); 62 to 255 are '#'
// followed by the digits of the high and low four bits ("#3E", "#FF").
// A record holds at most 200 characters.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/ufiles.h"

namespace foundation {

inline constexpr int kIdentCount = 249;
inline constexpr int kEndOfStream = 255;

// The keyword texts, numbered from 1 (entry 0 is empty).
extern const std::array<std::string_view, kIdentCount + 1> cidents;

// Keyword text to number, without regard to letter case.
class TIdentLookup {
 public:
  void clear() { items_.clear(); }
  void add(std::string_view text, int number);
  void sort();
  bool empty() const { return items_.empty(); }
  size_t size() const { return items_.size(); }
  // The number of the text, or 0.
  int find(std::string_view text) const;

 private:
  std::vector<std::pair<std::string, int>> items_;
};
extern TIdentLookup IdentLookup;

// Fills IdentLookup from cidents (the loader set-up calls it once;
// which_ident calls it when nobody has).
void build_ident_lookup();

struct TSaveLoadUtils {
  bool bin = false;              // binary form; set by the caller before opening
  tsoubor f;                     // text input
  tsoubor fw;                    // text output
  std::string tmps;              // packed record, at most 200 characters
  int tmpi = 1;                  // read position in tmps, from 1
  int32_t small_save_version = 0;
};
extern TSaveLoadUtils SaveLoadUtils;

inline constexpr size_t kPackedRecordMax = 200;

void openwr(std::string_view name);
void closewr();
void openrd(std::string_view name);
void closerd();
// The same streams over memory (checks, tests): the written bytes are
// stream_output() after closewr.
void openwr_memory(std::string name);
void openrd_memory(std::string name, std::string bytes);
const std::string& stream_output();

void wrc(int keyword);
void wrcln(int keyword);
void wri(int32_t v);
void wrr(double v);
void wrh(int32_t v, int digits);
void wrl(bool v);
void wrs(std::string_view s);
void ln();
void ind();
void unind();
void begs();
void addch(char c);
void addv(int value);
void addp(char tag, int value);
void ends();

int rdc();
int32_t rdi();
double rdr();
int32_t rdh();
bool rdl();
std::string rds();
char rdch();
void begr();
char getch();
int getv();
bool endr();

int which_ident(std::string_view word);

[[noreturn]] void error(const std::string& text);
[[noreturn]] void UnknownKeyword();
[[noreturn]] void UnexpectedKeyword(int keyword);
[[noreturn]] void expected(const std::string& text);

// Back to the start state (tests).
void usaveloadutils_reset();

}  // namespace foundation
