// Ground-section files: GBI (version 1, sections) and GBIP (version 2, a
// picture only).  Reader and writer of the one format; the ground sections
// (u_grsec.h) load what the reader gives, the content generator writes with
// the writer.
//
// Layout, integers little-endian:
//
//   int32 version            1 or 2
//   int32 section width      56
//   int32 section height     48
//   int32 sections across    dx
//   int32 sections down      dy
//   version 1 only:
//     256 x uint16           palette, 5-6-5
//     dx * dy times, row by row:
//       uint8 type           table below
//       its block            (type 4: int16 index of the repeated section)
//       int32 1234
//     int32 5678
//   int32 c                  stream lines of the flowing water, at most 256
//   c times: int32 x0, y0, n, typ, then n step bytes
//   picture (every version-2 file; in a version-1 file unless the int32
//   here is 6666): int32 length L, L bytes of a PNG of the whole ground
//   version 1: int32 6666, uint16 3, "EOF"     (ignored by the reader)
//
//   type   block bytes
//   0      none (a section without data; every section of a version-2 file)
//   1      2688   56 x 48 palette indexes
//   2      1344   28 x 48, each index two pixels side by side
//   3       672   28 x 24, each index 2 x 2 pixels
//   4      none   repeats the section with the stored index
//   129    5376   type 1 block, then the 2688-byte water map
//   130    4032   type 2 block, then the water map
//   131    3360   type 3 block, then the water map
//
// The reader checks every count, type, marker, index and length against the
// file and raises EPicException "<name>: <fault>" (nothing is read past the
// buffer); a type-4 section must name a section of the grid that is not a
// repetition itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace pictures {

inline constexpr std::int32_t grsec_w = 56;
inline constexpr std::int32_t grsec_h = 48;
inline constexpr std::int32_t grsec_max = 65536;        // entries of the grid
inline constexpr std::int32_t grwater_max_lines = 256;  // stream lines of a file
inline constexpr std::int32_t gbi_section_mark = 1234;
inline constexpr std::int32_t gbi_sections_end = 5678;
inline constexpr std::int32_t gbi_no_picture = 6666;
inline constexpr std::size_t grsec_watermap_bytes = 2688;

// Bytes of a section type's block; -1 for a type outside the table, 0 for
// types 0 and 4.
std::int32_t grsec_block_size(std::uint8_t mode);

// A flowing-water stream line.
struct tproudnice {
  std::int32_t x0 = 0, y0 = 0;  // start, map pixels
  std::int32_t n = 0;           // steps
  std::int32_t typ = 0;         // wave picture set
  std::vector<std::uint8_t> data;  // n step bytes
  bool operator==(const tproudnice&) const = default;
};

struct TGbiSection {
  std::uint8_t mode = 0;
  std::int16_t dupl_s = 0;         // type 4
  std::vector<std::uint8_t> data;  // the block (grsec_block_size bytes)
  bool operator==(const TGbiSection&) const = default;
};

struct TGbiFile {
  std::int32_t version = 1;
  std::int32_t dx = 0, dy = 0;
  std::array<std::uint16_t, 256> palette{};  // version 1, 5-6-5
  std::vector<TGbiSection> sections;         // version 1: dx * dy, row by row
  std::vector<tproudnice> lines;
  bool has_picture = false;
  std::vector<std::uint8_t> picture;  // PNG bytes
  bool operator==(const TGbiFile&) const = default;
};

// The whole file; EPicException "<name>: <fault>" when it is damaged.
TGbiFile read_gbi(std::span<const std::uint8_t> file, std::string_view name);
// The stream-line block at pos; pos moves past it.  EPicException
// "<name>: ..." ("prilis mnoho vlnek!!" for more than 256 lines).
std::vector<tproudnice> read_gbi_lines(std::span<const std::uint8_t> file, std::size_t& pos,
                                       std::string_view name);
// The file's bytes.  A version-2 file always carries its picture block (an
// empty one when it has no picture).  EPicException for a record that
// cannot be written (counts, block sizes, indexes, line lengths).
std::vector<std::uint8_t> write_gbi(const TGbiFile& gbi);

}  // namespace pictures
