#include "pictures/u_gbi.h"

#include <string>

#include "foundation/u_exceptions.h"

namespace pictures {

using foundation::EPicException;

std::int32_t grsec_block_size(std::uint8_t mode) {
  switch (mode) {
    case 0: case 4: return 0;
    case 1: return 2688;
    case 2: return 1344;
    case 3: return 672;
    case 129: return 2688 + 2688;
    case 130: return 1344 + 2688;
    case 131: return 672 + 2688;
    default: return -1;
  }
}

namespace {

class Reader {
 public:
  Reader(std::span<const std::uint8_t> file, std::size_t pos, std::string_view name)
      : f_(file), pos_(pos), name_(name) {}

  [[noreturn]] void fail(const std::string& what) const {
    throw EPicException(std::string(name_) + ": " + what);
  }
  void need(std::size_t n, const char* what) const {
    if (pos_ > f_.size() || f_.size() - pos_ < n)
      fail(std::string("file ends inside ") + what + " at byte " + std::to_string(pos_));
  }
  std::int32_t i32(const char* what) {
    need(4, what);
    const std::uint32_t v = std::uint32_t(f_[pos_]) | std::uint32_t(f_[pos_ + 1]) << 8 |
                            std::uint32_t(f_[pos_ + 2]) << 16 | std::uint32_t(f_[pos_ + 3]) << 24;
    pos_ += 4;
    return std::int32_t(v);
  }
  std::uint16_t u16(const char* what) {
    need(2, what);
    const std::uint16_t v = std::uint16_t(f_[pos_] | f_[pos_ + 1] << 8);
    pos_ += 2;
    return v;
  }
  std::uint8_t u8(const char* what) {
    need(1, what);
    return f_[pos_++];
  }
  std::vector<std::uint8_t> bytes(std::size_t n, const char* what) {
    need(n, what);
    std::vector<std::uint8_t> v(f_.begin() + std::ptrdiff_t(pos_), f_.begin() + std::ptrdiff_t(pos_ + n));
    pos_ += n;
    return v;
  }
  bool at_end() const { return pos_ >= f_.size(); }
  std::size_t pos() const { return pos_; }

 private:
  std::span<const std::uint8_t> f_;
  std::size_t pos_;
  std::string_view name_;
};

class Writer {
 public:
  void i32(std::int32_t v) {
    const auto u = std::uint32_t(v);
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(u >> (8 * i)));
  }
  void u16(std::uint16_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
  }
  void bytes(const std::vector<std::uint8_t>& v) { out.insert(out.end(), v.begin(), v.end()); }
  std::vector<std::uint8_t> out;
};

std::vector<tproudnice> read_lines(Reader& r) {
  const std::int32_t count = r.i32("the stream-line count");
  if (count < 0) r.fail("negative stream-line count " + std::to_string(count));
  if (count > grwater_max_lines) r.fail("prilis mnoho vlnek!! (" + std::to_string(count) + " stream lines)");
  std::vector<tproudnice> lines(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    tproudnice& p = lines[std::size_t(i)];
    p.x0 = r.i32("a stream line");
    p.y0 = r.i32("a stream line");
    p.n = r.i32("a stream line");
    p.typ = r.i32("a stream line");
    if (p.n < 0) r.fail("stream line " + std::to_string(i) + " has a negative length");
    p.data = r.bytes(std::size_t(p.n), "the steps of a stream line");
  }
  return lines;
}

}  // namespace

std::vector<tproudnice> read_gbi_lines(std::span<const std::uint8_t> file, std::size_t& pos,
                                       std::string_view name) {
  Reader r(file, pos, name);
  std::vector<tproudnice> lines = read_lines(r);
  pos = r.pos();
  return lines;
}

TGbiFile read_gbi(std::span<const std::uint8_t> file, std::string_view name) {
  Reader r(file, 0, name);
  TGbiFile g;
  g.version = r.i32("the header");
  if (g.version != 1 && g.version != 2) r.fail("unknown version " + std::to_string(g.version));
  const std::int32_t w = r.i32("the header");
  const std::int32_t h = r.i32("the header");
  if (w != grsec_w || h != grsec_h)
    r.fail("section size " + std::to_string(w) + " x " + std::to_string(h) + " is not 56 x 48");
  g.dx = r.i32("the header");
  g.dy = r.i32("the header");
  if (g.dx <= 0 || g.dy <= 0 || std::int64_t(g.dx) * g.dy > grsec_max)
    r.fail("bad section grid " + std::to_string(g.dx) + " x " + std::to_string(g.dy));
  if (g.version == 1) {
    for (std::uint16_t& c : g.palette) c = r.u16("the palette");
    const std::size_t n = std::size_t(g.dx) * std::size_t(g.dy);
    g.sections.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      TGbiSection& s = g.sections[i];
      s.mode = r.u8("a section");
      const std::int32_t size = grsec_block_size(s.mode);
      if (size < 0 || s.mode == 0)
        r.fail("section " + std::to_string(i) + " has the unknown type " + std::to_string(s.mode));
      if (s.mode == 4)
        s.dupl_s = std::int16_t(r.u16("a section"));
      else
        s.data = r.bytes(std::size_t(size), "a section");
      if (r.i32("a section") != gbi_section_mark)
        r.fail("section " + std::to_string(i) + " is not followed by the mark 1234");
    }
    if (r.i32("the end of the sections") != gbi_sections_end) r.fail("the sections do not end with 5678");
    for (std::size_t i = 0; i < n; ++i) {
      const TGbiSection& s = g.sections[i];
      if (s.mode != 4) continue;
      if (s.dupl_s < 0 || std::size_t(s.dupl_s) >= n || g.sections[std::size_t(s.dupl_s)].mode == 4)
        r.fail("section " + std::to_string(i) + " repeats the bad section " + std::to_string(s.dupl_s));
    }
  }
  g.lines = read_lines(r);
  const std::int32_t next = r.i32("the picture length");
  if (g.version == 1 && next == gbi_no_picture) return g;
  if (next < 0) r.fail("negative picture length " + std::to_string(next));
  g.picture = r.bytes(std::size_t(next), "the picture");
  g.has_picture = !g.picture.empty();
  return g;
}

std::vector<std::uint8_t> write_gbi(const TGbiFile& g) {
  auto fail = [](const std::string& what) { throw EPicException("GBI writer: " + what); };
  if (g.version != 1 && g.version != 2) fail("unknown version " + std::to_string(g.version));
  if (g.dx <= 0 || g.dy <= 0 || std::int64_t(g.dx) * g.dy > grsec_max)
    fail("bad section grid " + std::to_string(g.dx) + " x " + std::to_string(g.dy));
  if (g.lines.size() > std::size_t(grwater_max_lines)) fail("more than 256 stream lines");
  Writer w;
  w.i32(g.version);
  w.i32(grsec_w);
  w.i32(grsec_h);
  w.i32(g.dx);
  w.i32(g.dy);
  if (g.version == 1) {
    const std::size_t n = std::size_t(g.dx) * std::size_t(g.dy);
    if (g.sections.size() != n) fail("the grid needs " + std::to_string(n) + " sections");
    for (std::uint16_t c : g.palette) w.u16(c);
    for (std::size_t i = 0; i < n; ++i) {
      const TGbiSection& s = g.sections[i];
      const std::int32_t size = grsec_block_size(s.mode);
      if (size < 0 || s.mode == 0) fail("section " + std::to_string(i) + " has the type " + std::to_string(s.mode));
      w.out.push_back(s.mode);
      if (s.mode == 4) {
        if (s.dupl_s < 0 || std::size_t(s.dupl_s) >= n || g.sections[std::size_t(s.dupl_s)].mode == 4)
          fail("section " + std::to_string(i) + " repeats a bad section");
        w.u16(std::uint16_t(s.dupl_s));
      } else {
        if (s.data.size() != std::size_t(size)) fail("section " + std::to_string(i) + " has a block of the wrong size");
        w.bytes(s.data);
      }
      w.i32(gbi_section_mark);
    }
    w.i32(gbi_sections_end);
  }
  w.i32(std::int32_t(g.lines.size()));
  for (const tproudnice& p : g.lines) {
    if (p.n < 0 || std::size_t(p.n) != p.data.size()) fail("a stream line's length is not its step count");
    w.i32(p.x0);
    w.i32(p.y0);
    w.i32(p.n);
    w.i32(p.typ);
    w.bytes(p.data);
  }
  const bool picture = g.has_picture && !g.picture.empty();
  if (picture || g.version == 2) {
    if (g.picture.size() > 0x7FFFFFFFu) fail("the picture is too large");
    w.i32(picture ? std::int32_t(g.picture.size()) : 0);
    if (picture) w.bytes(g.picture);
  }
  if (g.version == 1) {
    w.i32(gbi_no_picture);
    w.u16(3);
    w.out.insert(w.out.end(), {'E', 'O', 'F'});
  }
  return w.out;
}

}  // namespace pictures
