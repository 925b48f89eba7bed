#include "frontend/fakeforms.h"

#include "foundation/global.h"
#include "foundation/pglobal.h"
#include "frontend/kqlua_hooks.h"
#include "frontend/mainwnd.h"
#include "frontend/selection_seam.h"
#include "frontend/slua.h"
#include "saves/usavegame.h"
#include "render/panx_desktop.h"
#include "world/udatstr_globals.h"

#include <gtest/gtest.h>

#include "frontend/tests/lua_text.h"
#include <lua.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace frontend {
namespace {

// Actions run at given passes of the message loop (the loop's frame
// routine is the test's).
struct Frames {
  static inline int count = 0;
  static inline std::map<int, std::function<void()>> at;
  static bool tick() {
    const int n = count++;
    if (auto it = at.find(n); it != at.end()) it->second();
    return true;
  }
};

// The scripts' side: every callback the placeholder forms call appends to
// the global `log`; the in-game menu's table is kept in `menu`.
constexpr const char* kScripts =
    "log = ''\n"
    "function FROMKQ_CLOSEFORM_NORMAL(id) log = log .. 'N' .. id .. ' ' end\n"
    "function FROMKQ_CLOSEFORM(id) log = log .. 'C' .. id .. ' ' end\n"
    "function FROMKQ_BACKTOMENU() log = log .. 'B ' end\n"
    "function FROMKQ_SHOW_INGAME_MENU(t) menu = t; log = log .. 'M' .. t.FORMID .. ' ' end\n";

// A real Lua state with the game's registration and a desktop.
class FakeForms : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_host_ = LUAScript;
    saved_register_ = LUA_CustomRegister;
    LUAScript = &lua_;
    LUA_CustomRegister = &KQLUA_Register;
    lua_.Open();
    lua_.ToLua(kScripts);
    Desktop = DXCreate<TDXDesktop>(600, 800);
    Desktop->Show();
    foundation::HlavniOknoHW = 1;  // a window that gets no platform records
    foundation::UIDrawTickProc = &Frames::tick;
    Frames::count = 0;
    Frames::at.clear();
  }
  void TearDown() override {
    FakeGDs.clear();
    for (TDXControl* c : std::vector<TDXControl*>(Desktop->SubControls)) c->Free();
    Desktop->Free();
    DXControlsReset();
    foundation::HlavniOknoHW = 0;
    foundation::UIDrawTickProc = nullptr;
    foundation::LeaveGameHook = nullptr;
    world::Multiplayer = false;
    saves::was_quicksaved = false;
    SetCursorState(CursorState_Normal);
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
};

TEST_F(FakeForms, NestedFormsCloseInnerFirstAndLeaveTheOuterIdValid) {
  EXPECT_EQ(Eval("KQ_FORM_CLOSE_TOP()"), "false");  // no form open
  const std::int32_t outer = FakeForm_Create();
  EXPECT_EQ(outer, 0);
  std::int32_t inner_result = 0;
  bool outer_kept = false;
  Frames::at[1] = [&] {
    const std::int32_t inner = FakeForm_Create();
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(FakeGDs[1]->Width, 1);
    EXPECT_EQ(FakeGDs[1]->Height, 1);
    FakeFormGD_ShowModal();
    inner_result = FakeFormRes;
    outer_kept = FakeGDs.size() == 1 && FakeGDs[0] != nullptr && FakeGDs[0]->IsModal;
  };
  Frames::at[3] = [&] { lua_.ToLua("KQ_FORM_CLOSE(1, 5)"); };
  // An id outside the list closes nothing; Lua is still told.
  Frames::at[5] = [&] { lua_.ToLua("KQ_FORM_CLOSE(9, 1)"); };
  // A game dialogue's close gives the result first.
  Frames::at[7] = [&] { lua_.ToLua("KQ_GAMEDIALOG_EXIT(7, 0)"); };
  FakeFormID = outer;
  FakeFormGD_ShowModal();
  EXPECT_EQ(inner_result, 5);
  EXPECT_TRUE(outer_kept);
  EXPECT_EQ(FakeFormRes, 7);
  EXPECT_TRUE(FakeGDs.empty());
  EXPECT_TRUE(Desktop->SubControls.empty());  // both forms freed
  EXPECT_EQ(Eval("log"), "N1 N9 N0 ");
}

TEST_F(FakeForms, FreeingAnInnerIdKeepsTheEntryUntilLaterOnesGo) {
  FakeForm_Create();
  FakeForm_Create();
  FakeForm_Create();
  FakeFormID = 1;
  FakeForm_Free();
  ASSERT_EQ(FakeGDs.size(), 3u);
  EXPECT_EQ(FakeGDs[1], nullptr);
  FakeFormID = 7;  // outside the list: nothing happens
  FakeForm_Free();
  EXPECT_EQ(FakeGDs.size(), 3u);
  FakeFormID = 2;
  FakeForm_Free();
  EXPECT_EQ(FakeGDs.size(), 1u);  // the nil entry 1 went with the last one
  EXPECT_EQ(FakeForm_Create(), 1);
}

TEST_F(FakeForms, EscapeClosesTheTopFormUnlessThePointerWaitsForATarget) {
  FakeForm_Create();
  FakeForm_Create();
  SetCursorState(CursorState_WaitForTarget);
  EXPECT_EQ(Eval("KQ_FORM_CLOSE_TOP()"), "true");
  EXPECT_EQ(FakeGDs[1]->ModalResult, 0);
  EXPECT_EQ(Eval("log"), "");
  SetCursorState(CursorState_Normal);
  EXPECT_EQ(Eval("KQ_FORM_CLOSE_TOP()"), "true");
  EXPECT_EQ(FakeGDs[1]->ModalResult, kFakeFormCancelled);
  EXPECT_EQ(FakeGDs[0]->ModalResult, 0);
  EXPECT_EQ(FakeFormID, 1);
  EXPECT_EQ(Eval("log"), "C1 ");
}

TEST_F(FakeForms, PanxRestartDuringAModalLuaWindowClosesEveryFormWith486) {
  std::int32_t inner_result = 0;
  Frames::at[1] = [&] {
    FakeForm_Create();
    FakeFormGD_ShowModal();
    inner_result = FakeFormRes;
  };
  Frames::at[3] = [] { FakeForms_Close(); };  // the frame routine's restart step
  FakeForm_Create();
  FakeFormGD_ShowModal();
  EXPECT_EQ(inner_result, kFakeFormCancelled);
  EXPECT_EQ(FakeFormRes, kFakeFormCancelled);
  EXPECT_TRUE(FakeGDs.empty());
  EXPECT_EQ(Eval("log"), "C0 C1 ");
  EXPECT_EQ(Frames::count, 4);  // both runs ended right after the closing pass
  for (TDXControl* c : Desktop->SubControls) EXPECT_FALSE(c->Visible());
}

TEST_F(FakeForms, InGameMenuOffersTheCommandsOfTheGame) {
  struct Case {
    bool multiplayer, quicksaved;
    const char* buttons;
  };
  const Case cases[] = {
      {false, true, "590,591,594,596,595,592,593,597"},
      {false, false, "590,591,594,596,592,593,597"},  // no quick save: no quick restart
      {true, true, "592,593,597"},                    // multiplayer: leave, quit, back
      {true, false, "592,593,597"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buttons);
    world::Multiplayer = c.multiplayer;
    saves::was_quicksaved = c.quicksaved;
    Frames::count = 0;
    Frames::at[1] = [this] { lua_.ToLua("KQ_FORM_CLOSE(menu.FORMID, menu.BUTTONS[menu.COUNT - 1])"); };
    lua_.ToLua("log = ''");
    EXPECT_EQ(MenuFile.ShowModal(), 593);  // the chosen button comes back
    EXPECT_EQ(Eval("table.concat(menu.BUTTONS, ',')"), c.buttons);
    EXPECT_EQ(Eval("menu.COUNT"), std::to_string(std::string(c.buttons).size() / 4 + 1));
    EXPECT_EQ(Eval("log"), "M0 N0 ");
    EXPECT_TRUE(FakeGDs.empty());
  }
}

TEST_F(FakeForms, MapStartFromTheMenuComesBackToTheMenu) {
  TGameScreen* saved = GameScreen;
  GameScreen = nullptr;  // no game screen: only the hook is set
  RunMap(cm_start_single, "none");
  GameScreen = saved;
  ASSERT_EQ(foundation::LeaveGameHook, &_LeaveGameHook);
  foundation::LeaveGameHook();
  EXPECT_EQ(Eval("log"), "B ");
}

int g_earlier_resets = 0;

TEST_F(FakeForms, PanxStartHooksChainTheResetAndAreRemovedAtModuleEnd) {
  void (*saved_reset)() = render::CustomPANXReset;
  render::CustomPANXReset = [] { ++g_earlier_resets; };
  LUA_CustomRegister = nullptr;
  PANX_KQStart();
  PANX_KQStart();  // again: installed once
  EXPECT_EQ(LUA_CustomRegister, &KQLUA_Register);
  SteamFirstFrame = true;
  g_earlier_resets = 0;
  render::PANXClose();
  EXPECT_FALSE(SteamFirstFrame);  // the Steam first-frame call runs again
  EXPECT_EQ(g_earlier_resets, 1);
  FakeForm_Create();
  FakeFormsDone();
  EXPECT_TRUE(FakeGDs.empty());
  EXPECT_EQ(Eval("log"), "C0 ");
  EXPECT_NE(render::CustomPANXReset, &CustomPANXReset);
  render::CustomPANXReset = saved_reset;
}

}  // namespace
}  // namespace frontend
