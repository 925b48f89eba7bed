// The built game folder through the game's own sprite loaders: the archives
// mounted as the game mounts them, init_gr, then the on-demand loader of
// every kind of the shipped rules.  A set that is missing, damaged or short
// of the pictures the drawing reads fails, named.
#include "content/tests/built_game.h"
#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "foundation/u_exceptions.h"
#include "pictures/u_grsec.h"
#include "pictures/u_pic2.h"
#include "pictures/ugr.h"
#include "pictures/ugr_names.h"
#include "pictures/upalreg.h"
#include "platform/fs.h"
#include "saves/umaplooks.h"
#include "world/ucorpses.h"
#include "world/udatstr_units.h"
#include "world/uenv.h"
#include "world/ugameinit.h"
#include "world/ugameinit_buildings.h"
#include "world/ugameinit_env.h"
#include "world/ugameinit_sounds.h"
#include "world/ugameinit_vehicles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace pictures;
using zarn_content_testing::kGame;

// Walks the tables of the shipped rules, runs the loader for each entry in use and checks the
// global picture sets (pg_) and palettes (pp_) it fills. Unused entries are known by an empty name
// or symbol and skipped. The expect helpers record a failure without stopping, so one run names
// every bad set it reaches; the people, control and building loops also turn a loader's exception
// into a named failure and go on. The counts at the end of the loops keep an empty rules table
// from passing as a success.
class Loaders : public zarn_content_testing::BuiltPicturesTest {
 protected:
  // A loaded set with at least `frames` pictures (exactly, when `exact`).
  static void expect_set(const TPicSet* s, const std::string& what, std::int32_t frames = 1, bool exact = false) {
    // The order matters, since the later checks read through the pointer. Each failure returns
    // from the helper only, and the caller's loop goes on to the next set.
    if (s == nullptr) return ADD_FAILURE() << what << ": no set";
    if (!s->ready) return ADD_FAILURE() << what << ": " << s->Fname << " is not ready " << s->fault;
    // For 36 frames, a set of 37 pictures passes normally but fails when exact; a set of 35 fails
    // both ways.
    if (exact ? s->GetPics_count() != frames : s->GetPics_count() < frames)
      ADD_FAILURE() << what << ": " << s->Fname << " has " << s->GetPics_count() << " pictures, the drawing reads "
                    << (exact ? "" : "at least ") << frames;
  }
  static void expect_pal(const tpal* p, const std::string& what) {
    if (p == nullptr) ADD_FAILURE() << what << ": no palette";
  }
};

// The sets init_gr loads when the engine starts.
TEST_F(Loaders, TheFixedSetsLoadAtTheStart) {
  // The pointers are copied when the test body starts, after the fixture has loaded the pictures;
  // a table filled earlier would hold the values from before the loading.
  const std::pair<const char*, const TPicSet*> cells[] = {
      {"dummy people", pg_dummy_people}, {"dummy chars", pg_dummy_chars}, {"wave of a person", pg_vlnka_cloveka},
      {"b-dummy", pg_bud}, {"b-enter", pg_enter_bud}, {"flag", pg_bud_flag}, {"flag pole", pg_bud_flag_tyc},
      {"masha", pg_vlajka_masha}, {"fire", pg_ohen}, {"texts", pg_textiky}, {"vlajka", pg_vlajka},
      {"dlaser", pg_dlaser}, {"warp", pg_warp[0]}, {"bazooka", pg_bazuka}, {"mortar", pg_projektil_mortar},
      {"balista", pg_projektil_balista}, {"veverovka r", pg_veverovka_r}, {"veverovka u", pg_veverovka_u},
      {"wu rocket", pg_projektil_wurocket}, {"wr rocket", pg_projektil_wrrocket},
      {"wa rocket", pg_projektil_warocket}, {"srock start", pg_srock_start}, {"srock end", pg_srock_end},
      {"bazooka end", pg_bazuka_end}, {"clouds", pg_oblacky}, {"flamer", pg_plamenomet},
      {"frames", pg_sel_set_ram}, {"cargo", pg_sel_box}, {"partner", pg_partner}, {"talk", pg_talking}};
  for (const auto& [what, set] : cells) expect_set(set, what);
  // These arrays are used from index 1, while the waves and vev explosions further down start at
  // 0.
  for (int i = 1; i <= 3; ++i) {
    expect_set(pg_animsel[i], "hex click " + std::to_string(i));
    expect_set(pg_sel_set[i], "selection " + std::to_string(i));
    expect_set(pg_bed[i], "crates " + std::to_string(i));
    expect_set(pg_projektil[i], "projectile " + std::to_string(i));
  }
  for (int i = 1; i <= 4; ++i) {
    expect_set(pg_krev[i], "blood " + std::to_string(i));
    expect_set(pg_ground_craters[i], "crater " + std::to_string(i));
  }
  // An empty slot is passed over and not reported, so only the carried crates that did load must
  // hold their 108 pictures.
  for (int n = 0; n <= 4; ++n)
    for (int s = 1; s <= 2; ++s)
      for (int i = 1; i <= 4; ++i)
        if (pg_bedny[n][s][i] != nullptr) expect_set(pg_bedny[n][s][i], "carried crate", 108);
  for (int k = 0; k <= 7; ++k) expect_set(pg_vlnky[k], "wave " + std::to_string(k));
  for (int k = 0; k <= 29; ++k) expect_set(pg_vevexp[k], "vev explosion " + std::to_string(k));
  for (int n = 1; n <= 10; ++n) expect_set(pg_artefact[n], "artefact " + std::to_string(n));
  for (const TCursorName& c : cursor_names) expect_set(pg_kurzory[c.n], c.name);
  // A muzzle fire is demanded only where the rules name a file for it.
  for (int i = 1; i <= 10; ++i)
    if (!world::defvehicles.fires[i].empty()) expect_set(pg_vystrely[i], "muzzle fire " + world::defvehicles.fires[i], 108);
  // The count comes from the rules, so it is cut to the size of the table before it serves as an
  // index.
  for (int e = 1; e <= std::min(world::ndefExplosions, world::maxexplosions); ++e)
    expect_set(pg_explosions[e], "explosion " + world::defExplosion[e].gma_file);
  // Kinds and sizes count from 1 but the variants from 0. A kind with 20 variants would be checked
  // for its first 16 only.
  for (int j = 1; j <= std::min(world::ngrasstypes, 10); ++j)
    for (int st = 1; st <= 2; ++st)
      for (int k = 0; k < std::min<int>(world::defgrass.types[j].count[st], 16); ++k)
        expect_set(pg_grass[j][st][k], "grass " + grass_name(j, st, k), 16);
}

// Every nation, class and sex of the people: body, shadow, palette, dying
// pictures (12 a direction) and the heads (36 directions upright and bowed);
// the body holds 6 x ANIM_COUNT pictures, as the people loader demands.
TEST_F(Loaders, EveryPersonAndCorpseOfTheRulesLoads) {
  // Counts only the people that got through both loaders, since an exception skips the increment.
  int kinds = 0;
  for (int c = 1; c <= 99; ++c)
    for (int n = 0; n <= 3; ++n)
      for (int s = 1; s <= 2; ++s) {
        // Tries 99 x 4 x 2 = 792 combinations; an empty name marks one that the rules do not have.
        const std::string y = people_name(n, c, s);
        if (y.empty()) continue;
        const world::tdefclass& cl = world::defhumans.classes[c];
        world::TKQHuman h;
        h.cislo = 1;
        h.narod = std::uint8_t(n);
        h.povolani = std::uint8_t(c);
        h.pohlavi = std::uint8_t(s);
        // Spreads the heads over classes and nations and stays within 1..9: class 7 of nation 1
        // gets 1 + 8 % 9 = 9, class 9 of nation 0 gets 1 + 9 % 9 = 1.
        h.chlavy = std::uint8_t(1 + (c + n) % 9);
        try {
          priprav_obrazky_cloveka(&h);
        } catch (const foundation::Exception& e) {
          // The dying pictures of this person are skipped as well, so one broken body gives one
          // failure and not a string of them.
          ADD_FAILURE() << y << ": " << e.message();
          continue;
        }
        // Body and shadow must agree in number: 24 pictures a direction make 6 x 24 = 144 in both
        // sets.
        expect_set(pg_lidi[n][c][s], y, 6 * cl.anim_count, true);
        expect_set(pg_lidi_stin[n][c][s], y + " shadow", 6 * cl.anim_count, true);
        expect_pal(pp_lidi[n][c][s], y);
        if (cl.class_type <= 6) { EXPECT_GE(cl.anim_count, 24) << y << ": the walking pictures 9..24 of a direction"; }
        world::tmrtvola corpse;
        corpse.narod = std::uint8_t(n);
        corpse.povolani = std::uint8_t(c);
        corpse.pohlavi = std::uint8_t(s);
        priprav_obrazky_mrtvoly(corpse);
        // Twelve pictures in each of six directions make the 72.
        expect_set(pg_smrti[n][c][s], y + "-fal", 72);
        expect_set(pg_smrti_stin[n][c][s], y + "-fal shadow", 72);
        expect_pal(pp_smrti[n][c][s], y + "-fal");
        ++kinds;
      }
  EXPECT_GT(kinds, 80);
  // Every head of both sexes, worn by a person of class 1.
  for (int s = 1; s <= 2; ++s)
    for (int head = 1; head <= 9; ++head) {
      // The loop above picks heads by class and nation and need not meet each one with both sexes,
      // so all 2 x 9 pairs are worn here. There is no try block: an exception ends this test as
      // failed.
      world::TKQHuman h;
      h.narod = 1, h.povolani = 1, h.pohlavi = std::uint8_t(s), h.chlavy = std::uint8_t(head);
      priprav_obrazky_cloveka(&h);
      expect_set(pg_hlavy[s][head], head_name(s, head), 72);
      expect_pal(pp_hlavy[s][head], head_name(s, head));
    }
}

// Every chassis with every engine and control it takes, its wheels and
// every weapon on it; a dead ridden animal as a corpse.
TEST_F(Loaders, EveryVehicleOfTheRulesLoadsWithItsParts) {
  using world::defvehicles;
  int chassis = 0;
  for (int p = 1; p <= world::maxchassis; ++p) {
    const world::tdefchassis& ch = defvehicles.chassis[p];
    if (ch.symbol.empty()) continue;
    const std::string pn = chassis_name(p);
    for (int m = 1; m <= world::maxengines; ++m) {
      // The table of fitting chassis belongs to the engine, and likewise to the control below, so
      // a part is skipped unless it lists chassis p itself.
      if (defvehicles.engines[m].symbol.empty() || !defvehicles.engines[m].chassis[p]) continue;
      for (int c = 1; c <= world::maxcontrols; ++c) {
        if (defvehicles.controls[c].symbol.empty() || !defvehicles.controls[c].chassis[p]) continue;
        world::TKQVehicle v;
        v.podvozek = std::uint8_t(p), v.motor = std::uint8_t(m), v.controler = std::uint8_t(c);
        try {
          priprav_obrazky_vozidla(&v);
        } catch (const foundation::Exception& e) {
          // Leaves out only this control's checks; the next control and the engine's own check
          // still follow.
          ADD_FAILURE() << pn << ": " << e.message();
          continue;
        }
        const std::string cn = control_name(p, c);
        // Pictures are numbered from 1 here, so the last firing picture, 571 + 35 = 606, needs a
        // set of at least 606.
        if (ch.vehicle_type == 3) {
          // The rider: seat pictures, then aiming 535.., firing 571..606.
          expect_set(pg_rizeni[p][c], cn, 571 + 35);
        } else {
          // The value 35 is a special case meaning 36 pictures. Otherwise it is a number of rounds
          // of 72, held within 1..3: 0 gives 72, 2 gives 144 and 5 gives 216.
          const int anim = ch.anim_control[c];
          expect_set(pg_rizeni[p][c], cn, anim == 35 ? 36 : 72 * std::clamp(anim, 1, 3), true);
        }
        expect_pal(pp_rizeni[p][c], cn);
      }
      const std::string en = engine_name(p, m);
      // The chassis entry is read for engines 1 to 3 only; a higher engine number counts as one
      // round, which is 72 pictures.
      const int anim = m <= 3 ? ch.anim_engine[m] : 1;
      // Nothing is loaded at this point: the set comes from the vehicles prepared in the control
      // loop above. More pictures than needed are accepted, unlike for the controls.
      expect_set(pg_motory[p][m], en, 72 * std::clamp(anim, 1, 3));
      expect_pal(pp_motory[p][m], en);
    }
    // A chassis set that is still null shows that the loops above prepared no vehicle on it.
    // Engine and control then keep their default values.
    if (pg_npodv[p] == nullptr) {  // a chassis no engine or control fits: on its own
      world::TKQVehicle v;
      v.podvozek = std::uint8_t(p);
      priprav_obrazky_vozidla(&v);
    }
    // A ridden animal needs 6 x 89 = 534 pictures, the same number that comes before the rider's
    // aiming pictures from 535. Type 2 needs 36 and the others 72.
    expect_set(pg_npodv[p], pn, ch.vehicle_type == 3 ? 6 * 89 : ch.vehicle_type == 2 ? 36 : 72);
    expect_set(pg_npodv_stin[p], pn + " shadow", ch.vehicle_type == 3 ? 6 * 89 : ch.vehicle_type == 2 ? 36 : 72);
    expect_pal(pp_npodv[p], pn);
    // Wheel slots count from 1, and no more than eight are read even if the rules give a larger
    // number.
    for (int i = 1; i <= std::min(ch.nwheels, 8); ++i) {
      const int w = ch.wheels[i];
      // The wheel number comes from the rules, so its range is tested first; the second condition
      // would otherwise index the wheel table with it.
      if (!decltype(pg_kola)::in_range(w) || defvehicles.wheels[w].symbol.empty()) continue;
      expect_set(pg_kola[w], wheel_name(w), 36);
      expect_pal(pp_kola[w], wheel_name(w));
    }
    // Each weapon in use is prepared on each chassis, whether or not it has pictures of its own
    // for that chassis. Only those marked modchassis fill a set per pair of weapon and chassis,
    // checked for 72 pictures; the plain sets are checked after this loop.
    for (int z = 1; z <= world::maxweapons; ++z) {
      const world::tdefweapon& d = defvehicles.weapons[z];
      if (d.symbol.empty()) continue;
      world::TKQVehicle v;
      v.podvozek = std::uint8_t(p), v.zbran = std::uint8_t(z);
      priprav_obrazky_zbrane_vozidla(&v);
      if (d.modchassis) {
        expect_set(pg_modzbrane[z][p], modweapon_name(z, p), 72);
        expect_pal(pp_modzbrane[z][p], modweapon_name(z, p));
      }
    }
    // The corpse shares the set of the living animal, which is already loaded by now. The check
    // shows that the corpse loader leaves it in place and complete.
    if (ch.vehicle_type == 3) {
      world::tmrtvola dead;
      dead.podvozek = std::uint8_t(p);
      priprav_obrazky_mrtvoly(dead);
      expect_set(pg_npodv[p], pn + " dead", 6 * 89);
    }
    ++chassis;
  }
  EXPECT_GT(chassis, 10);
  // Every weapon on its own, as a building carries it.
  for (int z = 1; z <= world::maxweapons; ++z) {
    // The set used without a chassis needs 36 pictures, half of what a weapon made for one chassis
    // needs.
    if (defvehicles.weapons[z].symbol.empty()) continue;
    priprav_obrazky_zbrane(z);
    expect_set(pg_zbrane[z], weapon_name(z), 36);
    expect_pal(pp_zbrane[z], weapon_name(z));
  }
}

// Every building kind in every direction: its sets, one picture per phase
// and the one shown when none fits, its animations and effects.
TEST_F(Loaders, EveryBuildingKindLoadsInEveryDirection) {
  const std::vector<world::tdefbuilding>& t = world::defbuildings.buildings;
  int kinds = 0;
  for (std::size_t k = 1; k < t.size(); ++k) {
    const world::tdefbuilding& d = t[k];
    if (d.ident.empty()) continue;
    // Counted before anything is loaded, so a kind that fails to load is still included in the
    // comparison with nbuildings below.
    ++kinds;
    for (int dir = 0; dir <= 5; ++dir) {
      const std::string name = building_name(std::int32_t(k), dir);
      try {
        priprav_obrazky_budovy2(std::int32_t(k), dir);
      } catch (const foundation::Exception& e) {
        ADD_FAILURE() << name << ": " << e.message();
        continue;
      }
      // A building with 3 phases must have exactly 4 pictures, and its shadow the same number, so
      // an extra picture fails just as a missing one does.
      expect_set(pg_budovy_new[std::int32_t(k)][dir], name, d.nphases + 1, true);
      expect_set(pg_budovy_stin_new[std::int32_t(k)][dir], name + " shadow", d.nphases + 1, true);
      expect_pal(pp_budovy_new[std::int32_t(k)][dir], name);
      // Animations are optional: an empty slot is no fault, but one that is filled needs 36
      // pictures.
      for (int a = 1; a <= 3; ++a)
        if (pg_budovy_anim[std::int32_t(k)][dir][a] != nullptr)
          expect_set(pg_budovy_anim[std::int32_t(k)][dir][a], building_anim_name(std::int32_t(k), a, dir), 36);
    }
  }
  EXPECT_EQ(kinds, world::nbuildings);
  // The effects are indexed by their own number and not by building, so they are checked once,
  // after all kinds and directions have been through the loader.
  for (int e = 0; e <= world::kMaxBuildingEfect; ++e)
    if (pg_budovy_efect[e] != nullptr) expect_set(pg_budovy_efect[e], world::defbuildings.efects[e].filename);
}

// Every tree and boulder set: COUNT pictures of ANIM_COUNT frames each.
TEST_F(Loaders, EveryEnvironmentSetLoads) {
  int sets = 0;
  for (int e = 1; e <= world::maxenviroments; ++e) {
    const world::tdefenviroment& d = world::defenviroments.enviroments[e];
    // The range test relies on the order of the envtype values: whatever lies between the single
    // tree and the boulder shadow is loaded here, and the rest is passed over.
    if (d.symbol.empty() || d.envtype < world::envtype_single_tree || d.envtype > world::envtype_boulder_shadow)
      continue;
    world::tprekazka object;
    // The set number is narrowed to a byte, which keeps its value only up to 255.
    object.sada = world::tobstaclefield<std::uint8_t>(std::uint8_t(e));
    priprav_obrazky_prekazky(object);
    // A count of zero stands for one: 4 objects without animation make 4 x 1 = 4 pictures, and 4
    // objects of 8 frames make 32. The shadow set needs only one picture.
    expect_set(pg_prostredi[e], enviroment_name(e), std::max(1, d.count) * std::max(1, d.anim_count), true);
    expect_set(pg_prostredi_stin[e], enviroment_name(e) + " shadow");
    expect_pal(pp_prostredi[e], enviroment_name(e));
    ++sets;
  }
  EXPECT_GT(sets, 5);
}

// Every ground kind has its ground sections, accepted by the ground-section
// loader and large enough for a map of 76 x 72 hexes.
TEST_F(Loaders, EveryGroundKindHasItsSections) {
  // The loader keeps its sections in globals that are opened here and closed after the loop. The
  // grid sizes describe the ground loaded last, so they are read right after each load.
  grsec_init();
  int grounds = 0;
  for (int g = 1; g <= std::min(world::ngrounds, 20); ++g) {
    const std::string name = ground_section_name(g);
    if (name.empty()) continue;
    EXPECT_TRUE(grsec_load("groundbi\\" + name)) << name;
    // One section's width is kept spare, and the rest must span 28 x 76 = 2128.
    EXPECT_GE(grsec_dx * grsec_w - grsec_w, 28 * 76) << name;
    // Drawing starts 96 above the map's origin, so the grid must be at least 18 x 72 + 96 = 1392
    // high.
    EXPECT_GE(grsec_dy * grsec_h - 96, 18 * 72) << name;
    ++grounds;
  }
  EXPECT_GT(grounds, 5);
  grsec_close();
}

}  // namespace
