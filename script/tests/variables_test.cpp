// The built-in variables: names and read-only flags, and what each read
// gives and each write stores.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "foundation/globaldec.h"
#include "foundation/text.h"
#include "foundation/urandom.h"
#include "script/velmdatstr.h"
#include "script/velmfunctions.h"
#include "script/velmvariables.h"
#include "simulation/gameengine.h"
#include "simulation/uwounds.h"
#include "testing/recording_view.h"
#include "testing/test_world.h"
#include "world/udatstr.h"
#include "world/ugameinit_game.h"
#include "world/upredicates.h"

namespace {

using namespace script;

// Checks the script variables by name: var turns a name into the number the read and write calls
// take, value builds a script value from a short text, write stores it, and read_text prints what
// comes back. The variables are views of global state in the script, world, simulation and
// foundation code, so the fixture runs the four Init routines before a test and puts a set of
// globals back after it. Tests that touch a global outside that set restore it themselves at their
// end. Most expectations compare printed text, so a list appears as "[1,2]" and a void value as an
// empty string.
std::int32_t var(const char* name) {
  std::int32_t n = 0;
  EXPECT_TRUE(is_velm_var(name, n)) << name;
  return n;
}

std::string read_text(const char* name) { return to_string(read_velm_variable(var(name))); }

// A value made from a short description: "i:5", "r:2.6", "s:abc", "v:",
// or "l:1,2,3" (integers).
tvalue value(const std::string& d) {
  tvalue v;
  const std::string body = d.substr(2);
  switch (d[0]) {
    case 'i': set_int(v, std::stoi(body)); break;
    case 'r': set_real(v, std::stod(body)); break;
    case 's': set_string(v, strtomystr(body)); break;
    case 'l': {
      empty_list(v);
      // c is the append position that add_int_at_end carries from one call to the next; it starts
      // null because the list is still empty.
      tlist* c = nullptr;
      std::size_t at = 0;
      // For "11,12,13" at goes 0, 3, 6 and then 8, the body's size, which ends the loop. "l:" has
      // an empty body and yields an empty list.
      while (at < body.size()) {
        const std::size_t comma = body.find(',', at);
        // For the last number comma is npos, so the count is huge and substr stops at the end of
        // the text.
        add_int_at_end(v, c, std::stoi(body.substr(at, comma - at)));
        at = comma == std::string::npos ? body.size() : comma + 1;
      }
      break;
    }
    default: break;
  }
  return v;
}

// Finalizes the value straight after the write, so a later read_text shows what the variable
// itself kept, not what the caller's value still holds.
void write(const char* name, const std::string& d) {
  tvalue v = value(d);
  write_velm_variable(var(name), v);
  finalize_var(v);
}

// The Init routines give each test the same creation contexts, so rows that write part of a list
// can rely on what the rest holds. A new test that changes a global not named in TearDown must put
// it back itself.
class VelmVariables : public ::testing::Test {
 protected:
  void SetUp() override {
    tvalue r;
    impl_InitUc(r);
    impl_InitHc(r);
    impl_InitVc(r);
    impl_InitBc(r);
  }
  // Runs after a failed ASSERT too, which a restoring line at the end of a test body does not.
  void TearDown() override {
    finalize_var(result_value);
    VELMTickOffset = 0;
    simulation::tick = 0;
    world::MultiDef = world::TMultiDef{};
    world::Multiplayer = false;
    world::game_difficulty = 2;
    world::solarrechargepercent = 1.0;
    world::stop_action = world::ingame_video = world::dialogue_skipped = false;
    foundation::GodMode = false;
    simulation::autoenemy = true;
    Prediction = true;
    HumanPrediction = false;
    clear_mission_result();
    VELMGainedMedals.clear();
    VELMMissingMedals.clear();
    VELMDisplayStrings.reset();
  }
};

// Names are gathered in upper case, so two entries differing just by case would fail the insert.
// Variable numbers start at 1 while the table starts at 0, hence the n - 1.
TEST_F(VelmVariables, EightyFourNamesFoundWithoutRegardToCase) {
  std::set<std::string> seen;
  for (std::int32_t n = 1; n <= kVelmVariableCount; ++n) {
    const char* name = velm_var_table[std::size_t(n - 1)].name;
    EXPECT_TRUE(seen.insert(foundation::upper(name)).second) << name;
    std::int32_t found = 0;
    ASSERT_TRUE(is_velm_var(foundation::upper(name), found)) << name;
    EXPECT_EQ(found, n);
  }
  std::int32_t n = 0;
  // One letter more than a real name must not match, so a prefix is not enough.
  EXPECT_FALSE(is_velm_var("ticks", n));
  EXPECT_FALSE(is_velm_var("Rand", n));
  // Pins numbers at both ends of the table; inserting an entry would shift those after it and
  // break these and the numeric sets in the other tests.
  EXPECT_EQ(var("TICK"), 1);
  EXPECT_EQ(var("ispanx"), 83);
  EXPECT_EQ(var("isEditor"), 84);
}

TEST_F(VelmVariables, ReadOnlyFlags) {
  const std::set<std::int32_t> readonly = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 16, 17, 18, 19,
                                           63, 68, 69, 70, 73, 78, 80, 83, 84};
  // Compares in both directions: a flag missing from a listed number fails, and so does a flag set
  // on an unlisted one.
  for (std::int32_t n = 1; n <= kVelmVariableCount; ++n)
    EXPECT_EQ(velm_var_table[std::size_t(n - 1)].readonly, readonly.count(n) == 1) << n;
}

// One write and the text expected from the read after it; written uses the notation of value().
struct WriteRow {
  const char* name;
  const char* written;
  const char* reads;
};

// Deriving from the fixture gives each row its own SetUp and TearDown, so no row depends on the
// one before it.
class VelmVariableWrites : public VelmVariables, public ::testing::WithParamInterface<WriteRow> {};

TEST_P(VelmVariableWrites, ReadBackAfterConversion) {
  write(GetParam().name, GetParam().written);
  EXPECT_EQ(read_text(GetParam().name), GetParam().reads);
}

// The rows pin the conversions. 2.6 rounds to 3; a nation of 258 keeps its low byte, 2, and a
// direction of -1 reads 255, while uc_side holds 300 whole. Difficulty is cut to a byte before it
// is limited to 1..3: 0 gives 1, 7 gives 3, but 258 gives 2, where limiting first would give 3.
// hc_attr takes two items, drops a third, and a lone 9 replaces the first and leaves 10 in the
// second.
INSTANTIATE_TEST_SUITE_P(
    Rows, VelmVariableWrites,
    ::testing::Values(
        WriteRow{"uc_x", "r:2.6", "3"}, WriteRow{"uc_x", "s:abc", "3"}, WriteRow{"uc_y", "i:-4", "-4"},
        WriteRow{"uc_side", "i:300", "300"}, WriteRow{"uc_nation", "i:258", "2"},
        WriteRow{"uc_direction", "i:-1", "255"}, WriteRow{"uc_placed", "i:7", "1"},
        WriteRow{"uc_placed", "v:", "0"}, WriteRow{"hc_name", "s:Pavel", "Pavel"},
        WriteRow{"hc_name", "i:12", "12"}, WriteRow{"hc_sex", "i:2", "2"}, WriteRow{"hc_class", "i:260", "4"},
        WriteRow{"hc_attr", "l:11,12,13", "[11,12]"}, WriteRow{"hc_attr", "i:9", "[9,10]"},
        WriteRow{"hc_basic_skills", "l:1,2", "[1,2,0,0]"}, WriteRow{"hc_importance", "i:100", "100"},
        WriteRow{"hc_gallery", "s:am", "am"}, WriteRow{"hc_face_number", "i:17", "17"},
        WriteRow{"hc_agressivity", "i:-99", "-99"}, WriteRow{"hc_last_mission", "i:4", "4"},
        WriteRow{"vc_chassis", "i:3", "3"}, WriteRow{"vc_control", "i:2", "2"}, WriteRow{"vc_engine", "i:2", "2"},
        WriteRow{"vc_weapon", "i:11", "11"}, WriteRow{"vc_fuel_battery", "i:-50", "-50"},
        WriteRow{"bc_type", "i:1000", "1000"}, WriteRow{"bc_level", "i:257", "1"},
        WriteRow{"bc_kind1", "i:12", "12"}, WriteRow{"bc_kind2", "i:13", "13"}, WriteRow{"bc_tread", "i:0", "0"},
        WriteRow{"display_strings", "l:1,2", "[1,2]"}, WriteRow{"debug_strings", "v:", ""},
        WriteRow{"com_queue", "i:1", "1"}, WriteRow{"disable_prediction", "i:1", "1"},
        WriteRow{"enable_human_prediction", "i:1", "1"}, WriteRow{"ingame_video", "i:1", "1"},
        WriteRow{"hide_interface_automaticaly", "i:0", "0"}, WriteRow{"interface_hidden", "i:1", "1"},
        WriteRow{"stop_action", "s:x", "1"}, WriteRow{"stop_talking", "i:0", "0"},
        WriteRow{"end_the_mission_allowed", "i:1", "1"}, WriteRow{"stored_tick", "i:123", "123"},
        WriteRow{"dialogue_skipped", "i:1", "1"}, WriteRow{"mission_result", "l:1", "[1]"},
        WriteRow{"gained_medals", "l:5,6", "[5,6]"}, WriteRow{"missing_medals", "v:", "[]"},
        WriteRow{"max_undisplayed_ticks", "i:20", "20"}, WriteRow{"game_speed", "i:11", "11"},
        WriteRow{"VELM_randseed", "i:12345", "12345"}, WriteRow{"difficulty", "i:0", "1"},
        WriteRow{"difficulty", "i:7", "3"}, WriteRow{"difficulty", "i:2", "2"},
        WriteRow{"difficulty", "i:258", "2"}, WriteRow{"music_nat", "i:65538", "2"},
        WriteRow{"music_class", "i:4", "4"}, WriteRow{"autoenemy", "i:0", "0"}, WriteRow{"godmode", "i:1", "1"},
        WriteRow{"hc_noskilllimit", "i:1", "1"}, WriteRow{"PauseMusic", "i:1", "1"},
        WriteRow{"solar_recharge_percent", "i:150", "150"}, WriteRow{"enable_addtolog", "i:1", "1"},
        WriteRow{"solar_recharge_amount", "i:30", "30"}, WriteRow{"mp_selectmsg", "i:1", "1"},
        WriteRow{"mp_with_score", "i:1", "1"},
        // Read-only variables ignore writes.
        WriteRow{"all_units", "l:1,2", "[]"}, WriteRow{"multiplayer", "i:1", "0"},
        WriteRow{"end_of_mission", "i:5", "0"}, WriteRow{"isPANX", "i:0", "1"}, WriteRow{"isEditor", "i:1", "0"},
        WriteRow{"mission_name", "i:1", ""}, WriteRow{"campaign_id", "s:x", ""},
        WriteRow{"mission_number", "i:1", ""}, WriteRow{"mp_names", "l:1", ""}),
    [](const auto& info) {
      // Google Test accepts letters, digits and underscores in these names and needs them unique.
      // The index keeps rows apart that become equal once their signs are replaced.
      std::string s = std::string(info.param.name) + "_" + info.param.written;
      // The cast matters because isalnum is undefined for a negative char.
      for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return s + "_" + std::to_string(info.index);
    });

// The write stores a difference, 500 - 120 = 380, in VELMTickOffset, and a read adds it to the
// game's tick, so script time keeps running: 121 + 380 = 501.
TEST_F(VelmVariables, WritingTheTickShiftsTheScriptTime) {
  simulation::tick = 120;
  write("tick", "i:500");
  EXPECT_EQ(read_text("tick"), "500");
  simulation::tick = 121;
  EXPECT_EQ(read_text("tick"), "501");
  EXPECT_EQ(VELMTickOffset, 380);
}

// The basic skills go in first because the additions are worked out against them. Asking for
// 10,20,30,40 over 5,25,30,1 stores 5,0,0,39: a wish below the basic skill adds 0 rather than -5.
// Reading sums the two, so the second skill comes back as 25, not 20.
TEST_F(VelmVariables, HcSkillsStoreTheAdditionsAboveTheBasicSkills) {
  write("hc_basic_skills", "l:5,25,30,1");
  // Set beforehand so that the write's clearing of the flag can be seen.
  VELMhc.setexp = true;
  write("hc_skills", "l:10,20,30,40");
  EXPECT_EQ(VELMhc.nzad[1], 5);
  EXPECT_EQ(VELMhc.nzad[2], 0);
  EXPECT_EQ(VELMhc.nzad[3], 0);
  EXPECT_EQ(VELMhc.nzad[4], 39);
  EXPECT_FALSE(VELMhc.setexp);
  EXPECT_EQ(read_text("hc_skills"), "[10,25,30,40]");
}

// The write changes the caller's own value: the integer 9 is a list afterwards, and the caller
// finalizes it as one.
TEST_F(VelmVariables, ListWritesMakeTheValueAListInPlace) {
  tvalue v = value("i:9");
  write_velm_variable(var("hc_attr"), v);
  EXPECT_EQ(v.typ, vk_list);
  finalize_var(v);
}

TEST_F(VelmVariables, ReadsOfGameState) {
  world::stop_action = true;
  world::game_difficulty = 3;
  // The game holds a fraction and the script sees a percentage, so 0.5 reads as 50.
  world::solarrechargepercent = 0.5;
  world::solarrechargeamount = 7;
  foundation::randomseeds[14] = 4242;
  foundation::GodMode = true;
  simulation::autoenemy = false;
  world::current_speed = 6;
  world::end_of_mission = 11;
  world::max_skipped = 15;
  EXPECT_EQ(read_text("stop_action"), "1");
  EXPECT_EQ(read_text("difficulty"), "3");
  EXPECT_EQ(read_text("solar_recharge_percent"), "50");
  EXPECT_EQ(read_text("solar_recharge_amount"), "7");
  EXPECT_EQ(read_text("VELM_randseed"), "4242");
  EXPECT_EQ(read_text("godmode"), "1");
  EXPECT_EQ(read_text("autoenemy"), "0");
  EXPECT_EQ(read_text("game_speed"), "6");
  EXPECT_EQ(read_text("end_of_mission"), "11");
  EXPECT_EQ(read_text("max_undisplayed_ticks"), "15");
  EXPECT_EQ(read_text("isPANX"), "1");
  EXPECT_EQ(read_text("disable_prediction"), "0");
  // TearDown leaves these two alone; an end_of_mission still at 11 would break the write row that
  // expects 0.
  world::current_speed = 4;
  world::end_of_mission = 0;
}

TEST_F(VelmVariables, VariablesWithoutAReadingAreVoidAndUnknownNumbersAreIgnored) {
  // 10, 68, 69 and 70 are real, read-only variables that read as void; 0, 85 and -1 lie outside
  // 1..84 and give void as well.
  for (std::int32_t n : {10, 68, 69, 70, 0, 85, -1}) EXPECT_EQ(read_velm_variable(n).typ, vk_none) << n;
  tvalue v = value("i:3");
  // Nothing is compared here: the check is that a write to a number just outside the range returns
  // normally.
  write_velm_variable(0, v);
  write_velm_variable(85, v);
  finalize_var(v);
}

// Units are numbered as they are made, so the unplaced second one leaves a gap and the list is
// [1,3].
TEST_F(VelmVariables, AllUnitsListsThePlacedUnitsAscending) {
  zarn_testing::TestWorld w;
  w.human(1, 3, 3);
  w.human(2);  // in the table, not placed
  w.human(1, 5, 5);
  EXPECT_EQ(read_text("all_units"), "[1,3]");
}

// The reading follows ktery_hrac, so entry 3 is the one that counts while the player's side is 3.
TEST_F(VelmVariables, HoldFreeModeOfThePlayersSide) {
  world::ktery_hrac = 3;
  world::HoldFreeMode[3] = true;
  EXPECT_EQ(read_text("holdfreemode"), "1");
  world::HoldFreeMode[3] = false;
  EXPECT_EQ(read_text("holdfreemode"), "0");
  world::ktery_hrac = 0;
}

TEST_F(VelmVariables, ProfileName) {
  const std::u16string kept = world::RealProfile;
  world::RealProfile = u"Hr\u00e1\u010d";  // the 1252 page lacks the second letter
  // The expected text comes from the same conversion, so the test does not fix what stands in for
  // the missing letter.
  EXPECT_EQ(read_text("profile_name"), foundation::utf16_to_cp1252(u"Hr\u00e1\u010d"));
  world::RealProfile = kept;
}

// Three players share two colours, 2 and 5, so per-player lists have three entries and per-side
// lists eight.
TEST_F(VelmVariables, MultiplayerSetup) {
  world::TMultiDef& md = world::MultiDef;
  world::Multiplayer = true;
  md.PlayerCount = 3;
  md.PeopleNum = 6;
  md.YourColor = 2;
  md.Players[0].Nation = 1;
  md.Players[0].Color = 2;
  md.Players[1].Nation = 3;
  md.Players[1].Color = 5;
  md.Players[2].Nation = 2;
  md.Players[2].Color = 2;
  // Unused sides hold -1 here, yet the side lists of teams, nations and positions show them as 0.
  for (std::int32_t s = 1; s <= 8; ++s) {
    md.Colors[s].Nation = -1;
    md.Colors[s].Team = -1;
    md.Colors[s].Position = -1;
  }
  md.Colors[2] = {};
  md.Colors[2].Nation = 1;
  md.Colors[2].Team = 1;
  md.Colors[2].Position = 4;
  md.Colors[2].PlayerCount = 2;
  md.Colors[5].Nation = 3;
  md.Colors[5].Team = 2;
  md.Colors[5].Position = 1;
  md.Colors[5].PlayerCount = 1;
  md.Teams[1].SideCount = 1;
  md.Teams[1].Colors[1] = 2;
  md.Teams[2].SideCount = 2;
  md.Teams[2].Colors[1] = 5;
  // Slot 2 stays empty on purpose: mp_teams must still give [5,7], so stopping after SideCount
  // slots would lose side 7.
  md.Teams[2].Colors[3] = 7;
  world::multigametype = 3;
  EXPECT_EQ(read_text("multiplayer"), "1");
  EXPECT_EQ(read_text("multi_players"), "2");
  EXPECT_EQ(read_text("mp_game_type"), "3");
  EXPECT_EQ(read_text("mp_player_side"), "2");
  EXPECT_EQ(read_text("mp_player_team"), "1");
  EXPECT_EQ(read_text("mp_people"), "6");
  EXPECT_EQ(read_text("mp_nations"), "[1,3,2]");
  EXPECT_EQ(read_text("mp_teams"), "[[2],[5,7]]");
  EXPECT_EQ(read_text("mp_sides_teams"), "[0,1,0,0,2,0,0,0]");
  EXPECT_EQ(read_text("mp_sides_nations"), "[0,1,0,0,3,0,0,0]");
  EXPECT_EQ(read_text("mp_sides_positions"), "[0,4,0,0,1,0,0,0]");
  EXPECT_EQ(read_text("mp_sides_players_counts"), "[0,2,0,0,1,0,0,0]");
  // Unlike the side lists above, this one has eleven entries and shows -1 instead of 0.
  EXPECT_EQ(read_text("mp_sides_nations_orig"), "[-1,-1,2,1,-1,-1,-1,3,-1,-1,-1]");
  EXPECT_EQ(read_velm_variable(var("mp_sides_players_names")).listcount, 8);
  // MultiDef and Multiplayer are reset by TearDown, multigametype is not.
  world::multigametype = 1;
}

// A real change of side takes the fog from side_fog, marks the units as changed and deselects
// once; the count stays at 1 through the repeated and the out-of-range write. Side 0 is a valid
// value, and it sets druh_fogu to 2 where side 3 set it to 0.
TEST_F(VelmVariables, YourSideSwitchesTheFogAndDeselects) {
  zarn_testing::RecordingView view;
  world::ktery_hrac = 0;
  world::side_fog[3] = 6;
  // Starts at 2 so that the switch to 0 is visible.
  world::druh_fogu = 2;
  write("your_side", "i:3");
  EXPECT_EQ(world::ktery_hrac, 3);
  EXPECT_EQ(world::ktery_fog, 6);
  EXPECT_EQ(world::druh_fogu, 0);
  EXPECT_TRUE(world::jednotky_zmeneny);
  EXPECT_EQ(view.count("deselect_all"), 1);
  write("your_side", "i:3");  // the same side: nothing
  EXPECT_EQ(view.count("deselect_all"), 1);
  write("your_side", "i:9");  // outside 0..8: ignored
  EXPECT_EQ(world::ktery_hrac, 3);
  write("your_side", "i:0");
  EXPECT_EQ(world::ktery_hrac, 0);
  EXPECT_EQ(world::druh_fogu, 2);
  EXPECT_EQ(view.count("deselect_all"), 2);
  world::side_fog[3] = 3;
  world::ktery_fog = 1;
}

TEST_F(VelmVariables, ListValuesKeepWhatTheScriptStored) {
  // [["medal", 2], 1.5, "x"] in gained_medals reads back unchanged.
  tvalue v;
  empty_list(v);
  tlist* c = nullptr;
  tvalue entry;
  empty_list(entry);
  // Each list needs its own append position; c belongs to the outer list and c2 to the nested one.
  tlist* c2 = nullptr;
  tvalue name;
  set_string(name, strtomystr("medal"));
  add_item_at_end(entry, c2, name);
  add_int_at_end(entry, c2, 2);
  add_item_at_end(v, c, entry);
  tvalue r;
  set_real(r, 1.5);
  add_item_at_end(v, c, r);
  add_item_at_end(v, c, name);
  write_velm_variable(var("gained_medals"), v);
  // The nested list counts as one entry.
  EXPECT_EQ(VELMGainedMedals.size(), 3u);
  const tvalue& back = read_velm_variable(var("gained_medals"));
  // Compared as values too, because the printed form shows strings without quotes. v must stay
  // alive until this check, so the finalizing comes last.
  EXPECT_TRUE(is_the_same(back, v));
  EXPECT_EQ(to_string(back), "[[medal,2],1.5,medal]");
  for (tvalue* x : {&v, &entry, &name, &r}) finalize_var(*x);
}

TEST_F(VelmVariables, TheGamesMissionResultReadsAsCodeAndText) {
  set_mission_result(-1, u"lost");
  const tvalue& back = read_velm_variable(var("mission_result"));
  // An ASSERT, since the next lines follow the list's pointers.
  ASSERT_EQ(back.typ, vk_list);
  EXPECT_EQ(back.listval->value.typ, vk_int);
  EXPECT_EQ(back.listval->next->value.typ, vk_string);
  EXPECT_EQ(to_string(back), "[-1,lost]");
  // A script's result reaches the game's form.
  write("mission_result", "l:1");
  // The same variable works both ways: set_mission_result fills what a script reads, and a
  // script's list arrives as entries with number or text. The ASSERT guards the access to front().
  ASSERT_TRUE(VELMMissionResult.has_value());
  EXPECT_EQ(VELMMissionResult->front().number, 1);
  // A lone string becomes a one-entry list, with its text held as UTF-16.
  write("display_strings", "s:line");
  ASSERT_TRUE(VELMDisplayStrings.has_value());
  EXPECT_EQ(VELMDisplayStrings->front().text, u"line");
}

}  // namespace
