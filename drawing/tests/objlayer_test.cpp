// The object layer: the depth order of the registration, the frames that
// repaint only what changed, and the fog states of the objects.
#include "drawing/u_objlayer.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>

#include "drawing/objdraw_seam.h"
#include "drawing/tests/objdraw_fixture.h"
#include "drawing/u_fleky.h"
#include "drawing/u_objdraw2.h"
#include "drawing/u_sectors.h"
#include "pictures/regpic.h"
#include "pictures/u_animlist.h"
#include "pictures/u_drawutils.h"
#include "pictures/ugr.h"
#include "world/u_fogobj.h"
#include "world/ucorpses.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/uenv.h"
#include "world/ugameinit_env.h"
#include "world/uview.h"

namespace drawing {
namespace {

using namespace objdraw_testing;
using pictures::TRegPic;

// ---- Depth order ----------------------------------------------------------------------

// The registration's insertion as written: each new record walks the array
// from the front and changes places with the first record it lies below.
void exchange_walk(std::vector<TRegObj>& a, TRegObj carried) {
  // The comparison is strict, so records of equal y do not change places directly. The order that
  // results has y falling from front to back.
  for (TRegObj& r : a)
    if (r.y < carried.y) std::swap(r, carried);
  // What is still carried has the lowest y met on the walk and goes to the end. Into an empty
  // array the new record goes straight in.
  a.push_back(carried);
}

// The order tests put the insertion number into typ, so records with equal y can still be told
// apart.
std::vector<std::int32_t> tags(const std::vector<TRegObj>& v) {
  std::vector<std::int32_t> t;
  for (const TRegObj& r : v) t.push_back(r.typ);
  return t;
}

// Tags 0, 1, 2 and 3 give 3, 2, 1, 0: tag 3 takes the place of tag 1, which passes its equal, tag
// 2, and takes the place of tag 0. Tag 4 (y -4) then passes by -1, -3 and -3 and changes places
// with tag 0 (y -5). A plain stable sort would leave 1 before 2.
TEST(DepthOrder, AnInsertionAboveARunMovesItsFirstRecordToItsEnd) {
  // Bottom edges 5, 3, 3, 1 (y = minus the edge), then one of edge 4.
  const std::int32_t edges[] = {5, 3, 3, 1, 4};
  std::vector<TRegObj> in;
  for (std::int32_t i = 0; i < 5; ++i) in.push_back({false, false, i, -edges[i], nullptr, {}});
  objlayer_depth_order(in);
  EXPECT_EQ(tags(in), (std::vector<std::int32_t>{3, 2, 1, 4, 0}));
}

// Checks objlayer_depth_order against the exchange walk, whose order among equal y depends on the
// whole history of insertions. The seed is fixed, so a failing scene number can be run again.
TEST(DepthOrder, MatchesTheExchangeWalkOnRandomScenes) {
  std::mt19937 rng(20261230);
  for (int scene = 0; scene < 400; ++scene) {
    // From 0 to 299 records, so the empty list can come up too.
    const std::int32_t n = std::int32_t(rng() % 300);
    // Every fourth scene takes its depths from up to 500 values, the others from at most 12, where
    // runs of equal y are frequent.
    const std::int32_t spread = 1 + std::int32_t(rng() % (scene % 4 == 0 ? 500 : 12));  // many ties
    std::vector<TRegObj> records, walked;
    for (std::int32_t i = 0; i < n; ++i) {
      // The remainder is taken unsigned and made signed before the minus. With a spread of 12, y
      // runs from 0 down to -77 in steps of 7.
      const TRegObj r{false, false, i, -std::int32_t(rng() % std::uint32_t(spread)) * 7, nullptr, {}};
      records.push_back(r);
      // The reference array is built one insertion at a time, while `records` stays in order of
      // arrival until it is sorted in one call below.
      exchange_walk(walked, r);
    }
    objlayer_depth_order(records);
    ASSERT_EQ(tags(records), tags(walked)) << "scene " << scene << ", " << n << " records";
  }
}

// ---- Frames -------------------------------------------------------------------------------

// A view that gives the drawing real registrations.
class DrawView : public world::GameView {
 public:
  pictures::TRegPic* new_regpic(const std::string& label) override { return new TRegPic(label); }
  void FreeRegPic(pictures::TRegPic*& rp) override { pictures::FreeRegPic(rp); }
  void obj_draw_necojineho_opustilo_mapu(pictures::TRegPic*& rp, pictures::TRegPic*& old_rp) override {
    // The qualified name is needed: without it the call would find this member again and recurse
    // without end.
    drawing::obj_draw_necojineho_opustilo_mapu(rp, old_rp);
  }
};

// The displayed fog of a hex: 1 visible, 2 seen before, 4 unexplored.
void set_fog(std::int32_t x, std::int32_t y, std::uint8_t draw_fog) { world::hexes[y][x].draw_fog = draw_fog; }

// A crate that frees its registrations.
struct Crate : world::TKQUnit {
  // The tests own their crates directly, so each crate has to give back both registrations itself.
  ~Crate() override {
    pictures::FreeRegPic(draw_rp);
    pictures::FreeRegPic(draw_old_rp);
  }
};

// A 400 x 300 view over a map with a tree, a crate, a corpse and a flag.
class ObjLayer : public ObjScene {
 protected:
  // Builds the scene on top of ObjScene, whose larger view it replaces. The view object is set
  // first, and the view rectangle is final before the layers and sectors are set up. Slot 3 for
  // the tree and slot 1 for the other kinds must agree with the numbers stored in the objects and
  // with those cleared in the destructor.
  ObjLayer() {
    world::set_view(&view_);
    world::mvr.x = 0;
    world::mvr.y = 0;
    world::mvr.idx = 400;
    world::mvr.idy = 300;
    pictures::animlist_init(400, 300);
    sectors_init();
    // Each row has its own first and last column, so the bounds are read per row. Every hex starts
    // visible, and a test then fogs just the hexes it needs.
    for (std::int32_t y = world::map->hminy; y <= world::map->hmaxy; ++y)
      for (std::int32_t x = world::map->hminx[std::size_t(y)]; x <= world::map->hmaxx[std::size_t(y)]; ++x)
        set_fog(x, y, 1);
    objdraw_init();
    // With 0 the fog counts; the tests set 2 to switch it off. Side 1 is the local player, so side
    // 2 below is a foreign one.
    world::druh_fogu = 0;
    world::ktery_fog = 1;
    world::ktery_hrac = 1;

    tree_ = make_set('Z', 4, 16, 40, 30);
    tree_shadow_ = make_set('S', 4, 20, 8);
    pictures::pg_prostredi[3] = tree_.get();
    pictures::pg_prostredi_stin[3] = tree_shadow_.get();
    pictures::pp_prostredi[3] = &pal_;
    world::tdefenviroment& def = world::defenviroments.enviroments[3];
    def.envtype = world::envtype_single_tree;
    def.anim_count = 1;
    // The tree is owned through world::prekazky, whose entries are used from index 1, and is
    // deleted in the destructor.
    auto* o = new world::tprekazka;
    o->xs = 5;
    o->ys = 4;
    o->sada = 3;
    o->cislo_v_sade = 2;
    o->draw_rp = new TRegPic("prekazka(tree)");
    o->draw_old_rp = new TRegPic("prekazka(tree)");
    world::prekazky[1] = o;
    world::nprekazek = 1;

    bed_ = make_set('Z', 30, 8, 8, 60);
    pictures::pg_bed[1] = bed_.get();
    pictures::pp_bed[1] = &pal_;
    crate_.xs = 9;
    crate_.ys = 6;
    crate_.CrateType = 1;
    crate_.stav1 = 3;
    crate_.placed = true;
    // The list node only points at the member crate_. Deleting the node leaves the crate alone.
    world::seznam_beden = new world::tjednabedna{&crate_, nullptr};

    death_ = make_set('Z', 72, 12, 5, 90);
    // The three indices are the corpse's narod, povolani and pohlavi, all set to 1 below.
    pictures::pg_smrti[1][1][1] = death_.get();
    corpse_.hex_x = 12;
    corpse_.hex_y = 8;
    pictures::hex_coordinates(12, 8, corpse_.smrtx, corpse_.smrty);
    corpse_.narod = corpse_.povolani = corpse_.pohlavi = 1;
    corpse_.pal = &pal_;
    corpse_.draw_rp = new TRegPic(" mrtvola");
    corpse_.draw_old_rp = new TRegPic(" mrtvola");
    world::seznam_mrtvol = new world::tmrtvoly{&corpse_, nullptr};

    cloth_ = make_set('Z', 3, 10, 6, 120);
    pole_ = make_set('Z', 1, 2, 24, 140);
    pictures::pg_bud_flag = cloth_.get();
    pictures::pg_bud_flag_tyc = pole_.get();
    pictures::pp_bud_flag_tyc = &pal_;
    world::tBflag& f = world::bflags[1];
    f = {};
    f.x = 7;
    f.y = 10;
    // A foreign side, so that fog can hide this flag. The fog test later changes it to the local
    // player's side.
    f.side = 2;
    f.height = 40;
    f.pal = &pal_;
    f.draw_rp = new TRegPic("battleflag");
    f.draw_old_rp = new TRegPic("battleflag");
    world::nbflags = 1;
  }
  // The objects are retired before objdraw_close, and the view object is unset last. The global
  // picture pointers must be cleared here, because the sets they point to are members and die
  // right after this body. Deleting a list head frees one node, so a test that chains more nodes
  // must put the old head back first.
  ~ObjLayer() override {
    obj_draw_prekazka_chcipla(*world::prekazky[1]);
    delete world::prekazky[1];
    world::prekazky[1] = nullptr;
    world::nprekazek = 0;
    delete world::seznam_beden;
    world::seznam_beden = nullptr;
    delete world::seznam_mrtvol;
    world::seznam_mrtvol = nullptr;
    obj_draw_mrtvola_chcipla(corpse_);
    obj_draw_bflag_chcipla(world::bflags[1]);
    world::nbflags = 0;
    objdraw_close();
    pictures::pg_prostredi[3] = pictures::pg_prostredi_stin[3] = nullptr;
    pictures::pp_prostredi[3] = nullptr;
    world::defenviroments.enviroments[3] = {};
    pictures::pg_bed[1] = nullptr;
    pictures::pp_bed[1] = nullptr;
    pictures::pg_smrti[1][1][1] = nullptr;
    pictures::pg_bud_flag = pictures::pg_bud_flag_tyc = nullptr;
    pictures::pp_bud_flag_tyc = nullptr;
    // HiddenKindsAreRegisteredButNotDrawn sets this global. Its other switch, in EngineOptions, is
    // reset by the constructor of ObjScene.
    pictures::vypnout_jednotky = false;
    sectors_close();
    world::set_view(nullptr);
  }

  // One frame as the driver runs it.
  void frame() {
    // Tests read rects and redrawsize after frame() returns, so these tell of the frame just run.
    pictures::rectman_newframe();
    objdraw_prepare();
  }

  std::vector<std::uint16_t> pixels() const {
    const pictures::tlayer& l = *get_it_obj();
    std::vector<std::uint16_t> v;
    // Copies dx pixels of each row and leaves out any padding of the pitch. Pixel (x, y) is
    // therefore at index y * dx + x, which differing() relies on.
    for (std::int32_t y = 0; y < l.dy; ++y) v.insert(v.end(), l.line(y), l.line(y) + l.dx);
    return v;
  }
  // Pixels that differ between two pictures, as (x, y) of the view.
  std::vector<std::pair<std::int32_t, std::int32_t>> differing(const std::vector<std::uint16_t>& a,
                                                               const std::vector<std::uint16_t>& b) const {
    // Turns an index back into a point: with a width of 400, index 1205 is (5, 3). Both pictures
    // must come from pixels() on a layer of the same size.
    std::vector<std::pair<std::int32_t, std::int32_t>> d;
    const std::int32_t w = get_it_obj()->dx;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i] != b[i]) d.push_back({std::int32_t(i) % w, std::int32_t(i) / w});
    return d;
  }
  std::int32_t records_of(std::int32_t typ) const {
    std::int32_t n = 0;
    // nregobj2 bounds the records in use; the comparison adds 1 for each match.
    for (std::int32_t i = 0; i < u_objlayer::nregobj2; ++i) n += u_objlayer::reg_obj2[std::size_t(i)].typ == typ;
    return n;
  }
  // The result points into the registration table itself, so it should be used before the next
  // frame. It is null when no record has this typ.
  const TRegObj* first_of(std::int32_t typ) const {
    for (std::int32_t i = 0; i < u_objlayer::nregobj2; ++i)
      if (u_objlayer::reg_obj2[std::size_t(i)].typ == typ) return &u_objlayer::reg_obj2[std::size_t(i)];
    return nullptr;
  }
  // Counts the non-zero pixels in the registration's rectangle, clipped to the layer. This works
  // because the fixture puts no ground pattern under the objects. Pixels of another object
  // overlapping the rectangle count as well, so the objects under test must stand apart.
  std::int32_t drawn_in(const TRegPic& rp) const {
    const TRect r = const_cast<TRegPic&>(rp).get_rect();
    std::int32_t n = 0;
    const pictures::tlayer& l = *get_it_obj();
    for (std::int32_t y = std::max(r.Top, 0); y < std::min(r.Bottom, l.dy); ++y)
      for (std::int32_t x = std::max(r.Left, 0); x < std::min(r.Right, l.dx); ++x) n += l.line(y)[x] != 0;
    return n;
  }

  // Members die in reverse order, so crate_ frees its registrations while the sets, the palette
  // and the view object still exist.
  DrawView view_;
  pictures::tpal pal_ = palette(0x0841);
  std::unique_ptr<pictures::TPicSet> tree_, tree_shadow_, bed_, death_, cloth_, pole_;
  Crate crate_;
  world::tmrtvola corpse_;
};

TEST_F(ObjLayer, IdenticalSecondFrameRepaintsNothing) {
  frame();
  EXPECT_GT(pictures::rects, 0);
  EXPECT_EQ(records_of(regobj_environment), 1);
  EXPECT_EQ(records_of(regobj_unit), 1);
  EXPECT_EQ(records_of(regobj_corpse), 1);
  EXPECT_EQ(records_of(regobj_flag), 1);
  EXPECT_GT(drawn_in(*crate_.draw_rp), 0);
  EXPECT_GT(drawn_in(*corpse_.draw_rp), 0);
  EXPECT_GT(drawn_in(*world::bflags[1].draw_rp), 0);
  EXPECT_GT(drawn_in(*world::prekazky[1]->draw_rp), 0);
  const auto first = pixels();
  frame();
  EXPECT_EQ(pictures::rects, 0);
  EXPECT_EQ(pictures::redrawsize, 0);
  EXPECT_EQ(pixels(), first);
}

TEST_F(ObjLayer, ChangeOfOneObjectRepaintsOnlyItsArea) {
  // Two frames run first, so that nothing from the start of the scene is left to repaint and the
  // third frame shows the crate's move alone.
  frame();
  frame();
  const auto before = pixels();
  const TRect old_rect = crate_.draw_rp->get_rect();
  crate_.xs = 10;  // the crate moves one hex
  frame();
  // The crate must vanish from its old place and appear at the new one, so the limit is the
  // rectangle around both.
  const TRect area = world::joinrects(old_rect, crate_.draw_rp->get_rect());
  EXPECT_GE(pictures::rects, 1);
  EXPECT_LE(pictures::redrawsize, pictures::sizeofrect(area));
  const auto d = differing(before, pixels());
  EXPECT_FALSE(d.empty());
  for (const auto& [x, y] : d) ASSERT_TRUE(pictures::is_point_in_rect(x, y, area)) << x << "," << y;
}

TEST_F(ObjLayer, RetiredObjectIsRepaintedAway) {
  frame();
  // Taken by value while the registration still exists, since retiring the corpse gives it up.
  const TRect r = corpse_.draw_rp->get_rect();
  // The corpse leaves the list first, so that the next frame does not register it again. The
  // destructor later deletes a null head and retires the corpse a second time.
  delete world::seznam_mrtvol;
  world::seznam_mrtvol = nullptr;
  obj_draw_mrtvola_chcipla(corpse_);
  frame();
  EXPECT_EQ(records_of(regobj_corpse), 0);
  std::int32_t left = 0;
  const pictures::tlayer& l = *get_it_obj();
  for (std::int32_t y = r.Top; y < r.Bottom; ++y)
    for (std::int32_t x = r.Left; x < r.Right; ++x) left += l.line(y)[x] != 0;
  EXPECT_EQ(left, 0);
}

TEST_F(ObjLayer, AGroundPatchIsDrawnAfterTheUnitsAndRepaintedAwayWhenRemoved) {
  // Crater pictures are A frames with their own colours: 18 x 8 of one red.
  auto crater = std::make_unique<pictures::TPicSet>("", "", 1);
  crater->typ = 'A';
  crater->pics_list.clear();
  // A blank picture takes index 0, so the crater itself is at index 1.
  crater->pics_list.push_back(std::make_unique<pictures::TPic>(crater.get(), 'A'));
  pictures::TGmFrame g;
  g.dx = 18;
  g.dy = 8;
  // The offsets are minus half of 18 and 8, which centres the picture on its drawing point.
  g.ox = -9;
  g.oy = -4;
  // Three bytes for each of the 144 pixels, 432 in all.
  for (int i = 0; i < 18 * 8; ++i) g.data.insert(g.data.end(), {0x88, 0x00, 0xF8});
  crater->pics_list.push_back(std::make_unique<pictures::TPic>(crater.get(), 'A'));
  crater->pics_list.back()->readpic(g, false);
  crater->ready = true;
  pictures::pg_ground_craters[1] = crater.get();
  fleky_create_new(14, 12, 6, 1);
  frame();
  ASSERT_EQ(records_of(regobj_patch), 1);
  EXPECT_GT(drawn_in(*fleky[0].draw_rp), 0);
  EXPECT_EQ(u_objlayer::reg_obj2[0].typ, regobj_patch) << "after the units (none here), before the rest";
  fleky[0].fog = 2;  // its hex not seen yet
  frame();
  EXPECT_EQ(drawn_in(*fleky[0].draw_rp), 0) << "hidden under the fog";
  // The patch keeps its own fog value of 2; the global switch alone brings it back.
  world::druh_fogu = 2;
  frame();
  EXPECT_GT(drawn_in(*fleky[0].draw_rp), 0) << "shown with the fog off";
  world::druh_fogu = 0;
  // No frame has run since the fog went back on, so this is the rectangle of the patch as last
  // drawn, with its pixels still in the layer.
  const TRect r = fleky[0].draw_rp->get_rect();
  fleky_destroy(0);
  frame();
  EXPECT_EQ(records_of(regobj_patch), 0);
  std::int32_t left = 0;
  const pictures::tlayer& l = *get_it_obj();
  for (std::int32_t y = r.Top; y < r.Bottom; ++y)
    for (std::int32_t x = r.Left; x < r.Right; ++x) left += l.line(y)[x] != 0;
  EXPECT_EQ(left, 0);
  // The crater set is local to this test and the destructor does not clear this slot, so the
  // pointer must go before the set does.
  pictures::pg_ground_craters[1] = nullptr;
}

TEST_F(ObjLayer, FogStatesOfCratesCorpsesAndFlags) {
  set_fog(9, 6, 2);   // the crate's hex seen before
  set_fog(12, 8, 4);  // the corpse's hex unexplored
  set_fog(7, 10, 4);  // the flag's hex
  frame();
  EXPECT_EQ(records_of(regobj_unit), 0) << "a crate in fog is left to its fog copy";
  EXPECT_EQ(corpse_.draw_rp->fog, fog_hidden);
  EXPECT_EQ(corpse_.draw_rp->pic_count(), 0);
  EXPECT_EQ(world::bflags[1].draw_rp->fog, fog_hidden);

  // The copy is registered under the same typ as a real crate, so the count of unit records goes
  // from 0 to 1.
  simulation::fogobj_bedna_upadla_do_fogu(crate_);  // its remembered copy
  frame();
  ASSERT_EQ(records_of(regobj_unit), 1);
  const TRegPic& copy = *first_of(regobj_unit)->rp;
  EXPECT_EQ(copy.fog, fog_remembered);
  EXPECT_EQ(copy.pic_count(), 1);
  // Kept as a value, because it is compared after the copy has been forgotten and `copy` can no
  // longer be relied on.
  const TRect copy_rect = const_cast<TRegPic&>(copy).get_rect();
  // The hex is made visible before the fog objects are told of it, so that the next frame draws
  // the real crate.
  set_fog(9, 6, 1);
  simulation::fogobj_hex_je_nove_videt(9, 6);  // seen again: the copy is forgotten
  EXPECT_EQ(simulation::nfogobj, 0);
  EXPECT_EQ(dirty(), std::vector<TRect>{copy_rect}) << "where the copy stood is repainted";
  frame();
  ASSERT_EQ(records_of(regobj_unit), 1);
  // Crate and copy share a typ, so only the pointer to the registration tells which of them is
  // drawn.
  EXPECT_EQ(first_of(regobj_unit)->rp, crate_.draw_rp) << "the crate itself again";

  // The flag's hex is still unexplored; the side alone makes the flag visible.
  world::bflags[1].side = 1;  // the local player's flag
  frame();
  EXPECT_EQ(world::bflags[1].draw_rp->fog, fog_visible);
  world::druh_fogu = 2;  // the script switched the fog off
  frame();
  EXPECT_EQ(records_of(regobj_unit), 1);
  EXPECT_EQ(corpse_.draw_rp->fog, fog_visible);
  EXPECT_EQ(world::prekazky[1]->draw_rp->fog, fog_visible);
}

TEST_F(ObjLayer, FogChangeRepaintsTheSectorsShowingTheHex) {
  frame();
  frame();
  const auto before = pixels();
  // Unlike set_fog, which only writes the hex, this call also records the changed sectors that the
  // frame has to repaint.
  sectors_set_zobrfog(5, 4, 0x80 | 2);  // the tree's hex falls into fog
  std::vector<TRect> marked;
  // Collected before the frame, which empties the list.
  for (std::int32_t i = 0; i < u_sectors::changecount_visible; ++i) {
    const tchangedsector c = u_sectors::changelist_visible[std::size_t(i)];
    marked.push_back(sector_at(c.x, c.y).rect);
  }
  ASSERT_FALSE(marked.empty());
  frame();
  EXPECT_EQ(u_sectors::changecount_visible, 0);
  EXPECT_EQ(world::prekazky[1]->draw_rp->fog, fog_remembered);
  // The whole tree changes to its fogged look, and its picture may reach beyond the marked
  // sectors.
  marked.push_back(world::prekazky[1]->draw_rp->get_rect());  // the tree's own picture changed
  const auto d = differing(before, pixels());
  EXPECT_FALSE(d.empty());
  for (const auto& [x, y] : d) {
    bool inside = false;
    for (const TRect& r : marked) inside = inside || pictures::is_point_in_rect(x, y, r);
    ASSERT_TRUE(inside) << x << "," << y;
  }
}

// A person inside a building follows the building when shown there and is hidden otherwise,
// whatever their own sighting says. In the last two rows the human is unseen in a seen building
// and gets 0, then seen in an unseen building and gets 2.
TEST_F(ObjLayer, FogStatesOfPeopleVehiclesAndBuildings) {
  auto* h = world_.unit<world::TKQHuman>(2, 6, 6, 0, false);
  auto* v = world_.unit<world::TKQVehicle>(2, 8, 8, 0, false);
  auto* b = world_.unit<world::TKQBuilding>(2, 11, 10, 0, false);
  struct Case {
    const char* what;
    bool human_seen, vehicle_seen, building_seen;
    bool inside, shown_inside, fog_off;
    std::uint8_t human, vehicle, building;
  };
  const Case cases[] = {
      {"all seen", true, true, true, false, false, false, 0, 0, 0},
      {"none seen", false, false, false, false, false, false, 2, 2, 2},
      {"fog off", false, false, false, false, false, true, 0, 0, 0},
      {"inside a seen building", true, true, true, true, false, false, 2, 0, 0},
      {"shown inside a seen building", false, true, true, true, true, false, 0, 0, 0},
      {"shown inside an unseen building", true, true, false, true, true, false, 2, 0, 2},
  };
  for (const Case& c : cases) {
    // Index 1 is the local player's side. Each row sets all the inputs again, so no row depends on
    // the one before.
    h->kdokolikvidi[1] = c.human_seen;
    v->kdokolikvidi[1] = c.vehicle_seen;
    b->kdokolikvidi[1] = c.building_seen;
    h->jeuvnitr = c.inside ? b : nullptr;
    h->jeuvnitrvidet = c.shown_inside;
    world::druh_fogu = c.fog_off ? 2 : 0;
    frame();
    EXPECT_EQ(h->draw_rp->fog, c.human) << c.what;
    EXPECT_EQ(v->draw_rp->fog, c.vehicle) << c.what;
    EXPECT_EQ(b->draw_rp->fog, c.building) << c.what;
  }
  h->jeuvnitr = nullptr;
  // The units are retired while the drawing and the view object are still up; world_ belongs to
  // the base fixture and outlives both.
  for (world::TKQUnit* u : {static_cast<world::TKQUnit*>(h), static_cast<world::TKQUnit*>(v),
                            static_cast<world::TKQUnit*>(b)})
    obj_draw_jednotka_opustila_mapu(u);
}

TEST_F(ObjLayer, RepaintByRectanglesEqualsOneDrawOfEveryRecord) {
  // Many crates on random hexes, overlapping one another and the tree.
  std::mt19937 rng(78);
  std::vector<std::unique_ptr<Crate>> crates;
  std::vector<std::unique_ptr<world::tjednabedna>> links;
  // The head made by the constructor is kept, since the new nodes are chained in front of it.
  world::tjednabedna* const own = world::seznam_beden;
  for (int i = 0; i < 300; ++i) {
    auto c = std::make_unique<Crate>();
    c->ys = 2 + std::int32_t(rng() % 14);
    // Counted from the row's own first column, so the first ten hexes of rows 2 to 15 are used.
    // 300 crates on 140 hexes must share places.
    c->xs = world::map->hminx[std::size_t(c->ys)] + std::int32_t(rng() % 10);
    c->CrateType = 1;
    c->stav1 = 1 + std::int32_t(rng() % 5);
    c->smer = std::uint8_t(rng() % 6);
    links.push_back(std::make_unique<world::tjednabedna>(world::tjednabedna{c.get(), world::seznam_beden}));
    world::seznam_beden = links.back().get();
    crates.push_back(std::move(c));
  }
  frame();
  const auto by_rectangles = pixels();
  // Every record drawn once over the whole view, without the cell index.
  pictures::player layer = get_it_obj();
  // Colours and depths are both cleared; depths left from the first drawing would otherwise affect
  // which pixels the second one writes.
  pictures::clear_layer(layer, 0);
  pictures::clear_layer_zbuffer(layer, 0);
  obj_draw2(world::mvr2rect());
  EXPECT_EQ(by_rectangles, pixels());
  // The local nodes die with this test, and the destructor must find the node that it is to
  // delete.
  world::seznam_beden = own;
}

// Both switches act on the drawing and not on the registration: the corpse keeps its record while
// its rectangle stays empty, and the tree shows that other kinds are still drawn.
TEST_F(ObjLayer, HiddenKindsAreRegisteredButNotDrawn) {
  pictures::EngineOptions.ColdMeats = false;
  pictures::vypnout_jednotky = true;
  frame();
  EXPECT_EQ(records_of(regobj_corpse), 1);
  EXPECT_EQ(drawn_in(*corpse_.draw_rp), 0);
  EXPECT_EQ(drawn_in(*crate_.draw_rp), 0);
  EXPECT_GT(drawn_in(*world::prekazky[1]->draw_rp), 0);
}

TEST_F(ObjLayer, ObjectsOnAnInvalidHexAreNamed) {
  // Far outside the map, which is 24 hexes wide.
  world::bflags[1].x = 500;
  EXPECT_THROW(
      {
        try {
          frame();
        } catch (const foundation::Exception& e) {
          // rfind with position 0 tests whether the text begins with these words. The exception is
          // thrown on, so that EXPECT_THROW sees it too.
          EXPECT_EQ(std::string(e.what()).rfind("neplatny hex bflag[1]!", 0), 0u) << e.what();
          throw;
        }
      },
      foundation::Exception);
  // Back to a valid hex before the destructor retires the flag.
  world::bflags[1].x = 7;
}

}  // namespace
}  // namespace drawing
