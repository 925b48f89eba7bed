// Explosions: the definition for a blast type, the ground, style and crater
// by type, the sound, hiding in the fog, the picture steps and the full table.
#include "drawing/u_vybuch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "drawing/u_fleky.h"
#include "foundation/exception.h"
#include "foundation/pakhelpers.h"
#include "foundation/urandom.h"
#include "pictures/u_pic2.h"
#include "pictures/ugr.h"
#include "simulation/gameengine.h"
#include "testing/archives.h"
#include "testing/files.h"
#include "testing/test_world.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit_sounds.h"

namespace drawing {
namespace {

struct Played {
  std::string name;
  std::int32_t x, y;
  bool positional;
};
// Global because the sound hook is a plain function and has no object to write to. SetUp empties
// it for each test.
std::vector<Played> played;
void record_sound(const std::string& name, std::int32_t x, std::int32_t y, bool positional) {
  played.push_back({name, x, y, positional});
}

constexpr std::int32_t X = 12, Y = 10;

// Replaces the explosion definitions, the pictures of definition 1 and the sound output, so each
// result can be traced to values set here.
class Vybuchy : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_defs_ = world::defExplosion;
    saved_n_ = world::ndefExplosions;
    // Definition k may show blast kind k + 1 only; speed 1.
    world::ndefExplosions = 12;
    for (std::int32_t k = 1; k <= 12; ++k) {
      world::defExplosion[k] = {};
      world::defExplosion[k].speed = 1;
      // Kind 2 belongs to definition 1, kind 3 to definition 2 and so on. No definition has kind
      // 1, which gives the tests a case for the fallback.
      world::defExplosion[k].types[k + 1] = true;
    }
    // Definition 1 shows 12 pictures.
    saved_set_ = pictures::pg_explosions[1];
    set_ = std::make_unique<pictures::TPicSet>("explosion", "", 1);
    // Thirteen entries for twelve pictures, as entry 0 is not one of those shown.
    for (std::int32_t i = 0; i <= 12; ++i) set_->pics_list.push_back(std::make_unique<pictures::TPic>(set_.get(), 'A'));
    pictures::pg_explosions[1] = set_.get();
    vybuch_init();
    // The hook goes in after vybuch_init, and from here on a blast only leaves a record.
    vybuch_set_sound(record_sound);
    played.clear();
    visible(X, Y, true);
    world::druh_fogu = 0;
    // Picture steps depend on the global tick, so each test starts counting at 0.
    simulation::tick = 0;
  }
  void TearDown() override {
    vybuch_clear();
    vybuch_set_sound(nullptr);
    CloseVybuchy();
    // The table holds a raw pointer to set_, so the old one is put back before the fixture
    // destroys the set.
    pictures::pg_explosions[1] = saved_set_;
    world::defExplosion = saved_defs_;
    world::ndefExplosions = saved_n_;
    world::druh_fogu = 0;
  }
  // Fog 1 is a hex in sight, 2 one that was only seen before.
  static void visible(std::int32_t x, std::int32_t y, bool seen) { world::hexes[y][x].draw_fog = seen ? 1 : 2; }
  static std::int32_t running() {
    std::int32_t n = 0;
    // valid is a bool and adds 1 for each slot in use.
    for (const texp& e : exp) n += e.valid;
    return n;
  }
  zarn_testing::TestWorld w_{{.width = 30, .height = 24, .seed = 3, .movement = false, .running = false}};
  decltype(world::defExplosion) saved_defs_;
  std::unique_ptr<pictures::TPicSet> set_;
  pictures::TPicSet* saved_set_ = nullptr;
  std::int32_t saved_n_ = 0;
};

TEST_F(Vybuchy, GroundAndTypeChooseDefinitionAndStyle) {
  struct Case {
    std::int32_t type, ground, styl_in;
    std::int32_t sada, styl;
  };
  // styl_in often differs from styl to show who decides: a gun hit asks for 2 and gets 1, or 0 on
  // water, while type 8 keeps the caller's 2.
  const Case cases[] = {
      {2, 1, 2, 1, 1},  {2, 4, 2, 2, 0},  {2, 5, 1, 2, 0},  // gun hit: kind 2, on water kind 3 and flat
      {3, 1, 2, 3, 1},  {3, 4, 2, 4, 0},                    // mortar hit: kind 4, on water 5
      {1, 1, 2, 0, 2},  {4, 1, 0, 5, 0},                    // vehicle: kind 1 (none: 1), caller's style
      {5, 1, 1, 0, 0},  {8, 1, 2, 7, 2},  {9, 1, 1, 8, 0},  {10, 4, 1, 9, 1},
      {11, 1, 1, 10, 0}, {12, 1, 2, 11, 0}, {13, 1, 1, 12, 0},
      {7, 1, 1, kVevSada, 1},                                // veverovo: its own pictures
  };
  for (const Case& c : cases) {
    // Frees slot 0, where the checks below expect the new blast.
    vybuch_clear();
    world::hexes[Y][X].teren = std::uint8_t(c.ground);
    vybuch_generuj(X, Y, 6, false, 0, c.styl_in, c.type);
    ASSERT_EQ(running(), 1) << c.type;
    // Kind 1 has no definition here: definition 1 stands in.
    EXPECT_EQ(exp[0].sada, c.sada == 0 ? 1 : c.sada) << "type " << c.type << " ground " << c.ground;
    EXPECT_EQ(exp[0].styl, c.styl) << "type " << c.type << " ground " << c.ground;
  }
  world::hexes[Y][X].teren = 1;
}

TEST_F(Vybuchy, HitsLeaveTheirCraterExceptOnWater) {
  struct Case {
    std::int32_t type, ground;
    std::int32_t crater;  // patch kind, 0 none
  };
  // Only the hits of type 2 and 3 lose their crater on ground 4 or 5. Type 10 leaves its patch on
  // ground 4 as well.
  const Case cases[] = {{2, 1, 1}, {2, 4, 0}, {3, 1, 1}, {3, 5, 0}, {1, 1, 2}, {7, 1, 4},
                        {8, 1, 4}, {10, 4, 3}, {11, 1, 2}, {4, 1, 0}, {9, 1, 0}, {13, 1, 0}};
  for (const Case& c : cases) {
    // Removes the patch of the case before, so the loop below can only find this one.
    fleky_clear();
    world::hexes[Y][X].teren = std::uint8_t(c.ground);
    visible(X, Y, false);  // a hidden blast leaves its mark all the same
    vybuch_generuj(X, Y, 2, false, 0, 1, c.type);
    std::int32_t kind = 0;
    for (const tflek& f : fleky)
      if (f.valid) kind = f.typ;
    EXPECT_EQ(kind, c.crater) << "type " << c.type << " ground " << c.ground;
  }
  fleky_clear();
  world::hexes[Y][X].teren = 1;
}

TEST_F(Vybuchy, EveryDefinitionOfTheKindIsPickedAndNoneFallsBackToOne) {
  world::defExplosion[5].types[3] = true;  // kind 3: definitions 2 and 5
  std::vector<bool> seen(13, false);
  // Fixed seeds make the choice repeatable, and forty of them are enough for both definitions to
  // come up.
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    foundation::init_rand(seed);
    seen[std::size_t(priradsadu(3))] = true;
  }
  // Checks both sides: 2 and 5 must have been picked, and no other definition may have been.
  for (std::int32_t k = 1; k <= 12; ++k) EXPECT_EQ(seen[std::size_t(k)], k == 2 || k == 5) << k;
  EXPECT_EQ(priradsadu(1), 1);
  // Even with no definitions at all the answer is 1, not 0.
  world::ndefExplosions = 0;
  EXPECT_EQ(priradsadu(3), 1);
}

TEST_F(Vybuchy, SoundsOfTheTypeFolderWithAndWithoutPosition) {
  zarn_testing::TempGameFolder dir;
  for (const char* f : {"Effects/Explosions/Materialization/glow.wav", "Effects/Explosions/GunHit/a.wav",
                        "Effects/Explosions/GunHit/b.wav"}) {
    const std::filesystem::path p = dir.path() / "snd" / f;
    std::filesystem::create_directories(p.parent_path());
    // Four bytes are enough: the sounds are only listed here, and the recorder stands in for
    // playing them.
    zarn_testing::write_file(p, "RIFF");
  }
  // The pack is global. It is moved aside here and moved back at the end, before the folder under
  // the new pack goes away.
  std::unique_ptr<foundation::TPak> saved = std::move(foundation::SoundPak);
  foundation::SoundPak =
      std::make_unique<foundation::TPak>("SoundPak", foundation::PakGamePath((dir.path() / "snd").string()), "");
  // Run again because the lists made in SetUp do not know the new pack.
  InitVybuchy();
  EXPECT_EQ(vybuch_sounds(2).size(), 2u);
  EXPECT_TRUE(vybuch_sounds(1).empty());
  vybuch_generuj(X, Y, 6, false, 0, 0, 4);
  vybuch_generuj(X, Y, 6, false, 0, 1, 2);
  vybuch_generuj(X, Y, 6, false, 0, 1, 1);  // no sound in its folder
  // The third blast adds no record, as its type has no sounds to choose from.
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].name, "Materialization\\glow.wav");
  EXPECT_FALSE(played[0].positional);
  // One of the two sounds is drawn by chance, so either name is right.
  EXPECT_TRUE(played[1].name == "GunHit\\a.wav" || played[1].name == "GunHit\\b.wav") << played[1].name;
  EXPECT_TRUE(played[1].positional);
  std::int32_t px = 0, py = 0;
  world::hex_coordinates(X, Y, px, py);
  EXPECT_EQ(played[1].x, px);
  EXPECT_EQ(played[1].y, py);
  CloseVybuchy();
  foundation::SoundPak = std::move(saved);
}

TEST_F(Vybuchy, FoggedHexWithoutASeenUnitDropsThePicture) {
  visible(X, Y, false);
  vybuch_generuj(X, Y, 6, false, 0, 1, 2);
  // The counts below build on each other, since no blast is cleared in between: 0, then 1, 2 and
  // 3.
  EXPECT_EQ(running(), 0);
  vybuch_generuj(X, Y, 6, true, 0, 1, 2);  // forced
  EXPECT_EQ(running(), 1);
  world::druh_fogu = 2;  // everything shown
  vybuch_generuj(X, Y, 6, false, 0, 1, 2);
  EXPECT_EQ(running(), 2);
  world::druh_fogu = 0;
  visible(X, Y, true);
  vybuch_generuj(X, Y, 6, false, 0, 1, 2);
  EXPECT_EQ(running(), 3);
}

TEST_F(Vybuchy, PicturesAdvanceOnTheSlotsThirdTickAndEnd) {
  vybuch_generuj(X, Y, 6, false, 0, 1, 2);  // slot 0: ticks 0, 3, 6 ...
  vybuch_generuj(X, Y, 6, false, 0, 1, 2);  // slot 1: ticks 2, 5, 8 ...
  // The global tick itself is the loop counter, because vybuch_tick reads it to decide which slots
  // advance.
  for (simulation::tick = 1; simulation::tick <= 6; ++simulation::tick) vybuch_tick();
  EXPECT_EQ(exp[0].frame, 2);  // ticks 3 and 6
  EXPECT_EQ(exp[1].frame, 2);  // ticks 2 and 5
  // The veverovo explosion: a picture every 4th tick, gone when it reaches 30.
  vybuch_clear();
  vybuch_generuj(X, Y, 6, false, 0, 1, 7);
  std::int32_t last = 0;
  for (simulation::tick = 1; simulation::tick <= 200 && exp[0].valid; ++simulation::tick) {
    vybuch_tick();
    // Keeps the last picture seen while the slot was still in use; after the end it no longer
    // counts.
    if (exp[0].valid) last = exp[0].frame;
  }
  EXPECT_EQ(last, 29);
  // Thirty steps of four ticks make 120. The loop raises the tick once more before it stops, hence
  // the - 1.
  EXPECT_EQ(simulation::tick - 1, 120);
}

TEST_F(Vybuchy, TheHundredAndFirstBlastIsIgnoredAndTheTableSavesAndLoads) {
  for (std::int32_t i = 0; i < kMaxVybuchy; ++i) vybuch_generuj(X, Y, i % 7, false, 0, 1, 2);
  played.clear();
  // Placed on another column, so that the check of slot 99 would notice if it had replaced the
  // last blast.
  vybuch_generuj(X + 1, Y, 6, false, 0, 1, 2);
  EXPECT_EQ(running(), kMaxVybuchy);
  EXPECT_TRUE(played.empty());  // not even its sound
  EXPECT_EQ(exp[99].hx, X);
  // Saved in slot order and read back; what finds no free slot is ignored.
  exp[3].valid = false;
  const std::vector<world::tsaveloadexp> saved = vybuch_save();
  ASSERT_EQ(saved.size(), 99u);
  // Slot 3 was emptied, so the fourth record comes from slot 4, whose third argument was 4 % 7 =
  // 4.
  EXPECT_EQ(saved[3].sm, 4);
  vybuch_clear();
  for (const world::tsaveloadexp& e : saved) vybuch_load_storenew(e);
  // The 99 loaded records leave one free slot. This one, with frame 3, takes it, and the next,
  // with frame 4, finds none.
  vybuch_load_storenew({X, Y, 6, 1, 3, 1});
  vybuch_load_storenew({X, Y, 6, 1, 4, 1});
  EXPECT_EQ(running(), kMaxVybuchy);
  EXPECT_EQ(exp[99].frame, 3);
  EXPECT_EQ(vybuch_save().front(), saved.front());
}

TEST_F(Vybuchy, BadHexAndUnknownTypeAreFaults) {
  EXPECT_THROW(vybuch_generuj(-5, Y, 6, false, 0, 1, 2), foundation::Exception);
  // Between 1 and 13 only type 6 is unknown; 14 lies past the end.
  EXPECT_THROW(vybuch_generuj(X, Y, 6, false, 0, 1, 6), foundation::Exception);
  EXPECT_THROW(vybuch_generuj(X, Y, 6, false, 0, 1, 14), foundation::Exception);
  // A refused blast leaves no slot in use.
  EXPECT_EQ(running(), 0);
}

}  // namespace
}  // namespace drawing
