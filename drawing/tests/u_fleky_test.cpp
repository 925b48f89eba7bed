// Ground patches: the replacement choice of a full table and of a crowded
// hex, the shapes counted on the hexes, the fog states that decide when a
// patch is drawn, and the patches carried through a saved map stream.
#include "drawing/u_fleky.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "drawing/tests/objdraw_fixture.h"
#include "pictures/ugr.h"
#include "saves/umapstream.h"
#include "testing/recording_view.h"
#include "world/udatstr_globals.h"
#include "world/udestroy.h"
#include "world/ugameinit.h"
#include "world/u_map.h"

namespace drawing {
namespace {

using namespace objdraw_testing;
namespace pic = pictures;

// Gives the patches known shapes and pictures. These must be in place before fleky_init and stay
// until fleky_close.
class Patches : public ObjScene {
 protected:
  Patches() {
    world::defbuildings.buildings.resize(27);
    // A count followed by offsets from the patch's own hex: type 4 covers the hex, its right
    // neighbour and the one a row down, type 26 the hex and its left neighbour.
    world::defbuildings.buildings[4].shape = {3, {{0, 0}, {1, 0}, {0, 1}}};
    world::defbuildings.buildings[26].shape = {2, {{0, 0}, {-1, 0}}};
    for (std::int32_t k = 1; k <= 4; ++k) {
      sets_[std::size_t(k - 1)] = make_set('Z', 4, 20, 10, std::uint8_t(10 * k));
      // The global table only borrows the set; sets_ owns it. The destructor therefore clears the
      // table before the sets go.
      pic::pg_ground_craters[k] = sets_[std::size_t(k - 1)].get();
    }
    set_fog(1);
    fleky_init();
  }
  ~Patches() override {
    fleky_close();
    for (std::int32_t k = 1; k <= 4; ++k) pic::pg_ground_craters[k] = nullptr;
    world::defbuildings = {};
  }
  static void set_fog(std::uint8_t fog) {
    for (std::int32_t y = world::map->hminy; y <= world::map->hmaxy; ++y)
      for (std::int32_t x = world::map->hminx[y]; x <= world::map->hmaxx[y]; ++x) world::hexes[y][x].draw_fog = fog;
  }
  static std::uint8_t count(std::int32_t x, std::int32_t y) { return world::hexes[y][x].fleky; }
  // Looks for a patch's own hex, not for the hexes its shape covers, and returns the lowest such
  // slot or -1.
  static std::int32_t slot_on(std::int32_t hx, std::int32_t hy) {
    for (std::int32_t i = 0; i < kMaxFleky; ++i)
      if (fleky[std::size_t(i)].valid && fleky[std::size_t(i)].hx == hx && fleky[std::size_t(i)].hy == hy) return i;
    return -1;
  }
  static std::int32_t valid_count() {
    std::int32_t n = 0;
    for (const tflek& f : fleky) n += f.valid;
    return n;
  }
  std::unique_ptr<pic::TPicSet> sets_[4];
};

// Fog outranks age: a fogged patch goes before an older one that is seen, and age decides among
// equals.
TEST_F(Patches, AFullTableReplacesTheChosenPatch) {
  struct Slot {
    std::int32_t slot, mark, fog;
  };
  struct Case {
    const char* what;
    std::vector<Slot> slots;  // the others: newer and seen
    std::int32_t replaced;
  } cases[] = {
      {"slot 1 fogged and older", {{0, 2, 0}, {1, 1, 2}}, 1},
      {"slot 0 fogged, slot 1 older but seen", {{0, 2, 2}, {1, 1, 0}}, 0},
      {"all seen: the oldest", {}, 0},
  };
  for (const Case& c : cases) {
    fleky_clear();
    marker = 0;
    // One patch of a single hex on each of the hexes (4 + i, 5), so the slot number gives the hex
    // whose count must fall when that slot is replaced.
    for (std::int32_t i = 0; i < kMaxFleky; ++i) fleky_create_new(4 + i, 5, 6, 1);
    ASSERT_EQ(valid_count(), kMaxFleky);
    for (std::int32_t i = 0; i < kMaxFleky; ++i) fleky[std::size_t(i)].mark = i + 1;
    for (const Slot& s : c.slots) {
      fleky[std::size_t(s.slot)].mark = s.mark;
      fleky[std::size_t(s.slot)].fog = std::uint8_t(s.fog);
    }
    fleky_create_new(6, 12, 6, 2);
    EXPECT_EQ(slot_on(6, 12), c.replaced) << c.what;
    // A new patch takes marker + 1. The marker was set to 0 before the table was filled and has
    // counted every creation, so the next number is kMaxFleky + 1, whichever slot is reused.
    EXPECT_EQ(fleky[std::size_t(c.replaced)].mark, kMaxFleky + 1) << c.what;
    EXPECT_EQ(count(4 + c.replaced, 5), 0) << c.what << ": the replaced patch's hex is counted down";
    EXPECT_EQ(valid_count(), kMaxFleky);
  }
}

// A hex holds eight patches at most, and the new one takes part in the choice. Made on an
// unexplored hex it is the only fogged one, so it is itself removed from slot 8.
TEST_F(Patches, ANinthPatchOnAHexRemovesTheMostFoggedThenOldest) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> fogged;  // slots of the first eight in fog
    std::uint8_t new_fog;              // draw_fog of the hex for the ninth
    std::int32_t removed;              // slot
  } cases[] = {
      {"the older of two fogged", {5, 3}, 1, 3},
      {"all seen: the oldest", {}, 1, 0},
      {"the ninth made in fog", {}, 4, 8},
  };
  for (const Case& c : cases) {
    fleky_clear();
    set_fog(1);
    for (int i = 0; i < 8; ++i) fleky_create_new(10, 10, i % 7, 1);
    // The patches were made on a visible hex and start as seen, so the fog is set by hand. Slots 5
    // and 3 are equally fogged, and 3 was filled earlier.
    for (std::int32_t s : c.fogged) fleky[std::size_t(s)].fog = 2;
    world::hexes[10][10].draw_fog = c.new_fog;
    fleky_create_new(10, 10, 6, 1);
    EXPECT_FALSE(fleky[std::size_t(c.removed)].valid) << c.what;
    EXPECT_EQ(valid_count(), 8) << c.what;
    EXPECT_EQ(count(10, 10), 8) << c.what;
  }
}

TEST_F(Patches, ShapesAreCountedOnTheirHexes) {
  fleky_create_new(10, 10, 6, 4);  // building type 4
  fleky_create_new(14, 8, 6, 2);   // building type 26
  fleky_create_new(14, 8, 0, 3);
  fleky_create_new(4, 4, 6, 1);    // the single hex
  const std::vector<std::pair<world::tshortpoint, int>> counts = {
      {{10, 10}, 1}, {{11, 10}, 1}, {{10, 11}, 1}, {{9, 10}, 0}, {{14, 8}, 2}, {{13, 8}, 2}, {{15, 8}, 0}, {{4, 4}, 1}};
  for (const auto& [p, n] : counts) EXPECT_EQ(count(p.x, p.y), n) << p.x << "," << p.y;
  // Neither patch has (13, 8) as its own hex; both reach it through the left neighbour in their
  // shape. In an emptied table the slots fill in order, so slot_on finds the older one.
  EXPECT_EQ(find_old_flek_on(13, 8), slot_on(14, 8)) << "the older of the two";
  for (const tflek& f : fleky)
    if (f.valid) {
      EXPECT_GE(f.snimek, 1);
      EXPECT_LE(f.snimek, 4);
      EXPECT_EQ(f.rect, pic::pg_ground_craters[f.typ]->GetPic(f.snimek)->get_rect(f.draw_x, f.draw_y));
    }
  // Clearing has to take the counts back from the covered hexes too, not just empty the slots.
  // Counts left behind would make a hex seem crowded later.
  fleky_clear();
  for (const auto& [p, n] : counts) EXPECT_EQ(count(p.x, p.y), 0) << p.x << "," << p.y;
  EXPECT_EQ(fleky_getfirst(), nullptr);
}

TEST_F(Patches, APatchIsDrawnOnceItsHexWasSeenAndStaysDrawn) {
  world::hexes[10][10].draw_fog = 4;  // unexplored
  world::hexes[10][11].draw_fog = 1;  // hex (11, 10)
  fleky_create_new(10, 10, 6, 1);
  fleky_create_new(10, 10, 6, 4);  // also covers (11, 10) and (10, 11)
  tflek& crater = fleky[0];
  tflek& wide = fleky[1];
  ASSERT_EQ(crater.fog, 2);
  // The fog at creation comes from the patch's own hex alone: (11, 10) and (10, 11) are both
  // visible, yet the patch starts as unexplored.
  ASSERT_EQ(wide.fog, 2);
  prep_flek_(crater, crater.fog);
  EXPECT_EQ(crater.draw_rp->pic_count(), 0) << "not drawn in fog";

  // A neighbour under the wide patch comes into sight: only that patch is seen.
  fleky_hex_je_nove_videt(11, 10);
  EXPECT_EQ(wide.fog, 0);
  EXPECT_EQ(crater.fog, 2);

  world::hexes[10][10].draw_fog = 1;
  // Changing draw_fog does not reach the patches by itself; this call passes it on to those that
  // cover the hex.
  fleky_hex_je_nove_videt(10, 10);
  EXPECT_EQ(crater.fog, 0);
  prep_flek_(crater, crater.fog);
  ASSERT_EQ(items(*crater.draw_rp),
            (std::vector<Item>{{crater.draw_x, crater.draw_y, -34, pic::pg_ground_craters[1], crater.snimek, nullptr}}));
  EXPECT_TRUE(crater.draw_rp->flag) << "a new picture is a change";
  prep_flek_(crater, crater.fog);
  EXPECT_FALSE(crater.draw_rp->flag) << "the same picture again is none";

  world::hexes[10][10].draw_fog = 2;  // seen before
  fleky_hex_upadl_do_fogu(10, 10);
  EXPECT_EQ(crater.fog, 0) << "a seen patch stays drawn";
  // Works the state out again from the hex, unlike the call above, which leaves a seen patch
  // alone. A draw_fog of 1, 2 or 4 gives fog 0, 1 or 2, and only 0 is drawn.
  fleky_reset_fog();
  EXPECT_EQ(crater.fog, 1);
  prep_flek_(crater, crater.fog);
  EXPECT_EQ(crater.draw_rp->pic_count(), 0);

  // Off the view nothing is added either.
  world::hexes[10][10].draw_fog = 1;
  fleky_reset_fog();
  ASSERT_EQ(crater.fog, 0);
  // The patch is seen again, so its place outside the view is the only reason left for an empty
  // picture list.
  world::mvr.x = 5000;
  prep_flek_(crater, crater.fog);
  EXPECT_EQ(crater.draw_rp->pic_count(), 0);
}

// The map stream's patches section through the drawing's own store.
class PatchView : public zarn_testing::RecordingView {
 public:
  // These three calls go to the real patch store, so saving and loading work on the slots the test
  // looks at.
  void fleky_clear() override { drawing::fleky_clear(); }
  std::vector<world::tsaveloadflek> fleky_save() override { return drawing::fleky_save(); }
  void fleky_load_storenew(const world::tsaveloadflek& p) override { drawing::fleky_load_storenew(p); }
};

TEST_F(Patches, SavedPatchesComeBackWithTheirNumbersPicturesAndFog) {
  PatchView view;
  world::hexes[8][12].draw_fog = 4;  // hex (12, 8)
  fleky_create_new(12, 8, 3, 4);
  fleky_create_new(5, 5, 6, 1);
  fleky_create_new(9, 14, 0, 2);
  // Saving skips empty slots: slots 0 and 2 give two records, not three.
  fleky_destroy(1);  // a gap in the slots
  fleky[2].mark = 40;
  marker = 40;
  const std::vector<world::tsaveloadflek> saved = fleky_save();
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].v, (std::array<std::int32_t, 7>{1, 12, 8, 3, 4, fleky[0].snimek, 2}));
  for (const char* name : {"map.txt", "map.bin2"}) {
    const saves::MapBytes bytes = saves::save_map_bytes(name);
    world::destroy_game_structures();
    EXPECT_EQ(fleky_getfirst(), nullptr) << "the game's end clears the patches";
    // Set back so that the 41 below has to come from the load, which puts the marker one above the
    // highest number read, 40. The next patch then gets 42.
    marker = 0;
    saves::load_map_bytes(name, bytes);
    EXPECT_EQ(fleky_save(), saved) << name;
    EXPECT_EQ(marker, 41) << name;
    EXPECT_EQ(count(12, 8), 1);
    EXPECT_EQ(count(13, 8), 1);
    // The second pass saves with the hexes in sight while the first patch still holds fog 2, and
    // the comparison expects that 2 back.
    set_fog(1);
  }
  fleky_create_new(20, 10, 6, 1);
  EXPECT_EQ(fleky[std::size_t(slot_on(20, 10))].mark, 42) << "numbers go on above the loaded ones";
}

}  // namespace
}  // namespace drawing
