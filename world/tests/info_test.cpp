// One-time hints, display names and the attitude order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "foundation/globaldec.h"
#include "foundation/pgameopt.h"
#include "foundation/pglobal.h"
#include "simulation/gameengine.h"
#include "testing/files.h"
#include "testing/recording_view.h"
#include "world/u_msg.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit_vehicles.h"
#include "world/uinfo.h"

namespace {

namespace fs = std::filesystem;
using namespace world;

// The view appends here and the tests read it back, so it sits outside both classes. SetUp empties
// it, and the counts in each test start from zero.
std::vector<std::u16string> shown;

// A view that keeps the texts of the hints it is asked to show.
class HintView : public zarn_testing::RecordingView {
 public:
  void AddHint(const std::u16string& text, std::int32_t expire, std::int32_t type, std::int32_t x,
               std::int32_t y) override {
    RecordingView::AddHint(text, expire, type, x, y);
    shown.push_back(text);
  }
};

// Replaces the whole list. Line order matters, because the lookups tested here read a name or a
// text from the lines after its key.
void fill(foundation::TUnicodeStringList& list, std::initializer_list<const char16_t*> lines) {
  list.Clear();
  for (const char16_t* l : lines) list.Add(l);
}

// Gives each test its own option tree, hint masks and hint texts, so that a hint marked as shown
// in one test does not silence it in the next.
class HintsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The range tests expect an Exception from a failed assertion, so assertions have to be on.
    foundation::assertions_enabled = true;
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may not survive the change.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved_config_ = old;
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    // Opened after the variable has been redirected, so that a path taken from it leads into the
    // temporary folder.
    foundation::InitRegTree(foundation::GameOpt, u"Zarnfall\\normal\\Tester");
    uinfo_reset();
    shown.clear();
    HintTexts = std::make_unique<foundation::TUnicodeStringList>();
    // A key line is followed by its text, and "---" closes the entry. Keys match without regard to
    // case or outer spaces, the bracketed and "$" lines add no text of their own, and "//see:"
    // sends the lookup to another key. LOOPA and LOOPB point at each other on purpose.
    fill(*HintTexts, {u"[header]", u"  common hint x lowpower ", u"Low power", u"", u"[skip]", u"$skip", u"Build more",
                      u"---", u"COMMON HINT X NOSPACE", u"//see: common hint x lowpower", u"COMMON HINT X LASER",
                      u"Laser", u"---", u"COMMON HINT X LOOPA", u"//see: COMMON HINT X LOOPB",
                      u"COMMON HINT X LOOPB", u"//see: COMMON HINT X LOOPA"});
  }
  void TearDown() override {
    uinfo_reset();
    // Dropped while the variable still points to the temporary folder, before the user's own value
    // comes back.
    foundation::GameOpt.reset();
    if (saved_config_) ::setenv("XDG_CONFIG_HOME", saved_config_->c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
  }
  // As a member it is built before SetUp and destroyed after TearDown, so it outlasts the option
  // tree.
  zarn_testing::TempFolder root_{"zarn_info_"};
  // Stays empty when the variable was not set, which tells TearDown to unset it instead of
  // restoring an empty string.
  std::optional<std::string> saved_config_;
  // No test passes this view on; its mere existence is enough for hints to reach AddHint.
  HintView view_;
};

TEST_F(HintsTest, CollectsLinesUpToTheEnd) {
  EXPECT_EQ(collect_hint(*HintTexts, u"COMMON HINT X LOWPOWER"), u"Low power\r\r \rBuild more");
  EXPECT_EQ(collect_hint(*HintTexts, u"COMMON HINT X NOSPACE"), u"Low power\r\r \rBuild more");
  EXPECT_EQ(collect_hint(*HintTexts, u"COMMON HINT X MISSING"), u"");
}

// LOOPA leads to LOOPB and back to LOOPA. The lookup has to notice this and give an empty text
// instead of following the lines forever.
TEST_F(HintsTest, RedirectionCycleEndsWithoutAHint) {
  EXPECT_EQ(collect_hint(*HintTexts, u"COMMON HINT X LOOPA"), u"");
}

// The bit belongs to the hint that was shown, not to the one asked for: hint 5 sets 1 << 4 = 16,
// while hint 3 would have set 4.
TEST_F(HintsTest, PassedOnHintIsShownOnceAndRemembered) {
  Common_Hint(3);  // "+Power" passes on to 5, LowPower
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], u"Low power\r\r \rBuild more");
  EXPECT_EQ(common_hints, 16);
  EXPECT_EQ(foundation::GameOpt->ReadInt("GO_CommonHints", -1), 16);
  Common_Hint(4);
  Common_Hint(5);
  EXPECT_EQ(shown.size(), 1u);
  // Clearing the mask in memory and loading it again proves that the value came from the stored
  // option.
  common_hints = 0;
  load_hint_masks();
  EXPECT_EQ(common_hints, 16);
}

// A hint without a shown text must leave its bit clear, or it would count as already seen.
TEST_F(HintsTest, NeverShownHintMarksNothing) {
  Common_Hint(1);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(common_hints, 0);
}

TEST_F(HintsTest, NothingHappensWithoutHintTexts) {
  HintTexts.reset();
  Common_Hint(5);
  Weapon_Hint(3);
  EXPECT_EQ(common_hints, 0);
  EXPECT_EQ(weapon_hints[1], 0);
  EXPECT_THROW(Weapon_Hint(0), foundation::Exception);  // range first
}

TEST_F(HintsTest, OutOfRangeNumbersFailTheAssertion) {
  for (int n : {0, 16}) EXPECT_THROW(Common_Hint(n), foundation::Exception) << n;
  for (int w : {0, 201}) EXPECT_THROW(Weapon_Hint(w), foundation::Exception) << w;
}

// The group is weapon / 14 + 1 and the bit is weapon % 14. Weapon 200 gives 200 / 14 = 14, so
// group 15, and remainder 4, so mask 16.
TEST_F(HintsTest, WeaponHintsUseGroupsOfFourteen) {
  struct Case {
    int weapon, group;
    std::uint16_t mask;
  } cases[] = {{15, 2, 2}, {14, 2, 1}, {13, 1, 8192}, {200, 15, 16}, {1, 1, 2}};
  for (const auto& c : cases) {
    // Weapons 15 and 14 share group 2; without this reset the second case would find 3 instead of
    // 1.
    weapon_hints = {};
    Weapon_Hint(c.weapon);
    EXPECT_EQ(weapon_hints[c.group], c.mask) << c.weapon;
    EXPECT_EQ(foundation::GameOpt->ReadInt("GO_WeaponHints" + std::to_string(c.group), -1), c.mask) << c.weapon;
  }
}

// The symbol "laser " has a trailing space and lower case, yet it finds the key ending in LASER.
// The second call adds nothing because the bit is already set.
TEST_F(HintsTest, WeaponHintKeyIsItsSymbol) {
  defvehicles.weapons[15].symbol = "laser ";
  Weapon_Hint(15);
  Weapon_Hint(15);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], u"Laser");
  // The weapon table is global and outlives the fixture.
  defvehicles.weapons[15].symbol.clear();
}

TEST(AttitudeOrder, PaddedFieldsAtTheCurrentTick) {
  simulation::msg_init();
  simulation::tick = 123;
  msg_attitude(1, 2, 0);
  ASSERT_NE(simulation::queue_b, nullptr);
  // With one message in the queue, head and tail are the same object.
  EXPECT_EQ(simulation::queue_b.get(), simulation::queue_e);
  EXPECT_EQ(simulation::queue_b->body, "000123>+0001 0002 0000 ");
  EXPECT_EQ(simulation::queue_b->ontick, 123);
  // The widths are minimums: a seven-digit tick and a five-digit field are written in full, not
  // cut.
  EXPECT_EQ(attitude_message(1234567, 8, 12345, 3), "1234567>+0008 12345 0003 ");
  simulation::msg_init();
  simulation::tick = 0;
}

TEST(DisplayNames, BuildingNames) {
  uinfo_reset();
  // The first "depot" is followed by "x", the second by the real name, and the second one counts.
  // Leading blanks and tabs are dropped. "lab" is the last line, so it has no name after it and
  // stands for itself.
  fill(BNames, {u"depot", u"x", u"depot", u" \t Main depot", u"lab"});
  struct Case {
    const char* id;
    const char16_t* name;
  } cases[] = {{"depot", u"Main depot"}, {"lab", u"lab"}, {"@x", u"@x"}, {"@12", u"@12"}, {"none", u"none"}};
  for (const auto& c : cases) EXPECT_EQ(Get_Bname(c.id), c.name) << c.id;
  // Set after the loop, because there "@12" is expected to come back unchanged.
  Multiplayer = true;  // side 3 has no players
  EXPECT_EQ(Get_Bname("@3"), u"-");
  Multiplayer = false;
  uinfo_reset();
}

// In Japanese mode the given name is sought among male and female names and joined to the surname.
// An unknown given name leaves the surname alone, an unknown surname is replaced by the full name,
// and when neither is known the ordinary list decides. In that list "-" means that the name stays
// as it is.
TEST(DisplayNames, PersonNamesInBothModes) {
  uinfo_reset();
  fill(CharNames, {u"Ann Lee", u"-", u"Bob Ray", u" Robert Ray ", u"Cy"});
  fill(CharMaleNames, {u"", u"Jiro", u"JIRO"});
  fill(CharFemaleNames, {u"", u"Emi", u"EMI"});
  fill(CharSurNames, {u"", u"Sato", u"SATO"});
  struct Case {
    bool jap;
    const char* name;
    const char16_t* shown;
  } cases[] = {
      {false, "Bob Ray", u"Robert Ray"}, {false, "Ann Lee", u"Ann Lee"}, {false, "Cy", u"Cy"},
      {true, "Jiro Sato", u"JIRO\uFF65SATO"}, {true, "Emi Sato", u"EMI\uFF65SATO"},
      {true, "Sato", u"SATO"}, {true, "Ken Sato", u"SATO"}, {true, "Jiro Kim", u"JIRO\uFF65Jiro Kim"},
      {true, "Bob Ray", u"Robert Ray"},
  };
  for (const auto& c : cases) {
    foundation::JapMode = c.jap;
    EXPECT_EQ(Get_jmeno(c.name), c.shown) << c.name;
  }
  foundation::JapMode = false;
  uinfo_reset();
}

// An empty description, a missing following line and an unknown key all give back the map's own
// name. Unlike hint keys, these keys respect case: "arena" does not find "Arena".
TEST(DisplayNames, MultiplayerMapFallsBackToItsName) {
  uinfo_reset();
  MultiDescWri = std::make_unique<foundation::TUnicodeStringList>();
  fill(*MultiDescWri, {u"Arena", u"x", u"Arena", u"The Arena", u"Hills", u"", u"Dunes"});
  EXPECT_EQ(Get_MultiDesc("Arena"), u"The Arena");
  EXPECT_EQ(Get_MultiDesc("Hills"), u"Hills");
  EXPECT_EQ(Get_MultiDesc("Dunes"), u"Dunes");
  EXPECT_EQ(Get_MultiDesc("arena"), u"arena");
  uinfo_reset();
}

}  // namespace
