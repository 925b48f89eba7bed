// Loading of the game's sprite sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "foundation/exception.h"
#include "foundation/pdebug.h"
#include "foundation/ucolutils.h"
#include "pictures/ucolors.h"
#include "pictures/tests/ugr_fixture.h"
#include "world/ucargo.h"
#include "world/ucorpses.h"
#include "world/udatstr_units.h"
#include "world/uenv.h"

namespace {

using namespace pictures;
using ugr_testing::Bytes;
using ugr_testing::gm_of;
using ugr_testing::UgrTest;

// Loaded sets have two ways to be absent: the cell may be null, or hold a set whose ready flag is
// false. Both count as not ready here, so tests that care about the difference check the pointer
// themselves.
bool ready(const TPicSet* s) { return s != nullptr && s->ready; }

// Nation is fixed at 1 because the rules in the fixture give class symbols for that nation only.
// Sex 1 picks the "u-m-" symbols and 2 the "u-f-" ones. The values are narrowed to 16 and 8 bits,
// so they must stay small.
void person(world::TKQHuman& h, std::int32_t number, std::int32_t cls, std::int32_t sex, std::int32_t head = 1) {
  h.cislo = std::int16_t(number);
  h.narod = 1;
  h.povolani = std::uint8_t(cls);
  h.pohlavi = std::uint8_t(sex);
  h.chlavy = std::uint8_t(head);
}

TEST_F(UgrTest, InitGrFillsEveryFixedTableAndCloseGrFreesIt) {
  put_all();
  // Baseline taken before init_gr, so that the count after close_gr can show that each set created
  // in between was released.
  const std::size_t live_before = u_pic2_live_sets();
  // Cleared first, so the 10 expected below can only come from init_gr counting the artefact sets.
  world::MaxArtifacts = 0;
  init_gr();

  // The list copies the pointers, not the addresses of the cells, so it has to be built after
  // init_gr has filled the tables.
  std::vector<std::pair<const char*, const TPicSet*>> cells = {
      {"dummy people", pg_dummy_people}, {"dummy chars", pg_dummy_chars}, {"wave of a person", pg_vlnka_cloveka},
      {"b-dummy", pg_bud}, {"b-enter", pg_enter_bud}, {"flag", pg_bud_flag}, {"flag pole", pg_bud_flag_tyc},
      {"masha", pg_vlajka_masha}, {"fire", pg_ohen}, {"texts", pg_textiky}, {"vlajka", pg_vlajka},
      {"dlaser", pg_dlaser}, {"warp", pg_warp[0]}, {"bazooka", pg_bazuka}, {"mortar", pg_projektil_mortar},
      {"balista", pg_projektil_balista}, {"veverovka r", pg_veverovka_r}, {"veverovka u", pg_veverovka_u},
      {"wu rocket", pg_projektil_wurocket}, {"wr rocket", pg_projektil_wrrocket},
      {"wa rocket", pg_projektil_warocket}, {"srock start", pg_srock_start}, {"srock end", pg_srock_end},
      {"bazooka end", pg_bazuka_end}, {"clouds", pg_oblacky}, {"flamer", pg_plamenomet},
      {"frames", pg_sel_set_ram}, {"cargo", pg_sel_box}, {"partner", pg_partner}, {"talk", pg_talking},
      {"logo vev", pg_symbol_vever}, {"logo power 3", pg_symbol_power[3]}, {"logo area 4", pg_symbol_area[4]},
      {"logo vevdetect", pg_symbol_vevdetect}, {"muzzle fire", pg_vystrely[1]}, {"explosion", pg_explosions[1]},
      {"grass", pg_grass[1][1][0]}, {"trampled grass", pg_grass[1][2][0]}};
  for (int i = 1; i <= 3; ++i) {
    cells.push_back({"hex click", pg_animsel[i]});
    cells.push_back({"selection", pg_sel_set[i]});
    cells.push_back({"box", pg_bed[i]});
    cells.push_back({"smoke", pg_kour[i]});
    cells.push_back({"projectile", pg_projektil[i]});
  }
  for (int i = 1; i <= 4; ++i) {
    cells.push_back({"blood", pg_krev[i]});
    cells.push_back({"crater", pg_ground_craters[i]});
    cells.push_back({"carrier", pg_bedny[3][2][i]});
    cells.push_back({"carrier shadow", pg_bedny_stin[0][1][i]});
  }
  for (int k = 0; k <= 7; ++k) cells.push_back({"wave", pg_vlnky[k]});
  for (int k = 0; k <= 29; ++k) cells.push_back({"vev explosion", pg_vevexp[k]});
  for (int n = 1; n <= 10; ++n) cells.push_back({"artefact", pg_artefact[n]});
  // Cursor numbers have gaps, so the loop goes through the name table and not through a number
  // range.
  for (const TCursorName& c : cursor_names) cells.push_back({c.name, pg_kurzory[c.n]});
  // EXPECT keeps going after a failure, and the label names each table that was not filled.
  for (const auto& [what, set] : cells) EXPECT_TRUE(ready(set)) << what;

  // Numbers without a cursor keep a null cell, unlike a named cursor whose file is absent, which
  // gets a set that is not ready.
  EXPECT_EQ(pg_kurzory[13], nullptr);
  EXPECT_EQ(pg_kurzory[100], nullptr);
  for (int slot = 0; slot <= 4; ++slot) EXPECT_NE(pp_kurzory[85][slot], nullptr) << slot;
  EXPECT_EQ(pp_kurzory[13][1], nullptr);
  EXPECT_EQ(nlapser_gma, 8);
  EXPECT_EQ(nvevcont_gma, 8);
  EXPECT_EQ(world::MaxArtifacts, 10);
  EXPECT_EQ(pp_vevexp, nullptr);
  // Fatal on null, because the next lines dereference the layer.
  ASSERT_NE(tmp_veh_layer, nullptr);
  EXPECT_EQ(tmp_veh_layer->dx, 200);
  EXPECT_EQ(tmp_veh_layer->dy, 150);
  EXPECT_NE(tmp_veh_layer->zpitch, 0);  // z-buffered
  // Dummy characters: four palettes told apart by entry 3.
  const std::int32_t marks[4] = {0xD0D0D0, 0xFFD0D0, 0xD0FFFF, 0xD0D0FF};
  for (int i = 0; i <= 3; ++i) {
    ASSERT_NE(pp_dummy_chars[i], nullptr);
    EXPECT_EQ((*pp_dummy_chars[i])[3], foundation::color_to_hicolor(marks[i])) << i;
  }
  // Battle-flag banners: ramp 1 in the colour of each side, side 3 as loaded.
  for (int s = 0; s <= 8; ++s) {
    // The expected palette is rebuilt from the grey one that put_all wrote, so only the repainting
    // can make a difference.
    tpal ref = ugr_testing::grey_palette();
    // Side 0 is expected in the colour of side 3. With the fixture's formula, side 1 gives
    // 0x102050, while sides 0 and 3 both give 0x302070.
    paint_ramp(&ref, 1, world::defsides.sides[s == 0 ? 3 : s].color);
    ASSERT_NE(pp_vlajka_masha[s], nullptr);
    // Compares entries 1 to 24, since the end of the range is exclusive. Entry 0 and those from 25
    // up are not looked at.
    EXPECT_TRUE(std::equal(ref.begin() + 1, ref.begin() + 25, pp_vlajka_masha[s]->begin() + 1)) << s;
  }
  // Registered at start: boxes, artefacts, crate carriers and grass.
  EXPECT_EQ(registered(), 3u + 10u + 28u + 2u);

  // The fixture's destructor calls close_gr again after this, so a second call on emptied tables
  // has to be harmless.
  close_gr();
  EXPECT_EQ(u_pic2_live_sets(), live_before);
  EXPECT_EQ(registered(), 0u);
  EXPECT_EQ(pg_kurzory[1], nullptr);
  EXPECT_EQ(pp_kurzory[1][2], nullptr);
  EXPECT_EQ(pg_bedny[3][2][4], nullptr);
  EXPECT_EQ(pp_grass[1][1][0][4][4], nullptr);
  EXPECT_EQ(tmp_veh_layer, nullptr);
}

TEST_F(UgrTest, SeriesEndAtTheFirstMissingSet) {
  for (int k = 0; k <= 2; ++k) put("efects\\lapser\\time_lapser_" + std::to_string(k) + ".gma", gm_of(1));
  // File 4 lies beyond the gap at 3. The count must be 3, not 4 or 5, and cells 3 to 7 stay null.
  put("efects\\lapser\\time_lapser_4.gma", gm_of(1));
  init_gr();
  EXPECT_EQ(nlapser_gma, 3);
  for (int k = 0; k <= 2; ++k) EXPECT_TRUE(ready(pg_lapser[k]));
  for (int k = 3; k <= 7; ++k) EXPECT_EQ(pg_lapser[k], nullptr) << k;
  // No file of this series exists, so the search stops at number 0.
  EXPECT_EQ(nvevcont_gma, 0);
  // Missing fixed sets are there, not ready, without palettes.
  ASSERT_NE(pg_kurzory[1], nullptr);
  EXPECT_FALSE(pg_kurzory[1]->ready);
  EXPECT_EQ(pp_kurzory[1][0], nullptr);
  EXPECT_EQ(pp_kurzory[1][1], nullptr);
  EXPECT_EQ(registered(), 0u);
}

// Baselines are taken after init_gr, because the boxes, artefacts, carriers and grass are
// registered by then and only the growth matters.
TEST_F(UgrTest, FirstPersonOfAKindLoadsAndRegistersOnce) {
  put_all();
  init_gr();
  const std::size_t regs = registered();
  const std::size_t live = u_pic2_live_sets();
  world::TKQHuman a;
  person(a, 1, 1, 1, 3);
  priprav_obrazky_cloveka(&a);
  EXPECT_TRUE(ready(pg_lidi[1][1][1]));
  EXPECT_TRUE(ready(pg_lidi_stin[1][1][1]));
  EXPECT_TRUE(ready(pg_smrti[1][1][1]));
  EXPECT_TRUE(ready(pg_smrti_stin[1][1][1]));
  EXPECT_TRUE(ready(pg_hlavy[1][3]));
  EXPECT_EQ(pg_lidi[1][1][1]->Fname, "people\\u-m-sol.gmz");
  EXPECT_EQ(pg_hlavy[1][3]->Fname, "people\\m-3head.gmz");
  // Five new sets: body, body shadow, fall, fall shadow and head. The two shadows add sets but no
  // register entries.
  EXPECT_EQ(u_pic2_live_sets(), live + 5);
  // Body and fall palettes are registered as people; the head is not.
  ASSERT_EQ(registered(), regs + 2);
  // Entries are appended in load order, so the old size is the position of the body and the next
  // one that of the fall.
  const tpalreg& body = *(*palregs)[regs];
  EXPECT_EQ(body.typ, 6);
  EXPECT_EQ(body.subtyp, 1);
  EXPECT_EQ(body.ident, "u-m-sol");
  // The index is class * 2 + sex, here 3, and 4 for the woman below. Class 2 would give 5 and 6,
  // so kinds do not collide while sex is 1 or 2.
  EXPECT_EQ(body.index, 1 * 2 + 1);
  EXPECT_EQ((*palregs)[regs + 1]->ident, "u-m-sol-fal");

  // A different unit number but the same nation, class, sex and head, so neither count may move.
  world::TKQHuman b;
  person(b, 2, 1, 1, 3);
  priprav_obrazky_cloveka(&b);
  EXPECT_EQ(registered(), regs + 2);
  EXPECT_EQ(u_pic2_live_sets(), live + 5);

  // The woman of the class is another kind, with another head.
  world::TKQHuman c;
  person(c, 3, 1, 2, 3);
  priprav_obrazky_cloveka(&c);
  EXPECT_EQ(registered(), regs + 4);
  EXPECT_EQ((*palregs)[regs + 2]->index, 1 * 2 + 2);
  // Heads are kept by sex first, so head 3 of a woman has its own cell beside head 3 of a man.
  EXPECT_TRUE(ready(pg_hlavy[2][3]));
}

TEST_F(UgrTest, MissingFileLeavesTheSetNotReadyAndIsNotRetried) {
  init_gr();
  world::TKQHuman a;
  person(a, 1, 1, 1);
  priprav_obrazky_cloveka(&a);
  // The set that is not ready stays in its cell. It marks the load as tried, which is why the next
  // person of this kind does not read the disk again.
  ASSERT_NE(pg_lidi[1][1][1], nullptr);
  EXPECT_FALSE(pg_lidi[1][1][1]->ready);
  EXPECT_EQ(pp_lidi[1][1][1], nullptr);
  EXPECT_EQ(pg_lidi_stin[1][1][1], nullptr);  // the shadow follows a set loaded now only
  EXPECT_EQ(registered(), 0u);

  // The files appear only after the failed attempt, so a retry would succeed and be noticed.
  put("people\\u-m-sol.gmz", gm_of(6));
  put("people\\u-m-sol.p16", p16_write(ugr_testing::grey_palette()));
  world::TKQHuman b;
  person(b, 2, 1, 1);
  priprav_obrazky_cloveka(&b);
  EXPECT_FALSE(pg_lidi[1][1][1]->ready);
  EXPECT_EQ(registered(), 0u);

  // Closing empties the cells, and only then can the same person trigger a new read.
  close_gr();
  init_gr();
  priprav_obrazky_cloveka(&b);
  EXPECT_TRUE(ready(pg_lidi[1][1][1]));
  // One entry, for the body alone: no files were written for the fall or the head.
  EXPECT_EQ(registered(), 1u);
}

TEST_F(UgrTest, PeopleSetsHoldSixFramesPerAnimation) {
  struct Case {
    int cls;
    int frames;
    bool ok;
  };
  // Two animations of six frames need exactly 12, so 13 and 11 both throw. Class 20 also has two
  // animations, yet its 5 frames are accepted, so the frame check does not apply to it. A count of
  // -1 stands for no file at all.
  const Case cases[] = {{3, 12, true}, {3, 13, false}, {3, 11, false}, {20, 5, true}, {3, -1, true}};
  world::defhumans.classes[20].symbols[1][1] = "u-m-ape";
  world::defhumans.classes[20].anim_count = 2;
  for (const Case& c : cases) {
    const std::string sym = world::defhumans.classes[c.cls].symbols[1][1];
    // The earlier cases left a file of this name behind, so it has to be deleted for the last case
    // to find none.
    if (c.frames < 0)
      std::filesystem::remove(dir_.path() / "people" / (sym + ".gmz"));  // missing: not ready, no error
    else
      put("people\\" + sym + ".gmz", gm_of(c.frames));
    put("people\\" + sym + ".p16", p16_write(ugr_testing::grey_palette()));
    // Each case opens and closes the tables, because a cell filled by the case before would keep
    // the new file from being read.
    init_gr();
    world::TKQHuman h;
  person(h, 7, c.cls, 1);
    if (c.ok) {
      EXPECT_NO_THROW(priprav_obrazky_cloveka(&h)) << c.frames;
    } else {
      // Caught by hand and not with EXPECT_THROW, so that the text can be compared. It carries the
      // unit number 7, the actual count and the expected product. ADD_FAILURE runs only if the
      // call returns normally.
      try {
        priprav_obrazky_cloveka(&h);
        ADD_FAILURE() << c.frames;
      } catch (const foundation::Exception& e) {
        EXPECT_EQ(e.message(), "unit:7 narod:1povolani:3pohlaqv:1 u-m-mech.count=" + std::to_string(c.frames) +
                                   " != 6*2(12)");
      }
    }
    close_gr();
  }
}

TEST_F(UgrTest, DamagedFileGivesALogLineNamingIt) {
  // The logging switches are global and are set before PDebugInit. They are cleared again below,
  // as they would otherwise carry over into later tests.
  foundation::UseLogsInFinal = true;
  foundation::ForceFlush = true;
  foundation::PDebugInit({});
  Bytes bad = gm_of(6);
  // Losing one byte at the end cuts the last of the six frames short, hence "frame 6" in the
  // message, counted from 1.
  bad.resize(bad.size() - 1);
  put("people\\u-m-sol.gmz", bad);
  init_gr();
  world::TKQHuman h;
  person(h, 1, 1, 1);
  priprav_obrazky_cloveka(&h);
  // Damage is logged and leaves the set not ready, whereas a wrong frame count throws.
  EXPECT_FALSE(pg_lidi[1][1][1]->ready);
  // Logging is shut down before the log file is read back.
  foundation::PDebugDone();
  foundation::UseLogsInFinal = false;
  foundation::ForceFlush = false;
  // The log name contains the computer name, so the path has to be built at run time.
  const std::string log = zarn_testing::read_file(dir_.path() / "debug" /
                                                  ("LOG_" + foundation::ComputerName() + "_grerror.txt"));
  EXPECT_NE(log.find("\"people\\u-m-sol.gmz\" is damaged: frame 6"), std::string::npos) << log;
}

TEST_F(UgrTest, VehiclesLoadTheirPartsOnce) {
  put_all();
  init_gr();
  const std::size_t regs = registered();
  world::TKQVehicle v;
  v.podvozek = 0;
  v.motor = 1;
  v.controler = 1;
  v.zbran = 8;
  v.typ_vozidla = world::typvozidla_kombinovane;
  priprav_obrazky_vozidla(&v);
  EXPECT_EQ(v.podvozek, 1);  // chassis 0 is drawn as chassis 1
  EXPECT_TRUE(ready(pg_npodv[1]));
  EXPECT_TRUE(ready(pg_npodv_stin[1]));
  // Wheel 2 comes from the chassis: its only wheel slot in the rules refers to wheel type 2.
  EXPECT_TRUE(ready(pg_kola[2]));
  EXPECT_TRUE(ready(pg_motory[1][1]));
  EXPECT_TRUE(ready(pg_rizeni[1][1]));
  EXPECT_TRUE(ready(pg_zbrane[8]));
  EXPECT_TRUE(ready(pg_zbrane[15]));  // base weapon 8 brings weapon 15
  EXPECT_EQ(pg_npodv[1]->Fname, "vehicles\\p-u-light.gmz");
  // Engines and controls join the chassis symbol with their own, so their cells are indexed by
  // chassis and then by part.
  EXPECT_EQ(pg_motory[1][1]->Fname, "vehicles\\e-u-light-petrol.gmz");
  EXPECT_EQ(pg_rizeni[1][1]->Fname, "vehicles\\c-u-light-manual.gmz");
  ASSERT_EQ(registered(), regs + 6);  // chassis, wheel, engine, control, two weapons
  struct Reg {
    std::int32_t subtyp, index;
    const char* ident;
  };
  // Listed in the order of registration. Names such as "E(Light)" appear without their wrapper,
  // while the wheel, which has no name in the rules, is identified by its symbol.
  const Reg want[] = {{1, 1, "Light"}, {2, 3, "w-wheel"}, {1, 2, "Petrol"}, {1, 2, "Manual"}, {8, 2, "Gun"},
                      {15, 2, "Gun top"}};
  for (std::size_t i = 0; i < std::size(want); ++i) {
    const tpalreg& r = *(*palregs)[regs + i];
    EXPECT_EQ(r.typ, 7) << i;
    EXPECT_EQ(r.subtyp, want[i].subtyp) << i;
    EXPECT_EQ(r.index, want[i].index) << i;
    EXPECT_EQ(r.ident, want[i].ident) << i;
  }
  // Asks for chassis 1 directly, where the first vehicle got there from 0. All its parts are
  // loaded, so nothing is registered again.
  world::TKQVehicle w;
  w.podvozek = 1;
  w.motor = 1;
  w.controler = 1;
  w.zbran = 8;
  priprav_obrazky_vozidla(&w);
  EXPECT_EQ(registered(), regs + 6);

  // An engine above 3 has its cell.
  world::defvehicles.engines[5].symbol = "vev";
  // Written separately, because engine 5 got its symbol only after put_all had run. There is no
  // palette beside it, and the set still becomes ready.
  put("vehicles\\e-u-light-vev.gmz", gm_of(1));
  w.motor = 5;
  priprav_obrazky_vozidla(&w);
  EXPECT_TRUE(ready(pg_motory[1][5]));
}

TEST_F(UgrTest, BuildingsComposeTheirNamesByNationAndDirection) {
  put_all();
  init_gr();
  world::TKQBuilding b;
  b.druh = 5;
  b.smer = 2;
  priprav_obrazky_budovy(&b);
  ASSERT_TRUE(ready(pg_budovy_new[5][2]));
  // Nation 1 selects the folder "Us", the ident gives the subfolder and the base name, and
  // direction 2 is appended as "_2".
  EXPECT_EQ(pg_budovy_new[5][2]->Fname, "buildings\\Us\\b-depot\\b-depot_2.gmz");
  EXPECT_TRUE(ready(pg_budovy_stin_new[5][2]));
  ASSERT_GE(registered(), 1u);
  EXPECT_EQ(palregs->back()->typ, 8);
  EXPECT_EQ(palregs->back()->subtyp, 5);
  EXPECT_EQ(palregs->back()->ident, "depot");

  // A single-direction kind reads one base name for every direction.
  for (int dir : {0, 3}) {
    b.druh = 6;
    b.smer = std::uint8_t(dir);
    priprav_obrazky_budovy(&b);
    ASSERT_TRUE(ready(pg_budovy_new[6][dir])) << dir;
    EXPECT_EQ(pg_budovy_new[6][dir]->Fname, "buildings\\Us\\b-tower\\b-tower.gmz");
  }

  // Missing files and an unknown nation are consistency failures.
  world::defbuildings.buildings[7].ident = "none";
  // A valid nation lets the name be composed, so the absent file is what fails. Kind 7 was defined
  // after put_all, so nothing was written for it.
  world::defbuildings.buildings[7].nation = 1;
  try {
    priprav_obrazky_budovy2(7, 0);
    ADD_FAILURE();
  } catch (const foundation::Exception& e) {
    // rfind with position 0 returns 0 only when the message starts with this text, so whatever
    // follows it is left open.
    EXPECT_EQ(e.message().rfind("buildings\\Us\\b-none\\b-none_0.gmz does not exist", 0), 0u) << e.message();
  }
  // The same kind and direction again, now without a usable nation. The call must reach the nation
  // check even though the one before threw.
  world::defbuildings.buildings[7].nation = 0;
  try {
    priprav_obrazky_budovy2(7, 0);
    ADD_FAILURE();
  } catch (const foundation::Exception& e) {
    EXPECT_EQ(e.message().rfind("neznama narodnost budovy pri priprave obrazku pro budovu <none - 7 - 0>", 0), 0u)
        << e.message();
  }
}

TEST_F(UgrTest, TreesAndCorpses) {
  put_all();
  init_gr();
  const std::size_t regs = registered();
  world::tprekazka tree;
  tree.sada = world::tobstaclefield<std::uint8_t>(4);
  priprav_obrazky_prekazky(tree);
  ASSERT_TRUE(ready(pg_prostredi[4]));
  // The file name joins the common environment symbol "env" with the tree's own "oak".
  EXPECT_EQ(pg_prostredi[4]->Fname, "enviroment\\env-oak.gmz");
  EXPECT_TRUE(ready(pg_prostredi_stin[4]));
  // Only the tree itself adds an entry; its shadow does not.
  ASSERT_EQ(registered(), regs + 1);
  EXPECT_EQ(palregs->back()->typ, 4);
  EXPECT_EQ(palregs->back()->ident, "STree: Oak");
  EXPECT_EQ(palregs->back()->index, 4);

  world::tmrtvola wreck;
  // With a chassis set, the remains are drawn as a vehicle, so the chassis set is loaded.
  wreck.podvozek = 1;
  priprav_obrazky_mrtvoly(wreck);
  EXPECT_TRUE(ready(pg_npodv[1]));
  world::tmrtvola body;
  body.narod = 1;
  body.povolani = 1;
  body.pohlavi = 2;
  priprav_obrazky_mrtvoly(body);
  EXPECT_TRUE(ready(pg_smrti[1][1][2]));
  // A dead person needs only the fall sets, so the standing body must not be loaded.
  EXPECT_EQ(pg_lidi[1][1][2], nullptr);
}

TEST_F(UgrTest, FileListNamesEachFileOnce) {
  // The list follows from the rules alone, so neither init_gr nor any files on disk are needed.
  const std::vector<TSpriteFile> files = ugr_file_names();
  std::set<std::string> seen;
  // The extension is part of the key, since a sprite, its shadow and its palette may share a base
  // name. The second member of the insert result is false for a duplicate.
  for (const TSpriteFile& f : files) EXPECT_TRUE(seen.insert(f.name + f.ext).second) << f.name << f.ext;
  for (const char* want : {"cursors\\Clock.gmx", "people\\u-m-sol.gmz", "people\\u-m-sol-fal.gms",
                           "people\\w-9head.p16", "vehicles\\p-u-light.gms", "vehicles\\w-wheel.gmz",
                           "buildings\\Us\\b-depot\\b-depot_5.gmz", "buildings\\Us\\b-tower\\b-tower.gms",
                           "enviroment\\env-oak.gmz", "grass\\meadow1t.p16", "efects\\explosions\\exp1.gma",
                           "efects\\fires\\fire1.gma", "efects\\vev\\vev_new_07.gma", "misc\\loga\\logo_power_2.gma",
                           "efects\\warp\\warp2.gmt", "people\\u-f-eng-box4.gms"})
    EXPECT_TRUE(seen.count(want)) << want;
  EXPECT_TRUE(seen.count("people\\u-m-sol.fst"));
  // Frame tables must be exactly the optional entries, because put_all relies on that flag to skip
  // them.
  for (const TSpriteFile& f : files) EXPECT_EQ(f.optional, f.ext == ".fst") << f.name;
}

}  // namespace
