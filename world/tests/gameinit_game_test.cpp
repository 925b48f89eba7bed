/*
 * Checks the GAME section, whose keywords each set one global number, ratio or small array in
 * world. init_gameinit_game gives these globals their built-in values, and a reading changes only
 * what it names, so a value lasts through later readings until it is named again or the init runs.
 * The fixture runs the init before and after each test for that reason. Tests cover the built-in
 * values, each keyword's target, the errors and limits, and readings in which a multiplayer file
 * replaces the base one.
 */
#include <string>

#include "world/tests/gameinit_test.h"
#include "world/ugameinit_game.h"

namespace {

using namespace gameinit_test;

class GameInitGame : public RulesTest {
 protected:
  // The base fixture comes first, then the built-in values; TearDown goes the other way, so a test
  // that changes many of these globals leaves none of them changed for the next.
  void SetUp() override {
    RulesTest::SetUp();
    world::init_gameinit_game();
  }
  void TearDown() override {
    world::init_gameinit_game();
    RulesTest::TearDown();
  }
};

TEST_F(GameInitGame, StartsWithTheBuiltInValues) {
  // The section names nothing, so the checks see the built-in values, and the reading itself must
  // not disturb them.
  read_section("GAME end_of_game");
  EXPECT_EQ(world::InvisibleDelay, 50);
  EXPECT_EQ(world::TimeShifting_Duration, 200);
  EXPECT_EQ(world::Contamination_ExplosionDamage, (world::tdamage{{1500, 1200, 900}}));
  EXPECT_EQ(world::mission_exp_limits[1], 1250);
  // The limits count from 1 to 20 and do not rise all the way: entry 15 is 20000 while entry 20 is
  // 5500. Code that searches them must not take them as sorted.
  EXPECT_EQ(world::mission_exp_limits[15], 20000);
  EXPECT_EQ(world::mission_exp_limits[20], 5500);
  EXPECT_EQ(world::max_distance, 26);
  EXPECT_EQ(world::SelfDestruction_Damage, (world::tdamage{{1500, 250, 187}}));
  // 0.5 has an exact binary form, as do 0.25 and 0.75 below, so plain equality is enough for these
  // ratios.
  EXPECT_EQ(world::RecycleRatio, 0.5);
  EXPECT_EQ(world::Prediction_Duration, 525);
  EXPECT_EQ(world::turret_range_bonus, (world::tbonuspair{{1, 3}}));
  EXPECT_EQ(world::Koeficient_zraneni_ridice_sniperem, 4);
  EXPECT_EQ(world::limit_SpecProfessions, (world::tlimits{{2, 3, 4, 5}}));
  EXPECT_EQ(world::solarrechargepercent, 1.0);
  EXPECT_EQ(world::SpaceShifitng_Strange[5], 2);
}

TEST_F(GameInitGame, ComparesKeywordsWithoutRegardToCase) {
  for (const char* word : {"max_distance", "Max_Distance", "MAX_DISTANCE"}) {
    // The value is cleared before each spelling; otherwise the 30 stored by the first one would
    // let the others pass unread. The closing word is in capitals here and in small letters
    // elsewhere, and both end the section.
    world::max_distance = 0;
    read_section("GAME " + std::string(word) + " 30 END_OF_GAME");
    EXPECT_EQ(world::max_distance, 30) << word;
  }
}

TEST_F(GameInitGame, StoresEveryKindOfValue) {
  // Most single values count up from 1 to 49 along the list, so a number stored in a neighbouring
  // variable shows. The exceptions include values on a limit: animal_iq -10 is the lowest accepted
  // and prediction_dispersal 128 the highest.
  read_section(lines({
      "GAME", "invisibledelay 1", "TeleportDelay 2", "hackdelay 3", "contaminatedelay 4",
      "timelapser_intensity 5", "timelapser_maxlimit 6", "timelapser_minlimit 7",
      "timeshifting_strength 8", "timeshifting_duration 9", "timeshifting_range 10",
      "timeshifting_minlimit 11", "contamination_duration 12", "contamination_range 13",
      "contamination_period 14", "contamination_damage 1 2 3", "contamination_explosiondamage 4 5 6",
      "veverovorocket_range 15", "veverovorocket_ruinrange 16",
      "veverovoexplosion_totaldestroyrange 17", "veverovoexplosion_duration 18",
      "veverovoexplosion_damage 7 8 9", "veverovoexplosion_contamination_duration 19",
      "veverovoexplosion_contamination_range 20", "veverovoexplosion_contamination_period 21",
      "veverovoexplosion_contamination_damage 10 11 12",
      "mission_exp_limits 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20",
      "max_distance 22", "max_distance_bonus 23", "sleptdelay 24", "kamikaze_range 25",
      "rocket_range 26", "mine_range 27", "mine_damage 13 14 15", "oilbarrel_damage 16 17 18",
      "explosion_damage 19 20 21", "selfdestruction_range 28", "selfdestruction_damage 22 23 24",
      "animal_iq -10", "recycleratio 0.25", "recycledelay 29", "dismantleratio 0.75",
      "rebuildratio 1", "veverovorocketignition_delay 30", "doublelaser_max_range 31",
      "materialization_delay 32", "materialization_radius 33", "materialization_dispersal 34",
      "prediction_dispersal 128", "prediction_duration 35", "prediction_radius 36",
      "consumption_min 37", "consumption_max 38", "oil_mining_rate 39", "vev_mining_rate 40",
      "oil_consume_rate 41", "maxunitidletime 42", "maxtaskexpiretime 43",
      "noble_mastodont_angle 44", "nvlimit 45", "breast_range_bonus 1 2", "armoury_range_bonus 3 4",
      "barracks_range_bonus 5 6", "breast_sight_bonus 7 8", "armoury_sight_bonus 9 10",
      "barracks_sight_bonus 11 12", "turret_range_bonus 13 14", "turret_sight_bonus 15 16",
      "specresearchenergy 46", "maxattackrange 47", "zraneni_ve_vybuchujici_budove 48",
      "zraneni_po_vybuchle_budove 49", "koeficient_zraneni_ridice_sniperem 0",
      "limit_computervehicles 1 2 3 4", "limit_remotevehicles 5 6 7 8",
      "limit_specprofessions 9 10 11 12", "end_of_game"}));
  using namespace world;
  // The four delays are given as 1, 2, 3 and 4, which add up to 10.
  EXPECT_EQ(InvisibleDelay + TeleportDelay + HackDelay + ContaminateDelay, 10);
  // Each value gets its own decimal place, 5 * 100 + 6 * 10 + 7 = 567, so two swapped limits would
  // change the result.
  EXPECT_EQ(TimeLapser_Intensity * 100 + TimeLapser_MaxLimit * 10 + TimeLapser_MinLimit, 567);
  EXPECT_EQ(TimeShifting_Strength, 8);
  EXPECT_EQ(TimeShifting_Duration, 9);
  EXPECT_EQ(TimeShifting_Range, 10);
  EXPECT_EQ(TimeShifting_MinLimit, 11);
  EXPECT_EQ(Contamination_Duration, 12);
  EXPECT_EQ(Contamination_Range, 13);
  EXPECT_EQ(Contamination_Period, 14);
  // Damage words take three numbers, stored in the order given. The explosion damage that follows
  // has its own keyword and its own three.
  EXPECT_EQ(Contamination_Damage, (tdamage{{1, 2, 3}}));
  EXPECT_EQ(Contamination_ExplosionDamage, (tdamage{{4, 5, 6}}));
  EXPECT_EQ(VeverovoRocket_Range, 15);
  EXPECT_EQ(VeverovoRocket_RuinRange, 16);
  EXPECT_EQ(VeverovoExplosion_TotalDestroyRange, 17);
  EXPECT_EQ(VeverovoExplosion_Duration, 18);
  EXPECT_EQ(VeverovoExplosion_Damage, (tdamage{{7, 8, 9}}));
  EXPECT_EQ(VeverovoExplosion_Contamination_Duration, 19);
  EXPECT_EQ(VeverovoExplosion_Contamination_Range, 20);
  EXPECT_EQ(VeverovoExplosion_Contamination_Period, 21);
  EXPECT_EQ(VeverovoExplosion_Contamination_Damage, (tdamage{{10, 11, 12}}));
  // The keyword takes exactly twenty numbers. With fewer, the word that follows is read as the
  // next number and refused, as the error test shows.
  for (int i = 1; i <= 20; ++i) EXPECT_EQ(mission_exp_limits[i], i);
  EXPECT_EQ(max_distance, 22);
  EXPECT_EQ(max_distance_bonus, 23);
  EXPECT_EQ(SleptDelay, 24);
  EXPECT_EQ(Kamikaze_Range, 25);
  EXPECT_EQ(Rocket_Range, 26);
  EXPECT_EQ(Mine_Range, 27);
  EXPECT_EQ(Mine_Damage, (tdamage{{13, 14, 15}}));
  EXPECT_EQ(OilBarrel_Damage, (tdamage{{16, 17, 18}}));
  EXPECT_EQ(Explosion_Damage, (tdamage{{19, 20, 21}}));
  EXPECT_EQ(SelfDestruction_Range, 28);
  EXPECT_EQ(SelfDestruction_Damage, (tdamage{{22, 23, 24}}));
  EXPECT_EQ(Animal_IQ, -10);
  EXPECT_EQ(RecycleRatio, 0.25);
  EXPECT_EQ(RecycleDelay, 29);
  EXPECT_EQ(DismantleRatio, 0.75);
  EXPECT_EQ(RebuildRatio, 1.0);
  EXPECT_EQ(VeverovoRocketIgnition_Delay, 30);
  EXPECT_EQ(DoubleLaser_max_range, 31);
  EXPECT_EQ(Materialization_Delay, 32);
  EXPECT_EQ(Materialization_Radius, 33);
  EXPECT_EQ(Materialization_Dispersal, 34);
  EXPECT_EQ(Prediction_Dispersal, 128);
  EXPECT_EQ(Prediction_Duration, 35);
  EXPECT_EQ(Prediction_Radius, 36);
  EXPECT_EQ(consumption_min, 37);
  EXPECT_EQ(consumption_max, 38);
  EXPECT_EQ(oil_mining_rate, 39);
  EXPECT_EQ(vev_mining_rate, 40);
  EXPECT_EQ(oil_consume_rate, 41);
  EXPECT_EQ(MaxUnitIdleTime, 42);
  EXPECT_EQ(MaxTaskExpireTime, 43);
  EXPECT_EQ(noble_mastodont_angle, 44);
  EXPECT_EQ(nvlimit, 45);
  // Bonus words take two numbers each, and range and sight bonuses are separate pairs. The numbers
  // run on from 1 to 16 over the eight pairs, so a mixed-up pair shows.
  EXPECT_EQ(breast_range_bonus, (tbonuspair{{1, 2}}));
  EXPECT_EQ(armoury_range_bonus, (tbonuspair{{3, 4}}));
  EXPECT_EQ(barracks_range_bonus, (tbonuspair{{5, 6}}));
  EXPECT_EQ(breast_sight_bonus, (tbonuspair{{7, 8}}));
  EXPECT_EQ(armoury_sight_bonus, (tbonuspair{{9, 10}}));
  EXPECT_EQ(barracks_sight_bonus, (tbonuspair{{11, 12}}));
  EXPECT_EQ(turret_range_bonus, (tbonuspair{{13, 14}}));
  EXPECT_EQ(turret_sight_bonus, (tbonuspair{{15, 16}}));
  EXPECT_EQ(SpecResearchEnergy, 46);
  EXPECT_EQ(MaxAttackRange, 47);
  EXPECT_EQ(zraneni_ve_vybuchujici_budove, 48);
  EXPECT_EQ(zraneni_po_vybuchle_budove, 49);
  // Zero is accepted here and replaces the built-in 4, so code that divides by this value has to
  // allow for it.
  EXPECT_EQ(Koeficient_zraneni_ridice_sniperem, 0);
  // Limit words take four numbers each, and 1 to 12 runs on over the three of them.
  EXPECT_EQ(limit_ComputerVehicles, (tlimits{{1, 2, 3, 4}}));
  EXPECT_EQ(limit_RemoteVehicles, (tlimits{{5, 6, 7, 8}}));
  EXPECT_EQ(limit_SpecProfessions, (tlimits{{9, 10, 11, 12}}));

  // The program-start values come back only through the module start.
  init_gameinit_game();
  EXPECT_EQ(mission_exp_limits[2], 1500);
  EXPECT_EQ(RecycleRatio, 0.5);
  EXPECT_EQ(limit_SpecProfessions, (tlimits{{2, 3, 4, 5}}));
}

TEST_F(GameInitGame, ErrorsNameTheKeywordAndLine) {
  struct Case {
    std::string text, error;
  };
  // Messages give the keyword in small letters however it was written: Bogus_Word becomes
  // bogus_word and ANIMAL_IQ becomes animal_iq. The closing word must match in full, so
  // end_of_gamex is refused. A list that is too short takes end_of_game as its next number. Five
  // words demand a value above 0, animal_iq has a range with two ends, and prediction_dispersal
  // reports its upper end.
  const Case cases[] = {
      {lines({"GAME", "max_distance 3", "Bogus_Word 4"}), "Unexpected identifier bogus_word in GAME (at line 3)"},
      {"GAME max_distance 3", "Unexpected identifier <end of file> in GAME (at line 1)"},
      {"GAME end_of_gamex", "Unexpected identifier end_of_gamex in GAME (at line 1)"},
      {"GAME mission_exp_limits 1 2 3 end_of_game",
       "'end_of_game' is not a valid integer value (at line 1)"},
      {"GAME turret_range_bonus 1 end_of_game", "'end_of_game' is not a valid integer value (at line 1)"},
      {"GAME recycleratio half end_of_game", "'half' is not a valid floating point value (at line 1)"},
      {lines({"GAME", "", "contamination_period 0 end_of_game"}),
       "Range check error: contamination_period 0 in GAME is not above 0 (at line 3)"},
      {"GAME Contamination_Period -5 end_of_game",
       "Range check error: contamination_period -5 in GAME is not above 0 (at line 1)"},
      {"GAME veverovoexplosion_contamination_period 0 end_of_game",
       "Range check error: veverovoexplosion_contamination_period 0 in GAME is not above 0 (at line 1)"},
      {"GAME veverovoexplosion_duration 0 end_of_game",
       "Range check error: veverovoexplosion_duration 0 in GAME is not above 0 (at line 1)"},
      {"GAME materialization_delay 0 end_of_game",
       "Range check error: materialization_delay 0 in GAME is not above 0 (at line 1)"},
      {"GAME timeshifting_duration 0 end_of_game",
       "Range check error: timeshifting_duration 0 in GAME is not above 0 (at line 1)"},
      {"GAME animal_iq 51 end_of_game",
       "Range check error: animal_iq 51 in GAME is outside -10..50 (at line 1)"},
      {"GAME ANIMAL_IQ -11 end_of_game",
       "Range check error: animal_iq -11 in GAME is outside -10..50 (at line 1)"},
      {"GAME prediction_dispersal 129 end_of_game",
       "Range check error: prediction_dispersal 129 in GAME is above 128 (at line 1)"},
  };
  for (const Case& c : cases) {
    // Each case starts from the built-in values, whatever the text before it stored before
    // failing.
    world::init_gameinit_game();
    EXPECT_EQ(section_error(c.text), c.error) << c.text;
  }
  // A refused value is not stored.
  EXPECT_EQ(world::Prediction_Dispersal, 10);
}

TEST_F(GameInitGame, AcceptsTheBoundsOfTheCheckedValues) {
  // The lowest accepted value is 1 for the words that must be above 0, and the highest for
  // animal_iq is 50. prediction_dispersal may be 0, unlike those words. The opposite ends, -10 and
  // 128, are read in the test of all values.
  read_section("GAME animal_iq 50 contamination_period 1 materialization_delay 1 "
               "prediction_dispersal 0 timeshifting_duration 1 end_of_game");
  EXPECT_EQ(world::Animal_IQ, 50);
  EXPECT_EQ(world::Contamination_Period, 1);
  EXPECT_EQ(world::Materialization_Delay, 1);
  EXPECT_EQ(world::Prediction_Dispersal, 0);
  EXPECT_EQ(world::TimeShifting_Duration, 1);
}

TEST_F(GameInitGame, ReadingAgainKeepsWhatTheFilesDoNotName) {
  put("data/gameinit/game.txt",
      lines({"GAMEINIT", "GAME", "max_distance 30", "RecycleRatio 0.3", "end_of_game", "END_OF_GAMEINIT"}));
  // This file is found through Multiplayer together with GameInit_Separate_Files; the test sets
  // only the first, so the second has to be on already.
  put("data/multiplayer/gameinit/game.txt",
      lines({"GAMEINIT", "GAME", "rocket_range 7", "end_of_game", "END_OF_GAMEINIT"}));
  world::read_gameinit();
  EXPECT_EQ(world::max_distance, 30);
  // 0.3 has no exact binary form, so this holds only if the text is read to the very same double
  // as the literal. A variable of type float would fail here.
  EXPECT_EQ(world::RecycleRatio, 0.3);
  // The base file does not name rocket_range, so this is the built-in 3, which the multiplayer
  // file then changes to 7.
  EXPECT_EQ(world::Rocket_Range, 3);

  // The multiplayer rules replace game.txt; what it leaves out stays as the
  // campaign reading set it.
  world::Multiplayer = true;
  // Ending the module does not bring the built-in values back: max_distance is still 30
  // afterwards, not 26.
  world::UGameInitDone();
  world::read_gameinit();
  EXPECT_EQ(world::Rocket_Range, 7);
  EXPECT_EQ(world::max_distance, 30);
  EXPECT_EQ(world::RecycleRatio, 0.3);
  // Neither file names mine_range, so the built-in value has come through both readings.
  EXPECT_EQ(world::Mine_Range, 3);
}

TEST_F(GameInitGame, FileErrorsNameTheFile) {
  put("data/gameinit/game.txt", lines({"GAMEINIT", "GAME", "animal_iq 99", "end_of_game", "END_OF_GAMEINIT"}));
  try {
    // The reader is given the bare name; the message shows the whole relative path with its
    // extension, written with backslashes.
    world::read_specific_gameinit("game");
    FAIL() << "animal_iq 99 was accepted";
  } catch (const foundation::EReadException& e) {
    EXPECT_EQ(e.message(),
              "data\\gameinit\\game.txt: Range check error: animal_iq 99 in GAME is outside -10..50 (at line 4)");
  }
  // The range is checked before the value is stored, so the built-in 0 is still there and not 99.
  EXPECT_EQ(world::Animal_IQ, 0);
}

}  // namespace
