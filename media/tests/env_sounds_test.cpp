// Environment sounds: the file's sections and blocks, its faults, the due
// count and the weighted pick, and the sounds the hexes of the view give.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "media/envsounds.h"
#include "media/psndsys.h"
#include "media/tests/sound_fixture.h"
#include "simulation/gameengine.h"
#include "testing/files.h"
#include "testing/profile_folder.h"
#include "testing/test_world.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/uenv.h"
#include "world/ugameinit_env.h"

namespace {

// Checks environment sounds from their text file to the played effect. A test writes
// data/env_sounds.txt into a temporary profile folder, media::prepare_env_sounds reads one map's
// section into the global media::esounds, and the picking functions then work from that state. The
// file must therefore be written before the call that reads it. The derived fixture adds a small
// world, so that hexes and the view decide which sound is heard.
class EnvSounds : public ::testing::Test {
 protected:
  // A fixed seed makes the random picks repeatable, so the tolerances below cannot fail now and
  // then.
  void SetUp() override { foundation::init_rand(3); }
  // An empty map name empties the global sounds, so the next test does not inherit them.
  void TearDown() override { media::prepare_env_sounds(""); }
  void file(const std::string& text) {
    zarn_testing::write_file(folder_.path() / "data" / "env_sounds.txt", text);
  }
  // The reading's error text; empty when it read.
  std::string fault(const std::string& text) {
    file(text);
    try {
      media::prepare_env_sounds("Am05cont");
    } catch (const std::exception& e) {
      return e.what();
    }
    return {};
  }
  zarn_testing::ScopedProfileFolder folder_{"zarn_env_sounds_"};
};

TEST_F(EnvSounds, TheFirstSectionOfTheNameIsReadAndBlocksOfAKindAddUp) {
  file("{ the project's sounds }\n"
       "MAP Other PER_10_SEC 99 WATER 0 5 other -1\n"
       "MAP am05CONT\n"
       "  PER_10_SEC 35 CHAT 12\n"
       "  WATER 7 10 lap 30 splash -1\n"
       "  TREE 0 4 bird -3\n"
       "  WATER 0 5 drip -1\n"
       "MAP Am05cont PER_10_SEC 1 GRASS 0 9 rustle -1\n");
  // The section's name matches without regard to case: "am05CONT" is taken, and the later
  // "Am05cont" is left alone.
  media::prepare_env_sounds("Am05cont");
  // A reference to the global, so the checks after the later calls see the new contents.
  const media::tesounds& e = media::esounds;
  EXPECT_EQ(e.per_10_sec, 35);
  const media::tesound& water = e.envs[media::est_water];
  EXPECT_EQ(water.prob, 0);  // the last block's integer
  ASSERT_EQ(water.nsnd, 3);
  // The weights of both WATER blocks add up: 10 + 30 + 5.
  EXPECT_EQ(water.nsndp, 45);
  // Sounds and weights count from 1, so the third sound is the one from the second block.
  EXPECT_EQ(water.snds[3], "drip");
  EXPECT_EQ(water.sndp[2], 30);
  EXPECT_EQ(e.envs[media::est_tree].nsnd, 1);
  EXPECT_EQ(e.envs[media::est_grass].nsnd, 0) << "the second section of the name is not read";
  // An empty name, or a missing section, keeps everything silent.
  media::prepare_env_sounds("");
  EXPECT_EQ(e.per_10_sec, 0);
  EXPECT_EQ(e.envs[media::est_water].nsnd, 0);
  media::prepare_env_sounds("Nowhere");
  EXPECT_EQ(e.per_10_sec, 0);
}

TEST_F(EnvSounds, ATwentyFirstSoundOrABadIntegerIsTheTokenizersErrorNamingTheFile) {
  std::string twenty = "MAP Am05cont WATER 0";
  for (int i = 1; i <= 20; ++i) twenty += " 1 w" + std::to_string(i);
  // Twenty sounds still fit, and the same text with one more must fail, which pins the limit from
  // both sides.
  EXPECT_EQ(fault(twenty + " -1"), "");
  EXPECT_EQ(media::esounds.envs[media::est_water].nsnd, 20);
  const std::string too_many = fault(twenty + " 1 w21 -1");
  EXPECT_NE(too_many.find("data\\env_sounds.txt"), std::string::npos) << too_many;
  EXPECT_NE(too_many.find("w21"), std::string::npos) << too_many;
  // The bad word stands on the third line, so the line number is checked with CR LF line ends too.
  const std::string bad = fault("MAP Am05cont\r\nPER_10_SEC\r\nten");
  EXPECT_NE(bad.find("data\\env_sounds.txt line 3"), std::string::npos) << bad;
  EXPECT_NE(bad.find("ten"), std::string::npos) << bad;
}

TEST(EnvSoundsDue, TheRateSpreadsOverTheTicks) {
  struct Case {
    std::int32_t rate, from, to, total;
    std::int32_t most;  // the most in one tick
  } cases[] = {{35, 0, 350, 35, 1}, {700, 0, 350, 700, 2}, {0, 0, 350, 0, 0}, {1, 0, 350, 1, 1}, {35, 350, 700, 35, 1}};
  // The rate is per 350 ticks: 35 gives one sound every tenth tick, while 700 must put two into
  // every tick. The last case starts at 350 to show that a later span gets the same share.
  for (const Case& c : cases) {
    std::int32_t total = 0, most = 0;
    for (std::int32_t t = c.from; t < c.to; ++t) {
      const std::int32_t n = media::env_sounds_due(c.rate, t);
      total += n;
      most = std::max(most, n);
    }
    EXPECT_EQ(total, c.total) << c.rate;
    EXPECT_EQ(most, c.most) << c.rate;
  }
  // At 35, one every tenth tick.
  for (std::int32_t t = 0; t < 40; ++t) EXPECT_EQ(media::env_sounds_due(35, t), t % 10 == 9 ? 1 : 0) << t;
}

TEST_F(EnvSounds, TheWeightedPickFollowsTheWeights) {
  file("MAP Am05cont WATER 99 10 lap 30 splash -1 SWAMP 0 0 never -1");
  media::prepare_env_sounds("Am05cont");
  std::map<std::string, int> seen;
  for (int i = 0; i < 4000; ++i) ++seen[media::check_sound(media::est_water)];
  // The weights 10 and 30 share 4000 picks as 1000 and 3000; 90 is a little over three standard
  // deviations.
  EXPECT_NEAR(seen["lap"], 1000, 90);
  EXPECT_NEAR(seen["splash"], 3000, 90);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(media::check_sound(media::est_swamp), "") << "weights below 1";
  EXPECT_EQ(media::check_sound(media::est_grass), "") << "no sounds";
}

}  // namespace

namespace {

// The hexes of a small map by kind, and the sounds the view gives.
class EnvSoundsOnTheMap : public EnvSounds {
 protected:
  void SetUp() override {
    EnvSounds::SetUp();
    // Each kind has a single sound, so the name that comes back tells which kind the hex was taken
    // for.
    file("MAP Am05cont PER_10_SEC 35 WATER 0 1 lap -1 SWAMP 0 1 frog -1 GRASS 0 1 rustle -1 TREE 0 1 bird -1");
    media::prepare_env_sounds("Am05cont");
  }
  void TearDown() override {
    // The obstacle is a local of the test that placed it and is gone by now, so the map must not
    // keep its address.
    world::hexes[5][8].prek = nullptr;
    world::mvr = {};
    media::Sound.reset();
    simulation::tick = 0;
    // The base comes last and empties the sounds that this SetUp read.
    EnvSounds::TearDown();
  }
  // Grass of the amount 3 x n + 6 x n around a hex.
  static void grass(std::int32_t x, std::int32_t y, std::uint8_t n) {
    std::int32_t nx, ny;
    // Grass is stored on nodes, so the hex is first turned into its centre node.
    world::hex_to_node(x, y, nx, ny);
    world::nodes[ny][nx].trava1 = n;
    // The neighbours are written without a bounds check, so the hex must lie far enough inside the
    // map.
    for (int d = 0; d < 6; ++d) world::nodes[ny + world::dyn[d]][nx + world::dxn[d]].trava1 = n;
  }
  zarn_testing::TestWorld world_{20, 16, 3};
};

TEST_F(EnvSoundsOnTheMap, HexesSoundByTheirKind) {
  // The map is indexed by row and then column, while check_hex_for_env_sounds takes x first:
  // hexes[4][6] is asked for as (6, 4). Terrains 4 and 5 both count as water, 8 as swamp.
  world::hexes[4][6].teren = 4;
  world::hexes[4][7].teren = 5;
  world::hexes[4][8].teren = 8;
  world::tprekazka tree;
  // The obstacle's sada picks the environment entry, here entry 1, whose destroy flag is set below
  // so that the hex sounds as a tree.
  tree.sada = 1;
  world::nenviroments = std::max(world::nenviroments, 1);
  // The flag is global and is put back at the end; the checks between are EXPECTs, which do not
  // leave the test early.
  const bool destroy = world::defenviroments.enviroments[1].destroy;
  world::defenviroments.enviroments[1].destroy = true;
  world::hexes[5][8].prek = &tree;
  grass(5, 8, 3);   // 27: never
  grass(10, 8, 15);  // 135: a third of the time
  EXPECT_EQ(media::check_hex_for_env_sounds(6, 4), "lap");
  EXPECT_EQ(media::check_hex_for_env_sounds(7, 4), "lap");
  EXPECT_EQ(media::check_hex_for_env_sounds(8, 4), "frog");
  EXPECT_EQ(media::check_hex_for_env_sounds(8, 5), "bird");
  EXPECT_EQ(media::check_hex_for_env_sounds(-1, 4), "");
  int thin = 0, thick = 0;
  for (int i = 0; i < 3000; ++i) {
    thin += media::check_hex_for_env_sounds(5, 8) == "rustle";
    thick += media::check_hex_for_env_sounds(10, 8) == "rustle";
  }
  EXPECT_EQ(thin, 0);
  // A third of 3000 tries is 1000, and 90 is about three and a half standard deviations.
  EXPECT_NEAR(thick, 1000, 90);
  world::defenviroments.enviroments[1].destroy = destroy;
}

TEST_F(EnvSoundsOnTheMap, TheDueSoundPlaysAtARandomHexOfTheView) {
  auto rec = std::make_unique<media_testing::RecordingSound>();
  // Taken before the move, since media::Sound owns the recorder afterwards.
  media_testing::RecordingSound& r = *rec;
  media::Sound = std::move(rec);
  // With water on every valid hex, whichever hex is drawn gives the same sound. The loop runs
  // wider than the map and valid_hex drops the rest.
  for (std::int32_t y = 0; y < 16; ++y)
    for (std::int32_t x = 0; x < 30; ++x)
      if (world::valid_hex(x, y)) world::hexes[y][x].teren = 4;
  // Only the view's pixel rectangle is set; its hex rectangle, checked below, is worked out by
  // do_env_sounds.
  world::mvr.x = 56;
  world::mvr.y = 36;
  world::mvr.idx = 100;
  world::mvr.idy = 60;
  // The global tick is itself the loop variable because do_env_sounds reads it; 350 ticks at rate
  // 35 make the 35 plays.
  for (simulation::tick = 0; simulation::tick < 350; ++simulation::tick) media::do_env_sounds();
  EXPECT_EQ(world::mvr.hx, 2);
  EXPECT_EQ(world::mvr.hy, 2);
  EXPECT_EQ(world::mvr.hdx, 4);
  EXPECT_EQ(world::mvr.hdy, 4);
  ASSERT_EQ(r.plays().size(), 35u);
  // Only the start of the entry is compared, as the rest depends on the hex drawn.
  for (const std::string& p : r.plays()) EXPECT_EQ(p.rfind("play Effects\\Environment\\lap.wav ", 0), 0u) << p;
}

}  // namespace
