// The game's own rules set, read from the built game folder as the engine
// start reads it: in every rules mode, with the sample mod, and again after a
// change of mode; its parts must fit together as one game.  Also the tool
// that compiles the building animations.
#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "foundation/pmod.h"
#include "foundation/text.h"
#include "foundation/u_exceptions.h"
#include "foundation/ufiles.h"
#include "foundation/urandom.h"
#include "platform/fs.h"
#include "simulation/gameengine.h"
#include "simulation/uwounds_attacks.h"
#include "simulation/uwounds_shots_cycles.h"
#include "testing/files.h"
#include "testing/test_world.h"
#include "world/bldanim.h"
#include "world/hexgeom.h"
#include "world/namelists.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_globals.h"
#include "world/ulookups.h"
#include "world/ugameinit.h"
#include "world/ugameinit_behaviour.h"
#include "world/ugameinit_env.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_names.h"
#include "world/ugameinit_sounds.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_vehicles.h"
#include "world/ugameinit_weapons.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace world;

// Copies the built archives into a temporary folder, reads the rules through the same calls as the
// engine start, and checks the global records that come out. The records and mode flags are
// globals, so the fixtures put them back to start values around each test, and a mode must be set
// before a read. One part copies the attack records and fires them in small test worlds; another
// tokenizes the source texts directly, without the archives. The last part runs the animation
// compiler as a separate process and loads its output into the same records.
const fs::path kGame = ZARN_GAME_DIR;
// The two text tests walk this source tree, while the fixture mounts the archives under kGame; a
// changed text reaches the fixture tests only once the archives are built again.
const fs::path kSources = fs::path(ZARN_SOURCE_DIR) / "content";

// Modes exist in the engine only as the two flags Multiplayer and skirmish; campaign is the state
// with both cleared.
enum class Mode { campaign, multiplayer, skirmish };
const char* mode_name(Mode m) {
  return m == Mode::campaign ? "campaign" : m == Mode::multiplayer ? "multiplayer" : "skirmish";
}

// A copy of the built game folder's archives, mounted as the start-up mounts
// them, with the rules records at their start values.
class ShippedRules : public testing::Test {
 protected:
  // The old game directory is saved first because a failed ASSERT leaves SetUp early while
  // TearDown still runs and restores from saved_dir_.
  void SetUp() override {
    saved_dir_ = platform::game_dir();
    for (const char* name : {"Data1.kqp", "data5.kqp"}) {
      // Checked before the copy so that a missing archive ends the set-up with its path, where
      // copy_file would throw a filesystem error instead.
      ASSERT_TRUE(fs::is_regular_file(kGame / name)) << (kGame / name) << " was not built";
      fs::copy_file(kGame / name, root_ / name);
    }
    // Without the recursive option only the plain files directly in mods would be copied, and the
    // folders of the mods would be left behind.
    fs::copy(kGame / "mods", root_ / "mods", fs::copy_options::recursive);
    // The directory is switched before any archive is opened, as the archives are then asked for
    // by bare names such as Data1, not by path.
    platform::set_game_dir(root_.string());
    foundation::PakInit();
    foundation::GamePak = std::make_unique<foundation::TPak>("GamePak", "", "Data1");
    ASSERT_TRUE(foundation::GamePak->AddPakFile("data5", false, -1));
    // Lets the mode folders take part in the read; the multiplayer and skirmish values expected
    // below come from those files.
    foundation::GameInit_Separate_Files = true;
    maxbuildings = 100;
    UGameInitInit();
  }
  // Done followed by Init leaves fresh records for whichever test runs next in this process. The
  // game directory is restored here, before the fixture and with it root_ is destroyed, so it
  // never goes on naming the temporary folder.
  void TearDown() override {
    UGameInitDone();
    UGameInitInit();
    Multiplayer = false;
    skirmish = false;
    maxbuildings = 100;
    foundation::PModReset();
    foundation::GlobalReset();
    foundation::GlobalDecReset();
    platform::set_game_dir(saved_dir_);
  }

  // Both flags are written every time, so going from skirmish to campaign clears skirmish as well.
  // GameInit_LastMode is taken last, after the flags describe the new mode.
  static void set_mode(Mode m) {
    Multiplayer = m == Mode::multiplayer;
    skirmish = m == Mode::skirmish;
    GameInit_LastMode = GameInit_CurrentMode();
  }
  // Reads the rules as the engine start does; a failure names its file and line.
  static void read_in(Mode m) {
    // The mode has to be in force before read_gameinit starts. Nothing is cleared here: a second
    // call reads over the records of the first, which the mode-change test relies on.
    set_mode(m);
    try {
      read_gameinit();
    } catch (const foundation::Exception& e) {
      // FAIL returns from this helper only. A caller has to look at HasFatalFailure() afterwards,
      // or it goes on to check half-read records.
      FAIL() << mode_name(m) << ": " << e.message();
    }
  }
  // Needs the archives mounted by SetUp and must come before the read that should see the mod. The
  // mod then stays on until TearDown, since the fixture has no step that takes it off. The ASSERTs
  // leave only this helper, so callers check HasFatalFailure().
  static void use_sample_mod() {
    foundation::SetModDir(std::vector<std::string>{"mod", "sandstorm"});
    ASSERT_TRUE(foundation::UseMod);
    foundation::MountModLayer();
    ASSERT_TRUE(foundation::GamePak_Dir);
  }

  // The directory in force before the test, put back by TearDown.
  std::string saved_dir_;
  // Each test gets its own copy of the archives and mods, destroyed with the fixture after
  // TearDown.
  zarn_testing::TempFolder root_{"zarn_rules_set_"};
};

// Checks counts together with entries at the end of their tables, such as building 96 of 96,
// upgrade 50 of 50 and technology 71 of 71. A reader that stops early or slips by one entry shows
// up there first.
TEST_F(ShippedRules, ReadsTheWholeSetInEveryRulesMode) {
  struct Case {
    Mode mode;
    std::int16_t tech1_time;  // mode files: multiplayer research is quicker
    std::int32_t max_distance;
    std::int32_t spec_limit_top;
    std::int32_t animal_iq;
  };
  // Skirmish is not simply multiplayer again: it shares the distance 24 and the limit 6, but keeps
  // the campaign's research time of 600 and alone has an animal IQ of 4. Each mode therefore
  // differs from the others in at least one value.
  for (const Case& c : {Case{Mode::campaign, 600, 26, 5, 2}, Case{Mode::multiplayer, 396, 24, 6, 2},
                        Case{Mode::skirmish, 600, 24, 6, 4}}) {
    SCOPED_TRACE(mode_name(c.mode));
    // The records are cleared between modes, so a value left by the previous mode cannot stand in
    // for one that this read failed to set.
    UGameInitDone();
    UGameInitInit();
    read_in(c.mode);
    // A failed read leaves the records incomplete; going on would bury its message under dozens of
    // mismatches.
    if (HasFatalFailure()) return;

    EXPECT_EQ(defobjects.OBJECT_LABEL, "Object");
    EXPECT_EQ(nsides, 8);
    EXPECT_EQ(defsides.sides[2].name, "Crimson");
    EXPECT_EQ(defsides.sides[7].default_nation, -1);
    EXPECT_EQ(ngrounds, 20);
    EXPECT_EQ(nartab[4], 0) << "deep water cannot be walked";
    EXPECT_EQ(ngrasstypes, 8);
    EXPECT_EQ(nnations, 3);
    EXPECT_EQ(nclasses, 24);
    EXPECT_EQ(defhumans.classes[11].nation, 2) << "the dune riders are Khaldars";
    EXPECT_EQ(defhumans.classes[23].class_override, 9);
    EXPECT_EQ(nskills, 4);
    EXPECT_EQ(nbuildings, 96);
    EXPECT_EQ(defbuildings.buildings[96].kind, 39);
    // A reference across sections: 62 is also the number of the last weapon, so this building
    // depends on the weapon list being read to its end.
    EXPECT_EQ(defbuildings.buildings[96].weapon, 62);
    EXPECT_TRUE(defbuildings.buildings[96].canattack);
    EXPECT_EQ(defbuildings.buildings[1].nphases, 9) << "phases come from buildings_anim.bin";
    EXPECT_EQ(defbuildings.buildings[1].build_phases2, 3);
    EXPECT_EQ(defbuildings.efects[13].filename, "efb_drill_spray");
    EXPECT_EQ(nchassis, 31);
    EXPECT_EQ(nengines, 3);
    EXPECT_EQ(ncontrols, 5);
    EXPECT_EQ(nweapons, 62);
    EXPECT_EQ(nwheels, 25);
    EXPECT_EQ(nenviroments, 26);
    EXPECT_EQ(defenviroments.enviroments[6].envtype, envtype_boulder);
    EXPECT_EQ(defenviroments.enviroments[1].shapes[3].count, 2) << "footprint from env_shapes.txt";
    EXPECT_EQ(defshapes[1].count, 6);
    EXPECT_EQ(defml.hs_distance, 12);
    EXPECT_EQ(ntechs, 71);
    EXPECT_EQ(deftechs[1].time, c.tech1_time);
    EXPECT_EQ(deftechs[23].req2, 50);
    EXPECT_EQ(nupgrades, 50);
    EXPECT_EQ(defupgrades[50].values[3], 60);
    EXPECT_EQ(ndefExplosions, 17);
    EXPECT_EQ(defExclamationsCount, 53);
    EXPECT_EQ(defVoicesCount, 14);
    EXPECT_EQ(nmusic, 34);
    EXPECT_EQ(defmusiccount[4][1], 2);
    EXPECT_EQ(defNationality[28].Nat.view(), "HO");
    EXPECT_EQ(max_distance, c.max_distance);
    EXPECT_EQ(limit_SpecProfessions[3], c.spec_limit_top);
    EXPECT_EQ(Animal_IQ, c.animal_iq);
    EXPECT_EQ(defTechNames[71], u"Guided Rockets");
    EXPECT_EQ(defBuildNames[36], u"Relay Mast");
    EXPECT_EQ(defPeopleNames[14], u"Sabre Cat");
    EXPECT_EQ(defBonusNames[7], u"Keen eyes");
    // The first index picks the part list: 0 chassis, 1 engines, 2 controls, 3 weapons. So this is
    // the name of chassis 25, and the next line that of weapon 49.
    EXPECT_EQ(defVehicleNames[0][25], u"Colossus");
    EXPECT_EQ(defVehicleNames[3][49], u"Time Dampener");
    // The key is made of the remark's two-letter name, the voice and the number of the variant;
    // the caption test below builds the same form for each remark.
    EXPECT_EQ(GetExclamationText("EX_RC-Calm-1"), u"Research complete.");
  }
}

// Reads three times with no Done and Init in between, unlike the test above, because what survives
// from one read to the next is the point here.
TEST_F(ShippedRules, ChangingTheModeOverlaysTheModeFilesAndKeepsWhatNoFileNames) {
  read_in(Mode::campaign);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(deftechs[35].time, 600);
  EXPECT_EQ(max_distance, 26);
  // Entries that no rules file names.
  defbuildings.efects[200].filename = "kept";
  // Slot 150 lies far beyond the 62 weapons that the files define. A read that emptied the whole
  // table, and not just the entries it names, would lose this marker.
  defvehicles.weapons[150].name = "kept";
  // The opposite case to the two markers: upgrade 50 is defined by the files, so a value set by
  // hand must not outlive the next reads.
  defupgrades[50].los = true;

  read_in(Mode::multiplayer);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(deftechs[35].time, 396) << "multiplayer technologies";
  EXPECT_EQ(max_distance, 24) << "multiplayer GAME";
  EXPECT_EQ(nbuildings, 96) << "buildings from the base folder";
  EXPECT_EQ(defbuildings.efects[200].filename, "kept");
  EXPECT_EQ(defvehicles.weapons[150].name, "kept");

  read_in(Mode::campaign);
  ASSERT_FALSE(HasFatalFailure());
  // Going back has to bring 600 and 26 from the base files again; 396 and 24 here would mean that
  // the multiplayer overlay had stuck.
  EXPECT_EQ(deftechs[35].time, 600);
  EXPECT_EQ(max_distance, 26);
  EXPECT_EQ(defvehicles.weapons[150].name, "kept");
  EXPECT_FALSE(defupgrades[50].los) << "upgrade 50 is read anew: its record starts cleared";
}

// The three modes are read one after another over the same records, so the mod's grounds have to
// win again at each read and not just at the first.
TEST_F(ShippedRules, SampleModReplacesTheGroundsInEveryMode) {
  use_sample_mod();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(foundation::GameInit_Separate_Files) << "sandstorm.ini allows the mode folders";
  for (Mode m : {Mode::campaign, Mode::multiplayer, Mode::skirmish}) {
    SCOPED_TRACE(mode_name(m));
    read_in(m);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(defgrounds.grounds[1].name, "Scrubland");
    EXPECT_EQ(nartab[18], 0) << "quicksand";
    EXPECT_EQ(nartab[10], 3) << "dunes";
    EXPECT_EQ(nbuildings, 96) << "the rest is the game's own";
    // The distance still follows the mode, which shows that the mode files are applied with the
    // mod mounted.
    EXPECT_EQ(max_distance, m == Mode::campaign ? 26 : 24);
  }
}

// ---- Every attack fires ------------------------------------------------------------

// The attacks of one rules set as it was read, kept over the test world's
// reset of the rules records.
struct ReadAttacks {
  std::string label;
  // The counts are kept along with the tables because the global counts belong to the records that
  // a test world resets. Valid entries run from 1 up to and including the count.
  std::int32_t classes = 0, weapons = 0;
  // The types are taken from the globals themselves, so whole tables can be assigned in both
  // directions: into this copy after a read, and back before each shot.
  decltype(defhumans.classes) class_defs;
  decltype(defvehicles.weapons) weapon_defs;
  decltype(defupgrades) upgrade_defs;
};

// Call it after a successful read_in and before any TestWorld is built, since it takes whatever
// the globals hold at that moment.
ReadAttacks attacks_read(const std::string& label) {
  return {label, nclasses, nweapons, defhumans.classes, defvehicles.weapons, defupgrades};
}

// Attack kinds that the firing cycle of their shooter never fires: they act
// through their own tasks and activities (people: 0 no attack, the harmless
// animals; 13 laying mines; 20 contamination; weapons: 14 crane, 17 linked
// beam, 18 time lapser).
const std::set<std::uint8_t> kPeopleOutsideTheCycle = {typutoku_hlavicka, typutoku_mina, typutoku_Contamination};
// These sets are consulted only when an attack never fired at all. A listed kind that fires with a
// long burst but not with its own timing still fails.
const std::set<std::uint8_t> kWeaponsOutsideTheCycle = {typutoku_crane, typutoku_DoubleLaser, typutoku_TimeLapser};

// Whether the shooter fires within two whole cycles of its attack from
// rest, at a target in reach straight ahead: a hit on the target, an attack
// queued or a rocket lit.
template <class Cycle>
bool fires(world::TKQUnit& shooter, world::TKQUnit& target, std::int32_t N, std::int32_t S, Cycle cycle) {
  // The attack queue is global; an entry left from an earlier run would count as a shot on the
  // first tick.
  simulation::clear_attacks();
  // Two cycles with one spare tick each: N = 10 and S = 5 give 32 ticks, and the long burst of N =
  // 2 and S = 100 gives 206.
  for (std::int32_t k = 1; k <= 2 * (N + S + 1); ++k) {
    // The clock is moved by hand and starts at 1, so it can never equal the -1 that marks a target
    // as not hit.
    simulation::tick = k;
    target.kdy_postrelil = -1;
    // Set again on each tick, so that the shooter still has its target whatever the previous call
    // of the cycle did with it.
    shooter.AttackTarget = &target;
    cycle();
    // Attacks show themselves in different ways: a direct hit stamps the target with the current
    // tick, others put an entry in the queue, and a rocket first changes the shooter's activity.
    // Testing just one of them would report the other kinds as silent.
    if (target.kdy_postrelil == k || simulation::utoky != nullptr ||
        shooter.activity == act_veverovo_rocket_ignition)
      return true;
  }
  return false;
}

// Whether the cycle fires attack `a` of the shooter that `make` puts on
// (10, 10) facing direction 1 (and whose live attack record `live` gives);
// when it does not, whether a long burst would (the attack's timing is at
// fault) or not (its kind has no shot in the cycle).
enum class Fires { yes, not_with_its_timing, never };
// The caller's parts keep this free of people or vehicles: `make` puts the shooter in the world,
// `live` returns the rules record that the cycle reads, and `cycle` advances the shooter by one
// tick. `live` must be called after `make`, which writes the rules records back first.
template <class Make, class Live, class Cycle>
Fires attack_fires(const tdefattack& a, Make make, Live live, Cycle cycle) {
  auto run = [&](std::int32_t N, std::int32_t S) {
    // Each run builds its own world, so the second run does not start from units or a cycle
    // already under way. Building it resets the rules records, which is why `make` has to restore
    // them.
    zarn_testing::TestWorld w({.width = 40, .height = 30, .seed = 1, .movement = false, .running = true});
    world::TKQUnit* u = make(w);
    // The timing is written into the live record, not into `a`, which belongs to the saved copy.
    // This is how the second run can try other times with everything else unchanged.
    live().aiming_time = N;
    live().firing_time = S;
    // The unit carries its own kind, reach and damage next to the rules record, so these are set
    // directly from the attack under test.
    u->typ_utoku = std::uint8_t(a.anim_type);
    u->min_dosah_utoku = std::uint8_t(a.minrange);
    u->max_dosah_utoku = std::uint8_t(a.maxrange);
    u->utok = a.damage;
    u->UseAttack = 1;
    // A blade reaches the hexes beyond the one ahead.
    const std::int32_t d = a.anim_type == typutoku_bulldozer ? 2 : std::max(1, a.minrange);
    // The target stands in the shooter's row at the shortest distance allowed: a minimum range of
    // 0 puts it at column 11, one of 4 at column 14, and a blade's target at column 12.
    world::TKQHuman* t = w.human(2, 10 + d, 10, 1, 0, false);
    // Confirms that the target lies in direction 1, the way the shooter faces. Otherwise a shooter
    // that has to turn first could be taken for one that cannot fire.
    EXPECT_EQ(urci_smer(10, 10, t->xs, t->ys), 1);
    t->obrana = 1000;
    return fires(*u, *t, N, S, [&] { cycle(*u); });
  };
  // The attack's own timing is tried first. Only if it stays silent does a run with 2 ticks of
  // aiming and 100 of firing tell a bad timing from a kind that the cycle does not handle.
  if (run(a.aiming_time, a.firing_time)) return Fires::yes;
  return run(2, 100) ? Fires::not_with_its_timing : Fires::never;
}

// Every attack of every class and weapon fires in its shooter's cycle, at
// every level of the upgrades that change a weapon's timing; an attack whose
// kind the cycle never fires is one of the kinds that act outside it.
void expect_every_attack_fires(const ReadAttacks& r) {
  SCOPED_TRACE(r.label);
  // Writes all three tables back at once. This undoes both the reset by the new world and the
  // timings or upgrade values that the previous attack's run left behind.
  auto restore = [&] {
    defhumans.classes = r.class_defs;
    defvehicles.weapons = r.weapon_defs;
    defupgrades = r.upgrade_defs;
  };
  for (std::int32_t c = 1; c <= r.classes; ++c) {
    const tdefclass& d = r.class_defs[c];
    for (std::int32_t n = 1; n <= d.attacks; ++n) {
      // Refers to the saved copy, so it stays unchanged while the global tables are reset and
      // rewritten during the runs.
      const tdefattack& a = d.attack[n];
      const Fires f = attack_fires(
          a,
          [&](zarn_testing::TestWorld& w) {
            restore();
            world::TKQHuman* h = w.human(1, 10, 10, std::uint8_t(c), 1, false);
            // Selects which of the class's attacks is active; it must be the same n as in the live
            // record below, or the times would be written to one attack while another is fired.
            h->AktivniUtok = n;
            return h;
          },
          [&]() -> tdefattack& { return defhumans.classes[c].attack[n]; },
          [](world::TKQUnit& u) { simulation::zpracuj_cinnost_pistole(static_cast<world::TKQHuman&>(u)); });
      // The message gives the firing time before the aiming time, the reverse of the order in
      // which fires() takes them: an attack with N = 10 and S = 5 reads as FREQUENCY 5 10.
      const std::string what = d.name + " attack " + std::to_string(n) + " (kind " + std::to_string(a.anim_type) +
                               ", FREQUENCY " + std::to_string(a.firing_time) + " " + std::to_string(a.aiming_time) +
                               ")";
      // This holds for the listed kinds too: an attack that fires in a long burst is known to the
      // cycle, so its own times are what keeps it silent.
      EXPECT_NE(f, Fires::not_with_its_timing) << what << " never fires with its timing";
      if (f == Fires::never) {
        EXPECT_TRUE(kPeopleOutsideTheCycle.count(std::uint8_t(a.anim_type))) << what << ": people never fire it";
      }
    }
  }
  // The side's upgrade levels 0 to 3, taken as the values of a side without
  // research.
  for (int level = 0; level <= 3; ++level)
    for (std::int32_t wpn = 1; wpn <= r.weapons; ++wpn) {
      const tdefweapon& d = r.weapon_defs[wpn];
      // An empty slot or a weapon without reach has nothing to fire and would otherwise be
      // reported as silent.
      if (d.name.empty() || d.attack.maxrange == 0) continue;  // no attack
      const Fires f = attack_fires(
          d.attack,
          [&](zarn_testing::TestWorld& w) {
            restore();
            // Has to follow restore(), which rewrites column 0 as well. The level's value is
            // copied to where a side without research looks: upgrade 50 has 60 at level 3, so its
            // column 0 becomes 60 for that pass. Reading from the saved copy keeps levels from
            // mixing.
            for (std::int32_t u = 1; u <= maxupgrades; ++u) defupgrades[u].values[0] = r.upgrade_defs[u].values[level];
            return w.vehicle(1, 10, 10, std::uint8_t(wpn), 1, false);
          },
          [&]() -> tdefattack& { return defvehicles.weapons[wpn].attack; },
          [](world::TKQUnit& u) { simulation::zpracuj_cinnost_zbrane(static_cast<world::TKQVehicle&>(u)); });
      const std::string what = "weapon " + std::to_string(wpn) + " " + d.name + " (kind " +
                               std::to_string(d.attack.anim_type) + ", FREQUENCY " +
                               std::to_string(d.attack.firing_time) + " " + std::to_string(d.attack.aiming_time) +
                               ") at upgrade level " + std::to_string(level);
      EXPECT_NE(f, Fires::not_with_its_timing) << what << " never fires with its timing";
      if (f == Fires::never) {
        EXPECT_TRUE(kWeaponsOutsideTheCycle.count(std::uint8_t(d.attack.anim_type))) << what << ": never fired";
      }
    }
}

TEST_F(ShippedRules, EveryAttackOfEveryClassAndWeaponFiresUnderTheFiringRules) {
  // All six sets are read and copied before the first shot, because the test worlds reset the very
  // records that the reads fill.
  std::vector<ReadAttacks> sets;
  // The game's own rules come first: once the mod is mounted, it stays for the rest of the test.
  for (const bool mod : {false, true}) {
    if (mod) use_sample_mod();
    ASSERT_FALSE(HasFatalFailure());
    for (Mode m : {Mode::campaign, Mode::multiplayer, Mode::skirmish}) {
      read_in(m);
      ASSERT_FALSE(HasFatalFailure());
      sets.push_back(attacks_read(std::string(mode_name(m)) + (mod ? " with the sample mod" : "")));
    }
  }
  for (const ReadAttacks& r : sets) expect_every_attack_fires(r);
}

// ---- Every section and keyword ---------------------------------------------------

// The words of each section as the shipped files use them: a section runs
// from its word to its end word; GAME words are lower-cased.
std::map<std::string, std::set<std::string>> section_words(const std::vector<fs::path>& files) {
  // Only these words open a section. Anything else found outside a section is passed over without
  // being recorded.
  static const std::set<std::string> kSections = {
      "OBJECTS", "SIDES", "GROUNDS", "GRASS", "NATIONS", "PEOPLE", "BUILDINGS", "BUILDINGS_ANIM",
      "BUILDINGS_EFECTS", "VEHICLES", "ENVIROMENTS", "MICROLOGIC", "TECHNOLOGIES", "UPGRADES",
      "SHAPES", "BIOGRAPHIES", "EXPLOSIONS", "EXCLAMATIONS", "VOICES", "MUSIC", "GAME"};
  std::map<std::string, std::set<std::string>> out;
  for (const fs::path& p : files) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // The game's own tokenizer splits the text, so words and comments are told apart here just as
    // in a real read.
    foundation::tsoubor t;
    foundation::open_text_buffer(t, p.string(), bytes.str());
    // Empty means outside any section. It starts anew for each file, so a section left open in one
    // file does not run on into the next.
    std::string section;
    for (std::string w = foundation::cti_slovo(t); !foundation::is_eof_word(w); w = foundation::cti_slovo(t)) {
      if (section.empty()) {
        if (kSections.count(w)) section = w;
        continue;
      }
      // Only the section's own end word closes it. Within PEOPLE, END_OF_CLASSES is recorded like
      // any other word and reading goes on up to END_OF_PEOPLE.
      std::string end = section == "BUILDINGS_ANIM" ? "END_BUILDINGS_ANIM" : "END_OF_" + section;
      // From here on w is in lower case for GAME, so it can no longer equal END_OF_GAME; the next
      // condition needs its second half for that reason.
      if (section == "GAME") w = foundation::lower(w);
      if (w == end || (section == "GAME" && w == "end_of_game")) {
        // The end word is recorded too, which lets the keyword table below ask for it.
        out[section].insert(w);
        section.clear();
        continue;
      }
      out[section].insert(w);
    }
    foundation::zavri_soubor(t);
  }
  return out;
}

// The words of all rules files are pooled, those of the mods included, so a keyword passes if a
// single file uses it anywhere in its section.
TEST(ShippedRulesText, EverySectionAndKeywordOfTheReadersIsUsed) {
  std::vector<fs::path> files;
  for (const fs::path& dir : {kSources / "data1", kSources / "mods"})
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (e.is_regular_file() && e.path().extension() == ".txt" &&
          e.path().parent_path().filename() == "gameinit")
        files.push_back(e.path());
  // Guards against a walk that finds the wrong folder or almost no files.
  ASSERT_GE(files.size(), 22u);
  std::map<std::string, std::set<std::string>> used = section_words(files);

  // Nested blocks are not kept apart, so their words stand under the outer section: BUILDINGS
  // lists END_OF_ATTACK, and NAME in PEOPLE is met by whichever block uses it. The comparison runs
  // from this table to the files, so a keyword added to a reader is checked only once it is
  // entered here.
  const std::map<std::string, std::vector<std::string>> kKeywords = {
      {"OBJECTS", {"OBJECT_LABEL", "XCOORD_LABEL", "YCOORD_LABEL", "DIRECTION_LABEL", "FRAME_LABEL",
                   "RANDOM_LABEL", "END_OF_OBJECTS"}},
      {"SIDES", {"SIDE_LABEL", "SIDE", "NAME", "DEFAULT_NATION", "COLOR", "MINIMAP_COLOR", "END_OF_SIDES"}},
      {"GROUNDS", {"GROUND_LABEL", "GROUND", "NAME", "DUMMY_COLOR", "NARTAB", "ACTIONS", "END_OF_ACTIONS",
                   "END_OF_GROUNDS"}},
      {"GRASS", {"GRASS_TYPE", "NAME", "UNTRAMPLED", "TRAMPLED", "COLOR", "END_OF_GRASS"}},
      {"NATIONS", {"NATION_LABEL", "NATION", "NAME", "SYMBOL", "END_OF_NATIONS"}},
      {"PEOPLE",
       {"HUMAN_LABEL", "NAME_LABEL", "DESCRIPTION_LABEL", "SIGHT", "COLORS", "COLORS_LABEL", "COLOR",
        "END_OF_COLORS", "CLASSES", "CLASS_LABEL", "CLASS", "NAME", "CLASS_TYPE", "CLASS_OVERRIDE",
        "NATION", "HEAD", "CUSTOMSOUND", "ICON", "HEIGHT", "PAYLOADOVERRIDE", "COMMBUTTONPAGE", "SYMBOLS",
        "FALL_DIRECTIONS", "SPEED_BONUS", "ARMOR_BONUS", "SIGHT_BONUS", "ATTACKS", "ANIM_COUNT", "ATTACK",
        "SEL_XY", "SOUND_NAME", "SOUND_CYCLE", "END_OF_CLASSES", "GENDERS", "GENDER_LABEL", "GENDER",
        "END_OF_GENDERS", "ATTRIBUTES", "ATTRIBUTES_LABEL", "ATTRIBUTE", "END_OF_ATTRIBUTES", "SKILLS",
        "SKILLS_LABEL", "SKILL", "END_OF_SKILLS", "END_OF_PEOPLE",
        // the attack block
        "DAMAGE", "EFF", "FREQUENCY", "ANIM", "RANGE", "MINMAX_RANGE", "ATTACKGROUND", "RENDER_TYPE",
        "END_OF_ATTACK"}},
      {"BUILDINGS",
       {"BUILDING_LABEL", "BUILDING_SYMBOL", "BUILDING", "IDENT", "NAME", "NATION", "SINGLEDIRECTION",
        "SPAWNONDEATH", "SIGHT", "REPAIR", "HEIGHT", "WEAPON", "ICON", "COMMBUTTONPAGE", "KIND", "OBSTACLE",
        "SHAPE", "ENTRANCES", "PHASE", "UPGRADED_FROM", "UPGRADED_TO", "CANS", "MATERIAL", "OIL", "DODIREZA",
        "POWER", "DEFENSE", "ATTACK", "ATTACK_BRASK", "TIME", "HUMANS", "TECHNOLOGY", "FLEK_TYPE", "SEL_XY",
        "END_OF_BUILDINGS", "END_OF_ATTACK"}},
      {"BUILDINGS_ANIM", {"END_BUILDINGS_ANIM"}},
      {"BUILDINGS_EFECTS", {"N", "P", "K", "END_OF_BUILDINGS_EFECTS"}},
      {"VEHICLES",
       {"VEHICLES_LABEL", "SPEED_LABEL", "CHASSIS", "WHEELS_AND_TRACKS", "CONTROLS", "ENGINES", "WEAPONS",
        "END_OF_VEHICLES",
        // wheels
        "WHEEL", "TRACK", "SPEC", "HOVER", "END_OF_WHEELS_AND_TRACKS",
        // chassis
        "CHASSIS_LABEL", "CHASSIS_TYPE", "NAME", "SYMBOL", "NATION", "MOVEMENT_TYPE", "WHEELS",
        "VEHICLE_TYPE", "UNIT_SIZE", "TRAMPLE", "RIDER_SYMBOL", "WEIGHT", "SPEED", "REPAIR", "DEFEND", "OIL",
        "DODIREZA", "CANS", "TIME", "SOUND_NAME", "SOUND_TYPE", "PROTECTION", "PRODUCED_IN", "TECHNOLOGY",
        "SEL_XY", "ANIM_ENGINE", "ANIM_CONTROL", "END_OF_CHASSIS",
        // the words of the word tables
        "Wheeled", "Tracked", "Halftracked", "Foot", "Special_Wheel", "Special_tracks", "Hover", "Behemoth",
        "Behemoth2", "Combined", "Mastodont", "1", "2", "7", "19", "CUSTOM", "Trike", "Small", "Big",
        "Firm", "Limited", "Free", "Free_gyro", "Bulldozer", "Head", "Rotate", "R2", "R3", "K6",
        // controls and engines
        "CONTROLS_LABEL", "CONTROL_TYPE", "END_OF_CONTROLS", "ENGINES_LABEL", "ENGINE_TYPE",
        "END_OF_ENGINES",
        // weapons
        "WEAPON_LABEL", "FIRE_SYMBOL", "WEAPON_TYPE", "ROTATE_TYPE", "SIGHT", "DISCHARGE", "MODIFY_CHASSIS",
        "CARGO_SIZE", "BASE_WEAPON", "TURRETABLE", "BARRELUSEED", "CUSTOMLASER", "PAYLOADOVERRIDE",
        "ROCKETREMAINDERWEAPON", "ROCKETIGNITIONDELAY", "CANDESTROYENV", "CANTARGETENV", "COMMBUTTONPAGE",
        "ATTACK", "END_OF_WEAPONS", "DAMAGE", "EFF", "FREQUENCY", "ANIM", "RANGE", "MINMAX_RANGE",
        "ATTACKGROUND", "END_OF_ATTACK"}},
      {"ENVIROMENTS",
       {"ENVIROMENT_LABEL", "ENVIROMENT_SYMBOL", "ENVIROMENT_TYPE", "ENVIROMENT_SET", "NAME", "IDENT",
        "SYMBOL", "SET", "ZBUFFER", "OBSTACLE", "NOOBSTACLE", "GROUND", "NOGROUND", "CAMERA", "NOCAMERA",
        "DESTROY", "NODESTROY", "TYPE", "COUNT", "ANIM_COUNT", "PIC", "SHAPE", "XY_OFF", "FIRMNESS_RANGE",
        "BRANCH_FIRMNESS_RANGE", "END_OF_ENVIROMENTS", "Single_tree", "Boulder", "Boulder_shadow"}},
      {"MICROLOGIC",
       {"NERVOUSNESS", "BASE", "INCR", "KOEF_MOVING", "KOEF_FREE", "KOEF_WAITING", "END_OF_NERVOUSNESS",
        "HOMESICKNESS", "DISTANCE", "DELAY", "END_OF_HOMESICKNESS", "SEARCHING", "SUBST_TARGET_COUNT",
        "SUBST_TARGET_INCR", "MAX_JOB", "MIN_PLAN", "END_OF_SEARCHING", "WAITING", "CANNOT", "ATTACK",
        "SOMEONE", "FOLLOW", "END_OF_WAITING", "JOBS_REGISTRING", "ATTACKER", "VICTIM", "ATT_INCR", "ATT_MAX",
        "LIGHTLY_WOUNDED", "SERIOUSLY_WOUNDED", "DYING", "WOUND_DECR_INTERVAL", "LIGHTLY_DAMAGED",
        "SERIOUSLY_DAMAGED", "BURNING", "DAMAGE_DECR_INTERVAL", "LIGHTLY_DESTROYED", "SERIOUSLY_DESTROYED",
        "FALLING", "DESTROYING_DECR_INTERVAL", "END_OF_JOBS_REGISTRING", "END_OF_MICROLOGIC"}},
      {"TECHNOLOGIES", {"TECHNOLOGY", "NAME", "LAB", "NATIONS", "REQUIRES", "TIME", "END_OF_TECHNOLOGIES"}},
      {"UPGRADES", {"UPGRADE", "LEVEL", "TECH", "UHP", "UVP", "UBP", "LOS", "END_OF_UPGRADES"}},
      {"SHAPES", {"SHAPE_TYPE", "HEXES", "END_OF_SHAPES"}},
      {"BIOGRAPHIES",
       {"NATIONALITY", "END_OF_NATIONALITY", "NAMES", "MALE_SURNAME", "MALE_FIRST", "FEMALE_FIRST",
        "END_OF_NAMES", "NAMES_PROB", "Freq_band", "END_OF_NAMES_PROB", "END_OF_BIOGRAPHIES"}},
      {"EXPLOSIONS", {"NAME", "SPEED", "SOUND", "TYPE", "END_OF_EXPLOSIONS"}},
      {"EXCLAMATIONS",
       {"EXCL", "NAME", "LOG", "DISPLAY", "ENEMY", "FADE", "HINT", "PROB", "ITEM", "END_OF_EXCLAMATIONS"}},
      {"VOICES", {"ITEM", "END_OF_VOICES"}},
      {"MUSIC", {"WAV", "END_OF_MUSIC"}},
      {"GAME",
       {"invisibledelay", "teleportdelay", "hackdelay", "contaminatedelay", "timelapser_intensity",
        "timelapser_maxlimit", "timelapser_minlimit", "timeshifting_strength", "timeshifting_duration",
        "timeshifting_range", "timeshifting_minlimit", "contamination_duration", "contamination_range",
        "contamination_period", "contamination_damage", "contamination_explosiondamage",
        "veverovorocket_range", "veverovorocket_ruinrange", "veverovoexplosion_totaldestroyrange",
        "veverovoexplosion_duration", "veverovoexplosion_damage", "veverovoexplosion_contamination_duration",
        "veverovoexplosion_contamination_range", "veverovoexplosion_contamination_period",
        "veverovoexplosion_contamination_damage", "mission_exp_limits", "max_distance",
        "max_distance_bonus", "sleptdelay", "kamikaze_range", "rocket_range", "mine_range", "mine_damage",
        "oilbarrel_damage", "explosion_damage", "selfdestruction_range", "selfdestruction_damage",
        "animal_iq", "recycleratio", "recycledelay", "dismantleratio", "rebuildratio",
        "veverovorocketignition_delay", "doublelaser_max_range", "materialization_delay",
        "materialization_radius", "materialization_dispersal", "prediction_dispersal", "prediction_duration",
        "prediction_radius", "consumption_min", "consumption_max", "oil_mining_rate", "vev_mining_rate",
        "oil_consume_rate", "maxunitidletime", "maxtaskexpiretime", "noble_mastodont_angle", "nvlimit",
        "breast_range_bonus", "armoury_range_bonus", "barracks_range_bonus", "breast_sight_bonus",
        "armoury_sight_bonus", "barracks_sight_bonus", "turret_range_bonus", "turret_sight_bonus",
        "specresearchenergy", "maxattackrange", "zraneni_ve_vybuchujici_budove", "zraneni_po_vybuchle_budove",
        "koeficient_zraneni_ridice_sniperem", "limit_computervehicles", "limit_remotevehicles",
        "limit_specprofessions", "end_of_game"}},
  };
  for (const auto& [section, words] : kKeywords) {
    // Stops at a missing section, which would otherwise fail once for each of its words; a missing
    // word is only noted, so one run lists them all.
    ASSERT_TRUE(used.count(section)) << "no file holds a " << section << " section";
    for (const std::string& w : words) EXPECT_TRUE(used[section].count(w)) << section << " never uses " << w;
  }
}

TEST(ShippedRulesText, RulesFilesEndTheirLinesWithCarriageReturns) {
  // The tokenizer counts carriage returns: without them an error would name line 1.
  for (const fs::path& dir : {kSources / "data1", kSources / "mods"})
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
      if (!e.is_regular_file() || e.path().extension() != ".txt" ||
          e.path().parent_path().filename() != "gameinit")
        continue;
      // Opened as binary because text mode on Windows would drop the carriage returns that are
      // being counted.
      std::ifstream in(e.path(), std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      size_t lf = 0, crlf = 0;
      for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n') {
          ++lf;
          // The test of i keeps a line feed in the first byte from looking before the start. The
          // bytes CR LF LF count as two line feeds but one pair, so the file fails.
          if (i > 0 && bytes[i - 1] == '\r') ++crlf;
        }
      // An empty file would pass the comparison below with 0 equal to 0.
      EXPECT_GT(lf, 3u) << e.path();
      EXPECT_EQ(lf, crlf) << e.path();
    }
}

// ---- One coherent game ------------------------------------------------------------

class CoherentGame : public ShippedRules {
 protected:
  // The base set-up mounts the archives that read_in needs, so it has to run first. All the tests
  // of this fixture look at the campaign rules.
  void SetUp() override {
    ShippedRules::SetUp();
    read_in(Mode::campaign);
  }
  // The building types of a nation by kind.
  static std::set<std::int32_t> kinds_of(std::uint8_t nation) {
    // Only an exact match counts: buildings of nation 0 are not added to the kinds of nations 1 to
    // 3.
    std::set<std::int32_t> out;
    for (std::int32_t b = 1; b <= nbuildings; ++b)
      if (defbuildings.buildings[size_t(b)].nation == nation) out.insert(defbuildings.buildings[size_t(b)].kind);
    return out;
  }
  static bool researchable(std::uint8_t tech, std::uint8_t nation) {
    // Technology 0 means that none is needed, which holds for any nation, even 0. For the rest the
    // bounds are tested before the table is read: with 71 technologies, 72 gives false without an
    // access. Prerequisites are not followed here; the building test checks them for each
    // technology.
    if (tech == 0) return true;
    return tech <= ntechs && nation >= 1 && nation <= 3 && deftechs[tech].nations[nation];
  }
};

TEST_F(CoherentGame, EveryBuildingCanBeResearchedAndHasItsAnimation) {
  ASSERT_FALSE(HasFatalFailure());
  // Counts the named effects from 0 up to the first gap, so any effect number below it has a
  // picture name.
  std::int32_t effects = 0;
  while (effects <= 300 && !defbuildings.efects[size_t(effects)].filename.empty()) ++effects;
  for (std::int32_t b = 1; b <= nbuildings; ++b) {
    const tdefbuilding& d = defbuildings.buildings[size_t(b)];
    SCOPED_TRACE(d.NAME);
    EXPECT_FALSE(d.NAME.empty());
    // Nation 0 is left out because researchable() accepts technologies only for nations 1 to 3.
    if (d.nation != 0) {
      EXPECT_TRUE(researchable(d.tech, d.nation));
    }
    for (const tshortpoint& e : d.entrances.points)
      for (const tshortpoint& s : d.shape.points) EXPECT_FALSE(e == s) << "an entrance inside the footprint";
    // A negative value means no upgrade. Otherwise it is a building kind and not a building
    // number, so it is looked up among the same nation's buildings.
    if (d.upgraded_to >= 0) {
      EXPECT_TRUE(kinds_of(d.nation).count(d.upgraded_to));
      // An upgrade keeps the building's footprint and entrances; a saved game
      // gives the building those of its type.
      const std::int32_t up = try_find_building(d.upgraded_to, d.nation);
      // When no such building is found there is nothing to compare; the kind check above has
      // reported it already.
      if (up > 0) {
        const tdefbuilding& u = defbuildings.buildings[size_t(up)];
        EXPECT_TRUE(u.shape == d.shape) << "the footprint of " << u.NAME;
        EXPECT_TRUE(u.entrances == d.entrances) << "the entrances of " << u.NAME;
      }
    }
    // The flag and the phases must agree in both directions: no phases without the flag, and no
    // flag on a building without phases.
    EXPECT_EQ(d.anim_cfg_done != 0, d.nphases > 0);
    for (std::int32_t p = 0; p < d.nphases; ++p)
      for (int dir = 0; dir <= 5; ++dir)
        for (std::int32_t i = 0; i < d.phases[size_t(p)]->dirs[dir].npoints; ++i)
          EXPECT_LT(d.phases[size_t(p)]->dirs[dir].points[i].efect, effects);
  }
  // A laboratory module for every technology its nations may research.
  for (std::uint8_t t = 1; t <= ntechs; ++t)
    for (std::uint8_t n = 1; n <= 3; ++n)
      if (deftechs[t].nations[n]) {
        // The nation needs a building of the kind that the technology names as its laboratory;
        // without one the technology could never be researched.
        EXPECT_TRUE(kinds_of(n).count(deftechs[t].lab)) << "technology " << int(t) << ", nation " << int(n);
        // Both prerequisites must be open to the same nation. An unused one is 0 and passes.
        for (std::uint8_t r : {deftechs[t].req1, deftechs[t].req2})
          EXPECT_TRUE(researchable(r, n)) << "technology " << int(t) << " needs " << int(r);
      }
  // Only levels 1 to 3 need a technology; level 0 is the state before any research and is not
  // looked at.
  for (std::int32_t u = 1; u <= nupgrades; ++u)
    for (int l = 1; l <= 3; ++l) {
      EXPECT_GE(defupgrades[u].tech[l], 1) << "upgrade " << u;
      EXPECT_LE(defupgrades[u].tech[l], ntechs) << "upgrade " << u;
    }
}

TEST_F(CoherentGame, EveryWeaponAndChassisOfANationMakesAVehicle) {
  ASSERT_FALSE(HasFatalFailure());
  // A negative produced_in means that the part needs no particular building. Otherwise the nation
  // must have a building of that kind as well as the technology.
  auto buildable_part = [](std::uint8_t nation, std::uint8_t tech, std::int32_t produced_in) {
    return researchable(tech, nation) && (produced_in < 0 || kinds_of(nation).count(produced_in));
  };
  // Tries each engine with each control, 3 times 5 or 15 pairs, until one fits the chassis and
  // weapon and can also be made by the chassis's nation. `reason` is only there because the call
  // needs somewhere to put its answer.
  auto vehicle_possible = [&](std::int32_t c, std::int32_t w) {
    std::uint8_t nation = defvehicles.chassis[c].nation;
    for (std::int32_t e = 1; e <= nengines; ++e)
      for (std::int32_t k = 1; k <= ncontrols; ++k) {
        std::int32_t reason = 0;
        if (je_mozne_tohle_vozidlo(c, e, k, w, nullptr, reason) &&
            buildable_part(nation, defvehicles.engines[e].tech, defvehicles.engines[e].produced_in) &&
            buildable_part(nation, defvehicles.controls[k].tech, defvehicles.controls[k].produced_in))
          return true;
      }
    return false;
  };
  for (std::int32_t w = 1; w <= nweapons; ++w) {
    const tdefweapon& d = defvehicles.weapons[w];
    if (d.name.empty()) continue;
    SCOPED_TRACE(d.name);
    // Stands before the skip below, so the reach limit also holds for weapons that are not fitted
    // to ordinary vehicles.
    EXPECT_LE(d.attack.maxrange, kMaxWeaponReach);
    if (d.weight2 == 0 || d.weight1 >= 10 || d.nation == 0) continue;  // carried by colossi, beasts, relics
    EXPECT_TRUE(buildable_part(d.nation, d.tech, d.produced_in));
    bool on_some_chassis = false;
    // Looks only at ordinary chassis of the weapon's own nation and stops at the first that works.
    for (std::int32_t c = 1; c <= nchassis && !on_some_chassis; ++c)
      if (defvehicles.chassis[c].nation == d.nation && defvehicles.chassis[c].vehicle_type == 1)
        on_some_chassis = vehicle_possible(c, w);
    EXPECT_TRUE(on_some_chassis) << "weapon " << w;
  }
  for (std::int32_t c = 1; c <= nchassis; ++c) {
    const tdefchassis& d = defvehicles.chassis[c];
    // Empty slots, other vehicle types and weights of 10 or more are left out, matching the limits
    // used for the weapons above.
    if (d.name.empty() || d.vehicle_type != 1 || d.weight >= 10) continue;
    SCOPED_TRACE(d.name);
    EXPECT_TRUE(buildable_part(d.nation, d.tech, d.produced_in));
    bool with_some_weapon = false;
    for (std::int32_t w = 1; w <= nweapons && !with_some_weapon; ++w) with_some_weapon = vehicle_possible(c, w);
    EXPECT_TRUE(with_some_weapon) << "chassis " << c;
  }
  // The attacks of people must keep to the same reach limit as the weapons.
  for (std::int32_t c = 1; c <= nclasses; ++c)
    for (int a = 1; a <= defhumans.classes[c].attacks; ++a)
      EXPECT_LE(defhumans.classes[c].attack[a].maxrange, kMaxWeaponReach) << "class " << c;
}

TEST_F(CoherentGame, EverythingShownHasANameAndEveryRemarkItsCaption) {
  ASSERT_FALSE(HasFatalFailure());
  for (std::uint8_t t = 1; t <= ntechs; ++t) EXPECT_FALSE(defTechNames[t].empty()) << "technology " << int(t);
  // Building names are indexed by kind, not by building number: building 96 has kind 39, so its
  // name is entry 39.
  for (std::int32_t b = 1; b <= nbuildings; ++b)
    EXPECT_FALSE(defBuildNames[size_t(defbuildings.buildings[size_t(b)].kind)].empty()) << "building " << b;
  for (std::int32_t c = 1; c <= nclasses; ++c) {
    const tdefclass& d = defhumans.classes[c];
    if (d.name.empty()) continue;
    EXPECT_FALSE(defPeopleNames[c].empty()) << "class " << c;
    // A description number of 0 means that the class has no such bonus, so no text is needed.
    for (std::uint8_t desc : {d.armor_bonus_desc, d.speed_bonus_desc, d.sight_bonus_desc})
      if (desc != 0) {
        EXPECT_FALSE(defBonusNames[desc].empty()) << "class " << c << " bonus " << int(desc);
      }
  }
  for (std::int32_t c = 1; c <= nchassis; ++c)
    if (!defvehicles.chassis[c].name.empty()) {
      EXPECT_FALSE(defVehicleNames[0][c].empty()) << "chassis " << c;
    }
  for (std::int32_t e = 1; e <= nengines; ++e) EXPECT_FALSE(defVehicleNames[1][e].empty()) << "engine " << e;
  for (std::int32_t k = 1; k <= ncontrols; ++k) EXPECT_FALSE(defVehicleNames[2][k].empty()) << "control " << k;
  for (std::int32_t w = 1; w <= nweapons; ++w)
    if (!defvehicles.weapons[w].name.empty()) {
      EXPECT_FALSE(defVehicleNames[3][w].empty()) << "weapon " << w;
    }

  // Voice 255 is entered by hand, so that remarks naming it still find a name for their caption
  // key.
  std::map<std::uint8_t, std::string> voice_names = {{255, "Hominid"}};
  for (std::int32_t v = 1; v <= defVoicesCount; ++v) voice_names[defvoices[v].Hero] = std::string(defvoices[v].Name.view());
  int captions = 0;
  for (std::int32_t x = 1; x <= defExclamationsCount; ++x) {
    const tExclamation& ex = defExclamations[x];
    // The caption key is built from this name, so one of another length would look for texts that
    // do not exist. The ASSERT stops at the first bad remark.
    ASSERT_EQ(ex.Name.view().size(), 2u) << "exclamation " << x;
    ASSERT_GE(ex.ProbsCount, 1) << "exclamation " << x;
    for (int p = 1; p <= ex.ProbsCount; ++p)
      for (int i = 1; i <= maxprobitems; ++i) {
        const tProbItem& it = ex.Prob[p][i];
        // The items of a variant are ended by the first one with Hero 0; slots after it are
        // unused.
        if (it.Hero == 0) break;
        // Must come before the key is built, where indexing the map with an unknown voice would
        // quietly add an empty name.
        ASSERT_TRUE(voice_names.count(it.Hero)) << "exclamation " << x << " names voice " << int(it.Hero);
        // A positive Voice must be within the range of remark numbers. Only items with Voice 0
        // need a caption of their own, so the others are skipped after this check.
        if (it.Voice > 0) {
          EXPECT_LE(it.Voice, defExclamationsCount);
        }
        if (it.Voice != 0) continue;
        // For remark RC, voice Calm and variant 1 this gives EX_RC-Calm-1, the key whose text the
        // first test reads.
        std::string key = "EX_" + std::string(ex.Name.view()) + "-" + voice_names[it.Hero] + "-" + std::to_string(p);
        EXPECT_FALSE(GetExclamationText(key).empty()) << key;
        ++captions;
      }
  }
  // Shows that the loops really looked at captions; with empty tables each check above would pass
  // without doing anything.
  EXPECT_GT(captions, 1000);
}

TEST_F(CoherentGame, NamesAreDrawnForEveryNameListAndSex) {
  ASSERT_FALSE(HasFatalFailure());
  // A fixed seed repeats the same draws on each run, so a failure can be reproduced.
  foundation::init_rand(4711);
  for (std::int32_t side = 1; side <= 4; ++side)
    for (std::int32_t sex = 1; sex <= 2; ++sex)
      for (int i = 0; i < 50; ++i) {
        // Zero asks for a nationality to be drawn, and it is set again for each of the 4 times 2
        // times 50, or 400, names.
        std::int32_t nat = 0;
        std::string name;
        BioGetName(side, sex, nat, name);
        EXPECT_GE(nat, 1);
        EXPECT_LE(nat, 27) << "the hominids' names are drawn only when asked for";
        // Exactly one space means two words; a missing first name or surname would give none.
        EXPECT_EQ(std::count(name.begin(), name.end(), ' '), 1) << name;
      }
  // A nationality given beforehand has to be kept by the call, and this one yields a single word
  // that must come from the list below.
  std::int32_t nat = kSurnameOnlyNationality;
  std::string name;
  BioGetName(1, 1, nat, name);
  EXPECT_EQ(nat, kSurnameOnlyNationality);
  EXPECT_THAT(std::vector<std::string>({"Ook", "Grub", "Mogg", "Thak", "Brum", "Urg", "Krag", "Nuk", "Ghar",
                                        "Dub", "Hurr", "Zog", "Obo", "Rukk", "Tuk", "Wumm", "Gnar", "Bok"}),
              testing::Contains(name));
}

// ---- The building-animation compiler ------------------------------------------------

class Bldanimc : public testing::Test {
 protected:
  // Runs the tool on `source`; the exit code, with its messages in `errors`.
  int compile(const std::string& source, std::string& errors) {
    // The stream is a temporary, closed at the end of the statement, so the source is fully on
    // disk before the tool starts.
    std::ofstream(dir_ / "src.txt", std::ios::binary) << source;
    // Each path is quoted because the folders may contain spaces. Only the error stream is
    // redirected, which is where the tool's messages are expected.
    std::string cmd = std::string("\"") + ZARN_BLDANIMC + "\" \"" + (dir_ / "src.txt").string() + "\" \"" +
                      (dir_ / "out.bin").string() + "\" 2>\"" + (dir_ / "err.txt").string() + "\"";
    int rc = std::system(cmd.c_str());
    std::ifstream in(dir_ / "err.txt");
    errors.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The form of a failing status depends on the system, so callers compare it only with zero.
    return rc;
  }
  // Read as binary to keep each byte; a missing file gives an empty vector.
  std::vector<std::uint8_t> output() {
    std::ifstream in(dir_ / "out.bin", std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  zarn_testing::TempFolder dir_{"zarn_bldanimc_"};
};

TEST_F(Bldanimc, WritesWhatTheGameReads) {
  // Covers the edge cases of the format along with a full one: an animation with no phases, a
  // phase with no directions, and a direction with no points.
  const std::string source =
      "{ two buildings }\n"
      "ANIMATION empty END_OF_ANIMATION\n"
      "ANIMATION hut\n"
      "  PHASE B 1 0 N N N END_OF_PHASE\n"
      "  PHASE M 2 7 M W O\n"
      "    DIRECTION 0 POINT 1 -2 3 4 5 6 1 0 90 10 1 2 3 4 5 -6\n"
      "    DIRECTION 5\n"
      "  END_OF_PHASE\n"
      "END_OF_ANIMATION\n"
      "BUILDING 1 hut 1\n"
      "BUILDING 2 empty 0\n";
  std::string errors;
  ASSERT_EQ(compile(source, errors), 0) << errors;
  std::vector<std::uint8_t> bytes = output();

  UGameInitInit();
  maxbuildings = 100;
  // The animations are attached to building records, so a tiny BUILDINGS section first creates
  // types 1 and 2 for the compiled data to fill.
  foundation::open_text_buffer(f, "b.txt", "BUILDINGS BUILDING 1 BUILDING 2 END_OF_BUILDINGS\r\n");
  // Takes the section word itself off the text, because the section's reader is called with the
  // words after it.
  foundation::cti_slovo(f);
  find_gameinit_section("BUILDINGS")->read();
  ASSERT_TRUE(read_defbuildings_anim_mem(bytes, "out.bin"));
  const tdefbuilding& hut = defbuildings.buildings[1];
  EXPECT_EQ(hut.anim_cfg_done, 1);
  EXPECT_EQ(hut.nphases, 2);
  EXPECT_EQ(hut.build_phases2, 1);
  EXPECT_EQ(hut.phases[0]->dirs[0].npoints, 0);
  const tdbphase& main = *hut.phases[1];
  // The letters M W O of the second phase set these three flags, and its type M leaves `build`
  // false. Its numbers 2 and 7 become w and o.
  EXPECT_TRUE(main.main && main.working && main.occupy && !main.build);
  EXPECT_EQ(main.w, 2);
  EXPECT_EQ(main.o, 7);
  ASSERT_EQ(main.dirs[0].npoints, 1);
  EXPECT_EQ(main.dirs[5].npoints, 0);
  // Follows single numbers of the POINT line by position: the 2nd, -2, is y; the 6th, 6, is mode;
  // the 7th, 1, and 8th, 0, are ifoccupy and ifworking; the 9th, 90, is i_max; the last, -6, is
  // par6. Differing values and signs reveal a swapped or narrowed field.
  const tdbpoint& p = main.dirs[0].points[0];
  EXPECT_EQ(p.y, -2);
  EXPECT_EQ(p.mode, 6);
  EXPECT_TRUE(p.ifoccupy);
  EXPECT_FALSE(p.ifworking);
  EXPECT_EQ(p.i_max, 90);
  EXPECT_EQ(p.par6, -6);
  EXPECT_EQ(defbuildings.buildings[2].nphases, 0);
  // This fixture has no TearDown for the rules records, so the test clears them itself for the
  // tests that follow.
  UGameInitDone();
  UGameInitInit();
}

TEST_F(Bldanimc, RefusesBadSourcesNamingTheLine) {
  const std::string hut = "ANIMATION hut\nPHASE M 0 0 M N N END_OF_PHASE\nEND_OF_ANIMATION\n";
  std::string many_points = "ANIMATION many\nPHASE M 0 0 M N N DIRECTION 1\n";
  for (int i = 0; i < 22; ++i) many_points += "POINT 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
  struct Case {
    std::string source, message;
  };
  const Case cases[] = {
      {hut + "BUILDING 1 hut 1\nBUILDING 3 hut 1\n", ":5: building 3 where 2 is due"},
      {hut + "BUILDING 1 shed 1\n", ":4: unknown animation shed"},
      {many_points, ":24: more than 21 points in direction 1"},
      {"ANIMATION a\nPHASE X 0 0 M N N\n", ":2: phase type: 'X' is none of BM"},
      {"ANIMATION a\nPHASE M 0 40000 M N N\n", ":2: phase o 40000 is outside -32768..32767"},
      {"ANIMATION a\nPHASE M 0 0 M N N DIRECTION 6\n", ":2: direction 6 is outside 0..5"},
      {"ANIMATION a\nPHASE M 0 0 M N N\nPOINT 1\n", ":3: POINT before the first DIRECTION"},
      {"ANIMATION a\nPHASE M 0 0 M N N\n", ":2: the source ends where END_OF_PHASE is expected"},
      {"{ open\n\nBUILDING 1 a 1\n", ":1: comment without its closing brace"},
      {hut, "no BUILDING lines"},
      {"\x1B[2J\xFF\x01 ANIMATION\n", ":1: unexpected word '\\x1B[2J\\xFF\\x01'\n"},
      {std::string(100000, 'w'), ":1: unexpected word '" + std::string(3000, 'w')},
  };
  for (const Case& c : cases) {
    std::string errors;
    EXPECT_NE(compile(c.source, errors), 0) << c.source;
    // Only a part is compared, as the tool puts the path of the source before the line number, and
    // that path changes with the temporary folder.
    EXPECT_THAT(errors, testing::HasSubstr(c.message)) << c.source;
    // The word of 100000 letters is shown by its first 3000, which leaves room for the path and
    // the rest of the message under this limit.
    EXPECT_LT(errors.size(), 4200u) << "a long word is cut";
    EXPECT_EQ(errors.find_first_of("\x1B\xFF\x01"), std::string::npos) << "binary bytes are escaped";
    // The folder is shared by all cases, so a file written by one of them would make this check
    // fail for the later ones too.
    EXPECT_FALSE(fs::exists(dir_ / "out.bin")) << "nothing is written";
  }
}

TEST_F(Bldanimc, AnOutputThatCannotBeWrittenIsNamedWithTheReason) {
  std::ofstream(dir_ / "src.txt", std::ios::binary) << "ANIMATION a END_OF_ANIMATION\nBUILDING 1 a 0\n";
  // A plain file takes the place of the output's folder, so opening a path below it fails with
  // ENOTDIR, whatever rights the user has.
  std::ofstream(dir_ / "plain") << "a file, not a folder";
  const fs::path out = dir_ / "plain" / "out.bin";
  // Built by hand because compile() always writes to out.bin directly in the temporary folder.
  std::string cmd = std::string("\"") + ZARN_BLDANIMC + "\" \"" + (dir_ / "src.txt").string() + "\" \"" +
                    out.string() + "\" 2>\"" + (dir_ / "err.txt").string() + "\"";
  EXPECT_NE(std::system(cmd.c_str()), 0);
  std::ifstream in(dir_ / "err.txt");
  const std::string errors((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The reason is compared with this system's own text for the error, not with fixed words.
  EXPECT_THAT(errors, testing::HasSubstr(out.string() + ": cannot write (" + std::strerror(ENOTDIR) + ")"));
}

}  // namespace
