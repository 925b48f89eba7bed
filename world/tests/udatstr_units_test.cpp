/*
 * Checks the unit classes and the table that numbers them: slot search, clearing, copying,
 * duplicating, command pages, health bars, battle flag protection and the marks for the info
 * panel. The copy tests fill whole data records with non-default bytes and compare them with an
 * expected record, so a field that is missed shows up without being named. Pointers to shapes,
 * palettes and the like are the exception, since a copy must not share them with its source. The
 * table, the definitions and the flags are globals, which the fixture resets after a test.
 */
#include "world/udatstr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/exception.h"
#include "testing/recording_view.h"

namespace world {
namespace {

// Every byte 1: every field holds a valid value other than its cleared one
// (true, 1, a length of 1, a pointer that is never followed).  The records
// hold plain values (the activity only counts its settings as it copies, a
// reference only tells the reference index as it changes).
template <class D>
D scrambled() {
  // Overwriting bytes would destroy the virtual table pointer of a polymorphic class; standard
  // layout rules such a class out, so only the plain records can be passed.
  static_assert(std::is_standard_layout_v<D>);
  D d;
  std::memset(static_cast<void*>(&d), 1, sizeof d);
  return d;
}

// The state that a new or cleared unit must have: the defaults plus the kind number of its class.
TKQUnitData cleared_unit(std::uint8_t typ) {
  TKQUnitData d;
  d.FTyp = typ;
  return d;
}

class UnitTable : public ::testing::Test {
 protected:
  void SetUp() override { UDatStrInit(); }
  // Tests leave pointers to their own units in the table and change definitions and the assertion
  // switch. Resetting here, not at the end of a test, also covers tests that stop early at a
  // failed ASSERT.
  void TearDown() override {
    init_unit_table();
    defhumans = tdefhuman{};
    defvehicles = tdefvehicles{};
    defbuildings = tdefbuildings{};
    foundation::assertions_enabled = true;
    UDatStrDone();
  }

  // Slots 1..last taken by one placeholder unit.
  void fill_table(std::int32_t last) {
    for (std::int32_t n = 1; n <= last; ++n) jednotky[n] = &placeholder_;
  }

  // Members are destroyed only after TearDown, so pointers to these units in the table, ActiveUnit
  // or SelectedUnit stay valid while the module is shut down.
  TKQUnit placeholder_;
  TKQHuman active_, selected_, other_;
};

TEST_F(UnitTable, NumbersGoUpAndAreNotReusedBelowTheLimit) {
  std::vector<std::unique_ptr<TKQUnit>> units;
  for (std::int32_t expected = 1; expected <= 3; ++expected) {
    // The search gives out a number and counts it in njednotek; putting the unit into its slot is
    // left to the caller.
    std::int32_t n = FindFreeUnitSlot();
    EXPECT_EQ(n, expected);
    units.push_back(std::make_unique<TKQHuman>());
    units.back()->cislo = static_cast<std::int16_t>(n);
    jednotky[n] = units.back().get();
  }
  jednotky[2] = nullptr;  // unit 2 destroyed
  // Slot 2 is empty, yet the answer is 3 + 1 = 4: below the limit the next number follows
  // njednotek and freed slots are passed over.
  EXPECT_EQ(FindFreeUnitSlot(), 4);
  EXPECT_EQ(njednotek, 4);
}

TEST_F(UnitTable, AtTheLimitTheLowestFreeSlotIsReused) {
  // One below the limit, so the first call still counts upwards. After it njednotek is 20000 and
  // stays there, and the free slots themselves decide: with 7 and 300 empty the answer is 7, then
  // 300.
  fill_table(19999);
  njednotek = 19999;
  EXPECT_EQ(FindFreeUnitSlot(), 20000);
  EXPECT_EQ(njednotek, 20000);
  jednotky[20000] = &placeholder_;

  jednotky[300] = nullptr;
  jednotky[7] = nullptr;
  EXPECT_EQ(FindFreeUnitSlot(), 7);
  EXPECT_EQ(njednotek, 20000);
  jednotky[7] = &placeholder_;
  EXPECT_EQ(FindFreeUnitSlot(), 300);
  EXPECT_EQ(njednotek, 20000);

  // The last slot is found too.
  jednotky[300] = &placeholder_;
  jednotky[20000] = nullptr;
  EXPECT_EQ(FindFreeUnitSlot(), 20000);
}

TEST_F(UnitTable, FullTableIsAConsistencyFailureAndGivesZero) {
  fill_table(20000);
  njednotek = 20000;
  try {
    FindFreeUnitSlot();
    ADD_FAILURE() << "no failure";
  } catch (const foundation::Exception& e) {
    EXPECT_NE(std::string(e.what()).find("FindFreeUnitSlot - Max Units Reached (UDatStr"), std::string::npos)
        << e.what();
  }
  // Without assertions the failure becomes the return value 0, which is also the number of the
  // scratch units outside the table, so a caller has to test for it before storing a unit.
  foundation::assertions_enabled = false;
  EXPECT_EQ(FindFreeUnitSlot(), 0);
  EXPECT_EQ(njednotek, 20000);
}

TEST_F(UnitTable, TableIndicesOutsideTheirBoundsAreRefused) {
  EXPECT_THROW(jednotky[20001], foundation::Exception);
  EXPECT_THROW(jednotky[-1], foundation::Exception);
  // UnitFaces and skills count from 1, so index 0 is already out of bounds.
  EXPECT_THROW(UnitFaces[0], foundation::Exception);
  TKQHuman h;
  EXPECT_THROW(h.skills[0], foundation::Exception);
  EXPECT_THROW(h.skills[5], foundation::Exception);
  EXPECT_NO_THROW(h.skills[4]);
}

// ---- Classes ---------------------------------------------------------------------

TEST_F(UnitTable, EachClassIsCreatedClearedWithItsKind) {
  struct Case {
    std::unique_ptr<TKQUnit> unit;
    std::uint8_t kind;
  };
  Case cases[] = {{std::make_unique<TKQHuman>(), 1},
                  {std::make_unique<TKQVehicle>(), 2},
                  {std::make_unique<TKQBuilding>(), 3},
                  {std::make_unique<TKQUnit>(), 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.unit->GetType(), c.kind);
    EXPECT_EQ(c.unit->Typ(), c.kind);
    EXPECT_TRUE(c.unit->data() == cleared_unit(c.kind)) << int(c.kind);
  }
}

// The walks over the unit table fetch one line for the first fields of a
// class's data: a change of the layout must move that line with them.
TEST(UnitLayout, FirstFieldsOfEachClassLieOnTheClassHeadLine) {
  const auto line_of = [](const TKQUnit& u, const void* field) {
    const auto at = std::size_t(static_cast<const char*>(field) - reinterpret_cast<const char*>(&u));
    return at / 64 * 64;
  };
  const TKQHuman h;
  const TKQVehicle v;
  const TKQBuilding b;
  EXPECT_EQ(line_of(h, &h.jeuvnitr), kClassHeadLine);
  EXPECT_EQ(line_of(h, &h.Tamer), kClassHeadLine);
  EXPECT_EQ(line_of(h, &h.Slept), kClassHeadLine);
  EXPECT_EQ(line_of(v, &v.typ_vozidla), kClassHeadLine);
  EXPECT_EQ(line_of(v, &v.controler), kClassHeadLine);
  EXPECT_EQ(line_of(b, &b.druh), kClassHeadLine);
}

TEST_F(UnitTable, ClearResetsEveryFieldAndFreesNothing) {
  thexshape shape{2, {{1, 2}, {3, 4}}};
  tpal palette{};

  TKQVehicle v;
  // The scramble also sets FTyp to 1, the kind of a person, so Clear has to write the vehicle's 2
  // again and cannot just skip the field.
  v.data() = scrambled<TKQUnitData>();
  v.vehicle_data() = scrambled<TKQVehicleData>();
  // These point at local objects, so a Clear that tried to free them would hit memory that never
  // came from the heap.
  v.tvar = &shape;
  v.podvpal = &palette;
  v.Clear();
  EXPECT_TRUE(v.data() == cleared_unit(2));
  EXPECT_TRUE(v.vehicle_data() == TKQVehicleData{});
  EXPECT_EQ(shape.count, 2);  // only forgotten

  TKQBuilding b;
  b.data() = scrambled<TKQUnitData>();
  b.building_data() = scrambled<TKQBuildingData>();
  b.Clear();
  EXPECT_TRUE(b.data() == cleared_unit(3));
  EXPECT_TRUE(b.building_data() == TKQBuildingData{});

  TKQUnit crate;
  crate.data() = scrambled<TKQUnitData>();
  crate.Clear();
  EXPECT_TRUE(crate.data() == cleared_unit(4));

  TKQHuman h;
  h.data() = scrambled<TKQUnitData>();
  h.jmeno = "Pavel";
  h.galery = "gallery";
  h.skills[4] = 7;
  h.limits[1] = -1;
  // The cast only supplies an address that is not null; there is no portrait behind it and it must
  // not be followed.
  h.portret = reinterpret_cast<pictures::TXichtPortret*>(&palette);
  h.Voice = 255;
  h.Herec = 'A';
  h.Clear();
  EXPECT_TRUE(h.data() == cleared_unit(1));
  EXPECT_TRUE(h.human_data() == TKQHumanData{});
}

// The six fields CopyFrom never takes from its source.
TKQUnitData with_kept_fields(TKQUnitData copied, const TKQUnitData& kept) {
  // The expected record is the source's, with these fields put back from the target's state before
  // the call. Another owned pointer in the base data would need a line here too, or the comparison
  // would demand that two units share one object.
  copied.FTyp = kept.FTyp;
  copied.tvar = kept.tvar;
  copied.zadosti = kept.zadosti;
  copied.plnena_zadost = kept.plnena_zadost;
  copied.draw_rp = kept.draw_rp;
  copied.draw_old_rp = kept.draw_old_rp;
  return copied;
}

TEST_F(UnitTable, CopyFromTakesEveryBaseFieldButTheOwnedOnes) {
  TKQVehicle src;
  // The scrambled pointers are not null but lead nowhere, so a copied one is noticed in the
  // comparison and one that is followed would probably crash.
  src.data() = scrambled<TKQUnitData>();
  src.vehicle_data() = scrambled<TKQVehicleData>();
  src.ident = "Twelve_chars";

  // Cleared first: the kept fields are nullptr in the copy.
  TKQVehicle dst;
  dst.cislo = 44;
  dst.CopyFrom(src, true);
  EXPECT_TRUE(dst.data() == with_kept_fields(src.data(), cleared_unit(2)));
  EXPECT_EQ(dst.ident, "Twelve_chars");
  TKQVehicleData vexpected = src.vehicle_data();
  // The four palettes are not taken over, and this target was cleared first, so they are nullptr;
  // the rest of the vehicle record must match the source.
  vexpected.podvpal = vexpected.zbranpal = vexpected.motorpal = vexpected.rizenipal = nullptr;
  EXPECT_TRUE(dst.vehicle_data() == vexpected);
  EXPECT_EQ(dst.kour, src.kour);

  // Without clearing the copy keeps its own shape, requests, registrations
  // and palettes.
  thexshape shape;
  tpal palette{};
  TKQVehicle keep;
  keep.tvar = &shape;
  keep.zadosti = reinterpret_cast<ai::tzadost*>(&shape);
  keep.draw_rp = reinterpret_cast<pictures::TRegPic*>(&shape);
  keep.zbranpal = &palette;
  // Saved before the call, since CopyFrom changes the record and the expected result needs the
  // earlier values of the kept fields.
  const TKQUnitData before = keep.data();
  keep.CopyFrom(src, false);
  EXPECT_TRUE(keep.data() == with_kept_fields(src.data(), before));
  EXPECT_EQ(keep.zbranpal, &palette);
  // This nullptr is the target's own earlier value: the scrambled source has a podvpal that is not
  // null.
  EXPECT_EQ(keep.podvpal, nullptr);
  EXPECT_EQ(keep.fuel, src.fuel);
}

TEST_F(UnitTable, CopyFromABuildingLeavesShapesAndPalettesNil) {
  thexshape shape, entrances, around;
  tpal palette{};
  TKQHuman occupant;
  TKQBuilding src;
  src.xs = 40;
  src.ys = 31;
  src.druh = 12;
  src.bname = "Depot";
  // The pointers that must stay out of the copy are set in the source, because a nullptr there
  // would let the checks below pass by themselves.
  src.tvar = &shape;
  src.vchody = &entrances;
  src.okoli = &around;
  src.budpal = src.budzbranpal = src.budpal1 = src.budpal2 = &palette;
  src.budpalanim[2] = &palette;
  src.uvnitr[1] = &occupant;
  src.nuvnitr = 1;

  TKQBuilding copy;
  copy.CopyFrom(src, true);
  EXPECT_EQ(copy.tvar, nullptr);
  EXPECT_EQ(copy.vchody, nullptr);
  EXPECT_EQ(copy.okoli, nullptr);
  EXPECT_EQ(copy.budpal, nullptr);
  EXPECT_EQ(copy.budzbranpal, nullptr);
  EXPECT_EQ(copy.budpal1, nullptr);
  EXPECT_EQ(copy.budpal2, nullptr);
  EXPECT_EQ(copy.budpalanim[2], nullptr);
  EXPECT_EQ(copy.xs, 40);
  EXPECT_EQ(copy.ys, 31);
  EXPECT_EQ(copy.druh, 12);
  EXPECT_EQ(copy.bname, "Depot");
  EXPECT_EQ(copy.uvnitr[1], &occupant);  // shared, not copied
  EXPECT_EQ(copy.nuvnitr, 1);
}

TEST_F(UnitTable, CopyFromAnotherClassTakesOnlyTheBaseFields) {
  TKQBuilding src;
  src.data() = scrambled<TKQUnitData>();
  src.building_data() = scrambled<TKQBuildingData>();
  TKQVehicle dst;
  // With its own fields scrambled, a vehicle that read the building's data as vehicle data, or
  // cleared itself unasked, would show a change.
  dst.vehicle_data() = scrambled<TKQVehicleData>();
  const TKQVehicleData own = dst.vehicle_data();
  dst.CopyFrom(src, false);
  // The target's base record was still in its initial state before this call, so cleared_unit(2)
  // supplies the kept fields, FTyp 2 among them.
  EXPECT_TRUE(dst.data() == with_kept_fields(src.data(), cleared_unit(2)));
  EXPECT_TRUE(dst.vehicle_data() == own);

  // With clearing, the own fields are cleared.
  dst.CopyFrom(src, true);
  EXPECT_TRUE(dst.vehicle_data() == TKQVehicleData{});

  // A plain unit from a person: base fields only.
  TKQHuman person;
  person.strana = 5;
  person.jmeno = "Karl";
  TKQUnit plain;
  plain.CopyFrom(person, true);
  EXPECT_EQ(plain.strana, 5);
  // The person carries kind 1, but FTyp is one of the kept fields, so the plain unit remains 4.
  EXPECT_EQ(plain.FTyp, 4);
}

TEST_F(UnitTable, CopyFromAPersonKeepsPortraitAndPalettes) {
  tpal palette{};
  TKQHuman src;
  // Names of 30 and 8 characters have to come through whole, without losing the last character.
  src.jmeno = "A name of exactly thirty chars";
  src.colorkod = "12345678";
  src.galery = "heroes";
  src.cxichtu = 3;
  src.skills[2] = 9;
  src.portret = reinterpret_cast<pictures::TXichtPortret*>(&palette);
  src.telopal = src.hlavapal = src.padpal = src.dummypal = &palette;

  TKQHuman copy;
  copy.CopyFrom(src, true);
  EXPECT_EQ(copy.jmeno, "A name of exactly thirty chars");
  EXPECT_EQ(copy.colorkod, "12345678");
  EXPECT_EQ(copy.galery, "heroes");
  EXPECT_EQ(copy.cxichtu, 3);
  EXPECT_EQ(copy.skills[2], 9);
  EXPECT_EQ(copy.portret, nullptr);
  EXPECT_EQ(copy.telopal, nullptr);
  EXPECT_EQ(copy.hlavapal, nullptr);
  EXPECT_EQ(copy.padpal, nullptr);
  EXPECT_EQ(copy.dummypal, nullptr);
  EXPECT_EQ(copy.FTyp, 1);
}

TEST_F(UnitTable, DuplicateMakesTheClassThatTheKindNames) {
  thexshape shape;
  TKQBuilding b;
  b.cislo = 17;
  b.druh = 4;
  b.tvar = &shape;
  b.vchody = &shape;
  // Duplicate returns a new object that the caller owns. Its shapes are nullptr even when the
  // source has them, so users of the copy must not rely on tvar or vchody.
  std::unique_ptr<TKQUnit> copy(b.Duplicate());
  auto* cb = dynamic_cast<TKQBuilding*>(copy.get());
  ASSERT_NE(cb, nullptr);
  EXPECT_EQ(cb->cislo, 17);
  EXPECT_EQ(cb->druh, 4);
  EXPECT_EQ(cb->tvar, nullptr);
  EXPECT_EQ(cb->vchody, nullptr);

  struct Case {
    std::uint8_t kind;
    std::uint8_t made;
  };
  // FTyp is set by hand on a plain unit to steer the choice: 1, 2 and 3 give the three classes,
  // while 0, 4 and 9 give a plain unit. The result carries the kind of its new class, so 9 becomes
  // 4, and health still arrives because it is a base field.
  for (Case c : {Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 4}, Case{0, 4}, Case{9, 4}}) {
    TKQUnit u;
    u.FTyp = c.kind;
    u.health = 77;
    std::unique_ptr<TKQUnit> d(u.Duplicate());
    EXPECT_EQ(d->GetType(), c.made) << int(c.kind);
    EXPECT_EQ(d->FTyp, c.made) << int(c.kind);
    EXPECT_EQ(d->health, 77);
  }
}

TEST_F(UnitTable, PageComesFromTheDefinitionOrIsMinusOne) {
  defhumans.classes[3].commbuttonpage = 5;
  defhumans.classes[99].commbuttonpage = 6;
  defvehicles.weapons[200].commbuttonpage = 7;
  // Buildings count from 0, while class 0 and weapon 0 mean no page. The building list also has a
  // variable length: with 101 entries kind 100 is the last one with a page and 101 gives -1.
  defbuildings.buildings.resize(101);
  defbuildings.buildings[0].commbuttonpage = 8;
  defbuildings.buildings[100].commbuttonpage = 9;

  struct Case {
    const char* what;
    std::unique_ptr<TKQUnit> unit;
    std::int32_t page;
  };
  auto human = [](std::uint8_t cls) {
    auto h = std::make_unique<TKQHuman>();
    h->povolani = cls;
    return h;
  };
  auto vehicle = [](std::uint8_t weapon) {
    auto v = std::make_unique<TKQVehicle>();
    v->zbran = weapon;
    return v;
  };
  auto building = [](std::uint8_t kind) {
    auto b = std::make_unique<TKQBuilding>();
    b->druh = kind;
    return b;
  };
  Case cases[] = {
      {"class 3", human(3), 5},       {"class 99", human(99), 6},     {"class 0", human(0), -1},
      {"class 100", human(100), -1},  {"weapon 200", vehicle(200), 7}, {"weapon 0", vehicle(0), -1},
      {"weapon 201", vehicle(201), -1}, {"building 0", building(0), 8}, {"building 100", building(100), 9},
      {"building 101", building(101), -1}, {"crate", std::make_unique<TKQUnit>(), -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.unit->GetPage(), c.page) << c.what;
}

TEST_F(UnitTable, HealthBarShowsWoundedOrLatelyHitUnitsSeenByTheView) {
  zarn_testing::RecordingView view;
  view.flash_clock = 100000;  // the interface's clock now
  // The player is side 2 but looks through fog 1. Sight and flash times are therefore set at index
  // 1, while a unit counts as the player's own when its side is 2.
  ktery_hrac = 2;
  ktery_fog = 1;
  struct Case {
    const char* what;
    std::int32_t health;
    std::int16_t maxhealth;
    std::uint8_t side;
    bool seen;
    std::uint32_t flash;
    bool shown;
    std::uint32_t flash_after;
  };
  // At a quarter of full health or less the bar shows without a hit: 250 of 1000 does, 251 does
  // not. Above that a wounded unit needs a hit time. An own unit keeps its bar however old the hit
  // is; a foreign one keeps it for 1100, so at clock 100000 a hit at 98900 counts, while 98899 is
  // too old and is set back to 0. Full health hides the bar and leaves the time alone, and a full
  // health of 0 gives no bar.
  const Case cases[] = {
      {"full health", 1000, 1000, 2, true, 0, false, 0},
      {"a quarter left", 250, 1000, 2, true, 0, true, 0},
      {"just above a quarter", 251, 1000, 2, true, 0, false, 0},
      {"not seen", 100, 1000, 2, false, 0, false, 0},
      {"own unit lately hit", 900, 1000, 2, true, 99500, true, 99500},
      {"own unit hit long ago", 900, 1000, 2, true, 1000, true, 1000},
      {"foreign unit lately hit", 900, 1000, 3, true, 98900, true, 98900},
      {"foreign unit hit long ago", 900, 1000, 3, true, 98899, false, 0},
      {"hit at full health", 1000, 1000, 3, true, 99999, false, 99999},
      {"no full health", 0, 0, 2, true, 0, false, 0},
  };
  for (const Case& c : cases) {
    TKQVehicle v;
    v.health = c.health;
    v.maxhealth = c.maxhealth;
    v.strana = c.side;
    v.kdokolikvidi[1] = c.seen ? 1 : 0;
    v.FlashState[1] = c.flash;
    EXPECT_EQ(v.ShowHPBar(), c.shown) << c.what;
    EXPECT_EQ(v.FlashState[1], c.flash_after) << c.what;
  }
}

TEST_F(UnitTable, BattleFlagsOfTheSideReduceDamage) {
  auto flag = [](std::int32_t x, std::int32_t y, std::int16_t side, std::int16_t range,
                 std::int16_t people = 56) {
    tBflag f;
    f.x = x;
    f.y = y;
    f.side = side;
    // prot is indexed by the kind of unit and holds the percentage of damage that still gets
    // through, so 56 keeps 56 percent and 100 gives no protection.
    f.prot[1] = people;
    f.prot[2] = 71;
    f.prot[3] = 100;
    f.range = range;
    return f;
  };
  struct Case {
    const char* what;
    std::uint8_t kind;
    std::vector<tBflag> flags;
    std::int32_t a;  // the damage kept, in thousandths
  };
  // Within its range a flag works in full, and its effect is gone at twice the range: at distance
  // 3 with range 2 the kept part lies halfway between 560 and 1000, at 780. Flags multiply, so two
  // give 560 * 0.56 = 313.6, rounded to 314. Halves go to the even number: 450 * 0.01 = 4.5 gives
  // 4 and 450 * 0.03 = 13.5 gives 14. Offsets of opposite sign add up on the hex grid, so +3 and
  // -3 make distance 6, one and a half times range 4.
  const Case cases[] = {
      {"no flag", 1, {}, 1000},
      {"person in range", 1, {flag(10, 10, 1, 17)}, 560},
      {"exactly at the range", 1, {flag(27, 10, 1, 17)}, 560},
      {"two flags in range", 1, {flag(10, 10, 1, 17), flag(12, 12, 1, 17)}, 314},
      {"one and a half ranges", 1, {flag(13, 10, 1, 2)}, 780},
      {"twice the range", 1, {flag(14, 10, 1, 2)}, 1000},
      {"beyond twice the range", 1, {flag(15, 10, 1, 2)}, 1000},
      {"range 0 on the hex", 1, {flag(10, 10, 1, 0)}, 560},
      {"range 0 next to it", 1, {flag(11, 10, 1, 0)}, 1000},
      {"another side's flag", 1, {flag(10, 10, 2, 17)}, 1000},
      {"vehicle", 2, {flag(10, 10, 1, 17)}, 710},
      {"building: protection 100", 3, {flag(10, 10, 1, 17)}, 1000},
      {"crate", 4, {flag(10, 10, 1, 17)}, 1000},
      {"a half rounds to even", 1, {flag(10, 10, 1, 17, 45), flag(10, 10, 1, 17, 1)}, 4},  // 4.5
      {"a half rounds to even upwards", 1, {flag(10, 10, 1, 17, 45), flag(10, 10, 1, 17, 3)}, 14},
      {"distance of opposite offsets", 1, {flag(13, 7, 1, 4)}, 780},  // distance 6
  };
  for (const Case& c : cases) {
    nbflags = static_cast<std::int32_t>(c.flags.size());
    // bflags counts from 1 and nbflags limits the part in use, so flags left over from a longer
    // earlier case are not looked at.
    for (std::size_t i = 0; i < c.flags.size(); ++i) bflags[static_cast<int>(i) + 1] = c.flags[i];
    std::unique_ptr<TKQUnit> u;
    switch (c.kind) {
      case 1: u = std::make_unique<TKQHuman>(); break;
      case 2: u = std::make_unique<TKQVehicle>(); break;
      case 3: u = std::make_unique<TKQBuilding>(); break;
      default: u = std::make_unique<TKQUnit>(); break;
    }
    u->strana = 1;
    u->xs = 10;
    u->ys = 10;
    // The method returns the part taken off, while the table holds the part kept: 560 stands for a
    // reduction of 0.44.
    EXPECT_DOUBLE_EQ(u->GetBFlagDamageReduction(), 1 - c.a / 1000.0) << c.what;
  }
}

TEST_F(UnitTable, InfoPanelIsMarkedOnlyForTheActiveOrSelectedUnit) {
  TKQHuman& active = active_;
  TKQHuman& selected = selected_;
  TKQHuman& other = other_;
  struct Case {
    const char* what;
    TKQUnit* unit;
    bool info, icons, ikony;
    bool info_after, icons_after;
  };
  // The icons are marked only when they are asked for and the unit matches. A null unit matches
  // neither pointer here, since both are set.
  const Case cases[] = {
      {"active unit", &active, false, false, false, true, false},
      {"active unit with icons", &active, false, false, true, true, true},
      {"selected unit with icons", &selected, false, false, true, true, true},
      {"another unit", &other, false, false, true, false, false},
      {"no unit", nullptr, false, false, true, false, false},
      {"info already marked, icons asked", &active, true, false, true, true, true},
      {"info already marked", &active, true, false, false, true, false},
  };
  ActiveUnit = &active;
  SelectedUnit = &selected;
  for (const Case& c : cases) {
    // The marks are globals that the call raises, so they are set anew for each case; otherwise
    // one case's result would carry over into the next.
    info_zmeneno = c.info;
    ikony_zmeneny = c.icons;
    info_zmeneno_test(c.unit, c.ikony);
    EXPECT_EQ(info_zmeneno, c.info_after) << c.what;
    EXPECT_EQ(ikony_zmeneny, c.icons_after) << c.what;
  }
}

TEST(ShortStrings, KeepAtMostTheirCapacity) {
  // A tunitident holds twelve characters and longer text is cut without an error, so two
  // identifiers that differ only after the twelfth character become equal.
  tunitident id = "exactly_twelve_and_more";
  EXPECT_EQ(id, "exactly_twel");
  EXPECT_EQ(id.size(), 12u);
  id = "ab";
  EXPECT_EQ(id.view(), "ab");
  ShortString<30> longer = id;
  EXPECT_EQ(longer.str(), "ab");
  // The capacity of the target decides when sizes are mixed: the ten digits fit into the source,
  // but only the first eight reach code.
  ShortString<8> code = ShortString<30>("0123456789");
  EXPECT_EQ(code, "01234567");
  code.clear();
  EXPECT_TRUE(code.empty());
}

}  // namespace
}  // namespace world
