// The firing sounds of units and the names they are looked up by.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "media/psndsys.h"
#include "media/tests/sound_fixture.h"
#include "media/ugamesound.h"
#include "world/ugameinit.h"
#include "world/ugameinit_vehicles.h"
#include "world/u_map.h"
#include "world/udatstr_units.h"

namespace {

using namespace media_testing;

// Runs the unit sound functions against the global sound system and the global weapon and class
// tables. The tables are set up anew before and after each test, because the tests write their own
// entries into them.
class UnitSounds : public SoundFolder {
 protected:
  void SetUp() override {
    SoundFolder::SetUp();
    world::UGameInitInit();
    media::PlochaStredX = 0;
    media::PlochaStredY = 0;
  }
  void TearDown() override {
    // The slot may point to a vehicle that was a local variable of the test and no longer exists,
    // so it is emptied before anything else can walk the units.
    world::jednotky[1] = nullptr;
    world::njednotek = 0;
    world::mvr = {};
    media::Sound.reset();
    media::PlochaStredX = -9999;
    media::PlochaStredY = -9999;
    world::UGameInitInit();
    SoundFolder::TearDown();
  }
  void start() {
    mount();
    media::Sound = std::make_unique<media::TSoundSystem>();
    ASSERT_TRUE(media::Sound->Init()) << "OpenAL's null device (ALSOFT_DRIVERS=null)";
    media::Sound->SetSfxEnabled(true);
  }
  // Fills one entry of the weapon table and raises the count if needed, so that the number is
  // valid. The sound is a bare name; folder, nation and extension are added by the lookup.
  static void weapon(int n, const char* sound, bool loop) {
    world::nweapons = std::max(world::nweapons, n);
    world::defvehicles.weapons[n].sound = sound;
    world::defvehicles.weapons[n].sound_cycle = loop;
  }
};

// For "am" the gun falls back to the plain folder, and the mg, which exists only under "ar", is
// taken from there. When no file fits, as with the laser, the name with the unit's own nation
// comes back, so the caller always has a path to play.
TEST_F(UnitSounds, WaveNamesPreferTheNationThenThePlainFolderThenAnyNation) {
  for (const char* f : {"Effects/Vehicles/ru/gun.wav", "Effects/Vehicles/gun.wav", "Effects/Vehicles/ar/mg.wav",
                        "Effects/People/Weapons/rifle.wav"})
    put(f, wav(0.05));
  mount();
  struct Case {
    const char *folder, *name, *nation, *want;
  };
  for (const Case& c : {Case{"Vehicles\\", "gun", "ru\\", "Vehicles\\ru\\gun"}, Case{"Vehicles\\", "gun", "am\\", "Vehicles\\gun"},
                        Case{"Vehicles\\", "mg", "am\\", "Vehicles\\ar\\mg"}, Case{"Vehicles\\", "laser", "ru\\", "Vehicles\\ru\\laser"},
                        Case{"People\\Weapons\\", "rifle", "", "People\\Weapons\\rifle"}})
    EXPECT_EQ(media::GetWaveName(c.folder, c.name, c.nation), c.want) << c.name << " of " << c.nation;
}

// Firing is switched on again while a sound is still running. For a looping weapon the id stays
// the same, so the loop is not restarted with each shot; a one-shot weapon gets a new id every
// time.
TEST_F(UnitSounds, ALoopingWeaponKeepsItsShotAndAOneShotWeaponStartsAgain) {
  put("Effects/Vehicles/mg.wav", wav(2.0));
  put("Effects/Vehicles/gun.wav", wav(2.0));
  start();
  weapon(1, "mg", true);
  weapon(2, "gun", false);
  world::TKQVehicle v;
  // The value -1 means that the unit has no firing sound. Switching the fire off puts it back.
  v.zvukstrelby = -1;
  v.zbran = 1;
  media::zapni_strelbu_vozidlu(v);
  const std::int32_t loop = v.zvukstrelby;
  EXPECT_GT(loop, 0);
  media::zapni_strelbu_vozidlu(v);
  EXPECT_EQ(v.zvukstrelby, loop);
  media::vypni_strelbu_vozidlu(v);
  EXPECT_EQ(v.zvukstrelby, -1);

  v.zbran = 2;
  media::zapni_strelbu_vozidlu(v);
  const std::int32_t first = v.zvukstrelby;
  media::zapni_strelbu_vozidlu(v);
  EXPECT_GT(first, 0);
  EXPECT_NE(v.zvukstrelby, first);
  EXPECT_TRUE(eventually([&] { return media::Sound->Playing(v.zvukstrelby); }));
}

// Two ways of being silent are told apart here. A name without a recording still gives an id,
// which soon stops playing, while the name "none" starts nothing and leaves the unit's id at -1.
TEST_F(UnitSounds, PeopleShootByTheirClassAndBuildingsWithoutASoundStaySilent) {
  put("Effects/People/Weapons/carabine.wav", wav(0.5));
  start();
  world::nclasses = 11;
  world::defhumans.classes[11].sound_name = "rifle";  // no such recording
  world::TKQHuman h;
  h.povolani = 11;
  h.zvukstrelby = -1;
  media::zapni_strelbu_cloveku(h);
  EXPECT_GT(h.zvukstrelby, 0);
  EXPECT_TRUE(eventually([&] { return !media::Sound->Playing(h.zvukstrelby); }));
  h.AktivniUtok = 2;  // the sniper's second weapon
  media::zapni_strelbu_cloveku(h);
  media::TSoundSystem::ChannelView shot;
  // The carabine is the only recording in the folder, so a channel appearing at all proves that
  // the second attack does not use the sound name of the class.
  EXPECT_TRUE(eventually([&] { return media::Sound->ViewChannel(h.zvukstrelby, shot); }));

  weapon(3, "none", false);
  world::TKQBuilding b;
  b.zvukstrelby = -1;
  b.zbran = 3;
  media::zapni_strelbu_budove(b);
  EXPECT_EQ(b.zvukstrelby, -1);
}

// A number without a sound of its own, here 11, leaves the current sound and its id untouched.
// Number 5 does have one, so it replaces the id even though the recording is missing, and the new
// id then stops playing.
TEST_F(UnitSounds, SpecialSoundsComeFromTheirTableAndTheNobleAttackHasNone) {
  put("Effects/Nature/tiger/selekce.wav", wav(1.0));
  start();
  world::TKQHuman tiger;
  tiger.zvukSpec = -1;
  media::Zapni_jednotce_spec_zvuk(tiger, 4);  // the tiger selected
  EXPECT_GT(tiger.zvukSpec, 0);
  EXPECT_TRUE(eventually([&] { return media::spec_sound_playing(tiger); }));
  const std::int32_t was = tiger.zvukSpec;
  media::Zapni_jednotce_spec_zvuk(tiger, 11);
  EXPECT_EQ(tiger.zvukSpec, was);
  media::Zapni_jednotce_spec_zvuk(tiger, 5);  // its attack: no recording here
  EXPECT_NE(tiger.zvukSpec, was);
  EXPECT_TRUE(eventually([&] { return !media::spec_sound_playing(tiger); }));
}

// The sound tick puts the listener at the view's centre, silences
// positioned sounds while paused, and moves a firing sound with its unit.
TEST_F(UnitSounds, TheTickPlacesTheListenerAndTheShotFollowsItsUnit) {
  put("Effects/Vehicles/mg.wav", wav(3.0));
  start();
  weapon(1, "mg", true);
  world::TKQVehicle v;
  v.zvukstrelby = -1;
  v.zbran = 1;
  v.placed = true;
  world::jednotky[1] = &v;
  world::njednotek = 1;
  // The centre of the view is 1000 + 200 / 2 = 1100 across and 2000 + 100 / 2 = 2050 down. Ten map
  // units make one sound unit, which puts the listener at 110, 205.
  world::mvr.x = 1000;
  world::mvr.y = 2000;
  world::mvr.dx = 200;
  world::mvr.dy = 100;
  // The vehicle stands exactly at the centre, so its shot is heard at full strength and without
  // pan.
  v.draw_x = 1100;
  v.draw_y = 2050;
  media::sound_tick(false);
  EXPECT_EQ(media::PlochaStredX, 110);
  EXPECT_EQ(media::PlochaStredY, 205);
  media::zapni_strelbu_vozidlu(v);
  media::TSoundSystem::ChannelView c;
  EXPECT_TRUE(eventually([&] { return media::Sound->ViewChannel(v.zvukstrelby, c) && c.gain > 0.5f && c.pan == 0; }));
  // 1200 becomes 120 in sound units, ten more than the listener's 110, and at 50 a unit the pan is
  // 500. The shot is not started again; the tick moves the running channel.
  v.draw_x = 1200;  // ten sound units right of the listener
  media::sound_tick(false);
  EXPECT_TRUE(eventually([&] { return media::Sound->ViewChannel(v.zvukstrelby, c) && c.pan == 500; }));
  // Pausing takes the listener away instead of stopping the sound. The channel must therefore
  // still be there, with a gain of 0.
  media::sound_tick(true);
  EXPECT_EQ(media::PlochaStredX, -9999);
  EXPECT_TRUE(eventually([&] { return media::Sound->ViewChannel(v.zvukstrelby, c) && c.gain == 0.0f; }));
}

}  // namespace
