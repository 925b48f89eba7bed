/*
 * Checks the question windows and the mission objectives window against a real Lua host, with
 * small scripts standing in for the game's interface. A window call reaches the scripts, which
 * record its table and leave a closing command pending. The frame callback then runs `tick()`,
 * which executes that command, and the answer travels back to the C++ caller. The host, the
 * desktop, the frame callback and the mission flags are globals, so the fixture installs them
 * before each test and puts them back or resets them afterwards.
 */
#include "frontend/pdialogui.h"

#include "foundation/global.h"
#include "foundation/pglobal.h"
#include "frontend/client_view.h"
#include "frontend/fakeforms.h"
#include "frontend/kqlua_hooks.h"
#include "frontend/slua.h"
#include "script/velm_events.h"
#include "world/udatstr_globals.h"

#include <gtest/gtest.h>

#include "frontend/tests/lua_text.h"
#include "testing/core_links.h"
#include <lua.hpp>

#include <string>
#include <vector>

namespace frontend {
namespace {

// The scripts' side: each window is recorded and closed at the next frame
// with the answer the test chose (`answer` for dialogues, `result` for the
// objectives).
constexpr const char* kScripts = R"lua(
shown = {}
answer, result = 1, 1
function RGB(r, g, b) return r .. "," .. g .. "," .. b end
function FROMKQ_CLOSEFORM_NORMAL(id) end
function FROMKQ_CLOSEFORM(id) end
function FROMKQ_SHOW_GAMEDIALOG(t)
  shown[#shown + 1] = t
  pending = "KQ_GAMEDIALOG_EXIT(" .. answer .. "," .. t.FORMID .. ")"
end
function FROMKQ_MISSIONOBJECTIVES_SHOW(t)
  objectives = t
  pending = "KQ_FORM_CLOSE(" .. t.FORMID .. "," .. result .. ")"
end
function tick()
  if pending then local p = pending; pending = nil; runstring(p) end
end
)lua";

// The frame callback is a plain function pointer and cannot carry an object, so the host is
// reached through a static that SetUp fills before it installs `tick`.
struct Frames {
  static inline TLUA* lua = nullptr;
  static bool tick() {
    lua->ToLua("tick()");
    return true;
  }
};

struct Events : script::EventWatcher {
  void event_raised(std::int32_t event, const std::int32_t*, std::size_t) override { raised.push_back(event); }
  std::vector<std::int32_t> raised;
};

class Dialogues : public ::testing::Test {
 protected:
  zarn_testing::CoreLinks core_links_;

  // The host pointer and the register hook are set before `Open`, and the error callback before
  // the scripts are loaded, so a mistake in `kScripts` itself already fails the test.
  void SetUp() override {
    saved_host_ = LUAScript;
    saved_register_ = LUA_CustomRegister;
    LUAScript = &lua_;
    LUA_CustomRegister = &KQLUA_Register;
    lua_.Open();
    lua_.ErrorCallback = [](const std::string& e) { ADD_FAILURE() << e; };
    lua_.ToLua(kScripts);
    Desktop = DXCreate<TDXDesktop>(600, 800);
    Desktop->Show();
    foundation::HlavniOknoHW = 1;
    Frames::lua = &lua_;
    foundation::UIDrawTickProc = &Frames::tick;
    foundation::MissObjEnabled = false;
    script::AddEventWatcher(&events_);
  }
  void TearDown() override {
    script::RemoveEventWatcher(&events_);
    world::end_the_mission_allowed = false;
    FakeGDs.clear();
    // The loop walks a copy of the child list, so it stays valid even if `Free` takes the control
    // out of `SubControls`.
    for (TDXControl* c : std::vector<TDXControl*>(Desktop->SubControls)) c->Free();
    Desktop->Free();
    Desktop = nullptr;
    DXControlsReset();
    foundation::HlavniOknoHW = 0;
    foundation::UIDrawTickProc = nullptr;
    lua_.Close();
    LUAScript = saved_host_;
    LUA_CustomRegister = saved_register_;
  }
  std::string Eval(const std::string& expression) {
    return zarn_testing::lua_text(lua_, expression);
  }

  TLUA lua_;
  TLUA* saved_host_ = nullptr;
  void (*saved_register_)() = nullptr;
  Events events_;
};

TEST_F(Dialogues, TheChosenButtonGivesItsAnswerCountedFromZero) {
  const std::vector<std::u16string> answers = {u"|Left", u"||Right", u"Back"};
  for (int button : {1, 2, 3}) {
    lua_.ToLua("answer = " + std::to_string(button));
    // The scripts count buttons from one: with `answer` 2 the pending command is
    // KQ_GAMEDIALOG_EXIT(2,id), and GameDialog returns 1.
    EXPECT_EQ(GameDialog(u"Which way?", answers), button - 1);
  }
  EXPECT_EQ(Eval("#shown"), "3");
  EXPECT_EQ(Eval("shown[1].QUESTION"), "Which way?");
  EXPECT_EQ(Eval("shown[1].COUNT"), "3");
  // One leading "|" goes, a second one stays.
  EXPECT_EQ(Eval("shown[1].LIST[1] .. '/' .. shown[1].LIST[2] .. '/' .. shown[1].LIST[3]"), "Left/|Right/Back");
  EXPECT_TRUE(FakeGDs.empty());  // every form freed
  // The texts travel in Lua long brackets, so quotes in a question or an answer need no escaping.
  EXPECT_EQ(GameDialogCall(u"Q", {u"A"}, 4), "FROMKQ_SHOW_GAMEDIALOG({LIST={[1]=[[A]],},COUNT=1,FORMID=4,QUESTION=[[Q]]});");
}

TEST_F(Dialogues, NoAnswersGiveZeroAndShowNothing) {
  EXPECT_EQ(GameDialog(u"Nothing to say", {}), 0);
  EXPECT_EQ(Eval("#shown"), "0");
  EXPECT_TRUE(FakeGDs.empty());
  // The client's view asks the same way; an error of the scripts comes with OK.
  lua_.ToLua("answer = 2");
  // The empty question recorded nothing, so this window is `shown[1]` and the error below becomes
  // `shown[2]`. Answer 2 comes back as 1, the second entry.
  EXPECT_EQ(client_view().GameDialog(u"Really?", AnswerYesNo), 1);
  lua_.ToLua("KQ_ERROR('Broken')");
  EXPECT_EQ(Eval("shown[2].QUESTION .. shown[2].COUNT"), "Broken1");
}

// Colour carries over from line to line, while mode and strike start afresh on each one. "?go on"
// loses its mark and keeps the colour of the N line with mode 0; the empty line after "XSave Anna"
// keeps that line's colour but is not struck through.
TEST_F(Dialogues, ObjectivesTakeColourModeAndStrikeFromTheirFirstCharacter) {
  world::end_the_mission_allowed = false;
  ShowMissionObjectives({u"TThe valley", u"NFind the oil", u"?go on", u"OBuild a depot", u"XSave Anna", u"", u"Kkeep"});
  EXPECT_TRUE(foundation::MissObjEnabled);
  EXPECT_EQ(Eval("objectives.COUNT"), "7");
  EXPECT_EQ(Eval("objectives.ALLOW_END"), "false");
  const char* want[] = {
      "The valley|247,255,255|false|1", "Find the oil|255,229,189|false|2", "go on|255,229,189|false|0",
      "Build a depot|255,183,74|false|3", "Save Anna|128,6,18|true|4",       "|128,6,18|false|0",
      "keep|128,6,18|false|0",
  };
  for (int i = 0; i < 7; ++i) {
    const std::string e = "objectives.LIST[" + std::to_string(i + 1) + "]";
    EXPECT_EQ(Eval(e + ".NAME .. '|' .. " + e + ".COLOUR .. '|' .. tostring(" + e + ".STRIKETHROUGH) .. '|' .. " + e +
                   ".MODE"),
              want[i])
        << i;
  }
  // A line with any other first character before the first mark is black.
  EXPECT_EQ(MissionObjectivesList({u"-first"}), "[1]={NAME=[[first]],COLOUR=RGB(0,0,0),STRIKETHROUGH=false,MODE=0,},");
}

// The result 631 raises the event only while ending is allowed. `events_` accumulates over the
// whole test, so the final size of 1 shows that closing with result 1 added nothing.
TEST_F(Dialogues, EndingTheMissionFromTheObjectivesRaisesTheScriptsEvent) {
  lua_.ToLua("result = 631");
  ShowMissionObjectives({u"TTitle"});
  EXPECT_TRUE(events_.raised.empty());  // ending not allowed: the answer is ignored
  world::end_the_mission_allowed = true;
  ShowMissionObjectives({u"TTitle"});
  EXPECT_EQ(Eval("objectives.ALLOW_END"), "true");
  EXPECT_EQ(events_.raised, std::vector<std::int32_t>{script::SE_EndTheMissionRaised});
  lua_.ToLua("result = 1");
  ShowMissionObjectives({u"TTitle"});
  EXPECT_EQ(events_.raised.size(), 1u);
}

TEST(AnswerLists, FollowTheLanguageTextsAndFreeOnlyWhenBuilt) {
  InitDialogs();  // without language texts every answer is empty
  EXPECT_EQ(AnswerYesNo.size(), 2u);
  EXPECT_EQ(AnswerOk.size(), 1u);
  EXPECT_EQ(AnswerOkGo.size(), 2u);
  EXPECT_EQ(AnswerCancel.size(), 1u);
  EXPECT_EQ(AnswerOkCancel.size(), 2u);
  FreeDialogs();
  EXPECT_TRUE(AnswerYesNo.empty());
  FreeDialogs();  // nothing to free
  EXPECT_TRUE(AnswerOk.empty());
  EXPECT_EQ(RemoveLine(u"|x"), u"x");
  EXPECT_EQ(RemoveLine(u""), u"");
  // The lists are globals shared with the other tests, so they are built again after being freed
  // here.
  InitDialogs();
}

}  // namespace
}  // namespace frontend
