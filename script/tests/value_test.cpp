/*
 * Checks the script's value cells, lists, strings and runtime error text directly, without
 * compiling a script. Most tests run a table of cases, where small functions fill fresh cells and
 * the results are compared as numbers or as text. Cells release their content when they go out of
 * scope, while bare strings must be destroyed by the test that holds them. Lists are built through
 * a cursor that the caller keeps between appends and starts at nullptr.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "script/velmdatstr.h"
#include "script/velmvalue.h"

namespace {

using namespace script;

// Owns a cell for the length of a test.
struct Cell {
  tvalue v;
  Cell() = default;
  // A copied Cell would hold the same list or string pointer, and both destructors would release
  // it.
  Cell(const Cell&) = delete;
  ~Cell() { finalize_var(v); }
};

void int_cell(tvalue& v, std::int32_t n) { set_int(v, n); }

void list_cell(tvalue& v, std::initializer_list<std::int32_t> items) {
  // Makes the cell a list even when there are no items, so that an empty set reads as [] and not
  // as void.
  empty_list(v);
  tlist* cursor = nullptr;
  for (std::int32_t n : items) add_int_at_end(v, cursor, n);
}

TEST(ScriptValues, ConversionsFollowTheKind) {
  struct Case {
    const char* what;
    void (*make)(tvalue&);
    std::int32_t i;
    double r;
    bool b;
    const char* text;
  };
  // Strings and lists convert to their length, and addresses to their index. Reals round to the
  // nearest integer with halves going to the even one, and beyond 32 bits only the low part
  // remains: 4294967297 is 2^32 + 1 and gives 1.
  const Case cases[] = {
      {"void", [](tvalue&) {}, 0, 0.0, false, ""},
      {"integer", [](tvalue& v) { set_int(v, -7); }, -7, -7.0, true, "-7"},
      {"real half down to even", [](tvalue& v) { set_real(v, 2.5); }, 2, 2.5, true, "2.5"},
      {"real half up to even", [](tvalue& v) { set_real(v, 3.5); }, 4, 3.5, true, "3.5"},
      {"real whole", [](tvalue& v) { set_real(v, 2.0); }, 2, 2.0, true, "2.0"},
      {"real huge keeps low bits", [](tvalue& v) { set_real(v, 4294967297.0); }, 1, 4294967297.0, true,
       "4294967297.0"},
      {"real small", [](tvalue& v) { set_real(v, 0.000001); }, 0, 0.000001, true, "1E-6.0"},
      {"string", [](tvalue& v) { set_string(v, strtomystr("abc")); }, 3, 3.0, true, "abc"},
      {"empty string", [](tvalue& v) { set_string(v, empty_string()); }, 0, 0.0, false, ""},
      {"list", [](tvalue& v) { list_cell(v, {4, 5}); }, 2, 2.0, true, "[4,5]"},
      {"global address", [](tvalue& v) { set_address(v, as_global, 7); }, 7, 7.0, true, "GLOBAL: 7"},
      {"local address", [](tvalue& v) { set_address(v, 1, 3); }, 3, 3.0, true, "VAR[1]: 3"},
      {"export address", [](tvalue& v) { set_address(v, as_export, 2); }, 2, 2.0, true, "EXPORT: 2"},
      {"module address", [](tvalue& v) { set_address(v, as_module, 0); }, 0, 0.0, false, "MODULE: 0"},
      {"built-in address", [](tvalue& v) { set_address(v, as_kqvar, 1); }, 1, 1.0, true, "KQ: 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Cell cell;
    c.make(cell.v);
    EXPECT_EQ(to_int(cell.v), c.i);
    EXPECT_EQ(to_real(cell.v), c.r);
    EXPECT_EQ(to_bool(cell.v), c.b);
    EXPECT_EQ(to_string(cell.v), c.text);
    // This string is separate from the cell and belongs to the caller, so the cell's destructor
    // does not release it.
    tmystring* s = to_mystring(cell.v);
    EXPECT_EQ(mystrtostr(s), c.text);
    destroy_string(s);
  }
}

TEST(ScriptValues, RealsOutsideTheIntegerRangeAndNotNumbers) {
  // One below the smallest 32-bit integer wraps round to the largest: -2147483649 + 2^32 =
  // 2147483647.
  EXPECT_EQ(real_to_int(-2147483649.0), 2147483647);
  EXPECT_EQ(real_to_int(1e300), 0);  // a multiple of 2^32
  EXPECT_EQ(real_to_int(std::nan("")), 0);
  EXPECT_EQ(real_to_int(-0.5), 0);
}

TEST(ScriptValues, NestedListText) {
  Cell l;
  empty_list(l.v);
  tlist* cursor = nullptr;
  Cell item;
  // One cell is refilled for every item, so the list must not depend on the cell's content once an
  // item has been added.
  set_int(item.v, 1);
  add_item_at_end(l.v, cursor, item.v);
  set_real(item.v, 2.5);
  add_item_at_end(l.v, cursor, item.v);
  set_string(item.v, strtomystr("a"));
  add_item_at_end(l.v, cursor, item.v);
  empty_list(item.v);
  add_item_at_end(l.v, cursor, item.v);
  EXPECT_EQ(to_string(l.v), "[1,2.5,a,[]]");
  // Only the top level is counted, so the nested empty list is one item.
  EXPECT_EQ(l.v.listcount, 4);
}

TEST(ScriptValues, CopiesAreDeep) {
  Cell a, b;
  list_cell(a.v, {1, 2});
  force_list(a.v);  // [[1,2]]
  copy_value(b.v, a.v);
  // Writes into the inner list of the copy; if the copy shared any nodes, the original would show
  // the 9 too.
  b.v.listval->value.listval->value.intval = 9;
  EXPECT_EQ(to_string(a.v), "[[1,2]]");
  EXPECT_EQ(to_string(b.v), "[[9,2]]");
  copy_value(b.v, b.v);
  EXPECT_EQ(to_string(b.v), "[[9,2]]");
  // The source is part of what the assignment replaces, so it has to be secured before the old
  // content of b is released.
  copy_value(b.v, b.v.listval->value);  // from a cell inside itself
  EXPECT_EQ(to_string(b.v), "[9,2]");
}

TEST(ScriptValues, ComparisonsAndSameness) {
  struct Case {
    const char* what;
    void (*left)(tvalue&);
    void (*right)(tvalue&);
    std::int32_t c;
    bool same;
  };
  // Comparing equal and being the same are different questions: 2 and 2.0 compare as 0 but differ
  // in kind. Lists compare by length first, so [9] is below [1,1]. Bytes count as unsigned, which
  // puts 0xe9, 233, above z, 122. Not a number compares as 0 with 1.0. A global address is below
  // an integer whatever its index, as 9 against 1 shows.
  const Case cases[] = {
      {"2 and 2.0", [](tvalue& v) { set_int(v, 2); }, [](tvalue& v) { set_real(v, 2.0); }, 0, false},
      {"1,5 below 1,7", [](tvalue& v) { list_cell(v, {1, 5}); }, [](tvalue& v) { list_cell(v, {1, 7}); }, -1, false},
      {"shorter list less", [](tvalue& v) { list_cell(v, {9}); }, [](tvalue& v) { list_cell(v, {1, 1}); }, -1, false},
      {"equal lists", [](tvalue& v) { list_cell(v, {3, 4}); }, [](tvalue& v) { list_cell(v, {3, 4}); }, 0, true},
      {"prefix string less", [](tvalue& v) { set_string(v, strtomystr("ab")); },
       [](tvalue& v) { set_string(v, strtomystr("abc")); }, -1, false},
      {"unsigned bytes", [](tvalue& v) { set_string(v, strtomystr("\xe9")); },
       [](tvalue& v) { set_string(v, strtomystr("z")); }, 1, false},
      {"real above integer", [](tvalue& v) { set_real(v, 2.5); }, [](tvalue& v) { set_int(v, 2); }, 1, false},
      {"not a number", [](tvalue& v) { set_real(v, std::nan("")); }, [](tvalue& v) { set_real(v, 1.0); }, 0, false},
      {"void equals void", [](tvalue&) {}, [](tvalue&) {}, 0, true},
      {"addresses by scope", [](tvalue& v) { set_address(v, as_global, 9); },
       [](tvalue& v) { set_address(v, as_export, 1); }, -1, false},
      {"addresses by index", [](tvalue& v) { set_address(v, 0, 2); }, [](tvalue& v) { set_address(v, 0, 2); }, 0,
       true},
      {"a local address against an integer", [](tvalue& v) { set_address(v, 0, 2); },
       [](tvalue& v) { set_int(v, 3); }, -1, false},
      {"a global address against an integer", [](tvalue& v) { set_address(v, as_global, 9); },
       [](tvalue& v) { set_int(v, 1); }, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Cell l, r;
    c.left(l.v);
    c.right(r.v);
    EXPECT_EQ(less_equal_greater(l.v, r.v), c.c);
    EXPECT_EQ(is_the_same(l.v, r.v), c.same);
  }
  EXPECT_TRUE(comparable_types(vk_int, vk_real));
  EXPECT_FALSE(comparable_types(vk_string, vk_int));
}

TEST(ScriptLists, ToListAndForceList) {
  Cell v;
  // A void cell gives no first node, but it has still been turned into an empty list.
  EXPECT_EQ(to_list(v.v), nullptr);
  EXPECT_EQ(to_string(v.v), "[]");
  Cell s;
  set_string(s.v, strtomystr("x"));
  to_list(s.v);
  EXPECT_EQ(to_string(s.v), "[x]");
  // Unlike a conversion, force_list wraps what is already a list once more.
  force_list(s.v);
  EXPECT_EQ(to_string(s.v), "[[x]]");
  EXPECT_EQ(s.v.listcount, 1);
}

TEST(ScriptLists, JoinsKeepTheirOrder) {
  Cell a, b;
  list_cell(a.v, {3, 4});
  list_cell(b.v, {1, 2});
  // The second list goes in front of the first and its nodes move over, which leaves b without
  // any.
  join_lists(a.v, b.v);
  EXPECT_EQ(to_string(a.v), "[1,2,3,4]");
  EXPECT_EQ(a.v.listcount, 4);
  EXPECT_EQ(b.v.listval, nullptr);
  Cell c, d;
  list_cell(c.v, {3, 4});
  set_int(d.v, 5);
  // This variant keeps the order of its arguments and takes a plain integer as a single item.
  join_lists_12(c.v, d.v);
  EXPECT_EQ(to_string(c.v), "[3,4,5]");
  // The destructor of d finalizes the same cell again, so finalize_var has to leave it fit for a
  // second call.
  finalize_var(d.v);
}

TEST(ScriptLists, AppendCursorWalksOneStepPerAppend) {
  Cell l;
  tlist* cursor = nullptr;
  // The cell starts void, and the first append makes it a list.
  add_int_at_end(l.v, cursor, 1);
  EXPECT_EQ(cursor, nullptr);  // the list was empty
  add_int_at_end(l.v, cursor, 2);
  EXPECT_EQ(cursor, l.v.listval);  // the node last before this append
  add_int_at_end(l.v, cursor, 3);
  // The cursor trails one node behind the end, so each append has a single step to walk instead of
  // the whole list.
  EXPECT_EQ(cursor, l.v.listval->next);
  add_int_at_begin(l.v, 0);
  EXPECT_EQ(to_string(l.v), "[0,1,2,3]");
  EXPECT_EQ(l.v.listcount, 4);
}

TEST(ScriptLists, SetOperationsReplaceTheSecondList) {
  struct Case {
    const char* what;
    void (*op)(tvalue&, tvalue&);
    std::initializer_list<std::int32_t> a;
    std::initializer_list<std::int32_t> b;
    bool b_is_int;
    const char* result;
  };
  // The result lands in the second operand without duplicates. Its order comes from the first
  // operand, with new items of the second after it: [1,2,2] with [2,3,1] gives [1,2,3].
  const Case cases[] = {
      {"union", list_union, {1, 2, 2}, {2, 3, 1}, false, "[1,2,3]"},
      {"isect", list_isect, {3, 1, 3}, {1, 3}, false, "[3,1]"},
      {"diff against an integer", list_diff, {1, 2}, {2}, true, "[1]"},
      {"union with an integer", list_union, {1}, {4}, true, "[1,4]"},
      {"isect of nothing", list_isect, {}, {1}, false, "[]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Cell a, b;
    list_cell(a.v, c.a);
    if (c.b_is_int)
      int_cell(b.v, *c.b.begin());
    else
      list_cell(b.v, c.b);
    c.op(a.v, b.v);
    EXPECT_EQ(to_string(b.v), c.result);
    EXPECT_EQ(b.v.listcount, to_int(b.v));
  }
}

TEST(ScriptLists, MembershipOfANonList) {
  Cell e, l;
  set_int(e.v, 2);
  set_int(l.v, 2);
  // A value that is no list is treated as the only member, and the match is by sameness, so the
  // integer 2 is not found in 2.0.
  EXPECT_TRUE(is_in_list(e.v, l.v));
  set_real(l.v, 2.0);
  EXPECT_FALSE(is_in_list(e.v, l.v));
}

TEST(ScriptStrings, JoinCopyAndCompare) {
  tmystring* a = strtomystr("ab");
  tmystring* b = strtomystr("cd");
  // The join uses up b, which is why b is missing from the strings destroyed at the end.
  a = join_strings(a, b);
  EXPECT_EQ(mystrtostr(a), "abcd");
  tmystring* c = nullptr;
  copy_string(c, a, "test");
  EXPECT_TRUE(same_strings(a, c));
  tmystring* e = empty_string();
  tmystring* e2 = nullptr;
  copy_string(e2, e, "test");
  // An empty string is an existing object with no character buffer, and a copy must keep that
  // form.
  EXPECT_EQ(e2->chars, nullptr);
  EXPECT_TRUE(same_strings(e, e2));
  tmystring* i = inttomystr(-42);
  EXPECT_EQ(mystrtostr(i), "-42");
  tmystring* f = floattomystr(0.5);
  EXPECT_EQ(mystrtostr(f), "0.5");
  // Goes through the addresses of the variables, because destroy_string also sets the caller's
  // pointer to nullptr.
  for (tmystring** s : {&a, &c, &e, &e2, &f, &i}) destroy_string(*s);
  EXPECT_EQ(a, nullptr);
  destroy_string(a);  // nullptr is ignored
}

TEST(ScriptErrors, TheReportNamesTheCodePosition) {
  // The error count and the last text are shared by the whole program, so they are cleared before
  // the test and again after it.
  reset_runtime_errors();
  tmythread t;
  t.counter = 41;
  runtime_error(&t, "something failed");
  EXPECT_EQ(last_runtime_error(), "Runtime error at 41: something failed!");
  EXPECT_EQ(runtime_error_count(), 1);
  reset_runtime_errors();
}

}  // namespace
