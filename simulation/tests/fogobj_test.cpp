/*
 * Drives the table of buildings and crates remembered on fogged hexes through its free functions,
 * then reads fogobjs, nfogobj and the any_fog_obj marks on the map to see what they did. The
 * fixture gives each test a 50 by 40 world, and its view counts the drawing registrations still
 * out. The table is global, so the teardown empties it before that count is compared with zero.
 * Some misuse tests make the same call twice, first with assertions on to see it fail, then with
 * them off to see what it leaves behind.
 */
#include "world/u_fogobj.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "testing/recording_view.h"
#include "testing/test_world.h"
#include "world/u_map.h"
#include "world/ucommands.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ushapes.h"

namespace {

using namespace world;
using namespace simulation;
using simulation::tfogobj;

// Switches assertions off for a scope. The destructor sets the flag to true rather than to its
// former value, so an inner guard would turn assertions back on for the rest of an outer one.
struct WithoutAssertions {
  WithoutAssertions() { foundation::assertions_enabled = false; }
  ~WithoutAssertions() { foundation::assertions_enabled = true; }
};

// Takes a plain function pointer, so the lambdas passed in cannot capture; tests hand them data
// through static variables instead.
bool assertion_fails(void (*f)()) {
  try {
    f();
  } catch (const foundation::Exception& e) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It stops before the line number, which may change freely.
    return std::string(e.what()).rfind("Assertion failure (U_fogobj, line ", 0) == 0;
  }
  return false;
}

// A recording view that hands out drawing registrations as distinct
// handles (never looked into) and counts those still out.
class RegistrationView : public zarn_testing::RecordingView {
 public:
  pictures::TRegPic* new_regpic(const std::string& label) override {
    RecordingView::new_regpic(label);
    ++out;
    // The index wraps after 4096 handles, so two live handles stay distinct only while fewer than
    // that are made. A full table of 1000 crates takes two each, 2000 in all. The pointer refers
    // to a single char and must not be dereferenced.
    return reinterpret_cast<pictures::TRegPic*>(&handles_[next_++ % handles_.size()]);
  }
  // The handle is tested before the base call because the base takes it by reference and may
  // change it. A null handle leaves the count alone but is still passed on.
  void FreeRegPic(pictures::TRegPic*& rp) override {
    if (rp != nullptr) --out;
    RecordingView::FreeRegPic(rp);
  }
  std::int32_t out = 0;

 private:
  std::array<char, 4096> handles_{};
  std::size_t next_ = 0;
};

class FogObj : public ::testing::Test {
 protected:
  void SetUp() override { fogobj_server_mode = false; }
  void TearDown() override {
    // Resetting comes first because it frees the registrations of whatever the test left
    // remembered; only then must the count be zero.
    fogobj_reset_all();
    EXPECT_EQ(view_.out, 0) << "every registration made was freed";
    fogobj_server_mode = false;
    for (TKQBuilding* b : buildings_) {
      destroy_shape(b->tvar);
      delete b->budpal;
      delete b->budpalanim[2];
    }
  }

  // A three-hex building of side 2 anchored at (x, y), with two palettes.
  TKQBuilding* building(std::int32_t x, std::int32_t y) {
    TKQBuilding* b = world_.blank<TKQBuilding>();
    b->xs = x;
    b->ys = y;
    b->strana = 2;
    b->health = 600;
    // These points are offsets from the anchor. The remembered shape holds map positions instead:
    // with the anchor at (10, 10), offset (1, 0) becomes (11, 10).
    b->tvar = new thexshape{3, {{0, 0}, {1, 0}, {0, 1}}};
    b->budpal = new world::tpal{};
    (*b->budpal)[7] = 0x1234;
    // Only entry 2 gets a palette, so a test can check that a filled entry is copied and an empty
    // one stays null.
    b->budpalanim[2] = new world::tpal{};
    buildings_.push_back(b);
    return b;
  }
  TKQUnit* crate(std::int32_t x, std::int32_t y, std::uint8_t type = mat_oil) {
    TKQUnit* c = world_.blank<TKQUnit>();
    c->xs = x;
    c->ys = y;
    c->smer = 4;
    c->stav1 = 17;
    c->CrateType = type;
    return c;
  }
  static bool marked(std::int32_t x, std::int32_t y) { return hexes[y][x].any_fog_obj; }
  // Counts over the whole store rather than around one object, so a mark left behind anywhere on
  // the map shows up.
  static std::int32_t marked_hexes() {
    std::int32_t n = 0;
    for (const thex& h : map->hex_store) n += h.any_fog_obj ? 1 : 0;
    return n;
  }
  // Every hex of the map, row by row.
  static std::vector<tshortpoint> all_hexes() {
    std::vector<tshortpoint> r;
    for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
      for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
        r.push_back({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
    return r;
  }

  zarn_testing::TestWorld world_{{.width = 50, .height = 40, .movement = false, .running = false}};
  RegistrationView view_;
  // Their shapes and palettes are the test's to free.
  std::vector<TKQBuilding*> buildings_;
};

TEST_F(FogObj, BuildingLeavingSightIsRememberedAsFrozenCopy) {
  TKQBuilding* b = building(10, 10);
  fogobj_budova_upadla_do_fogu(*b);
  ASSERT_EQ(nfogobj, 1);
  const tfogobj& o = *fogobjs[0];
  EXPECT_EQ(o.typ, fogobj_building);
  EXPECT_EQ(o.x, 10);
  EXPECT_EQ(o.y, 10);
  EXPECT_EQ(o.shape->points, (std::vector<tshortpoint>{{10, 10}, {11, 10}, {10, 11}}));
  EXPECT_TRUE(marked(10, 10) && marked(11, 10) && marked(10, 11));
  EXPECT_EQ(marked_hexes(), 3);

  // An enemy repairing the building meanwhile leaves the copy as it was.
  b->health = 1000;
  (*b->budpal)[7] = 0;
  const TKQBuilding* copy = o.fogobj;
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, b);
  EXPECT_EQ(copy->health, 600);
  // The palette must be a separate allocation; with a shared pointer the write of 0 above would
  // show through the copy.
  ASSERT_NE(copy->budpal, b->budpal);
  EXPECT_EQ((*copy->budpal)[7], 0x1234);
  EXPECT_NE(copy->budpalanim[2], nullptr);
  EXPECT_EQ(copy->budpalanim[1], nullptr);
  // Record and copy point to one shape, so it has one owner to free it, not two.
  EXPECT_EQ(copy->tvar, o.shape);
  EXPECT_EQ(copy->ukol, nullptr);
  EXPECT_EQ(copy->nuvnitr, 0);
  ASSERT_NE(copy->draw_rp, nullptr);
  EXPECT_NE(copy->draw_old_rp, nullptr);
  EXPECT_NE(copy->draw_rp, copy->draw_old_rp);
  EXPECT_EQ(view_.count("new_regpic fogobj - budova"), 2u);
}

TEST_F(FogObj, SeeingAnySingleHexForgetsTheWholeBuilding) {
  TKQBuilding* b = building(10, 10);
  // Each round ends with an empty table, so the same building can be remembered again and
  // forgotten through another of its three hexes.
  for (const tshortpoint seen : {tshortpoint{10, 10}, tshortpoint{11, 10}, tshortpoint{10, 11}}) {
    fogobj_budova_upadla_do_fogu(*b);
    ASSERT_EQ(nfogobj, 1);
    fogobj_hex_je_nove_videt(12, 12);  // a hex next to it changes nothing
    ASSERT_EQ(nfogobj, 1);
    fogobj_hex_je_nove_videt(seen.x, seen.y);
    EXPECT_EQ(nfogobj, 0) << seen.x << "," << seen.y;
    EXPECT_EQ(marked_hexes(), 0);
  }
  fogobj_budova_upadla_do_fogu(*b);
  // The second way to forget a building: by the live building itself instead of by a hex that came
  // into sight.
  fogobj_budova_je_nove_videt(b);
  EXPECT_EQ(nfogobj, 0);
}

TEST_F(FogObj, TableHoldsAThousandObjects) {
  const std::vector<tshortpoint> h = all_hexes();
  // More than 1001 hexes means that index 1001 exists. This test goes up to index 1000, and the
  // full-table test for loading uses 1001 in a world of the same size.
  ASSERT_GT(h.size(), 1001u);
  for (std::size_t i = 0; i < 1000; ++i) fogobj_bedna_upadla_do_fogu(*crate(h[i].x, h[i].y));
  EXPECT_EQ(nfogobj, 1000);
  EXPECT_TRUE(check_integr());
  TKQUnit* extra = crate(h[1000].x, h[1000].y);
  static TKQUnit* s_extra;
  s_extra = extra;
  EXPECT_TRUE(assertion_fails([] { fogobj_bedna_upadla_do_fogu(*s_extra); }));  // "maxfogobj!"
  {
    WithoutAssertions off;
    fogobj_bedna_upadla_do_fogu(*extra);
    // With all 1000 slots taken and assertions off, -1 is the answer for no free slot, so callers
    // have to test for it before indexing.
    EXPECT_EQ(zaloz_novou(), -1);
  }
  EXPECT_EQ(nfogobj, 1000);
  // The refused crate must not mark its hex, or the mark would have no object behind it.
  EXPECT_FALSE(marked(h[1000].x, h[1000].y));
  fogobj_reset_all();
  EXPECT_EQ(nfogobj, 0);
  EXPECT_EQ(marked_hexes(), 0);
}

TEST_F(FogObj, RemovalMovesTheLastObjectIntoTheFreedSlot) {
  for (std::int32_t i = 0; i < 10; ++i) fogobj_bedna_upadla_do_fogu(*crate(5 + i, 8));
  tfogobj* last = fogobjs[9];
  // Slot i holds the crate at x = 5 + i, so slot 3 is the one at (8, 8) and slot 9 the one at (14,
  // 8). Filling the gap from the end keeps the used slots contiguous, but an index held across a
  // removal may then name another object.
  zrus_fogobj(3);
  EXPECT_EQ(nfogobj, 9);
  EXPECT_EQ(fogobjs[3], last);
  EXPECT_EQ(fogobjs[9], nullptr);
  EXPECT_FALSE(marked(8, 8));
  EXPECT_TRUE(marked(14, 8));
  EXPECT_TRUE(check_integr());
}

TEST_F(FogObj, CrateRememberedOverAnOlderObjectReplacesIt) {
  fogobj_budova_upadla_do_fogu(*building(10, 10));
  // The crate covers just one of the building's three hexes, yet the whole building goes: the
  // marks drop from three to one.
  fogobj_bedna_upadla_do_fogu(*crate(11, 10, mat_dodireza));
  ASSERT_EQ(nfogobj, 1);
  EXPECT_EQ(fogobjs[0]->typ, fogobj_crate);
  EXPECT_EQ(marked_hexes(), 1);
  EXPECT_TRUE(fogobj_je_videt_na_hexu_bedna(11, 10));
  EXPECT_FALSE(fogobj_je_videt_na_hexu_bedna(10, 10));
  EXPECT_TRUE(kolize_jednoho_hexu_s_jednim_fogobj(0, 11, 10));

  // A building remembered over the crate replaces it in turn.
  fogobj_budova_upadla_do_fogu(*building(11, 9));
  // Anchored at (11, 9), the building reaches (11, 10) with its third hex, which is where the
  // crate lay.
  ASSERT_EQ(nfogobj, 1);
  EXPECT_EQ(fogobjs[0]->typ, fogobj_building);
  EXPECT_FALSE(fogobj_je_videt_na_hexu_bedna(11, 10));
}

TEST_F(FogObj, DrawingARememberedCrateLendsItsRegistrations) {
  fogobj_bedna_upadla_do_fogu(*crate(7, 7, mat_dodireza));
  const tfogobj& o = *fogobjs[0];
  EXPECT_EQ(view_.count("new_regpic fogobj - bedna"), 2u);
  ASSERT_NE(o.fb_draw_rp, nullptr);
  TKQUnit* u = fogobj_get_bedna(0);
  // The answer is the shared fogbedna, not a unit made for this call, so work on one crate should
  // be finished before the next is fetched.
  ASSERT_EQ(u, &fogbedna);
  EXPECT_EQ(u->xs, 7);
  EXPECT_EQ(u->ys, 7);
  EXPECT_EQ(u->smer, 4);
  EXPECT_EQ(u->stav1, 17);
  EXPECT_EQ(u->stav2, -1);
  EXPECT_EQ(u->CrateType, mat_dodireza);
  EXPECT_EQ(u->draw_rp, o.fb_draw_rp);
  pictures::TRegPic* redrawn = view_.new_regpic("fogobj - bedna");
  std::swap(u->draw_old_rp, redrawn);
  // Stores the swapped handle back in the record. Without this the record would keep the old
  // handle, which is freed next, and the new one would never be released.
  fogobj_set_bedna(0);
  EXPECT_EQ(o.fb_draw_old_rp, u->draw_old_rp);
  view_.FreeRegPic(redrawn);  // the drawing owns what it swapped out
  // The record still owns both handles and frees them on reset, so the shared unit must not go on
  // holding them.
  u->draw_rp = u->draw_old_rp = nullptr;
}

TEST_F(FogObj, InconsistentCallsFailTheCheckAndAnswerSafely) {
  fogobj_budova_upadla_do_fogu(*building(10, 10));
  struct Case {
    const char* what;
    void (*call)();
  };
  // The cases rely on the table holding one building in slot 0 and nothing else: slots 5 and 7 are
  // empty, and type 9 is neither a building nor a crate.
  const Case cases[] = {
      {"crate query off the map", [] { fogobj_je_videt_na_hexu_bedna(-1, 3); }},
      {"nil building seen", [] { fogobj_budova_je_nove_videt(nullptr); }},
      {"crate drawing of a building", [] { fogobj_get_bedna(0); }},
      {"crate drawing of an empty slot", [] { fogobj_set_bedna(5); }},
      {"freeing an invalid entry", [] { zrus_pozici(7); }},
      {"unknown saved type", [] {
         tfogobj t;
         t.typ = 9;
         fogobj_load_store(t);
       }},
  };
  for (const Case& c : cases) EXPECT_TRUE(assertion_fails(c.call)) << c.what;
  // Lasts to the end of the test, so the queries below also run without assertions and must answer
  // null or false for a wrong type, an index out of range, an empty slot and a hex outside the
  // shape.
  WithoutAssertions off;
  for (const Case& c : cases) c.call();
  EXPECT_EQ(nfogobj, 1);
  EXPECT_EQ(fogobj_get_bedna(0), nullptr);
  EXPECT_FALSE(kolize_jednoho_hexu_s_jednim_fogobj(1000, 10, 10));
  EXPECT_FALSE(kolize_jednoho_hexu_s_jednim_fogobj(-1, 10, 10));
  EXPECT_FALSE(kolize_jednoho_hexu_s_jednim_fogobj(1, 10, 10));
  EXPECT_FALSE(kolize_jednoho_hexu_s_jednim_fogobj(0, 999, 10));
}

TEST_F(FogObj, LoadedObjectsAreRecreatedAndMarked) {
  tfogobj t;
  t.typ = fogobj_building;
  t.x = 20;
  t.y = 20;
  t.fogobj = new TKQBuilding;
  // A loaded shape is already in map positions, unlike that of a live building, so the marks are
  // expected at exactly these points.
  t.fogobj->tvar = new thexshape{2, {{20, 20}, {21, 20}}};
  fogobj_load_store(t);
  // Loading takes the building over and clears the caller's pointer, so the caller must neither
  // use nor delete it afterwards.
  EXPECT_EQ(t.fogobj, nullptr);
  tfogobj c;
  c.typ = fogobj_crate;
  c.x = 5;
  c.y = 6;
  c.smer = 2;
  c.stav1 = 3;
  c.Cratetype = 1;
  fogobj_load_store(c);
  ASSERT_EQ(nfogobj, 2);
  EXPECT_TRUE(marked(20, 20) && marked(21, 20) && marked(5, 6));
  EXPECT_NE(fogobjs[0]->fogobj->draw_rp, nullptr);
  EXPECT_EQ(fogobjs[1]->Cratetype, 1);
  EXPECT_TRUE(fogobj_je_videt_na_hexu_bedna(5, 6));

  // A second object on a marked hex fails the check; the table stays whole
  // and seeing the hex forgets both crates.
  static tfogobj s_dup;
  s_dup = c;
  EXPECT_TRUE(assertion_fails([] { fogobj_load_store(s_dup); }));
  EXPECT_TRUE(check_integr());
  fogobj_hex_je_nove_videt(5, 6);
  EXPECT_EQ(nfogobj, 1);
  fogobj_hex_je_nove_videt(21, 20);
  EXPECT_EQ(nfogobj, 0);
  EXPECT_EQ(marked_hexes(), 0);
}

TEST_F(FogObj, FullTableDropsALoadedBuildingWithoutLeaking) {
  WithoutAssertions off;
  const std::vector<tshortpoint> h = all_hexes();
  for (std::size_t i = 0; i < 1000; ++i) fogobj_bedna_upadla_do_fogu(*crate(h[i].x, h[i].y));
  tfogobj t;
  t.typ = fogobj_building;
  t.fogobj = new TKQBuilding;
  t.fogobj->tvar = new thexshape{1, {{h[1001].x, h[1001].y}}};
  t.fogobj->budpal = new world::tpal{};
  fogobj_load_store(t);
  // Ownership passes even when no slot is free: the pointer is cleared though nothing was stored.
  // The palette set above gives the dropped building more than its shape to release.
  EXPECT_EQ(t.fogobj, nullptr);
  EXPECT_EQ(nfogobj, 1000);
}

TEST_F(FogObj, ResetForgetsACountThatNoRecordBacks) {
  fogobj_bedna_upadla_do_fogu(*crate(3, 3));
  nfogobj = 4;  // entries 1..3 were never made
  // The count now exceeds the filled slots, so the reset has to step over null entries instead of
  // dereferencing them.
  fogobj_reset_all();
  EXPECT_EQ(nfogobj, 0);
  EXPECT_EQ(fogobjs[0], nullptr);
  EXPECT_EQ(marked_hexes(), 0);
}

TEST_F(FogObj, ServerModeCopiesNoPalettesAndSkipsChecks) {
  fogobj_server_mode = true;
  fogobj_budova_upadla_do_fogu(*building(10, 10));
  ASSERT_EQ(nfogobj, 1);
  EXPECT_EQ(fogobjs[0]->fogobj->budpal, nullptr);
  // Slot 5 is empty and the next query is off the map. Calls of both kinds throw outside server
  // mode; here an exception would escape and fail the test.
  zrus_pozici(5);
  fogobj_je_videt_na_hexu_bedna(-3, -3);
  EXPECT_EQ(nfogobj, 1);
}

TEST_F(FogObj, DrawingAndGroundPatchesAreTold) {
  fogobj_bedna_upadla_do_fogu(*crate(4, 4));
  // Drops the calls recorded while the crate was remembered, so the list below starts with the
  // first fog change. The count of registrations still out is kept apart and is not affected.
  view_.clear();
  fogobj_hex_upadl_do_fogu(4, 5);
  fogobj_hex_je_nove_videt(4, 4);
  fogobj_hex_je_nove_videt(-1, -1);  // off the map: nothing
  fogobj_reset_all();
  // The two frees belong to the crate forgotten at (4, 4), after the ground patches were told. By
  // the time of the reset the table is empty, so it adds only its own call.
  EXPECT_EQ(view_.calls, (std::vector<std::string>{"fleky_hex_upadl_do_fogu 4 5", "fleky_hex_je_nove_videt 4 4",
                                                   "FreeRegPic", "FreeRegPic", "fleky_reset_fog"}));
}

TEST_F(FogObj, CommandModuleSeesTheRememberedObjects) {
  init_attitudes();
  TKQBuilding* b = building(10, 10);
  fogobj_budova_upadla_do_fogu(*b);
  std::int32_t x = 11, y = 10;
  EXPECT_TRUE(ExistEnemyFogObjectAtPos(x, y, 1, 1));
  // The position is passed by reference and moved to the anchor: asking at (11, 10) gives back
  // (10, 10). Both variables are therefore set again before the next query.
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 10);
  x = 12;
  y = 10;
  EXPECT_FALSE(ExistEnemyFogObjectAtPos(x, y, 1, 1));
  fogobj_budova_je_nove_videt(b);
  EXPECT_EQ(nfogobj, 0);
}

}  // namespace
