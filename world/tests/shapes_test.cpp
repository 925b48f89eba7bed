// Hex shapes, environment objects, corpses and battle flags.
#include "world/ushapes.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "testing/recording_view.h"
#include "testing/test_world.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/ubflags.h"
#include "world/uchecks.h"
#include "world/ucorpses.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/uenv.h"
#include "world/ugameinit_env.h"
#include "world/hexgeom_costs.h"
#include "world/umikrodata.h"

namespace {

using namespace world;

using Points = std::vector<tshortpoint>;

// A view that hands out drawing registrations it can name again: each
// stands for its label.
class RegPicView : public zarn_testing::RecordingView {
 public:
  // The handle returned is the address of the stored label and no real drawing object, so it may
  // only be compared or given to Label. The base class is still called so that the request is
  // recorded.
  pictures::TRegPic* new_regpic(const std::string& label) override {
    RecordingView::new_regpic(label);
    labels_.push_back(label);
    return reinterpret_cast<pictures::TRegPic*>(&labels_.back());
  }
  // The label of a registration this view made.
  static const std::string& Label(const pictures::TRegPic* rp) { return *reinterpret_cast<const std::string*>(rp); }

 private:
  // A deque keeps its elements in place when one is added at the end. A vector would move them as
  // it grows, and the handles given out earlier would point at freed memory.
  std::deque<std::string> labels_;
};

// The braces are evaluated from left to right, so the size is read before the points are moved
// away.
thexshape shape_of(Points pts) { return thexshape{std::int32_t(pts.size()), std::move(pts)}; }

// Takes ownership of a shape made by the module.
Points take(thexshape* s) {
  // A failed EXPECT does not stop the function, so the null check below is still needed before the
  // pointer is used.
  EXPECT_NE(s, nullptr);
  if (s == nullptr) return {};
  EXPECT_EQ(s->count, std::int32_t(s->points.size()));
  Points pts = s->points;
  // The points were copied out first because this frees the shape. It also sets the caller's
  // pointer to null, which the next line checks.
  destroy_shape(s);
  EXPECT_EQ(s, nullptr);
  return pts;
}

// ---- Shapes --------------------------------------------------------------------

TEST(Shapes, RotationTurnsEachDirectionByTheFacing) {
  // The table of the two unit offsets, and for every facing d the offset of
  // direction k turned to direction k + d.
  struct Case {
    // x1 and y1 are where (1, 0) and (0, 1) end up, and any other point follows from them. With
    // facing 1, the point (1, 1) becomes (1, 1) + (-1, 0) = (0, 1).
    int d;
    tshortpoint x1, y1;
  } cases[] = {{0, {1, 0}, {0, 1}},   {1, {1, 1}, {-1, 0}}, {2, {0, 1}, {-1, -1}},
               {3, {-1, 0}, {0, -1}}, {4, {-1, -1}, {1, 0}}, {5, {0, -1}, {1, 1}}};
  for (const Case& c : cases) {
    const thexshape s = shape_of({{1, 0}, {0, 1}});
    const Points r = take(create_shape(s, c.d));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], c.x1) << "facing " << c.d;
    EXPECT_EQ(r[1], c.y1) << "facing " << c.d;
  }
  for (int d = 0; d < 6; ++d)
    for (int k = 0; k < 6; ++k) {
      // The second point lies two steps out in the same direction, so the turn must keep distances
      // as well. The casts are needed because the product is an int, which braces will not narrow
      // to 16 bits. For k = 5 and d = 3 the expected direction is 8 % 6 = 2.
      const thexshape s = shape_of({{dxh[k], dyh[k]}, {std::int16_t(2 * dxh[k]), std::int16_t(2 * dyh[k])}});
      const Points r = take(create_shape(s, d));
      const int t = (k + d) % 6;
      EXPECT_EQ(r[0], (tshortpoint{dxh[t], dyh[t]})) << d << " " << k;
      EXPECT_EQ(r[1], (tshortpoint{std::int16_t(2 * dxh[t]), std::int16_t(2 * dyh[t])}));
    }
}

TEST(Shapes, RotationKeepsCountsAndRefusesABadFacing) {
  const thexshape empty;
  thexshape* r = create_shape(empty, 4);
  EXPECT_EQ(r->count, 0);
  EXPECT_TRUE(r->points.empty());
  destroy_shape(r);

  // The negative count is carried over as it stands while no points are made. The shape is
  // destroyed by hand here because take expects the count to match the number of points.
  const thexshape read_negative{-3, {}};  // a count as read from a rules file
  r = create_shape(read_negative, 2);
  EXPECT_EQ(r->count, -3);
  EXPECT_TRUE(r->points.empty());
  destroy_shape(r);

  // The facings run from 0 to 5, so 6 and -1 are the nearest values on either side that must
  // throw.
  EXPECT_THROW(create_shape(shape_of({{1, 0}}), 6), foundation::Exception);
  EXPECT_THROW(create_shape(shape_of({{1, 0}}), -1), foundation::Exception);
}

TEST(Shapes, BlankCopyMoveUnion) {
  EXPECT_EQ(take(create_blank_shape(3)), (Points{{0, 0}, {0, 0}, {0, 0}}));
  // create_shape2 takes only the count from its argument. The points (4, 5) and (6, 7) are not
  // copied, and the result holds two zero points.
  EXPECT_EQ(take(create_shape2(shape_of({{4, 5}, {6, 7}}))), (Points{{0, 0}, {0, 0}}));
  EXPECT_EQ(duplicate_shape(nullptr, 1, 1), nullptr);
  const thexshape s = shape_of({{0, 0}, {1, -1}});
  // Every point is moved by the given offset: (1, -1) + (3, -2) = (4, -3).
  EXPECT_EQ(take(duplicate_shape(&s, 3, -2)), (Points{{3, -2}, {4, -3}}));

  const thexshape a = shape_of({{0, 0}, {1, 0}});
  const thexshape b = shape_of({{1, 0}, {2, 0}, {2, 0}});
  // The union keeps the order of first appearance and drops repeats, both the (1, 0) already in
  // the first shape and the second (2, 0) within the other one. A null shape counts as empty.
  EXPECT_EQ(take(union_shape(&a, &b)), (Points{{0, 0}, {1, 0}, {2, 0}}));
  EXPECT_EQ(take(union_shape(nullptr, &a)), (Points{{0, 0}, {1, 0}}));
  // (1, 0) and (0, 1) are different points: both halves are compared.
  const thexshape c = shape_of({{0, 1}});
  EXPECT_EQ(take(union_shape(&a, &c)), (Points{{0, 0}, {1, 0}, {0, 1}}));
}

TEST(Shapes, NearShapeListsTheRingOnce) {
  EXPECT_EQ(take(near_shape(shape_of({{0, 0}}))), (Points{{0, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 0}, {-1, -1}}));
  // Two neighbours: eight hexes around them, none of their own, none twice.
  const Points r = take(near_shape(shape_of({{0, 0}, {1, 0}})));
  // The first hex adds five neighbours, as (1, 0) belongs to the shape. The second adds only (1,
  // -1), (2, 0) and (2, 1), because (1, 1) and (0, -1) are already listed and (0, 0) is in the
  // shape.
  EXPECT_EQ(r, (Points{{0, -1}, {1, 1}, {0, 1}, {-1, 0}, {-1, -1}, {1, -1}, {2, 0}, {2, 1}}));
}

TEST(Shapes, InShapeComparesWholePointsAndRejectsBadCounts) {
  const thexshape s = shape_of({{1, 0}, {-1, -2}});
  EXPECT_TRUE(in_shape({1, 0}, &s));
  EXPECT_TRUE(in_shape({-1, -2}, &s));
  // This and the next point are the shape's points with x and y swapped, so a comparison that
  // mixed up the halves would find them.
  EXPECT_FALSE(in_shape({0, 1}, &s));
  EXPECT_FALSE(in_shape({-2, -1}, &s));

  const thexshape empty;
  const thexshape huge{1001, Points(1001)};
  // A shape with no points, one with 1001 and a null pointer all raise the same error. A caller
  // must therefore not ask about an empty shape and expect a plain false.
  for (const thexshape* bad : {&empty, &huge, static_cast<const thexshape*>(nullptr)}) {
    try {
      in_shape({0, 0}, bad);
      ADD_FAILURE() << "no error";
    } catch (const foundation::Exception& e) {
      EXPECT_STREQ(e.what(), "Shape error (in_shape)");
    }
  }
}

// ---- Environment objects -------------------------------------------------------

class EnvObjects : public ::testing::Test {
 protected:
  // Sets up three kinds that differ in what the checks look at: a tree without a footprint that
  // can be destroyed, a rock that cannot and whose picture 2 covers three hexes, and a third kind
  // with a count but never marked as defined.
  void SetUp() override {
    // The table of kinds is global, so it is copied here and put back in TearDown for later tests.
    saved_ = defenviroments;
    init_world_globals();
    init_unit_table();
    map_create(30, 30);
    defenviroments = tdefenviroments{};
    tdefenviroment& tree = defenviroments.enviroments[1];
    tree.name = "Tree";
    tree.defined = true;
    tree.count = 3;
    tree.envtype = 1;
    tree.destroy = true;
    tdefenviroment& rock = defenviroments.enviroments[2];
    rock.name = "Rock";
    rock.defined = true;
    rock.count = 2;
    rock.envtype = envtype_boulder;
    rock.shapes[2] = shape_of({{0, 0}, {1, 0}, {0, 1}});
    defenviroments.enviroments[3].count = 5;  // declared in no reading
  }
  void TearDown() override {
    while (nprekazek > 0) destroy_enviroment(prekazky[1]);
    // The objects were destroyed just before, while the map they stand on still existed. The loop
    // can always take entry 1, because the last object moves into the freed slot.
    world_.reset();  // the units and the map
    defenviroments = saved_;
    movement_costs = MovementCosts{};
  }
  static tenviromentcreate record(int x, int y, int kind, int picture, int crown = 1) {
    tenviromentcreate cr;
    cr.x = x;
    cr.y = y;
    cr.nsada = std::uint8_t(kind);
    cr.ncislo = std::uint8_t(picture);
    cr.nkoruna = std::uint8_t(crown);
    return cr;
  }
  // The check goes first because it also fills in the record's nvelikost and ntyp before the
  // object is created from it.
  tprekazka* make(int x, int y, int kind, int picture) {
    tenviromentcreate cr = record(x, y, kind, picture);
    EXPECT_TRUE(can_create_enviroment(cr)) << errormesg;
    return create_enviroment(cr);
  }
  // Held as an optional so that TearDown can end the world at a chosen point, after the objects
  // are gone and before the saved tables return.
  std::optional<zarn_testing::TestWorld> world_{std::in_place, zarn_testing::TestWorld::units_only()};
  tdefenviroments saved_;
  RegPicView view_;
};

TEST_F(EnvObjects, ChecksRefuseWithTheirTextsAndChangeNothing) {
  make(5, 5, 1, 1);
  auto* u = world_->blank<TKQHuman>();
  hexes[6][6].jedn = u;
  struct Case {
    tenviromentcreate cr;
    const char* text;
  } cases[] = {
      {record(-1, 5, 1, 1), "Coordinates out of map!"},
      {record(5, 40, 1, 1), "Coordinates out of map!"},
      {record(8, 8, 101, 1), "No object of this number!"},
      {record(8, 8, 0, 1), "No object of this number!"},
      {record(8, 8, 1, 0), "No object of this number!"},
      {record(8, 8, 1, 1, 4), "No object of this number!"},  // crown above the count 3
      {record(8, 8, 3, 1), "This set of elements is not defined!"},
      {record(5, 5, 1, 2), "Cannot create on another enviroment element!"},
      {record(6, 6, 1, 2), "Cannot create on a unit!"},
  };
  for (Case& c : cases) {
    // The text is cleared for each case, so a message left by the previous one cannot pass. The
    // count of 1 is the tree made at the start.
    errormesg.clear();
    EXPECT_FALSE(can_create_enviroment(c.cr));
    EXPECT_EQ(errormesg, c.text) << c.cr.x << "," << c.cr.y << " kind " << int(c.cr.nsada);
    EXPECT_EQ(nprekazek, 1);
  }
  // An object with a footprint may stand on a unit's or object's hex.
  tenviromentcreate over = record(6, 6, 2, 2);
  EXPECT_TRUE(can_create_enviroment(over));
  EXPECT_EQ(errormesg, "");
  EXPECT_EQ(over.nvelikost, 0);
  EXPECT_EQ(over.ntyp, envtype_boulder);
  // The unit was put on the hex by hand, so it is taken off the same way.
  hexes[6][6].jedn = nullptr;
}

TEST_F(EnvObjects, CreatedObjectIsEnteredAndMarked) {
  tenviromentcreate cr = record(5, 5, 1, 3);
  ASSERT_TRUE(can_create_enviroment(cr));
  EXPECT_EQ(cr.nvelikost, 1);
  EXPECT_EQ(cr.ntyp, 1);
  tprekazka* o = create_enviroment(cr);
  EXPECT_EQ(cr.ntyp, 2);  // type 1 becomes 2, in the record too
  EXPECT_EQ(o->typ, 2);
  EXPECT_EQ(o->sada, 1);
  EXPECT_EQ(o->cislo_v_sade, 3);
  EXPECT_EQ(o->velikost, 1);
  EXPECT_TRUE(o->changed);
  EXPECT_EQ(o->cislo, 1);
  EXPECT_EQ(prekazky[1], o);
  EXPECT_EQ(hexes[5][5].prek, o);
  ASSERT_NE(o->draw_rp, nullptr);
  EXPECT_EQ(RegPicView::Label(o->draw_rp), "prekazka(Tree)");
  EXPECT_EQ(RegPicView::Label(o->draw_old_rp), "prekazka(Tree)");
  EXPECT_TRUE(view_.has("priprav_obrazky_prekazky 5 5"));

  // A picture beyond the kind's count becomes 1; an undefined kind kind 1.
  tenviromentcreate beyond = record(7, 7, 2, 9);
  tprekazka* b = create_enviroment(beyond);
  EXPECT_EQ(beyond.ncislo, 1);
  EXPECT_EQ(b->cislo_v_sade, 1);
  tenviromentcreate undefined = record(9, 9, 3, 2);
  tprekazka* u = create_enviroment(undefined);
  EXPECT_EQ(u->sada, 1);
  EXPECT_EQ(RegPicView::Label(u->draw_rp), "prekazka()");
  EXPECT_EQ(nprekazek, 3);

  // A footprint object covers its picture's shape.
  tprekazka* rock = make(12, 12, 2, 2);
  EXPECT_EQ(rock->velikost, 0);
  EXPECT_EQ(hexes[12][13].prek, rock);
  EXPECT_EQ(hexes[13][12].prek, rock);

  // Four objects exist at this point and the rock is the fourth. Removing number 1 moves it into
  // slot 1, and its own cislo must change with it or a later removal would free the wrong slot.
  destroy_enviroment(o);
  EXPECT_TRUE(view_.has("obj_draw_prekazka_chcipla 5 5"));
  EXPECT_EQ(hexes[5][5].prek, nullptr);
  EXPECT_EQ(nprekazek, 3);
  EXPECT_EQ(prekazky[1], rock);  // the last moves into the freed slot
  EXPECT_EQ(rock->cislo, 1);
  destroy_enviroment(rock);
  EXPECT_EQ(hexes[12][13].prek, nullptr);
  EXPECT_EQ(hexes[13][12].prek, nullptr);
  // A null pointer is accepted and changes nothing, so the count is 2 after the two real removals.
  destroy_enviroment(nullptr);
  EXPECT_EQ(nprekazek, 2);
}

TEST_F(EnvObjects, FullTableIsRefusedInTheCheck) {
  // Only the counter is raised, and the table holds no objects behind it. That is enough, because
  // both the check and the creation refuse by the count.
  nprekazek = maxprekazek;
  tenviromentcreate cr = record(5, 5, 1, 1);
  EXPECT_FALSE(can_create_enviroment(cr));
  EXPECT_EQ(errormesg, "Too many environment objects!");
  EXPECT_THROW(create_enviroment(cr), foundation::Exception);  // nothing left behind
  EXPECT_EQ(hexes[5][5].prek, nullptr);
  // Without this, the loop in TearDown would try to destroy objects that were never created.
  nprekazek = 0;
}

TEST_F(EnvObjects, OnlyDestructibleObjectsAreDestroyedAndCostsRenewed) {
  mikrodat_init();
  // All hexes get the same terrain, so a difference in blocking or cost can only come from the
  // objects.
  for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
    for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) hexes[y][x].teren = 1;
  tprekazka* rock = make(4, 4, 2, 1);  // not destructible
  make(6, 6, 1, 1);
  nastav_vsechno();
  // The tree blocks its hex; its neighbours are closed to vehicles.
  EXPECT_EQ(hexes[6][6].blokovano & 10, 10);
  EXPECT_EQ(hexes[6][7].blokovano & 2, 2);
  EXPECT_EQ(hexes[6][7].terenproauta[6], kVehicleBlocked);

  // A copy of all hexes is compared after the three calls, so a change anywhere on the map would
  // show, and not only on the hexes named.
  const std::vector<thex> before = map->hex_store;
  DestroyEnvironment(4, 4);
  DestroyEnvironment(7, 7);   // nothing there
  DestroyEnvironment(-5, 7);  // off the map
  EXPECT_EQ(hexes[4][4].prek, rock);
  EXPECT_EQ(map->hex_store, before);

  // A felled tree frees its hex and renews the costs round it.
  DestroyEnvironment(6, 6);
  EXPECT_EQ(hexes[6][6].prek, nullptr);
  EXPECT_EQ(nprekazek, 1);
  EXPECT_EQ(hexes[6][6].blokovano, 0);
  EXPECT_EQ(hexes[6][7].blokovano, 0);
  // All seven vehicle costs of the neighbour must be open again, so the renewal has to reach
  // beyond the hex where the tree stood.
  for (int d = 0; d <= 6; ++d) EXPECT_NE(hexes[6][7].terenproauta[d], kVehicleBlocked) << d;
  EXPECT_NE(hexes[6][6].terenproauta[6], kVehicleBlocked);
}

TEST_F(EnvObjects, BehemothClearsTheTwoRingsAroundIt) {
  TKQVehicle behemoth;
  behemoth.xs = 15;
  behemoth.ys = 15;
  // The block reaches four hexes to each side, so there are trees beyond distance 2 that must
  // survive. The tree on the behemoth's own hex, at distance 0, stays too.
  for (int y = 11; y <= 19; ++y)
    for (int x = 11; x <= 19; ++x) make(x, y, 1, 1);
  DestroyEnvironmentsUnderBehemoth(behemoth);
  for (int y = 11; y <= 19; ++y)
    for (int x = 11; x <= 19; ++x) {
      const std::int32_t d = vzdalenost(15, 15, x, y);
      EXPECT_EQ(hexes[y][x].prek == nullptr, d == 1 || d == 2) << x << "," << y;
    }
}

// ---- Corpses -------------------------------------------------------------------

class Corpses : public ::testing::Test {
 protected:
  // The random streams get a fixed start so that runs are repeatable, and the corpse list is
  // emptied because it is global.
  void SetUp() override {
    foundation::init_rand(11);
    map_create(30, 30);
    ucorpses_reset();
  }
  void TearDown() override {
    ucorpses_reset();
    map_kill(map);
  }
  RegPicView view_;
  // The default smerpoh of 6 lies outside the six directions 0 to 5, so a test gets a moving
  // person only by asking for one.
  static void dress(TKQHuman& h, int povolani, int x = 10, int y = 10, int smerpoh = 6) {
    h.povolani = std::uint8_t(povolani);
    h.xs = x;
    h.ys = y;
    h.smerpoh = std::uint8_t(smerpoh);
    h.narod = 2;
    h.pohlavi = 1;
    h.strana = 3;
    h.colorkod = "3ab";
    h.barvakuze = 7;
    h.barvavlasu = 8;
  }
};

TEST_F(Corpses, BloodByClassAndHeadFromColourCode) {
  // The amount of blood depends on the class: 2 for 13 and 20, 5 for 14 and 18, and 12 for the
  // others tried. The head number is the first character of the colour code, so "3ab" gives 3.
  struct Case {
    int povolani, blood;
  } cases[] = {{1, 12}, {13, 2}, {20, 2}, {14, 5}, {18, 5}, {11, 12}};
  for (const Case& c : cases) {
    TKQHuman h;
    dress(h, c.povolani);
    const tmrtvola* m = create_coldmeat_human(&h);
    EXPECT_EQ(m->litru_krve, c.blood) << "class " << c.povolani;
    EXPECT_EQ(m->chlavy, 3);
    EXPECT_EQ(m->narod, 2);
    EXPECT_EQ(m->strana, 3);
    EXPECT_EQ(m->colorkod, "3ab");
    EXPECT_EQ(m->barvakuze, 7);
    EXPECT_EQ(m->stari, 0);
    EXPECT_EQ(m->podvozek, 0);
    // The kind of blood is drawn at random, so only its range of 1 to 4 can be checked.
    EXPECT_GE(m->druh_krve, 1);
    EXPECT_LE(m->druh_krve, 4);
    EXPECT_EQ(RegPicView::Label(m->draw_rp), " mrtvola");
    EXPECT_EQ(seznam_mrtvol->meat, m);  // newest first
  }
  TKQHuman odd;
  dress(odd, 1);
  odd.colorkod = "";
  EXPECT_EQ(create_coldmeat_human(&odd)->chlavy, 0);
  // An empty code and one starting with a character below '0' both give head 0, so the subtraction
  // can never leave a negative number.
  odd.colorkod = "!x";  // below '0'
  EXPECT_EQ(create_coldmeat_human(&odd)->chlavy, 0);

  TKQVehicle mastodon;
  mastodon.xs = 4;
  mastodon.ys = 5;
  mastodon.podvozek = 31;
  mastodon.narod = 0;
  mastodon.strana = 2;
  // A vehicle's corpse keeps its chassis number, where a person's has 0, and in turn has 0 for sex
  // and class.
  const tmrtvola* m = create_coldmeat_mastodont(&mastodon);
  EXPECT_EQ(m->litru_krve, 12);
  EXPECT_EQ(m->podvozek, 31);
  EXPECT_EQ(m->pohlavi, 0);
  EXPECT_EQ(m->povolani, 0);
  EXPECT_EQ(m->hex_x, 4);
  EXPECT_EQ(m->hex_y, 5);
}

TEST_F(Corpses, DeathDrawnBehindTheMovementAndOnlyDrawingStreamDrawn) {
  std::int32_t nx = 0, ny = 0;
  hex_to_node(9, 10, nx, ny);
  // The two hexes get different heights, 6 and 4, so the test can tell which of them each drawn
  // position was taken from.
  nodes[ny][nx].vyska = 6;
  hex_to_node(10, 10, nx, ny);
  nodes[ny][nx].vyska = 4;
  const auto seeds = foundation::randomseeds;
  TKQHuman h;
  dress(h, 1, 10, 10, 1);  // moving in direction 1: died coming from (9, 10)
  const tmrtvola* m = create_coldmeat_human(&h);
  // The death is placed at (9, 10), giving 252 - 140 = 112 and 180 - 6 = 174. The blood lies at
  // the corpse's own hex, at 140 and 176. Each height is subtracted from y.
  EXPECT_EQ(m->smrtx, 28 * 9 - 14 * 10);
  EXPECT_EQ(m->smrty, 18 * 10 - 6);
  EXPECT_EQ(m->krevx, 28 * 10 - 14 * 10);
  EXPECT_EQ(m->krevy, 18 * 10 - 4);
  // Creating a corpse may draw only from stream 19. If it used another one, a mere matter of
  // drawing would change the random numbers that other code gets from that stream.
  for (int k = 1; k <= foundation::kRandomStreams; ++k) {
    if (k == 19) continue;
    EXPECT_EQ(foundation::randomseeds[k], seeds[k]) << "stream " << k;
  }
  EXPECT_NE(foundation::randomseeds[19], seeds[19]);

  // At the map's edge the death is drawn at the corpse's own hex.
  TKQHuman edge;
  // Direction 3 is (0, 1), so the person would have come from (0, -1), which is off the map.
  dress(edge, 1, 0, 0, 3);
  const tmrtvola* e = create_coldmeat_human(&edge);
  EXPECT_EQ(e->smrtx, e->krevx);
  EXPECT_EQ(e->smrty, e->krevy);
}

TEST_F(Corpses, DestroyUnlinksAndRejectsStrangers) {
  TKQHuman h;
  dress(h, 1);
  tmrtvola* a = create_coldmeat_human(&h);
  tmrtvola* b = create_coldmeat_human(&h);
  tmrtvola* c = create_coldmeat_human(&h);
  // Clears the calls recorded while the corpses were created, so the counts below come from the
  // removals alone.
  view_.clear();
  // The list runs c, b, a, newest first. Removing b tests a link in the middle, and removing a
  // then tests the end of the list.
  destroy_coldmeat(b);
  EXPECT_EQ(view_.count("zrus_paletu_mrtvoly 10 10"), 1u);
  EXPECT_EQ(view_.count("obj_draw_mrtvola_chcipla 10 10"), 1u);
  ASSERT_NE(seznam_mrtvol, nullptr);
  EXPECT_EQ(seznam_mrtvol->meat, c);
  EXPECT_EQ(seznam_mrtvol->next->meat, a);
  EXPECT_EQ(seznam_mrtvol->next->next, nullptr);
  destroy_coldmeat(a);  // its palette freed with it
  EXPECT_EQ(view_.count("zrus_paletu_mrtvoly 10 10"), 2u);
  EXPECT_EQ(seznam_mrtvol->next, nullptr);

  // This corpse was never entered in the list, so destroying it must throw. The last line checks
  // that the failed calls left the list as it was.
  tmrtvola stranger;
  EXPECT_THROW(destroy_coldmeat(&stranger), foundation::Exception);
  EXPECT_THROW(create_coldmeat_human(nullptr), foundation::Exception);
  EXPECT_THROW(create_coldmeat_mastodont(nullptr), foundation::Exception);
  EXPECT_EQ(seznam_mrtvol->meat, c);
}

// ---- Battle flags -------------------------------------------------------------

class BattleFlags : public ::testing::Test {
 protected:
  void SetUp() override { init_world_globals(); }
  // Removes the last flag each time, so no other flag has to move.
  void TearDown() override {
    while (nbflags > 0) destroy_bflag(nbflags);
  }
  RegPicView view_;
};

TEST_F(BattleFlags, RemovedFlagLetsTheLaterOnesMoveDownWithTheirIds) {
  EXPECT_EQ(create_bflag(1, 3, 4), 1);
  EXPECT_EQ(create_bflag(2, 5, 6), 2);
  EXPECT_EQ(create_bflag(3, 7, 8), 3);
  // Only flag 2 is prepared, so after the removal below its label shows that the drawing handle
  // moved down along with the id.
  prepare_bflag(2);
  EXPECT_EQ(RegPicView::Label(bflags[2].draw_rp), "battleflag");
  EXPECT_TRUE(view_.has("priprav_paletu_pro_bflag 2"));
  EXPECT_EQ(bflags[2].pal, nullptr);
  EXPECT_EQ(bflags[1].prot, (parray<std::int16_t, 1, 3>{{56, 71, 100}}));
  EXPECT_EQ(bflags[1].range, 17);
  EXPECT_EQ(bflags[1].height, 100);
  EXPECT_EQ(bflags[3].side, 3);
  EXPECT_EQ(bflags[3].x, 7);

  // The argument is the position in the table and not the id. Flags 2 and 3 move to positions 1
  // and 2, and the freed third entry is reset to an empty flag.
  destroy_bflag(1);
  EXPECT_EQ(nbflags, 2);
  EXPECT_EQ(bflags[1].id, 2);
  EXPECT_EQ(RegPicView::Label(bflags[1].draw_rp), "battleflag");
  EXPECT_TRUE(view_.has("obj_draw_bflag_chcipla 3 4"));
  EXPECT_EQ(bflags[2].id, 3);
  EXPECT_EQ(bflags[3], tBflag{});
  destroy_bflag(0);
  destroy_bflag(3);  // beyond the count: nothing
  EXPECT_EQ(nbflags, 2);
  EXPECT_EQ(create_bflag(1, 0, 0), 4);  // ids are never reused
}

TEST_F(BattleFlags, ThirtyThirdFlagIsRefused) {
  // SetUp restarts the numbering, so in a fresh table id and position are the same.
  for (int i = 1; i <= maxbflags; ++i) ASSERT_EQ(create_bflag(1, i, i), i);
  EXPECT_EQ(errormesg, "");
  const tBflag last = bflags[maxbflags];
  // A refusal returns 0, which is no valid id, and sets the message. It must not use up an id or
  // touch the last entry.
  EXPECT_EQ(create_bflag(2, 9, 9), 0);
  EXPECT_EQ(errormesg, kTooManyBattleFlags);
  EXPECT_EQ(nbflags, maxbflags);
  EXPECT_EQ(bflagsid, maxbflags);
  EXPECT_EQ(bflags[maxbflags], last);
  destroy_bflag(5);
  // With one place free the creation works again and gets the next id, not the freed 5. It also
  // clears the message that the refusal left behind.
  EXPECT_EQ(create_bflag(2, 9, 9), maxbflags + 1);
  EXPECT_EQ(errormesg, "");
}

}  // namespace
