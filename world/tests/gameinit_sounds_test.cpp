/*
 * Checks how the explosion, exclamation, voice and music sections of the rules files fill the
 * global tables in world, and how the exclamation texts are loaded and looked up. Most tests hand
 * a section's text straight to its reader through read_with and then inspect the tables; the last
 * one goes through files in the game folder and the driver. The tables outlive a reading, so a
 * second reading within a test shows what a section resets and what it keeps. Refused input is
 * checked by the exact error message, line number included.
 */
#include <string>

#include "foundation/text.h"
#include "world/tests/gameinit_direct_test.h"

namespace {

using namespace gameinit_test;
using world::defExclamations;
using world::defExplosion;

class GameInitSounds : public DirectRulesTest {
 protected:
  // Gives the text in UTF-8 so that the tests can compare it with plain literals. An unknown key
  // and a list that was never read both come out as an empty string.
  static std::string text_of(std::string_view key) {
    return foundation::utf16_to_utf8(world::GetExclamationText(key));
  }
};

TEST_F(GameInitSounds, ReadsExplosionSetsAndTheirKinds) {
  // The first number after TYPE is how many kinds follow, so TYPE 2 3 7 means kinds 3 and 7. A
  // later TYPE in the same set replaces the earlier one: kind 5 of expl_big is dropped, and TYPE 0
  // leaves expl_small with none.
  read_with(world::read_explosions,
            lines({"EXPLOSIONS", "NAME expl_big", "SPEED 3", "SOUND boom", "TYPE 1 5", "TYPE 2 3 7",
                   "NAME expl_small", "TYPE 1 2", "TYPE 0", "NAME expl_third", "TYPE 1 13",
                   "END_OF_EXPLOSIONS"}));
  EXPECT_EQ(world::ndefExplosions, 3);
  EXPECT_EQ(defExplosion[1].gma_file, "expl_big");
  EXPECT_EQ(defExplosion[1].speed, 3);
  EXPECT_EQ(defExplosion[1].sound_file, "boom");
  for (int t = 1; t <= 13; ++t) {
    EXPECT_EQ(defExplosion[1].types[t], t == 3 || t == 7) << t;
    EXPECT_FALSE(defExplosion[2].types[t]) << t;
    EXPECT_EQ(defExplosion[3].types[t], t == 13) << t;
  }
  // A new reading counts the sets anew and keeps what it does not name.
  read_with(world::read_explosions, "EXPLOSIONS NAME again END_OF_EXPLOSIONS");
  EXPECT_EQ(world::ndefExplosions, 1);
  EXPECT_EQ(defExplosion[1].gma_file, "again");
  // The second section gave no SPEED, so the 3 read for expl_big is still in slot 1 under the new
  // name.
  EXPECT_EQ(defExplosion[1].speed, 3);
}

TEST_F(GameInitSounds, ReadsExclamationsWithTheirProbabilitySets) {
  // PROB selects a probability set and ITEM fills its next slot; set 2 holds one item when EXCL 5
  // begins. The entries come as 2, 5, 4 because they need not be in order.
  const std::string text =
      lines({"EXCLAMATIONS", "EXCL 2", "NAME CAx", "LOG 1", "DISPLAY 0", "ENEMY 5", "FADE 1",
             "HINT 0", "PROB 1", "ITEM 3 0", "ITEM 4 -1", "PROB 2", "ITEM 5 7", "EXCL 5",
             "ITEM 9 -128", "EXCL 4", "END_OF_EXCLAMATIONS"});
  read_with(world::read_exclamations, text);
  const world::tExclamation& e = defExclamations[2];
  // Of the word CAx only the first two characters are kept.
  EXPECT_EQ(e.Name, "CA");
  // ENEMY 5 shows that a flag need not be 1 to count as true.
  EXPECT_TRUE(e.Log && e.Enemy && e.Fade);
  EXPECT_FALSE(e.Display || e.Hint);
  EXPECT_EQ(e.ProbsCount, 2);
  EXPECT_EQ(e.Prob[1][1], (world::tProbItem{3, 0}));
  EXPECT_EQ(e.Prob[1][2], (world::tProbItem{4, -1}));
  EXPECT_EQ(e.Prob[2][1], (world::tProbItem{5, 7}));
  // ITEM after EXCL without PROB: where the previous exclamation stopped.
  EXPECT_EQ(defExclamations[5].Prob[2][2], (world::tProbItem{9, -128}));
  // The item was stored, but EXCL 5 had no PROB of its own, and those are what ProbsCount counts.
  EXPECT_EQ(defExclamations[5].ProbsCount, 0);
  // This is not the number of entries in the section: the last reading below has a single EXCL and
  // gives 6. Both values are one less than the last EXCL number read, 4 and then 7.
  EXPECT_EQ(world::defExclamationsCount, 3);

  // The count starts anew at each reading.
  read_with(world::read_exclamations, text);
  EXPECT_EQ(defExclamations[2].ProbsCount, 2);
  read_with(world::read_exclamations, "EXCLAMATIONS EXCL 7 PROB 3 END_OF_EXCLAMATIONS");
  // Exclamation 2 is absent from this section and keeps its 2, so starting a section does not
  // clear the counts of entries it leaves out.
  EXPECT_EQ(defExclamations[2].ProbsCount, 2);
  // One PROB was read, with number 3: the count follows the PROB words, not the highest set
  // number.
  EXPECT_EQ(defExclamations[7].ProbsCount, 1);
  EXPECT_EQ(world::defExclamationsCount, 6);
}

TEST_F(GameInitSounds, ReadsVoicesAndMusic) {
  // Voices take slots in file order from 1 and carry their number with them, so ITEM 101 lands in
  // slot 2. The quotes let a name hold a space.
  read_with(world::read_voices, "VOICES ITEM 1 ARM ITEM 101 \"Major Hill\" END_OF_VOICES");
  EXPECT_EQ(world::defVoicesCount, 2);
  EXPECT_EQ(world::defvoices[1], (world::tVoice{1, "ARM"}));
  EXPECT_EQ(world::defvoices[2], (world::tVoice{101, "Major Hill"}));

  read_with(world::read_music,
            lines({"MUSIC", "WAV 2 1 ar_combat1", "WAV 0 5 menu", "WAV 2 1 ar_combat2", "END_OF_MUSIC"}));
  EXPECT_EQ(world::nmusic, 3);
  EXPECT_EQ(world::defmusic[3], (world::tdefmusic{2, 1, "ar_combat2"}));
  // Counted per pair of the two WAV numbers: 2 1 occurs twice, and the 0 5 entry between them does
  // not disturb it.
  EXPECT_EQ(world::defmusiccount[2][1], 2);
  EXPECT_EQ(world::defmusiccount[0][5], 1);
  // A new reading counts anew.
  read_with(world::read_music, "MUSIC WAV 1 1 x END_OF_MUSIC");
  EXPECT_EQ(world::nmusic, 1);
  EXPECT_EQ(world::defmusiccount[2][1], 0);
  EXPECT_EQ(world::defmusiccount[1][1], 1);
}

// Builds bodies that run past a table's capacity, for example 51 NAME entries against the limit of
// 50 explosions.
std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST_F(GameInitSounds, RefusesBadEntriesWithTheLine) {
  struct Case {
    // The readers take no arguments and return nothing, so a plain function pointer can name them;
    // a refusal shows as an exception.
    void (*reader)();
    std::string section, body, error;
  };
  // Each body stands on line 2 with a further word behind it.
  const Case cases[] = {
      {world::read_explosions, "EXPLOSIONS", "SPEED 3", "SPEED before NAME in EXPLOSIONS (at line 2)"},
      {world::read_explosions, "EXPLOSIONS", "NAME a TYPE 2 1 14",
       "Range check error: TYPE 14 in EXPLOSIONS is outside 1..13 (at line 2)"},
      {world::read_explosions, "EXPLOSIONS", "NAME a TYPE 1 0",
       "Range check error: TYPE 0 in EXPLOSIONS is outside 1..13 (at line 2)"},
      {world::read_explosions, "EXPLOSIONS", repeated("NAME a ", 51),
       "Too many explosions (at most 50) (at line 2)"},
      {world::read_explosions, "EXPLOSIONS", "NAME a COLOR 3",
       "Unexpected identifier COLOR in EXPLOSIONS (at line 2)"},
      {world::read_exclamations, "EXCLAMATIONS", "EXCL 61", "Too many exclamations (at line 2)"},
      {world::read_exclamations, "EXCLAMATIONS", "EXCL 0", "Too many exclamations (at line 2)"},
      {world::read_exclamations, "EXCLAMATIONS", "PROB 4", "Too many probability (at line 2)"},
      {world::read_exclamations, "EXCLAMATIONS", "PROB 0", "Too many probability (at line 2)"},
      {world::read_exclamations, "EXCLAMATIONS", "PROB 1 " + repeated("ITEM 1 0 ", 36),
       "Too many probability items (at line 2)"},
      {world::read_exclamations, "EXCLAMATIONS", "ITEM 256 0",
       "Range check error: ITEM 256 in EXCLAMATIONS is outside 0..255 (at line 2)"},
      {world::read_exclamations, "EXCLAMATIONS", "ITEM 1 128",
       "Range check error: ITEM 128 in EXCLAMATIONS is outside -128..127 (at line 2)"},
      {world::read_exclamations, "EXCLAMATIONS", "LOG yes", "'yes' is not a valid integer value (at line 2)"},
      {world::read_exclamations, "EXCLAMATIONS", "VOICE 1",
       "Unexpected identifier VOICE in EXCLAMATIONS (at line 2)"},
      {world::read_voices, "VOICES", repeated("ITEM 1 a ", 36), "Too many voices (at line 2)"},
      {world::read_voices, "VOICES", "ITEM 300 a",
       "Range check error: ITEM 300 in VOICES is outside 0..255 (at line 2)"},
      {world::read_voices, "VOICES", "ITEM 1 " + std::string(256, 'v'),
       "Voice name vvvvvvvvvvvvvvvvvvvv... is longer than 255 characters (at line 2)"},
      {world::read_voices, "VOICES", "NAME a", "Unexpected identifier NAME in VOICES (at line 2)"},
      {world::read_music, "MUSIC", repeated("WAV 1 1 m ", 601), "MaxMusic reached! (at line 2)"},
      {world::read_music, "MUSIC", "WAV 6 0 m",
       "Assertion failure: WAV nation 6 class 0 in MUSIC, each must be 0..5 (at line 2)"},
      {world::read_music, "MUSIC", "WAV 0 -1 m",
       "Assertion failure: WAV nation 0 class -1 in MUSIC, each must be 0..5 (at line 2)"},
      {world::read_music, "MUSIC", "OGG 1 1 m", "Unexpected identifier OGG in MUSIC (at line 2)"},
  };
  for (const Case& c : cases) {
    // Tables and counters are global, so a case must not start from what the refused one before it
    // left half filled.
    reset();
    EXPECT_EQ(error_with(c.reader, c.section + "\r\n" + c.body + " END\r\n"), c.error) << c.body;
  }
  for (const Case& c : cases) {
    EXPECT_EQ(error_with(c.reader, c.section + "\r\n"),
              "Unexpected identifier <end of file> in " + c.section + " (at line 2)");
  }
}

TEST_F(GameInitSounds, ReadsExclamationTextsSortedByKey) {
  EXPECT_EQ(world::defExclamationsWri, nullptr);
  EXPECT_EQ(text_of("EX_CA-ARM-1"), "");
  // Words are taken in pairs, key then text, and the comment in braces yields none. The keys stand
  // out of order, one in lower case and one given twice, to exercise sorting and lookup.
  read_wri(world::read_exclamations_wri,
           u"EX_ZZ-ARM-1 \"Last one\"\r\nEX_CA-ARM-2 \"Moving out!\"\r\n{a comment}\r\n"
           u"ex_ca-arm-1 Yes\r\nEX_CA-ARM-2 \"second\"\r\nEX_ODD");
  ASSERT_NE(world::defExclamationsWri, nullptr);
  const auto& items = world::defExclamationsWri->Items();
  ASSERT_EQ(items.size(), 5u);
  // The order ignores case: by character codes the lower-case key would come after the capitals.
  EXPECT_EQ(items[0].key, "ex_ca-arm-1");
  EXPECT_EQ(items[1].key, "EX_CA-ARM-2");
  EXPECT_EQ(items[4].key, "EX_ZZ-ARM-1");
  EXPECT_EQ(text_of("EX_CA-ARM-1"), "Yes");
  // Both entries for this key stay in the list, and the lookup gives the one that came first in
  // the file.
  EXPECT_EQ(text_of("EX_CA-ARM-2"), "Moving out!");
  EXPECT_EQ(text_of("EX_ZZ-ARM-1"), "Last one");
  EXPECT_EQ(text_of("EX_CA-ARM-3"), "");
  // An odd number of words: the last key's text is the end-of-file word.
  EXPECT_EQ(world::GetExclamationText("EX_ODD"), std::u16string(1, u'\0'));

  // A new reading replaces the texts; releasing destroys the list.
  read_wri(world::read_exclamations_wri, u"EX_NEW x");
  EXPECT_EQ(world::defExclamationsWri->Count(), 1);
  EXPECT_EQ(text_of("EX_CA-ARM-1"), "");
  world::Free_exclamations_wri();
  EXPECT_EQ(world::defExclamationsWri, nullptr);
  EXPECT_EQ(text_of("EX_NEW"), "");
}

TEST_F(GameInitSounds, ReadsTheFilesThroughTheDriver) {
  // A section that the driver does not know yet makes the test skip instead of fail.
  for (const char* word : {"EXPLOSIONS", "EXCLAMATIONS", "VOICES", "MUSIC"})
    if (!dispatched(word)) GTEST_SKIP() << word << " is not in the section table yet";
  if (!dispatched_name_file("Exclamations")) GTEST_SKIP() << "Exclamations is not a name file yet";
  put("data/gameinit/explosions.txt",
      lines({"GAMEINIT", "EXPLOSIONS", "NAME e1", "END_OF_EXPLOSIONS", "END_OF_GAMEINIT"}));
  // Any section may stand in any file.
  put("data/gameinit/voices.txt",
      lines({"GAMEINIT", "VOICES", "ITEM 7 ARM", "END_OF_VOICES", "MUSIC", "WAV 3 2 ru_prep",
             "END_OF_MUSIC", "EXCLAMATIONS", "EXCL 3", "NAME CA", "END_OF_EXCLAMATIONS",
             "END_OF_GAMEINIT"}));
  put("data/gameinit/Exclamations.wri", wri(u"EX_CA-ARM-1 \"Hello there\"\r\n"));
  world::read_specific_gameinit("explosions");
  world::read_specific_gameinit("voices");
  world::read_specific_unicodegameinit("Exclamations");
  // Checked after all three files were read, so a later file must leave the tables of the earlier
  // ones alone.
  EXPECT_EQ(defExplosion[1].gma_file, "e1");
  EXPECT_EQ(world::defvoices[1].Name, "ARM");
  EXPECT_EQ(world::defmusiccount[3][2], 1);
  EXPECT_EQ(defExclamations[3].Name, "CA");
  EXPECT_EQ(text_of("EX_CA-ARM-1"), "Hello there");

  put("data/gameinit/music.txt", lines({"GAMEINIT", "MUSIC", "WAV 1 9 x", "END_OF_MUSIC", "END_OF_GAMEINIT"}));
  try {
    world::read_specific_gameinit("music");
    ADD_FAILURE() << "no error";
  } catch (const foundation::EReadException& e) {
    // The driver puts the file's path, with backslashes, before the reader's message. The line
    // counts from the top of the file: GAMEINIT is 1, MUSIC 2 and the bad WAV 3.
    EXPECT_EQ(e.message(),
              "data\\gameinit\\music.txt: Assertion failure: WAV nation 1 class 9 in MUSIC, each must "
              "be 0..5 (at line 3)");
  }
}

}  // namespace
