/*
 * Checks how biography text becomes tables of nationalities, names and band weights, and how names
 * are drawn from those tables and shortened. A test feeds text through bio(), which fills globals
 * in the world namespace, then compares the tables or calls name(), which draws with the seed in
 * randomseeds[kCreate]. Where the outcome depends on the seed, Draws repeats the same steps beside
 * it, so the order and number of draws are checked too. Text must be read before a name can be
 * drawn.
 */
#include <set>
#include <string>
#include <vector>

#include "foundation/globaldec.h"
#include "foundation/urandom.h"
#include "world/tests/gameinit_direct_test.h"

namespace {

using namespace gameinit_test;
using world::defNatNamesFreq;
using world::defNationality;

// The seed and JapMode are globals that outlive a test, so the fixture saves them after the base
// set-up and puts them back before the base tear-down. A test may therefore change either one
// freely.
class GameInitNames : public DirectRulesTest {
 protected:
  void SetUp() override {
    DirectRulesTest::SetUp();
    old_seed_ = foundation::randomseeds[kCreate];
    old_jap_ = foundation::JapMode;
  }
  void TearDown() override {
    foundation::randomseeds[kCreate] = old_seed_;
    foundation::JapMode = old_jap_;
    DirectRulesTest::TearDown();
  }

  static void bio(const std::string& body) {
    read_with(world::read_bio, "BIOGRAPHIES\r\n" + body + "\r\nEND_OF_BIOGRAPHIES\r\n");
  }
  // nat goes in as well as out: 0 asks for a nationality to be drawn and returned, while 28 is
  // kept as given.
  static std::string name(std::int32_t side, std::int32_t sex, std::int32_t& nat) {
    std::string result;
    world::BioGetName(side, sex, nat, result);
    return result;
  }
  // The starting value shows that BioShortName writes its output even when the result is empty.
  static std::string short_name(std::u16string_view in) {
    std::u16string out = u"unset";
    world::BioShortName(in, out);
    return foundation::utf16_to_utf8(out);
  }

  // The creation stream's draws for a seed, as rand_create makes them.
  struct Draws {
    std::uint32_t seed;
    // The seed is stepped before the value is taken, and it is stepped even for n = 1, where the
    // result can only be 0. Leaving out such a draw would put the copy out of step with the real
    // stream.
    std::int32_t below(std::int32_t n) {
      seed = foundation::RandStep(seed);
      return foundation::RandBelow(n, seed);
    }
  };

  static constexpr int kCreate = 15;
  std::int32_t old_seed_ = 0;
  bool old_jap_ = false;
};

// The four numbers are weights for sides 1 to 4. As running sums, column 1 becomes 3, 4 and column
// 2 becomes 0, 5. BB has no female first name, and band 1 alone has a weight, so a nationality and
// type never offer more than one name.
const std::string kTwoNations = lines({
    "NATIONALITY", "AA 3 0 1 1", "BB 1 5 0 1", "END_OF_NATIONALITY",
    "NAMES",
    "MALE_SURNAME", "Smith AA1", "Kowal BB1",
    "MALE_FIRST", "John AA1", "Jan BB1",
    "FEMALE_FIRST", "Mary AA1",
    "END_OF_NAMES",
    "NAMES_PROB", "Freq_band 1 10", "Freq_band 2 0", "Freq_band 3 0", "Freq_band 4 0",
    "END_OF_NAMES_PROB"});

// A sum includes the entries before it: column 1 gives 3, then 3 + 1 = 4. The code BBx is cut to
// two characters. Unused entries up to 28 repeat the last sums with an empty code, so entry 28
// holds the column totals.
TEST_F(GameInitNames, ReadsNationalitiesAsRunningSumsUpToEntry28) {
  bio(lines({"NATIONALITY", "AA 3 0 1 2", "BBx 1 5 0 0", "END_OF_NATIONALITY"}));
  EXPECT_EQ(defNationality[0], world::tdefnationality());
  EXPECT_EQ(defNationality[1], (world::tdefnationality{"AA", 3, 0, 1, 2}));
  EXPECT_EQ(defNationality[2], (world::tdefnationality{"BB", 4, 5, 1, 2}));
  for (int i = 3; i <= 28; ++i) EXPECT_EQ(defNationality[i], (world::tdefnationality{"", 4, 5, 1, 2})) << i;
}

// The five slots of a row are the end positions in defNamesIndex of bands 0 to 4, and a band
// starts where the slot before it ends. For nationality 1, type 2, the row 3, 4, 4, 4, 4 puts Zed
// (band 0) at index 2 and John (band 1) at index 3. Smith is indexed twice, once for AA and once
// for BB.
TEST_F(GameInitNames, IndexesNamesByNationalityTypeAndBandInFileOrder) {
  bio(lines({"NATIONALITY", "AA 1 1 1 1", "BB 1 1 1 1", "END_OF_NATIONALITY", "NAMES",
             "MALE_SURNAME", "Smith AA3BB1", "Jones AA3", "MALE_FIRST", "John AA1", "Zed AA0",
             "FEMALE_FIRST", "Mary BB2", "END_OF_NAMES"}));
  const std::vector<std::string> names = {"Smith", "Jones", "John", "Zed", "Mary"};
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(world::defNames[i], names[size_t(i - 1)]);
  const std::vector<int> index = {1, 2, 4, 3, 1, 5};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(world::defNamesIndex[i], index[size_t(i)]) << i;
  using F = world::parray<std::int32_t, 1, 5>;
  EXPECT_EQ(defNatNamesFreq[1][1], (F{{0, 0, 0, 2, 2}}));
  EXPECT_EQ(defNatNamesFreq[1][2], (F{{3, 4, 4, 4, 4}}));
  EXPECT_EQ(defNatNamesFreq[1][3], (F{{4, 4, 4, 4, 4}}));
  EXPECT_EQ(defNatNamesFreq[2][1], (F{{4, 5, 5, 5, 5}}));
  EXPECT_EQ(defNatNamesFreq[2][2], (F{{5, 5, 5, 5, 5}}));
  EXPECT_EQ(defNatNamesFreq[2][3], (F{{5, 5, 6, 6, 6}}));
  EXPECT_EQ(defNatNamesFreq[28][3], (F{{6, 6, 6, 6, 6}}));

  // A new NAMES rebuilds the index from nothing.
  bio(lines({"NAMES", "MALE_FIRST", "Jan BB4", "END_OF_NAMES"}));
  EXPECT_EQ(world::defNamesIndex[0], 1);
  EXPECT_EQ(defNatNamesFreq[2][2], (F{{0, 0, 0, 0, 1}}));
  EXPECT_EQ(defNatNamesFreq[1][3], (F{{0, 0, 0, 0, 0}}));
}

// Band 2 comes before band 1 here, yet the sums follow band order: 50, 50 + 30 = 80, 95, 100.
TEST_F(GameInitNames, BandWeightsBecomeRunningSums) {
  bio(lines({"NAMES_PROB", "Freq_band 2 30", "other words are skipped", "Freq_band 1 50",
             "Freq_band 3 15", "Freq_band 4 5", "END_OF_NAMES_PROB"}));
  EXPECT_EQ(world::defNameFreqBandProb, (world::parray<std::uint8_t, 1, 4>{{50, 80, 95, 100}}));
}

TEST_F(GameInitNames, RefusesBadBiographiesWithTheLine) {
  const std::string nat = "NATIONALITY AA 1 1 1 1 END_OF_NATIONALITY\r\n";
  std::string many = "NATIONALITY";
  // Makes 29 entries, one more than the table takes.
  for (int i = 0; i < 29; ++i) many += " N" + std::to_string(i) + " 1 1 1 1";
  struct Case {
    std::string body, error;
  };
  // Each body is followed by another word on its line, so the error names
  // the body's own line: 2, or 3 after the nationality line.
  const Case cases[] = {
      {nat + "NAMES MALE_FIRST John AA", "Invalid Name String (at line 3)"},
      {nat + "NAMES MALE_FIRST John AA1CC2", "Not found nationality CC in Names (at line 3)"},
      {nat + "NAMES John AA1", "Name John before MALE_SURNAME, MALE_FIRST or FEMALE_FIRST in NAMES (at line 3)"},
      {nat + "NAMES MALE_FIRST John AA5", "Frequency band 5 of John is outside 0..4 (at line 3)"},
      {nat + "NAMES MALE_FIRST John AAx", "'x' is not a valid integer value (at line 3)"},
      {"NATIONALITY AA 1 -1 1 1", "Range check error: nationality AA weight -1 in BIO NATIONALITY is outside 0..65535 (at line 2)"},
      {"NATIONALITY AA 1 60000 1 1 BB 1 6000 1 1", "The weights of column 2 add up to more than 65535 (at line 2)"},
      {many, "Too many nationalities (at most 28) (at line 2)"},
      {"NAMES_PROB Freq_band 5 10", "Range check error: Freq_band 5 in BIO NAMES_PROB is outside 1..4 (at line 2)"},
      {"NAMES_PROB Freq_band 1 256", "Range check error: Freq_band weight 256 in BIO NAMES_PROB is outside 0..255 (at line 2)"},
      {"NAMES_PROB Freq_band 1 200 Freq_band 2 56 END_OF_NAMES_PROB",
       "The frequency band weights add up to 256, more than 255 (at line 2)"},
      {"SURNAMES", "Unexpected identifier SURNAMES in BIO (at line 2)"},
  };
  for (const Case& c : cases) {
    reset();
    EXPECT_EQ(error_with(world::read_bio, "BIOGRAPHIES\r\n" + c.body + " END\r\n"), c.error) << c.body;
  }
  reset();
  EXPECT_EQ(error_with(world::read_bio, "BIOGRAPHIES\r\n" + nat + "NAMES MALE_FIRST John AA1 x\r\n"),
            "Unexpected identifier <end of file> in BIO NAMES (at line 4)");
  // The file ends inside NAMES_PROB: an error, not an endless skip.
  EXPECT_EQ(error_with(world::read_bio, "BIOGRAPHIES NAMES_PROB Freq_band 1 10 words"),
            "Unexpected identifier <end of file> in BIO NAMES_PROB (at line 1)");
}

TEST_F(GameInitNames, DrawsTheNationalityByTheColumnWeights) {
  bio(kTwoNations);
  EXPECT_EQ(defNationality[28].AmProb, 4);
  std::set<std::int32_t> seen;
  for (std::uint32_t seed = 0; seed < 64; ++seed) {
    // The multiplier is odd, so the 64 products stay distinct in 32 bits while being spread far
    // apart.
    foundation::randomseeds[kCreate] = std::int32_t(seed * 2654435761u);
    Draws d{std::uint32_t(foundation::randomseeds[kCreate])};
    std::int32_t r = d.below(4) + 1;
    std::int32_t nat = 0;
    std::string n = name(1, 1, nat);
    // The draw runs from 1 to the column total of 4. Values 1 to 3 fall within AA's sum of 3, and
    // 4 goes to BB.
    EXPECT_EQ(nat, r <= 3 ? 1 : 2) << r;
    EXPECT_EQ(n, r <= 3 ? "John Smith" : "Jan Kowal") << r;
    seen.insert(r);
  }
  // Proves that the seeds reached both sides of the boundary between 3 and 4.
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(GameInitNames, FallsBackToTheFirstNationalitysNamesOfAType) {
  bio(kTwoNations);
  // Column 2 weighs only BB, which has no female first names.
  std::int32_t nat = 0;
  // The surname comes from BB, but Mary is borrowed from nationality 1, and nat still reports 2.
  // No seed is set because the weights and single names leave one possible result.
  EXPECT_EQ(name(2, 2, nat), "Mary Kowal");
  EXPECT_EQ(nat, 2);
}

// Both calls start from one seed and must leave the same seed behind, so asking for nationality 28
// does not shift the draws that follow it.
TEST_F(GameInitNames, NationalityTwentyEightGetsTheSurnameAloneAndTheSameDraws) {
  bio(kTwoNations);
  foundation::randomseeds[kCreate] = 12345;
  std::int32_t nat = 0;
  name(1, 1, nat);
  std::int32_t after_normal = foundation::randomseeds[kCreate];
  foundation::randomseeds[kCreate] = 12345;
  nat = 28;
  // Nationality 28 has no names of its own: those of nationality 1.
  EXPECT_EQ(name(1, 1, nat), "Smith");
  EXPECT_EQ(nat, 28);
  EXPECT_EQ(foundation::randomseeds[kCreate], after_normal);
}

TEST_F(GameInitNames, DrawsTheBandByItsWeightAndRedrawsEmptyBands) {
  bio(lines({"NATIONALITY", "AA 1 1 1 1", "END_OF_NATIONALITY", "NAMES", "MALE_SURNAME",
             "Surname AA1", "MALE_FIRST", "Never AA0", "First AA1", "Second AA2", "Third AA3",
             "Fourth AA4", "END_OF_NAMES", "NAMES_PROB", "Freq_band 1 50", "Freq_band 2 30",
             "Freq_band 3 15", "Freq_band 4 5", "END_OF_NAMES_PROB"}));
  const char* bands[] = {"", "First", "Second", "Third", "Fourth"};
  // Picks the first band whose running sum reaches m, with sums 50, 80, 95 and 100. So 80 is still
  // band 2 and 81 is band 3.
  auto band_of = [](std::int32_t m) { return m <= 50 ? 1 : m <= 80 ? 2 : m <= 95 ? 3 : 4; };
  bool saw81 = false;
  // Runs at least 200 seeds and then stops once m = 81, the first value of band 3, has turned up.
  for (std::uint32_t seed = 1; seed < 2000 && !(saw81 && seed > 200); ++seed) {
    Draws d{seed};
    d.below(1);                              // nationality
    std::int32_t m = d.below(100) + 1;       // band of the first name
    d.below(1);                              // the name within the band
    // A draw that lands in a band without surnames is thrown away and repeated, so the number of
    // steps varies with the seed.
    while (band_of(d.below(100) + 1) != 1) { // the surname lives in band 1 only
    }
    d.below(1);
    foundation::randomseeds[kCreate] = std::int32_t(seed);
    std::int32_t nat = 0;
    EXPECT_EQ(name(3, 1, nat), std::string(bands[band_of(m)]) + " Surname") << m;
    // Equal seeds mean that the code made exactly as many draws as the copy above.
    EXPECT_EQ(std::uint32_t(foundation::randomseeds[kCreate]), d.seed);
    if (m == 81) {
      saw81 = true;
      EXPECT_EQ(band_of(m), 3);
    }
  }
  EXPECT_TRUE(saw81);
}

// Type 2 is reported when both types fail, because the first name is drawn before the surname. The
// side and sex cases have empty rules, so those checks must come before the ones on weights and
// names.
TEST_F(GameInitNames, RefusesToDrawFromDataWithoutNamesOrWeights) {
  struct Case {
    std::string rules;
    std::int32_t side, sex, nat;
    std::string error;
  };
  const std::string names = "NAMES MALE_SURNAME S AA1 MALE_FIRST F AA1 END_OF_NAMES ";
  const std::string band = "NAMES_PROB Freq_band 1 10 END_OF_NAMES_PROB ";
  const Case cases[] = {
      {"NATIONALITY AA 1 0 1 1 END_OF_NATIONALITY " + names + band, 2, 1, 0,
       "No nationality can be drawn: the weights of name column 2 are all 0"},
      {"NATIONALITY AA 1 1 1 1 END_OF_NATIONALITY " + names + band, 1, 2, 0,
       "No name of type 3 can be drawn for nationality 1: no names in the bands with a weight"},
      {"NATIONALITY AA 1 1 1 1 END_OF_NATIONALITY " + names, 1, 1, 0,
       "No name of type 2 can be drawn for nationality 1: no names in the bands with a weight"},
      {"NATIONALITY AA 1 1 1 1 END_OF_NATIONALITY NAMES MALE_SURNAME S AA2 MALE_FIRST F AA1 "
       "END_OF_NAMES " + band, 1, 1, 0,
       "No name of type 1 can be drawn for nationality 1: no names in the bands with a weight"},
      {"", 0, 1, 0, "Invalid side 0"},
      {"", 5, 1, 0, "Invalid side 5"},
      {"", 1, 3, 0, "Invalid sex 3"},
      {"", 1, 0, 28, "Invalid sex 0"},
  };
  for (const Case& c : cases) {
    reset();
    bio(c.rules);
    std::int32_t nat = c.nat;
    std::string result;
    try {
      world::BioGetName(c.side, c.sex, nat, result);
      ADD_FAILURE() << "no error: " << c.error;
    } catch (const foundation::Exception& e) {
      EXPECT_EQ(e.message(), c.error);
    }
  }
  // A column of weight 0 still gives nationality 28 its name.
  reset();
  // The same zero column raised an error above when nat was 0.
  bio("NATIONALITY AA 1 0 1 1 END_OF_NATIONALITY " + names + band);
  std::int32_t nat = 28;
  EXPECT_EQ(name(2, 1, nat), "S");
}

// A leading title ending in a dot is dropped, and outer spaces are ignored. A quoted nickname is
// removed, and the other words then stay unshortened.
TEST_F(GameInitNames, ShortensNamesToInitialsAndTheLastWord) {
  const std::pair<std::u16string, std::string> cases[] = {
      {u"Smith", "Smith"},
      {u" John Smith ", "J. Smith"},
      {u"John Paul Smith", "J. P. Smith"},
      {u"Dr. John Smith", "J. Smith"},
      {u"Mary Ann \"Rosie\" Jones", "Mary Ann Jones"},
      {u"", ""},
      {u"   ", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(short_name(in), out) << out;

  // In this mode the part after the last middle dot is kept, in its full or half width form. A dot
  // with nothing after it leaves the name whole, and spaces do not split it.
  foundation::JapMode = true;
  EXPECT_EQ(short_name(u"\u30E4\u30DE\u30C0\u30FB\u30BF\u30ED"), "\u30BF\u30ED");
  EXPECT_EQ(short_name(u"AB\uFF65CD\uFF65EF"), "EF");
  EXPECT_EQ(short_name(u"AB\u30FB"), "AB\u30FB");
  EXPECT_EQ(short_name(u"John Smith"), "John Smith");
}

TEST_F(GameInitNames, ReadsBioThroughTheDriver) {
  if (!dispatched("BIOGRAPHIES")) GTEST_SKIP() << "BIOGRAPHIES is not in the section table yet";
  put("data/gameinit/bio.txt", "GAMEINIT\r\nBIOGRAPHIES\r\n" + kTwoNations +
                                   "END_OF_BIOGRAPHIES\r\nEND_OF_GAMEINIT\r\n");
  world::read_specific_gameinit("bio");
  std::int32_t nat = 0;
  // Column 3 weighs AA alone, so the result does not depend on the seed.
  EXPECT_EQ(name(3, 2, nat), "Mary Smith");
}

}  // namespace
