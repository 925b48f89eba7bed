// The mission script's state as the interface scripts see it: value texts,
// trigger lines, and the dump of a compiled mission and of one without a
// script, read back through the Lua host.
#include "frontend/svelmdump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/serrorhelper.h"
#include "frontend/kqlua_hooks.h"
#include "frontend/slua.h"
#include "frontend/tests/lua_text.h"
#include "script/velm_events.h"
#include "script/velmdatstr.h"
#include "script/velmvalue.h"
#include "script/velmvariables.h"
#include "testing/velm_rig.h"
#include "world/udatstr_globals.h"

namespace frontend {
namespace {

using zarn_testing::lua_text;

// Both error callbacks append here: the error helper's as "title: message", the Lua host's as the
// bare text. SetUp empties it, so a test that ends by comparing it with an empty list sees its own
// errors only.
std::vector<std::string> g_errors;

class VelmDump : public ::testing::Test {
 protected:
  // The fixture puts its own Lua host in the globals and keeps the old pointers for TearDown. The
  // order matters at the end: the stub FROMKQ_DEBUG_VELM is defined last because it needs the
  // opened host, and it must exist before a dump runs, since the dump text is a call to that
  // function.
  void SetUp() override {
    g_errors.clear();
    saved_host_ = LUAScript;
    saved_register_ = LUA_CustomRegister;
    LUAScript = &lua_;
    LUA_CustomRegister = &KQLUA_Register;
    foundation::SetSErrorCallback([](const std::string& t, const std::string& m) { g_errors.push_back(t + ": " + m); });
    lua_.Open();
    lua_.ErrorCallback = [](const std::string& e) { g_errors.push_back(e); };
    lua_.ToLua("function FROMKQ_DEBUG_VELM(t) D = t end");
  }
  // The globals must not outlive the fixture's lua_ member, so they get their saved values back.
  // The artifact table is cleared because a test writes into it directly.
  void TearDown() override {
    world::artifact_use = {};
    lua_.Close();
    foundation::SetSErrorCallback(nullptr);
    LUAScript = saved_host_;
    LUA_CustomRegister = saved_register_;
  }
  // Runs the dump from Lua; each expression over the table D as text.
  std::vector<std::string> Dump(const std::vector<std::string>& expressions) {
    // D is cleared first, so a dump that fails to run leaves nil behind and not the table of an
    // earlier call.
    lua_.ToLua("D = nil; KQ_DEBUG_VELM()");
    std::vector<std::string> out;
    for (const std::string& e : expressions) out.push_back(lua_text(lua_, e));
    return out;
  }

  TLUA lua_;
  TLUA* saved_host_ = nullptr;
  void (*saved_register_)() = nullptr;
};

// Builds a list by appending in order; the null cursor is handed to each call for the same list.
// The caller releases the result with finalize_var.
script::tvalue list_of(const std::vector<const script::tvalue*>& items) {
  script::tvalue l;
  script::empty_list(l);
  script::tlist* cursor = nullptr;
  for (const script::tvalue* v : items) script::add_item_at_end(l, cursor, *v);
  return l;
}

TEST(VelmDumpText, ValueTextOfEveryKind) {
  script::tvalue none, one, a, half, two, ref_kq, ref_glob, ref_exp, ref_mod, ref_var0, ref_var2, odd;
  script::set_int(one, 1);
  script::set_string(a, script::strtomystr("a"));
  script::set_real(half, 2.5);
  script::set_real(two, 2);
  script::set_address(ref_kq, script::as_kqvar, 3);
  script::set_address(ref_glob, script::as_global, 1);
  script::set_address(ref_exp, script::as_export, 2);
  script::set_address(ref_mod, script::as_module, 4);
  script::set_address(ref_var0, 0, 5);
  script::set_address(ref_var2, 2, 6);
  odd.typ = 9;
  script::tvalue pair = list_of({&one, &a});
  script::tvalue nested = list_of({&pair, &none, &half});
  script::tvalue empty = list_of({});
  struct Case {
    const script::tvalue* v;
    const char* text;
  };
  // A whole real prints without a fraction, so 2.0 gives "2" just as an integer would. Address
  // segments without a name print their number, as in "VAR[2] 6".
  const std::vector<Case> cases = {
      {&none, "---"},          {&one, "1"},           {&half, "2.5"},          {&two, "2"},
      {&ref_kq, "KQ 3"},       {&ref_glob, "GLOBAL 1"}, {&ref_exp, "EXPORT 2"}, {&ref_mod, "MODULE 4"},
      {&ref_var0, "VAR[0] 5"}, {&ref_var2, "VAR[2] 6"}, {&a, "\"a\""},          {&pair, "[1,\"a\"]"},
      {&nested, "[[1,\"a\"],---,2.5]"}, {&empty, "[]"}, {&odd, "???"},
  };
  for (const Case& c : cases) EXPECT_EQ(VelmValueText(*c.v), c.text);
  // The strings and lists are released here; the numbers, addresses and the odd value are not.
  for (script::tvalue* v : {&a, &pair, &nested, &empty}) script::finalize_var(*v);
}

// The line is a sign, the mark in brackets set right in five columns, and two spaces. Mark 7 gives
// two blanks before "[7]", 123 fills the field exactly, 12345 widens it, and 0 leaves it blank.
TEST(VelmDumpText, TriggerLineStateAndMarkField) {
  script::ttrigger starting;
  starting.mark = 4;
  starting.enabled = true;
  script::ttrigger* const saved = script::startingblock;
  script::startingblock = &starting;
  struct Case {
    bool enabled;
    std::int32_t mark;
    const char* line;
  };
  const std::vector<Case> cases = {
      {true, 7, "+  [7]  "},     {false, 0, "-       "}, {true, 0, "+       "},
      {false, 12345, "-[12345]  "}, {true, 123, "+[123]  "}, {true, -2, "+ [-2]  "},
  };
  for (const Case& c : cases) {
    script::ttrigger t;
    t.enabled = c.enabled;
    t.mark = c.mark;
    EXPECT_EQ(VelmTriggerLine(t), c.line) << c.mark;
  }
  // The starting block shows "S" and no mark, though this one is enabled and has mark 4.
  EXPECT_EQ(VelmTriggerLine(starting), "S       ");
  script::startingblock = saved;
}

TEST_F(VelmDump, CompiledMissionReadsBackThroughLua) {
  zarn_testing::VelmRig rig;
  ASSERT_TRUE(rig.compile("var x; export shared; every 10 marked 7 do ; every 5 do ;"
                          " on UnitDestroyed(u) marked 3 do ;"
                          " starting begin x := [1, 'a']; shared := 2.5 end;"))
      << rig.error();
  rig.run(1);
  ASSERT_NE(script::triggers, nullptr);
  ASSERT_NE(script::triggers->next, nullptr);
  // The flags are set by hand, so the expected signs do not depend on what running the rig did to
  // the triggers.
  script::triggers->enabled = true;
  script::triggers->next->enabled = false;
  // Sides shift by one on the way to Lua and icons do not: [2][4] is read back below as
  // ITEMS[3][4], and [8][15] as ITEMS[9][15].
  world::artifact_use[2][4] = {1, 17};
  world::artifact_use[8][15] = {0, 3};

  const std::string text = VelmDumpText();
  EXPECT_EQ(text.rfind("FROMKQ_DEBUG_VELM({EXPORTS={COUNT=1,ITEMS={[1]={NAME=", 0), 0u) << text.substr(0, 80);
  EXPECT_NE(text.find("},EVENT={COUNT=69,ITEMS={[2]="), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 3), ",})");

  const std::vector<std::string> got = Dump({
      "D.EXPORTS.ITEMS[1].NAME", "D.EXPORTS.ITEMS[1].VALUE", "D.LOCAL.COUNT", "D.LOCAL.ITEMS[1].NAME",
      "D.LOCAL.ITEMS[1].VALUE", "D.VARS.COUNT", "D.VARS.ITEMS[1].VALUE", "D.VARS.ITEMS[84].NAME",
      "D.TRIGGERS.COUNT", "D.TRIGGERS.ITEMS[1]", "D.TRIGGERS.ITEMS[2]", "D.EVENT.ITEMS[2]", "D.EVENT.ITEMS[1]",
      "D.ARTIFACT.MAXSIDES", "D.ARTIFACT.MAXARTICONS", "#D.ARTIFACT.ITEMS",
      "D.ARTIFACT.ITEMS[3][4].STATE .. '/' .. D.ARTIFACT.ITEMS[3][4].LAB",
      "D.ARTIFACT.ITEMS[9][15].LAB", "next(D.ARTIFACT.ITEMS[1])",
  });
  // Lua counts the variables from 1 and the name table from 0, hence item 84 against entry 83.
  // Event 1 has no handler and reads nil, although COUNT still gives all 69.
  const std::vector<std::string> want = {
      "shared", "2.5", "1", "$Mission:x", "[1,\"a\"]", "84",
      script::to_string(script::read_velm_variable(1)), script::velm_var_table[83].name,
      "2", "+  [7]  ", "-       ", "+  [3]  ", "nil", "9", "15", "9", "1/17", "3", "nil",
  };
  EXPECT_EQ(got, want);
  EXPECT_EQ(g_errors, std::vector<std::string>{});
}

TEST_F(VelmDump, MissionWithoutScriptGivesEmptySections) {
  // Nothing is compiled in this rig. The engine variables are still listed, while each artifact
  // side is present as an empty table.
  zarn_testing::VelmRig rig;
  const std::string text = VelmDumpText();
  EXPECT_EQ(text.rfind("FROMKQ_DEBUG_VELM({EXPORTS={COUNT=0,ITEMS={},},LOCAL={COUNT=0,ITEMS={},},VARS={COUNT=84,", 0),
            0u)
      << text.substr(0, 100);
  EXPECT_NE(text.find("TRIGGERS={COUNT=0,ITEMS={},},EVENT={COUNT=69,ITEMS={},},"), std::string::npos);
  const std::vector<std::string> got = Dump({"D.VARS.COUNT", "#D.VARS.ITEMS", "D.TRIGGERS.COUNT", "next(D.EVENT.ITEMS)",
                                             "#D.ARTIFACT.ITEMS", "next(D.ARTIFACT.ITEMS[5])"});
  EXPECT_EQ(got, (std::vector<std::string>{"84", "84", "0", "nil", "9", "nil"}));
  EXPECT_EQ(g_errors, std::vector<std::string>{});
}

}  // namespace
}  // namespace frontend
