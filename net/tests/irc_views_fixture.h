// A PANX desktop with the chat lobby's four views for the IRC tests: two
// text boxes with a fixed-pitch font and two custom list boxes, made
// through the registry so that the lobby finds them by id.  Lua texts that
// the elements hand over are kept, never run.
#pragma once

#include "foundation/text.h"
#include "net/irc_channels.h"
#include "render/font_system.h"
#include "render/panx_canvas.h"
#include "render/panx_customlist.h"
#include "render/panx_desktop.h"
#include "render/panx_edit.h"
#include "render/panx_kinds.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace net_test {

class FixedFont : public render::TOGL_Font_Base {
 public:
  FixedFont() {
    FStepH = 16;
    FStepW = 8;
  }
  std::int32_t CharW(std::uint16_t) const override { return 8; }
  std::int32_t CharH(std::uint16_t) const override { return 16; }
  std::int32_t TextWidth(std::u16string_view text, std::uint16_t) override { return std::int32_t(text.size()) * 8; }
  std::int32_t TextIndex(std::u16string_view, std::int32_t, std::uint16_t) override { return 0; }
  std::int32_t DrawChar(std::uint16_t, float, float) override { return 8; }
  std::int32_t DrawText(std::u16string_view text, float, float) override { return TextWidth(text, 0); }
};

// Keeps the Lua texts that the elements hand over, running none.
class KeepingLua : public render::TPANX_LuaHost {
 public:
  void ToLua(const std::string& text) override { Texts.push_back(text); }
  std::vector<std::string> Texts;
};

// The fields of a name-list item read by Lua 5.1 as the interface script
// reads them ("name|nick|iskqp|op|steamid"); "not a table" otherwise.
inline std::string read_item(const std::string& item) {
  lua_State* L = luaL_newstate();
  std::string out = "not a table";
  if (luaL_loadstring(L, ("return " + item).c_str()) == 0 && lua_pcall(L, 0, 1, 0) == 0 && lua_istable(L, -1)) {
    out.clear();
    for (const char* key : {"name", "nick", "iskqp", "op", "steamid"}) {
      lua_getfield(L, -1, key);
      out += lua_isboolean(L, -1) ? (lua_toboolean(L, -1) ? "true" : "false")
             : lua_isstring(L, -1) ? lua_tostring(L, -1)
                                   : "nil";
      lua_pop(L, 1);
      out += key[0] == 's' ? "" : "|";
    }
  }
  lua_close(L);
  return out;
}

// The desktop and the four views; Open in SetUp, Close in TearDown.
class IrcViews {
 public:
  void Open() {
    render::PANXLua = &lua_;
    render::SetPANXCanvas(&canvas_);
    render::PANXStartHost = nullptr;
    render::PANXStart(800, 600, false);
    for (int i = 0; i < 2; ++i) {
      auto* box = dynamic_cast<render::TPANX_TextBox*>(render::PANX_Registry.CreateElement(render::TYPE_TEXTBOX, 0));
      box->FW = 400;
      box->FH = 300;
      box->FFont.Font = &font_;
      box->SetText(u"");
      views.TextBox[i] = box;
      views.Names[i] =
          dynamic_cast<render::TPANX_CustomListBox*>(render::PANX_Registry.CreateElement(render::TYPE_CUSTOMLISTBOX, 0));
      ids[std::size_t(2 * i)] = box->FID;
      ids[std::size_t(2 * i + 1)] = views.Names[i]->FID;
    }
  }
  void Close() {
    render::PANXClose();
    render::PANXLua = nullptr;
    render::SetPANXCanvas(nullptr);
  }
  std::vector<std::string> Items(int list = 0) const {
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < views.Names[list]->GetItemCount(); ++i) out.push_back(views.Names[list]->GetItemData(i));
    return out;
  }
  std::string Shown(int box = 0) const { return foundation::utf16_to_utf8(views.TextBox[box]->GetText()); }

  std::vector<std::string>& LuaTexts() { return lua_.Texts; }

  net::TIRCViews views;
  std::array<std::int32_t, 4> ids{};

 private:
  KeepingLua lua_;
  render::TPANX_RecordingCanvas canvas_{600};
  FixedFont font_;
};

class IrcViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    v_.Open();
    views_ = v_.views;
  }
  void TearDown() override { v_.Close(); }
  std::vector<std::string> Items(int list = 0) const { return v_.Items(list); }
  std::string Shown(int box = 0) const { return v_.Shown(box); }

  IrcViews v_;
  net::TIRCViews views_;
};

}  // namespace net_test
