/*
 * Checks the module state behind udatstr.h: start values, per-game initialisers, player queries,
 * hints, profile folders and the hooks handed to the foundation code. The state lives in globals,
 * so the fixture runs UDatStrInit before a test and UDatStrDone after it, and a test that ends the
 * module itself has to start it again. Many tests dirty some globals first, then call one
 * initialiser or query and compare. The Profiles fixture adds a temporary configuration folder,
 * because switching profiles stores options.
 */
#include "world/udatstr.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "foundation/globaldec.h"
#include "foundation/pgameopt.h"
#include "foundation/pglobal.h"
#include "foundation/plang.h"
#include "foundation/serrorlog.h"
#include "testing/files.h"

namespace world {
namespace {

class WorldGlobals : public ::testing::Test {
 protected:
  void SetUp() override { UDatStrInit(); }
  // Single tests set these globals, and a value left behind would reach the next test; a leftover
  // SIH_Proc would keep sending hints to HintLog.
  void TearDown() override {
    SIH_Proc = nullptr;
    foundation::UseMod = false;
    foundation::ModDir.clear();
    UDatStrDone();
  }
};

TEST_F(WorldGlobals, ModuleStartSetsTheStartValues) {
  // Dirty a few, then start again.
  current_speed = 7;
  game_difficulty = 9;
  nbflags = 3;
  seppools = false;
  mission_names[1] = "x";
  // A used slot with a matching count shows that a restart empties the unit table as well as the
  // plain numbers.
  jednotky[5] = fictive_human;
  njednotek = 5;
  UDatStrInit();

  const std::int32_t speeds[] = {20, 13, 18, 25, 35, 49, 67, 96};
  for (int s = 0; s <= 7; ++s) EXPECT_EQ(game_speeds[s], speeds[s]) << s;
  EXPECT_EQ(current_speed, 4);
  EXPECT_EQ(last_speed, 4);
  EXPECT_EQ(old_speed, 4);
  EXPECT_TRUE(GameOptions.AutoMissionObjectives);
  EXPECT_TRUE(GameOptions.PermanentStandGround);
  EXPECT_FALSE(GameOptions.RunAwayWounded);
  EXPECT_TRUE(GameOptions.RunAwayNonCombat);
  EXPECT_FALSE(GameOptions.RunAwayVehicles);
  EXPECT_EQ(ktery_hrac, 0);
  EXPECT_EQ(ktery_fog, 1);
  EXPECT_EQ(druh_fogu, 2);
  EXPECT_EQ(game_difficulty, 2);
  EXPECT_EQ(max_skipped, 15);
  EXPECT_TRUE(MultiCore);
  EXPECT_EQ(maxbuildings, 100);
  EXPECT_EQ(TextFiles, "Texts.txt");
  EXPECT_EQ(akt_camp, "Am");
  EXPECT_EQ(camp_names[0], "Mp");
  EXPECT_EQ(camp_names[4], "Ap");
  EXPECT_EQ(mission_names[1], "01 ");
  EXPECT_EQ(mission_names[15], "15 ");
  EXPECT_EQ(mission_names[16], "12a");
  EXPECT_EQ(mission_names[20], "12b");
  EXPECT_EQ(anim_nfazi[1], 1);
  EXPECT_EQ(anim_nfazi[9], 65);
  EXPECT_EQ(anim_nfazi[27], 60);
  EXPECT_EQ(npref[2], 5);
  EXPECT_EQ(npref[10], 0);
  EXPECT_EQ(multigametype, 1);
  EXPECT_EQ(nbases, 0);
  EXPECT_EQ(npools, 0);
  EXPECT_TRUE(sepbases);
  EXPECT_TRUE(seppools);
  EXPECT_EQ(nvlajecek, 0);
  EXPECT_EQ(nbflags, 0);
  EXPECT_EQ(bflagsid, 0);
  EXPECT_EQ(nprekazek, 0);
  EXPECT_EQ(seznam_beden, nullptr);
  EXPECT_EQ(NoDestroyUnit, 0);
  EXPECT_EQ(WillBeDestroyed, 0);
  EXPECT_EQ(MatDiff, 0);
  EXPECT_FALSE(loading);
  EXPECT_FALSE(ignore_linking);
  EXPECT_FALSE(DisableExclamations);
  EXPECT_TRUE(rumvypis[1].t.empty());
  EXPECT_TRUE(chatvypis[5].t.empty());

  EXPECT_EQ(njednotek, 0);
  // ASSERT stops at the first wrong slot, where EXPECT could print a failure for each slot of a
  // large table.
  for (std::int32_t n = 1; n <= maxjednotek; ++n) ASSERT_EQ(jednotky[n], nullptr) << n;

  // The scratch units: one of each class, number 0, outside the table.
  ASSERT_NE(fictive_human, nullptr);
  ASSERT_NE(fictive_vehicle, nullptr);
  ASSERT_NE(fictive_building, nullptr);
  // Unlike the three pointers above, this one stays empty after the start.
  EXPECT_EQ(fictive_unit, nullptr);
  EXPECT_EQ(fictive_human->FTyp, 1);
  EXPECT_EQ(fictive_vehicle->FTyp, 2);
  EXPECT_EQ(fictive_building->FTyp, 3);
  EXPECT_EQ(fictive_human->cislo, 0);

  // The per-game initialisers have run.
  EXPECT_TRUE(side_act[8]);
  EXPECT_EQ(side_fog[3], 3);
  EXPECT_TRUE(techs[1][1].def);
  EXPECT_EQ(attitudes[2][2], 1);
}

TEST_F(WorldGlobals, ModuleEndFreesTheScratchUnits) {
  UDatStrDone();
  EXPECT_EQ(fictive_human, nullptr);
  EXPECT_EQ(fictive_vehicle, nullptr);
  EXPECT_EQ(fictive_building, nullptr);
  // TearDown calls UDatStrDone once more, so the module is started again to keep starts and ends
  // paired.
  UDatStrInit();
}

TEST_F(WorldGlobals, TechnologiesAreDefinedForSidesOneToEight) {
  // This value differs from the expected {true, true, false, 0} in each field, so a field that
  // init_techs forgets is noticed. The entries [40][8] and [8][15] below are the last ones of the
  // checked ranges.
  techs[5][3] = ttech{false, false, true, 77};
  restricts[40][8] = false;
  artifact_tech[2] = true;
  artifact_use[8][15] = tartuse{3, 4};
  init_techs();
  for (std::int32_t t = 1; t <= 200; ++t)
    for (std::int32_t s = 0; s <= 8; ++s) {
      // Only the first field depends on the side: techs[5][3] becomes {true, true, false, 0}, but
      // techs[5][0] becomes {false, true, false, 0}.
      const ttech expected{s != 0, true, false, 0};
      ASSERT_EQ(techs[t][s], expected) << t << "/" << s;
    }
  for (std::int32_t r = 0; r <= 40; ++r)
    for (std::int32_t s = 0; s <= 8; ++s) ASSERT_TRUE(restricts[r][s]) << r << "/" << s;
  for (std::int32_t s = 0; s <= 8; ++s) {
    EXPECT_FALSE(artifact_tech[s]);
    for (std::int32_t a = 1; a <= 15; ++a) ASSERT_EQ(artifact_use[s][a], tartuse{}) << s << "/" << a;
  }
}

TEST_F(WorldGlobals, AttitudesAreFriendToItselfNeutralToNobodyEnemyOtherwise) {
  attitudes[3][5] = 0;
  allied_victory[4] = false;
  init_attitudes();
  struct Case {
    int from, to, attitude;
  };
  // 0 is neutral, 1 friend, 2 enemy. Being the same side takes precedence over side 0 being
  // nobody, so 0->0 gives 1 while 3->0 and 0->3 give 0. The entry 3->5 was dirtied to 0 above and
  // must come back as 2.
  for (Case c : {Case{3, 3, 1}, Case{3, 0, 0}, Case{0, 3, 0}, Case{3, 5, 2}, Case{5, 3, 2}, Case{0, 0, 1},
                 Case{8, 1, 2}, Case{8, 8, 1}})
    EXPECT_EQ(attitudes[c.from][c.to], c.attitude) << c.from << "->" << c.to;
  for (std::int32_t s = 0; s <= 8; ++s) EXPECT_TRUE(allied_victory[s]);
}

TEST_F(WorldGlobals, SpecsAndSideFogStartAfresh) {
  nspecs = 7;
  // 400 is the last valid index, so a reset loop that stops one short would leave this entry
  // dirty.
  specs[400].hx = 3;
  specs[1].videt[8] = true;
  init_specs();
  EXPECT_EQ(nspecs, 0);
  for (std::int32_t i = 1; i <= maxspecs; ++i) ASSERT_EQ(specs[i], tspec{}) << i;

  side_fog[0] = 6;
  fog_act[0] = false;
  side_fog[4] = 1;
  fog_act[4] = false;
  side_act[4] = false;
  init_side_fog();
  for (std::int32_t s = 1; s <= 8; ++s) {
    EXPECT_TRUE(side_act[s]);
    EXPECT_EQ(side_fog[s], s);
    EXPECT_TRUE(fog_act[s]);
  }
  EXPECT_EQ(side_fog[0], 6);  // side 0 is left alone
  EXPECT_FALSE(fog_act[0]);
}

// The capacities of the tables hold in every build: an entry past them is
// refused, never written.
TEST_F(WorldGlobals, TablesRefuseIndicesPastTheirCapacity) {
  // With assertions off, the throws must come from the tables' own bounds checks, which therefore
  // do not depend on this switch.
  foundation::assertions_enabled = false;
  EXPECT_THROW(specs[maxspecs + 1], foundation::Exception);
  EXPECT_THROW(bflags[maxbflags + 1], foundation::Exception);
  EXPECT_THROW(vlajecky[maxvlajecek + 1], foundation::Exception);
  EXPECT_THROW(bases[maxbases + 1], foundation::Exception);
  EXPECT_THROW(prekazky[maxprekazek + 1], foundation::Exception);
  EXPECT_THROW(attitudes[9][0], foundation::Exception);
  EXPECT_THROW(techs[201][1], foundation::Exception);
  foundation::assertions_enabled = true;
  try {
    specs[401].hx = 1;
  } catch (const foundation::Exception& e) {
    EXPECT_NE(std::string(e.what()).find("Range check error"), std::string::npos) << e.what();
  }
}

// ---- Multiplayer players -------------------------------------------------------

TMultiPlayer player(const char* name, std::int32_t color, std::uint8_t sex = 0, bool spec = false,
                    bool dedi = false, bool comp = false) {
  TMultiPlayer p;
  p.Name = name;
  p.Color = color;
  p.AvatarSex = sex;
  p.IsSpec = spec;
  p.IsDedi = dedi;
  p.IsComp = comp;
  return p;
}

void set_players(const std::vector<TMultiPlayer>& players) {
  // Players counts from 0 and PlayerCount bounds the part in use. Entries behind a shorter list
  // are not cleared here, so old players can remain in the array.
  MultiDef.PlayerCount = static_cast<std::int32_t>(players.size());
  for (std::size_t i = 0; i < players.size(); ++i) MultiDef.Players[static_cast<int>(i)] = players[i];
}

TEST_F(WorldGlobals, PlayerQueriesLookAtTheSidesPlayers) {
  Multiplayer = true;
  set_players({player("Host", 1, 0, false, true), player("A", 2, 1, true), player("B", 2, 0, false, false, true),
               player("C", 4, 0)});
  struct Case {
    std::int32_t side;
    const char* name;
    std::int32_t num, sex;
    bool spec, dedi, comp;
  };
  // Side 2 has two players. Their names are joined in list order and the other answers fit A, the
  // first one: comp is false although B has it set. The sex answer is AvatarSex plus one (Host 0
  // gives 1, A 1 gives 2), which leaves 0 for a side without players.
  const Case cases[] = {
      {1, "Host", 1, 1, false, true, false},
      {2, "A + B", 2, 2, true, false, false},
      {3, "-", 1, 0, false, false, false},
      {4, "C", 4, 1, false, false, false},
      {0, "-", 1, 0, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(get_multiplayer_player_name(c.side), c.name) << c.side;
    EXPECT_EQ(get_multiplayer_player_Num(c.side), c.num) << c.side;
    EXPECT_EQ(get_multiplayer_player_Sex(c.side), c.sex) << c.side;
    EXPECT_EQ(get_multiplayer_player_IsSpec(c.side), c.spec) << c.side;
    EXPECT_EQ(get_multiplayer_player_IsDedi(c.side), c.dedi) << c.side;
    EXPECT_EQ(get_multiplayer_player_IsComp(c.side), c.comp) << c.side;
  }

  // Entries past PlayerCount do not count.
  MultiDef.PlayerCount = 2;
  // Host and A are the two that count now; B and C still stand in the array at indices 2 and 3.
  EXPECT_EQ(get_multiplayer_player_name(2), "A");
  EXPECT_EQ(get_multiplayer_player_name(4), "-");
}

TEST_F(WorldGlobals, PlayerQueriesInSinglePlayer) {
  Multiplayer = false;
  RealProfile = u"Hr\u00e1\u010d";  // a name beyond Windows-1252 keeps its 1252 letters
  set_players({player("A", 2, 1, true, true, true)});
  EXPECT_EQ(get_multiplayer_player_name(2), "Hr\xe1?");
  // Outside multiplayer the number and the sex echo the side asked for, and the flags are false
  // even though A has them set.
  EXPECT_EQ(get_multiplayer_player_Num(2), 2);
  EXPECT_EQ(get_multiplayer_player_Sex(3), 3);
  EXPECT_FALSE(get_multiplayer_player_IsSpec(2));
  EXPECT_FALSE(get_multiplayer_player_IsDedi(2));
  EXPECT_FALSE(get_multiplayer_player_IsComp(2));
}

TEST_F(WorldGlobals, DebriefingListsThePlayerAndTheTakenColours) {
  ktery_hrac = 3;
  Multiplayer = false;
  InitDebriefingSides();
  for (std::int32_t s = 0; s <= 8; ++s) EXPECT_EQ(LogSides[s], s == 3) << s;

  Multiplayer = true;
  // Nation -1 marks a free colour. 0 counts as a nation, so colour 1 is taken, and side 3 is
  // listed through ktery_hrac although its colour is free.
  for (std::int32_t c = 1; c <= 8; ++c) MultiDef.Colors[c].Nation = -1;
  MultiDef.Colors[1].Nation = 0;
  MultiDef.Colors[6].Nation = 2;
  InitDebriefingSides();
  for (std::int32_t s = 0; s <= 8; ++s) EXPECT_EQ(LogSides[s], s == 1 || s == 3 || s == 6) << s;
}

// ---- Hints, profile, prefixes -------------------------------------------------

struct HintLog {
  // The hook is a plain function without an object, so its record is static; it outlives a test
  // and is cleared at the start of one.
  static inline std::vector<std::u16string> texts;
  static void hook(const std::u16string& text, std::int32_t time, bool console) {
    texts.push_back(text + u"|" + (console ? u"c" : u"-") + (time == 50 ? u"50" : u"?"));
  }
};

TEST_F(WorldGlobals, HintsReachTheInterfaceForTheLocalSideOnly) {
  HintLog::texts.clear();
  SetInterfaceHint(1, u"none set", 50, false);  // no hook: nothing
  SIH_Proc = &HintLog::hook;
  // With ktery_hrac 0 a hint for side 5 gets through, with 2 only those for side 2 do. So three of
  // the five calls made with the hook set are recorded.
  ktery_hrac = 0;
  SetInterfaceHint(5, u"anyone", 50, true);
  ktery_hrac = 2;
  SetInterfaceHint(2, u"mine", 50, false);
  SetInterfaceHint(3, u"theirs", 50, false);
  SetInterfaceHint(2, 123, 50, false);  // the text of number 123 (none loaded: empty)
  SetInterfaceHint(3, 123, 50, false);
  ASSERT_EQ(HintLog::texts.size(), 3u);
  EXPECT_EQ(HintLog::texts[0], u"anyone|c50");
  EXPECT_EQ(HintLog::texts[1], u"mine|-50");
  EXPECT_EQ(HintLog::texts[2], foundation::LangGetString(123) + u"|-50");
}

TEST_F(WorldGlobals, ClothingPrefixesByClass) {
  struct Case {
    std::int32_t cls;
    const char* prefix;
  };
  // An empty prefix is a real answer for classes 13 and 21, while 22, 0 and -1 fall back to the
  // "sol" of class 1.
  for (Case c : {Case{1, "sol"}, Case{4, "doc"}, Case{9, "baz"}, Case{12, "zad"}, Case{13, ""}, Case{17, "bom"},
                 Case{21, ""}, Case{22, "sol"}, Case{0, "sol"}, Case{-1, "sol"}})
    EXPECT_EQ(Getpov_fnames(c.cls), c.prefix) << c.cls;
}

TEST_F(WorldGlobals, ProfileFolderFollowsTheMod) {
  RealProfile = u"Player";
  EXPECT_EQ(ProfileModDir(), "normal\\");
  EXPECT_EQ(Profile(), u"normal\\Player");
  EXPECT_EQ(Profile2(), u"Player");
  foundation::UseMod = true;
  foundation::ModDir = "Legends";
  EXPECT_EQ(ProfileModDir(), "Legends\\");
  EXPECT_EQ(Profile(), u"Legends\\Player");
}

TEST_F(WorldGlobals, MissionCampaignHook) {
  mission_campaign = 3;
  EXPECT_EQ(GetMissCamp(), 3);
  // The language module asks through its hook.
  ASSERT_NE(foundation::GetMissCamp, nullptr);
  EXPECT_EQ(foundation::GetMissCamp(), 3);
  // The foundation code holds this hook as a pointer, so ending the module has to take it back.
  UDatStrDone();
  EXPECT_EQ(foundation::GetMissCamp, nullptr);
  UDatStrInit();
}

TEST_F(WorldGlobals, CrashReportReadsTheMissionState) {
  game_difficulty = 3;
  mission_number = 12;
  mission_campaign = 2;
  stop_action = true;
  last_title = "Title";
  Multiplayer = true;
  MultiDef.MapName = "Valley";
  foundation::ErrorLogState st = foundation::CollectErrorLogState();
  EXPECT_EQ(st.game_difficulty, 3);
  EXPECT_EQ(st.mission_number, 12);
  EXPECT_EQ(st.mission_campaign, 2);
  EXPECT_TRUE(st.stop_action);
  EXPECT_EQ(st.last_title, "Title");
  EXPECT_TRUE(st.Multiplayer);
  EXPECT_EQ(st.MapName, "Valley");
}

namespace fs = std::filesystem;

class Profiles : public WorldGlobals {
 protected:
  void SetUp() override {
    WorldGlobals::SetUp();
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // An unset variable and an empty one need different restores. The text is copied because a
    // later setenv may invalidate the pointer from getenv.
    had_old_ = old != nullptr;
    if (old) old_ = old;
    ::setenv("XDG_CONFIG_HOME", root_.path().c_str(), 1);
    foundation::CommonOpt.reset();
    foundation::GameOpt.reset();
  }
  void TearDown() override {
    // The option objects go first, while the variable and the folder they were opened with still
    // exist; root_ is removed only after TearDown.
    foundation::CommonOpt.reset();
    foundation::GameOpt.reset();
    if (had_old_)
      ::setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    WorldGlobals::TearDown();
  }

  zarn_testing::TempFolder root_{"zarn_world_profiles_"};
  bool had_old_ = false;
  std::string old_;
};

TEST_F(Profiles, SwitchingRemembersTheProfileAndOpensItsOptions) {
  // SwitchProfile stores the name through CommonOpt, which SetUp dropped, so the options are set
  // up first.
  foundation::PGameOptInit();
  SwitchProfile(u"Alice");
  EXPECT_EQ(RealProfile, u"Alice");
  EXPECT_EQ(foundation::CommonOpt->ReadWideString("normal\\profile", u""), u"Alice");
  ASSERT_NE(foundation::GameOpt, nullptr);
  EXPECT_EQ(foundation::GameOpt->SubKey, foundation::CommonOpt->SubKey + u"\\normal\\Alice");

  foundation::GameOpt->WriteInt("Gamma", 5);
  foundation::UseMod = true;
  foundation::ModDir = "Legends";
  SwitchProfile(u"Bob");
  EXPECT_EQ(foundation::CommonOpt->ReadWideString("Legends\\profile", u""), u"Bob");
  // The last profile is remembered per mod folder, so choosing Bob under Legends leaves Alice in
  // place for the normal game.
  EXPECT_EQ(foundation::CommonOpt->ReadWideString("normal\\profile", u""), u"Alice");
  EXPECT_EQ(foundation::GameOpt->SubKey, foundation::CommonOpt->SubKey + u"\\Legends\\Bob");
  EXPECT_EQ(foundation::GameOpt->ReadInt("Gamma", -1), -1);  // a profile of its own
}

}  // namespace
}  // namespace world
