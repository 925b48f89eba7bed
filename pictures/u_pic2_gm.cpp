/*
 * Turns sprite-set files, frame tables and palettes into structures in memory and back into bytes.
 * gm_read moves one cursor through the file; the cursor's reads do not test bounds, so each group
 * of them follows a has() call. A stored frame's pixel bytes pass through stream_fault, which
 * picks the checker for the set's letter, before they are copied. The readers return an empty text
 * on success, and the writers append low byte first through put16 and put32.
 */
#include "pictures/u_pic2_gm.h"

#include <algorithm>
#include <cctype>

#include "pictures/u_picdraw.h"

namespace pictures {
namespace {

// A bounded little-endian cursor.
struct TCursor {
  const std::uint8_t* p;
  std::size_t n;
  std::size_t at = 0;
  // Subtracting keeps the test free of overflow for a huge k, given that at never passes n. With n
  // = 10 and at = 6, has(4) holds and has(5) does not.
  bool has(std::size_t k) const { return k <= n - at; }
  std::uint8_t u8() { return p[at++]; }
  std::uint16_t u16() {
    const std::uint16_t v = std::uint16_t(p[at] | p[at + 1] << 8);
    at += 2;
    return v;
  }
  std::int32_t i32() {
    const std::uint32_t v = std::uint32_t(p[at]) | std::uint32_t(p[at + 1]) << 8 | std::uint32_t(p[at + 2]) << 16 |
                            std::uint32_t(p[at + 3]) << 24;
    at += 4;
    return std::int32_t(v);
  }
};

void put16(std::vector<std::uint8_t>& o, std::uint16_t v) {
  o.push_back(std::uint8_t(v));
  o.push_back(std::uint8_t(v >> 8));
}
void put32(std::vector<std::uint8_t>& o, std::int32_t v) {
  const std::uint32_t u = std::uint32_t(v);
  for (int k = 0; k < 4; ++k) o.push_back(std::uint8_t(u >> (8 * k)));
}

std::string frame_fault(std::size_t i, const char* what) { return "frame " + std::to_string(i) + ": " + what; }

const char* stream_fault(char typ, const std::uint8_t* data, std::int32_t size, std::uint16_t dx, std::uint16_t dy) {
  switch (typ) {
    case 'A': case 'E': case 'X': case 'C': case 'S': case 'M': case 'Q': case 'Z':
      return pic_stream_fault(typ, data, size, dx, dy);
    case 'T':
      return t_stream_fault(data, size, dx, dy);
    default:
      return nullptr;  // an encoding the engine does not draw: its users read the bytes themselves
  }
}

}  // namespace

const char* t_stream_fault(const std::uint8_t* image, std::int32_t size, std::uint16_t dx, std::uint16_t dy) {
  const std::int64_t table = 4 * std::int64_t(dy);
  if (size < 0 || table > size) return "the row table reaches past the end of the picture";
  for (std::int32_t r = 0; r < dy; ++r) {
    const std::uint8_t* e = image + 4 * r;
    // An offset with its top bit set turns negative here and then fails the test against table.
    const std::int64_t off = std::int32_t(std::uint32_t(e[0]) | std::uint32_t(e[1]) << 8 |
                                          std::uint32_t(e[2]) << 16 | std::uint32_t(e[3]) << 24);
    // Offsets count from the start of the data, so the smallest valid one is the table's own size:
    // 12 for three rows.
    if (off < table || off > size) return "a row offset points outside the picture's rows";
    std::int64_t at = off;
    std::int32_t covered = 0;
    while (covered < dx) {
      if (at + 2 > size) return "a row's codes reach past the end of the picture";
      const std::uint16_t c = std::uint16_t(image[at] | image[at + 1] << 8);
      at += 2;
      // For dx = 5 the codes FF03, 0010, 0011 cover 3 + 1 + 1 pixels and end the row; FF03, FF03
      // would reach 6 and fail below. FF00 covers nothing, but at has moved on, so the loop still
      // ends.
      covered += c >= 0xFF00 ? (c & 0xFF) : 1;
    }
    if (covered != dx) return "a row's codes reach past its width";
  }
  return nullptr;
}

std::string gm_read(const std::uint8_t* p, std::size_t n, const std::vector<std::int16_t>* fst, TGmFile& out) {
  TCursor c{p, n};
  if (!c.has(6)) return "the header is cut short";
  // A fault found from here on leaves out partly filled; a file shorter than 6 bytes leaves it as
  // it was.
  out = TGmFile{};
  c.u8();
  out.small_version = c.u8() == 'g';
  out.zconverted = c.u8() == '.';
  c.u8();
  const std::uint16_t skip = c.u16();
  if (!c.has(std::size_t(skip) + 3)) return "the header is cut short";
  out.skipped.assign(p + c.at, p + c.at + skip);
  c.at += skip;
  out.typ = char(std::toupper(c.u8()));
  const std::uint16_t count = c.u16();
  // The smallest frame takes 10 bytes: 2 for L, 2 + 2 for dx and dy, 4 for the size field. Testing
  // this first keeps a false count from allocating frames the file cannot hold.
  if (std::size_t(count) * 10 > n - c.at) return "the frame count " + std::to_string(count) + " does not fit in the file";
  out.frames.resize(count);
  for (std::size_t i = 1; i <= count; ++i) {
    TGmFrame& f = out.frames[i - 1];
    const std::int16_t alias = fst && i <= fst->size() ? (*fst)[i - 1] : 0;
    if (alias < 0 || alias > count) return frame_fault(i, "the frame table names a frame outside the set");
    f.alias = alias;
    if (!c.has(2)) return frame_fault(i, "the frame is cut short");
    const std::uint16_t l = c.u16();
    if (!c.has(l)) return frame_fault(i, "the extra data reaches past the end of the file");
    if (l > 0 && l < 4) return frame_fault(i, "the extra data is too short for the offset");
    if (l > 0) {
      // A second cursor over the extra data alone leaves c at its start, so that adding l below
      // skips the point records too.
      TCursor s{p + c.at, l};
      f.ox = std::int16_t(s.u16());
      f.oy = std::int16_t(s.u16());
      if (alias == 0) f.spec.assign(p + c.at, p + c.at + l);
    }
    c.at += l;
    if (!c.has(8)) return frame_fault(i, "the frame is cut short");
    f.dx = c.u16();
    f.dy = c.u16();
    std::int32_t size = c.i32();
    // Has to come before the size tests: an empty frame's size field may hold anything, and the
    // next frame starts right after it.
    if (f.dx == 0 || f.dy == 0) size = 0;
    if (size < 0) return frame_fault(i, "the pixel data has a negative size");
    if (!c.has(std::size_t(size))) return frame_fault(i, "the pixel data reaches past the end of the file");
    if (alias == 0) {
      if (const char* fault = f.dx == 0 || f.dy == 0 ? nullptr
                                        : stream_fault(out.typ, p + c.at, size, f.dx, f.dy))
        return frame_fault(i, fault);
      f.data.assign(p + c.at, p + c.at + size);
    }
    c.at += std::size_t(size);
  }
  return {};
}

// Frame aliases are not written here; they belong in the table fst_write makes. The lengths of
// skipped, of each spec and of frames have to fit 16 bits.
std::vector<std::uint8_t> gm_write(const TGmFile& file) {
  std::vector<std::uint8_t> o;
  const char letter = char(std::toupper(static_cast<unsigned char>(file.typ)));
  o.push_back(255);
  o.push_back(file.small_version ? 'g' : 'G');
  o.push_back(file.zconverted ? '.' : 'M');
  o.push_back(std::uint8_t(letter));
  put16(o, std::uint16_t(file.skipped.size()));
  o.insert(o.end(), file.skipped.begin(), file.skipped.end());
  o.push_back(std::uint8_t(letter));
  put16(o, std::uint16_t(file.frames.size()));
  for (const TGmFrame& f : file.frames) {
    // A non-empty spec wins over ox and oy, since gm_read takes the offset from its first four
    // bytes.
    if (!f.spec.empty()) {
      put16(o, std::uint16_t(f.spec.size()));
      o.insert(o.end(), f.spec.begin(), f.spec.end());
    } else if (f.ox != 0 || f.oy != 0) {
      put16(o, 4);
      put16(o, std::uint16_t(f.ox));
      put16(o, std::uint16_t(f.oy));
    } else {
      put16(o, 0);
    }
    put16(o, f.dx);
    put16(o, f.dy);
    const bool empty = f.dx == 0 || f.dy == 0;
    put32(o, empty ? 0 : std::int32_t(f.data.size()));
    if (!empty) o.insert(o.end(), f.data.begin(), f.data.end());
  }
  return o;
}

std::string fst_read(const std::uint8_t* p, std::size_t n, std::vector<std::int16_t>& entries) {
  if (n < 2) return "the frame table is cut short";
  const std::int16_t count = std::int16_t(p[0] | p[1] << 8);
  // The sign is tested first because a negative count would become huge as std::size_t. A count of
  // 3 needs exactly 8 bytes.
  if (count < 0 || n != 2 * std::size_t(count) + 2)
    return "the file's size (" + std::to_string(n) + " bytes) does not fit its count " + std::to_string(count);
  entries.resize(std::size_t(count));
  for (std::size_t i = 0; i < entries.size(); ++i) entries[i] = std::int16_t(p[2 + 2 * i] | p[3 + 2 * i] << 8);
  return {};
}

std::vector<std::uint8_t> fst_write(const std::vector<std::int16_t>& entries) {
  std::vector<std::uint8_t> o;
  put16(o, std::uint16_t(entries.size()));
  for (std::int16_t e : entries) put16(o, std::uint16_t(e));
  return o;
}

std::string p16_read(const std::uint8_t* p, std::size_t n, tpal& pal) {
  if (n <= 4) return "the palette holds " + std::to_string(n) + " bytes";
  pal.fill(0);
  const std::size_t bytes = std::min<std::size_t>(n, 2 * pal.size());
  // Each byte is ORed into its word, which is why pal is zeroed first: 34 12 becomes 1234, and a
  // lone last 34 becomes 0034.
  for (std::size_t b = 0; b < bytes; ++b) pal[b / 2] = std::uint16_t(pal[b / 2] | p[b] << (8 * (b & 1)));
  return {};
}

std::vector<std::uint8_t> p16_write(const tpal& pal, std::size_t entries) {
  std::vector<std::uint8_t> o;
  for (std::size_t i = 0; i < std::min(entries, pal.size()); ++i) put16(o, pal[i]);
  return o;
}

}  // namespace pictures
