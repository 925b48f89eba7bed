// The campaign store and its built-ins: variables and characters, the text
// file and its pack, through the script rig.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "platform/fs.h"
#include "script/velmfce_campaign.h"
#include "script/velmglobaldata.h"
#include "testing/files.h"
#include "testing/velm_rig.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace {

namespace fs = std::filesystem;
using zarn_testing::VelmRig;

// A profiles folder of its own; both slots empty before and after.
struct Store {
  // The member root is already made when this body runs. The old ProfilesPath must be kept before
  // it is replaced, because the destructor puts it back. The trailing backslash matters: saves()
  // appends its folder names directly.
  Store() {
    fs::create_directories(root / "UserProfiles");
    old_profiles = foundation::ProfilesPath;
    foundation::ProfilesPath = foundation::AddBackSlash(foundation::PakGamePath((root / "UserProfiles").string()));
    script::init_global_data();
  }
  ~Store() {
    script::destroy_global_data();
    foundation::ProfilesPath = old_profiles;
  }
  std::string game_path(const std::string& rel) const { return foundation::PakGamePath((root / rel).string()); }
  // The game path of the folder whose host path is saves_host(). The two must name the same place,
  // since tests save through one and look through the other.
  std::string saves() const { return foundation::ProfilesPath + "Tester\\CampaignSaves\\"; }
  fs::path saves_host() const { return root / "UserProfiles" / "Tester" / "CampaignSaves"; }
  zarn_testing::TempFolder root{"zarn_camp_"};
  std::string old_profiles;
};

std::string read_host(const fs::path& p) { return zarn_testing::read_file(p); }

// A store and a rig with four units that the tests name by number: 1 and 2 are humans of side 1, 3
// is a vehicle, 4 is a human of side 2. store is declared before rig, so the profiles path and the
// empty slots are ready before the rig is built and outlast it.
struct Campaign {
  Campaign() : rig({.units = "human 1 at 8,8 class 1\nhuman 1 at 9,9 class 2\n"
                             "vehicle 1 at 12,12 chassis 1 engine 1 control 1 weapon 3\nhuman 2 at 15,5 class 1\n"}) {}
  bool run(const std::string& source) {
    if (!rig.compile(source)) return false;
    rig.run(2);
    return true;
  }
  Store store;
  VelmRig rig;
};

TEST(VelmCampaign, VariablesIgnoreLetterCaseAndAnswerWhetherTheyWereThere) {
  Campaign c;
  ASSERT_TRUE(c.run("var a, b, x, y, t, u, d, e, g;"
                    "starting begin a := SaveVariable(5, 'Gold'); b := SaveVariable([1, 'x y'], 'GOLD');"
                    " x := LoadVariable('gold', 0); y := LoadVariable('none', 'default'); t := TestVariable('gOLD');"
                    " u := TestVariable('none'); d := DeleteVariable('Gold'); e := DeleteVariable('Gold');"
                    " g := LoadVariable('gold', 7) end;"))
      << c.rig.error();
  // SaveVariable answers whether the name was already there: a is 0, and b is 1 because GOLD
  // replaces the 5 saved as Gold. The first delete answers 1 and removes the variable, so e is 0
  // and g gets its default 7.
  const std::vector<std::pair<const char*, const char*>> expected = {
      {"a", "0"}, {"b", "1"}, {"x", "[1,x y]"}, {"y", "default"}, {"t", "1"},
      {"u", "0"}, {"d", "1"}, {"e", "0"}, {"g", "7"}};
  for (const auto& [name, value] : expected) EXPECT_EQ(c.rig.local(name), value) << name;
  EXPECT_EQ(c.rig.reports(), std::vector<std::string>{});
}

TEST(VelmCampaign, CapturedSetsHoldOnlyLivingHumansInListOrder) {
  Campaign c;
  world::jednotky[2]->health = 0;  // a dead human
  // Of the first list only 4 and 1 can be kept: 3 is the vehicle, 2 is dead, and 30000 and 0 are
  // no units.
  ASSERT_TRUE(c.run("var a, b, n, t, e, m, k; starting begin a := SaveCharacters([4, 3, 2, 30000, 0, 1], 'Team');"
                    " b := SaveCharacters([4], 'TEAM'); n := CheckCharacterSet('team');"
                    " e := SaveCharacters([], 'Empty'); t := TestCharacters('empty'); m := CheckCharacterSet('Empty');"
                    " k := CheckCharacterSet('none') end;"))
      << c.rig.error();
  EXPECT_EQ(c.rig.local("a"), "0");
  EXPECT_EQ(c.rig.local("b"), "1");
  EXPECT_EQ(c.rig.local("n"), "1");
  // An empty set still exists, so t is 1, while its size m is 0 just like k for a set that was
  // never saved. TestCharacters tells the two apart, CheckCharacterSet does not.
  EXPECT_EQ(c.rig.local("t"), "1");
  EXPECT_EQ(c.rig.local("m"), "0");
  EXPECT_EQ(c.rig.local("k"), "0");
  // The first capture kept 4 and 1 in that order; the second replaced it.
  const auto* team = script::global_character_set("Team", false);
  ASSERT_NE(team, nullptr);
  ASSERT_EQ(team->size(), 1u);
  EXPECT_EQ((*team)[0].hc.unitcr.side, 2);
}

TEST(VelmCampaign, CharactersComeBackAsTheHumansTheyWere) {
  Campaign c;
  world::TKQHuman* h = world::as_human(world::jednotky[2]);
  h->jmeno = "Vera Lind";
  h->bskills[3] = 7;
  h->experiences[3] = 4321;
  h->last_mission = 4;
  h->Herec = 'Q';
  h->randomseed = 98765;
  // Positions in a set count from 1, so 0 and 3 are outside this set of two and answer 0 without
  // making a human.
  ASSERT_TRUE(c.run("var s, u, z, w, q, p, l; starting begin s := SaveCharacters([1, 2], 'Team');"
                    " u := CreateOneCharacterFromSet('Team', 2); z := CreateOneCharacterFromSet('Team', 0);"
                    " w := CreateOneCharacterFromSet('Team', 3); q := CreateCharacterWithClass('Team', 4);"
                    " p := PrepareOneCharacterFromSet('Team', 3); l := CreateCharacterSet('Team') end;"))
      << c.rig.error();
  const std::int32_t u = std::stoi(c.rig.local("u"));
  ASSERT_GT(u, 4);
  const world::TKQHuman* made = world::as_human(world::unit_by_number(u));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->jmeno.view(), "Vera Lind");
  EXPECT_EQ(made->povolani, h->povolani);
  EXPECT_EQ(made->bskills[3], 7);
  EXPECT_EQ(made->experiences[3], 4321);
  EXPECT_EQ(made->Herec, 'Q');
  // The face follows the appearance seed, so the same face comes back.
  EXPECT_EQ(made->randomseed, 98765);
  EXPECT_FALSE(made->placed);
  EXPECT_EQ(c.rig.local("z"), "0");
  EXPECT_EQ(c.rig.local("w"), "0");
  const world::TKQHuman* q = world::as_human(world::unit_by_number(std::stoi(c.rig.local("q"))));
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->povolani, 4);
  EXPECT_EQ(c.rig.local("p"), "0");
  // The set of two comes back as a list of the two numbers right after q, so the refused call for
  // p used up no unit number.
  EXPECT_EQ(c.rig.local("l"), "[" + std::to_string(q->cislo + 1) + "," + std::to_string(q->cislo + 2) + "]");
}

TEST(VelmCampaign, NewCharacterReadsTheStartSlotAndCreateCharacterTheCurrentOne) {
  Campaign c;
  // The same identifier in both slots, from different humans.
  world::as_human(world::jednotky[1])->jmeno = "Start Hero";
  // A list value holding just unit 1, built by hand to fill the start slot directly. The last
  // argument of add_character_set_to_global_data picks the slot: true is the start slot, false the
  // current one.
  script::tvalue list;
  script::tlist* cursor = nullptr;
  script::empty_list(list);
  script::add_int_at_end(list, cursor, 1);
  script::add_character_set_to_global_data("Hero", list.listval, true);
  script::finalize_var(list);
  // TestCharacters and CreateCharacter answer 0 at first, as only the start slot has Hero. Unit 2
  // is then saved as Hero in the current slot, and NewCharacter must still return the human named
  // Start Hero.
  ASSERT_TRUE(c.run("var a, b, p, t; starting begin t := TestCharacters('Hero'); a := CreateCharacter('Hero');"
                    " SaveCharacters([2], 'Hero'); b := NewCharacter('Hero'); p := PrepareNewCharacter('hero') end;"))
      << c.rig.error();
  EXPECT_EQ(c.rig.local("t"), "0");
  EXPECT_EQ(c.rig.local("a"), "0");
  const world::TKQHuman* b = world::as_human(world::unit_by_number(std::stoi(c.rig.local("b"))));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->jmeno.view(), "Start Hero");
  EXPECT_EQ(c.rig.local("p"), "1");
}

TEST(VelmCampaign, StoreRoundTripsThroughItsTextFile) {
  Campaign c;
  world::mission_name = "am05";
  // v is never assigned, so Void is saved as a value of kind vk_none, which the file shows as a
  // lone minus sign.
  ASSERT_TRUE(c.run("var v; starting begin SaveVariable([1, [2, 'a \"b\" c'], ''], 'zeta'); SaveVariable(v, 'Void');"
                    " SaveVariable(-3, 'alpha'); SaveVariable('text', 'Beta'); SaveCharacters([1, 2], 'Team');"
                    " SaveCampaignFile('carried') end;"))
      << c.rig.error();
  ASSERT_EQ(c.rig.reports(), std::vector<std::string>{});
  const std::string path = script::campaign_file_path(world::mission_name, "carried");
  const std::string text = zarn_testing::read_file(foundation::PakHostPath(path));
  // Sorted identifiers, whatever the order of the calls.
  EXPECT_EQ(text.substr(0, text.find("CHARACTERS")),
            "VARIABLES 4\r\n"
            "  alpha I -3\r\n"
            "  Beta S text\r\n"
            "  Void -\r\n"
            "  zeta L 3\r\n"
            "    I 1\r\n"
            "    L 2\r\n"
            "      I 2\r\n"
            "      S \"a &\"b&\" c\"\r\n"
            "    S \"\"\r\n");
  // The next mission reads it by its game path, which no archive holds, and
  // through its own folder.
  for (const std::string& by : {path, std::string("Missions\\am06\\..\\carried.txt")}) {
    // The slot is cleared in each round, so the four names can only have come from the file.
    script::clear_global_data(false);
    ASSERT_TRUE(foundation::DoesGamePakFileExist(by)) << by;
    script::load_global_data(by, false);
    EXPECT_EQ(script::global_variable_names(false).size(), 4u) << by;
  }
  std::filesystem::remove(foundation::PakHostPath(path));
  EXPECT_FALSE(foundation::DoesGamePakFileExist(path));
  EXPECT_FALSE(foundation::DoesGamePakFileExist("..\\carried.txt"));
  EXPECT_EQ(script::global_variable_names(false), (std::vector<std::string>{"alpha", "Beta", "Void", "zeta"}));
  script::tvalue v;
  ASSERT_TRUE(script::get_global_variable("ZETA", v, false));
  EXPECT_EQ(script::to_string(v), "[1,[2,a \"b\" c],]");
  ASSERT_TRUE(script::get_global_variable("void", v, false));
  EXPECT_EQ(v.typ, script::vk_none);
  script::finalize_var(v);
  EXPECT_EQ(script::get_global_character_set_size("team", false), 2);
  const auto* team = script::global_character_set("Team", false);
  const world::TKQHuman* h = world::as_human(world::jednotky[2]);
  // Index 1 is the second human saved, unit 2, so its class, seed, skill and experience are
  // compared with that unit.
  EXPECT_EQ((*team)[1].hc.npov, h->povolani);
  EXPECT_EQ((*team)[1].hc.nrandomseed, h->randomseed);
  EXPECT_EQ((*team)[1].hc.nbsk[2], h->bskills[2]);
  EXPECT_EQ((*team)[1].hc.nzad[4], h->experiences[4]);
}

TEST(VelmCampaign, SaveCampaignFileStaysInTheMissionsFolder) {
  // An empty path means that the name is refused, as for a step to the parent folder, a drive or a
  // doubled backslash. A subfolder of Missions is allowed.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"carried", "Missions\\carried.txt"},
      {"__Am\\next", "Missions\\__Am\\next.txt"},
      {"../../etc/x", ""},
      {"..\\x", ""},
      {"C:\\x", ""},
      {"", ""},
      {"a\\\\b", ""},
  };
  for (const auto& [name, path] : cases) EXPECT_EQ(script::campaign_file_path("am05", name), path) << name;
  // A plain name goes beside the mission: the folder part of __Am\05 is put in front of it.
  EXPECT_EQ(script::campaign_file_path("__Am\\05", "next"), "Missions\\__Am\\next.txt");
  Campaign c;
  ASSERT_TRUE(c.run("starting SaveCampaignFile('..\\..\\outside');")) << c.rig.error();
  // From a script the refusal is a report at run time; the source still compiles and run() answers
  // true.
  ASSERT_EQ(c.rig.reports().size(), 1u);
  EXPECT_NE(c.rig.reports()[0].find("SaveCampaignFile: not a file of the Missions folder"), std::string::npos);
}

// A store file written by hand: dead entries, the renamed set, a repeated
// identifier and words the reader skips.
constexpr const char* kHandFile =
    "VARIABLES 2\r\n  Money I 10\r\n  money I 20\r\nEXTRA\r\n"
    "CHARACTERS 2\r\n  Yara 3\r\n    DEAD\r\n    DEFINE\r\n      NAME \"Ada Ros\"\r\n      HUMAN 2 3 1\r\n"
    "      UNKNOWN\r\n      VOICE 2 GALLERY heroes 4\r\n    END_OF_DEFINE\r\n    DEAD\r\n"
    "  Pair 1\r\n    DEFINE\r\n      RANDSEED 12\r\n      VOICE 1 PORTRET \"h1 e2\"\r\n    END_OF_DEFINE\r\nEND\r\n";

TEST(VelmCampaign, ReaderRenamesYaraKeepsFirstIdentifiersAndCountsTheLiving) {
  Campaign c;
  Store& s = c.store;
  zarn_testing::write_file(s.root / "hand.txt", kHandFile);
  script::load_global_data(s.game_path("hand.txt"), false);
  // Money and money are one identifier; the first entry, 10, wins and the 20 is dropped.
  EXPECT_EQ(script::global_variable_names(false), std::vector<std::string>{"Money"});
  script::tvalue v;
  ASSERT_TRUE(script::get_global_variable("MONEY", v, false));
  EXPECT_EQ(script::to_int(v), 10);
  script::finalize_var(v);
  // The file says Yara but the set is stored as Halvorsen, and the old name finds nothing. The set
  // size counts the living, 1, while the vector keeps all 3 members, dead ones included, so
  // positions still match the file.
  EXPECT_FALSE(script::test_global_character("Yara", false));
  EXPECT_EQ(script::get_global_character_set_size("Halvorsen", false), 1);
  const auto* set = script::global_character_set("Halvorsen", false);
  ASSERT_EQ(set->size(), 3u);
  EXPECT_FALSE((*set)[0].alive);
  EXPECT_EQ((*set)[1].hc.njmeno, "Ada Ros");
  EXPECT_EQ((*set)[1].hc.ntypxichtu, 1);
  EXPECT_EQ((*set)[1].hc.ngalery, "heroes");
  // In HUMAN 2 3 1 the third number ends up in unitcr.nnat and the second in npov, checked below.
  EXPECT_EQ((*set)[1].hc.unitcr.nnat, 1);
  world::thumancreate hc;
  EXPECT_FALSE(script::copy_global_character_parametres("Halvorsen", hc, 1, false));  // dead
  // Positions count from 1 here, so 2 is the member at index 1 of the vector.
  EXPECT_TRUE(script::copy_global_character_parametres("Halvorsen", hc, 2, false));
  EXPECT_EQ(hc.npov, 3);
  const auto* pair = script::global_character_set("pair", false);
  EXPECT_EQ((*pair)[0].hc.ntypxichtu, 2);
  EXPECT_EQ((*pair)[0].portrait, "h1 e2");
  EXPECT_EQ((*pair)[0].hc.nrandomseed, 12);
}

TEST(VelmCampaign, DamagedFilesAreReportedWithTheirNameAndLeaveTheSlotEmpty) {
  Campaign c;
  Store& s = c.store;
  // Builds depth lists, each holding one value, around a single 7. The limit is inclusive: 1001
  // levels are refused, while 1000 load.
  const auto nested = [](int depth) {
    std::string t = "VARIABLES 1\r\n  a ";
    for (int i = 0; i < depth; ++i) t += "L 1\r\n";
    return t + "I 7\r\nEND\r\n";
  };
  // The last text is built with its length, 31, because a string made from the plain literal would
  // end at the NUL.
  const std::vector<std::pair<std::string, const char*>> cases = {
      {nested(1001), "nested deeper than 1000"},
      {"VARIABLES 1\r\n  a I 5\r\n", "END missing"},
      {"VARIABLES 1\r\n  a I x\r\nEND\r\n", "not a valid integer"},
      {"CHARACTERS 1\r\n  S 1\r\n    HELLO\r\nEND\r\n", "not DEFINE or DEAD"},
      {"CHARACTERS 1\r\n  S 1\r\n    DEFINE\r\n      NAME x\r\n", "end of file inside DEFINE"},
      {"CHARACTERS 1\r\n  S 1\r\n    DEFINE\r\n      HUMAN 1 300 0\r\nEND_OF_DEFINE\r\nEND\r\n", "class 300"},
      {"VARIABLES 1\r\n  a L -4\r\nEND\r\n", "negative count"},
      {std::string("VARIABLES 1\r\n  a S \"x\0y\"\r\nEND\r\n", 31), "NUL character"},
  };
  for (const auto& [text, fault] : cases) {
    zarn_testing::write_file(s.root / "bad.txt", text);
    try {
      script::load_global_data(s.game_path("bad.txt"), false);
      ADD_FAILURE() << text;
    } catch (const foundation::Exception& e) {
      const std::string m = e.what();
      EXPECT_NE(m.find("bad.txt"), std::string::npos) << m;
      EXPECT_NE(m.find(fault), std::string::npos) << m;
    }
    // A fault found late must not leave behind what was read earlier. In the text without END the
    // variable a was already complete, yet the slot has no names.
    EXPECT_TRUE(script::global_variable_names(false).empty());
    EXPECT_TRUE(script::global_character_set_names(false).empty());
  }
  zarn_testing::write_file(s.root / "deep.txt", nested(1000));
  script::load_global_data(s.game_path("deep.txt"), false);
  EXPECT_EQ(script::global_variable_names(false), std::vector<std::string>{"a"});
  // A missing file is an empty store, not an error.
  script::load_global_data(s.game_path("none.txt"), false);
}

TEST(VelmCampaign, PackedStoreReplacesTheOldOnlyWhenWhole) {
  Campaign c;
  Store& s = c.store;
  const std::string file = s.saves() + "Am01-0$B.txt";
  script::tvalue v;
  script::set_int(v, 1);
  script::add_variable_to_global_data("first", v, false);
  // An older unpacked store of the same name.
  zarn_testing::write_file(s.saves_host() / "Am01-0$B.txt", "VARIABLES 0\r\nEND\r\n");
  // The name ends in .txt, but the packed store lands in a .kqp file of the same base name. The
  // older .txt must go, and no temp folder may stay behind.
  script::save_global_data(file, false, true);
  EXPECT_TRUE(fs::exists(s.saves_host() / "Am01-0$B.kqp"));
  EXPECT_FALSE(fs::exists(s.saves_host() / "Am01-0$B.txt"));
  EXPECT_FALSE(fs::exists(s.saves_host() / "temp"));
  // Kept to show, byte for byte, that the failed save below does not touch the archive.
  const std::string packed = read_host(s.saves_host() / "Am01-0$B.kqp");

  // A value the text form cannot carry: the write fails, the archive stays.
  script::set_string(v, script::strtomystr("two\nlines"));
  script::add_variable_to_global_data("second", v, false);
  script::finalize_var(v);
  try {
    script::save_global_data(file, false, true);
    ADD_FAILURE() << "a line break was written";
  } catch (const foundation::Exception& e) {
    EXPECT_EQ(std::string(e.what()).rfind("save_global_data() - <" + file + "> - <" + file + "> : ", 0), 0u)
        << e.what();
  }
  EXPECT_EQ(read_host(s.saves_host() / "Am01-0$B.kqp"), packed);
  EXPECT_FALSE(fs::exists(s.saves_host() / "temp"));

  script::clear_global_data(false);
  // The load uses the .txt name though only the .kqp exists, and finds the archive. The variable
  // second was added in memory only, so it is gone after the clear.
  script::load_global_data(file, false);
  EXPECT_EQ(script::global_variable_names(false), std::vector<std::string>{"first"});
  // Outside the profiles folder the pack flag writes plain text.
  script::save_global_data(s.game_path("plain.txt"), false, true);
  EXPECT_TRUE(fs::exists(s.root / "plain.txt"));
  EXPECT_FALSE(fs::exists(s.root / "plain.kqp"));
}

TEST(VelmCampaign, CharacterSelectionFillsThePanelsAndAnswersTheTeam) {
  Campaign c;
  // The rig's view answers the selection with this team, and r must return it in the same order.
  c.rig.view().character_selection_team = {2, 1};
  ASSERT_TRUE(c.run("var r; starting r := CharacterSelection('x', 1, 3, [1, -2, -3, 2, -5, -1, -4, 3, 4, -7, 30000],"
                    " [2, 100, [3, 1, 2], [4], [0, 5]]);"))
      << c.rig.error();
  EXPECT_EQ(c.rig.local("r"), "[2,1]");
  std::vector<std::string> calls;
  for (const std::string& call : c.rig.calls())
    if (call.rfind("CharacterSelection", 0) == 0 || call.rfind("FakeForm", 0) == 0 ||
        call.rfind("ToLua FROMKQ_TEAM", 0) == 0)
      calls.push_back(call);
  // Negative numbers add nobody but change how the humans after them are added: 1 goes in as 2 1 0
  // 0, 2 after -2 and -3 as 4 2 0 1, and 4 after -5, -1 and -4 as 2 4 1 0. The vehicle 3 and the
  // number 30000 are passed over. In the last list 2 and [4] just enable, [3, 1, 2] also sets the
  // bounds 1 and 2, and 100 and [0, 5] lead to no call.
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "CharacterSelectionClear", "CharacterSelectionAdd 2 1 0 0", "CharacterSelectionAdd 4 2 0 1",
                       "CharacterSelectionAdd 2 4 1 0", "CharacterSelectionEnable 2", "CharacterSelectionEnable 3",
                       "CharacterSelectionMinProf 3 1", "CharacterSelectionMaxProf 3 2", "CharacterSelectionEnable 4",
                       "FakeForm_Create", "CharacterSelectionOpen 1 3 7", "FakeFormGD_ShowModal",
                       "CharacterSelectionEnd", "ToLua FROMKQ_TEAMSELECT_HIDE();"}));
}

}  // namespace
