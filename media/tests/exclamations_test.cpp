// The voice exclamations: the decision table, the voices' variants and
// hand-overs, the commanders' and enemies' rules, and how a remark sounds.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "foundation/urandom.h"
#include "media/exclamation_seam.h"
#include "media/psndsys.h"
#include "media/tests/sound_fixture.h"
#include "media/volumes.h"
#include "simulation/gameengine.h"
#include "simulation/umikrotasks.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_sounds.h"

namespace {

using media_testing::RecordingSound;

// Checks voice remarks from the decision to the sound. ChooseExclamation turns an event into a
// type and a speaker, GetProbNumber draws a variant, GetExclamationIdent builds the recording's
// name, and ProcessExclamation does the whole and leaves the sound's handle in the unit's zvuk.
// All of them read global tables in world, which the fixture fills with sixty simple types and two
// voices before each test and resets afterwards. Played sounds are read from a recorder installed
// as media::Sound.
class VoiceExclamations : public media_testing::SoundFolder {
 protected:
  void SetUp() override {
    SoundFolder::SetUp();
    world::UGameInitInit();
    foundation::init_rand(11);
    world::nclasses = 9;
    // Classes 1 to 6 are their own type and 7 to 9 share type 7, so a person with povolani 9 is
    // judged by type 7.
    for (int k = 1; k <= 9; ++k) world::defhumans.classes[k].class_type = k <= 6 ? k : 7;
    world::defvoices[1] = {1, "ARM"};
    world::defvoices[2] = {101, "Major"};
    world::defVoicesCount = 2;
    world::defExclamationsCount = 60;
    // Names repeat every ten types: 20 and 30 are both "T0", 43 is "T3". Each type has one variant
    // that both voices may say, and the 0 in an item means no hand-over.
    for (int t = 1; t <= 60; ++t) kind(t, "T" + std::to_string(t % 10), 1, {{1, 0}, {101, 0}});
    world::ktery_hrac = 1;
    world::last_title_ident = -1;
    // Past the first ten ticks, in which nothing is said, and on a tick where person 3 is not due
    // for a timed remark.
    simulation::tick = 100;
    // The two volumes differ so that a recorded play shows which of them was used.
    media::VolumeSpeech = -300;
    media::VolumeEffects = -700;
    person(h_, 3);
  }
  void TearDown() override {
    // A task hung on a unit is a local of the test and no longer exists, so the pointer is dropped
    // before the units are destroyed.
    for (world::TKQUnit* u : {static_cast<world::TKQUnit*>(&h_), static_cast<world::TKQUnit*>(&other_)}) u->ukol = nullptr;
    h_.jeuvnitr = nullptr;
    media::Sound.reset();
    world::UGameInitInit();
    simulation::tick = 0;
    world::last_title_ident = 0;
    world::last_title.clear();
    media::VolumeSpeech = media::VolumeEffects = 0;
    SoundFolder::TearDown();
  }
  // Exclamation type t: its name, variants, and the items of each variant.
  static void kind(int t, const std::string& name, int variants, std::vector<world::tProbItem> items,
                   bool enemy = false) {
    world::tExclamation& e = world::defExclamations[t];
    // Clears the whole entry first, so a type defined again in a test keeps no items of its
    // earlier form.
    e = {};
    e.Name = name;
    e.ProbsCount = std::uint8_t(variants);
    e.Enemy = enemy;
    e.Display = true;
    // Variants and items both count from 1, and every variant gets the same items.
    for (int p = 1; p <= variants; ++p)
      for (std::size_t i = 0; i < items.size(); ++i) e.Prob[p][int(i) + 1] = items[i];
  }
  // Makes a healthy person of the player's side who may answer orders. It does not touch Slept or
  // ukol, so a test that sets those must reset them itself.
  static void person(world::TKQHuman& h, std::int16_t number, std::uint8_t voice = 1) {
    h.cislo = number;
    h.strana = 1;
    h.narod = 1;
    h.povolani = 1;
    h.health = 1000;
    h.Voice = voice;
    h.odhrace = true;
    h.draw_x = 1230;
    h.draw_y = 450;
  }
  RecordingSound& recording() {
    mount();
    auto rec = std::make_unique<RecordingSound>();
    // The reference stays usable after the move, but only until TearDown destroys the recorder.
    RecordingSound& r = *rec;
    media::Sound = std::move(rec);
    return r;
  }
  world::TKQHuman h_, other_;
};

TEST_F(VoiceExclamations, TheDecisionTableGivesTheTypeItsSpeakerAndWhetherCommandersSpeak) {
  world::TKQVehicle car;
  world::TKQBuilding depot;
  // The cases share these objects and their setups change them through captured references, so
  // nothing may carry over from one row to the next.
  simulation::tukol task, next;
  person(other_, 4);
  // Type 0 means that nothing is said. There are two ways to force a remark: the order rows do it
  // with ex_force in param, the others with the force flag. So an order with more tasks queued
  // goes from 0 to 10, and a hit on a dying person from 0 to 37.
  struct Case {
    const char* what;
    std::function<void()> setup;
    world::TKQUnit* unit;
    std::int32_t action, param;
    bool force;
    char command;
    std::int32_t type;
    world::TKQUnit* speaker;
    bool commanders;
  } cases[] = {
      {"selected outside", [] {}, &h_, media::at_SelectUnit, media::ex_Select, false, 0, 1, &h_, false},
      {"selected at work", [&] { task.druh = '&'; h_.ukol = &task; }, &h_, media::at_SelectUnit, 0, false, 0, 2, &h_, false},
      {"selected asleep", [&] { h_.Slept = 1; }, &h_, media::at_SelectUnit, 0, false, 0, 0, nullptr, false},
      {"selected dying", [&] { h_.health = 250; }, &h_, media::at_SelectUnit, 0, false, 0, 0, nullptr, false},
      {"a driven vehicle", [&] { car.controler = 1; car.driver = &other_; }, &car, media::at_SelectUnit, 0, false, 0, 3,
       &other_, false},
      {"a remote vehicle", [&] { car.controler = 2; car.Remote_driver = &other_; }, &car, media::at_SelectUnit, 0, false, 0,
       4, &other_, false},
      {"an empty vehicle", [&] { car.controler = 1; }, &car, media::at_SelectUnit, 0, false, 0, 0, nullptr, false},
      {"a manned building", [&] { depot.nuvnitr = 1; depot.uvnitr[1] = &other_; }, &depot, media::at_SelectUnit, 0, false,
       0, 5, &other_, false},
      {"ordered to attack", [] {}, &h_, media::at_Order, 0, false, '*', 9, &h_, true},
      {"ordered to build", [] {}, &h_, media::at_Order, 0, false, 'B', 10, &h_, false},
      {"ordered to move", [] {}, &h_, media::at_Order, 0, false, 'a', 7, &h_, false},
      {"ordered to learn", [] {}, &h_, media::at_Order, 0, false, 'l', 11, &h_, false},
      {"another order", [] {}, &h_, media::at_Order, 0, false, 'x', 6, &h_, false},
      {"an order with more queued", [&] { task.dalsi = &next; h_.ukol = &task; }, &h_, media::at_Order, 0, false, 'B', 0,
       nullptr, false},
      {"the same, forced", [&] { task.dalsi = &next; h_.ukol = &task; }, &h_, media::at_Order, media::ex_force, false, 'B',
       10, &h_, false},
      {"not the player's order", [&] { h_.odhrace = false; }, &h_, media::at_Order, 0, false, 'B', 0, nullptr, false},
      {"a building done", [] {}, &h_, media::at_Order_completed, media::ex_BuildingComplete, false, 0, 20, &h_, true},
      {"research done", [] {}, &h_, media::at_Order_completed, media::ex_ResearchComplete, false, 0, 23, &h_, true},
      {"a tiger tamed", [] {}, &h_, media::at_Order_completed, media::ex_TigerTamed, false, 0, 26, &h_, true},
      {"in a vehicle", [] {}, &h_, media::at_Order_completed, media::ex_EnteringVehicle, false, 0, 18, &h_, false},
      {"moving in a group", [] {}, &h_, media::at_Order_move_in_group, 0, false, 0, 8, &h_, false},
      {"a soldier fights", [] {}, &h_, media::at_in_combat, 0, false, 0, 30, &h_, true},
      {"a noble fights", [&] { h_.povolani = 5; }, &h_, media::at_in_combat, 0, false, 0, 31, &h_, true},
      {"a class-9 fights", [&] { h_.povolani = 9; }, &h_, media::at_in_combat, 0, false, 0, 32, &h_, true},
      {"a mechanic's skill", [] {}, &h_, media::at_skill_up, media::ex_mechanical, false, 0, 45, &h_, true},
      {"an enemy seen", [] {}, &h_, media::at_discovery, media::ex_enemy, false, 0, 43, &h_, true},
      {"oil found", [] {}, &h_, media::at_discovery, media::ex_oil, false, 0, 41, &h_, true},
      {"hit", [] {}, &h_, media::at_under_attack, media::ex_hit50, false, 0, 37, &h_, true},
      {"hit while dying", [&] { h_.health = 100; }, &h_, media::at_under_attack, media::ex_hit50, false, 0, 0, nullptr, false},
      {"hit while dying, forced", [&] { h_.health = 100; }, &h_, media::at_under_attack, media::ex_hit50, true, 0, 37, &h_,
       true},
      {"a vehicle under attack", [] {}, &car, media::at_under_attack, media::ex_generic, false, 0, 34, &car, true},
      {"a vehicle hit", [] {}, &car, media::at_under_attack, media::ex_hit, false, 0, 0, nullptr, false},
      {"out of fuel, forced", [] {}, &h_, media::at_others, media::ex_out_of_fuel, true, 0, 52, &h_, true},
      {"out of fuel, off its tick", [] {}, &h_, media::at_others, media::ex_out_of_fuel, false, 0, 0, nullptr, false},
      {"a deposit destroyed", [] {}, &h_, media::at_others, media::ex_deposit_destroyed, false, 0, 49, &h_, true},
      {"arrived", [] {}, &h_, media::at_others, media::ex_upon_arrival, false, 0, 53, &h_, true},
      {"idle, forced", [] {}, &h_, media::at_others, media::ex_idle, true, 0, 38, &h_, false},
      {"an unknown parameter", [] {}, &h_, media::at_others, media::ex_crate, false, 0, 0, nullptr, false},
  };
  for (Case& c : cases) {
    // The reset must come before the row's setup, which would otherwise be undone. person()
    // restores health, povolani and odhrace after rows such as "hit while dying"; the lines after
    // it restore what it leaves alone.
    person(h_, 3);
    h_.Slept = 0;
    h_.ukol = nullptr;
    task = {};
    car.controler = 0;
    car.driver = nullptr;
    car.Remote_driver = nullptr;
    // A count of 0 is enough to empty the building, even though uvnitr[1] still points at a
    // person.
    depot.nuvnitr = 0;
    c.setup();
    const media::ExclamationChoice got = media::ChooseExclamation(c.action, *c.unit, c.param, c.force, c.command);
    EXPECT_EQ(got.type, c.type) << c.what;
    // For silence the speaker and the commanders flag have no meaning and are not compared.
    if (c.type == 0) continue;
    EXPECT_EQ(got.speaker, c.speaker) << c.what;
    EXPECT_EQ(got.commanders, c.commanders) << c.what;
  }
  // The person outlives the local task, so the last pointer to it is dropped here.
  h_.ukol = nullptr;
}

TEST_F(VoiceExclamations, TimedRemarksComeOnTheirTicksWithTheirChance) {
  // Idle: about 2 % of the ticks where (tick + 34 x number) is a multiple of 525.
  int said = 0, off_tick = 0;
  for (int k = 1; k <= 5000; ++k) {
    // Solves the condition for the tick: with number 3 the first is 525 - 102 = 423, and 423 + 34
    // x 3 is 525 again.
    simulation::tick = 525 * k - 34 * h_.cislo;
    said += media::ChooseExclamation(media::at_others, h_, media::ex_idle, false, 0).type == 38;
    // Moves 1 to 500 ticks on, always short of the next multiple of 525, so no remark may come.
    simulation::tick += 1 + k % 500;
    off_tick += media::ChooseExclamation(media::at_others, h_, media::ex_idle, false, 0).type != 0;
  }
  // Two percent of 5000 is 100, and 35 is about three and a half standard deviations.
  EXPECT_NEAR(said, 100, 35);
  EXPECT_EQ(off_tick, 0);
  // Impossible orders: half of the ticks where (tick + number) is a multiple of 30.
  said = 0;
  for (int k = 1; k <= 2000; ++k) {
    // The first tick is 30 - 3 = 27, which with the number 3 added gives 30.
    simulation::tick = 30 * k - h_.cislo;
    said += media::ChooseExclamation(media::at_imposible_order, h_, 0, false, 0).type == 15;
  }
  EXPECT_NEAR(said, 1000, 80);
}

TEST_F(VoiceExclamations, ThreeVariantsAreSaidHalfAThirdAndASixthOfTheTime) {
  kind(7, "CA", 3, {{1, 0}});
  std::map<std::int32_t, int> seen;
  for (int i = 0; i < 6000; ++i) ++seen[media::GetProbNumber(7)];
  // The shares are 50, 33 and 17 percent, hence 1980 and 1020 of 6000 rather than 2000 and 1000.
  EXPECT_NEAR(seen[1], 3000, 150);
  EXPECT_NEAR(seen[2], 1980, 150);
  EXPECT_NEAR(seen[3], 1020, 120);
  kind(8, "CB", 2, {{1, 0}});
  seen.clear();
  for (int i = 0; i < 3000; ++i) ++seen[media::GetProbNumber(8)];
  // With two variants the first gets 67 percent: 2010 of 3000.
  EXPECT_NEAR(seen[1], 2010, 120);
  // A type without variants must give 0, which is no valid variant as they count from 1.
  kind(9, "CC", 0, {});
  EXPECT_EQ(media::GetProbNumber(9), 0);
}

TEST_F(VoiceExclamations, IdentifiersNameTheTypeTheVoiceAndTheVariantAndFollowHandOvers) {
  // Voice 1 stands second, so the item has to be found by its voice and not by its place.
  kind(7, "CA", 1, {{5, 0}, {1, 0}});
  kind(8, "HO", 1, {{1, 7}});  // voice 1 hands over to type 7
  kind(9, "H2", 1, {{1, 8}});  // to a type whose item hands over again
  // One past the sixty defined types, so this hand-over leads nowhere and the type stays 10.
  kind(10, "H3", 1, {{1, 61}});
  // The type goes in and comes back changed by a hand-over. Only one step is followed: 8 ends at 7
  // with a name, while 9 ends at 8 with none, because the item there hands over again. An override
  // name takes the place of the voice's own, so "ARM" becomes "Tiger".
  struct Case {
    std::int32_t type;
    std::uint8_t voice;
    const char* override_name;
    const char* ident;
    std::int32_t type_after;
  } cases[] = {
      {7, 1, "", "CA-ARM-1", 7},     {7, 101, "", "", 7},          // no item of the commander
      {7, 1, "Tiger", "CA-Tiger-1", 7}, {7, 9, "", "", 7},        // an unknown voice
      {8, 1, "", "CA-ARM-1", 7},     {9, 1, "", "", 8},            {10, 1, "", "", 10},
  };
  for (const Case& c : cases) {
    // A copy, because the call writes the new type into its argument and the table is const.
    std::int32_t type = c.type;
    EXPECT_EQ(media::GetExclamationIdent(type, c.voice, c.override_name), c.ident) << c.type << " " << int(c.voice);
    EXPECT_EQ(type, c.type_after) << c.type;
  }
}

TEST_F(VoiceExclamations, CommandersSpeakOnlyWhereTheTableLetsThemAndEnemiesOnlyEnemyTypes) {
  // This recording exists so that the commander's silence on selection comes from the rule and not
  // from a missing file. The next one serves type 20 and the third type 43.
  put("Dialogs/AM/Exclamations/EX_T1-Major-1.wav", media_testing::wav(0.2));
  put("Dialogs/AM/Exclamations/EX_T0-Major-1.wav", media_testing::wav(0.2));
  put("Dialogs/AM/Exclamations/EX_T3-ARM-1.wav", media_testing::wav(0.2));
  RecordingSound& rec = recording();
  person(h_, 3, media::kCommanderVoice1);
  // Selection gives type 1, for which the table does not let commanders speak.
  media::ProcessExclamation(media::at_SelectUnit, &h_, media::ex_Select, false, 0);
  EXPECT_TRUE(rec.plays().empty()) << "a commander selected stays silent";
  media::ProcessExclamation(media::at_Order_completed, &h_, media::ex_BuildingComplete, false, 0);
  // The two dashes stand where an enemy's remark has its place: this one has none and plays at the
  // speech volume.
  ASSERT_EQ(rec.plays(), std::vector<std::string>{"play Dialogs\\AM\\Exclamations\\EX_T0-Major-1.wav - - loop 0 vol -300"});
  EXPECT_EQ(world::last_title_ident, h_.zvuk) << "the face shows";
  EXPECT_EQ(world::last_title_unit, 3);
  // While his remark plays he makes no other.
  media::ProcessExclamation(media::at_Order_completed, &h_, media::ex_BuildingComplete, false, 0);
  EXPECT_EQ(rec.plays().size(), 1u);

  // An enemy: only types with the enemy flag, at his place at the effects volume.
  person(other_, 4);
  // A side other than the player's, which is 1, makes him an enemy.
  other_.strana = 2;
  rec.clear();
  media::ProcessExclamation(media::at_in_combat, &other_, 0, false, 0);  // type 30, T0
  EXPECT_TRUE(rec.plays().empty());
  // The same type as before but now with the enemy flag, which is what lets the next remark
  // through.
  kind(43, "T3", 1, {{1, 0}}, true);
  media::ProcessExclamation(media::at_discovery, &other_, media::ex_enemy, false, 0);
  // The place is a tenth of the drawn position: 1230 and 450 become 123 and 45.
  EXPECT_EQ(rec.plays(), std::vector<std::string>{"play Dialogs\\AM\\Exclamations\\EX_T3-ARM-1.wav 123 45 loop 0 vol -700"});
  EXPECT_EQ(world::last_title_unit, 3) << "a caption on screen keeps its face";
}

TEST_F(VoiceExclamations, AMissingRecordingLastsByItsCaption) {
  RecordingSound& rec = recording();
  std::int64_t now = 5000;
  // The recorder's clock is read from now, so the test moves time by hand.
  rec.TickCount = [&] { return now; };
  auto texts = std::make_unique<world::TExclamationTexts>();
  texts->Add("EX_T1-ARM-1", u"Yes [sir]!");
  texts->Sort();
  // Installs the test's captions and keeps the former table in texts; the second swap puts it back
  // before any ASSERT can leave the test.
  std::swap(world::defExclamationsWri, texts);
  media::ProcessExclamation(media::at_SelectUnit, &h_, media::ex_Select, false, 0);
  std::swap(world::defExclamationsWri, texts);
  EXPECT_TRUE(rec.plays().empty());
  // No file was played, yet the remark gets a handle, so it can count as playing.
  ASSERT_NE(h_.zvuk, 0);
  // The part in square brackets is not shown.
  EXPECT_EQ(world::last_title, "Yes !");
  // 70 ms for each of the ten characters of the caption as stored, brackets included, plus 1000
  // ms. The remark still plays at exactly 1700 ms and has ended one later.
  now += 70 * 10 + 1000;
  EXPECT_TRUE(rec.Playing(h_.zvuk));
  now += 1;
  EXPECT_FALSE(rec.Playing(h_.zvuk));
  // Nothing in the first ten ticks.
  simulation::tick = 9;
  const std::int32_t before = h_.zvuk;
  // The earlier remark is over and this one is forced, so only the early tick can keep it silent.
  media::ProcessExclamation(media::at_Order_completed, &h_, media::ex_BuildingComplete, true, 0);
  EXPECT_EQ(h_.zvuk, before);
}

}  // namespace
