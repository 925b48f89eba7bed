/*
 * Builds the constant tables of picture ranges and picture sequences and does the arithmetic that
 * picks a picture number from them. `frametab` and `seqtable` fill their table on the first call
 * and return the same read-only object afterwards. `frame_cell` turns a person into a table cell,
 * whose ranges are the kind of input `walk_picture` takes. Sequences go through `sequence_of` and
 * `pair_index`, which `getframe` and `getstrobe` share so that both agree on the current pair.
 * `getframe` and `aim_step` also change the direction passed in by the caller.
 */
#include "drawing/u_objdraw_clovek_tables.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "foundation/exception.h"
#include "world/ugameinit.h"
#include "world/udatstr_units.h"
#include "world/upredicates.h"

namespace drawing {

namespace {

constexpr const char* kModule = "U_objdraw_clovek";

void check(bool ok, const std::string& text, int line) {
  // Throws only while assertions are enabled. Otherwise execution goes on with the bad value, so
  // the code after a check must still keep its indexes in bounds.
  if (!ok && foundation::assertions_enabled.load(std::memory_order_relaxed))
    throw foundation::Exception(text + " (" + kModule + ", line " + std::to_string(line) + ")");
}

using Row = std::array<TFrames, kAnims>;

// The columns' animations 0..8 given as (first, count) pairs.
Row row_of(std::initializer_list<TFrames> v) {
  // Animations missing from the list keep the default range {0, 1}, which is picture 1. The list
  // must not exceed kAnims entries, because the copy has no bound of its own.
  Row r{};
  std::copy(v.begin(), v.end(), r.begin());
  return r;
}

TFrameTab make_frametab() {
  // Cells that no line below sets stay at {0, 1} for each animation. `all` gives a row the same
  // ranges in its six columns, `at` sets a single cell.
  TFrameTab t{};
  const auto all = [&t](int row, const Row& r) {
    for (auto& col : t[std::size_t(row)]) col = r;
  };
  const auto at = [&t](int row, int col, const Row& r) { t[std::size_t(row)][std::size_t(col)] = r; };
  all(0, row_of({{0, 1}, {8, 16}, {1, 4}, {25, 6}, {0, 1}, {32, 16}, {52, 1}, {82, 1}, {76, 6}}));
  all(1, row_of({{0, 1}, {8, 16}, {1, 4}, {25, 6}, {44, 1}, {45, 16}, {0, 1}, {33, 1}, {0, 1}}));
  all(2, row_of({{0, 1}, {8, 16}, {1, 4}, {25, 6}, {0, 1}, {8, 16}, {0, 1}, {36, 1}, {40, 12}}));
  all(3, row_of({{0, 1}, {8, 16}, {1, 4}, {25, 6}, {0, 1}, {8, 16}, {0, 1}, {32, 1}, {0, 1}}));
  const Row r4 = row_of({{0, 1}, {8, 16}, {1, 4}, {26, 6}, {0, 1}, {8, 16}, {0, 1}, {34, 1}, {0, 1}});
  all(4, r4);
  at(5, 0, r4);
  at(5, 1, r4);
  const Row r6 = row_of({{0, 1}, {8, 16}, {1, 4}});
  at(6, 2, r6);
  at(6, 3, r6);
  Row r9 = r6;
  r9[anim_aim] = {25, 6};
  at(9, 4, r9);
  at(9, 5, r9);
  all(7, row_of({{0, 1}, {8, 16}, {1, 4}, {25, 2}, {0, 1}, {0, 1}, {0, 1}, {27, 1}, {0, 1}}));
  all(8, row_of({{0, 1}, {8, 16}, {1, 4}, {26, 6}, {0, 1}, {0, 1}, {0, 1}, {31, 1}, {0, 1}}));
  at(10, 2, row_of({{87, 1}, {93, 16}, {88, 4}, {110, 6}, {0, 1}, {0, 1}, {0, 1}, {57, 16}, {8, 16}}));
  at(10, 3, row_of({{51, 1}, {57, 16}, {52, 4}, {77, 6}, {0, 1}, {0, 1}, {0, 1}, {57, 16}, {8, 16}}));
  at(11, 0, row_of({{0, 1}, {8, 16}, {1, 4}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {66, 1}, {0, 1}}));
  at(11, 1, row_of({{70, 1}, {77, 16}, {0, 1}, {95, 6}, {0, 1}, {102, 16}, {0, 1}, {122, 1}, {0, 1}}));
  at(11, 2, row_of({{0, 1}, {8, 16}, {0, 1}, {0, 1}, {40, 1}, {48, 16}, {0, 1}, {66, 1}, {0, 1}}));
  at(11, 3, row_of({{126, 1}, {134, 16}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {66, 1}, {0, 1}}));
  const Row r11 = row_of({{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {66, 1}, {0, 1}});
  at(11, 4, r11);
  at(11, 5, r11);
  return t;
}

// The turn applies from position turn_from onwards, the earlier pairs keep turn 0. Sequence 3 has
// six pictures with turn 3 from position 3, so 52, 51, 50 face the given direction and 50, 51, 52
// the opposite one. A sequence holds at most ten pairs, the size of the arrays in TSeq.
TSeq seq(std::initializer_list<std::int32_t> pics, std::int32_t turn = 0, int turn_from = 0) {
  TSeq s;
  s.n = std::int32_t(pics.size());
  int i = 0;
  for (std::int32_t p : pics) {
    s.pic[std::size_t(i)] = p;
    if (i >= turn_from) s.turn[std::size_t(i)] = turn;
    ++i;
  }
  return s;
}

// Both ends are included: 53 to 58 gives six pairs. The limit of ten pairs holds here too.
TSeq range(std::int32_t a, std::int32_t b, std::int32_t turn = 0, int turn_from = 0) {
  TSeq s;
  s.n = b - a + 1;
  for (std::int32_t i = 0; i < s.n; ++i) {
    s.pic[std::size_t(i)] = a + i;
    if (i >= turn_from) s.turn[std::size_t(i)] = turn;
  }
  return s;
}

std::array<TSeq, kSequences> make_seqtable() {
  std::array<TSeq, kSequences> t{};
  // The index is the sequence number callers pass to `getframe`, so entries must keep their place.
  // Slots 0 to 80 are all filled, which gives each one n >= 1. A picture listed twice in a row is
  // shown for twice as long.
  const auto set = [&t](int k, const TSeq& s) { t[std::size_t(k)] = s; };
  set(0, range(53, 58));
  set(1, range(59, 64));
  set(2, range(66, 71));
  set(3, seq({52, 51, 50, 50, 51, 52}, 3, 3));
  set(4, seq({52, 51, 50, 50, 51, 52}, 4, 3));
  set(5, seq({52, 51, 50, 50, 51, 52}, 2, 3));
  set(6, seq({50, 51, 52}));
  set(7, seq({52, 51, 50}));
  set(8, seq({36, 37, 38}));
  set(9, seq({32, 32, 33, 33}));
  set(10, seq({33, 33, 34, 34}));
  set(11, seq({35, 35, 35, 35}));
  set(12, seq({33, 33, 35, 35}));
  set(13, seq({36, 36, 36, 36}));
  set(14, seq({37, 37, 38, 38}));
  set(15, seq({39, 39, 40, 40}));
  set(16, seq({41, 41, 41, 41}));
  set(17, seq({32, 32, 33, 33, 32, 34, 34, 33}));
  set(18, seq({0, 1, 0, 1}));
  set(19, seq({1, 2, 1, 2}));
  set(20, seq({3, 3}));
  set(21, seq({26, 27, 28, 29, 30, 29, 27}));
  set(22, seq({26, 27, 28, 30, 29, 27, 26}));
  set(23, range(5, 10));
  set(24, range(11, 16));
  set(25, range(58, 65));
  set(26, range(66, 73, 5));
  set(27, range(45, 54));
  set(28, range(45, 54, 1, 4));
  set(29, range(6, 15));
  set(30, range(19, 28));
  set(31, range(32, 41));
  set(32, range(45, 54, 5, 4));
  set(33, seq({43, 43, 43, 43}));
  set(34, seq({43, 43, 43, 43}));
  set(35, seq({44, 45, 45, 44}));
  set(36, seq({43, 43, 43, 43}));
  set(37, range(19, 28));
  set(38, range(30, 39));
  set(39, range(41, 50));
  set(40, seq({53, 54, 55}));
  set(41, seq({55, 56, 0}));
  set(42, seq({55}));
  set(43, range(32, 39));
  set(44, range(9, 14));
  set(45, range(15, 20));
  set(46, seq({1, 2, 2, 1, 0, 3, 4, 4, 3, 0}));
  set(47, seq({25, 26, 27, 28, 28, 28, 28, 27, 26, 25}));
  set(48, range(62, 68));
  set(49, range(69, 74));
  set(50, range(75, 80));
  set(51, seq({35, 39, 40}));
  set(52, seq({58, 58, 59, 60}));
  set(53, seq({60, 60, 61}));
  set(54, range(81, 86));
  set(55, range(13, 17));
  set(56, range(18, 24));
  set(57, range(28, 32));
  set(58, range(32, 36));
  set(59, range(3, 7));
  set(60, range(7, 11));
  set(61, seq({6, 8, 10, 12, 14, 16, 18, 20}));
  set(62, seq({1, 2, 3, 4, 5, 4, 3, 2, 1}));
  set(63, range(21, 25));
  set(64, range(1, 6));
  set(65, range(7, 12, 5));
  set(66, range(13, 18, 1));
  set(67, range(31, 36, 3));
  set(68, range(25, 30, 2));
  set(69, range(19, 24, 4));
  set(70, range(110, 119));
  set(71, range(120, 129));
  set(72, range(130, 139));
  set(73, range(120, 129));
  set(74, seq({14, 15, 16, 17, 18, 20, 22, 23, 24, 25}));
  set(75, seq({41, 42, 43, 44, 45, 47, 49, 50, 51, 52}));
  set(76, seq({28, 29, 30, 31, 32, 34, 36, 37, 38, 39}));
  set(77, seq({70, 72, 73, 75, 76, 77, 78, 80, 82, 83}));
  set(78, seq({70, 72, 73, 75, 76, 77, 78, 80, 82, 83}));
  set(79, seq({54, 57, 59, 61, 63, 65, 66, 67, 68, 69}));
  set(80, seq({7, 9, 10, 11, 12, 12, 11, 12, 10, 8}));
  return t;
}

const TSeq& sequence_of(std::int32_t k) {
  static const TSeq none{};
  if (k < 0 || k >= kSequences) {
    ZARN_ASSERT(false, kModule);
    // The empty sequence has n = 0 and zeros in its arrays, so `getframe` can still read pair 0
    // and gets picture 0 without a turn.
    return none;
  }
  return seqtable()[std::size_t(k)];
}

// Spreads n pairs evenly over o phases: with n = 6 and o = 12, phase 5 gives 30 / 12 = 2. The
// product is taken in 64 bits so that it cannot overflow, and the clamp holds phases below 0 or
// past the end at the first or last pair.
std::int32_t pair_index(std::int32_t w, std::int32_t n, std::int32_t o) {
  if (o <= 0 || n < 1) return 0;
  return std::clamp(std::int32_t(std::int64_t(w) * n / o), 0, n - 1);
}

}  // namespace

const TFrameTab& frametab() {
  static const TFrameTab t = make_frametab();
  return t;
}

const std::array<TSeq, kSequences>& seqtable() {
  static const std::array<TSeq, kSequences> t = make_seqtable();
  return t;
}

std::int32_t getframe(std::int32_t w, std::int32_t sequence, std::int32_t o, std::int32_t& dir) {
  const TSeq& s = sequence_of(sequence);
  ZARN_ASSERT(w < o, kModule);
  ZARN_ASSERT(s.n >= 1, kModule);
  const std::int32_t i = pair_index(w, s.n, o);
  // The second modulo keeps the result in 0..5 even for a negative sum. Direction 5 with turn 3
  // becomes 2.
  dir = ((dir + s.turn[std::size_t(i)]) % 6 + 6) % 6;
  return s.pic[std::size_t(i)];
}

std::int32_t getstrobe(std::int32_t w, std::int32_t o, std::int32_t sequence) {
  const TSeq& s = sequence_of(sequence);
  if (s.n < 1) return 0;
  // Reverses the scaling of `pair_index`: phase 5 of 12 with six pairs is in pair 2, which gives 2
  // * 12 / 6 = 4.
  return pair_index(w, s.n, o) * o / s.n;
}

std::int32_t getpovolani(std::int32_t cls) {
  if (cls < 22) return cls;
  if (!decltype(world::defhumans.classes)::in_range(cls)) return 1;
  const std::int32_t o = world::defhumans.classes[cls].class_override;
  // The override is taken as it stands and is not looked up a second time.
  return o <= 0 ? 1 : o;
}

std::int32_t getAnimRenderType(std::int32_t cls, std::int32_t attack) {
  if (!decltype(world::defhumans.classes)::in_range(cls) || attack < 1 || attack > 3) return 0;
  const world::tdefattack& a = world::defhumans.classes[cls].attack[attack];
  return a.render_type != 0 ? a.render_type : a.anim_type;
}

// Apemen share row 11 with one column for each class. Other people get the row of their drawing
// class less one, and a pair of columns for each nation. Within the pair, nobles are told apart by
// their active attack and the rest by sex: nation 3 with sex 2 gives column 2 * 2 + 1 = 5. Outside
// the nobles, nation 0 uses the columns of nation 1.
TFrameCell frame_cell(const world::TKQHuman& h) {
  const std::int32_t cls = h.povolani;
  const std::int32_t type =
      decltype(world::defhumans.classes)::in_range(cls) ? world::defhumans.classes[cls].class_type : 0;
  TFrameCell c;
  if (type == world::classtype_apeman) {
    c.row = 11;
    switch (cls) {
      case 12: c.col = 0; break;
      case 15: c.col = 1; break;
      case 16: c.col = 2; break;
      case 17: c.col = 3; break;
      default: ZARN_ASSERT(false, kModule);
    }
    return c;
  }
  const std::int32_t d = getpovolani(cls);
  c.row = std::clamp(d - 1, 0, kFrameRows - 1);
  if (type == world::classtype_noble) {
    check(h.AktivniUtok == 1 || h.AktivniUtok == 2, "noble.aktivniutok neni 1,2!", __LINE__);
    c.col = 2 * (h.narod - 1) + (h.AktivniUtok - 1);
  } else {
    c.col = h.narod == 0 ? h.pohlavi - 1 : 2 * (h.narod - 1) + (h.pohlavi - 1);
  }
  // Keeps the table index valid for odd nation, sex or attack values, also when assertions are
  // off.
  c.col = std::clamp(c.col, 0, kFrameCols - 1);
  return c;
}

// Each foot has half of the range. With {8, 16}, phase 5 of 8 gives 8 * 4 / 8 + 9 = 13, and 21 for
// the left foot. Phases count from 1, and the final cap matters once faze runs past nfazi.
std::int32_t walk_picture(TFrames r, std::int32_t faze, std::int32_t nfazi, bool left_foot) {
  const std::int32_t half = r.count / 2;
  std::int32_t p = (nfazi > 0 ? half * (faze - 1) / nfazi : 0) + r.first + 1;
  if (left_foot) p += half;
  return std::min(p, r.first + r.count);
}

std::int32_t aim_step(std::int8_t& zbran_smer, std::int32_t dir, std::int32_t limit) {
  // The weapon has 36 directions, six to each body direction, and one pointing straight ahead
  // gives step 3. Body direction 1 with weapon 8 gives 41 mod 36 = 5. Steps 0 and 31..35 snap to
  // 1, those above the limit to the limit.
  std::int32_t a = ((zbran_smer - 6 * dir + 39) % 36 + 36) % 36;
  if (a < 1 || a > 30)
    a = 1;
  else if (a > limit)
    a = limit;
  // Inverse of the formula above, so the stored direction matches the returned step. With limit 4
  // the example ends at 6 + 4 - 3 = 7. Adding 36 keeps direction 0 with step 1 positive, at 34.
  zbran_smer = std::int8_t((6 * dir + a - 3 + 36) % 36);
  return a;
}

// Each picture lasts three counts, then the last one stays. Counter 7 gives picture 3, and with
// per_dir 8 and direction 2 the result is 19.
std::int32_t dying_picture(std::int32_t umira, std::int32_t smer, std::int32_t per_dir, std::int32_t last) {
  return std::min((umira - 1) / 3 + 1, last) + per_dir * smer;
}

}  // namespace drawing
