// velm.txt, the script state of a saved game: the lines of the format, a
// state written and read back whole, variables matched by name, a changed
// program, and damaged files refused before anything changes.
#include "script/velmsave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "foundation/globaldec.h"
#include "script/tests/velm_asm.h"
#include "script/velmcodefile.h"
#include "script/velmidents.h"
#include "script/velmtags.h"
#include "script/velmthreads.h"
#include "testing/recording_view.h"
#include "testing/scenario.h"
#include "testing/velm_rig.h"

namespace {

using namespace velm_test;

// A program with two globals, one export, one module variable, a starting
// block, two periodic triggers and a handler of event 2.
CodeImage image(const std::vector<std::string>& globals = {"Count", "Name", "Zero"}) {
  const Program p = assemble({"start:", "LD_INT 1", "END", "task:", "LD_INT 2", "END", "ev:", "END"});
  CodeImage im;
  im.has_starting = true;
  im.starting.start = p.labels.at("start");
  CodeFileTrigger a, b;
  a.start = b.start = p.labels.at("task");
  a.periode = 5;
  b.periode = 7;
  im.triggers = {a, b};
  CodeFileTrigger ev;
  ev.start = p.labels.at("ev");
  im.events.emplace_back(2, ev);
  im.code = p.code;
  im.globals = globals;
  im.exports = {"Shared"};
  im.locals = {"$Mission:mine"};
  return im;
}

void install(const CodeImage& im) {
  reset_machine();
  destroy_ranges();
  install_code_image(im);
  compiled = true;
  prepare_vars();
  clear_triggers();
}

std::string text_of(const tvalue& v) {
  tvalue copy;
  copy_value(copy, v);
  finalize_var(globvars[0]);
  globvars[0] = copy;
  const std::string all = VELM_state_text();
  const std::size_t from = all.find("Count\r\n") + 7;
  return all.substr(from, all.find("Name\r\n") - from);
}

class VelmState : public ::testing::Test {
 protected:
  void SetUp() override { install(image()); }
  void TearDown() override {
    reset_machine();
    destroy_ranges();
    foundation::UseEditor = false;
  }
  zarn_testing::Scenario game_{{.width = 20, .height = 16, .seed = 3}};
};

// The value lines of the format.
TEST_F(VelmState, WritesEachValueKindAsItsLines) {
  tvalue list;
  tlist* cursor = nullptr;
  add_int_at_end(list, cursor, 1);
  tvalue ab;
  set_string(ab, strtomystr("ab"));
  add_item_at_end(list, cursor, ab);
  finalize_var(ab);
  tvalue addr, two, big, none, broken;
  set_address(addr, as_global, 3);
  set_real(two, 2.0);
  set_real(big, 1E20);
  set_string(broken, strtomystr("one\r\ntwo\\"));
  EXPECT_EQ(text_of(list), "l2\r\ni1\r\n\"ab\r\n]\r\n");
  EXPECT_EQ(text_of(addr), "a-3 3\r\n");
  EXPECT_EQ(text_of(two), "r2.0\r\n");
  EXPECT_EQ(text_of(big), "r1E20.0\r\n");
  EXPECT_EQ(text_of(none), "-\r\n");
  EXPECT_EQ(text_of(broken), "\\one\\r\\ntwo\\\\\r\n");
  for (tvalue* v : {&list, &big, &broken}) finalize_var(*v);
}

// Values of every kind, disabled triggers, tags, and three threads with
// their stacks and waits, one of them the exclusive one.
void fill_state() {
  set_int(globvars[0], 42);
  set_string(globvars[1], strtomystr("line one\r\nline two"));
  set_real(expvars[0], 0.1 + 0.2);
  set_real(globvars[2], -0.0);
  tlist* cursor = nullptr;
  empty_list(locvars[0]);
  tvalue inner;
  tlist* ic = nullptr;
  add_int_at_end(inner, ic, -7);
  add_item_at_end(locvars[0], cursor, inner);
  finalize_var(inner);
  tvalue r;
  set_real(r, 1E20);
  add_item_at_end(locvars[0], cursor, r);
  triggers->enabled = false;
  event_triggers[2]->enabled = false;
  SetTag(3, 7);
  SetTag(10, -1);

  tmythread* t = start_thread(triggers->next);
  t->counter = 4;
  set_int(t->A, 9);
  set_string(t->pstack[0], strtomystr("p"));
  set_address(t->pstack[1], 0, 2);
  t->psp = 2;
  set_real(t->estack[0], -2.5);
  t->esp = 1;
  t->cstack[0] = 40;
  t->cstack[1] = 0;
  t->cstack[2] = 1;
  t->csp = 3;
  t->sync = false;
  t->waiting = {wait_dialog, 12, 5};
  tmythread* u = start_thread(startingblock);
  u->waiting = {wait_dwait, 30, 0};
  tmythread* w = start_thread(nullptr);
  w->waiting = {wait_mc, 0, 17};
  exclusive_thread = u;
}

// Everything written, the machine made anew, read back: the second text is
// the first, and the values, threads and tags are what they were.
TEST_F(VelmState, ReadsBackWhatItWrote) {
  fill_state();

  const std::string saved = VELM_state_text();
  EXPECT_NE(saved.find("CSTACK\r\n 40 0 1\r\nASYNC\r\n"), std::string::npos);
  EXPECT_NE(saved.find("TRIGGERS\r\n-+\r\n"), std::string::npos);
  EXPECT_NE(saved.find("TRIGGER\r\n2\r\n"), std::string::npos);
  EXPECT_NE(saved.find("TRIGGER\r\n-1\r\n"), std::string::npos);
  // The empty call stack: CSTACK straight followed by the sync flag.
  EXPECT_NE(saved.find("CSTACK\r\nSYNC\r\n"), std::string::npos);

  install(image());
  VELM_load_state_text("velm.txt", saved);
  EXPECT_TRUE(started);
  EXPECT_FALSE(startingblock->enabled);
  startingblock->enabled = true;  // as written
  EXPECT_EQ(VELM_state_text(), saved);
  EXPECT_EQ(to_int(globvars[0]), 42);
  EXPECT_EQ(to_string(globvars[1]), "line one\r\nline two");
  EXPECT_EQ(expvars[0].realval, 0.1 + 0.2);
  EXPECT_TRUE(std::signbit(globvars[2].realval));
  EXPECT_EQ(locvars[0].listval->next->value.realval, 1E20);
  EXPECT_EQ(GetTag(3), 7);
  EXPECT_EQ(GetTag(10), -1);
  ASSERT_NE(threads, nullptr);
  EXPECT_EQ(threads->trigger, triggers->next);
  EXPECT_EQ(threads->next->waiting.time, 30);
  EXPECT_EQ(threads->next->next->waiting.soundid, 17);
  EXPECT_EQ(exclusive_thread, threads->next);
}

TEST_F(VelmState, MatchesVariablesByNameInAnyOrder) {
  const std::string file =
      "LOCAL\r\n1\r\n$MISSION:MINE\r\ni5\r\n"
      "GLOBAL\r\n3\r\nname\r\n\"x\r\nOld\r\ni1\r\ncount\r\ni2\r\n"
      "TAGS\r\n0\r\n";
  set_int(expvars[0], 8);
  VELM_load_state_text("velm.txt", file);
  EXPECT_EQ(to_int(globvars[0]), 2);
  EXPECT_EQ(to_string(globvars[1]), "x");
  EXPECT_EQ(to_int(locvars[0]), 5);
  EXPECT_EQ(to_int(expvars[0]), 8);  // not named: kept
}

// The code changed since the save: the variables come back, no thread
// does, and the player is told once.
TEST_F(VelmState, AChangedProgramKeepsVariablesAndDropsThreads) {
  set_int(globvars[0], 3);
  start_thread(triggers);
  start_thread(triggers);
  std::string saved = VELM_state_text();
  saved.replace(saved.find("INST\r\n") + 6, 1, "9");

  install(image());
  zarn_testing::RecordingView view;
  VELM_load_state_text("velm.txt", saved);
  EXPECT_EQ(threads, nullptr);
  EXPECT_EQ(to_int(globvars[0]), 3);
  EXPECT_EQ(view.count("GameDialogOK"), 1u);

  // A file without INST counts as changed code.
  install(image());
  const std::size_t inst = saved.find("INST\r\n");
  saved.erase(inst, saved.find("CODE\r\n") - inst);
  VELM_load_state_text("velm.txt", saved);
  EXPECT_EQ(threads, nullptr);
}

TEST_F(VelmState, ANotCompiledSaveStopsTheScript) {
  compiled = false;
  EXPECT_EQ(VELM_state_text(), "NOT_COMPILED\r\n");
  install(image());
  VELM_load_state_text("velm.txt", "NOT_COMPILED\r\n");
  EXPECT_FALSE(compiled);
}

// A trigger line of another length enables every trigger.
TEST_F(VelmState, ATriggerLineOfAnotherLengthEnablesAll) {
  triggers->enabled = triggers->next->enabled = false;
  VELM_load_state_text("velm.txt", "TRIGGERS\r\n-\r\nTAGS\r\n0\r\n");
  EXPECT_TRUE(triggers->enabled);
  EXPECT_TRUE(triggers->next->enabled);
}

// BREAKED makes the thread the debugger's stopped one only in the editor.
TEST_F(VelmState, ABreakedThreadIsHeldOnlyInTheEditor) {
  start_thread(triggers);
  std::string saved = VELM_state_text();
  saved.replace(saved.find("THREAD\r\n"), 8, "THREAD\r\nBREAKED\r\n");
  for (bool editor : {false, true}) {
    install(image());
    foundation::UseEditor = editor;
    VELM_load_state_text("velm.txt", saved);
    ASSERT_NE(threads, nullptr);
    EXPECT_EQ(VELM_breaked_thread(), editor ? threads : nullptr) << editor;
    VELM_forget_thread(threads);
  }
}

// Damaged files are refused with the line and the fault, and nothing of the
// script state changes.
TEST_F(VelmState, RefusesDamagedFiles) {
  set_int(globvars[0], 1);
  tmythread* t = start_thread(triggers);
  set_int(t->pstack[0], 4);
  t->psp = 1;
  t->cstack[0] = 3;
  t->csp = 1;
  t->waiting = {wait_time, 3, 0};
  const std::string good = VELM_state_text();
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    const std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
  };
  const std::string reg = "\r\n" + std::to_string(t->counter) + " 1 0 1\r\n";
  struct Case {
    std::string text;
    const char* fault;
  };
  const Case cases[] = {
      {replaced(reg, "\r\n1 3000 0 1\r\n"), "parameter stack height 3000 outside 0..2048"},
      {replaced(reg, "\r\n1 1 -1 1\r\n"), "expression stack height -1 outside"},
      {replaced(reg, "\r\n99999 1 0 1\r\n"), "thread position 99999 outside the code"},
      {replaced(reg, "\r\n1 2 0 1\r\n"), "value line 'ESTACK' of no value kind"},
      {replaced("CSTACK\r\n 3\r\n", "CSTACK\r\n 3 4\r\n"), "call stack of 2 entries, its height 1"},
      {replaced("TRIGGER\r\n1\r\n", "TRIGGER\r\n3\r\n"), "thread trigger 3 outside -2..2"},
      {replaced("WAITING\r\n1\r\n", "WAITING\r\n9\r\n"), "wait kind 9 outside 0..5"},
      {replaced("THREAD\r\n", "THREAT\r\n"), "'THREAT' where THREAD or END_OF_THREADS belongs"},
      {replaced("\r\ni1\r\n", "\r\nx1\r\n"), "value line 'x1' of no value kind"},
      {replaced("\r\ni1\r\n", "\r\nl1\r\ni1\r\n"), "not closed by ']'"},
      {replaced("\r\ni1\r\n", "\r\nr1.5x\r\n"), "real value '1.5x' is not a number"},
      {good.substr(0, good.find("END_OF_THREADS")), "the file ends"},
      {"GLOBAL\r\nmany\r\n", "variable count 'many' is not an integer"},
      {replaced("\r\ni1\r\n", "\r\na-6 1\r\n"), "address scope -6 outside -5..127"},
      {replaced("\r\ni1\r\n", "\r\na-5 2049\r\n"), "parameter-stack address 2049 outside 1..2048"},
  };
  for (const Case& c : cases) {
    std::string error;
    try {
      VELM_load_state_text("save\\velm.txt", c.text);
    } catch (const foundation::Exception& e) {
      error = e.what();
    }
    EXPECT_EQ(error.rfind("save\\velm.txt: line ", 0), 0u) << c.fault << ": " << error;
    EXPECT_NE(error.find(c.fault), std::string::npos) << c.fault << ": " << error;
    EXPECT_EQ(threads, t) << c.fault;
    EXPECT_EQ(threads->next, nullptr) << c.fault;
    EXPECT_EQ(to_int(globvars[0]), 1) << c.fault;
  }
}

// A file cut at any byte is refused, naming the file and the line, before
// anything changes; whole, it loads.
TEST_F(VelmState, RefusesTheFileCutAnywhere) {
  fill_state();
  const std::string saved = VELM_state_text();
  install(image());
  const std::string fresh = VELM_state_text();
  for (std::size_t cut = 0; cut < saved.size(); ++cut) {
    std::string error;
    try {
      VELM_load_state_text("save\\velm.txt", std::string_view(saved).substr(0, cut));
    } catch (const foundation::Exception& e) {
      error = e.what();
    }
    const bool refused = error.rfind("save\\velm.txt: line ", 0) == 0 && error.find("the file ends early") != std::string::npos;
    EXPECT_TRUE(refused) << "cut at " << cut << " of " << saved.size() << ": " << (error.empty() ? "loaded" : error);
    if (!refused) break;
  }
  EXPECT_EQ(VELM_state_text(), fresh) << "a refused file changed the script state";
  VELM_load_state_text("save\\velm.txt", saved);
  startingblock->enabled = true;  // as written
  EXPECT_EQ(VELM_state_text(), saved);
}

// A thread waiting inside a function that was called with the address of
// a task variable (a parameter-stack address): saved, the program made
// anew and the state read back, it goes on as the thread straight.
TEST(VelmStateStack, AThreadWaitingInAVarCallGoesOnAfterTheLoad) {
  const char* source =
      "var r, seen;"
      " function inner(var w); begin Wait(4); w := w * 10 end;"
      " function bump(var v, n); begin Wait(n); v := v + 1; inner(v); seen := v end;"
      " starting begin end;"
      " every 1 do var p; begin p := 4; bump(p, 5); r := p end;";
  std::string straight;
  {
    zarn_testing::VelmRig rig;
    ASSERT_TRUE(rig.compile(source)) << rig.error();
    rig.run(20);
    straight = rig.local("r");
    EXPECT_EQ(straight, "50");
  }
  for (const std::int32_t at : {3, 8}) {  // waiting in bump, waiting in inner
    zarn_testing::VelmRig rig;
    ASSERT_TRUE(rig.compile(source)) << rig.error();
    rig.run(at);
    const std::string saved = VELM_state_text();
    EXPECT_NE(saved.find("\r\na-5 "), std::string::npos) << "no parameter-stack address in\n" << saved;
    ASSERT_TRUE(rig.compile(source)) << rig.error();
    VELM_load_state_text("velm.txt", saved);
    EXPECT_EQ(VELM_state_text(), saved) << at;
    rig.run(20 - at);
    EXPECT_EQ(rig.local("r"), straight) << "saved at " << at;
    EXPECT_EQ(rig.local("seen"), "50") << at;
  }
}

}  // namespace
