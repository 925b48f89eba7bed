// Sprite sets made in memory from plain streams, for the tests and the
// benchmarks that draw objects without the game's pictures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pictures/u_pic2.h"
#include "pictures/u_pic2_gm.h"

namespace pictures_testing {

using Bytes = std::vector<std::uint8_t>;

// A Z stream of dx x dy pixels of colour index i at height h.
inline Bytes z_stream(std::uint16_t dx, std::uint16_t dy, std::uint8_t i, std::uint8_t h) {
  Bytes b(std::size_t(dy) * 4, 0);
  for (std::uint16_t r = 0; r < dy; ++r) {
    const std::uint32_t off = std::uint32_t(r) * dx * 2;
    for (int k = 0; k < 4; ++k) b[std::size_t(r) * 4 + std::size_t(k)] = std::uint8_t(off >> (8 * k));
  }
  for (std::uint32_t p = 0; p < std::uint32_t(dx) * dy; ++p) {
    b.push_back(i);
    b.push_back(h);
  }
  return b;
}

// An S stream (shadow) of dx x dy pixels.
inline Bytes s_stream(std::uint16_t dx, std::uint16_t dy) {
  Bytes b;
  for (std::uint16_t r = 0; r < dy; ++r) b.push_back(std::uint8_t(0x80 | dx));
  return b;
}

// An X stream of dx x dy pixels of colour index i.
inline Bytes x_stream(std::uint16_t dx, std::uint16_t dy, std::uint8_t i) {
  Bytes b;
  for (std::uint32_t left = std::uint32_t(dx) * dy; left > 0;) {
    const std::uint32_t n = left < 63 ? left : 63;
    b.push_back(std::uint8_t(128 | n));
    b.push_back(i);
    left -= n;
  }
  return b;
}

// A ready set of n frames of dx x dy pixels with the hot spot at the
// bottom middle; frame k has colour index `colour` + k and the extra data
// (attachment points) `spec`.  Letter 'Z', 'X' or 'S'.
inline std::unique_ptr<pictures::TPicSet> make_set(char typ, int n, std::uint16_t dx, std::uint16_t dy,
                                                   std::uint8_t colour = 10, const Bytes& spec = {}) {
  auto s = std::make_unique<pictures::TPicSet>("", "", 1);
  s->typ = typ;
  s->Fname = std::string("test ") + typ;
  s->pics_list.clear();
  s->pics_list.push_back(std::make_unique<pictures::TPic>(s.get(), typ));
  for (int k = 1; k <= n; ++k) {
    pictures::TGmFrame g;
    g.dx = dx;
    g.dy = dy;
    g.ox = std::int16_t(-(dx / 2));
    g.oy = std::int16_t(-dy);
    g.spec = spec;
    g.data = typ == 'S'   ? s_stream(dx, dy)
             : typ == 'X' ? x_stream(dx, dy, std::uint8_t(colour + k))
                          : z_stream(dx, dy, std::uint8_t(colour + k), 0);
    auto p = std::make_unique<pictures::TPic>(s.get(), typ);
    p->readpic(g, false);
    s->pics_list.push_back(std::move(p));
  }
  s->ready = true;
  return s;
}

// A palette whose entry i is a colour of its own; the fog half darker.
inline pictures::tpal palette(std::uint16_t base) {
  pictures::tpal p{};
  for (int i = 0; i < 256; ++i) {
    p[std::size_t(i)] = std::uint16_t(base + i * 37);
    p[std::size_t(256 + i)] = std::uint16_t((base + i * 37) >> 1 & 0x7BEF);
  }
  return p;
}

}  // namespace pictures_testing
