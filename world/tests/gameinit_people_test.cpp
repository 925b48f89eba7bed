/*
 * Checks how nation words are resolved and how the NATIONS and PEOPLE sections fill the global
 * nation and human tables. Tests feed text through read_section or section_error, or a single word
 * through nation_of, and compare the tables, counters or error messages. Nation words matter to
 * both parts, because a class names its nation with one, and that nation decides how many symbols
 * and fall directions the class then reads. The accepted words change once a NATIONS section has
 * been read.
 */
#include <string>

#include "world/tests/gameinit_test.h"
#include "world/ugameinit_people.h"

namespace {

using namespace gameinit_test;
using world::defhumans;

class GameInitPeople : public RulesTest {
 protected:
  // The nation that read_nation gives for `word`, or its error.
  static std::string nation_of(const std::string& word) {
    foundation::open_text_buffer(world::f, "t.txt", "\"" + word + "\"");
    try {
      return std::to_string(world::read_nation());
    } catch (const foundation::Exception& e) {
      return e.message();
    }
  }
};

// Before a NATIONS section, the four built-in words must match exactly, including case, and
// numbers are not accepted.
TEST_F(GameInitPeople, NationWordsBeforeAnyNationsSection) {
  struct Case {
    std::string word, result;
  };
  for (const Case& c : {Case{"American", "1"}, Case{"Arabian", "2"}, Case{"Russian", "3"},
                        Case{"Nature", "0"}, Case{"Americans", "unknown nation Americans (at line 1)"},
                        Case{"american", "unknown nation american (at line 1)"},
                        Case{"2", "unknown nation 2 (at line 1)"}})
    EXPECT_EQ(nation_of(c.word), c.result) << c.word;
}

// Once names are loaded, case no longer matters, and both American and Americans give 1. Number
// words are tried too: 17 comes back unchanged although nnations is 3, and 777 is read as a number
// but stopped by the 0..255 check. An empty word also goes down the number path and fails in the
// conversion.
TEST_F(GameInitPeople, NationWordsAfterANationsSection) {
  read_section(lines({"NATIONS", "NATION_LABEL Nations", "NATION 0", "NAME E(Nature)C(Priroda)", "SYMBOL na",
                      "NATION 1", "NAME E(Americans)C(Americane)", "SYMBOL us", "NATION 2",
                      "NAME E(Arabians)", "NATION 3", "NAME Russians", "END_OF_NATIONS"}));
  EXPECT_EQ(world::nnations, 3);
  EXPECT_EQ(world::defnations.nations[1].symbol, "us");
  struct Case {
    std::string word, result;
  };
  for (const Case& c : {Case{"americans", "1"}, Case{"Americans", "1"}, Case{"American", "1"},
                        Case{"ARABIAN", "2"}, Case{"nature", "0"}, Case{"3", "3"}, Case{"17", "17"},
                        Case{"0", "unknown nation 0 (at line 1)"}, Case{"9", "unknown nation 9 (at line 1)"},
                        Case{"ssians", "3"},  // a plain name loses its first two characters
                        Case{"777", "Range check error: nation 777 is outside 0..255 (at line 1)"},
                        Case{"", "'' is not a valid integer value (at line 1)"}})
    EXPECT_EQ(nation_of(c.word), c.result) << c.word;
}

// CleanName drops the first two characters and stops at the first closing bracket, or at the end
// if there is none. IsNumber takes the digits 1 to 7 and the empty string, and refuses 10 because
// of its 0. That is why nation_of gives 17 for "17" but an error for "0".
TEST_F(GameInitPeople, CleanNameAndIsNumber) {
  EXPECT_EQ(world::CleanName("E(Americans)C(x)"), "Americans");
  EXPECT_EQ(world::CleanName("E(Arabians"), "Arabians");
  EXPECT_EQ(world::CleanName("E)"), "");
  EXPECT_EQ(world::CleanName("E()"), "");
  EXPECT_TRUE(world::IsNumber("1234567"));
  EXPECT_TRUE(world::IsNumber(""));
  EXPECT_FALSE(world::IsNumber("10"));
  EXPECT_FALSE(world::IsNumber("8"));
  EXPECT_FALSE(world::IsNumber("3a"));
}

// Inside ATTACK the words of the class are not valid until END_OF_ATTACK, so SPEED is reported
// there under a longer section name. A class without a nation needs six symbols, so five of them
// run into the end of the file.
TEST_F(GameInitPeople, SectionErrorsNameTheWordAndLine) {
  struct Case {
    std::string text, error;
  };
  const Case cases[] = {
      {lines({"NATIONS", "NATION 1", "FLAG x"}), "Unexpected identifier FLAG in NATIONS (at line 3)"},
      {"NATIONS NATION 4 NAME x", "Range check error: NATION 4 in NATIONS is outside 0..3 (at line 1)"},
      {lines({"PEOPLE", "SIGHT 5", "CLASS 1"}), "Unexpected identifier CLASS in PEOPLE (at line 3)"},
      {lines({"PEOPLE", "CLASSES", "CLASS 1", "SPEED 4 x"}), "Unexpected identifier SPEED in PEOPLE CLASSES (at line 4)"},
      {"PEOPLE COLORS COLOR 1 SYMBOL x", "Unexpected identifier SYMBOL in PEOPLE COLORS (at line 1)"},
      {"PEOPLE GENDERS GENDER 3 NAME x", "Range check error: GENDER 3 in PEOPLE GENDERS is outside 1..2 (at line 1)"},
      {"PEOPLE ATTRIBUTES ATTRIBUTE 1 x", "Unexpected identifier x in PEOPLE ATTRIBUTES (at line 1)"},
      {"PEOPLE SKILLS SKILL 5 x", "Range check error: SKILL 5 in PEOPLE SKILLS is outside 1..4 (at line 1)"},
      {"PEOPLE CLASSES CLASS 100 x", "Range check error: CLASS 100 in PEOPLE CLASSES is outside 1..99 (at line 1)"},
      {"PEOPLE CLASSES CLASS 1 ATTACK 4 x", "Range check error: ATTACK 4 in PEOPLE CLASSES is outside 1..3 (at line 1)"},
      {"PEOPLE CLASSES CLASS 1 ATTACK 1 RANGE 3 SPEED", "Unexpected identifier SPEED in PEOPLE CLASSES ATTACK (at line 1)"},
      {"PEOPLE CLASSES CLASS 1 HEIGHT 32768 x", "Range check error: HEIGHT 32768 in PEOPLE CLASSES is outside -32768..32767 (at line 1)"},
      {"PEOPLE CLASSES CLASS 1 ARMOR_BONUS 256 1", "Range check error: ARMOR_BONUS 256 in PEOPLE CLASSES is outside 0..255 (at line 1)"},
      {"PEOPLE CLASSES CLASS 1 NATION Martian x", "unknown nation Martian (at line 1)"},
      {"PEOPLE CLASSES CLASS 1 SYMBOLS a b c d e", "Unexpected identifier <end of file> in PEOPLE CLASSES (at line 1)"},
  };
  for (const Case& c : cases) {
    world::UGameInitInit();
    EXPECT_EQ(section_error(c.text), c.error) << c.text;
  }
}

TEST_F(GameInitPeople, SymbolsFollowTheClassNation) {
  // The picture files must exist before the section is read, because the defined flags asserted
  // below depend on them.
  put("people/sol_us_m.gmz", "x");
  put("people/sol_ru_f.gmz", "x");
  // Class 1 has no nation, so its six words go to nations 1 to 3, male then female. Class 2 is
  // Russian, so it takes two words, and both land in row 3.
  read_section(lines({"PEOPLE", "CLASSES", "CLASS 1", "NAME Soldier",
                      "SYMBOLS sol_us_m sol_us_f sol_ar_m sol_ar_f sol_ru_m sol_ru_f",
                      "FALL_DIRECTIONS 1 2 3 4 5 6", "CLASS 2", "NATION Russian", "SYMBOLS eng_m sol_ru_f",
                      "FALL_DIRECTIONS 7 8", "END_OF_CLASSES", "END_OF_PEOPLE"}));
  const world::tdefclass& c1 = defhumans.classes[1];
  EXPECT_EQ(c1.nation, -1);
  EXPECT_EQ(c1.symbols[0][1], "") << "nation 0 is not touched";
  EXPECT_EQ(c1.symbols[1][1], "sol_us_m");
  EXPECT_EQ(c1.symbols[2][2], "sol_ar_f");
  EXPECT_EQ(c1.symbols[3][2], "sol_ru_f");
  EXPECT_TRUE(c1.defined[1][1]);
  EXPECT_FALSE(c1.defined[1][2]) << "no picture file";
  EXPECT_TRUE(c1.defined[3][2]);
  // The third number belongs to nation 2, gender 1: (2 - 1) * 2 + 1 = 3.
  EXPECT_EQ(c1.fall_dirs[2][1], 3);
  EXPECT_EQ(c1.fall_dirs[3][2], 6);
  const world::tdefclass& c2 = defhumans.classes[2];
  EXPECT_EQ(c2.nation, 3);
  EXPECT_EQ(c2.symbols[3][1], "eng_m");
  // The symbol is stored even though eng_m has no picture file. The flag alone tells the two cases
  // apart.
  EXPECT_FALSE(c2.defined[3][1]);
  EXPECT_TRUE(c2.defined[3][2]);
  EXPECT_EQ(c2.fall_dirs[3][1], 7);
  EXPECT_EQ(c2.fall_dirs[3][2], 8);
  EXPECT_EQ(world::nclasses, 2);
  EXPECT_EQ(world::professions_fnames[1], "Soldier");
}

TEST_F(GameInitPeople, ClassEntryResetsItsListedFieldsOnly) {
  // The values differ from the defaults checked further down, so a field that is not reset shows
  // up. Of the two numbers after a bonus word, the first goes to the desc field and the second to
  // the bonus itself.
  const std::string first = lines({
      "PEOPLE", "CLASSES", "CLASS 5", "NAME Sniper", "CLASS_TYPE 1", "CLASS_OVERRIDE 2", "HEAD 0",
      "CUSTOMSOUND snip", "ICON ico", "HEIGHT -12", "PAYLOADOVERRIDE 3", "COMMBUTTONPAGE 4",
      "SYMBOLS a b c d e f", "SPEED_BONUS 10 11", "ARMOR_BONUS 12 13", "SIGHT_BONUS 14 15",
      "ATTACKS 2", "ANIM_COUNT 30", "ATTACK 2", "DAMAGE 5 6 7", "RANGE 9", "END_OF_ATTACK",
      "SEL_XY 3 4", "SOUND_NAME shot", "SOUND_CYCLE 1", "END_OF_CLASSES", "END_OF_PEOPLE"});
  read_section(first);
  // A reference into the global table, so the checks after the second read see the new values
  // through it.
  world::tdefclass& c = defhumans.classes[5];
  EXPECT_EQ(c.class_type, 1);
  EXPECT_EQ(c.class_override, 2);
  EXPECT_FALSE(c.head);
  EXPECT_EQ(c.height, -12);
  EXPECT_EQ(c.PayloadOverride, 3);
  EXPECT_EQ(c.commbuttonpage, 4);
  EXPECT_EQ(c.speed_bonus_desc, 10);
  EXPECT_EQ(c.speed_bonus, 11);
  EXPECT_EQ(c.armor_bonus, 13);
  EXPECT_EQ(c.sight_bonus_desc, 14);
  EXPECT_EQ(c.attack[2].damage[3], 7);
  EXPECT_EQ(c.sel_oy, 4);
  EXPECT_TRUE(c.sound_cycle);

  // The entry holds nothing but its number, so what changes now is done by the CLASS word itself.
  read_section("PEOPLE CLASSES CLASS 5 END_OF_CLASSES END_OF_PEOPLE");
  EXPECT_EQ(c.name, "");
  EXPECT_EQ(c.nation, -1);
  EXPECT_EQ(c.symbols[1][1], "");
  EXPECT_EQ(c.speed_bonus, 0);
  EXPECT_EQ(c.armor_bonus_desc, 0);
  EXPECT_EQ(c.sel_ox, 0);
  // Not every default is zero or empty: this offset, the sound name, the head flag, the nation and
  // the button page have values of their own.
  EXPECT_EQ(c.sel_oy, -30);
  EXPECT_EQ(c.sound_name, "none");
  EXPECT_FALSE(c.sound_cycle);
  EXPECT_TRUE(c.head);
  EXPECT_EQ(c.customsound + c.icon, "");
  EXPECT_EQ(c.height, 0);
  EXPECT_EQ(c.class_override, 0);
  EXPECT_EQ(c.PayloadOverride, 0);
  EXPECT_EQ(c.commbuttonpage, -1);
  // Kept: class type, animation count, attack modes and the attacks.
  EXPECT_EQ(c.class_type, 1);
  EXPECT_EQ(c.anim_count, 30);
  EXPECT_EQ(c.attacks, 2);
  EXPECT_EQ(c.attack[2].damage[3], 7);
  EXPECT_EQ(c.attack[2].maxrange, 9);
}

// The counters take the highest number read. COLOR 2 is the one colour given and the counter is 2,
// and SKILL 4 alone makes it 4, so entries below the counter may never have been named in the
// text.
TEST_F(GameInitPeople, NamedListsAndTheirCounters) {
  read_section(lines({"PEOPLE", "HUMAN_LABEL H", "NAME_LABEL N", "DESCRIPTION_LABEL D", "SIGHT 9",
                      "COLORS", "COLORS_LABEL C", "COLOR 2", "NAME Red", "END_OF_COLORS",
                      "GENDERS", "GENDER_LABEL G", "GENDER 1", "NAME Male", "SYMBOL m", "GENDER 2",
                      "NAME Female", "SYMBOL f", "END_OF_GENDERS",
                      "ATTRIBUTES", "ATTRIBUTES_LABEL A", "ATTRIBUTE 1", "NAME Strength", "END_OF_ATTRIBUTES",
                      "SKILLS", "SKILLS_LABEL S", "SKILL 4", "NAME Science", "END_OF_SKILLS",
                      "END_OF_PEOPLE"}));
  EXPECT_EQ(defhumans.HUMAN_LABEL + defhumans.NAME_LABEL + defhumans.DESCRIPTION_LABEL, "HND");
  EXPECT_EQ(defhumans.sight, 9);
  EXPECT_EQ(world::nhumancolors, 2);
  EXPECT_EQ(defhumans.colors[2].name, "Red");
  EXPECT_EQ(world::ngenders, 2);
  EXPECT_EQ(defhumans.genders[2].symbol, "f");
  EXPECT_EQ(world::nattributes, 1);
  EXPECT_EQ(defhumans.attributes[1].name, "Strength");
  EXPECT_EQ(world::nskills, 4);
  EXPECT_EQ(defhumans.skills[4].name, "Science");
  EXPECT_EQ(defhumans.COLORS_LABEL + defhumans.GENDER_LABEL + defhumans.ATTRIBUTES_LABEL +
                defhumans.SKILLS_LABEL,
            "CGAS");
}

}  // namespace
