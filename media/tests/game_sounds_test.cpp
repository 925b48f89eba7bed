// The game's sounds on the recording stand-in: the names, positions, loops
// and volumes that units, buildings, effects and the map's sound areas ask
// the sound system for; spoken lines, their captions and timing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/cmdline.h"
#include "foundation/text.h"
#include "media/psndsys.h"
#include "media/speechnames.h"
#include "media/tests/sound_fixture.h"
#include "media/ugamesound.h"
#include "media/volumes.h"
#include "testing/recording_view.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/uareasel.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_vehicles.h"
#include "world/upredicates.h"

namespace {

using namespace media_testing;

// Each test calls start() to put a RecordingSound behind media::Sound, fills the world tables,
// calls the media functions and compares the recorder's text log. s.plays() gives the "play"
// entries and s.log holds other calls too, such as stop, stoploop, move and volume. Much of what
// the tests touch is global, so TearDown has to put it back for the next test.
class GameSounds : public SoundFolder {
 protected:
  // The two volumes differ on purpose: an entry ending in "vol -500" shows that the effects volume
  // was used, and "vol -100" the speech volume.
  void SetUp() override {
    SoundFolder::SetUp();
    world::UGameInitInit();
    media::VolumeEffects = -500;
    media::VolumeSpeech = -100;
  }
  // The map's sounds are closed while media::Sound still exists, because closing them sends stops
  // to it. ActiveUnit is cleared because a test may have pointed it at one of its own local units.
  void TearDown() override {
    media::Close_Map_Sound();
    media::Sound.reset();
    media::VolumesReset();
    world::mvr = {};
    world::ActiveUnit = nullptr;
    world::UGameInitInit();
    SoundFolder::TearDown();
  }
  // The files (below the sound folder, '/' separated) mounted, and the
  // stand-in as the sound system.
  RecordingSound& start(std::initializer_list<const char*> files = {}) {
    // The files are written before mount(), so a test that needs a recording must name it here or
    // put() it before calling start().
    for (const char* f : files) put(f, wav(0.05));
    mount();
    auto s = std::make_unique<RecordingSound>();
    // The reference is taken before the pointer is moved away. media::Sound then owns the
    // recorder, and the reference holds until media::Sound is reset or given another object.
    RecordingSound& r = *s;
    // The recorder reads now_ afresh at each call, so a test moves time on simply by assigning to
    // it.
    r.TickCount = [this] { return now_; };
    media::Sound = std::move(s);
    return r;
  }
  // Fills entry n of the building table, growing it when needed: n = 4 in a table of two entries
  // resizes it to five. Entries skipped on the way keep their default values.
  static void building_kind(std::size_t n, const char* ident, std::int32_t kind, std::uint8_t nation) {
    auto& b = world::defbuildings.buildings;
    if (b.size() <= n) b.resize(n + 1);
    b[n].ident = ident;
    b[n].kind = kind;
    b[n].nation = nation;
    // nbuildings holds the highest index in use, not the table's size, and taking the maximum
    // keeps a lower n from shrinking it.
    world::nbuildings = std::max(world::nbuildings, std::int32_t(n));
  }
  std::int64_t now_ = 0;
};

// The engine: nation folder + chassis + engine name, the chassis's own
// nation's folder when the vehicle's nation has none; its loop flag; never
// out of fuel; one at a time until its loop ends.
TEST_F(GameSounds, EngineSoundsAreNamedByNationChassisAndEngine) {
  // Just two recordings exist, a Jeep under am and a Tank under ru, so the other combinations have
  // to fall back to another folder.
  RecordingSound& s = start({"Effects/Vehicles/am/JeepCombustion.wav", "Effects/Vehicles/ru/TankSolar.wav"});
  world::nchassis = 2;
  world::nengines = 2;
  world::defvehicles.chassis[1].sound = "Jeep";
  world::defvehicles.chassis[1].nation = 1;
  world::defvehicles.chassis[2].sound = "Tank";
  world::defvehicles.chassis[2].nation = 3;
  world::defvehicles.engines[1].sound = "Combustion";
  world::defvehicles.engines[1].sound_cycle = true;
  world::defvehicles.engines[2].sound = "Solar";
  struct Case {
    std::uint8_t nation, chassis, engine;
    const char* want;
  };
  // Nation 2 has no Jeep file, so chassis 1's own nation 1 gives "am". TankCombustion exists in
  // neither folder, yet the name still ends up under the chassis's "ru". The position 205, 309
  // becomes 20, 30 by whole-number division, and the loop flag follows the engine's sound_cycle.
  for (const Case& c : {Case{1, 1, 1, "play Effects\\Vehicles\\am\\JeepCombustion.wav 20 30 loop 1 vol -500"},
                        Case{2, 1, 1, "play Effects\\Vehicles\\am\\JeepCombustion.wav 20 30 loop 1 vol -500"},
                        Case{3, 2, 2, "play Effects\\Vehicles\\ru\\TankSolar.wav 20 30 loop 0 vol -500"},
                        Case{1, 2, 2, "play Effects\\Vehicles\\ru\\TankSolar.wav 20 30 loop 0 vol -500"},
                        Case{2, 2, 1, "play Effects\\Vehicles\\ru\\TankCombustion.wav 20 30 loop 1 vol -500"}}) {
    s.clear();
    world::TKQVehicle v;
    // -1 marks a slot with no sound in it. The start calls look at the slot, so each fresh unit
    // has to be given this value first.
    v.zvuk = -1;
    v.narod = c.nation;
    v.podvozek = c.chassis;
    v.motor = c.engine;
    v.draw_x = 205;
    v.draw_y = 309;
    media::zapni_motor_vozidlu(v);
    EXPECT_EQ(s.plays(), std::vector<std::string>{c.want}) << int(c.nation) << " " << int(c.chassis);
  }

  world::TKQVehicle v;
  v.zvuk = -1;
  v.narod = v.podvozek = v.motor = 1;
  v.out_of_fuel = true;
  s.clear();
  media::zapni_motor_vozidlu(v);
  EXPECT_TRUE(s.log.empty()) << "out of fuel";
  v.out_of_fuel = false;
  media::zapni_motor_vozidlu(v);
  // The id is saved here because switching the engine off sets the slot back to -1, and the log
  // entry for the stop needs the old number.
  const std::int32_t engine = v.zvuk;
  // The engine's loop is still running, so this second call must add no play. The count of one
  // below covers both calls.
  media::zapni_motor_vozidlu(v);
  EXPECT_EQ(s.plays().size(), 1u) << "refuelled it starts once";
  media::vypni_motor_vozidlu(v);
  EXPECT_EQ(s.log.back(), "stoploop " + std::to_string(engine));
  EXPECT_EQ(v.zvuk, -1);
}

TEST_F(GameSounds, ShotsAreNamedByWeaponOrClassAndNation) {
  RecordingSound& s = start({"Effects/Vehicles/ar/rocket.wav", "Effects/People/Weapons/rifle.wav",
                             "Effects/People/Weapons/ru/sniper.wav"});
  world::nweapons = 3;
  world::defvehicles.weapons[1].sound = "rocket";
  world::defvehicles.weapons[2].sound = "mg";  // no recording: the vehicle's own folder
  world::defvehicles.weapons[2].sound_cycle = true;
  // A weapon whose sound is "none" must stay silent: the building's shot below has no entry in the
  // expected list.
  world::defvehicles.weapons[3].sound = "none";
  world::nclasses = 11;
  world::defhumans.classes[1].sound_name = "rifle";
  world::defhumans.classes[11].sound_name = "sniper";
  world::defhumans.classes[11].sound_cycle = true;

  world::TKQVehicle v;
  v.zvukstrelby = -1;
  v.narod = 1;
  for (std::uint8_t w : {1, 2}) {
    v.zbran = w;
    // Without this reset the second weapon would find the first one's id still in the slot, and
    // the result could depend on whether that sound had ended.
    v.zvukstrelby = -1;
    media::zapni_strelbu_vozidlu(v);
  }
  world::TKQBuilding b;
  b.zvukstrelby = -1;
  b.zbran = 3;
  media::zapni_strelbu_budove(b);
  world::TKQHuman h;
  h.zvukstrelby = -1;
  h.narod = 3;
  // The nation's folder is not the only place searched: class 1's rifle is found directly under
  // Weapons, while class 11's sniper is found in the folder of nation 3, "ru".
  for (std::uint8_t cls : {1, 11}) {
    h.povolani = cls;
    h.zvukstrelby = -1;
    media::zapni_strelbu_cloveku(h);
  }
  h.AktivniUtok = 2;
  media::zapni_strelbu_cloveku(h);  // the sniper's loop goes on
  // Putting an id in s.ended makes the recorder report that sound as finished. Seven shot calls
  // are made in all but five plays are expected: the "none" weapon and the call during the running
  // loop add nothing.
  s.ended.push_back(h.zvukstrelby);
  media::zapni_strelbu_cloveku(h);  // ended: the carabine
  EXPECT_EQ(s.plays(), (std::vector<std::string>{"play Effects\\Vehicles\\ar\\rocket.wav 0 0 loop 0 vol -500",
                                                 "play Effects\\Vehicles\\am\\mg.wav 0 0 loop 1 vol -500",
                                                 "play Effects\\People\\Weapons\\rifle.wav 0 0 loop 0 vol -500",
                                                 "play Effects\\People\\Weapons\\ru\\sniper.wav 0 0 loop 1 vol -500",
                                                 "play Effects\\People\\Weapons\\ru\\carabine.wav 0 0 loop 1 vol -500"}));
}

// The work sound of the active building follows its activity; the tick
// switches it when the activity changes.
TEST_F(GameSounds, BuildingSoundsFollowTheirActivity) {
  // No file is mounted, so this test checks the names that are asked for and not a choice between
  // existing recordings.
  RecordingSound& s = start();
  building_kind(1, "b_Mine", 10, 1);
  building_kind(2, "b_LabBasic", 39, 1);
  building_kind(3, "b_LabWeapons", 7, 2);
  building_kind(4, "b_Depot", 1, 2);
  building_kind(5, "b_Lab", 6, 2);
  world::ntechs = 1;
  // Research takes its sound from the technology's laboratory and not from the building's own
  // type. Technology 1 has lab 7, which is the kind of entry 3, and that entry's nation 2 matches
  // the building's. A building of type 5, "b_Lab", therefore plays LabWeapons.
  world::deftechs[1].lab = 7;
  world::nclasses = 4;
  world::defhumans.classes[4].class_type = world::classtype_scientist;
  world::TKQVehicle car;
  car.FTyp = world::typ_vehicle;
  world::TKQHuman scientist;
  scientist.FTyp = world::typ_human;
  scientist.povolani = 4;
  struct Case {
    std::int32_t activity;
    std::uint8_t druh;
    world::TKQUnit* inside;
    const char* want;  // "" for none
  };
  // Building and fire have one sound for any type, while the work sounds take the type's ident
  // without its "b_". With activity 0 the occupant decides: an empty depot plays its selection
  // sound, one with a vehicle inside plays select12, and a laboratory with a scientist plays
  // nothing.
  for (const Case& c : {Case{world::act_build, 1, nullptr, "Effects\\Buildings\\build.wav 0 0 loop 0"},
                        Case{world::act_suspend, 1, nullptr, "Effects\\Buildings\\fire.wav 0 0 loop 1"},
                        Case{world::act_mine, 1, nullptr, "Effects\\Buildings\\work\\Mine.wav 0 0 loop 0"},
                        Case{world::act_make_power, 4, nullptr, "Effects\\Buildings\\work\\Depot.wav 0 0 loop 0"},
                        Case{world::act_research, 5, &scientist, "Effects\\Buildings\\work\\LabWeapons.wav 0 0 loop 1"},
                        Case{0, 4, nullptr, "Effects\\Buildings\\select\\Depot.wav 0 0 loop 0"},
                        Case{0, 4, &car, "Effects\\Buildings\\select\\select12.wav 0 0 loop 0"},
                        Case{0, 5, &scientist, ""}}) {
    s.clear();
    world::TKQBuilding b;
    b.FTyp = world::typ_building;
    b.zvuk = b.zvukSpec = b.zvukSpec2 = -1;
    b.activity = c.activity;
    b.druh = c.druh;
    b.narod = 2;
    b.research = 1;
    if (c.inside != nullptr) {
      // The list of occupants is counted from 1, so a single occupant sits at index 1.
      b.nuvnitr = 1;
      b.uvnitr[1] = c.inside;
    }
    media::zapni_praci_budove(b);
    // An empty text stands for no play at all, so it becomes an empty list and not a list with one
    // empty entry.
    const std::vector<std::string> want =
        *c.want ? std::vector<std::string>{"play " + std::string(c.want) + " vol -500"} : std::vector<std::string>{};
    EXPECT_EQ(s.plays(), want) << c.activity << " " << int(c.druh);
    // This runs after the silent case as well, so stopping must also cope with a slot that holds
    // no sound.
    media::vypni_praci_budove(b);
    EXPECT_EQ(b.zvuk, -1);
  }

  // Selected and researching: the tick hears the fire that stops it.
  world::TKQBuilding lab;
  lab.FTyp = world::typ_building;
  lab.zvuk = lab.zvukSpec = lab.zvukSpec2 = -1;
  lab.placed = true;
  lab.druh = 5;
  lab.narod = 2;
  lab.research = 1;
  lab.activity = world::act_research;
  lab.nuvnitr = 1;
  lab.uvnitr[1] = &scientist;
  // The building is entered in the unit list and made the active unit, so that sound_tick finds
  // it.
  world::jednotky[1] = &lab;
  world::njednotek = 1;
  world::ActiveUnit = &lab;
  media::zapni_praci_budove(lab);
  // The id is kept because the tick puts a new sound in lab.zvuk once the activity changes.
  const std::int32_t work = lab.zvuk;
  s.clear();
  media::sound_tick(false);
  // While the activity is unchanged the tick only updates the sound's position. A stop or a second
  // play here would make the work sound restart at every tick.
  EXPECT_EQ(s.log, std::vector<std::string>{"move " + std::to_string(work) + " 0 0"}) << "the activity stayed";
  s.clear();
  lab.activity = world::act_suspend;
  media::sound_tick(false);
  // The stop has to be the first entry in the log, so the old loop is gone before the fire starts.
  EXPECT_EQ(s.log.front(), "stop " + std::to_string(work));
  EXPECT_EQ(s.plays(), std::vector<std::string>{"play Effects\\Buildings\\fire.wav 0 0 loop 1 vol -500"});
  // lab is a local object, so its pointer must leave the global unit list before the test returns.
  // TearDown clears ActiveUnit.
  world::jednotky[1] = nullptr;
  world::njednotek = 0;
}

TEST_F(GameSounds, SpecialAndSelectionSoundsComeFromTheirTables) {
  RecordingSound& s = start();
  world::TKQHuman h;
  h.zvukSpec = -1;
  for (std::int32_t kind = 0; kind <= 11; ++kind) {
    // The previous sound is reported as ended before the next kind is asked for, so a busy slot
    // cannot hold it back. The first round pushes the unused -1.
    s.ended.push_back(h.zvukSpec);
    media::Zapni_jednotce_spec_zvuk(h, kind);
  }
  // With the twelve calls in the loop this makes sixteen calls for thirteen expected plays, so a
  // kind without a sound must add nothing to the log.
  media::Zapni_spec_zvuk(0);
  media::Zapni_spec_zvuk(1);
  media::Zapni_spec_zvuk_xy(h, 0);
  media::Zapni_spec_zvuk_xy(h, 1);
  std::vector<std::string> want;
  for (const char* f : {"People\\Weapons\\MakeInvisible", "People\\Weapons\\Teleportation", "People\\Weapons\\Teleportation2",
                        "Nature\\ApeAttack", "Nature\\tiger\\selekce", "Nature\\TigerAttack", "Nature\\Vakomys\\selekce",
                        "Nature\\Vakomys\\death", "Nature\\MastodontAttack", "Buildings\\select\\EON", "Buildings\\work\\EON"})
    want.push_back("play Effects\\" + std::string(f) + ".wav 0 0 loop 0 vol -500");
  // The detection sound has no position and uses the speech volume, unlike the unit sounds around
  // it, which are placed and use the effects volume.
  want.push_back("play Effects\\Explosions\\Detection\\Detection.wav - - loop 0 vol -100");
  want.push_back("play Effects\\Nature\\ApemanYell.wav 0 0 loop 0 vol -500");
  EXPECT_EQ(s.plays(), want);

  // A vehicle's control, then its weapon's selection sound by base weapon.
  world::nweapons = 60;
  // Weapon 60 gets its selection sound through base weapon 48, which gives DodirezaRocket in the
  // case for weapon 60 below.
  world::defvehicles.weapons[60].base_weapon = 48;
  struct Case {
    std::uint8_t control, weapon;
    std::vector<std::string> want;
  };
  const std::string sel = "play Effects\\Vehicles\\Select\\";
  // Control and weapon are looked up separately, so a vehicle may give none, one or two plays, the
  // control's first. Control 1 and weapon 5 have no sound.
  for (const Case& c : {Case{1, 0, {}}, Case{2, 0, {sel + "RemoteControl.wav 0 0 loop 0 vol -500"}},
                        Case{3, 49, {sel + "ComputerControl.wav 0 0 loop 0 vol -500", sel + "TimeLapser.wav 0 0 loop 1 vol -500"}},
                        Case{5, 10, {sel + "Ape.wav 0 0 loop 0 vol -500", sel + "DoubleLaser.wav 0 0 loop 1 vol -500"}},
                        Case{1, 60, {sel + "DodirezaRocket.wav 0 0 loop 0 vol -500"}}, Case{1, 5, {}}}) {
    s.clear();
    world::TKQVehicle v;
    v.FTyp = world::typ_vehicle;
    v.zvukSpec = v.zvukSpec2 = -1;
    v.controler = c.control;
    v.zbran = c.weapon;
    media::Zvuk_selekce_vozidla(v);
    EXPECT_EQ(s.plays(), c.want) << int(c.control) << " " << int(c.weapon);
    media::Vypni_zvuk_selekce_vozidla(v);
    EXPECT_EQ(v.zvukSpec, -1);
    EXPECT_EQ(v.zvukSpec2, -1);
  }
  s.clear();
  world::TKQBuilding tower;
  tower.FTyp = world::typ_building;
  tower.zvukSpec2 = -1;
  tower.zbran = 8;
  // An armed building shares the vehicles' selection sounds but has no control sound, so just one
  // play is expected.
  media::Zapni_zvuk_selektovane_zbrane(tower);
  EXPECT_EQ(s.plays(), std::vector<std::string>{sel + "DodirezaRocket1.wav 0 0 loop 0 vol -500"});
}

// Sound positions are map pixels / 10 within -1000..1000; a script's sound
// at x = -100 has none.
TEST_F(GameSounds, PositionsAreClampedAndScriptSoundsMayHaveNone) {
  RecordingSound& s = start();
  world::nweapons = 1;
  world::defvehicles.weapons[1].sound = "gun";
  world::TKQVehicle v;
  v.zvukstrelby = -1;
  v.zbran = 1;
  // 25000 / 10 is 2500, which is cut to 1000, and -12345 / 10 is -1234, which is cut to -1000.
  v.draw_x = 25000;
  v.draw_y = -12345;
  media::zapni_strelbu_vozidlu(v);
  // Each axis is limited by itself: 31000 becomes 1000 while 999 becomes 99, the remainder being
  // dropped.
  media::zvuk_vybuchu("Big.wav", 31000, 999, true);
  // With the last argument false the explosion has no position, so the coordinates given are
  // ignored and the log shows dashes.
  media::zvuk_vybuchu("Far.wav", 5, 5, false);
  const std::int32_t loop = media::prehrej_demo_zvuk("hum.wav", 4440, 120, true);
  media::prehrej_demo_zvuk("beep.wav", -100, -100, false);
  media::PlayEffect("Effects\\Interface\\hint.wav");
  EXPECT_EQ(s.plays(), (std::vector<std::string>{
                           "play Effects\\Vehicles\\gun.wav 1000 -1000 loop 0 vol -500",
                           "play Effects\\Explosions\\Big.wav 1000 99 loop 0 vol -500",
                           "play Effects\\Explosions\\Far.wav - - loop 0 vol -500", "play hum.wav 444 12 loop 1 vol -500",
                           "play beep.wav - - loop 0 vol -500", "play Effects\\Interface\\hint.wav - - loop 0 vol -500"}));
  // A looping sound is ended with "stoploop", where the building's work sound above was ended with
  // "stop".
  media::StopSound(loop);
  EXPECT_EQ(s.log.back(), "stoploop " + std::to_string(loop));
  // mvr is left, top, width and height. The centre is 30100, -29950, or 3010, -2995 after the
  // division, so the listener's position is limited just as the sounds' positions are.
  world::mvr = {30000, -30000, 200, 100};
  media::sound_tick(false);
  EXPECT_EQ(media::PlochaStredX, 1000);
  EXPECT_EQ(media::PlochaStredY, -1000);
}

// "#SND#" areas (any case) loop their sound under Effects\Nature\, silent at
// first; each tick sets the effects volume less 100 per hex from the view's
// centre to the area's nearest hex.
TEST_F(GameSounds, SoundAreasLoopAndFollowTheViewsDistance) {
  zarn_testing::TestWorld w(40, 30, 7);
  RecordingSound& s = start();
  const auto area = [](const char* name, std::int32_t x0, std::int32_t y0, std::int32_t dx, std::int32_t dy) {
    // The mask has one byte for each hex of the dx by dy rectangle, and 1 marks the hex as part of
    // the area.
    auto* sel = new world::tselection{x0, y0, dx, dy, std::vector<std::uint8_t>(std::size_t(dx * dy), 1)};
    return world::add_area(name, sel);
  };
  // This name lacks the "#SND#" mark, so the area gets no sound and the count below is two, not
  // three.
  area("Pond", 1, 1, 2, 2);
  const std::int32_t birds = area("#sNd#Birds.wav", 20, 10, 3, 1);
  const std::int32_t wind = area("#SND#wind\\gale.wav", 5, 25, 1, 1);
  world::areas[wind]->sel->data[0] = 2;  // no hex of the area is marked
  media::init_map_sound();
  ASSERT_EQ(media::AmbientCount(), 2);
  EXPECT_EQ(s.plays(), (std::vector<std::string>{"play Effects\\Nature\\Birds.wav - - loop 1 vol -10000",
                                                 "play Effects\\Nature\\wind\\gale.wav - - loop 1 vol -10000"}));
  const std::int32_t birds_id = s.ids[0];

  // The view's centre on hex (10, 10): ten hexes left of the birds.
  std::int32_t px = 0, py = 0;
  world::hex_coordinates(10, 10, px, py);
  // Half the view's width and height is taken off, so that the view's centre and not its corner
  // lies on the hex.
  world::mvr = {px - 100, py - 50, 200, 100};
  // The birds cover columns 20 to 22 of row 10, so the nearest hex is 20 - 10 = 10 away. An area
  // with no marked hex gives 9999.
  EXPECT_EQ(media::GetAreaDist(birds), 10);
  EXPECT_EQ(media::GetAreaDist(wind), 9999);
  s.clear();
  media::sound_tick(false);
  // The birds get -500 - 10 * 100 = -1500. The unmarked area gets -500 - 9999 * 100 = -1000400,
  // which is passed on without a lower limit.
  EXPECT_EQ(s.log, (std::vector<std::string>{"volume " + std::to_string(birds_id) + " -1500",
                                             "volume " + std::to_string(s.ids[1]) + " -1000400"}));
  // Hex (21, 10) lies inside the birds' area, so the distance is 0 and the plain effects volume
  // remains.
  world::hex_coordinates(21, 10, px, py);
  world::mvr = {px - 100, py - 50, 200, 100};
  s.clear();
  media::sound_tick(false);
  EXPECT_EQ(s.log.front(), "volume " + std::to_string(birds_id) + " -500");

  media::Close_Map_Sound();
  EXPECT_EQ(media::AmbientCount(), 0);
  EXPECT_EQ(s.log.back(), "stop " + std::to_string(s.ids[1]));
  world::delete_areas();
}

// Spoken lines: the caption is cleaned, a line without recording lasts
// 70 ms per character of its text + 1000 ms, one with a recording plays it
// at the speech volume after a radio click.
TEST_F(GameSounds, LinesAreTimedByTheirTextAndCaptionedCleanly) {
  put("Sound/Dialogs/am/05/Intro.wav", wav(0.2));
  zarn_testing::TestWorld w(12, 12, 1);
  zarn_testing::RecordingView view;
  RecordingSound& s = start();
  world::TKQHuman* h = w.human(1, 4, 4);
  struct Case {
    const char16_t* text;
    const char* caption;
    std::int64_t ms;
  };
  // The time counts the raw text, not the caption: the second line has 37 characters although
  // "Keep low" has 8. Closed brackets and asterisks are dropped, an unclosed bracket stays, and
  // runs of spaces shrink to one. An empty line still lasts the basic 1000 ms.
  for (const Case& c : {Case{u"Twenty characters!!!", "Twenty characters!!!", 2400},
                        Case{u"(whispers) Keep [to the left] low ***", "Keep low", 70 * 37 + 1000},
                        Case{u"Wait (for it", "Wait (for it", 70 * 12 + 1000},
                        Case{u"  spaced   out  ", "spaced out", 70 * 16 + 1000}, Case{u"", "", 1000}}) {
    now_ = 0;
    const std::int32_t id = media::rekni(*h, "am\\05\\Missing", c.text, true);
    EXPECT_EQ(world::last_title, c.caption);
    EXPECT_EQ(world::last_title_ident, id);
    EXPECT_EQ(world::last_unit_say_velm, h->cislo);
    now_ = c.ms;
    EXPECT_TRUE(s.Playing(id)) << c.caption;
    // The end is inclusive: the line still plays at exactly c.ms and is over one millisecond
    // later.
    now_ = c.ms + 1;
    EXPECT_FALSE(s.Playing(id)) << c.caption;
  }
  EXPECT_TRUE(s.log.empty()) << "no recordings, nothing played";
  // One message per line is expected, so the empty line is announced to the view too.
  EXPECT_EQ(view.count("FROMKQ_XICHT_SAY"), 5u);

  // Three names are tried but one click is expected: a missing recording and "?" stay silent, and
  // only Intro has a file.
  for (const char* name : {"am\\05\\Missing", "?", "am\\05\\Intro"}) media::vysilacka(name);
  const std::int32_t said = media::rekni(*h, "am\\05\\Intro", u"Moving out.", false);
  EXPECT_EQ(s.plays(), (std::vector<std::string>{"play Effects\\People\\Radio.wav - - loop 0 vol -100",
                                                 "play Sound\\Dialogs\\am\\05\\Intro.wav - - loop 0 vol -100"}));
  EXPECT_EQ(h->zvuk, said);
}

// A sound the archives lack, with the real sound system and its thread or
// with sound off, starts nothing that fails: the calls go on and the lines
// still last by their text.
TEST_F(GameSounds, MissingSoundsNeverFailTheGame) {
  zarn_testing::TestWorld w(12, 12, 1);
  mount();
  // The first round runs a sound system that has been initialised, the second one on which Init()
  // was not called. The game's calls must behave alike on both.
  for (const bool thread : {true, false}) {
    SCOPED_TRACE(thread);
    media::Sound = std::make_unique<media::TSoundSystem>();
    if (thread) {
      ASSERT_TRUE(media::Sound->Init()) << "OpenAL's null device (ALSOFT_DRIVERS=null)";
      media::Sound->SetSfxEnabled(true);
    }
    world::TKQHuman* h = w.human(1, 4, 4);
    world::nweapons = 1;
    world::defvehicles.weapons[1].sound = "nothing";
    world::TKQVehicle v;
    // All four slots are cleared because the calls below, and zrus_zvuky_jednotky at the end, work
    // on them.
    v.zvuk = v.zvukstrelby = v.zvukSpec = v.zvukSpec2 = -1;
    v.zbran = 1;
    EXPECT_NO_THROW({
      media::zapni_strelbu_vozidlu(v);
      media::Zvuk_selekce_vozidla(v);
      media::zvuk_vybuchu("none.wav", 10, 10, true);
      media::vysilacka("am\\none");
      world::add_area("#SND#none.wav", new world::tselection{1, 1, 1, 1, {1}});
      media::init_map_sound();
      media::sound_tick(false);
      media::Close_Map_Sound();
      world::delete_areas();
    });
    const std::int32_t line = media::rekni(*h, "am\\none", u"Still here.", true);
    EXPECT_GT(line, 0);
    EXPECT_TRUE(media::Sound->Playing(line)) << "the line lasts by its text";
    if (thread) {
      // With the thread running, a missing file may be noticed only after the call has returned,
      // so the check waits for the sound to end and does not expect it at once.
      EXPECT_TRUE(eventually([&] { return !media::Sound->Playing(v.zvukstrelby); }));
    }
    // The vehicle's sounds are cancelled while the sound system still exists, since the next line
    // destroys it.
    media::zrus_zvuky_jednotky(&v);
    media::Sound.reset();
  }
  media::nosound = false;
}

// The word NOSOUND on the command line (any case) keeps the sound output
// and its thread closed; the game's sound calls then play nothing.
TEST_F(GameSounds, TheNosoundWordKeepsTheOutputClosed) {
  // The command-line words are global, so they are saved here and put back at the end for the
  // tests that follow.
  const std::vector<std::string> saved = foundation::ParamWords();
  foundation::SetParamWords({"zarn", "NoSound"});
  mount();
  media::Sound = std::make_unique<media::TSoundSystem>();
  media::Inicializace();
  media::InicializaceSfx();
  EXPECT_TRUE(media::nosound);
  EXPECT_FALSE(media::Sound->Initialized());
  EXPECT_FALSE(media::Sound->SfxEnabled());
  // The call returns 0, where a sound that starts returns an id that can be used to stop it.
  EXPECT_EQ(media::prehrej_demo_zvuk("hum.wav", 10, 10, true), 0);
  foundation::SetParamWords(saved);
  // TearDown does not reset this flag, so leaving it set would silence later tests.
  media::nosound = false;
}

}  // namespace
