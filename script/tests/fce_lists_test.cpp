// The list, thread-control, random-number and random-hex built-ins run by
// the real compiler and machine in a small game (the scripting rig).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "foundation/urandom.h"
#include "script/uservices.h"
#include "script/velmdatstr.h"
#include "script/velmvariables.h"
#include "testing/velm_rig.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/uareasel.h"
#include "world/udatstr_globals.h"
#include "world/udebrief.h"
#include "world/uwind.h"

namespace {

using zarn_testing::VelmRig;

// The source is a single expression, since it is pasted in after the assignment to r.
struct Case {
  const char* source;  // the starting block sets r
  const char* result;
};

// Each case gets a fresh rig, so neither variables nor reports carry over from the case before. A
// compile failure returns from this helper and skips the cases that follow it.
void expect_results(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    VelmRig rig;
    ASSERT_TRUE(rig.compile(std::string("var r; starting r := ") + c.source + ";")) << c.source << ": " << rig.error();
    rig.run(1);
    EXPECT_EQ(rig.local("r"), c.result) << c.source;
    // Indexes outside the list must be handled without a report, so an empty report list is part
    // of each expected result.
    EXPECT_EQ(rig.reports(), std::vector<std::string>{}) << c.source;
  }
}

TEST(VelmListBuiltins, EditCopiesAndPadsWithVoid) {
  // Positions count from 1. Skipped positions are filled with void, which prints as nothing
  // between commas: inserting at 5 into two elements fills 3 and 4 and gives [1,2,,,9]. An index
  // below 1 changes nothing, and an inserted list becomes one nested element.
  expect_results({
      {"Replace([1,2,3], 2, 9)", "[1,9,3]"},
      {"Replace([1], 3, 9)", "[1,,9]"},
      {"Replace([1,2], 0, 9)", "[1,2]"},
      {"Replace([], 1, 'a')", "[a]"},
      {"Insert([1,2], 1, 9)", "[9,1,2]"},
      {"Insert([1,2], 3, 9)", "[1,2,9]"},
      {"Insert([1,2], 5, 9)", "[1,2,,,9]"},
      {"Insert([1,2], -1, 9)", "[1,2]"},
      {"Insert([1], 2, [5,6])", "[1,[5,6]]"},
      {"Delete([1,2,3], 3)", "[1,2]"},
      {"Delete([1,2,3], 4)", "[1,2,3]"},
      {"Delete([1,2,3], 0)", "[1,2,3]"},
      {"Delete(7, 1)", "[]"},
  });
}

// Padding is bounded: an index far beyond the list's end copies it as an
// index below 1 does, while the last padded position still pads.
TEST(VelmListBuiltins, IndexFarBeyondTheEndGivesAnUnchangedCopy) {
  // The limits tested here and below fit the list's length plus 65536. For [1] position 65537
  // still pads and 65538 does not; for the empty list the same step lies between 65536 and 65537.
  expect_results({
      {"Replace([1,2], 1000000, 9)", "[1,2]"},
      {"Insert([1,2], 1000000, 9)", "[1,2]"},
      {"Replace([1], 65538, 9)", "[1]"},
      {"Insert([], 65537, 9)", "[]"},
      {"Replace([1,2], -2147483647, 9)", "[1,2]"},
      {"Insert([1,2], -2147483647, 9)", "[1,2]"},
  });
  VelmRig rig;
  ASSERT_TRUE(rig.compile("var a, b; starting begin a := Replace([1], 65537, 9); b := Insert([], 65536, 9) end;"))
      << rig.error();
  rig.run(1);
  for (auto [v, index] : {std::pair<const char*, long>{"a", 65537}, {"b", 65536}}) {
    const std::string t = rig.local(v);
    // A printed list has one comma fewer than elements, so this count proves that the list grew to
    // exactly the index asked for.
    EXPECT_EQ(std::count(t.begin(), t.end(), ','), index - 1) << v;
    EXPECT_EQ(t.substr(t.size() - 3), ",9]") << v;
  }
}

TEST(VelmListBuiltins, LeaveTheirArgumentUnchanged) {
  VelmRig rig;
  // All three edits start from the same variable, so an edit made in place would show in l and
  // also in the results of the later calls.
  ASSERT_TRUE(rig.compile("var l, a, b, c; starting begin l := [1, [2, 3]]; a := Replace(l, 2, 0);"
                          " b := Insert(l, 1, 0); c := Delete(l, 1) end;"))
      << rig.error();
  rig.run(1);
  EXPECT_EQ(rig.local("l"), "[1,[2,3]]");
  EXPECT_EQ(rig.local("a"), "[1,0]");
  EXPECT_EQ(rig.local("b"), "[0,1,[2,3]]");
  EXPECT_EQ(rig.local("c"), "[[2,3]]");
}

// The script stream's draws below n, as the built-ins must take them.
struct ScriptStream {
  std::uint32_t seed;
  std::int32_t draws = 0;
  // Steps the seed first and then maps it to 0 up to n - 1. The stepped seed is kept, so the next
  // draw goes on from it and the final seed can be compared with the game's.
  std::int32_t below(std::int32_t n) {
    seed = foundation::RandStep(seed);
    ++draws;
    return foundation::RandBelow(n, seed);
  }
};

TEST(VelmRandomBuiltins, DrawExactlyTheirNumbers) {
  VelmRig rig;
  ASSERT_TRUE(rig.compile("var r; starting r := [Rand(1, 6), Rand(5, 5), Rand(6, 5), Prob(0), Prob(100),"
                          " Prob(37), MultiRand(1, 10, 3), MultiRand(3, 1, 2), MultiRand(1, 2, 0), Rand(-3, 3)];"))
      << rig.error();
  // The model must start from the seed as it stands right before the run, and it must then make
  // its draws in the order in which the script's list is evaluated.
  ScriptStream s{std::uint32_t(foundation::randomseeds[14])};
  rig.run(1);
  std::vector<std::int32_t> want;
  want.push_back(1 + s.below(6));
  // A range with one value still costs a draw, although the answer can only be 5.
  want.push_back(5 + s.below(1));
  // A reversed range answers 0 and takes no draw, so the model's seed must not move here.
  want.push_back(0);
  // Prob draws from 0 to 99 even when the outcome is fixed: no draw is below 0, and in the next
  // line each one is below 100.
  want.push_back(s.below(100) < 0);
  want.push_back(s.below(100) < 100);
  want.push_back(s.below(100) < 37);
  const std::int32_t a = 1 + s.below(10), b = 1 + s.below(10), c = 1 + s.below(10);
  // The three draws are averaged before rounding. Their mean can end in a third but not in a half,
  // so rounding of halves is left to the next test.
  want.push_back(std::int32_t(std::nearbyint((a + b + c) / 3.0)));
  // Neither the reversed range nor the count of zero takes a draw.
  want.push_back(0);
  want.push_back(0);
  want.push_back(-3 + s.below(7));
  std::string text = "[";
  for (std::size_t i = 0; i < want.size(); ++i) text += (i ? "," : "") + std::to_string(want[i]);
  EXPECT_EQ(rig.local("r"), text + "]");
  // One draw too many or too few leaves a different seed, even where the printed values happen to
  // agree. The model makes nine draws in all.
  EXPECT_EQ(std::uint32_t(foundation::randomseeds[14]), s.seed) << "draws taken: " << s.draws;
}

TEST(VelmRandomBuiltins, MultiRandRoundsHalvesToEven) {
  // Two draws of 1..2 whose mean is 1.5 give 2; of 1..3 with the values
  // 1 and 2 also 2.  Find seeds that give those draws.
  for (auto [max, want_a, want_b] : {std::array<int, 3>{2, 1, 2}, std::array<int, 3>{3, 1, 2}}) {
    VelmRig rig;
    ASSERT_TRUE(rig.compile("var r; starting r := MultiRand(1, " + std::to_string(max) + ", 2);")) << rig.error();
    // The search tries seeds from 1 upwards until the first two draws are 1 and 2, whose mean is
    // 1.5.
    std::uint32_t seed = 1;
    for (;; ++seed) {
      ScriptStream s{seed};
      const std::int32_t a = 1 + s.below(max), b = 1 + s.below(max);
      if (a == want_a && b == want_b) break;
    }
    // The seed is set after compiling, so the script's first draw is the one the search found.
    foundation::set_randseed(14, std::int32_t(seed));
    rig.run(1);
    EXPECT_EQ(rig.local("r"), "2") << max;
  }
}

TEST(VelmRandomBuiltins, RandomizeKeepsTheStreamsInAMultiplayerGame) {
  VelmRig rig;
  ASSERT_TRUE(rig.compile("starting begin Randomize; RandomizeAll end;")) << rig.error();
  world::Multiplayer = true;
  world::nestalost_vetru = 0;  // the wind, which draws from its stream every tick, held still
  // A copy of all the streams is taken, so a change to a single one of them is enough to fail the
  // test.
  const auto before = foundation::randomseeds;
  rig.run(1);
  world::nestalost_vetru = 1;
  world::Multiplayer = false;
  EXPECT_EQ(foundation::randomseeds, before);
}

TEST(VelmRandomBuiltins, RandomHexesAreOnTheMapOrZero) {
  VelmRig rig;
  ASSERT_TRUE(rig.compile("var a, b, c, d, e, f, g; starting begin a := RandHex(true); b := RandHex(false);"
                          " c := RandHexXYR(10, 10, 2, false); d := RandHexXYR(-50, -50, 2, true);"
                          " e := RandHexArea(0, true); f := RandHexArea(2, true); g := RandHexArea(1, false) end;"))
      << rig.error();
  // Area 1: a single marked hex at (12, 7); area 2: a mask with no marked hex.
  world::tselection* one = world::create_selection(12, 7, 3, 2);
  // Byte 0 is the corner hex of the mask, (12, 7). As the only marked hex it makes the random pick
  // certain, so g can be compared exactly.
  one->data[0] = 1;
  world::add_area("one", one);
  world::add_area("none", world::create_selection(4, 4, 2, 2));
  const std::int32_t mission_before = foundation::randomseeds[12];
  rig.run(1);
  // The first call allows border hexes and needs only to be on the map, while the other two passed
  // false and must stay clear of the border. An answer of 0 fails the parse below.
  for (const char* v : {"a", "b", "c"}) {
    const std::string t = rig.local(v);
    std::int32_t x = 0, y = 0;
    ASSERT_EQ(std::sscanf(t.c_str(), "[%d,%d]", &x, &y), 2) << v << " " << t;
    EXPECT_TRUE(world::valid_hex(x, y)) << v << " " << t;
    if (std::string(v) != "a") {
      EXPECT_FALSE(world::invalid_or_bordering_hex(x, y)) << v << " " << t;
    }
    if (std::string(v) == "c") {
      EXPECT_LE(world::vzdalenost(10, 10, x, y), 2) << t;
    }
  }
  // The circle of radius 2 around (-50, -50) has no hex on the map, so the answer is 0; a missing
  // area and an unmarked mask end the same way.
  EXPECT_EQ(rig.local("d"), "0");
  EXPECT_EQ(rig.local("e"), "0");
  EXPECT_EQ(rig.local("f"), "0");
  EXPECT_EQ(rig.local("g"), "[12,7]");
  // Stream 12 has moved, so random hexes draw from it, while the number built-ins above use stream
  // 14.
  EXPECT_NE(foundation::randomseeds[12], mission_before);
  world::delete_areas();
}

// The circle pick from the mission stream as the algorithm states it, with
// the sums taken exactly and kept within 32 bits.
TEST(VelmRandomBuiltins, CirclePickNeverWrapsForAnyRadiusOrCentre) {
  struct Case {
    std::int32_t x, y, r;
  } cases[] = {
      {10, 10, 3},
      {INT32_MAX - 1, INT32_MAX - 1, INT32_MAX},
      {INT32_MIN + 1, INT32_MIN + 1, INT32_MAX},
      {0, 0, INT32_MAX},
      {INT32_MAX, 5, 1000},
  };
  const auto in32 = [](std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " r " << c.r);
    // Both sides start from the same seed once per case and then run in step through 200 picks, so
    // one miscounted draw would upset the picks after it.
    foundation::set_randseed(12, 4242);
    ScriptStream s{4242u};
    for (int i = 0; i < 200; ++i) {
      std::int32_t x = 0, y = 0;
      script::select_random_hex_in_circle(c.x, c.y, c.r, x, y);
      // The ring runs from 0 to r. For the largest radius r + 1 would overflow, so the bound stays
      // at INT32_MAX there.
      const std::int32_t ring = s.below(c.r < INT32_MAX ? c.r + 1 : INT32_MAX);
      std::int64_t wx = c.x, wy = c.y;
      // Ring 0 is the centre itself and costs one draw, while other rings take two more.
      if (ring > 0) {
        // The pick goes ring steps in direction d to a corner and then k steps along the side in
        // direction d + 2. Ring 2 has 6 corners with k of 0 or 1, which gives its 12 hexes.
        const std::int32_t d = s.below(6), k = s.below(ring), e = (d + 2) % 6;
        wx += std::int64_t{ring} * world::dxh[std::size_t(d)] + std::int64_t{k} * world::dxh[std::size_t(e)];
        wy += std::int64_t{ring} * world::dyh[std::size_t(d)] + std::int64_t{k} * world::dyh[std::size_t(e)];
      }
      ASSERT_EQ(x, in32(wx)) << "draw " << i;
      ASSERT_EQ(y, in32(wy)) << "draw " << i;
    }
  }
}

TEST(VelmDialogueBuiltins, DialogueHidesItsTicksFromTheScript) {
  VelmRig rig;
  ASSERT_TRUE(rig.compile("var before, after, during, stopped;"
                          " starting begin before := tick; DialogueOn; stopped := stop_action; Wait(300);"
                          " during := tick; DialogueOff; after := tick end;"))
      << rig.error();
  // The log is global, so it is emptied first to make the count below cover this dialogue alone.
  simulation::ClearDialogsLog();
  // The run must outlast the wait of 300 ticks, or the script would not reach DialogueOff and the
  // last reading of tick.
  rig.run(320);
  EXPECT_EQ(rig.local("stopped"), "1");
  EXPECT_EQ(rig.local("before"), rig.local("after"));
  EXPECT_FALSE(world::stop_action);
  EXPECT_EQ(script::exclusive_thread, nullptr);
  // The game itself ran through all 320 ticks; only the script's view of the time stood still.
  EXPECT_EQ(rig.game().sums().size(), 320u);
  ASSERT_EQ(simulation::DialogsLog.size(), 2u);
  EXPECT_EQ(simulation::DialogsLog[0].LogAction, simulation::la_Separator);
  EXPECT_EQ(simulation::DialogsLog[0].Text, std::u16string(46, u'-'));
  EXPECT_EQ(std::count(rig.calls().begin(), rig.calls().end(), "desktop_ClearMouseDown"), 1);
}

TEST(VelmDialogueBuiltins, InGameVideoHidesTheInterfaceWhenAsked) {
  VelmRig rig;
  // Both flags are read right after each call in the same run, so the switch has to take effect at
  // once and not on a later tick.
  ASSERT_TRUE(rig.compile("var hidden, shown; starting begin InGameOn; hidden := [ingame_video, interface_hidden];"
                          " InGameOff; shown := [ingame_video, interface_hidden] end;"))
      << rig.error();
  rig.run(1);
  EXPECT_EQ(rig.local("hidden"), "[1,1]");
  EXPECT_EQ(rig.local("shown"), "[0,0]");
}

}  // namespace
