// The overlay: items painted over the object layer for one frame and put
// back the next, the item cap, the message lines, the selection marks, the
// building placement preview, the floating text and the area markers.
#include "drawing/u_overlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <tuple>
#include <vector>

#include "drawing/tests/objdraw_fixture.h"
#include "foundation/ucolutils.h"
#include "pictures/u_drawdat.h"
#include "pictures/ugr.h"
#include "pictures/upalreg.h"
#include "render/tests/panx_fixture.h"
#include "simulation/ugame_result.h"
#include "world/hexgeom.h"
#include "world/uareasel.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/uenv.h"
#include "world/ugameinit.h"
#include "world/upredicates.h"

namespace drawing {
namespace {

using namespace objdraw_testing;
namespace pic = pictures;

// Drives the overlay through its frame cycle: anim_prepare gathers the items and paints them on a
// layer, overlay_store shows what was gathered, and anim_undo puts the covered pixels back. The
// Overlay fixture owns a layer of random noise, so a test can compare pixels before and after;
// BuildPreview builds on it with one building type and pictures whose palette colours tell a
// fitting place from a blocked one. Draw calls made by a test itself go through anim_set_top_pass
// and run inside anim_prepare, while marks, waypoints, floating text and areas are read from
// globals. Several of those globals point at pictures owned by a test or its fixture, so they are
// cleared before the owner dies. The SpecIcon tests use no layer and ask spec_icon directly.
constexpr std::int32_t kW = 160, kH = 120;

// Holds the layer and the three selection pictures. The view starts at (0, 0), so map and view
// positions agree until a test moves it.
class Overlay : public ObjScene {
 protected:
  Overlay() {
    world::mvr.x = 0;
    world::mvr.y = 0;
    anim_init();
    layer_ = pic::create_zlayer(kW, kH, "overlay test");
    std::mt19937 rng(7);
    // Noise rather than a plain fill: a pixel put back in the wrong place, or not at all, almost
    // surely differs from what was there. Depths lie in 0..199.
    for (std::int32_t y = 0; y < kH; ++y)
      for (std::int32_t x = 0; x < kW; ++x) {
        pic::layer_getline(layer_, y)[x] = std::uint16_t(rng());
        pic::layer_getzline(layer_, y)[x] = std::uint16_t(rng() % 200);
      }
    // The global table is used from index 1, the owning array from 0, hence the k - 1.
    for (std::int32_t k = 1; k <= 3; ++k) {
      marks_[std::size_t(k - 1)] = make_set('S', 4, 6, 6);
      pic::pg_animsel[k] = marks_[std::size_t(k - 1)].get();
    }
  }
  // The body runs before marks_ is destroyed, so the globals let go of the pictures while these
  // still exist. The empty top pass drops a lambda that may hold references to locals of a
  // finished test.
  ~Overlay() override {
    for (std::int32_t k = 1; k <= 3; ++k) pic::pg_animsel[k] = nullptr;
    render::PANXLua = nullptr;
    anim_set_top_pass({});
    anim_close();
    pic::kill_layer(layer_);
    simulation::clear_rvypisy();
  }

  // Copies the layer row by row, kW colours followed by the kW depths of the same row, so one
  // comparison covers both. A row takes 2 * kW = 320 entries.
  std::vector<std::uint16_t> pixels() const {
    std::vector<std::uint16_t> v;
    for (std::int32_t y = 0; y < kH; ++y) {
      const std::uint16_t* l = pic::layer_getline(layer_, y);
      const std::uint16_t* z = pic::layer_getzline(layer_, y);
      v.insert(v.end(), l, l + kW);
      v.insert(v.end(), z, z + kW);
    }
    return v;
  }

  pic::player layer_ = nullptr;
  std::array<std::unique_ptr<pic::TPicSet>, 3> marks_;
  pic::tpal pal_ = palette(0x1234);
};

// Compares the layer with its own state at the start of the same frame. The fixed seeds keep the
// run repeatable, and a fresh pass is set each time because the lambda refers to n, which lives
// for one frame.
TEST_F(Overlay, UndoLeavesTheObjectLayerAsItWas) {
  std::mt19937 rng(20261230);
  const pic::TPicSet* set = marks_[0].get();
  const std::unique_ptr<pic::TPicSet> zset = make_set('Z', 4, 8, 5);
  const std::unique_ptr<pic::TPicSet> xset = make_set('X', 6, 9, 7);
  for (int frame = 0; frame < 60; ++frame) {
    const std::vector<std::uint16_t> before = pixels();
    const int n = 1 + int(rng() % 40);
    anim_set_top_pass([&] {
      for (int i = 0; i < n; ++i) {
        // x runs from -20 to 179 and y from -20 to 139, so items also hang over the borders or
        // miss the 160 x 120 layer, which exercises clipping in both the painting and the
        // restoring.
        const std::int32_t x = std::int32_t(rng() % (kW + 40)) - 20, y = std::int32_t(rng() % (kH + 40)) - 20;
        switch (rng() % 5) {
          case 0: draw_backup_pic(x, y, set, &pal_, 1 + std::int32_t(rng() % 4)); break;
          case 4: draw_backup_pich(x, y, xset.get(), &pal_, 1 + std::int32_t(rng() % 6)); break;  // half-transparent
          case 1: draw_backup_text(x, y, std::uint16_t(rng()), u"Go 7"); break;
          case 2:
            draw_backup_line(x, y, std::int32_t(rng() % kW), std::int32_t(rng() % kH), std::uint16_t(rng()));
            break;
          default:  // tested against the depth, never written
            draw_backup_picz(x, y, -1 - std::int32_t(rng() % 300), &pal_, 1 + std::int32_t(rng() % 4), zset.get());
            break;
        }
      }
    });
    anim_prepare(layer_);
    // Without this check an overlay that paints nothing would pass the undo comparison. The
    // condition allows for a frame in which no item was stored.
    if (overlay_store()->ItemCount() > 0) {
      EXPECT_NE(pixels(), before) << "frame " << frame;
    }
    anim_undo();
    const std::vector<std::uint16_t> after = pixels();
    std::size_t first = 0;
    while (first < after.size() && after[first] == before[first]) ++first;
    // The index is turned back into a place by the layout of pixels(): 500 is row 500 / 320 = 1,
    // the remainder 180 is past 160 and so a depth, at x = 500 % 160 = 20.
    ASSERT_EQ(first, after.size()) << "frame " << frame << ", " << n << " items: first change at row "
                                   << first / (2 * kW) << (first % (2 * kW) < kW ? " colour" : " depth") << " x "
                                   << first % kW;
  }
}

// The positions stay within x 10..109 and y 10..89, well inside the layer, so the count is held
// down by the cap and not by clipping. The surplus 100 calls must be harmless.
TEST_F(Overlay, AFrameHoldsAtMost2000Items) {
  anim_set_top_pass([&] {
    for (int i = 0; i < 2100; ++i) draw_backup_pic(10 + i % 100, 10 + i % 80, marks_[0].get(), &pal_, 1);
  });
  anim_prepare(layer_);
  EXPECT_EQ(overlay_store()->ItemCount(), pic::kRegBackItems);
}

// Five calls that must be ignored without failing: a set with nothing loaded, frame -1, a null
// set, a line whose ends coincide and an empty text.
TEST_F(Overlay, NothingIsAddedForUnreadySetsNegativeFramesEmptyTextsAndPointLines) {
  pic::TPicSet unready("", "", 1);
  anim_set_top_pass([&] {
    draw_backup_pic(20, 20, &unready, &pal_, 1);
    draw_backup_pic(20, 20, marks_[0].get(), &pal_, -1);
    draw_backup_pic(20, 20, nullptr, &pal_, 1);
    draw_backup_line(5, 5, 5, 5, 0xFFFF);
    draw_backup_text(5, 5, 0xFFFF, u"");
  });
  anim_prepare(layer_);
  EXPECT_EQ(overlay_store()->ItemCount(), 0);
}

TEST_F(Overlay, MessageLinesGoToTheInterfaceEveryFrame) {
  render::testing::RecordingLua lua;
  render::PANXLua = &lua;
  simulation::clear_rvypisy();
  simulation::rvypisy[0] = u"Gold ^ 5";
  simulation::rvypisy[1] = u"two";
  simulation::rvypisy[2] = u"not shown";
  // The count decides what is sent: rvypisy[2] is filled but lies beyond it, so its text must not
  // appear.
  simulation::nrvypisu = 2;
  anim_prepare(layer_);
  anim_undo();
  anim_prepare(layer_);
  const std::vector<std::string> sent = lua.With("FROMKQ_DISPLAY_STRINGS({");
  // Two prepared frames give two equal messages, although the lines did not change in between:
  // they are sent anew each time and not just on change.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], sent[1]);
  const std::string empty = lua.SafeString_UTF8(u"");
  // The command carries 15 strings whatever the count: the two lines and 13 empty ones here. A ^
  // in a line reaches the interface as #C.
  std::string want = "FROMKQ_DISPLAY_STRINGS({" + lua.SafeString_UTF8(u"Gold #C 5") + "," + lua.SafeString_UTF8(u"two");
  for (int i = 2; i < 15; ++i) want += "," + empty;
  EXPECT_EQ(sent[0], want + "})");
}

// ---- Selection animations ----

TEST_F(Overlay, AMarkFliesFromItsStartToTheHexCentreAndEnds) {
  std::int32_t cx = 0, cy = 0;
  world::hex_coordinates(5, 4, cx, cy);
  // The target hex is split in the argument list: its x comes third and its y last, with the
  // colour and the unit between them. Here that is hex (5, 4) in colour 2.
  animsel_add(cx - 30, cy + 7, 5, 2, nullptr, 4);
  ASSERT_EQ(nasel, 1);
  const tasel& a = asel[1];
  EXPECT_TRUE(a.platny);
  EXPECT_EQ(a.pocfazi, 4);
  EXPECT_EQ(a.barva, 2);
  // start + (target - start) p / 4, rounded: -30 -> -22.5, -15, -7.5, 0 (x); 7 -> 5.25, 3.5, 1.75, 0 (y)
  const std::int32_t want_x[] = {-22, -15, -7, 0}, want_y[] = {5, 4, 2, 0};
  for (int p = 1; p <= 4; ++p) {
    animsel_tick();
    std::int32_t x = 0, y = 0;
    animsel_position(a, x, y);
    // The tolerance of one pixel accepts either rounding of a half, such as -22.5 to -22 or -23.
    EXPECT_NEAR(x - cx, want_x[p - 1], 1) << "phase " << p;
    EXPECT_NEAR(y - cy, want_y[p - 1], 1) << "phase " << p;
  }
  // The last phase is still shown: after four ticks the mark stands on its target and is valid,
  // and the fifth tick frees the slot. The reference a stays usable because it names a slot of
  // asel, not a copy.
  EXPECT_EQ(a.cfaze, 4);
  animsel_tick();
  EXPECT_FALSE(a.platny);
  EXPECT_EQ(nasel, 0);
}

// The unit moves between the start of the mark and its first tick, so a target read from the unit
// at the tick would give 400. After that tick the slot holds no pointer to the unit either, so the
// mark does not depend on the unit living on.
TEST_F(Overlay, AMarkOnAUnitKeepsThePointWhereTheUnitStood) {
  world::TKQUnit unit;
  unit.draw_x = 200;
  unit.draw_y = 150;
  animsel_add(0, 0, 3, 3, &unit, 3);
  unit.draw_x = 400;
  animsel_tick();
  EXPECT_EQ(asel[1].cilx, 200);
  EXPECT_EQ(asel[1].cily, 150);
  EXPECT_EQ(asel[1].cilobj, nullptr);
}

// Hex (-50, -50) takes no slot. Of the 101 valid marks the last finds the table full and is
// dropped without displacing another; the slots are numbered 1..kMaxSelAnims.
TEST_F(Overlay, AHundredAndFirstMarkAndMarksOffTheMapAreNotStarted) {
  animsel_add(0, 0, -50, 1, nullptr, -50);
  EXPECT_EQ(nasel, 0);
  for (int i = 0; i < 101; ++i) animsel_add(0, 0, 3, 1, nullptr, 3);
  EXPECT_EQ(nasel, kMaxSelAnims);
  for (std::int32_t i = 1; i <= kMaxSelAnims; ++i) EXPECT_TRUE(asel[std::size_t(i)].platny);
}

TEST_F(Overlay, MarksArePaintedAtTheirPhaseAndPutBack) {
  const std::vector<std::uint16_t> before = pixels();
  std::int32_t cx = 0, cy = 0;
  world::hex_coordinates(2, 2, cx, cy);
  world::mvr.x = cx - kW / 2;
  world::mvr.y = cy - kH / 2;
  // Start and target are the same point, in the middle of the view, so the mark is visible in
  // whatever phase it is drawn.
  animsel_add(cx, cy, 2, 1, nullptr, 2);
  anim_prepare(layer_);
  EXPECT_EQ(overlay_store()->ItemCount(), 0);  // phase 0 is not drawn
  anim_undo();
  animsel_tick();
  anim_prepare(layer_);
  EXPECT_EQ(overlay_store()->ItemCount(), 1);
  EXPECT_NE(pixels(), before);
  anim_undo();
  EXPECT_EQ(pixels(), before);
}

// A negative first value opens a path at the unit whose number follows; the entries after it are
// the hexes to visit. The first path, entries 1 and 2, has no unit and must add nothing. The
// second runs from the walker to (5, 5) and on to (6, 5), which makes the four items.
TEST_F(Overlay, AWaypointPathWhoseStartUnitIsGoneIsSkippedToTheNextStart) {
  const std::unique_ptr<pic::TPicSet> flag = make_set('S', 2, 4, 4);
  pic::pg_vlajka = flag.get();
  world::TKQHuman* walker = world_.human(1, 6, 6);
  std::int32_t cx = 0, cy = 0;
  world::hex_coordinates(5, 5, cx, cy);
  world::mvr.x = cx - kW / 2;
  world::mvr.y = cy - kH / 2;
  world::mvlajecek = 0;
  world::nvlajecek = 5;
  world::vlajecky[1] = {-2, 9999};  // no such unit: its path is skipped
  world::vlajecky[2] = {4, 4};
  world::vlajecky[3] = {-3, walker->cislo};
  world::vlajecky[4] = {5, 5};
  world::vlajecky[5] = {6, 5};
  anim_prepare(layer_);
  EXPECT_EQ(overlay_store()->ItemCount(), 4);  // two lines and two flags
  anim_undo();
  // With the count at zero the entries still in the table must be ignored.
  world::nvlajecek = 0;
  anim_prepare(layer_);
  EXPECT_EQ(overlay_store()->ItemCount(), 0);
  world::vlajecky = {};
  // The flag picture belongs to this test, so the global must not outlive it.
  pic::pg_vlajka = nullptr;
}

// ---- Building placement preview ----

// Where an item stands (view pixels), its picture and its tint: 'g' when
// the colour of its frame is pure green, 'r' when pure red, '?' else.
struct Mark {
  std::int32_t x, y, pid;
  char tint;
  auto operator<=>(const Mark&) const = default;
};
// GoogleTest picks this up when a comparison fails, so the message lists positions and tints
// instead of raw bytes.
std::ostream& operator<<(std::ostream& o, const Mark& m) {
  return o << "(" << m.x << "," << m.y << " pid " << m.pid << " " << m.tint << ")";
}

// Frame k of a picture set is filled with one colour index, base + k, so the palette entry at that
// index tells the tint in which the frame appears. Direction d shows frame d + 1.
class BuildPreview : public Overlay {
 protected:
  static constexpr std::int32_t kType = 2;
  static constexpr std::uint8_t kBody = 100, kMarker = 150;  // colour index of frame k: base + k
  BuildPreview() {
    // The real building table is moved aside and replaced by four blank types, of which kType is
    // set up. The destructor moves it back, so other tests see it unchanged.
    saved_buildings_ = std::move(world::defbuildings.buildings);
    world::defbuildings.buildings.clear();
    world::defbuildings.buildings.resize(4);
    type().kind = 3;
    type().entrances = {1, {{0, 1}}};
    saved_place_ = pic::pg_budovy_place.v;
    saved_place_pal_ = pic::pp_budovy_place.v;
    pic::pg_budovy_place.v.assign(4, nullptr);
    pic::pp_budovy_place.v.assign(4, nullptr);
    pic::pg_budovy_place[kType] = place_.get();
    pic::prepare_placepal(&place_pal_);
    pic::pp_budovy_place[kType] = &place_pal_;
    pic::prepare_placepal(&enter_pal_);
    pic::pg_enter_bud = enter_.get();
    pic::pp_enter_bud = &enter_pal_;
    pic::rumun_zobr = 1;
    pic::rumun_hx = 12;
    pic::rumun_hy = 10;
    pic::rumun_druh = kType;
    pic::rumun_smer = 0;
    // A view large enough for the exit area five hexes off.
    pic::kill_layer(layer_);
    // The base destructor frees whatever layer_ holds, so the small layer had to be freed before
    // this one takes its place.
    layer_ = pic::create_zlayer(400, 300, "preview test");
    std::int32_t cx = 0, cy = 0;
    world::hex_coordinates(12, 10, cx, cy);
    // Puts hex (12, 10) in the middle of the 400 x 300 view. The positions from at() depend on
    // this, so they must be worked out after it.
    world::mvr.x = cx - 200;
    world::mvr.y = cy - 150;
  }
  ~BuildPreview() override {
    pic::rumun_zobr = 0;
    pic::rumun_multi = false;
    pic::PassableExit = false;
    pic::CanBuildExtension = {};
    pic::pg_enter_bud = nullptr;
    pic::pp_enter_bud = nullptr;
    pic::pg_budovy_place.v = saved_place_;
    pic::pp_budovy_place.v = saved_place_pal_;
    world::defbuildings.buildings = std::move(saved_buildings_);
  }
  static world::tdefbuilding& type() { return world::defbuildings.buildings[kType]; }

  // The view position of a hex centre.
  static std::pair<std::int32_t, std::int32_t> at(std::int32_t hx, std::int32_t hy) {
    std::int32_t x = 0, y = 0;
    world::hex_coordinates(hx, hy, x, y);
    return {x - world::mvr.x, y - world::mvr.y};
  }
  static Mark mark_at(std::int32_t hx, std::int32_t hy, std::int32_t pid, char tint) {
    const auto [x, y] = at(hx, hy);
    return {x, y, pid, tint};
  }
  // The items of one frame drawn from `set`, in the order drawn.
  std::vector<Mark> frame_marks(const pic::TPicSet* set, std::uint8_t base) {
    // Paints a frame, reads its items and undoes it, so calls can follow each other on an
    // unpainted layer. Items from other sets are passed over, since one frame holds both bodies
    // and markers. For body frame 5 the tint is read at palette index 100 + 5.
    anim_prepare(layer_);
    std::vector<Mark> v;
    for (std::int32_t i = 0; i < overlay_store()->ItemCount(); ++i) {
      const pic::TRegBackItem& it = overlay_store()->Item(i);
      if (it.pic != set) continue;
      std::int32_t r = 0, g = 0, b = 0;
      foundation::hicolor_to_rgb((*it.pal)[std::size_t(base + it.pid)], r, g, b);
      v.push_back({it.x, it.y, it.pid, r == 0 && b == 0 && g > 0 ? 'g' : g == 0 && b == 0 && r > 0 ? 'r' : '?'});
    }
    anim_undo();
    return v;
  }

  std::unique_ptr<pic::TPicSet> place_ = make_set('X', 6, 10, 8, kBody), enter_ = make_set('X', 6, 4, 4, kMarker);
  pic::tpal place_pal_ = palette(0x4321), enter_pal_ = palette(0x2468);
  std::vector<world::tdefbuilding> saved_buildings_;
  std::vector<pic::PSet> saved_place_;
  std::vector<pic::PPal> saved_place_pal_;
};

TEST_F(BuildPreview, GreenWhereTheBuildingFitsRedWhereNotAndEntrancesByWhatStandsOnThem) {
  world::tprekazka tree;
  // The body follows rumun_zobr alone, 1 green and 2 red; the entrance follows what stands on its
  // hex. The second and third cases set the two apart.
  struct Case {
    std::uint8_t zobr;
    bool tree_on_entrance;
    char body, entrance;
  } const cases[] = {{1, false, 'g', 'g'}, {2, false, 'r', 'g'}, {1, true, 'g', 'r'}};
  pic::rumun_smer = 4;  // the entrance (0, 1) turns to (1, 0)
  for (const Case& c : cases) {
    pic::rumun_zobr = c.zobr;
    // The map is indexed row first, so [10][13] is hex (13, 10): the building's (12, 10) plus the
    // turned entrance (1, 0).
    world::hexes[10][13].prek = c.tree_on_entrance ? &tree : nullptr;
    EXPECT_EQ(frame_marks(place_.get(), kBody), std::vector<Mark>{mark_at(12, 10, 5, c.body)}) << int(c.zobr);
    EXPECT_EQ(frame_marks(enter_.get(), kMarker), std::vector<Mark>{mark_at(13, 10, 1, c.entrance)})
        << int(c.zobr) << " " << c.tree_on_entrance;
  }
  world::hexes[10][13].prek = nullptr;
  pic::rumun_zobr = 0;
  EXPECT_TRUE(frame_marks(place_.get(), kBody).empty());
  pic::rumun_zobr = 1;
  pic::rumun_hx = -5;
  EXPECT_EQ(overlay_items_of_a_frame(layer_), 0) << "off the map";
}

// The order of the vectors matters here, since later items cover earlier ones. The sides keep
// their places and directions; turning the main building from 1 to 4 alone reverses which side is
// drawn first.
TEST_F(BuildPreview, ThreePartBuildingDrawsTheFartherSideFirst) {
  pic::rumun_multi = true;
  pic::rumun_druh1 = pic::rumun_druh2 = kType;
  pic::rumun_hx1 = 14, pic::rumun_hy1 = 11, pic::rumun_smer1 = 4;
  pic::rumun_hx2 = 11, pic::rumun_hy2 = 11, pic::rumun_smer2 = 1;
  const Mark main = mark_at(12, 10, 2, 'g'), one = mark_at(14, 11, 5, 'g'), two = mark_at(11, 11, 2, 'g');
  pic::rumun_smer = 1;
  EXPECT_EQ(frame_marks(place_.get(), kBody), (std::vector<Mark>{two, main, one}));
  pic::rumun_smer = 4;
  EXPECT_EQ(frame_marks(place_.get(), kBody), (std::vector<Mark>{one, {main.x, main.y, 5, 'g'}, two}));
  // Side one is still on the map, yet it is dropped together with side two.
  pic::rumun_hx2 = -3;  // a side off the map: the main building alone
  EXPECT_EQ(frame_marks(place_.get(), kBody), (std::vector<Mark>{{main.x, main.y, 5, 'g'}}));
}

TEST_F(BuildPreview, WorkshopMarksItsExitAreaAndExtensionPlaces) {
  type().kind = world::b_workshop;
  // Entrances are drawn from the same marker set as the exit area, so they are removed to keep
  // them out of the result.
  type().entrances = {};
  // Slot 1 is left unset and must give no marker. Each extension place is tinted by its own flag,
  // independent of PassableExit, so the frame holds nine exit markers and two extension markers.
  pic::CanBuildExtension[0] = {14, 10, false};
  pic::CanBuildExtension[2] = {10, 10, true};
  for (const bool passable : {true, false}) {
    pic::PassableExit = passable;
    const char t = passable ? 'g' : 'r';
    // Five hexes back and its ring, and the two beside the hex four back.
    std::vector<Mark> want;
    for (const auto& [x, y] : {std::pair{12, 4}, {13, 5}, {13, 6}, {12, 6}, {11, 5}, {11, 4}, {12, 5}, {13, 7}, {11, 6}})
      want.push_back(mark_at(x, y, 1, t));
    want.push_back(mark_at(14, 10, 1, 'r'));
    want.push_back(mark_at(10, 10, 1, 'g'));
    std::vector<Mark> got = frame_marks(enter_.get(), kMarker);
    // Sorting both sides leaves the drawing order open and checks just which markers appear.
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << "passable " << passable;
  }
}

// ---- Floating text ----

TEST_F(Overlay, FloatingTextRisesOneRightTwoUpAndEnds) {
  const std::unique_ptr<pic::TPicSet> letters = make_set('S', 6, 4, 4);
  pic::pg_textiky = letters.get();
  world::mvr.x = 10;
  world::mvr.y = 20;
  struct Case {
    const char* text;
    std::vector<std::int32_t> pids;  // from the bottom up
  } const cases[] = {{"Lc", {5, 1}}, {"sRa", {6, 3, 4}}, {"xD?", {0, 2, 2}}, {"L1", {0, 1}}};
  for (const Case& c : cases) {
    textik = c.text;
    textik_x = 60;
    textik_y = 90;
    textik_del = 3;
    for (std::int32_t frame = 0; frame < 4; ++frame) {
      anim_prepare(layer_);
      std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> got, want;
      for (std::int32_t i = 0; i < overlay_store()->ItemCount(); ++i) {
        const pic::TRegBackItem& it = overlay_store()->Item(i);
        got.emplace_back(it.x, it.y, it.pid);
      }
      if (frame < 3)
        for (std::size_t k = 0; k < c.pids.size(); ++k)
          if (c.pids[k] != 0) want.emplace_back(50 + frame, 70 - 2 * frame - 10 * std::int32_t(k), c.pids[k]);
      EXPECT_EQ(got, want) << c.text << " frame " << frame;
      anim_undo();
    }
    // Preparing a frame is what moves the text: three drawn frames use up textik_del and shift x
    // from 60 to 63, and the fourth draws nothing and moves nothing.
    EXPECT_EQ(textik_del, 0);
    EXPECT_EQ(textik_x, 63);
  }
  pic::pg_textiky = nullptr;
}

// ---- Map areas ----

TEST_F(Overlay, AreaMarkersCoverTheirHexesOrOnlyTheBorder) {
  std::array<std::unique_ptr<pic::TPicSet>, 2> symbols = {make_set('S', 3, 4, 4), make_set('S', 3, 4, 4)};
  pic::pg_symbol_area[0] = symbols[0].get();
  pic::pg_symbol_area[1] = symbols[1].get();
  world::mvr.x = 100;
  world::mvr.y = 40;
  world::mvr.idx = kW;
  world::mvr.idy = kH;
  simulation::tick = 9;  // frame 9 div 4 mod 3 + 1 = 3
  std::int32_t nx = 0, ny = 0;
  world::hex_to_node(10, 7, nx, ny);
  world::nodes[ny][nx].vyska = 3;  // an odd height: the marker stands on the next even row
  // A 3 x 3 block of hexes 8..10 x 5..7 in a mask one wider.
  const auto add = [](std::uint8_t slot) {
    world::tselection* sel = world::create_selection(8, 5, 4, 3);
    // The mask is four columns wide, so a row starts every four entries and hex (10, 6) is entry 1
    // * 4 + 2 = 6. The fourth column stays outside the area and must get no marker.
    for (std::int32_t y = 0; y < 3; ++y)
      for (std::int32_t x = 0; x < 3; ++x) sel->data[std::size_t(y * 4 + x)] = 1;
    const std::int32_t n = world::add_area("block", sel);
    world::areas[n]->index_minimap = slot;
    // The area's rectangle decides whether it is looked at for the view, as the last check of this
    // test shows, so it is refreshed once the area is set up.
    world::update_area_rect(n);
  };
  struct Case {
    std::uint8_t slot;  // world::area_mmap_colors: 2 symbol 1 everywhere, 3 symbol 2 on the border, 1 none
    const pic::TPicSet* set;
    bool centre;
  } const cases[] = {{2, symbols[0].get(), true}, {3, symbols[1].get(), false}, {0, nullptr, false}};
  for (const Case& c : cases) {
    add(c.slot);
    anim_prepare(layer_);
    std::vector<std::pair<std::int32_t, std::int32_t>> got, want;
    for (std::int32_t i = 0; i < overlay_store()->ItemCount(); ++i) {
      const pic::TRegBackItem& it = overlay_store()->Item(i);
      EXPECT_EQ(it.pic, c.set);
      EXPECT_EQ(it.pid, 3);
      got.emplace_back(it.x, it.y);
    }
    anim_undo();
    if (c.set != nullptr)
      for (std::int32_t y = 5; y <= 7; ++y)
        for (std::int32_t x = 8; x <= 10; ++x) {
          // In the 3 x 3 block (9, 6) is the one hex with the area on all sides, so a border-only
          // symbol gives eight markers and a full one nine.
          if (x == 9 && y == 6 && !c.centre) continue;
          std::int32_t px = 0, py = 0;
          world::hex_coordinates(x, y, px, py);
          want.emplace_back(px - world::mvr.x, py + (py & 1) - world::mvr.y);
        }
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << "slot " << int(c.slot);
    world::delete_areas();
  }
  add(2);
  world::mvr.x = 2000;  // the area's rectangle misses the view
  EXPECT_EQ(overlay_items_of_a_frame(layer_), 0);
  world::delete_areas();
  pic::pg_symbol_area[0] = pic::pg_symbol_area[1] = nullptr;
}

// ---- Special places ----

TEST(SpecIcon, TypesPickTheirSetFrameAndHeight) {
  // Types from -100 to 0 share one set and climb through its frames: 1 at -100, 8 at -50, 16 at 0.
  // Type -101, just past that range, switches to another set. The last number is how far the icon
  // is raised.
  struct Case {
    std::int32_t typ;
    const pic::TPicSet* set;
    std::int32_t pid, up;
  } const cases[] = {
      {0, pic::pg_symbol_mina, 16, 0},   {-100, pic::pg_symbol_mina, 1, 0}, {-50, pic::pg_symbol_mina, 8, 0},
      {-101, pic::pg_symbol_mina_remote, 1, 0}, {1, pic::pg_symbol_ropa, 1, 0}, {7, pic::pg_symbol_lab, 1, 30},
      {4, pic::pg_symbol_power[1], 1, 30}, {11, pic::pg_symbol_teleport, 1, 0},
  };
  for (const Case& c : cases) {
    TSpecIcon icon;
    ASSERT_TRUE(spec_icon(c.typ, 40, icon)) << c.typ;
    EXPECT_EQ(icon.set, c.set) << c.typ;
    EXPECT_EQ(icon.pid, c.pid) << c.typ;
    EXPECT_EQ(icon.up, c.up) << c.typ;
  }
}

// The cycle length is the number of pictures in the set, five here. For type 1, 45 div 4 is 11 and
// 11 mod 5 is 1, hence frame 2; for type 3, 25 div 8 is 3, hence frame 4.
TEST(SpecIcon, FramesFollowTheGameTick) {
  const std::unique_ptr<pic::TPicSet> set = make_set('S', 5, 4, 4);
  pic::pg_symbol_ropa = set.get();
  pic::pg_symbol_power[0] = set.get();
  TSpecIcon icon;
  spec_icon(1, 25, icon);  // (25 + 20) div 4 mod 5 + 1
  EXPECT_EQ(icon.pid, 2);
  spec_icon(3, 25, icon);  // 25 div 8 mod 5 + 1
  EXPECT_EQ(icon.pid, 4);
  pic::pg_symbol_ropa = nullptr;
  pic::pg_symbol_power[0] = nullptr;
}

// Either outcome is accepted: a false result, or an exception whose text names the type. The
// values include -102, next to the known -101, and both ends of the signed 8-bit range.
TEST(SpecIcon, AnUnknownTypeAsserts) {
  TSpecIcon icon;
  for (std::int32_t typ : {14, 127, -102, -128}) {
    try {
      EXPECT_FALSE(spec_icon(typ, 0, icon)) << typ;
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find("animspec, nezname cislo ikony v specs[i].typ=" + std::to_string(typ)),
                std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
}  // namespace drawing
