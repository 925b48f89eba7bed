// The shimmer over hexes whose time a time lapser shifts (module U_lapser)
// and the sparkle over contaminated ground (module U_vevcont).
//
// Both keep up to 300 particles.  Each tick every particle ages by one and
// the one at the end of its life goes; then a few hexes are sampled (every
// 250th to 299th hex for the shimmer, every 1750th to 1799th for the
// sparkle, from a random start) and a sampled hex that shows the effect
// and is not drawn in fog while fog is on gets a particle of a random set.
// A particle plays its set's pictures backwards, each 4 ticks (shimmer) or
// 10 ticks (sparkle).  A hex shimmers while its time shift reaches
// `TimeLapser_MinLimit` or a time-shifting field lies over it; it sparkles
// near a pending contamination (at most 10 sources a tick).
//
// Randomness comes only from the drawing stream; nothing here changes the
// game state.  The shimmer is saved with the game (lapser_save_getone /
// lapser_load_store), the sparkle is not.  Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "pictures/u_layer.h"

namespace drawing {

struct tstar {
  std::int32_t draw_x = 0, draw_y = 0;  // map pixels
  std::int32_t hex_x = 0, hex_y = 0;
  std::uint8_t sada = 0;   // picture set 0..7
  std::uint8_t frame = 0;  // life left
  bool operator==(const tstar&) const = default;
};

inline constexpr std::int32_t kMaxStars = 300;

struct tstars {
  std::array<tstar, kMaxStars> stars{};
  std::int32_t nstars = 0;
};

// A contamination source: hex and range.
struct tcontsource {
  std::int32_t x = 0, y = 0, dist = 0;
};
inline constexpr std::int32_t kMaxContSources = 10;

namespace u_lapser {
extern tstars lapser;
}
namespace u_vevcont {
extern tstars vevcont;
extern std::array<tcontsource, kMaxContSources> cont;
extern std::int32_t ncont;
}  // namespace u_vevcont

void lapser_init();
void lapser_clear();
void lapser_close();
void lapser_tick();
void lapser_draw(pictures::player layer);
// The saved form: pixel position, set, life left.
std::int32_t lapser_save_getn();
void lapser_save_getone(std::int32_t j, std::int32_t& x, std::int32_t& y, std::int32_t& s, std::int32_t& f);
// A loaded particle appended (its hex is not known); ignored beyond 300
// and, with a note in the graphics-error log, when its set is not 0..7 or
// its life not 0..255.
void lapser_load_store(std::int32_t x, std::int32_t y, std::int32_t s, std::int32_t f);

void vevcont_init();
void vevcont_clear();
void vevcont_close();
void vevcont_tick();
void vevcont_draw(pictures::player layer);

}  // namespace drawing
