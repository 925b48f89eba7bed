// Golden frames of the object layer: trees, crates, corpses and battle flags
// over the fogged ground of a generated map (a checker of the test's own in
// the ground layer), in visible, seen-before and unexplored thirds; then one
// crate moved and repainted, and scrolled views against fresh draws.
//
//   ZARN_UPDATE_GOLDEN=1 build/debug/tests/drawing_tests --gtest_filter=ObjLayerGolden*
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing/objdraw_seam.h"
#include "drawing/tests/objdraw_fixture.h"
#include "drawing/tests/thirds_scene.h"
#include "drawing/u_draw_tables.h"
#include "drawing/u_ground.h"
#include "drawing/u_objdraw2.h"
#include "drawing/u_objlayer.h"
#include "drawing/u_sectors.h"
#include "foundation/global.h"
#include "foundation/ucolutils.h"
#include "pictures/regpic.h"
#include "pictures/u_animlist.h"
#include "pictures/u_drawutils.h"
#include "pictures/u_rectman.h"
#include "pictures/ugr.h"
#include "pictures/upalreg.h"
#include "testing/golden_image.h"
#include "testing/scenario.h"
#include "testing/test_world.h"
#include "world/ucorpses.h"
#include "world/udatstr_globals.h"
#include "world/uenv.h"
#include "world/ugameinit.h"
#include "world/ugameinit_env.h"

namespace drawing {
namespace {

namespace pic = pictures;
using namespace objdraw_testing;
using pictures::TRegPic;

using thirds_scene::kH;
using thirds_scene::kW;

// A palette of one hue: entry i is (r, g, b) scaled by i / 255, its fog
// half as the fog table makes it.
pic::tpal hue(std::int32_t r, std::int32_t g, std::int32_t b) {
  pic::tpal p{};
  for (int i = 0; i < 256; ++i) {
    const std::uint16_t c = foundation::rgb_to_hicolor(r * i / 255, g * i / 255, b * i / 255);
    p[std::size_t(i)] = c;
    p[std::size_t(256 + i)] = pic::fog_trans_table[c];
  }
  return p;
}

// The hex of row hy whose drawing point lies nearest view column vx.
std::int32_t column_at(std::int32_t vx, std::int32_t hy) { return (vx + world::mvr.x + 14 * hy + 14) / 28; }

class ObjLayerGolden : public ::testing::Test {
 protected:
  ObjLayerGolden() {
    saved565_ = foundation::PixForm565;
    thirds_scene::prepare();
    world::ktery_fog = 1;
    world::ktery_hrac = 1;
    paint_ground_pattern();
    pic::animlist_init(kW, kH);
    objdraw_init();
    pic::rectman_startup();
    pic::rectman_addobj(world::mvr2rect());
    make_objects();
  }
  ~ObjLayerGolden() override {
    for (world::tprekazka*& o : trees_) {
      obj_draw_prekazka_chcipla(*o);
      delete o;
    }
    world::nprekazek = 0;
    for (std::int32_t i = 1; i <= world::nbflags; ++i) obj_draw_bflag_chcipla(world::bflags[i]);
    world::nbflags = 0;
    for (auto& c : corpses_) obj_draw_mrtvola_chcipla(*c);
    for (auto& c : crates_) obj_draw_jednotka_opustila_mapu(c.get());
    for (auto* n : crate_links_) delete n;
    for (auto* n : corpse_links_) delete n;
    world::seznam_beden = nullptr;
    world::seznam_mrtvol = nullptr;
    pic::pg_prostredi[3] = pic::pg_prostredi_stin[3] = nullptr;
    pic::pp_prostredi[3] = nullptr;
    world::defenviroments.enviroments[3] = {};
    pic::pg_bed[1] = nullptr;
    pic::pp_bed[1] = nullptr;
    pic::pg_smrti[1][1][1] = nullptr;
    pic::pg_krev[1] = nullptr;
    pic::pp_krev[1] = nullptr;
    pic::pg_bud_flag = pic::pg_bud_flag_tyc = nullptr;
    pic::pp_bud_flag_tyc = nullptr;
    objdraw_close();
    thirds_scene::finish(saved565_);
  }

  // The ground under the objects: a checker of two greens of the test's
  // own, so that the frames follow the object drawing and the fog, not the
  // painting of the terrain.
  static void paint_ground_pattern() {
    const std::uint16_t a = foundation::rgb_to_hicolor(70, 120, 60), b = foundation::rgb_to_hicolor(90, 140, 70);
    for (std::int32_t y = 0; y < ground_layer->dy; ++y)
      for (std::int32_t x = 0; x < ground_layer->dx; ++x) ground_layer->line(y)[x] = ((x / 8 + y / 8) & 1) ? a : b;
  }

  // In each third, from the top: a tree, a crate, a corpse and a flag of
  // another side; in the seen third also a flag of the player's side.
  void make_objects() {
    green_ = hue(40, 200, 60);
    brown_ = hue(200, 140, 60);
    skin_ = hue(230, 190, 160);
    red_ = hue(220, 20, 20);
    grey_ = hue(200, 200, 200);
    blue_ = hue(60, 90, 255);
    yellow_ = hue(250, 230, 40);
    tree_ = make_set('Z', 1, 10, 34, 120);
    tree_shadow_ = make_set('S', 1, 18, 6);
    pic::pg_prostredi[3] = tree_.get();
    pic::pg_prostredi_stin[3] = tree_shadow_.get();
    pic::pp_prostredi[3] = &green_;
    world::tdefenviroment& def = world::defenviroments.enviroments[3];
    def.envtype = world::envtype_single_tree;
    def.anim_count = 1;
    bed_ = make_set('Z', 30, 10, 8, 150);
    pic::pg_bed[1] = bed_.get();
    pic::pp_bed[1] = &brown_;
    death_ = make_set('Z', 72, 14, 5, 160);
    pic::pg_smrti[1][1][1] = death_.get();
    blood_ = make_set('Z', 13, 8, 3, 200);
    pic::pg_krev[1] = blood_.get();
    pic::pp_krev[1] = &red_;
    cloth_ = make_set('Z', 3, 10, 6, 220);
    pole_ = make_set('Z', 1, 2, 26, 90);
    pic::pg_bud_flag = cloth_.get();
    pic::pg_bud_flag_tyc = pole_.get();
    pic::pp_bud_flag_tyc = &grey_;

    for (std::int32_t third = 0; third < 3; ++third) {
      const std::int32_t vx = 12 + 85 * third;
      auto* o = new world::tprekazka;
      o->ys = 4;
      o->xs = column_at(vx + 10, o->ys);
      o->sada = 3;
      o->cislo_v_sade = 1;
      o->draw_rp = new TRegPic("prekazka(tree)");
      o->draw_old_rp = new TRegPic("prekazka(tree)");
      trees_.push_back(o);
      world::prekazky[third + 1] = o;
      world::nprekazek = third + 1;

      auto crate = std::make_unique<world::TKQUnit>();
      crate->ys = 5;
      crate->xs = column_at(vx + 50, crate->ys);
      crate->CrateType = 1;
      crate->stav1 = 2;
      crate->smer = std::uint8_t(third);
      crate_links_.push_back(new world::tjednabedna{crate.get(), world::seznam_beden});
      world::seznam_beden = crate_links_.back();
      crates_.push_back(std::move(crate));

      auto corpse = std::make_unique<world::tmrtvola>();
      corpse->hex_y = 7;
      corpse->hex_x = column_at(vx, corpse->hex_y);
      pic::hex_coordinates(corpse->hex_x, corpse->hex_y, corpse->smrtx, corpse->smrty);
      corpse->krevx = corpse->smrtx + 6;
      corpse->krevy = corpse->smrty + 2;
      corpse->narod = corpse->povolani = corpse->pohlavi = 1;
      corpse->smer = 1;
      corpse->stari = 500;
      corpse->litru_krve = 12;
      corpse->druh_krve = 1;
      corpse->pal = &skin_;
      corpse->draw_rp = new TRegPic(" mrtvola");
      corpse->draw_old_rp = new TRegPic(" mrtvola");
      corpse_links_.push_back(new world::tmrtvoly{corpse.get(), world::seznam_mrtvol});
      world::seznam_mrtvol = corpse_links_.back();
      corpses_.push_back(std::move(corpse));

      add_flag(column_at(vx + 50, 10), 10, 2);
      if (third == 1) add_flag(column_at(vx + 20, 10), 10, world::ktery_hrac);
    }
  }
  void add_flag(std::int32_t x, std::int32_t y, std::int16_t side) {
    world::tBflag& f = world::bflags[++world::nbflags];
    f = {};
    f.x = x;
    f.y = y;
    f.side = side;
    f.height = 30;
    f.pal = side == world::ktery_hrac ? &blue_ : &yellow_;
    f.draw_rp = new TRegPic("battleflag");
    f.draw_old_rp = new TRegPic("battleflag");
  }

  void frame() {
    pic::rectman_newframe();
    objdraw_prepare();
  }
  std::string golden(const std::string& name) const {
    const pic::tlayer& l = *get_it_obj();
    return zarn_testing::match_golden(name, l.line(0), kW, kH, l.pitch / 2);
  }
  std::vector<std::uint16_t> pixels() const {
    const pic::tlayer& l = *get_it_obj();
    return std::vector<std::uint16_t>(l.line(0), l.line(0) + std::size_t(kH) * (l.pitch / 2));
  }

  zarn_testing::TestWorld w_{{.width = 18, .height = 16, .seed = 6, .movement = false, .running = false}};
  bool saved565_ = true;
  pic::tpal green_{}, brown_{}, skin_{}, red_{}, grey_{}, blue_{}, yellow_{};
  std::unique_ptr<pic::TPicSet> tree_, tree_shadow_, bed_, death_, blood_, cloth_, pole_;
  std::vector<world::tprekazka*> trees_;
  std::vector<std::unique_ptr<world::TKQUnit>> crates_;
  std::vector<std::unique_ptr<world::tmrtvola>> corpses_;
  std::vector<world::tjednabedna*> crate_links_;
  std::vector<world::tmrtvoly*> corpse_links_;
};

TEST_F(ObjLayerGolden, ObjectsInVisibleSeenAndUnexploredThirds) {
  frame();
  // Visible: every kind drawn.  Seen before: the tree through the fog
  // palette and the player's own flag; unexplored: the tree black.
  EXPECT_EQ(trees_[0]->draw_rp->fog, fog_visible);
  EXPECT_EQ(trees_[1]->draw_rp->fog, fog_remembered);
  EXPECT_EQ(trees_[2]->draw_rp->fog, fog_hidden);
  EXPECT_EQ(world::bflags[3].draw_rp->fog, fog_visible) << "the player's flag in the seen third";
  EXPECT_EQ(golden("objects_fog_thirds"), "");

  const auto first = pixels();
  frame();
  EXPECT_EQ(pic::rects, 0) << "an identical frame repaints nothing";
  EXPECT_EQ(pixels(), first);
}

TEST_F(ObjLayerGolden, MovedCrateRepaintedAsAWholeFrameDrawsIt) {
  frame();
  crates_[0]->xs -= 1;  // the visible third's crate
  crates_[1]->stav1 = 1;  // the seen third's crate: not drawn, so no change
  frame();
  EXPECT_GE(pic::rects, 1);
  EXPECT_LT(pic::redrawsize, kW * kH / 4) << "only the crate's area";
  const auto patched = pixels();
  EXPECT_EQ(golden("objects_crate_moved"), "");
  // The same scene drawn whole gives the same picture.
  pic::rectman_newframe();
  pic::rectman_addobj(world::mvr2rect());
  objdraw_prepare();
  EXPECT_EQ(pixels(), patched);
}

TEST_F(ObjLayerGolden, ScrolledViewEqualsAFreshDrawThere) {
  pic::rectman_addground(world::mvr2rect());  // the terrain's own ground again
  ground_prepare();
  frame();
  for (const auto& [dx, dy] : {std::pair{8, 0}, std::pair{-6, 4}, std::pair{0, -10}}) {
    world::mvr.x += dx;
    world::mvr.y += dy;
    pic::rectman_newframe();
    pic::rectman_scroll(-dx, -dy);
    ground_prepare();
    objdraw_prepare();
    const auto scrolled = pixels();
    pic::rectman_newframe();
    pic::rectman_addground(world::mvr2rect());
    ground_prepare();
    objdraw_prepare();
    EXPECT_EQ(scrolled, pixels()) << "after a scroll by " << dx << ", " << dy;
  }
}

}  // namespace
}  // namespace drawing
