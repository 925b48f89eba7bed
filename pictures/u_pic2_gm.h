// Sprite-set files: the GM container, the .fst frame table and the .p16
// palette, one reader and one writer each.  The readers are what the game
// loads sets with (pictures/u_pic2.h); the writers are what the content
// generator draws sets with.  Every integer is little-endian.
//
// GM file (N = length of the skipped block, C = frame count):
//
//   0      u8    marker 255
//   1      u8    'G', or 'g' for a small version
//   2      u8    '.' when the z data is converted, else 'M'
//   3      u8    type letter (a copy, not read)
//   4      u16   N
//   6      N     skipped block
//   6+N    u8    type letter, any case: the set's encoding
//   7+N    u16   C
//   9+N          C frames:
//                  u16 L, L bytes extra data (i16 ox, i16 oy, point records)
//                  u16 dx, u16 dy, i32 size, size bytes of pixel data
//
// A frame of width or height 0 has no pixel data whatever its size field
// says.  .fst: i16 n, then n i16 entries, exactly 2n + 2 bytes; entry i
// (from 1) non-zero makes frame i an alias of that frame.  .p16: RGB565
// words, normally 256; a palette of the engine is 512 words.
//
// The reader checks everything a blitter will trust: every count, size and
// offset lies inside the file, extra data is none or at least the offset,
// aliases name frames of the set, and the pixel stream of every stored
// frame covers exactly its rectangle inside its own bytes (the Z row table
// inside the data; a T row table and rows likewise).  A fault is returned
// as a text naming the frame and what is wrong with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "world/udatstr_pictures.h"

namespace pictures {

using world::tpal;

struct TGmFrame {
  std::vector<std::uint8_t> spec;  // extra data; empty for none (and for an alias when read)
  std::int16_t ox = 0, oy = 0;     // from the extra data
  std::uint16_t dx = 0, dy = 0;
  std::vector<std::uint8_t> data;  // pixel data; empty for an alias when read
  std::int16_t alias = 0;          // read only: the frame-table entry
};

struct TGmFile {
  char typ = 'Z';                   // upper case
  bool small_version = false;       // byte 1 'g'
  bool zconverted = true;           // byte 2 '.'
  std::vector<std::uint8_t> skipped;  // the skipped header block
  std::vector<TGmFrame> frames;     // frames 1..C
};

// Reads and checks a GM file.  fst: the frame-table entries (without the
// count), or nullptr; entries past its end count as 0.  Aliased frames keep
// their offset and size but neither extra data nor pixels, and their
// pixels are not checked.  Returns an empty text, or the fault.
std::string gm_read(const std::uint8_t* p, std::size_t n, const std::vector<std::int16_t>* fst, TGmFile& out);
// The bytes of a GM file.  ox, oy are written as the first four bytes of
// the extra data when spec is empty and the offset is not 0, 0.
std::vector<std::uint8_t> gm_write(const TGmFile& file);

// Reads and checks a frame table; entries get the n entries.
std::string fst_read(const std::uint8_t* p, std::size_t n, std::vector<std::int16_t>& entries);
std::vector<std::uint8_t> fst_write(const std::vector<std::int16_t>& entries);

// Copies a palette file into pal: at most 512 words, the rest zeroed; an
// odd last byte is the low byte of its word.  A file of 4 bytes or less is
// a fault.  No colour conversion.
std::string p16_read(const std::uint8_t* p, std::size_t n, tpal& pal);
// The first `entries` words of pal (256 for the game's files).
std::vector<std::uint8_t> p16_write(const tpal& pal, std::size_t entries = 256);

// T frame: a table of dy i32 row offsets from the start of the data, then
// per row u16 codes left to right: FFxx skips xx pixels, any other code is
// an index into the background copy.  Null, or what is wrong with it.
const char* t_stream_fault(const std::uint8_t* image, std::int32_t size, std::uint16_t dx, std::uint16_t dy);

}  // namespace pictures
