// Golden frames of the game's own overlay and flash pictures: a workshop's
// placement preview where it fits (green, with its entrance, exit area and
// extension places), a three-part laboratory where it does not (red), the
// floating letters and two area markers, drawn through the overlay over a
// grey layer and put back afterwards; and riflemen firing, with their
// muzzle flashes, on the object layer.
//
//   ZARN_UPDATE_GOLDEN=1 build/debug/tests/content_tests --gtest_filter=OverlayGolden*
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/tests/built_game.h"
#include "drawing/u_objdraw2.h"
#include "drawing/u_objdraw_zbran.h"
#include "drawing/u_overlay.h"
#include "pictures/regpic.h"
#include "pictures/u_drawdat.h"
#include "pictures/u_layer.h"
#include "pictures/ugr.h"
#include "simulation/gameengine.h"
#include "simulation/unewcin_clovek.h"
#include "testing/golden_image.h"
#include "testing/test_world.h"
#include "world/uareasel.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ulookups.h"

namespace {

namespace pic = pictures;

constexpr std::uint16_t kGrey = 0x8410;

class OverlayGolden : public zarn_content_testing::BuiltPicturesTest {
 protected:
  void TearDown() override {
    pic::rumun_zobr = 0;
    pic::rumun_multi = false;
    pic::PassableExit = false;
    pic::CanBuildExtension = {};
    drawing::textik.clear();
    drawing::textik_del = 0;
    world::delete_areas();
    pic::DrawTick = 0;
    BuiltPicturesTest::TearDown();
  }

  static pic::player grey_layer(std::int32_t w, std::int32_t h) {
    pic::player layer = pic::create_zlayer(w, h, "overlay golden");
    for (std::int32_t y = 0; y < h; ++y)
      for (std::int32_t x = 0; x < w; ++x) pic::layer_getline(layer, y)[x] = kGrey;
    pic::clear_layer_zbuffer(layer, 0);
    return layer;
  }
  // An area of the rectangle of hexes x0..x1 by y0..y1 in display slot `slot`.
  static void area(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint8_t slot) {
    world::tselection* sel = world::create_selection(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    std::fill(sel->data.begin(), sel->data.end(), std::uint8_t(1));
    const std::int32_t n = world::add_area("marked", sel);
    world::areas[n]->index_minimap = slot;
    world::update_area_rect(n);
  }

  zarn_testing::TestWorld w_{{.width = 16, .height = 12, .seed = 3, .movement = false, .running = false}};
};

TEST_F(OverlayGolden, PlacementPreviewsFloatingLettersAndAreaMarkers) {
  constexpr std::int32_t kW = 400, kH = 220;
  pic::player layer = grey_layer(kW, kH);
  world::mvr.idx = kW;
  world::mvr.idy = kH;
  simulation::tick = 6;
  area(12, 1, 14, 2, 2);  // the first symbol on every hex
  area(6, 9, 9, 11, 5);   // the third on the border only
  drawing::textik = "sLc";
  drawing::textik_x = 340;
  drawing::textik_y = 200;
  drawing::textik_del = 5;
  const std::int32_t workshop = world::find_building(2, 1), lab = world::find_building(6, 1);
  const std::int32_t side = world::find_building(9, 1);
  ASSERT_GT(workshop, 0);
  ASSERT_GT(lab, 0);
  drawing::anim_set_top_pass([&] {
    // A workshop facing 3 that fits, its exit free, one extension place free.
    pic::rumun_zobr = 1;
    pic::rumun_hx = 5, pic::rumun_hy = 3, pic::rumun_smer = 3, pic::rumun_druh = workshop;
    pic::rumun_multi = false;
    pic::PassableExit = true;
    pic::CanBuildExtension[0] = {7, 3, true};
    pic::CanBuildExtension[1] = {7, 4, false};
    drawing::animbuild_draw();
    // A laboratory with both side parts (as the selection places them for
    // direction 1) that does not fit.
    pic::rumun_zobr = 2;
    pic::rumun_hx = 11, pic::rumun_hy = 6, pic::rumun_smer = 1, pic::rumun_druh = lab;
    pic::rumun_multi = true;
    pic::rumun_hx1 = 12, pic::rumun_hy1 = 8, pic::rumun_smer1 = 4, pic::rumun_druh1 = side;
    pic::rumun_hx2 = 9, pic::rumun_hy2 = 5, pic::rumun_smer2 = 1, pic::rumun_druh2 = side;
    pic::CanBuildExtension = {};
    drawing::animbuild_draw();
    pic::rumun_zobr = 0;
  });
  drawing::anim_prepare(layer);
  // Every kind drawn has its own placement set, not the plain building.
  for (const std::int32_t kind : {workshop, lab, side}) {
    const drawing::TPlaceSet ps = drawing::place_set(kind);
    EXPECT_NE(ps.set, pic::pg_bud) << kind;
    EXPECT_EQ(ps.set->GetPics_count(), 6) << kind;
  }
  EXPECT_EQ(zarn_testing::match_golden("overlay_previews_letters_areas", pic::layer_getline(layer, 0), kW, kH,
                                       layer->pitch / 2),
            "");
  drawing::anim_undo();
  for (std::int32_t y = 0; y < kH; ++y)
    ASSERT_EQ(std::vector<std::uint16_t>(pic::layer_getline(layer, y), pic::layer_getline(layer, y) + kW),
              std::vector<std::uint16_t>(kW, kGrey))
        << "row " << y;
  pic::kill_layer(layer);
}

TEST_F(OverlayGolden, RiflemenFiringShowTheirMuzzleFlashes) {
  constexpr std::int32_t kW = 200, kH = 80;
  pic::player layer = grey_layer(kW, kH);
  world::mvr.x = 20;
  world::mvr.y = 20;
  world::mvr.idx = kW;
  world::mvr.idy = kH;
  pic::DrawTick = 2;  // a frame that blinks the rifle's flash on
  const world::tdefattack& rifle = world::defhumans.classes[1].attack[1];
  ASSERT_GE(rifle.anim_file, 1);
  // Facing 2 and 5, each at the first shooting phase that shows a flash.
  struct Pose {
    std::int32_t xs;
    std::uint8_t smer;
  } const poses[] = {{5, 2}, {8, 5}};
  for (const Pose& p : poses) {
    world::TKQHuman h;
    h.narod = 1, h.povolani = 1, h.pohlavi = 1, h.chlavy = 1;
    h.xs = p.xs, h.ys = 4;
    h.smer = h.smerpoh = p.smer;
    h.activity = 0;
    h.faze = 1, h.nfazi = 4;
    h.AktivniUtok = 1;
    h.chce_strilet = true;
    h.zbran_smer = std::int8_t(6 * p.smer);
    h.faze_strelby = 0;
    for (std::int32_t phase = 1; phase < 40 && h.faze_strelby == 0; ++phase)
      if (drawing::vystrel_picture(rifle.anim_type, h.zbran_smer, phase, pic::DrawTick) > 0)
        h.faze_strelby = std::int8_t(phase);
    ASSERT_NE(h.faze_strelby, 0) << "a phase with a flash";
    pic::priprav_obrazky_cloveka(&h);
    h.telopal = pic::pp_lidi[1][1][1];
    h.hlavapal = pic::pp_hlavy[1][1];
    h.draw_rp = new pic::TRegPic(&h, "rifleman");
    h.draw_old_rp = new pic::TRegPic(&h, "rifleman");
    h.novacinnost = true;
    simulation::draw_cloveknewcin(h);
    drawing::prep_clovek_(h, drawing::fog_visible);
    bool flash = false;
    for (std::int32_t i = 0; i < h.draw_rp->pic_count(); ++i)
      flash = flash || h.draw_rp->item(i).picset == pic::pg_vystrely[rifle.anim_file];
    EXPECT_TRUE(flash) << "facing " << int(p.smer);
    drawing::draw_obj_(layer, *h.draw_rp);
    pic::FreeRegPic(h.draw_rp);
    pic::FreeRegPic(h.draw_old_rp);
  }
  EXPECT_EQ(zarn_testing::match_golden("riflemen_muzzle_flashes", pic::layer_getline(layer, 0), kW, kH,
                                       layer->pitch / 2),
            "");
  pic::kill_layer(layer);
}

}  // namespace
