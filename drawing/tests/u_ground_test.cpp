// The ground layer: painting dirty rectangles from the sections or the
// fallback, grass per node, the overview picture and the copy with fog.
#include "drawing/u_ground.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "drawing/u_draw_tables.h"
#include "drawing/u_fogtri.h"
#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/pdebug.h"
#include "foundation/ucolutils.h"
#include "foundation/urandom.h"
#include "pictures/u_copy.h"
#include "pictures/u_drawdat.h"
#include "pictures/u_drawutils.h"
#include "pictures/u_gbi.h"
#include "pictures/u_groundanim.h"
#include "pictures/u_grsec.h"
#include "pictures/u_pic2.h"
#include "pictures/u_pic2_gm.h"
#include "pictures/u_rectman.h"
#include "pictures/ugr.h"
#include "pictures/upalreg.h"
#include "testing/archives.h"
#include "testing/files.h"
#include "simulation/gameengine.h"
#include "testing/test_world.h"
#include "world/ugameinit.h"

#include <gtest/gtest.h>

namespace drawing {
namespace {

namespace pic = pictures;
using Bytes = std::vector<std::uint8_t>;

// A depth frame of 1 x 1 pixel of palette index i, height 1.
Bytes z_pixel(std::uint8_t i) { return {0, 0, 0, 0, i, 1}; }

// Grass sets of type 1: per set 1..2 three variants, each with frames
// 1..15 whose pixel is the frame number; palette [set][variant][shade][light]
// entry i codes all five.
std::uint16_t grass_code(int set, int variant, int shade, int light, int frame) {
  // The fields take 1, 3, 3, 3 and 4 bits from the top, so shades and lights up to 7 and frames up
  // to 15 never overlap. For example (2, 0, 4, 3, 8) is 8192 + 512 + 48 + 8 = 8760. Shades start
  // at 1, so no code is 0, which leaves 0 free to mean that nothing was drawn.
  return std::uint16_t(((set - 1) << 13) | (variant << 10) | (shade << 7) | (light << 4) | frame);
}

// The vectors own the pictures and palettes, while the global tables hold only raw pointers to
// them. An instance must therefore outlive every drawing call that looks up grass.
struct GrassPictures {
  std::vector<std::unique_ptr<pic::TPicSet>> sets;
  std::vector<std::unique_ptr<world::tpal>> pals;
  GrassPictures() {
    world::ngrasstypes = 1;
    // Three variants per set, matching the loops below; the expected variants of the grass cases
    // wrap modulo this count.
    world::defgrass.types[1].count[1] = 3;
    world::defgrass.types[1].count[2] = 3;
    for (int set = 1; set <= 2; ++set)
      for (int v = 0; v < 3; ++v) {
        auto s = std::make_unique<pic::TPicSet>("grass", "", 1);
        s->typ = 'Z';
        s->pics_list.clear();
        // The empty first entry makes frame f sit at index f, so the pixel value, the list index
        // and the frame number agree.
        s->pics_list.push_back(nullptr);
        for (int f = 1; f <= 15; ++f) {
          auto p = std::make_unique<pic::TPic>(s.get(), 'Z');
          pic::TGmFrame fr;
          fr.dx = 1;
          fr.dy = 1;
          fr.data = z_pixel(std::uint8_t(f));
          p->readpic(fr, false);
          s->pics_list.push_back(std::move(p));
        }
        s->ready = true;
        // Taken before the move below; moving the unique_ptr leaves the set itself at the same
        // address, so the table entry stays valid.
        pic::pg_grass[1][set][v] = s.get();
        sets.push_back(std::move(s));
        for (int sh = 1; sh <= 7; ++sh)
          for (int li = 1; li <= 7; ++li) {
            auto p = std::make_unique<world::tpal>();
            // Entry i carries the frame number i, and a frame's only pixel has its own number as
            // index. One drawn pixel therefore tells set, variant, shade, light and frame at once.
            for (int i = 0; i < 16; ++i) (*p)[std::size_t(i)] = grass_code(set, v, sh, li, i);
            pic::pp_grass[1][set][v][sh][li] = p.get();
            pals.push_back(std::move(p));
          }
      }
  }
  // The body runs before the vectors free their contents, so the global tables are emptied while
  // the pointers are still good.
  ~GrassPictures() {
    for (int set = 1; set <= 2; ++set)
      for (int v = 0; v < 3; ++v) {
        pic::pg_grass[1][set][v] = nullptr;
        for (int sh = 1; sh <= 7; ++sh)
          for (int li = 1; li <= 7; ++li) pic::pp_grass[1][set][v][sh][li] = nullptr;
      }
    world::defgrass = {};
    world::ngrasstypes = 0;
  }
};

// Sets up a small world with a 128 x 96 view and an initialised ground layer. Tests mix two
// coordinate systems: rectangle lists are in map coordinates, while pixels of ground_layer are
// relative to the view's corner.
class Ground : public ::testing::Test {
 protected:
  Ground() : dir_("zarn_ground_") {
    foundation::PakInit();
    foundation::GamePak_Dir = std::make_unique<foundation::TPak>("GamePak", "mods\\M", "");
    foundation::UseMod = true;
    foundation::ModDir = "M";
    // Saved before it is overwritten, so that the destructor can put the process-wide setting back
    // for later tests.
    saved565_ = foundation::PixForm565;
    foundation::PixForm565 = true;
    pic::upalreg_init();
    pic::drawdat_start();
    pic::rectman_startup();
    fog_trans_table_gen();
    world::mvr = {};
    // The view does not start at 0 on purpose: map x 40 is layer x 12, so code that forgets to
    // subtract the view's corner shows up in the pixel checks.
    world::mvr.x = 28;
    world::mvr.y = 0;
    world::mvr.idx = 128;
    world::mvr.idy = 96;
    // The map from w_ already exists here, since members are built before the constructor's body.
    // The destructor undoes these steps in reverse, closing the map before the ground itself.
    ground_init();
    ground_initbefore();
    ground_initmap();
  }
  ~Ground() override {
    ground_closemap();
    ground_close();
    pic::rectman_startup();
    pic::upalreg_init();
    world::mvr = {};
    // Reset here and not in the tests, because a failed ASSERT leaves a test early and would
    // otherwise carry grass kind or snow into the next one.
    pic::druhtravy = 0;
    snih_enabled = false;
    foundation::GamePak_Dir.reset();
    foundation::UseMod = false;
    foundation::ModDir.clear();
    foundation::PixForm565 = saved565_;
  }
  static std::uint16_t px(pic::player l, std::int32_t x, std::int32_t y) { return l->line(y)[x]; }
  static std::uint16_t zx(pic::player l, std::int32_t x, std::int32_t y) { return l->zline(y)[x]; }
  // A node well inside the map and the view, and its point in the layer.
  static void inner_node(std::int32_t& nx, std::int32_t& ny, std::int32_t& lx, std::int32_t& ly) {
    // Returns the node's indices in nx, ny and its pixel in the layer in lx, ly; add the corner of
    // world::mvr to get back to map coordinates.
    world::hex_to_node(4, 3, nx, ny);
    lx = pic::node_to_draw_x(nx, ny) - world::mvr.x;
    ly = pic::node_to_draw_y(nx, ny) - world::mvr.y;
  }
  std::vector<TRect> ground_rects() const {
    std::vector<TRect> out;
    // Slots below gr_count may be invalid and are skipped. The order of the list is kept, so
    // comparisons with the result are exact in both order and number.
    for (std::int32_t i = 0; i < pic::u_rectman::gr_count; ++i)
      if (pic::u_rectman::gr_list[std::size_t(i)].valid) out.push_back(pic::u_rectman::gr_list[std::size_t(i)].r);
    return out;
  }

  // Declared before the world, so the directory is made first and removed last.
  zarn_testing::ScopedGameDir dir_;
  zarn_testing::TestWorld w_{{.width = 10, .height = 8, .seed = 4, .movement = false, .running = false}};
  bool saved565_ = true;
};

TEST_F(Ground, GrassChangeMarksTheNodesSurroundingsInTheView) {
  std::int32_t nx = 0, ny = 0, lx = 0, ly = 0;
  inner_node(nx, ny, lx, ly);
  const std::int32_t x = lx + world::mvr.x, y = ly + world::mvr.y;
  ground_grass_change(nx, ny);
  // The marked area is 30 x 40 pixels around the node and reaches further up than down: 30 above,
  // 10 below.
  EXPECT_EQ(ground_rects(), (std::vector<TRect>{{x - 15, y - 30, x + 15, y + 10}}));

  // A node far right of the view marks nothing; a node off the map fails.
  pic::rectman_startup();
  world::hex_to_node(9, 0, nx, ny);
  // Guards the test's premise: the left edge of the node's rectangle must lie beyond the view's
  // right edge, 28 + 128 = 156, or an empty list would prove nothing.
  ASSERT_GT(pic::node_to_draw_x(nx, ny) - 15, world::mvr.x + world::mvr.idx);
  ground_grass_change(nx, ny);
  EXPECT_TRUE(ground_rects().empty());
  EXPECT_THROW(ground_grass_change(-1, -1), foundation::Exception);
}

TEST_F(Ground, GrassOfANodeByHeightTramplingKindAndSnow) {
  GrassPictures grass;
  std::int32_t nx = 0, ny = 0, lx = 0, ly = 0;
  inner_node(nx, ny, lx, ly);
  struct Case {
    std::uint8_t ftrava1, ftrava2;
    std::int8_t odstin, svetlost;
    std::int32_t druh;
    bool snow;
    std::uint16_t want;  // 0: nothing drawn
  };
  // The low four bits of ftrava1 are the height, the high four the kind, and the top two bits of
  // ftrava2 the trampling state. Shade and light are 4 plus odstin and svetlost, with one light
  // less in states 0 and 1. Height 12 in state 0 thus gives light 4 + 0 - 1 = 3. A druhtravy of 0
  // leaves the node's own kind in force; 2 picks variant 2 - 1 = 1.
  const Case cases[] = {
      {0x50, 0xC0, 0, 0, 0, false, 0},                                // height 0: no grass of kind 5
      {0x03, 0xC0, 0, 0, 0, false, grass_code(1, 0, 4, 4, 3)},        // state 3: row 0
      {0x0C, 0x00, 0, 0, 0, false, grass_code(2, 0, 4, 3, 8)},        // state 0: row 3, one light darker
      {0x0A, 0x40, 0, 0, 0, false, grass_code(2, 0, 4, 3, 9)},        // state 1: row 2, darker
      {0x0A, 0x80, 0, 0, 0, false, grass_code(2, 0, 4, 4, 9)},        // state 2: row 1
      {0x25, 0xC0, 0, 0, 0, false, grass_code(1, 2, 4, 4, 5)},        // kind 2: variant 3 - 1
      {0x45, 0xC0, 0, 0, 0, false, grass_code(1, 1, 4, 4, 5)},        // kind 4: variant (5 - 1) mod 3
      {0x25, 0xC0, 0, 0, 0, true, grass_code(1, 0, 4, 4, 5)},         // snow: the first variant
      {0x05, 0xC0, 0, 0, 2, false, grass_code(1, 1, 4, 4, 5)},        // druhtravy overrides the kind
      {0x05, 0xC0, -3, 3, 0, false, grass_code(1, 0, 1, 7, 5)},       // shade and light at their ends
      {0x05, 0x00, 3, -3, 0, false, grass_code(2, 0, 7, 1, 5)},       // darker light kept at 1
  };
  for (const Case& c : cases) {
    // A copy, so the cases don't build on each other and the map's node keeps its values.
    world::tnode n = world::nodes[ny][nx];
    n.ftrava1 = c.ftrava1;
    n.ftrava2 = c.ftrava2;
    n.odstin = c.odstin;
    n.svetlost = c.svetlost;
    n.fobjektek = 2;
    pic::druhtravy = c.druh;
    snih_enabled = c.snow;
    // Cleared for each case, so a pixel left by the previous one cannot pass for this one's
    // result, and a case that draws nothing reads 0.
    pic::clear_layer(ground_layer, 0);
    pic::clear_layer_zbuffer(ground_layer, 32);
    draw_trava(n, lx, ly, {0, 0, 128, 96});
    EXPECT_EQ(px(ground_layer, lx, ly), c.want) << int(c.ftrava1) << " " << int(c.ftrava2);
    if (c.want != 0) {
      // The cleared depth of 32 plus the height 1 stored in the one-pixel frame.
      EXPECT_EQ(zx(ground_layer, lx, ly), 33);
    }
  }
  // Outside the clip nothing is drawn.
  world::tnode n = world::nodes[ny][nx];
  n.ftrava1 = 5;
  n.ftrava2 = 0xC0;
  pic::druhtravy = 0;
  snih_enabled = false;
  pic::clear_layer(ground_layer, 0);
  // The right and bottom edges of a clip are exclusive: this one ends at (lx, ly), so the node's
  // pixel is the first one outside it.
  draw_trava(n, lx, ly, {0, 0, lx, ly});
  EXPECT_EQ(px(ground_layer, lx, ly), 0);
}

TEST_F(Ground, WithoutSectionsOrOverviewTheGroundIsBlackWithGrass) {
  GrassPictures grass;
  std::int32_t nx = 0, ny = 0, lx = 0, ly = 0;
  inner_node(nx, ny, lx, ly);
  world::nodes[ny][nx].ftrava1 = 3;
  world::nodes[ny][nx].ftrava2 = 0xC0;
  world::nodes[ny][nx].fobjektek = 2;
  world::nodes[ny][nx].odstin = 0;
  world::nodes[ny][nx].svetlost = 0;
  // Colour and depth start at values the painting never leaves behind, so the loop below also
  // proves that every pixel of the view was written.
  pic::clear_layer(ground_layer, 0x1234);
  pic::clear_layer_zbuffer(ground_layer, 7);
  ground_repaint();
  ground_prepare();
  for (std::int32_t y = 0; y < 96; ++y)
    for (std::int32_t x = 0; x < 128; ++x) {
      const bool g = x == lx && y == ly;
      // Bare ground has colour 0 and depth 32; the single grass pixel of height 3 lies one above
      // it, at 33.
      ASSERT_EQ(px(ground_layer, x, y), g ? grass_code(1, 0, 4, 4, 3) : 0) << x << "," << y;
      ASSERT_EQ(zx(ground_layer, x, y), g ? 33 : 32) << x << "," << y;
    }
  // The painted rectangle went to the object layer.
  TRect r;
  ASSERT_TRUE(pic::rectman_getobj(r));
  EXPECT_EQ(r, world::mvr2rect());
  // Painting uses up the queued ground rectangles, so a second ground_prepare would find none of
  // them.
  EXPECT_FALSE(pic::rectman_anygroundrect());
}

TEST_F(Ground, MissingSectionFileIsLoggedAndTheMapDrawsWithout) {
  foundation::PDebugInit({});
  foundation::UseLogsInFinal = true;
  // The log is read while it is still open, before PDebugDone, so its text has to reach the disk
  // at once.
  foundation::ForceFlush = true;
  // The fixture has already been through these steps; they are repeated so that the failed load
  // falls between ground_initbefore and ground_initmap.
  ground_initbefore();
  ground_gbi_load("groundbi\\missing.gbi");
  ground_initmap();
  EXPECT_TRUE(ground_need_render());
  ground_repaint();
  EXPECT_NO_THROW(ground_prepare());
  EXPECT_EQ(px(ground_layer, 5, 5), 0);
  foundation::ForceFlush = false;
  foundation::UseLogsInFinal = false;
  const std::string log = zarn_testing::read_file(dir_.path() / "debug" /
                                                  ("LOG_" + foundation::ComputerName() + "_grerror.txt"));
  EXPECT_NE(log.find("groundbi\\missing.gbi not loaded"), std::string::npos) << log;
  foundation::PDebugDone();
}

// 8 x 8 sections of type 1, section i filled with palette index i + 1.
void load_plain_sections() {
  pic::TGbiFile g;
  g.version = 1;
  g.dx = 8;
  g.dy = 8;
  // Section i comes out in colour (i + 1) * 3, from 3 to 192. None of these equals 0x1234, the
  // value with which the tests mark untouched pixels.
  for (int i = 0; i < 256; ++i) g.palette[std::size_t(i)] = std::uint16_t(i * 3);
  for (int i = 0; i < 64; ++i) {
    pic::TGbiSection s;
    s.mode = 1;
    s.data.assign(std::size_t(pic::grsec_block_size(1)), std::uint8_t(i + 1));
    g.sections.push_back(s);
  }
  // A failure here leaves only this helper, not the calling test, which then goes on without
  // sections.
  ASSERT_TRUE(pic::grsec_load_from(pic::write_gbi(g), "a"));
}

TEST_F(Ground, SectionsPaintEvenDirtyRectanglesOnly) {
  load_plain_sections();
  ground_initbefore();
  // Has to be set before ground_initmap; with the sections in place the map then needs no
  // rendering, unlike in the test of the missing file.
  grsec_try_to_load = true;
  ground_initmap();
  ASSERT_FALSE(ground_need_render());
  pic::clear_layer(ground_layer, 0x1234);
  // An odd rectangle is widened to even sides: (31, 11)..(37, 15) paints
  // (30, 10)..(38, 16) in map coordinates, view (2, 10)..(10, 16).
  pic::rectman_addground({31, 11, 37, 15});
  ground_prepare();
  // The scan runs two pixels past the painted area on each side, so painting too much is caught as
  // well as too little.
  for (std::int32_t y = 8; y < 18; ++y)
    for (std::int32_t x = 0; x < 12; ++x) {
      const bool in = x >= 2 && x < 10 && y >= 10 && y < 16;
      EXPECT_EQ(px(ground_layer, x, y) != 0x1234, in) << x << "," << y;
    }
  TRect r;
  ASSERT_TRUE(pic::rectman_getobj(r));
  EXPECT_EQ(r, (TRect{30, 10, 38, 16}));
}

TEST_F(Ground, AnimatedPieceShowsTheFrameOfTheTickEveryFrame) {
  load_plain_sections();
  grsec_try_to_load = true;
  ground_initmap();
  auto* a = new pic::tanimground;
  // The piece covers map x 40..43 and y 20..21. Each frame is one flat colour, 0x1000 plus its
  // number, so a pixel names the frame that was shown.
  a->frames = 3;
  a->base_x = 40;
  a->base_y = 20;
  a->base_dx = 4;
  a->base_dy = 2;
  for (std::int32_t f = 0; f < 3; ++f) {
    a->items[std::size_t(f)].src_image = pic::create_layer(4, 2, "frame");
    pic::clear_layer(a->items[std::size_t(f)].src_image, std::uint16_t(0x1000 + f));
  }
  pic::animground[2] = a;
  const std::int32_t saved = simulation::tick;
  simulation::tick = 15;  // (15 div 7) mod 3 = 2
  pic::clear_layer(ground_layer, 0x1234);
  ground_prepare();
  EXPECT_EQ(a->frame, 2);
  EXPECT_EQ(px(ground_layer, 40 - 28, 20), 0x1002);
  EXPECT_EQ(px(ground_layer, 43 - 28, 21), 0x1002);
  // Map x 44 is the first column right of the piece and must keep the marker.
  EXPECT_EQ(px(ground_layer, 44 - 28, 21), 0x1234);
  TRect r;
  ASSERT_TRUE(pic::rectman_getobj(r));
  EXPECT_EQ(r, (TRect{40, 20, 44, 22}));
  // Switched off in the options, the piece stays as it was.
  pic::EngineOptions.GroundAnimations = false;
  // With animations on, tick 21 would show frame (21 div 7) mod 3 = 0, so a pixel still at 0x1002
  // shows that the option stopped the drawing. No rectangle goes to the object layer either.
  simulation::tick = 21;
  ground_prepare();
  EXPECT_EQ(px(ground_layer, 40 - 28, 20), 0x1002);
  EXPECT_FALSE(pic::rectman_getobj(r));
  pic::EngineOptions.GroundAnimations = true;
  simulation::tick = saved;
}

TEST_F(Ground, CopyWithFogPlainFoggedBlackAndMasked) {
  pic::player dest = pic::create_zlayer(128, 96, "final");
  for (std::int32_t y = 0; y < 96; ++y)
    for (std::int32_t x = 0; x < 128; ++x) {
      // Each pixel gets a colour of its own, from 0x8410 up to 46095, which still fits 16 bits and
      // never equals black or the marker 0x5555. A copy shifted by a pixel is therefore noticed.
      ground_layer->line(y)[x] = std::uint16_t(0x8410 + x + 128 * y);
      ground_layer->zline(y)[x] = std::uint16_t(100 + x);
    }
  const TRect r = {10, 10, 14, 12};
  // One class per pixel of r, row by row with a stride of its width 4: (12, 10) reads byte 2 and
  // turns black, (10, 11) reads byte 4 and does too.
  const std::uint8_t mask[8] = {0, 1, 2, 0, 2, 1, 0, 0};
  // A single bit 1, 2 or 4 stands for a uniform piece, whose result must not depend on the mask
  // passed along; 3 is a mix and takes the class from the mask.
  for (std::uint8_t bits : {1, 2, 4, 3}) {
    pic::clear_layer(dest, 0x5555);
    pic::clear_layer_zbuffer(dest, 0);
    ground_copy_piece(r, bits, dest, mask);
    for (std::int32_t y = 9; y < 13; ++y)
      for (std::int32_t x = 9; x < 15; ++x) {
        const bool in = pic::is_point_in_rect(x, y, r);
        const std::uint16_t g = px(ground_layer, x, y);
        std::uint16_t want = 0x5555;
        if (in) {
          const std::uint8_t m = mask[(y - 10) * 4 + (x - 10)];
          const std::uint8_t cls = bits == 1 ? 0 : bits == 2 ? 1 : bits == 4 ? 2 : m;
          want = cls == 0 ? g : cls == 1 ? pic::fog_trans_table[g] : 0;
        }
        ASSERT_EQ(px(dest, x, y), want) << int(bits) << " " << x << "," << y;
        // Depth is copied for every class, including pixels painted black.
        ASSERT_EQ(zx(dest, x, y), in ? zx(ground_layer, x, y) : 0) << int(bits) << " " << x << "," << y;
      }
  }
  pic::kill_layer(dest);
}

TEST_F(Ground, OverviewPictureFromTheTerrainRedrawnOnEachImageModeCall) {
  world::defgrounds.grounds[1].dummy_color = 0x0000FF;    // red
  world::defgrounds.grounds[2].dummy_color = 0x7F3300;    // blue 127, green 51
  for (std::int32_t x = world::map->hminx[3]; x <= world::map->hmaxx[3]; ++x) world::hexes[3][x].teren = 2;
  ground_set_image_mode(true);
  ASSERT_NE(image256, nullptr);
  EXPECT_TRUE(ground_image_mode);
  EXPECT_TRUE(ground_layer_dummy_bitmap);
  // Each terrain has 16 steps, starting at 16 * (terrain - 1). Step s is the colour times s / 10,
  // rounded down and capped at 255: step 5 of red is 127, step 15 stays 255, and step 15 of blue
  // 127 is 190. The reference belongs to the first picture, so the palette is looked up anew after
  // the second call.
  const world::tpal& pal = *image256->pal;
  EXPECT_EQ(pal[0], 0);
  EXPECT_EQ(pal[10], foundation::rgb_to_hicolor(255, 0, 0));
  EXPECT_EQ(pal[15], foundation::rgb_to_hicolor(255, 0, 0));
  EXPECT_EQ(pal[5], foundation::rgb_to_hicolor(127, 0, 0));
  EXPECT_EQ(pal[16 + 10], foundation::rgb_to_hicolor(0, 51, 127));
  EXPECT_EQ(pal[16 + 15], foundation::rgb_to_hicolor(0, 76, 190));

  // Light 0 plus noise within +-6 gives steps 7..9 of the hex's terrain.
  auto index_at_hex = [&](std::int32_t hx, std::int32_t hy) {
    std::int32_t px0 = 0, py0 = 0;
    world::hex_coordinates(hx, hy, px0, py0);
    const TRect& m = world::map->maprect;
    return image256->surface[std::size_t(py0 - m.Top) * std::size_t(image256->pitch) + std::size_t(px0 - m.Left)];
  };
  const std::uint8_t a = index_at_hex(4, 2), b = index_at_hex(4, 3);
  EXPECT_GE(a, 7);
  EXPECT_LE(a, 9);
  EXPECT_GE(b, 16 + 7);
  EXPECT_LE(b, 16 + 9);

  // A second call paints a newly dithered picture and repaints the view.
  const std::vector<std::uint8_t> first(image256->surface,
                                        image256->surface + std::size_t(image256->pitch) * std::size_t(image256->dy));
  // Empties the queue, so the one rectangle found below can only come from the second call.
  pic::rectman_startup();
  ground_set_image_mode(true);
  const std::vector<std::uint8_t> second(image256->surface,
                                         image256->surface + std::size_t(image256->pitch) * std::size_t(image256->dy));
  EXPECT_NE(first, second);
  EXPECT_EQ(ground_rects(), (std::vector<TRect>{world::mvr2rect()}));

  // The fallback pastes it into the view: the ground is no longer black.
  ground_prepare();
  std::int32_t hx = 0, hy = 0;
  world::hex_coordinates(4, 3, hx, hy);
  EXPECT_EQ(px(ground_layer, hx - world::mvr.x, hy - world::mvr.y), (*image256->pal)[index_at_hex(4, 3)])
      << "the second call made a new picture with its own palette";
  world::defgrounds = {};
}

}  // namespace
}  // namespace drawing
