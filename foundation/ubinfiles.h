// Binary primitives of the keyword stream (module UBinFiles).
//
// One binary output file and one binary input buffer at a time, as module
// state: the saved-game code writes map.bin2 and its dialog log through
// these calls, and the binary form of the keyword stream is built on them.
// Everything is little-endian:
//
//   integer      bwri / brdi    4 bytes, signed
//   real         bwrr / brdr    8 bytes, IEEE double
//   string long  bwrs2, bwrs    int32 length, then the characters    (useBin2)
//   string short bwrs  / brds   uint8 length % 256, then that many of the
//                               characters (a longer string is cut)
//   wide string  bwrws / brdws  uint16 byte count % 65536 (characters cut
//                               to match), then UTF-16LE characters
//   byte         bwrb  / brdb   1 byte
//   yes/no       bwrl  / brdl   1 byte, 0 or 1
//
// `useBin2` follows the extension of the last file opened: ".bin2" (in any
// letter case) selects the long strings.  Every read is checked against the
// buffer: a read past its end, a negative length or a length running past
// the end raises an error naming the file and the offset, and the cursor
// never leaves the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/ufiles.h"

namespace foundation {

struct TBinFiles {
  OutFile Stream;         // the binary output file
  std::string buffer;     // the binary input, whole
  size_t index = 0;       // read cursor in `buffer`
  bool loaded = false;    // `buffer` holds a file
  std::string inname;     // the input's name, for error texts
  bool useBin2 = false;
};
extern TBinFiles BinFiles;

// True when the name's extension is ".bin2", compared in lower case.
bool is_bin2_name(std::string_view name);

// Output.  The folder must exist; the old file is replaced when the file is
// closed complete.
void bin_open_output_file(std::string_view name);
void bin_open_output_memory(std::string name);   // bytes: BinFiles.Stream.bytes()
void bin_close_output_file();

// Input: the whole file from the game's data.  A missing file leaves no
// buffer (loaded false): reads then raise.
void bin_open_input_file(std::string_view name);
void bin_open_input_memory(std::string name, std::string bytes);
void bin_close_input_file();
bool bin_input_at_end();

void bwri(int32_t v);
void bwrr(double v);
void bwrs2(std::string_view s);
void bwrs(std::string_view s);
void bwrws(std::u16string_view s);
void bwrb(uint8_t v);
void bwrl(bool v);

int32_t brdi();
double brdr();
std::string brds();
std::u16string brdws();
uint8_t brdb();
bool brdl();

// Back to the start state (tests).
void ubinfiles_reset();

}  // namespace foundation
