// The game's own interface scripts started on the built game folder as the
// client starts them, with the helpers that look at their elements and
// drive them through the main window's procedure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/plang.h"
#include "frontend/mainwnd.h"
#include "frontend/tests/seqcamp_fixture.h"
#include "frontend/wndmsg.h"
#include "platform/window.h"
#include "render/panx_label.h"
#include "testing/own_campaign.h"

namespace frontend::testing {

class MenuTest : public GameScreenTest {
 protected:
  void TearDown() override {
    GameScreenTest::TearDown();
    foundation::FreeLang();
  }

  // The interface started on the game's data, as the client starts it:
  // a fresh Lua state that runs the menu script and its Init.
  void StartInterface() {
    foundation::InitLang();
    render::PANXStart(800, 600, false);
    // Errors are recorded, not shown in the error window over the menu.
    LUAScript->ErrorCallback = [](const std::string& e) { g_reports.push_back("Lua: " + e); };
    const std::vector<std::string> start = g_reports;
    EXPECT_TRUE(start.empty()) << ::testing::PrintToString(start);
    g_reports.clear();
    Lua("FROMKQ_DOLOGOS()");
  }

  // A number the script holds (an element's id), -1 when it is none.
  std::int32_t Id(const std::string& expr) {
    lua_State* L = LUAScript->State();
    Lua("__id = " + expr);
    lua_getglobal(L, "__id");
    const std::int32_t id = lua_isnumber(L, -1) ? std::int32_t(lua_tonumber(L, -1)) : -1;
    lua_pop(L, 1);
    return id;
  }
  // A text the script holds, empty when it is none.
  std::string Str(const std::string& expr) {
    lua_State* L = LUAScript->State();
    Lua("__str = " + expr);
    lua_getglobal(L, "__str");
    const char* p = lua_tostring(L, -1);
    const std::string s = p ? p : "";
    lua_pop(L, 1);
    return s;
  }
  render::TPANX_Element* Element(const std::string& expr) { return render::PANX_Registry.GetElement(Id(expr)); }
  bool Shown(const std::string& expr) {
    const render::TPANX_Element* e = Element(expr);
    return e != nullptr && e->GetVisible();
  }
  static std::string TextOf(const render::TPANX_Element* e) {
    const auto* l = dynamic_cast<const render::TPANX_Label*>(e);
    return l ? foundation::utf16_to_utf8(l->GetText()) : std::string();
  }

  // The labels' texts of an element's children.
  std::vector<std::string> Captions(const std::string& expr) {
    std::vector<std::string> out;
    if (const render::TPANX_Element* e = Element(expr))
      for (const render::TPANX_Element* c : e->FChildren)
        if (c->GetVisible() && !TextOf(c).empty()) out.push_back(TextOf(c));
    return out;
  }

  // The left button pressed and released near the element's middle; each
  // click a pixel further, so that two clicks never make a double click.
  void Click(const render::TPANX_Element* e) {
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->GetVisible());
    clicks_ = (clicks_ + 1) % 8;
    const int x = int(e->GetAbsX() + e->FW / 2) + clicks_, y = int(e->GetAbsY() + e->FH / 2);
    for (platform::WindowEventKind kind : {platform::WindowEventKind::MouseMove, platform::WindowEventKind::MouseDown,
                                           platform::WindowEventKind::MouseUp}) {
      platform::WindowEvent ev;
      ev.kind = kind;
      ev.x = x;
      ev.y = y;
      Send(ev);
    }
  }
  void Click(const std::string& expr) { Click(Element(expr)); }
  static void Key(std::uint32_t key) {
    for (platform::WindowEventKind kind : {platform::WindowEventKind::KeyDown, platform::WindowEventKind::KeyUp}) {
      platform::WindowEvent ev;
      ev.kind = kind;
      ev.key = key;
      Send(ev);
    }
  }
  // A window record through the main window's procedure, as the client's
  // main loop hands it on.
  static void Send(const platform::WindowEvent& ev) {
    TMsg m;
    ASSERT_TRUE(TranslateWindowEvent(ev, m));
    MainWndProc(m.message, m.wparam, m.lparam);
  }
  // Frames of the main loop's interface part.
  static void Frame() {
    LUAScript->Tick(0.02);
    SeqTick();
    CampaignCheck();
  }

  int clicks_ = 0;
};

}  // namespace frontend::testing
