/*
 * Pins down the numbers drawn from the numbered random streams, and that streams do not disturb
 * one another. The stream functions are checked against recorded values and against RandStep and
 * RandBelow, which give the next seed and the result taken from it. The seeds are global, so each
 * test sets them through init_rand before it draws. Further cases cover the shared generator that
 * other threads may use, the replay record that carries the seeds as text, and stream numbers out
 * of range.
 */
#include "foundation/urandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "foundation/exception.h"

namespace {

using namespace foundation;

using DrawFn = std::int32_t (*)(std::int32_t);
struct StreamDraw {
  DrawFn draw;
  int stream;
  bool in_checksum;
};

// Stream 20 has no function here and is drawn by number with rand_stream. The flag is what
// IsChecksumStream must answer; it is true for 11 of the 21 entries.
const StreamDraw kDraws[] = {
    {rand_trava, 1, true},      {rand_edit, 2, false},      {rand_terraform, 3, true},
    {rand_mcanim, 4, true},     {rand_wind, 5, true},       {rand_cinnosti, 6, true},
    {rand_hlasky, 7, false},    {rand_voda, 8, false},      {rand_ptaci, 9, false},
    {rand_muchy, 10, false},    {rand_boj, 11, true},       {rand_mise, 12, true},
    {rand_xichty, 13, false},   {rand_velm, 14, true},      {rand_create, 15, true},
    {rand_apeman, 16, true},    {rand_dranim, 17, false},   {rand_sound, 18, false},
    {rand_onlydraw, 19, false}, {rand_xichty_saty, 21, false}, {rand_multiTeams, 22, true},
};

// Streams are numbered from 1, so the array has one element more than there are streams. The
// result is a copy and stays as it was while the tests draw.
std::array<std::int32_t, kRandomStreams + 1> Snapshot() { return randomseeds; }

TEST(RandomStreams, InitRandSeedsEveryStreamFromOneNumber) {
  struct Case {
    std::int32_t seed;
    std::array<std::int32_t, 22> streams;
  };
  const Case cases[] = {
      {0, {0, 67387906, 1849087502, 435039309, 586093958, 1442366880, 684384293, 347453115, 799375788,
           914127454, 176119771, 1019612489, 151546482, 1805721148, 128256817, 629849591, 1969853911,
           790073146, 1663580198, 704214725, 1498245597, 1812843352}},
      {12345, {827533966, 621383883, 171229689, 1188868577, 1360806764, 733578529, 944824231, 170327624,
               69491050, 1982393110, 2093004149, 688153422, 515795592, 1693366444, 1095700835, 916645620,
               1810404550, 1719239650, 1669128561, 1899966265, 409605668, 111510201}},
      {-1, {2080095741, 433171958, 1115652048, 283984661, 1877304683, 52865820, 1021315470, 2043014090,
            684624121, 1652135137, 1480110700, 1887678496, 644855463, 1335701831, 1774147690, 1437328918,
            1002151029, 2064049741, 475462024, 2057667500, 1183647843, 2083830259}},
  };
  for (const Case& c : cases) {
    // A value other than 1, to show that init_rand sets it back.
    currenttype = 7;
    init_rand(c.seed);
    for (int k = 1; k <= kRandomStreams; ++k) EXPECT_EQ(randomseeds[k], c.streams[k - 1]) << c.seed << " stream " << k;
    EXPECT_EQ(RandSeed.load(), c.streams[0]);
    EXPECT_EQ(currenttype, 1);
    auto first = Snapshot();
    // Moves stream 18, so the second init_rand must truly restore the seeds for the snapshots to
    // agree.
    rand_sound(10);
    init_rand(c.seed);
    EXPECT_EQ(Snapshot(), first);
  }
}

TEST(RandomStreams, StreamDrawsFollowTheGeneratorExactly) {
  init_rand(12345);
  const std::int32_t grass[] = {61, 22, 36, 34, 40};
  for (std::int32_t v : grass) EXPECT_EQ(rand_trava(100), v);
  EXPECT_EQ(randomseeds[1], 1754610291);
  EXPECT_EQ(RandSeed.load(), 1754610291);

  const std::int32_t activities[] = {704, 140, 275, 527, 924};
  for (std::int32_t v : activities) EXPECT_EQ(rand_cinnosti(1000), v);

  const std::int32_t lobby[] = {724924622, 684595211, 751330873, 913303330};
  for (std::int32_t v : lobby) EXPECT_EQ(rand_multiTeams(0x7FFFFFFF), v);
}

TEST(RandomStreams, EachDrawAdvancesOnlyItsOwnStreamByOneStep) {
  init_rand(4242);
  for (const StreamDraw& d : kDraws) {
    auto before = Snapshot();
    // The draw must step the seed first and take the result from the new seed; a result from the
    // old one would fail here.
    std::uint32_t next = RandStep(std::uint32_t(before[d.stream]));
    std::int32_t r = d.draw(1000);
    EXPECT_EQ(r, RandBelow(1000, next)) << "stream " << d.stream;
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 1000);
    auto after = Snapshot();
    for (int k = 1; k <= kRandomStreams; ++k) {
      if (k == d.stream)
        EXPECT_EQ(after[k], std::int32_t(next));
      else
        EXPECT_EQ(after[k], before[k]) << "draw from " << d.stream << " changed " << k;
    }
    EXPECT_EQ(RandSeed.load(), std::int32_t(next));
    EXPECT_EQ(IsChecksumStream(d.stream), d.in_checksum) << d.stream;
  }
  EXPECT_FALSE(IsChecksumStream(20));
  EXPECT_EQ(std::int32_t(kChecksumStreams.size()), 11);
}

TEST(RandomStreams, DrawBelowZeroOrOneGivesZeroAndStillSteps) {
  init_rand(99);
  for (std::int32_t n : {0, 1}) {
    // The result is fixed for 0 and 1, but the seed moves on; skipping the step would shift the
    // numbers drawn from the stream afterwards.
    std::int32_t old = randomseeds[5];
    EXPECT_EQ(rand_wind(n), 0);
    EXPECT_EQ(randomseeds[5], std::int32_t(RandStep(std::uint32_t(old))));
  }
  std::int32_t old20 = randomseeds[20];
  EXPECT_EQ(rand_stream(20, 1), 0);
  EXPECT_NE(randomseeds[20], old20);
}

TEST(RandomStreams, PresentationStreamsNeverTouchChecksumStreams) {
  init_rand(2024);
  auto before = Snapshot();
  for (int i = 0; i < 5000; ++i)
    for (const StreamDraw& d : kDraws)
      if (!d.in_checksum) d.draw(i);
  for (int k : kChecksumStreams) EXPECT_EQ(randomseeds[k], before[k]) << k;
}

TEST(RandomStreams, SharedDrawContinuesTheLastStreamWithoutAdvancingIt) {
  init_rand(7);
  rand_cinnosti(50);
  std::int32_t stream6 = randomseeds[6];
  // RandSeed still holds the seed that rand_cinnosti left, so Random gives the number stream 6
  // would give next. The stream's own seed stays, and its next draw repeats that number.
  std::int32_t shared = Random(50);
  EXPECT_EQ(randomseeds[6], stream6);
  EXPECT_EQ(rand_cinnosti(50), shared);
}

TEST(RandomStreams, ClockSeedIsMillisecondsSinceMidnight) {
  // 12:34:56.789 is 45296 seconds and 789 milliseconds.
  EXPECT_EQ(ClockSeed({12, 34, 56, 789}), 45296789);
  EXPECT_EQ(ClockSeed({0, 0, 0, 0}), 0);
  EXPECT_EQ(ClockSeed({23, 59, 59, 999}), 86399999);
  init_rand(1);
  auto before = Snapshot();
  Randomize();
  std::int32_t s = RandSeed.load();
  EXPECT_GE(s, 0);
  EXPECT_LE(s, 86399999 + 1000);  // a leap second may read 60
  Random(10);
  EXPECT_EQ(Snapshot(), before);
}

TEST(RandomStreams, UpdateAndNewRandActOnStreamOne) {
  init_rand(5);
  rand_boj(10);  // RandSeed now holds stream 11's seed
  std::int32_t s11 = randomseeds[11];
  // Stores RandSeed in stream 1, although the last draw was from stream 11; new_rand below goes
  // the other way, from stream 1 to RandSeed.
  update_rand();
  EXPECT_EQ(randomseeds[1], s11);
  RandSeed.store(0);
  set_randseed(1, 31337);
  new_rand();
  EXPECT_EQ(RandSeed.load(), 31337);
}

TEST(RandomStreams, LobbyStreamReseededGivesTheSameTeams) {
  init_rand(3);
  auto resolve = [] {
    set_randseed(22, 0x1234567);
    std::vector<std::int32_t> teams;
    for (int i = 0; i < 8; ++i) teams.push_back(rand_multiTeams(4));
    return teams;
  };
  auto a = resolve();
  // Moves the stream on, so the equal teams must come from the seed set inside resolve.
  rand_multiTeams(4);
  EXPECT_EQ(resolve(), a);
}

TEST(RandomStreams, ReplayRecordSetsTheStreamsItCarries) {
  init_rand(11);
  std::string all = RandSeedsRecord();
  auto saved = Snapshot();

  struct Case {
    const char* record;
    int assigned;
    std::array<std::int32_t, 6> first6;  // expected streams 1..6, 0 = unchanged
  };
  const Case cases[] = {
      {"1;-2;3;+4;2147483647;", 5, {1, -2, 3, 4, 2147483647, 0}},
      {"10;20", 1, {10, 0, 0, 0, 0, 0}},  // "20" has no ';' behind it
      {"", 0, {0, 0, 0, 0, 0, 0}},
      {"-2147483648;", 1, {-2147483648, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Put back for each case, since a record with fewer numbers leaves the remaining streams as
    // they are.
    randomseeds = saved;
    EXPECT_EQ(ApplyRandSeedsRecord(c.record), c.assigned) << c.record;
    for (int k = 1; k <= 6; ++k)
      EXPECT_EQ(randomseeds[k], c.first6[k - 1] ? c.first6[k - 1] : saved[k]) << c.record << " " << k;
    for (int k = 7; k <= kRandomStreams; ++k) EXPECT_EQ(randomseeds[k], saved[k]);
  }

  // Other seeds first, so the record has something to restore. The 23rd number, 99, is neither
  // stored nor counted.
  init_rand(12);
  EXPECT_EQ(ApplyRandSeedsRecord(all + "99;"), kRandomStreams);  // at most 22
  EXPECT_EQ(Snapshot(), saved);
  EXPECT_EQ(RandSeedsRecord(), all);
  EXPECT_EQ(std::count(all.begin(), all.end(), ';'), kRandomStreams);
}

TEST(RandomStreams, MalformedReplayRecordChangesNoStream) {
  init_rand(13);
  auto before = Snapshot();
  // The first number of 1;x;3; is good and must still not be stored, so a bad entry further on
  // voids the whole record. 2147483648 is one more than a 32-bit signed number holds.
  for (const char* bad : {"1;x;3;", "1;;", "2147483648;", "+-5;", "1 ;", "0x10;"}) {
    try {
      ApplyRandSeedsRecord(bad);
      ADD_FAILURE() << bad;
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find("Invalid random seed"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Snapshot(), before) << bad;
  }
}

TEST(RandomStreams, StreamNumberOutOfRangeIsAConsistencyFailure) {
  init_rand(14);
  auto before = Snapshot();
  EXPECT_THROW(rand_stream(0, 10), Exception);
  EXPECT_THROW(set_randseed(23, 1), Exception);
  // With the checks off, a bad stream number gives 0 or is ignored, and no seed is touched. The
  // flag is global and must be turned on again for the tests that follow.
  assertions_enabled = false;
  EXPECT_EQ(rand_stream(23, 10), 0);
  set_randseed(0, 5);
  assertions_enabled = true;
  EXPECT_EQ(Snapshot(), before);
}

// Foreign threads drawing from and seeding the shared generator never change
// what the streams give on the main thread, nor what init_rand seeds.
TEST(RandomStreams, ForeignThreadDrawsLeaveStreamsIntact) {
  constexpr int kRounds = 200000;
  init_rand(777);
  auto seeded = Snapshot();
  std::vector<std::int32_t> expected;
  // The index goes round the streams: i = 21 draws from stream 22 and i = 22 from stream 1 again.
  // These single-threaded results are what the later passes must reproduce.
  for (int i = 0; i < kRounds; ++i) expected.push_back(rand_stream(1 + i % kRandomStreams, 1 << 20));
  auto final_seeds = Snapshot();

  std::atomic<bool> stop{false};
  std::atomic<long> foreign{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (long n = 0; !stop.load(std::memory_order_relaxed); ++n) {
        if (t == 0 && n % 1000 == 0) Randomize();
        std::int32_t r = Random(100);
        if (r < 0 || r >= 100) std::abort();
        foreign.fetch_add(1, std::memory_order_relaxed);
      }
    });
  while (foreign.load() < 10000) std::this_thread::yield();

  int mismatches = 0;
  long before_passes = foreign.load();
  // At least five passes, and on until the other threads have drawn during
  // them (a loaded machine may not schedule them at once).
  for (int pass = 0; pass < 5 || (foreign.load() - before_passes < 1000 && pass < 2000); ++pass) {
    init_rand(777);
    if (Snapshot() != seeded) ++mismatches;
    for (int i = 0; i < kRounds; ++i)
      if (rand_stream(1 + i % kRandomStreams, 1 << 20) != expected[i]) ++mismatches;
    if (Snapshot() != final_seeds) ++mismatches;
  }
  // Read before stop is set, so it counts draws made while the passes ran; a run without overlap
  // would prove nothing.
  long during = foreign.load() - before_passes;
  stop = true;
  for (auto& th : threads) th.join();
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(during, 0);
}

}  // namespace
