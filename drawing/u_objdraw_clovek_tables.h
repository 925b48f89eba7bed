// Frame tables of the people's pictures: the frame ranges per drawing
// class and animation (`frametab`), the picture sequences of activities
// (`seqtable`) and the choices made from them.
#pragma once

#include <array>
#include <cstdint>

namespace world {
class TKQHuman;
}

namespace drawing {

// Animations of the frame ranges.
enum TAnim : std::int32_t {
  anim_stand = 0,
  anim_walk = 1,
  anim_aim = 3,
  anim_stand_carry = 4,
  anim_walk_carry = 5,  // also walking ready to fire
  anim_crawl = 6,
  anim_work = 7,        // base of the work sequences
  anim_aim_lying = 8,   // also pushing
};

// A frame range: pictures first + 1 .. first + count.
struct TFrames {
  std::int32_t first = 0;
  std::int32_t count = 1;
};

inline constexpr int kFrameRows = 12, kFrameCols = 6, kAnims = 9;
using TFrameTab = std::array<std::array<std::array<TFrames, kAnims>, kFrameCols>, kFrameRows>;
const TFrameTab& frametab();

// A picture sequence: n pairs (picture, turn of the direction).
struct TSeq {
  std::int32_t n = 0;
  std::array<std::int32_t, 10> pic{};
  std::array<std::int32_t, 10> turn{};
};
inline constexpr int kSequences = 81;
const std::array<TSeq, kSequences>& seqtable();

// Picture of pair (w * n) div o of the sequence; its turn is added to dir
// (modulo 6).  Checks w < o and n >= 1.
std::int32_t getframe(std::int32_t w, std::int32_t sequence, std::int32_t o, std::int32_t& dir);
// The phase at which the current pair of the sequence began.
std::int32_t getstrobe(std::int32_t w, std::int32_t o, std::int32_t sequence);
// The drawing class: the class below 22, else its override (1 when none).
std::int32_t getpovolani(std::int32_t cls);
// The render type of the class's attack: render_type, else anim_type.
std::int32_t getAnimRenderType(std::int32_t cls, std::int32_t attack);

// Row and column of `frametab` for the person.
struct TFrameCell {
  std::int32_t row = 0, col = 0;
};
TFrameCell frame_cell(const world::TKQHuman& human);

// The walking picture of range r at phase faze of nfazi, the left foot
// half a cycle on.
std::int32_t walk_picture(TFrames r, std::int32_t faze, std::int32_t nfazi, bool left_foot);

// Aiming with limit L against body direction dir: zbran_smer snapped to a
// drawable direction; returns a, the step 1..L into the aim range.
std::int32_t aim_step(std::int8_t& zbran_smer, std::int32_t dir, std::int32_t limit);

// The dying picture of counter umira (> 0) in direction smer.
std::int32_t dying_picture(std::int32_t umira, std::int32_t smer, std::int32_t per_dir, std::int32_t last);

}  // namespace drawing
