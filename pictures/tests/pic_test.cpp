// Picture-group dispatch: the checks and their messages in order, the
// blitter each encoding and layer reaches in 565 and 555, frame
// references, the counter and the depth arguments.
#include "pictures/u_pic.h"

#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/u_exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pictures {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Switches the global pixel format for one scope. The member initialiser reads the old value
// before the constructor body overwrites it, so the destructor can put it back even when a test
// leaves early.
struct Format {
  bool saved = foundation::PixForm565;
  explicit Format(bool f565) { foundation::PixForm565 = f565; }
  ~Format() { foundation::PixForm565 = saved; }
};

// Owns one layer, with a depth buffer when z is true, and kills it at scope end. It isn't meant to
// be copied, since both copies would kill the same layer.
struct Layer {
  player l;
  Layer(std::int32_t w, std::int32_t h, bool z) : l(z ? create_zlayer(w, h, "pic") : create_layer(w, h, "pic")) {}
  ~Layer() { kill_layer(l); }
  tlayer* operator->() const { return l; }
  std::uint16_t& at(std::int32_t c, std::int32_t r) const { return l->line(r)[c]; }
  std::uint16_t& z(std::int32_t c, std::int32_t r) const { return l->zline(r)[c]; }
  // Sets words() values per row, the same span that all() copies, so comparing all() with one
  // value holds right after a fill. The depth is ignored on a layer without a z-buffer.
  void fill(std::uint16_t colour, std::uint16_t depth = 0) const {
    for (std::int32_t r = 0; r < l->dy; ++r) {
      std::fill_n(l->line(r), l->words(), colour);
      if (l->zpitch) std::fill_n(l->zline(r), l->words(), depth);
    }
  }
  std::vector<std::uint16_t> all() const { return {l->surface, l->surface + l->words() * l->dy}; }
};

// A group of one encoding whose pictures all draw `stream`.
struct Group {
  // The pictures in g point into this vector, so it has to live and stay unchanged as long as the
  // group is drawn from.
  Bytes stream;
  tpicgrp g;
  // The argument s is moved into stream before the body runs, so size and data are taken from
  // stream; s no longer holds the bytes by then.
  Group(char typ, Bytes s, std::uint16_t dx, std::uint16_t dy, std::int16_t ox = 0, std::int16_t oy = 0,
        int count = 3)
      : stream(std::move(s)) {
    g.typ = typ;
    g.count = std::int16_t(count);
    for (int i = 0; i < count; ++i) g.pics.push_back({dx, dy, ox, oy, std::int32_t(stream.size()), 0, nullptr, stream.data()});
  }
  const tpicgrp* get() const { return &g; }
};

// Entry i holds 0x0100 + i, so a pixel tells which index drew it: 0x0107 came from index 7. Even
// index 0 gives 0x0100, which differs from a target filled with 0.
tpal counting_table() {
  tpal t{};
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = std::uint16_t(0x0100 + i);
  return t;
}

// Turns a call into its exception text, or "" when nothing was raised. Exceptions of other types
// pass through and fail the test.
std::string raised(const std::function<void()>& f) {
  try {
    f();
  } catch (const foundation::Exception& e) {
    return e.what();
  }
  return "";
}

TEST(PicGroup, ChecksRaiseTheirMessagesBeforeDrawing) {
  const tpal ct = counting_table();
  Layer plain(4, 4, false), zl(4, 4, true), floating(4, 4, true);
  floating->float_begin = true;
  // The K group carries the same valid bytes as the X group, so its letter alone sets it apart.
  Group x('X', {0x81, 0x05}, 1, 1), z('Z', {0, 0, 0, 0, 5, 0}, 1, 1), unknown('K', {0x81, 0x05}, 1, 1);
  tlayer empty;  // no pixels
  // Has to run before the cases: the final check expects pic_counter to hold just the two calls
  // with the unknown encoding.
  u_pic_start();
  struct Case {
    const char* what;
    std::function<void()> call;
    // Expected start of the exception text; "" means that the call must return without raising.
    const char* message;
  } cases[] = {
      {"no group", [&] { draw_pic(nullptr, 0, 0, nullptr, 1, &ct); }, ""},
      {"no layer", [&] { draw_pic(nullptr, 0, 0, x.get(), 1, &ct); }, "draw_pic: dest_layer=nil"},
      {"no layer, depth", [&] { draw_picz(nullptr, 0, 0, z.get(), 1, &ct, 5); }, "draw_pic: dest_layer=nil"},
      {"no layer, raised", [&] { draw_picz_up(nullptr, 0, 0, z.get(), 1, &ct, 5, 1, 1); }, "draw_pic: dest_layer=nil"},
      {"no layer, counted", [&] { draw_picz_v(nullptr, 0, 0, z.get(), 1, &ct, 5, nullptr, nullptr); },
       "draw_pic: dest_layer=nil"},
      {"empty layer", [&] { draw_pic(&empty, 0, 0, x.get(), 1, &ct); }, "draw_pic: dx or dy <1"},
      {"empty layer, depth", [&] { draw_picz(&empty, 0, 0, z.get(), 1, &ct, 5); }, "draw_pic: dx or dy <1"},
      {"id past the group", [&] { draw_pic(plain.l, 0, 0, x.get(), 4, &ct); }, "draw_pic: pic_id > pic_count"},
      {"id past the group, depth", [&] { draw_picz(zl.l, 0, 0, z.get(), 4, &ct, 5); }, ""},
      {"id past the group, raised", [&] { draw_picz_up(zl.l, 0, 0, z.get(), 4, &ct, 5, 1, 1); },
       "draw_pic: pic_id > pic_count"},
      {"id past the group, counted", [&] { draw_picz_v(zl.l, 0, 0, z.get(), 4, &ct, 5, nullptr, nullptr); },
       "draw_pic: pic_id > pic_count"},
      {"id past the group before a floating layer", [&] { draw_pic(floating.l, 0, 0, x.get(), 9, &ct); },
       "draw_pic: pic_id > pic_count"},
      {"floating layer", [&] { draw_pic(floating.l, 0, 0, x.get(), 1, &ct); }, "draw_pic: float_begin not supported!"},
      {"no z-buffer", [&] { draw_picz(plain.l, 0, 0, z.get(), 1, &ct, 5); }, "draw_picz: no layer with zbuffer"},
      {"no z-buffer, raised", [&] { draw_picz_up(plain.l, 0, 0, z.get(), 1, &ct, 5, 1, 1); },
       "draw_picz: no layer with zbuffer"},
      {"no z-buffer, counted", [&] { draw_picz_v(plain.l, 0, 0, z.get(), 1, &ct, 5, nullptr, nullptr); },
       "draw_picz: no layer with zbuffer"},
      {"unknown encoding", [&] { draw_pic(plain.l, 0, 0, unknown.get(), 1, &ct); }, "draw_pic: unknow pic type!"},
      {"unknown encoding, depth", [&] { draw_picz(zl.l, 0, 0, unknown.get(), 1, &ct, 5); }, ""},
      {"picture 0", [&] { draw_pic(plain.l, 0, 0, x.get(), 0, &ct); }, "Assertion failure (U_Pic, line"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Both layers are refilled for each case, so a stray pixel is blamed on the call that drew it.
    plain.fill(0x0F0F);
    zl.fill(0x0F0F);
    // The message is compared as a prefix because the assertion text goes on with a line number.
    // If the text raised is shorter than the prefix, substr returns all of it and the comparison
    // still fails.
    const std::string got = raised(k.call), want = k.message;
    if (want.empty()) EXPECT_EQ(got, "");
    else EXPECT_EQ(got.substr(0, want.size()), want);
    EXPECT_EQ(plain.all(), std::vector<std::uint16_t>(plain.all().size(), 0x0F0F));
    EXPECT_EQ(zl.all(), std::vector<std::uint16_t>(zl.all().size(), 0x0F0F));
  }
  // Only the unknown encoding passed its checks: it counts, the others do not.
  EXPECT_EQ(pic_counter, 2);
  // Without assertions, picture 0 draws nothing.
  foundation::assertions_enabled = false;
  draw_pic(plain.l, 0, 0, x.get(), 0, &ct);
  // The switch is global, so it is turned back on for the tests that follow.
  foundation::assertions_enabled = true;
  EXPECT_EQ(plain.all(), std::vector<std::uint16_t>(plain.all().size(), 0x0F0F));
}

TEST(PicGroup, DrawPicPicksTheBlitterOfEachEncodingInBothFormats) {
  const tpal ct = counting_table();
  struct Case {
    char typ;
    Bytes s;
    // Halving shifts 0x7BEF right to 0x3DF7, then masks out bits that crossed into the next
    // channel: 0x39E7 remains in 565 and 0x3DE7 in 555. S shows this value, and A at level 4 adds
    // its colour 0x0001 to it.
    std::uint16_t want565, want555;  // pixel (2, 1) over 0x7BEF
  } cases[] = {
      {'A', {0x84, 0x01, 0x00}, 0x39E8, 0x3DE8},  // 1 + 0x7BEF/2 in each format's masks
      {'C', {0x81, 0x07}, 0x7BEF, 0x7BEF},        // not the key colour
      {'Q', {0x07}, 0x0107, 0x0107},
      {'S', {0x81}, 0x39E7, 0x3DE7},
      {'X', {0x81, 0x07}, 0x0107, 0x0107},
  };
  for (bool f565 : {true, false}) {
    Format fmt(f565);
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(1, k.typ) + (f565 ? " 565" : " 555"));
      Layer l(4, 3, false);
      l.fill(0x7BEF);
      // The x offset of 1 moves the picture from column 1 to column 2, which is why (1, 1) must
      // keep its fill.
      Group g(k.typ, k.s, 1, 1, 1, 0);
      draw_pic(l.l, 1, 1, g.get(), 2, &ct);
      EXPECT_EQ(l.at(2, 1), f565 ? k.want565 : k.want555);
      EXPECT_EQ(l.at(1, 1), 0x7BEF);
    }
  }
  // The 565 and 555 members differ where the halving masks do.
  for (bool f565 : {true, false}) {
    Format fmt(f565);
    Layer l(1, 1, false);
    // 0x0840 shifted right is 0x0420. In 565 bit 10 is the top bit of green, so red's lost low bit
    // is masked away and 0x0020 remains; in 555 bit 10 belongs to red and stays.
    l.fill(0x0840);
    Group g('S', {0x81}, 1, 1);
    draw_pic(l.l, 0, 0, g.get(), 1, nullptr);
    EXPECT_EQ(l.at(0, 0), f565 ? 0x0020 : 0x0420);
  }
}

TEST(PicGroup, MaskGroupsDrawAtThePositionWithoutTheOffset) {
  Layer l(8, 2, false);
  l.fill(0);
  // Were the offset (3, 1) applied, the run of two would land in row 1 at bytes 4 and 5 instead of
  // row 0 at bytes 1 and 2.
  Group m('M', {0x82}, 2, 1, 3, 1);
  draw_pic(l.l, 1, 0, m.get(), 1, nullptr);
  // An M picture writes one byte per pixel even into this 16-bit layer, so column 1 is byte 1 and
  // not word 1.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(l->surface);
  EXPECT_EQ(Bytes(bytes, bytes + 5), (Bytes{0, 255, 255, 0, 0}));
}

TEST(PicGroup, FrameReferenceDrawsTheNamedPicture) {
  const tpal ct = counting_table();
  Layer l(8, 4, false);
  l.fill(0);
  Group g('X', {0x81, 0x01}, 1, 1);
  // A literal run of two indices, 3 and 4. The group stores a bare pointer to it, so it must
  // outlive the draws below.
  const Bytes third = {0xC2, 0x03, 0x04};
  g.g.pics[2] = {2, 1, 1, 2, 3, 0, nullptr, third.data()};
  // Frame numbers count from 1, like picture ids: 3 names pics[2]. Its offset (1, 2) takes the
  // draw at (2, 0) to columns 3 and 4 of row 2.
  g.g.pics[0].frame = 3;
  g.g.pics[0].dx = 5;  // not used: picture 3's geometry holds
  draw_pic(l.l, 2, 0, g.get(), 1, &ct);
  EXPECT_EQ(l.at(3, 2), ct[3]);
  EXPECT_EQ(l.at(4, 2), ct[4]);
  EXPECT_EQ(l.at(2, 0), 0);
  // A picture reached by a reference that refers on is a caller's error.
  g.g.pics[2].frame = 2;
  EXPECT_NE(raised([&] { draw_pic(l.l, 2, 0, g.get(), 1, &ct); }).find("Assertion failure (U_Pic"), std::string::npos);
  // A reference outside the group is a picture past it.
  g.g.pics[0].frame = 9;
  EXPECT_EQ(raised([&] { draw_pic(l.l, 2, 0, g.get(), 1, &ct); }), "draw_pic: pic_id > pic_count");
  Layer zl(8, 4, true);
  // With depth, an id past the group is passed over in silence, whether it comes from the caller
  // or from a frame reference.
  EXPECT_EQ(raised([&] { draw_picz(zl.l, 2, 0, g.get(), 1, &ct, 5); }), "");
}

TEST(PicGroup, DepthDispatchByEncodingAndZoff) {
  const tpal ct = counting_table();
  for (bool f565 : {true, false}) {
    Format fmt(f565);
    SCOPED_TRACE(f565 ? "565" : "555");
    Layer l(4, 4, true);
    // A at (1, 2) with oy = -1: upright its row has depth 20; flat it has 20
    // compared by the low byte.
    Group a('A', {0x88, 0x42, 0x08}, 1, 1, 0, -1);
    l.fill(0, 0x0114);  // low byte 20, whole word 276
    // A positive depth is compared with the whole stored word: 20 is less than 276, so the pixel
    // stays hidden.
    draw_picz(l.l, 1, 2, a.get(), 1, nullptr, 20);
    EXPECT_EQ(l.at(1, 1), 0);
    // The minus sign asks for the flat comparison: 20 meets the low byte 0x14, also 20, and a tie
    // is drawn. Level 8 then replaces the pixel with the stream's colour.
    draw_picz(l.l, 1, 2, a.get(), 1, nullptr, -20);
    EXPECT_EQ(l.at(1, 1), 0x0842);
    // X ignores the depth.
    Group x('X', {0x81, 0x07}, 1, 1);
    // The largest stored depth would hide any depth-tested pixel drawn at 0, so a visible pixel
    // proves that no test took place.
    l.fill(0, 0xFFFF);
    draw_picz(l.l, 0, 0, x.get(), 1, &ct, 0);
    EXPECT_EQ(l.at(0, 0), ct[7]);
    // Z through draw_z, or draw_z_alpha under watermode.
    Group z('Z', {0, 0, 0, 0, 7, 3}, 1, 1);
    // The pixel's own depth 3 is added to the argument 10. The sum 13 is behind 50, so draw_z
    // leaves it hidden, while watermode lets it show because the stored word carries the 0x4000
    // bit.
    l.fill(0, 0x4000 | 50);
    draw_picz(l.l, 0, 0, z.get(), 1, &ct, 10);
    EXPECT_EQ(l.at(0, 0), 0);
    watermode = true;
    draw_picz(l.l, 0, 0, z.get(), 1, &ct, 10);
    // A global as well: left on, it would send the next draw through draw_z_alpha.
    watermode = false;
    EXPECT_NE(l.at(0, 0), 0);
    l.fill(0, 0);
    draw_picz(l.l, 0, 0, z.get(), 1, &ct, 10);
    EXPECT_EQ(l.at(0, 0), ct[7]);
    EXPECT_EQ(l.z(0, 0), 13);
    // S: the shadow with depth.
    Group s('S', {0x81}, 1, 1);
    l.fill(0x0840, 0x0105);
    draw_picz(l.l, 0, 0, s.get(), 1, nullptr, 300);
    EXPECT_EQ(l.at(0, 0), f565 ? 0x0020 : 0x0420);
    // A drawn shadow does not store its own depth 300; it clears the high byte of the word that
    // was there, so 0x0105 becomes 0x0005.
    EXPECT_EQ(l.z(0, 0), 0x0005);
    // Encodings without a depth blitter draw nothing.
    Group q('Q', {0x07}, 1, 1);
    l.fill(0, 0);
    draw_picz(l.l, 0, 0, q.get(), 1, &ct, 10);
    EXPECT_EQ(l.at(0, 0), 0);
  }
}

TEST(PicGroup, FloatingLayersTakeZAndSThroughTheWrap) {
  const tpal ct = counting_table();
  Layer l(6, 4, true);
  l->float_begin = true;
  l->x = 4;
  l->y = 3;
  l.fill(0x7BEF, 0);
  Group a('A', {0x88, 0x42, 0x08}, 1, 1);
  draw_picz(l.l, 0, 0, a.get(), 1, nullptr, 20);  // nothing, nothing raised
  EXPECT_EQ(l.all(), std::vector<std::uint16_t>(l.all().size(), 0x7BEF));
  Group z('Z', {0, 0, 0, 0, 7, 3, 8, 3}, 2, 1);
  draw_picz(l.l, 1, 0, z.get(), 1, &ct, 10);  // logical 1, 2 at stored 5, 0 of line 3
  EXPECT_EQ(l.at(5, 3), ct[7]);
  EXPECT_EQ(l.at(0, 3), ct[8]);
  // The depth has to wrap along with the colour: 10 + 3 is stored at the wrapped column too.
  EXPECT_EQ(l.z(0, 3), 13);
  Group s('S', {0x82}, 2, 1);
  draw_picz(l.l, 3, 1, s.get(), 1, nullptr, 40);  // logical 3, 4 of row 1 at stored 1, 2 of line 0
  EXPECT_NE(l.at(1, 0), 0x7BEF);
  EXPECT_NE(l.at(2, 0), 0x7BEF);
  EXPECT_EQ(l.at(3, 0), 0x7BEF);
}

TEST(PicGroup, RaisedAndCountedDispatch) {
  const tpal ct = counting_table();
  Layer l(4, 4, true);
  Bytes s = {0, 0, 0, 0, 4, 0, 4, 0, 4, 0, 4, 0};  // one row of four pixels, index 4
  Group z('Z', s, 4, 1);
  for (int mode : {1, 2, 3, 4}) {
    SCOPED_TRACE(mode);
    l.fill(0, 20);
    const std::int32_t before = pic_counter;
    // Depth 15 alone lies behind the stored 20; the further argument 10 is what lets the mode's
    // pattern show through.
    draw_picz_up(l.l, 0, 1, z.get(), 1, &ct, 15, 10, mode);
    EXPECT_EQ(pic_counter, before + 1);
    std::string got;
    for (int c = 0; c < 4; ++c) got += l.at(c, 1) == ct[4] ? '#' : '.';
    // Row 1 is odd: mode 1 (three of four) draws only odd columns there,
    // mode 2 the odd ones too, mode 3 none.
    const char* odd_row[] = {"", ".#.#", ".#.#", "....", "...."};
    // Slot 0 of the table is a filler, so the mode indexes it directly.
    EXPECT_EQ(got, odd_row[mode]);
  }
  EXPECT_NE(raised([&] { draw_picz_up(l.l, 0, 0, z.get(), 1, &ct, 15, 10, 5); }).find("Assertion failure"),
            std::string::npos);
  Group x('X', {0x84, 0x01}, 4, 1);
  // Unlike draw_picz, which draws X without looking at depth, the raised call accepts no X picture
  // even with a valid mode.
  EXPECT_NE(raised([&] { draw_picz_up(l.l, 0, 0, x.get(), 1, &ct, 15, 10, 1); }).find("Assertion failure"),
            std::string::npos);

  // Counted: two shown (one through water), one hidden, one clear.
  Bytes s2 = {0, 0, 0, 0, 4, 0, 4, 0, 4, 0, 0, 1};
  Group zv('Z', s2, 4, 1);
  l.fill(0, 0);
  // Pixel 0 meets depth 0 and is shown, pixel 1 lies under water and counts as shown, pixel 2 is
  // behind 50 and hidden. The clear pixel 3 enters neither count.
  l.z(1, 0) = 0x4000 | 50;
  l.z(2, 0) = 50;
  std::int32_t dp = -1, ndp = -1;
  draw_picz_v(l.l, 0, 0, zv.get(), 1, &ct, 10, &dp, &ndp);
  EXPECT_EQ(dp, 2);
  EXPECT_EQ(ndp, 1);
  // Outside the clip rectangle: both counts 0.
  set_new_cliper_r(l.l, {0, 2, 4, 4});
  draw_picz_v(l.l, 0, 0, zv.get(), 1, &ct, 10, &dp, &ndp);
  EXPECT_EQ(dp, 0);
  EXPECT_EQ(ndp, 0);
  layer_kill_old_cliper(l.l);
}

TEST(PicGroup, ClipRectangleOfTheLayerIsTheWindow) {
  const tpal ct = counting_table();
  Layer l(6, 2, false);
  l.fill(0);
  // Left, top, right and bottom, with the right edge excluded: of the run of six, columns 2 and 3
  // remain.
  set_new_cliper_r(l.l, {2, 0, 4, 2});
  Group x('X', {0x86, 0x01}, 6, 1);
  draw_pic(l.l, 0, 0, x.get(), 1, &ct);
  const std::vector<std::uint16_t> row(l->line(0), l->line(0) + 6);
  EXPECT_EQ(row, (std::vector<std::uint16_t>{0, 0, ct[1], ct[1], 0, 0}));
}

}  // namespace
}  // namespace pictures
