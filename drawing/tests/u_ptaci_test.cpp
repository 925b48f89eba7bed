// Birds: arrival at the edges, activities, turns that end on their target,
// leaving and the count of birds in use, the pictures they show.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "drawing/u_ptaci.h"
#include "foundation/exception.h"
#include "foundation/urandom.h"

namespace drawing {
namespace {

class Birds : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::assertions_enabled = true;
    foundation::init_rand(21);
    ptaci_init();
    ptaci_set_rect({0, 0, 800, 600});
  }
  void TearDown() override { ptaci_close(); }
};

TEST_F(Birds, TablesFollowTheHeadingAndTheViewsForeshortening) {
  EXPECT_EQ(siny[0], 500);
  EXPECT_EQ(siny[60], 1000);
  EXPECT_EQ(siny[240], -1000);
  EXPECT_EQ(cosiny[0], 649);  // 1000 x 0.749 x cos 30°
  EXPECT_EQ(cosiny[60], 0);
  EXPECT_EQ(cosiny[150], -749);
}

// Each edge puts the bird on it, heading into the area, at 100..200 pixels
// up and a speed of 2000..3499.
TEST_F(Birds, ArrivalsComeInFromTheEdges) {
  std::set<std::int32_t> headings;
  for (int i = 0; i < 200; ++i) {
    prilet_s_orlem(1);
    const torel& o = orli[1];
    headings.insert(o.smer);
    const std::int32_t x = o.x / 1000, y = o.y / 1000;
    switch (o.smer) {
      case 0: case 300: EXPECT_EQ(y, 600); EXPECT_EQ(o.smer == 0, x < 400); break;
      case 120: case 180: EXPECT_EQ(y, 0); EXPECT_EQ(o.smer == 120, x < 400); break;
      case 60: EXPECT_EQ(x, 0); break;
      case 240: EXPECT_EQ(x, 800); break;
      default: ADD_FAILURE() << "heading " << o.smer;
    }
    if (o.smer % 180 == 60) {
      EXPECT_GE(y, 75);
      EXPECT_LT(y, 75 + 450);
    } else {
      EXPECT_GE(x, 100);
      EXPECT_LT(x, 100 + 600);
    }
    EXPECT_GE(o.vyska, 100000);
    EXPECT_LE(o.vyska, 200000);
    EXPECT_GE(o.rychlost, 2000);
    EXPECT_LT(o.rychlost, 3500);
    EXPECT_EQ(o.cinnost, orel_prilet);
    EXPECT_EQ(o.typ, 2) << "no picture set loaded: the small table";
  }
  EXPECT_EQ(headings.size(), 6u);
  ptaci_set_param(3, 100);
  prilet_s_orlem(1);
  EXPECT_EQ(orli[1].sada, 2);
  ptaci_set_param(3, 0);
  prilet_s_orlem(1);
  EXPECT_EQ(orli[1].sada, 1);
}

// Turns of every rate and length end on their target; a low bird only flaps.
TEST_F(Birds, TurnsEndOnTheirTargetAndLowBirdsFlap) {
  for (std::int32_t rate : {-4, -3, -2, 2, 3, 4})
    for (std::int32_t k = 1; k <= 6; ++k) {
      torel& o = orli[1];
      o = torel{};
      o.typ = 1;
      o.x = 400000, o.y = 300000, o.vyska = 150000, o.rychlost = 2500;
      o.smer = 100;
      o.cinnost = orel_toci;
      o.toceni = rate;
      o.cilsmer = (100 + (rate > 0 ? 60 * k : 360 - 60 * k)) % 360;
      ptaci_rect = {-100000, -100000, 100000, 100000};
      std::int32_t steps = 0;
      while (o.cinnost == orel_toci && steps < 1000) {
        zpracuj_orla(1);
        ++steps;
        if (o.cinnost == orel_toci) {
          EXPECT_EQ(orel_picture(o), o.smer / 10 + 1);
        }
      }
      EXPECT_EQ(o.cinnost, -orel_toci) << rate << " " << k;
      EXPECT_EQ(o.smer, o.cilsmer);
      EXPECT_EQ(steps, 60 * k / std::abs(rate));
    }
  for (int i = 0; i < 50; ++i) {
    torel& o = orli[1];
    o.cinnost = -orel_plachti;
    o.vyska = 100000;
    zpracuj_orla(1);
    EXPECT_EQ(o.cinnost, orel_mava);
    EXPECT_EQ(o.doba % 24, 23);
  }
}

TEST_F(Birds, PicturesByActivityAndSet) {
  struct Case {
    std::int32_t typ, cinnost, smer, faze, picture;
  } cases[] = {
      {1, orel_plachti, 130, 0, 2 * 24 + 37},  {1, -orel_plachti, 359, 0, 5 * 24 + 37},
      {1, orel_mava, 130, 5, 2 * 24 + 37 + 5}, {2, orel_mava, 130, 23, 2 * 6 + 37 + 5},
      {2, orel_plachti, 60, 0, 6 + 37},        {1, orel_toci, 355, 0, 36},
      {2, -orel_toci, 0, 0, 1},                {1, orel_prilet, 10, 0, 0},
      {1, orel_odletel, 10, 0, 0},
  };
  for (const Case& c : cases) {
    torel o;
    o.typ = c.typ, o.cinnost = c.cinnost, o.smer = c.smer, o.faze = std::uint8_t(c.faze);
    EXPECT_EQ(orel_picture(o), c.picture) << c.typ << " " << c.cinnost << " " << c.smer;
  }
}

// Birds that leave come back while they are wanted; with fewer wanted the
// count shrinks only from the top.
TEST_F(Birds, LeavingBirdsAndTheCountInUse) {
  ptaci_set_param(3, 50);
  ptaci_tick();
  ASSERT_EQ(akt_pocet_orlu, 3);
  orli[1].cinnost = orel_odletel;
  ptaci_tick();
  EXPECT_NE(orli[1].cinnost, orel_odletel) << "wanted: it arrives anew";

  ptaci_set_param(0, 50);
  orli[2].cinnost = orel_odletel;
  ptaci_tick();
  EXPECT_EQ(akt_pocet_orlu, 3);
  EXPECT_EQ(orli[2].cinnost, orel_odletel) << "not replaced";
  orli[3].cinnost = orel_odletel;
  ptaci_tick();
  EXPECT_EQ(akt_pocet_orlu, 2);
  ptaci_tick();
  EXPECT_EQ(akt_pocet_orlu, 1);
  EXPECT_NE(orli[1].cinnost, orel_odletel);

  // A bird that flies out of the widened area has left.
  orli[1].x = 900000;
  orli[1].smer = 60;
  orli[1].cinnost = orel_plachti;
  orli[1].doba = 10;
  ptaci_tick();
  EXPECT_EQ(orli[1].cinnost, orel_odletel);

  EXPECT_THROW(ptaci_set_param(51, 50), foundation::Exception);
  ptaci_clear();
  std::int32_t eagles = -1, probability = -1;
  ptaci_get_param(eagles, probability);
  EXPECT_EQ(eagles, 0);
  EXPECT_EQ(probability, 50);
  EXPECT_EQ(akt_pocet_orlu, 0);
}

}  // namespace
}  // namespace drawing
