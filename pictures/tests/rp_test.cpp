// Registered pictures, layer backups and the animation list.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "foundation/global.h"
#include "pictures/u_animlist.h"
#include "pictures/u_chlist.h"
#include "pictures/u_copy.h"
#include "pictures/u_drawdat.h"
#include "pictures/u_drawutils.h"
#include "pictures/u_layer.h"
#include "pictures/tests/sprite_sets.h"
#include "pictures/textout.h"
#include "pictures/u_pic2.h"
#include "pictures/u_rp.h"
#include "pictures/ugr.h"
#include "simulation/gameengine.h"
#include "world/u_map.h"

namespace {

using namespace pictures;
using pictures_testing::Bytes;
using pictures_testing::z_stream;

// ---- Fixtures ---------------------------------------------------------------------

// An X stream of dx x dy pixels of colour index i.
Bytes x_stream(std::uint16_t dx, std::uint16_t dy, std::uint8_t i) {
  // Each row is one run of two bytes, 0x80 with the width in the low bits and then the colour
  // index, so dx must stay below 128. A 9 x 6 stream is 12 bytes long.
  Bytes b;
  for (std::uint16_t r = 0; r < dy; ++r) {
    b.push_back(std::uint8_t(0x80 | dx));
    b.push_back(i);
  }
  return b;
}

// A (opaque pixels of colour c) and S (shadow) streams.
Bytes a_stream(std::uint16_t dx, std::uint16_t dy, std::uint16_t c) {
  // Three bytes per pixel, with the colour's low byte first: 2 x 2 pixels of 0x1234 give four
  // times 0x88, 0x34, 0x12. The width is cast before the product so that it is worked out in
  // unsigned 32 bits.
  Bytes b;
  for (std::uint32_t p = 0; p < std::uint32_t(dx) * dy; ++p) {
    b.push_back(0x88);
    b.push_back(std::uint8_t(c));
    b.push_back(std::uint8_t(c >> 8));
  }
  return b;
}
// One byte per row and no colour after it, since a shadow changes what is already in the layer. As
// in x_stream, dx must stay below 128.
Bytes s_stream(std::uint16_t dx, std::uint16_t dy) {
  Bytes b;
  for (std::uint16_t r = 0; r < dy; ++r) b.push_back(std::uint8_t(0x80 | dx));
  return b;
}

// A set of one letter whose frames are given as (dx, dy, ox, oy, stream).
struct FrameSpec {
  // ox and oy go from the point an item is placed at to the frame's top left corner. A 4 x 3 frame
  // with offsets -2, -3 placed at 10, 20 covers 8, 17 to 12, 20.
  std::uint16_t dx, dy;
  std::int16_t ox, oy;
  Bytes data;
};
// Fills a set in memory through its public fields. Because slot 0 is taken by the empty picture,
// the first frame given is number 1, and the tests pass frame numbers counted that way to add_.
std::unique_ptr<TPicSet> make_set(char typ, const std::vector<FrameSpec>& frames) {
  auto s = std::make_unique<TPicSet>("", "", 1);
  s->typ = typ;
  s->Fname = std::string("test ") + typ;
  s->pics_list.clear();
  s->pics_list.push_back(std::make_unique<TPic>(s.get(), typ));  // slot 0: the empty picture
  for (const FrameSpec& f : frames) {
    TGmFrame g;
    g.dx = f.dx;
    g.dy = f.dy;
    g.ox = f.ox;
    g.oy = f.oy;
    g.data = f.data;
    auto p = std::make_unique<TPic>(s.get(), typ);
    p->readpic(g, false);
    s->pics_list.push_back(std::move(p));
  }
  // add_ leaves out a set that is not ready, so without this line the pictures under test would
  // get no items.
  s->ready = true;
  return s;
}

// The two halves differ in their high digit, so a drawn pixel tells both its colour index and the
// half it came from: index 3 gives 0x1003 from the first half and 0x2003 from the second.
tpal ramp_palette() {
  tpal p{};
  for (int i = 0; i < 256; ++i) {
    p[std::size_t(i)] = std::uint16_t(0x1000 + i);
    p[std::size_t(256 + i)] = std::uint16_t(0x2000 + i);
  }
  return p;
}

// Copies row by row through line(), so nothing is assumed about the space between rows. Pixel x, y
// ends up at y * dx + x, which the backup test relies on when it looks for changed pixels.
std::vector<std::uint16_t> colours(const tlayer& l) {
  std::vector<std::uint16_t> v;
  for (std::int32_t y = 0; y < l.dy; ++y) v.insert(v.end(), l.line(y), l.line(y) + l.dx);
  return v;
}

// The generator is seeded by the caller and its sequence is fixed by the standard, so a failing
// run can be repeated exactly. Each pixel keeps the low 16 bits of one number.
void fill_random(player l, std::uint32_t seed) {
  std::mt19937 rng(seed);
  for (std::int32_t y = 0; y < l->dy; ++y)
    for (std::int32_t x = 0; x < l->dx; ++x) l->line(y)[x] = std::uint16_t(rng());
}

// The change list's rectangles of the current frame.
std::vector<TRect> changed_rects() {
  // Reads list 0 of the page in use and returns copies in the order they were reported. Call it
  // before the next chlist_newpage, which moves on to another page.
  std::vector<TRect> v;
  const std::int32_t p = u_chlist::page;
  for (std::int32_t i = 0; i < u_chlist::list_count[std::size_t(p)][0]; ++i)
    v.push_back(u_chlist::list[std::size_t(p)][0][std::size_t(i)].rect);
  return v;
}

// Module state every test starts from: view at the origin, shadows on,
// no scroll, an empty change list of 640 x 480, pixel format as given.
class Rp : public ::testing::TestWithParam<bool> {
 protected:
  // The fixture is built anew for every test, so this runs before each body. The pixel format has
  // to be in place before the body makes its sets and palettes.
  Rp() {
    saved565_ = foundation::PixForm565;
    foundation::PixForm565 = GetParam();
    world::mvr = {};
    EngineOptions = {};
    draw_scroll = false;
    draw_scroll_x = draw_scroll_y = 0;
    u_pic2::watermode = false;
    chlist_startup();
    chlist_init(640, 480);
    animlist_init(0, 0);
  }
  // Puts back the pixel format and clears the view and tick that some tests set. The scroll, the
  // options and the water mode are reset only by the constructor.
  ~Rp() override {
    foundation::PixForm565 = saved565_;
    world::mvr = {};
    simulation::tick = 0;
  }
  bool saved565_ = true;
};

// Each TEST_P of the fixture runs once per pixel format, and the suffix in its name tells which
// one failed.
INSTANTIATE_TEST_SUITE_P(Formats, Rp, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "565" : "555"; });

// ---- Registered pictures: change detection -----------------------------------------

TEST_P(Rp, ComparesItemsFogVisAndInvis) {
  auto z = make_set('Z', {{4, 4, 0, 0, z_stream(4, 4, 1, 0)}, {4, 4, 0, 0, z_stream(4, 4, 2, 0)}});
  auto a = make_set('A', {{2, 2, 0, 0, a_stream(2, 2, 0x1234)}, {2, 2, 0, 0, a_stream(2, 2, 0x4321)}});
  // Both palettes hold the same colours at different addresses. The case with another palette
  // expects a difference, so compare must go by the pointer and not by the contents.
  tpal p1 = ramp_palette(), p2 = ramp_palette();
  // One object: a Z item and an A item, and the picture's state.
  struct Pic {
    // The cases fill this struct by position and leave the rest at the defaults, so the order of
    // the fields matters. For example {&p1, 1, 10, 6} means frame 1, x 10 and depth 6, which
    // differs from the base only in depth.
    const tpal* pal;
    std::int32_t frame = 1, x = 10, z = 5, aframe = 1, ax = 10;
    std::uint8_t fog = 0;
    bool vis = false;
    std::int32_t invis = 0;
    bool only_z = false;
  };
  // Starts from an empty list and sets each state field, so the two pictures of a case can differ
  // only in what their Pic says.
  auto build = [&](TRegPic& rp, const Pic& p) {
    rp.clear_list();
    rp.add_(p.x, 20, p.z, z.get(), p.frame, p.pal);
    if (!p.only_z) rp.add_(p.ax, 20, 5, a.get(), p.aframe, nullptr);
    rp.fog = p.fog;
    rp.vis = p.vis;
    rp.invis = p.invis;
  };
  const Pic base{&p1};
  struct Case {
    const char* what;
    Pic changed;
    bool ignore_alpha;
    bool equal;
  };
  const Case cases[] = {
      {"the same add_ calls", base, false, true},
      {"another palette", {&p2}, false, false},
      {"another frame", {&p1, 2}, false, false},
      {"moved", {&p1, 1, 11}, false, false},
      {"another depth", {&p1, 1, 10, 6}, false, false},
      {"one item fewer", {&p1, 1, 10, 5, 1, 10, 0, false, 0, true}, false, false},
      {"fogged", {&p1, 1, 10, 5, 1, 10, 1}, false, false},
      {"vis", {&p1, 1, 10, 5, 1, 10, 0, true}, false, false},
      {"invis", {&p1, 1, 10, 5, 1, 10, 0, false, 2}, false, false},
      {"A item differs", {&p1, 1, 10, 5, 2, 30}, false, false},
      {"A item differs, alpha ignored", {&p1, 1, 10, 5, 2, 30}, true, true},
      {"Z item differs, alpha ignored", {&p1, 2}, true, false},
  };
  for (const Case& c : cases) {
    TRegPic old_rp("old"), new_rp("new");
    build(old_rp, base);
    build(new_rp, c.changed);
    // Set on the new picture alone, the one whose compare is called. The old one keeps its
    // default, so the flag has to work from one side.
    new_rp.ignore_alpha = c.ignore_alpha;
    EXPECT_EQ(new_rp.compare(&old_rp), c.equal) << c.what;
  }
}

TEST_P(Rp, CompareWithNilFailsTheCheck) {
  TRegPic rp("rp");
  TRegPicItem item;
  EXPECT_THROW(rp.compare(nullptr), foundation::Exception);
  EXPECT_THROW(item.compare(nullptr), foundation::Exception);
  // With the checks off, compare must answer false for null instead of raising. The flag is global
  // and the fixture does not restore it, so it has to be switched on again before the test ends.
  foundation::assertions_enabled = false;
  EXPECT_FALSE(rp.compare(nullptr));
  EXPECT_FALSE(item.compare(nullptr));
  foundation::assertions_enabled = true;
}

TEST_P(Rp, AddLeavesOutMissingSetsAndShadowsWhenOff) {
  auto z = make_set('Z', {{4, 4, 0, 0, z_stream(4, 4, 1, 0)}});
  auto s = make_set('S', {{4, 4, 0, 0, s_stream(4, 4)}});
  auto not_ready = make_set('Z', {{4, 4, 0, 0, z_stream(4, 4, 1, 0)}});
  not_ready->ready = false;
  TRegPic rp("rp");
  rp.add_(0, 0, 0, nullptr, 1, nullptr);
  rp.add_(0, 0, 0, not_ready.get(), 1, nullptr);
  EXPECT_EQ(rp.pic_count(), 0);
  // The option concerns S sets only. The same set is refused here and accepted below once the
  // option is back on.
  EngineOptions.Shadows = false;
  rp.add_(0, 0, 0, s.get(), 1, nullptr);
  EXPECT_EQ(rp.pic_count(), 0);
  EngineOptions.Shadows = true;
  rp.add_(0, 0, 0, s.get(), 1, nullptr);
  rp.add_(0, 0, 7, z.get(), 1, nullptr);
  // Stops the test if the count is wrong, because the lines below index items 0 and 1.
  ASSERT_EQ(rp.pic_count(), 2);
  EXPECT_EQ(rp.item(0).pic_type, 'S');
  EXPECT_EQ(rp.item(1).z, 7);
  EXPECT_EQ(rp.item(1).pic, nullptr);
  EXPECT_FALSE(rp.item(1).in_sel);
}

TEST_P(Rp, ItemsAreRecycledThroughTheStorage) {
  auto z = make_set('Z', {{4, 4, 0, 0, z_stream(4, 4, 1, 0)}});
  TRegPic rp("rp");
  // The storage is shared by all registered pictures and may hold items from earlier tests, which
  // would upset the counts below.
  PicItemStorage.Clear();
  rp.add_(0, 0, 0, z.get(), 1, nullptr);
  rp.add_(0, 0, 0, z.get(), 1, nullptr);
  // The address of the second item. clear_list stores item 0 and then item 1, so item 1 lies on
  // top and is the one add_ takes next. The item stays alive in the storage, so the address can
  // still be compared.
  const TRegPicItem* first = &rp.item(1);
  rp.clear_list();
  EXPECT_EQ(PicItemStorage.Count(), 2u);
  EXPECT_TRUE(rp.flag);
  rp.add_(5, 5, 0, z.get(), 1, nullptr);
  EXPECT_EQ(&rp.item(0), first);  // the last one stored comes back first
  EXPECT_EQ(PicItemStorage.Count(), 1u);
}

TEST_P(Rp, RectangleCoversTheItemsAndTheOldPicture) {
  auto z = make_set('Z', {{4, 3, -2, -3, z_stream(4, 3, 1, 0)}});
  auto a = make_set('A', {{2, 2, 0, 0, a_stream(2, 2, 0x1234)}});
  TRegPic old_rp("old"), rp("new");
  EXPECT_EQ(rp.updatetick(), -1);
  EXPECT_EQ(rp.get_rect(), world::blankrect);
  old_rp.clear_list();  // the world drawing clears before it fills
  old_rp.add_(100, 100, 0, z.get(), 1, nullptr);
  old_rp.get_rect();
  rp.clear_list();
  rp.add_(10, 20, 0, z.get(), 1, nullptr);
  rp.add_(30, 40, 0, a.get(), 1, nullptr);
  // get_rect stamps the tick at which it works the rectangle out. The later call at tick 78 must
  // still show 77, which proves that the stored result was reused.
  simulation::tick = 77;
  // The Z item covers 8, 17 to 12, 20 and the A item 30, 40 to 32, 42; this is the smallest
  // rectangle around both.
  EXPECT_EQ(rp.get_rect(), (TRect{8, 17, 32, 42}));
  EXPECT_EQ(rp.updatetick(), 77);
  EXPECT_FALSE(rp.changed());
  EXPECT_EQ(rp.sel_rect(), world::blankrect);
  rp.expand_by_old(old_rp);
  // The old item covered 98, 97 to 102, 100, so only the right and bottom edges move out.
  EXPECT_EQ(rp.get_rect(), (TRect{8, 17, 102, 100}));
  // Not computed again until the list changes.
  simulation::tick = 78;
  rp.get_rect();
  EXPECT_EQ(rp.updatetick(), 77);
  // ignore_alpha leaves the A item out of the rectangle.
  rp.clear_list();
  rp.add_(10, 20, 0, z.get(), 1, nullptr);
  rp.add_(30, 40, 0, a.get(), 1, nullptr);
  rp.ignore_alpha = true;
  rp.calc_list();
  EXPECT_EQ(rp.list_rect(), (TRect{8, 17, 12, 20}));
}

// ---- Registered pictures: drawing ---------------------------------------------------

TEST_P(Rp, FogStatesPickThePalette) {
  // The Z item uses colour index 3, so the three fog states show as 0x1003 from the first half of
  // the palette, 0x2003 from the second half and 0 for black. A and S items carry no palette index
  // and are checked only for being drawn or not.
  auto z = make_set('Z', {{2, 1, 0, 0, z_stream(2, 1, 3, 0)}});
  auto a = make_set('A', {{1, 1, 0, 0, a_stream(1, 1, 0x0841)}});
  auto s = make_set('S', {{1, 1, 0, 0, s_stream(1, 1)}});
  tpal pal = ramp_palette();
  struct Case {
    std::uint8_t fog;
    bool with_pal;
    std::uint16_t z_pixel;  // kBack: untouched
    bool a_drawn, s_drawn;
  };
  // Differs from every colour the Z and A items can leave here, so an untouched pixel cannot be
  // taken for a drawn one.
  constexpr std::uint16_t kBack = 0x7BEF;
  const Case cases[] = {
      {0, true, 0x1003, true, true},
      {1, true, 0x2003, true, true},
      {2, true, 0x0000, true, true},
      {0, false, kBack, true, true},  // a Z item needs a palette
      {1, false, kBack, false, false},  // A and S left out
      {2, false, kBack, false, false},  // nothing without a palette
  };
  for (const Case& c : cases) {
    player l = create_zlayer(8, 4, "fog");
    clear_layer(l, kBack);
    // A pixel is hidden where the layer holds a greater depth than the item. With 0 everywhere,
    // the items at depth 10 are in front, so a missing pixel can only come from the fog and
    // palette rules.
    clear_layer_zbuffer(l, 0);
    TRegPic rp("rp");
    rp.fog = c.fog;
    const tpal* p = c.with_pal ? &pal : nullptr;
    // The items sit in columns 0 to 1, 3 and 5 and do not overlap, so each pixel checked belongs
    // to one item.
    rp.add_(0, 0, 10, z.get(), 1, p);
    rp.add_(3, 0, 10, a.get(), 1, p);
    rp.add_(5, 0, 10, s.get(), 1, p);
    rp.draw(l);
    EXPECT_EQ(l->line(0)[0], c.z_pixel) << int(c.fog) << c.with_pal;
    EXPECT_EQ(l->line(0)[1], c.z_pixel) << int(c.fog) << c.with_pal;
    EXPECT_EQ(l->line(0)[3], c.a_drawn ? 0x0841 : kBack) << int(c.fog) << c.with_pal;
    // Only a change is checked, not a colour, so the same line holds for both pixel formats.
    EXPECT_EQ(l->line(0)[5] != kBack, c.s_drawn) << int(c.fog) << c.with_pal;
    EXPECT_EQ(pal, ramp_palette());  // the palette itself is not touched
    kill_layer(l);
  }
  // This palette belongs to the module and is shared, so drawing must leave it all zero for the
  // next picture.
  EXPECT_EQ(*blackpal, tpal{});
}

TEST_P(Rp, UnknownFogFailsTheCheck) {
  auto z = make_set('Z', {{2, 1, 0, 0, z_stream(2, 1, 3, 0)}});
  tpal pal = ramp_palette();
  player l = create_zlayer(8, 4, "fog");
  TRegPic rp("rp");
  rp.fog = 3;
  rp.add_(0, 0, 10, z.get(), 1, &pal);
  EXPECT_THROW(rp.draw(l), foundation::Exception);
  // The same unknown state without a palette, which draw handles differently for the known states:
  // it must raise there too.
  TRegPic bare("bare");
  bare.fog = 3;
  bare.add_(0, 0, 10, z.get(), 1, nullptr);
  EXPECT_THROW(bare.draw(l), foundation::Exception);
  kill_layer(l);
}

TEST_P(Rp, DrawsAtTheViewOriginInListOrder) {
  auto x = make_set('X', {{2, 2, 0, 0, x_stream(2, 2, 1)}, {2, 2, 0, 0, x_stream(2, 2, 2)}});
  auto z = make_set('Z', {{2, 2, 0, 0, z_stream(2, 2, 4, 0)}});
  tpal pal = ramp_palette();
  // The items below are in map coordinates and draw subtracts the view origin, so 101, 51 lands on
  // pixel 1, 1 of the layer.
  world::mvr.x = 100;
  world::mvr.y = 50;
  player l = create_zlayer(8, 8, "order");
  clear_layer(l, 0);
  clear_layer_zbuffer(l, 0);
  TRegPic rp("rp");
  rp.add_(101, 51, -1, x.get(), 1, &pal);  // no depth
  rp.add_(102, 51, -1, x.get(), 2, &pal);  // drawn over the first
  rp.add_(104, 54, 20, z.get(), 1, &pal);
  // draw passes the picture's water mode on to the global in u_pic2, which the fixture set to
  // false.
  rp.watermode = true;
  rp.draw(l);
  EXPECT_TRUE(u_pic2::watermode);
  EXPECT_EQ(l->line(1)[1], 0x1001);
  // The first item covers columns 1 and 2, the second columns 2 and 3. Neither has a depth, so the
  // later one in the list wins column 2.
  EXPECT_EQ(l->line(1)[2], 0x1002);
  EXPECT_EQ(l->line(2)[3], 0x1002);
  EXPECT_EQ(l->line(4)[4], 0x1004);
  EXPECT_EQ(l->line(0)[0], 0);
  kill_layer(l);
}

TEST_P(Rp, SpecialDrawingShowsMostlyHiddenObjects) {
  auto z = make_set('Z', {{4, 4, 0, 0, z_stream(4, 4, 5, 0)}});
  tpal pal = ramp_palette();
  struct Case {
    const char* what;
    bool vis;
    std::int32_t invis;
    std::uint16_t zbuf;  // depth already in the layer
    std::int32_t item_z;
    bool draws;
  };
  const Case cases[] = {
      {"vis, hidden", true, 0, 100, 10, true},
      {"vis, visible", true, 0, 0, 10, false},
      {"vis, hidden, depth 0", true, 0, 100, 0, false},
      {"not vis, hidden", false, 0, 100, 10, false},
      {"invis 1", false, 1, 0, 10, true},
      {"invis 3", false, 3, 0, 10, true},
      {"invis 4", false, 4, 0, 10, false},
  };
  for (const Case& c : cases) {
    player l = create_zlayer(8, 8, "spec");
    clear_layer(l, 0x0101);
    clear_layer_zbuffer(l, c.zbuf);
    TRegPic rp("rp");
    rp.vis = c.vis;
    rp.invis = c.invis;
    rp.add_(2, 2, c.item_z, z.get(), 1, &pal);
    // For vis, draw has to come first: it counts the drawn and hidden pixels that the check below
    // reads and that tell whether the object is mostly hidden. With invis above 0 the ordinary
    // drawing is left out and draw_spec works alone.
    if (c.invis <= 0) rp.draw(l);
    if (c.vis && c.zbuf != 0) {
      // All 16 pixels of the 4 x 4 frame lie behind depth 100, so none is counted as drawn.
      EXPECT_EQ(rp.dp(), 0) << c.what;
      EXPECT_EQ(rp.ndp(), 16) << c.what;
    }
    // Taken after draw, so that a difference can come from draw_spec alone.
    const std::vector<std::uint16_t> before = colours(*l);
    rp.draw_spec(l, 130);
    EXPECT_EQ(colours(*l) != before, c.draws) << c.what;
    kill_layer(l);
  }
}

// The map redrawn only over what changed equals the map drawn whole: each
// object keeps this frame's and the last frame's registered picture, and
// the rectangle of a changed object covers where it was and where it is.
TEST_P(Rp, RedrawOfChangedRectanglesEqualsAFullRedraw) {
  auto z = make_set('Z', {{12, 10, -6, -10, z_stream(12, 10, 7, 0)}, {6, 14, -3, -14, z_stream(6, 14, 9, 3)}});
  auto x = make_set('X', {{5, 3, -2, -1, x_stream(5, 3, 11)}});
  tpal pal = ramp_palette();
  player ground = create_layer(96, 64, "ground");
  fill_random(ground, 5);
  struct Obj {
    std::int32_t x, y, z, frame;
    std::uint8_t fog;
    std::unique_ptr<TRegPic> now, old;
  };
  std::vector<Obj> objs;
  for (std::int32_t i = 0; i < 6; ++i)
    objs.push_back({10 + 14 * i, 20 + 7 * (i % 3), 10 + i, 1 + i % 2, 0, std::make_unique<TRegPic>("o"),
                    std::make_unique<TRegPic>("o")});
  // The picture filled here was swapped in and still holds the items of an earlier frame. Clearing
  // the list drops them and also makes get_rect work out a new rectangle instead of keeping one
  // widened by expand_by_old.
  auto fill = [&](Obj& o) {
    o.now->clear_list();
    o.now->fog = o.fog;
    o.now->add_(o.x, o.y, o.z, z.get(), o.frame, &pal);
    o.now->add_(o.x, o.y + 2, -1, x.get(), 1, &pal);
  };
  auto draw_all = [&](player map, const TRect& r) {
    // The clip keeps the drawing inside r. Without it, an object that merely reaches into r would
    // also be painted outside it, over ground that was not restored.
    set_new_cliper_r(map, r);
    paste_layer2layer_rect(r, ground, r, map);
    clear_layer_zbuffer(map, 0);
    // Unchanged objects that meet r are drawn too, since the ground has just been pasted over
    // them. The order is that of objs each time, which decides between the X items that have no
    // depth.
    for (Obj& o : objs)
      if (rect_over_rect(o.now->get_rect(), r)) o.now->draw(map);
    layer_kill_old_cliper(map);
  };
  const TRect whole = {0, 0, 96, 64};
  player map = create_zlayer(96, 64, "map");
  for (Obj& o : objs) fill(o);
  // The first frame is drawn whole, since there is no earlier picture to compare with. The later
  // frames only repair this layer.
  draw_all(map, whole);
  std::mt19937 rng(26);
  for (int frame = 0; frame < 20; ++frame) {
    // Last frame's pictures become the old ones by exchanging pointers. This has to happen before
    // fill, which overwrites now.
    for (Obj& o : objs) std::swap(o.now, o.old);
    for (Obj& o : objs) {
      switch (rng() % 4) {
        // The cast comes before the subtraction because the generator's type is unsigned and 1 - 3
        // would wrap. The steps are -3 to 3 across and -2 to 2 down.
        case 0: o.x += std::int32_t(rng() % 7) - 3; o.y += std::int32_t(rng() % 5) - 2; break;
        // Switches between frames 1 and 2, which differ in size and offset, so the old and new
        // rectangles differ even without a move.
        case 1: o.frame = 3 - o.frame; break;
        case 2: o.fog = std::uint8_t(rng() % 3); break;
        default: break;
      }
      fill(o);
    }
    std::vector<TRect> dirty;
    for (Obj& o : objs)
      if (!o.now->compare(o.old.get())) {
        // Must come before get_rect. Otherwise the place the object has left would not be redrawn
        // and its old pixels would stay on the map.
        o.now->expand_by_old(*o.old);
        dirty.push_back(o.now->get_rect());
      }
    for (TRect r : dirty) {
      // Objects can wander off the layer: the first starts at x 10 and may move 3 to the left in
      // each of 20 frames. What is left of its rectangle may then be empty and is skipped.
      croptorect(r, whole);
      if (r.Right > r.Left && r.Bottom > r.Top) draw_all(map, r);
    }
    player fresh = create_zlayer(96, 64, "fresh");
    draw_all(fresh, whole);
    ASSERT_EQ(colours(*map), colours(*fresh)) << "frame " << frame;
    kill_layer(fresh);
  }
  kill_layer(map);
  kill_layer(ground);
}

// ---- Layer backups ------------------------------------------------------------------

TEST_P(Rp, BackupPaintUndoRestoresTheLayerWordForWord) {
  auto x = make_set('X', {{9, 6, -4, -3, x_stream(9, 6, 2)}});
  auto z = make_set('Z', {{5, 5, 0, 0, z_stream(5, 5, 3, 0)}});
  tpal pal = ramp_palette();
  std::vector<std::int32_t> waves;
  // The handler paints one pixel at 40 + i. With i from 0 to 7 this stays inside the rectangle 40
  // to 48 that the wave item declares, so the backup covers it.
  rp_set_water_draw_vlnka([&](player l, std::int32_t i) {
    waves.push_back(i);
    layer_setpixel(l, 40 + i, 40, 0xFFFF);
  });
  player l = create_zlayer(120, 80, "overlay");
  fill_random(l, 1);
  clear_layer_zbuffer(l, 0);
  const std::vector<std::uint16_t> original = colours(*l);
  TRegBack rb;
  std::mt19937 rng(9);
  for (int frame = 0; frame < 8; ++frame) {
    // Undo reads the recorded rectangles and Clear drops them, so Undo has to come first. In the
    // first frame nothing is recorded and the layer must stay as it was.
    rb.Undo();
    ASSERT_EQ(colours(*l), original) << "frame " << frame;
    rb.Clear();
    rb.SetLayer(l);
    const std::int32_t dx = std::int32_t(rng() % 40), dy = std::int32_t(rng() % 30);
    auto item = [&]() { return rb.GetFreeItem(); };
    auto pic = item();
    pic->ReCreate_pic(2 + dx, 1 + dy, x.get(), 1, &pal);  // cut at the top left
    rb.Add(std::move(pic));
    auto half = item();
    half->ReCreate_pich(60 + dx, 30 + dy, x.get(), 1, &pal);
    rb.Add(std::move(half));
    auto pz = item();
    // The 5 x 5 picture would reach 122, 81 on a layer of 120 x 80, so the backup has to cut its
    // rectangle.
    pz->ReCreate_picz(117, 76, 40, z.get(), 1, &pal);  // cut at the bottom right
    rb.Add(std::move(pz));
    auto px = item();
    px->ReCreate_Pixel(5 + dx, 70, 0x1234);
    rb.Add(std::move(px));
    auto line = item();
    line->ReCreate_Line(-10, 5 + dy, 130, 60 - dy, 0xF800);  // reaches past both sides
    rb.Add(std::move(line));
    auto wave = item();
    wave->ReCreate_Wave(frame, TRect{40, 40, 48, 41});
    rb.Add(std::move(wave));
    auto text = item();
    text->ReCreate_Text(50 + dx, 10 + dy, 0x07E0, u"Hello", 0);
    rb.Add(std::move(text));
    EXPECT_EQ(rb.ItemCount(), 7);
    // The backup must be taken before Paint. Taken after it, the saved pixels would include the
    // overlay and Undo would put that back.
    rb.Backup();
    rb.Paint();
    ASSERT_NE(colours(*l), original);
    EXPECT_TRUE(rect_in_rect(rb.FullRect(), rb.ClipRect()));
    // Every pixel the overlay changed lies in a recorded rectangle.
    const std::vector<std::uint16_t> painted = colours(*l);
    for (std::int32_t py = 0; py < 80; ++py)
      for (std::int32_t qx = 0; qx < 120; ++qx) {
        if (painted[std::size_t(py * 120 + qx)] == original[std::size_t(py * 120 + qx)]) continue;
        bool covered = false;
        for (std::int32_t i = 0; i < rb.RectCount(); ++i) covered |= is_point_in_rect(qx, py, rb.Rect(i));
        ASSERT_TRUE(covered) << qx << "," << py << " frame " << frame;
      }
  }
  rb.Undo();
  EXPECT_EQ(colours(*l), original);
  EXPECT_EQ(waves.size(), 8u);
  // The handler holds references to waves and l, which are gone once the test ends, so it has to
  // be removed here.
  rp_set_water_draw_vlnka({});
  kill_layer(l);
}

TEST_P(Rp, BackupAndUndoReportTheirRectanglesToTheChangeList) {
  player l = create_layer(100, 100, "overlay");
  TRegBack rb;
  rb.SetLayer(l);
  auto it = rb.GetFreeItem();
  // Right and bottom edges are exclusive, so a single pixel at 10, 10 is the rectangle 10, 10 to
  // 11, 11.
  it->ReCreate_Pixel(10, 10, 1);
  rb.Add(std::move(it));
  chlist_newpage();
  rb.Backup();
  EXPECT_EQ(changed_rects(), (std::vector<TRect>{{10, 10, 11, 11}}));
  chlist_newpage();
  // With a scroll under way, Undo reports the rectangle moved by the scroll: 10 + 4 and 10 - 2
  // give 14, 8.
  draw_scroll = true;
  draw_scroll_x = 4;
  draw_scroll_y = -2;
  rb.Undo();
  EXPECT_EQ(changed_rects(), (std::vector<TRect>{{14, 8, 15, 9}}));
  kill_layer(l);
}

TEST_P(Rp, RecordedRectanglesMergeWithoutWaste) {
  player l = create_layer(100, 100, "overlay");
  TRegBack rb;
  rb.SetLayer(l);
  // answers holds the result of each add_rect call: false when nothing is left after cutting to
  // the layer, true when the rectangle was recorded or merged. The diagonal pair stays apart
  // because its joint rectangle has 225 pixels and the two cover only 175.
  struct Case {
    const char* what;
    std::vector<TRect> add;
    std::vector<bool> answers;
    std::vector<TRect> recorded;
  };
  const Case cases[] = {
      {"overlapping 10 x 10", {{0, 0, 10, 10}, {5, 0, 15, 10}}, {true, true}, {{0, 0, 15, 10}}},
      {"side by side", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {true, true}, {{0, 0, 20, 10}}},
      {"far apart", {{0, 0, 10, 10}, {50, 50, 60, 60}}, {true, true}, {{0, 0, 10, 10}, {50, 50, 60, 60}}},
      {"diagonal overlap wastes area", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {true, true},
       {{0, 0, 10, 10}, {5, 5, 15, 15}}},
      {"first that merges takes it", {{0, 0, 10, 10}, {50, 0, 60, 10}, {10, 0, 20, 10}}, {true, true, true},
       {{0, 0, 20, 10}, {50, 0, 60, 10}}},
      {"no cascade", {{0, 0, 10, 10}, {20, 0, 30, 10}, {10, 0, 20, 10}}, {true, true, true},
       {{0, 0, 20, 10}, {20, 0, 30, 10}}},
      {"off the layer", {{100, 0, 110, 10}, {-10, -10, 0, 0}}, {false, false}, {}},
      {"cut to the layer", {{-5, 90, 10, 120}}, {true}, {{0, 90, 10, 100}}},
  };
  for (const Case& c : cases) {
    rb.Clear();
    for (std::size_t i = 0; i < c.add.size(); ++i) EXPECT_EQ(rb.add_rect(c.add[i]), c.answers[i]) << c.what << i;
    std::vector<TRect> got;
    // With nothing recorded, the loop leaves this as it is, so FullRect is expected to be
    // blankrect.
    TRect full = world::blankrect;
    for (std::int32_t i = 0; i < rb.RectCount(); ++i) {
      got.push_back(rb.Rect(i));
      full = joinrects(full, rb.Rect(i));
    }
    EXPECT_EQ(got, c.recorded) << c.what;
    EXPECT_EQ(rb.FullRect(), full) << c.what;
  }
  // 2000 rectangles apart fill the record; the next is refused, one that
  // merges is still taken.
  rb.Clear();
  // Single pixels at even coordinates, 50 to a row, with a gap of one pixel so that no two can
  // join without waste. The last one, i = 1999, lies at 98, 78, inside the layer.
  for (std::int32_t i = 0; i < kRegBackRects; ++i)
    ASSERT_TRUE(rb.add_rect({2 * (i % 50), 2 * (i / 50), 2 * (i % 50) + 1, 2 * (i / 50) + 1}));
  EXPECT_FALSE(rb.add_rect({99, 99, 100, 100}));
  EXPECT_TRUE(rb.add_rect({0, 0, 1, 1}));
  EXPECT_EQ(rb.RectCount(), kRegBackRects);
  // The module function forwards to rb_addrect.
  rb.Clear();
  // The global is a plain pointer to a local object, so it has to be null again before rb goes out
  // of scope. With null, add_rect records nothing and answers false.
  rb_addrect = &rb;
  EXPECT_TRUE(add_rect({1, 1, 3, 3}));
  rb_addrect = nullptr;
  EXPECT_FALSE(add_rect({1, 1, 3, 3}));
  EXPECT_EQ(rb.RectCount(), 1);
  kill_layer(l);
}

TEST_P(Rp, ItemsBeyondTheLimitsAreDroppedAndFreed) {
  player l = create_layer(100, 100, "overlay");
  // The log lists every live item of the module, so the test compares with this starting count and
  // not with zero.
  const std::size_t live_before = brplog().Items().size();
  {
    TRegBack rb;
    rb.SetLayer(l);
    // All 2001 pixels lie on the layer, the last at 0, 20, so only the limit can make Add turn one
    // away.
    for (std::int32_t i = 0; i < kRegBackItems + 1; ++i) {
      auto it = rb.GetFreeItem();
      it->ReCreate_Pixel(i % 100, i / 100, 1);
      rb.Add(std::move(it));
    }
    EXPECT_EQ(rb.ItemCount(), kRegBackItems);
    EXPECT_EQ(rb.FreeCount(), 1);  // the 2001st went back to the free store
    EXPECT_EQ(rb.Created(), kRegBackItems + 1);
    // Off the layer: back to the store.
    auto off = rb.GetFreeItem();
    off->ReCreate_Pixel(200, 5, 1);
    EXPECT_EQ(rb.FreeCount(), 0);
    rb.Add(std::move(off));
    EXPECT_EQ(rb.FreeCount(), 1);
    // Clearing returns 2000 items to a store of 1: the 2001st is freed.
    rb.Clear();
    EXPECT_EQ(rb.FreeCount(), kRegBackItems);
    EXPECT_EQ(rb.Destroyed(), 1);
    EXPECT_EQ(brplog().Items().size(), live_before + kRegBackItems);
    // Kinds that cannot be painted fail the check.
    auto bad = rb.GetFreeItem();
    // The item has a valid rectangle on the layer, so it is the kind alone that makes Add raise.
    bad->Paint_type = TPaintType::m_rect;
    bad->rect = {0, 0, 5, 5};
    EXPECT_THROW(rb.Add(std::move(bad)), foundation::Exception);
  }
  // Checked once rb is gone: the items in its store and the one that Add raised on must all have
  // left the log.
  EXPECT_EQ(brplog().Items().size(), live_before);
  kill_layer(l);
}

TEST_P(Rp, SetLayerKeepsOrRemakesTheBackupLayer) {
  player a = create_layer(50, 40, "a");
  player b = create_layer(50, 40, "b");
  player c = create_layer(60, 40, "c");
  TRegBack rb;
  rb.SetLayer(a);
  EXPECT_EQ(rb.ClipRect(), (TRect{0, 0, 50, 40}));
  const player backup = rb.BackupLayer();
  ASSERT_NE(backup, nullptr);
  EXPECT_EQ(backup->dx, 50);
  rb.add_rect({1, 1, 5, 5});
  // b has the size of a, so the backup layer and the recorded rectangle stay although the target
  // is another layer. Only the change to 60 x 40 below makes a new one.
  rb.SetLayer(b);
  EXPECT_EQ(rb.BackupLayer(), backup);
  EXPECT_EQ(rb.RectCount(), 1);
  rb.SetLayer(c);
  EXPECT_EQ(rb.BackupLayer()->dx, 60);
  EXPECT_EQ(rb.RectCount(), 0);  // cleared with the new backup layer
  EXPECT_EQ(rb.ClipRect(), (TRect{0, 0, 60, 40}));
  kill_layer(a);
  kill_layer(b);
  kill_layer(c);
}

TEST_P(Rp, ItemConstructorsSetTheirRectangles) {
  auto x = make_set('X', {{9, 6, -4, -3, x_stream(9, 6, 2)}});
  // One item is reused for all kinds, as the free store does, so each ReCreate call must also
  // reset what the kind before it left behind: the text, the palette or the picture.
  TRegBackItem it;
  it.draw_text = u"old";
  it.ReCreate_pic(20, 30, x.get(), 1, nullptr);
  EXPECT_EQ(it.Paint_type, TPaintType::m_pic);
  // The offsets -4, -3 give the corner 16, 27, and the frame size 9 x 6 gives the far edges 25,
  // 33.
  EXPECT_EQ(it.rect, (TRect{16, 27, 25, 33}));
  EXPECT_TRUE(it.draw_text.empty());
  it.ReCreate_pic_tr(20, 30, x.get(), 1);
  EXPECT_EQ(it.Paint_type, TPaintType::m_pic_tr);
  EXPECT_EQ(it.pal, nullptr);
  it.ReCreate_Line(10, 20, 4, 25, 7);
  // The end points come in any order. They are sorted, and the far edges get one more so that the
  // pixels at x 10 and y 25 are inside.
  EXPECT_EQ(it.rect, (TRect{4, 20, 11, 26}));
  EXPECT_EQ(it.pic, nullptr);
  it.ReCreate_Wave(3, {1, 2, 3, 4});
  EXPECT_EQ(it.x, 3);
  EXPECT_EQ(it.rect, (TRect{1, 2, 3, 4}));
  // A text is centred on its point whatever the alignment.
  it.ReCreate_Text(100, 50, 9, u"abcd", 2);
  // Rebuilds the expected place from the text's own rectangle, so the test does not depend on the
  // size of the font. The rectangle is widened by 2 before it is halved, and the halves round
  // down.
  TRect r = get_text_rect(100, 50, u"abcd");
  expand_rect(r, 2);
  const std::int32_t w = r.Right - r.Left, h = r.Bottom - r.Top;
  EXPECT_EQ(it.x, 100 - w / 2);
  EXPECT_EQ(it.y, 50 - h / 2);
  EXPECT_EQ(it.rect, (TRect{r.Left - w / 2, r.Top - h / 2, r.Right - w / 2, r.Bottom - h / 2}));
  EXPECT_EQ(it.draw_text, u"abcd");
}

// ---- Animation list -----------------------------------------------------------------

TEST_P(Rp, AnimationListQueuesCutRectanglesForTheChangeList) {
  animlist_init(200, 100);
  struct Case {
    TRect add;
    bool queued;
    TRect kept;
  };
  const Case cases[] = {
      {{10, 10, 20, 20}, true, {10, 10, 20, 20}},
      {{-5, 90, 10, 120}, true, {0, 90, 10, 100}},
      {{200, 0, 210, 10}, false, {}},  // touches the edge only
      {{-20, -20, -1, -1}, false, {}},
  };
  for (const Case& c : cases) {
    const std::int32_t before = u_animlist::count;
    animlist_add_rect(c.add);
    EXPECT_EQ(u_animlist::count, before + (c.queued ? 1 : 0));
    if (c.queued) {
      EXPECT_EQ(u_animlist::list[std::size_t(before)].rect, c.kept);
      EXPECT_TRUE(u_animlist::list[std::size_t(before)].active);
      EXPECT_EQ(u_animlist::list[std::size_t(before)].typ, 1);
    }
  }
  // A layer smaller than the view cuts again; the view size comes from mvr.
  world::mvr.idx = 200;
  world::mvr.idy = 100;
  player l = create_layer(150, 95, "anim");
  // Leaves a clip of one pixel on the layer. animlist_go must remove it, or the queued rectangles
  // would be cut down to that pixel.
  set_new_cliper_r(l, {3, 3, 4, 4});
  animlist_add_rect({140, 90, 180, 99});
  chlist_newpage();
  animlist_go(l);
  // The layer ends at 150, 95, so the second rectangle loses its rows from 95 on and the third is
  // cut on the right and at the bottom.
  EXPECT_EQ(changed_rects(), (std::vector<TRect>{{10, 10, 20, 20}, {0, 90, 10, 95}, {140, 90, 150, 95}}));
  EXPECT_TRUE(layer_no_clip(*l));
  EXPECT_EQ(u_animlist::count, 0);
  // After the list has been handed over, the bounds are set again from the view size in mvr, ready
  // for the next frame.
  EXPECT_EQ(u_animlist::frect, (TRect{0, 0, 200, 100}));
  kill_layer(l);
}

TEST_P(Rp, AnimationListDropsThe501stRectangle) {
  animlist_init(640, 480);
  // Neighbouring rectangles are not merged here, so each call takes an entry. The last call, i =
  // 500, finds the list full and is dropped without an exception, leaving i = 499 in the last
  // entry.
  for (std::int32_t i = 0; i < kAnimListMax + 1; ++i) animlist_add_rect({i % 600, 0, i % 600 + 1, 1});
  EXPECT_EQ(u_animlist::count, kAnimListMax);
  EXPECT_EQ(u_animlist::list[kAnimListMax - 1].rect, (TRect{499, 0, 500, 1}));
  // A rectangle that is empty once cut is a fault.
  EXPECT_THROW(
      {
        animlist_init(640, 480);
        animlist_add_rect({5, 0, 5, 10});
      },
      foundation::Exception);
}

TEST_P(Rp, LiveRegisteredPicturesAreListedByName) {
  const std::size_t before = rplog().Items().size();
  {
    // A name of 150 characters, of which Label keeps 100.
    TRegPic a(nullptr, std::string(150, 'n'));
    TRegPic b("battleflag");
    EXPECT_EQ(rplog().Items().size(), before + 2);
    EXPECT_EQ(a.Label().size(), 100u);
    EXPECT_EQ(b.Label(), "battleflag");
  }
  // Both pictures have left the inner scope, so their destructors must have taken them off the
  // log.
  EXPECT_EQ(rplog().Items().size(), before);
}

}  // namespace
