// Commander data helpers: unit lists, integer lists, area definitions,
// strengths, their save blocks, and the registered-job lists.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ai/umcdata.h"
#include "foundation/exception.h"
#include "foundation/usaveloadutils.h"
#include "world/uareasel.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace {

using namespace ai;

// Takes a plain function pointer, so only lambdas that capture nothing can be passed. Just
// foundation::Exception is turned into text; any other exception passes through and fails the
// test. When nothing is thrown the fixed text comes back, so a search for the expected message
// finds nothing.
std::string error_of(void (*f)()) {
  try {
    f();
  } catch (const foundation::Exception& e) {
    return e.message();
  }
  return "(no error)";
}

// Splits saved text into words per line. Blank lines are dropped, so an index into the result
// counts non-empty lines, not raw ones.
std::vector<std::vector<std::string>> lines_of(const std::string& text) {
  std::vector<std::vector<std::string>> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (!w.empty()) out.push_back(w);
  }
  return out;
}

class McDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The check on load_plist with a filled target expects an "Assertion failure" message, so
    // assertions have to be on before a test body runs.
    foundation::assertions_enabled = true;
    foundation::usaveloadutils_reset();
  }
  void TearDown() override { foundation::usaveloadutils_reset(); }

  // Runs the body between opening and closing a memory stream, so several save calls in one body
  // land in one stream, in order. The flag picks text or binary, and read() must be given the same
  // one for the result.
  template <class F>
  std::string write(bool binary, F body) {
    foundation::SaveLoadUtils.bin = binary;
    foundation::openwr_memory(binary ? "t.bin" : "t.txt");
    body();
    foundation::closewr();
    return foundation::stream_output();
  }
  // Leaves the stream open at its start. The load calls that follow consume it piece by piece, so
  // they must come in the order of the saves.
  void read(bool binary, const std::string& bytes) {
    foundation::SaveLoadUtils.bin = binary;
    foundation::openrd_memory(binary ? "t.bin" : "t.txt", bytes);
  }
};

tsezn sezn_of(std::initializer_list<std::int32_t> v) {
  tsezn s;
  for (std::int32_t x : v) additem(s, x);
  return s;
}

TEST_F(McDataTest, UnitListsIncludeExcludeAndRefuseWhenFull) {
  tsezn s = sezn_of({5, 7, 5, 9});
  EXPECT_TRUE(is_in_sezn(7, s));
  // Entries are numbered from 1 and later ones move down: 5 7 5 9 becomes 7 5 9, so the second 5
  // ends up at place 2.
  EXPECT_TRUE(excl_sezn(5, s));  // the first occurrence only
  EXPECT_EQ(s.n, 3);
  EXPECT_EQ(s.items[1], 7);
  EXPECT_EQ(s.items[2], 5);
  EXPECT_FALSE(excl_sezn(42, s));
  // Valid indexes run from 1 to n. With n = 3, both 0 and 4 are just outside and must leave the
  // list alone.
  for (std::int32_t index : {0, 4, -1}) EXPECT_FALSE(excl_sezn_index(index, s)) << index;
  EXPECT_EQ(s.n, 3);
  EXPECT_TRUE(excl_sezn_index(3, s));
  EXPECT_EQ(s.n, 2);
  // 7 is already in the list, so this returns true without adding it again: 8 then lands at place
  // 3, not 4. The false from incl_sezn_full therefore goes with a successful add.
  EXPECT_TRUE(incl_sezn(7, s));
  EXPECT_FALSE(incl_sezn_full(8, s));
  EXPECT_EQ(s.items[3], 8);

  // Three entries plus 300 more exceed the capacity. The count stops there and the surplus is
  // dropped without an exception, while incl_sezn reports a refusal by returning false.
  for (std::int32_t i = 0; i < 300; ++i) additem(s, 1000 + i);
  EXPECT_EQ(s.n, kSeznCapacity);
  EXPECT_FALSE(incl_sezn(99999, s));
  EXPECT_FALSE(is_in_sezn(99999, s));
  empty_sezn(s);
  EXPECT_EQ(s.n, 0);
}

TEST_F(McDataTest, UnitListSaveBreaksLinesAfterCountAndEveryTwentieth) {
  struct Case {
    int n;
    std::vector<std::size_t> words_per_line;
  };
  // The count is itself a word. Up to four entries share its line; from five on it stands alone. A
  // new line then starts before each entry whose number divides by 20: 45 entries give the count,
  // 1 to 19, 20 to 39 and 40 to 45, hence 1, 19, 20 and 6 words.
  const Case cases[] = {
      {0, {1}},
      {4, {5}},
      {5, {1, 5}},
      {19, {1, 19}},
      {20, {1, 19, 1}},
      {45, {1, 19, 20, 6}},
  };
  for (const Case& c : cases) {
    tsezn s;
    for (int i = 1; i <= c.n; ++i) additem(s, i);
    const auto lines = lines_of(write(false, [&] { save_sezn(s); }));
    std::vector<std::size_t> counts;
    for (const auto& l : lines) counts.push_back(l.size());
    EXPECT_EQ(counts, c.words_per_line) << c.n;
    // Each entry's value equals its number, so the first word of the third line shows which entry
    // the break came before.
    if (c.n >= 20) {
      EXPECT_EQ(lines[2][0], "20") << c.n;
    }
  }
}

TEST_F(McDataTest, UnitAndIntegerListsRoundTripInBothForms) {
  for (bool binary : {false, true}) {
    tsezn s;
    // Runs from -47 to 85, so negative values go through both forms too.
    for (int i = 1; i <= 45; ++i) additem(s, i * 3 - 50);
    tlist* l = nullptr;
    tlist* end = nullptr;
    for (int i = 0; i < 7; ++i) add_int_at_end(l, end, 100 + i);
    const std::string bytes = write(binary, [&] {
      save_sezn(s);
      save_plist(l);
    });
    read(binary, bytes);
    tsezn s2;
    load_sezn(s2);
    tlist* l2 = nullptr;
    load_plist(l2);
    // Must stop the test on a mismatch, because the loop below indexes s2 by the count of s.
    ASSERT_EQ(s2.n, s.n);
    for (int i = 1; i <= s.n; ++i) EXPECT_EQ(s2.items[i], s.items[i]);
    EXPECT_EQ(plist_length(l2), 7);
    EXPECT_TRUE(is_in_plist(106, l2));
    EXPECT_EQ(l2->value.intval, 100);
    plist_destroy(l);
    plist_destroy(l2);
  }
}

TEST_F(McDataTest, DamagedListCountsAreRefused) {
  // A count that is too large, a negative one, and one that promises seven entries where four
  // follow. In the last case the list must still end up empty, not partly filled.
  for (const char* text : {"201 1 2", "-1", "7 1 2 3 4"}) {
    read(false, text);
    tsezn s;
    EXPECT_THROW(load_sezn(s), foundation::Exception) << text;
    EXPECT_EQ(s.n, 0) << text;
  }
  read(false, "20001");
  tlist* l = nullptr;
  EXPECT_THROW(load_plist(l), foundation::Exception);
  EXPECT_EQ(l, nullptr);
}

TEST_F(McDataTest, IntegerListChecks) {
  tlist* l = nullptr;
  add_int_at_begin(l, 3);
  add_int_at_begin(l, 2);
  tlist* copy = nullptr;
  add_int_at_begin(copy, 77);
  // The source comes first and the target second. The 77 already in the target is replaced, not
  // kept in front.
  copy_plist(l, copy);
  EXPECT_EQ(plist_length(copy), 2);
  EXPECT_EQ(copy->value.intval, 2);
  copy_plist(copy, copy);  // onto itself: unchanged, nothing freed twice
  EXPECT_EQ(plist_length(copy), 2);
  copy_plist(nullptr, copy);
  EXPECT_EQ(copy, nullptr);

  // Loading needs an empty target; saving needs integers only.
  read(false, "0");
  EXPECT_NE(error_of([] {
              tlist* t = nullptr;
              add_int_at_begin(t, 1);
              // The list is freed on both paths, and the rethrow lets error_of still see the
              // message.
              try {
                load_plist(t);
              } catch (...) {
                plist_destroy(t);
                throw;
              }
              plist_destroy(t);
            }).find("Assertion failure"),
            std::string::npos);
  foundation::openwr_memory("x.txt");
  EXPECT_NE(error_of([] {
              tlist* t = nullptr;
              add_int_at_begin(t, 1);
              // Only the type tag changes; that alone must make save_plist refuse the entry.
              t->value.typ = vk_string;
              try {
                save_plist(t);
              } catch (...) {
                plist_destroy(t);
                throw;
              }
              plist_destroy(t);
            }).find("Save error."),
            std::string::npos);
  plist_destroy(l);
}

TEST_F(McDataTest, AreaDefinitionsFromScriptValues) {
  // The returned value holds a list built here, so the caller has to release it with finalize_var.
  // The count is kept apart from the list and must be set to match.
  auto list_value = [](std::initializer_list<std::int32_t> v) {
    tvalue value;
    value.typ = vk_list;
    tlist* end = nullptr;
    for (std::int32_t x : v) add_int_at_end(value.listval, end, x);
    value.listcount = std::int32_t(v.size());
    return value;
  };
  tareadef d;
  // Two numbers are too few for x, y and radius, so no area results. In the four-number list
  // below, the extra 99 is ignored.
  tvalue short_list = list_value({10, 20});
  get_areadef(d, short_list);
  EXPECT_EQ(d.typ, areadef_none);
  EXPECT_EQ(d.x + d.y + d.r, 0);
  tvalue circle = list_value({10, 20, 3, 99});
  get_areadef(d, circle);
  EXPECT_EQ(d.typ, areadef_circle);
  EXPECT_EQ(d.x, 10);
  EXPECT_EQ(d.y, 20);
  EXPECT_EQ(d.r, 3);
  tvalue real;
  real.typ = vk_real;
  real.realval = 4.5;
  get_areadef(d, real);
  EXPECT_EQ(d.typ, areadef_area);
  EXPECT_EQ(d.ar, 4);  // halves to even
  finalize_var(short_list);
  finalize_var(circle);
}

TEST_F(McDataTest, AreaMembershipUsesTheCarrierOfAPersonInside) {
  world::nareas = 1;
  world::areas[1] = new world::tarea;
  // The selection starts at (10, 10) and is 4 wide and 3 high, stored row by row. Hex (12, 11) is
  // thus cell (11 - 10) * 4 + (12 - 10) = 6.
  world::areas[1]->sel = world::create_selection(10, 10, 4, 3);
  world::areas[1]->sel->data[std::size_t(1 * 4 + 2)] = 1;  // hex (12, 11)
  world::areas[1]->sel->data[std::size_t(0 * 4 + 0)] = 2;  // (10, 10): bit 0 clear

  world::TKQBuilding building;
  building.xs = 12;
  building.ys = 11;
  world::TKQHuman h;
  // The person's own position lies outside the area and both circles, so a true result can come
  // only from the building's position.
  h.xs = 0;
  h.ys = 0;
  h.jeuvnitr = &building;

  struct Case {
    tareadef def;
    bool inside;
  };
  // The building is at (12, 11). A centre at (12, 13) is 2 away and radius 2 still includes it;
  // (12, 14) is 3 away and does not. The last case matches the position exactly but has no area
  // kind.
  const Case cases[] = {
      {{areadef_area, 1, 0, 0, 0}, true},
      {{areadef_area, 2, 0, 0, 0}, false},  // no such area
      {{areadef_area, 0, 0, 0, 0}, false},
      {{areadef_circle, 0, 12, 13, 2}, true},
      {{areadef_circle, 0, 12, 14, 2}, false},
      {{areadef_none, 0, 12, 11, 5}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_in_areadef(h, c.def), c.inside) << int(c.def.typ) << " " << c.def.ar;
  h.jeuvnitr = nullptr;
  EXPECT_FALSE(is_in_areadef(h, cases[0].def));
  building.xs = 10;
  building.ys = 10;
  EXPECT_FALSE(is_in_areadef(building, cases[0].def));

  // The areas are globals that outlive the test, so the slot and the count are put back.
  world::dispose_selection(world::areas[1]->sel);
  delete world::areas[1];
  world::areas[1] = nullptr;
  world::nareas = 0;
}

TEST_F(McDataTest, AreaDefinitionsAndPlacesRoundTrip) {
  constexpr int kAreaToGuard = 206;
  const tareadef defs[] = {{0, 0, 0, 0, 0}, {1, 7, 0, 0, 0}, {2, 0, 30, 40, 5}};
  for (bool binary : {false, true}) {
    const std::string bytes = write(binary, [&] {
      for (const tareadef& d : defs) save_areadef0(d);
      // Unlike save_areadef0, this form writes the keyword number first, so the reader takes it
      // with rdc() before calling load_areadef.
      save_areadef(kAreaToGuard, defs[2]);
      // A negative place does not keep its value: -5 comes back as -1.
      save_area_place(-5);
      save_area_place(12);
    });
    read(binary, bytes);
    for (const tareadef& d : defs) {
      tareadef r;
      load_areadef(r);
      EXPECT_EQ(r.typ, d.typ);
      EXPECT_EQ(r.ar, d.ar);
      EXPECT_EQ(r.x, d.x);
      EXPECT_EQ(r.r, d.r);
    }
    EXPECT_EQ(foundation::rdc(), kAreaToGuard);
    tareadef r;
    load_areadef(r);
    EXPECT_EQ(r.y, 40);
    std::int32_t place = 0;
    load_area_place(place);
    EXPECT_EQ(place, -1);
    load_area_place(place);
    EXPECT_EQ(place, 12);
  }
  read(false, "2 5");
  std::int32_t place = 3;
  EXPECT_THROW(load_area_place(place), foundation::Exception);
  // A refused load leaves the earlier value untouched.
  EXPECT_EQ(place, 3);
  read(false, "3 1 1 1");
  tareadef r;
  EXPECT_THROW(load_areadef(r), foundation::Exception);
}

TEST_F(McDataTest, StrengthOfOneUnit) {
  // speed, range and sight 0 count as 5: e = round(sqrt(sqrt(0.5) * 0.125) * 100) = 30.
  struct Case {
    std::int32_t health, speed, sight, range;
    tsila3 expected;
  };
  // Health scales e by (health - 180) / 820, cut to a whole number: 1000 keeps all 30, and 251
  // gives 2.6, so 2. At 250 the same sum would still give 2, but the result is zero from there
  // down.
  const Case cases[] = {
      {1000, 0, 0, 0, {60, 90, 0}},
      {1000, 5, 5, 5, {60, 90, 0}},
      {251, 0, 0, 0, {2 * 2, 2 * 3, 0}},  // 30 * 71 / 820 = 2
      {250, 0, 0, 0, {0, 0, 0}},
      {0, 0, 0, 0, {0, 0, 0}},
      // sqrt(sqrt(2) * (1 * 10 / 10)) * 100 = 118.9 -> 119
      {1000, 20, 20, 10, {238, 357, 0}},
  };
  // The closing 2, 3, 0 multiply e for the three result columns: 30 gives 60, 90 and 0.
  for (const Case& c : cases)
    EXPECT_EQ(spocti_silu_z_vlastnosti(1, 2, c.health, c.speed, 100, c.sight, c.range, 2, 3, 0),
              c.expected)
        << c.health << " " << c.speed;
}

TEST_F(McDataTest, StrengthComparison) {
  tsila empty, one_cell, mixed, other;
  // Adds three values to one row and updates that row's sum and the grand total. Rows run from 1
  // to 3, so row 4 below throws.
  pricti_silu(one_cell, 2, {0, 40, 0});
  pricti_silu(mixed, 1, {10, 20, 5});
  pricti_silu(mixed, 3, {3, 0, 7});
  pricti_silu(other, 1, {50, 0, 0});
  EXPECT_EQ(one_cell.c, 40);
  EXPECT_EQ(one_cell.ceff[2], 40);
  EXPECT_EQ(mixed.ceff[1], 35);
  EXPECT_EQ(mixed.reff[3][3], 7);
  EXPECT_THROW(pricti_silu(mixed, 4, {1, 1, 1}), foundation::Exception);

  EXPECT_DOUBLE_EQ(porovnej_sily(empty, empty), 1.0);
  EXPECT_DOUBLE_EQ(porovnej_sily(empty, mixed), 0.0);
  // Against an empty force the ratio is a fixed large number instead of a division by zero.
  EXPECT_DOUBLE_EQ(porovnej_sily(mixed, empty), 99999.0);
  EXPECT_DOUBLE_EQ(porovnej_sily(one_cell, one_cell), 1.0);
  // With several cells filled, a force compared with itself comes out only close to 1, hence the
  // tolerance.
  EXPECT_NEAR(porovnej_sily(mixed, mixed), 1.0, 0.1);
  // Humans efficient only against vehicles meet a force without vehicles.
  EXPECT_DOUBLE_EQ(porovnej_sily(one_cell, other), 0.0);
  EXPECT_DOUBLE_EQ(porovnej_sily(other, one_cell), 0.0);  // neither reaches the other
}

TEST_F(McDataTest, StrengthRecordRoundTripAndUnterminatedRecord) {
  tsila s;
  pricti_silu(s, 1, {1, 2, 3});
  pricti_silu(s, 3, {7, -8, 9});
  for (bool binary : {false, true}) {
    const std::string bytes = write(binary, [&] { save_sila(s); });
    if (!binary) {
      const auto lines = lines_of(bytes);
      ASSERT_EQ(lines.size(), 8u);
      EXPECT_EQ(lines[0][0], "STRENGTH");
      EXPECT_EQ(lines[1][0], "REFF");
      EXPECT_EQ(lines[4], (std::vector<std::string>{"7", "-8", "9"}));
      EXPECT_EQ(lines[5], (std::vector<std::string>{"CEFF", "6", "0", "8"}));
      EXPECT_EQ(lines[6], (std::vector<std::string>{"SUM", "14"}));
      EXPECT_EQ(lines[7][0], "END_OF_DEFINITION");
    }
    read(binary, bytes);
    // The caller consumes the opening keyword; load_sila starts after it.
    ASSERT_EQ(foundation::rdc(), kw_STRENGTH);
    tsila r;
    load_sila(r);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(r.ceff[i], s.ceff[i]);
      for (int j = 1; j <= 3; ++j) EXPECT_EQ(r.reff[i][j], s.reff[i][j]);
    }
    EXPECT_EQ(r.c, s.c);
  }
  read(false, "UNITS SUM 4 CEFF 1 2 3");  // no END_OF_DEFINITION: an error, not a hang
  tsila r;
  EXPECT_THROW(load_sila(r), foundation::Exception);
}

TEST_F(McDataTest, RegisteredEnemiesFollowReplacedUnits) {
  world::TKQHuman a, b, c;
  // Each node is put at the head, giving a, b, a. The repeated unit shows that replacement changes
  // every matching entry.
  for (world::TKQUnit* u : {&a, &b, &a}) regenemies[3] = new tregjob{u, 0, 0, regenemies[3]};
  reassign_enemy(3, &a, &c);
  int to_c = 0;
  for (tregjob* j = regenemies[3]; j; j = j->next) to_c += j->obj == &c;
  EXPECT_EQ(to_c, 2);
  reassign_enemy(3, &c, nullptr);  // drops the first only
  int left = 0;
  for (tregjob* j = regenemies[3]; j; j = j->next) ++left;
  EXPECT_EQ(left, 2);
  unregistry_enemy(3, &b);
  // The second call finds no such entry and must do nothing.
  unregistry_enemy(3, &b);
  regwounded[8] = new tregjob{&a, 1, 2, nullptr};
  world::attitudes[0][4] = world::attitude_enemy;
  init_regjobs();
  EXPECT_EQ(world::attitudes[0][4], world::attitude_neutral);
  for (int side = 0; side <= 8; ++side) {
    EXPECT_EQ(regenemies[side], nullptr);
    EXPECT_EQ(regwounded[side], nullptr);
  }
  // Sides run from 0 to 8, so 9 is the first one refused.
  EXPECT_THROW(unregistry_enemy(9, &a), foundation::Exception);
}

}  // namespace
