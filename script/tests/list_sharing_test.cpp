// Lists copied by the machine share their nodes until one side changes:
// every change must leave the other copies as they were.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "script/tests/velm_asm.h"
#include "script/velmvalue.h"

namespace {

using namespace velm_test;

// Releases its value at the end of the scope, also when an ASSERT leaves the test early. Copying
// is deleted so that a second owner arises only through an explicit call such as share_value or
// copy_value.
struct Cell {
  tvalue v;
  Cell() = default;
  Cell(const Cell&) = delete;
  ~Cell() { finalize_var(v); }
};

// One cursor is carried through the whole run of appends, starting from null.
void list_cell(tvalue& v, std::initializer_list<std::int32_t> items) {
  empty_list(v);
  tlist* cursor = nullptr;
  for (std::int32_t n : items) add_int_at_end(v, cursor, n);
}

// Each row changes b while it shares its nodes with a, then checks b for the new content and a for
// the old.
TEST(ScriptListSharing, EveryChangeLeavesTheSharedCopyAlone) {
  struct Case {
    const char* what;
    void (*change)(tvalue& b);
    const char* b_after;
  };
  // The rows cover writes to a node, to a nested node, and relinking at either end. to_list must
  // therefore detach nested lists as well, or writing 9 into [3,4] would show in a. join_lists and
  // list_diff leave their result in the second list's cell or in x, from where it is shared back
  // to b.
  const Case cases[] = {
      {"to_list then a node written",
       [](tvalue& b) { to_list(b)->next->value.intval = 9; }, "[1,9,[3,4]]"},
      {"to_list then a nested node written",
       [](tvalue& b) { to_list(b)->next->next->value.listval->value.intval = 9; }, "[1,2,[9,4]]"},
      {"append", [](tvalue& b) { tlist* c = nullptr; add_int_at_end(b, c, 5); }, "[1,2,[3,4],5]"},
      {"append a run", [](tvalue& b) { tlist* c = nullptr; add_int_at_end(b, c, 5); add_int_at_end(b, c, 6); },
       "[1,2,[3,4],5,6]"},
      {"prepend", [](tvalue& b) { add_int_at_begin(b, 0); }, "[0,1,2,[3,4]]"},
      {"drop the first", [](tvalue& b) { drop_first(b); }, "[2,[3,4]]"},
      {"join in front (b's last node relinked)",
       [](tvalue& b) { Cell x; list_cell(x.v, {7}); join_lists(x.v, b); set_int(b, 0); finalize_var(b);
                       // x lets go of the joined list when the lambda ends; this share keeps the
                       // nodes alive for b.
                       share_value(b, x.v); }, "[1,2,[3,4],7]"},
      {"join behind", [](tvalue& b) { Cell x; list_cell(x.v, {7}); join_lists_12(b, x.v); }, "[1,2,[3,4],7]"},
      {"set operation result", [](tvalue& b) { Cell x; list_cell(x.v, {2}); list_diff(b, x.v); share_value(b, x.v); },
       "[1,[3,4]]"},
      {"released", [](tvalue& b) { finalize_var(b); }, ""},
      {"unshared then written",
       [](tvalue& b) { unshare_list(b); b.listval->value.intval = 8; }, "[8,2,[3,4]]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh cells for each row, so a change made by one row cannot reach the next.
    Cell a, b, inner;
    list_cell(a.v, {1, 2});
    list_cell(inner.v, {3, 4});
    // A null cursor on a list that already has items still appends after the last one.
    tlist* cursor = nullptr;
    add_item_at_end(a.v, cursor, inner.v);
    share_value(b.v, a.v);
    EXPECT_EQ(a.v.listval, b.v.listval);  // shared, not copied
    c.change(b.v);
    EXPECT_EQ(to_string(b.v), c.b_after);
    EXPECT_EQ(to_string(a.v), "[1,2,[3,4]]");
    // The count covers top-level items only, so [3,4] counts as one. It is checked apart from the
    // text because an append to b must not raise it in a.
    EXPECT_EQ(a.v.listcount, 3);
  }
}

TEST(ScriptListSharing, ATailSharedByPrependingStaysWithBothLists) {
  Cell l, m;
  list_cell(l.v, {2, 3});
  share_value(m.v, l.v);
  add_int_at_begin(m.v, 1);  // m = [1] ^ l: its tail is l's chain
  EXPECT_EQ(m.v.listval->next, l.v.listval);
  // Gives up l's hold only; the nodes of 2 and 3 must live on, since m's first node still leads to
  // them.
  finalize_var(l.v);
  EXPECT_EQ(to_string(m.v), "[1,2,3]");
  Cell n;
  share_value(n.v, m.v);
  tlist* cursor = nullptr;
  add_int_at_end(n.v, cursor, 4);  // the shared tail is copied before its last node changes
  EXPECT_EQ(to_string(m.v), "[1,2,3]");
  EXPECT_EQ(to_string(n.v), "[1,2,3,4]");
}

// Unlike share_value, copy_value gives the target its own nodes, even when the source is itself
// shared.
TEST(ScriptListSharing, DeepCopiesShareNothing) {
  Cell a, b, c;
  list_cell(a.v, {1, 2});
  share_value(b.v, a.v);
  copy_value(c.v, b.v);
  EXPECT_NE(c.v.listval, a.v.listval);
  // Written directly, without to_list or unshare_list, so a node still in common would show 5 in a
  // and b.
  c.v.listval->value.intval = 5;
  EXPECT_EQ(to_string(a.v), "[1,2]");
  EXPECT_EQ(to_string(b.v), "[1,2]");
}

// The machine keeps globals, threads and its error count between runs, so it is reset on both
// sides of a test.
class ScriptListSharingInMachine : public ::testing::Test {
 protected:
  void SetUp() override { reset_machine(); }
  void TearDown() override { reset_machine(); }
};

// The code must be loaded before the thread starts. The thread is returned after its run so that
// the test can read its register A and its stack.
tmythread* run(const std::vector<std::string>& lines) {
  load(assemble(lines));
  startingblock = new ttrigger;
  tmythread* t = start_thread(startingblock);
  VELM_run(*t);
  return t;
}

TEST_F(ScriptListSharingInMachine, AssignedListsStayApartWhenOneChanges) {
  // g1 := [1,2]; g2 := g1; g2 := [0] ^ g2; g3 := g1; for g4 in g3 do; g1[2] read;
  // g1 := g1 ^ [3]; A := g2 (with g1 and g3 below it on the stack).
  tmythread* t = run({"LD_ADDR_GLOB 1", "PUSH", "LD_INT 1", "PUSH", "LD_INT 2", "PUSH", "EMPTY", "LIST", "LIST",
                      "ST_TO_ADDR",
                      "LD_ADDR_GLOB 2", "PUSH", "LD_GLOB 1", "ST_TO_ADDR",
                      "LD_ADDR_GLOB 2", "PUSH", "LD_INT 0", "PUSH", "EMPTY", "LIST", "PUSH", "LD_GLOB 2", "ADD",
                      "ST_TO_ADDR",
                      "LD_ADDR_GLOB 3", "PUSH", "LD_GLOB 1", "ST_TO_ADDR",
                      "LD_ADDR_GLOB 4", "PUSH", "LD_GLOB 3", "PUSH",
                      "loop:", "FOR_IN", "IFFALSE @done", "GO @loop", "done:", "POP", "POP",
                      "LD_GLOB 1", "PUSH", "LD_INT 2", "ARRAY", "PUSH",
                      "LD_ADDR_GLOB 1", "PUSH", "LD_GLOB 1", "PUSH", "LD_INT 3", "PUSH", "EMPTY", "LIST", "ADD",
                      "ST_TO_ADDR",
                      "LD_GLOB 1", "PUSH", "LD_GLOB 3", "PUSH", "LD_GLOB 2", "END"});
  EXPECT_EQ(runtime_error_count(), 0) << last_runtime_error();
  EXPECT_EQ(to_string(t->A), "[0,1,2]");
  // Three values were pushed and not consumed; the ASSERT guards the indexing below.
  ASSERT_EQ(t->esp, 3);
  // g1[2] counts from 1, and was pushed before g1 grew to three items.
  EXPECT_EQ(to_string(t->estack[0]), "2");
  EXPECT_EQ(to_string(t->estack[1]), "[1,2,3]");
  // g3 took g1's list before the append and must not see the 3.
  EXPECT_EQ(to_string(t->estack[2]), "[1,2]");
  EXPECT_EQ(to_string(globvars[3]), "2");  // the loop variable's last value
}

}  // namespace
