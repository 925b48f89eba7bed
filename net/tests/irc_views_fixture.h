// A PANX desktop with the chat lobby's four views for the IRC tests: two
// text boxes with a fixed-pitch font and two custom list boxes, made
// through the registry so that the lobby finds them by id.  Lua texts that
// the elements hand over are dropped.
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

class DroppingLua : public render::TPANX_LuaHost {
 public:
  void ToLua(const std::string&) override {}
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

class IrcViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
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
      views_.TextBox[i] = box;
      views_.Names[i] =
          dynamic_cast<render::TPANX_CustomListBox*>(render::PANX_Registry.CreateElement(render::TYPE_CUSTOMLISTBOX, 0));
      ids_[std::size_t(2 * i)] = box->FID;
      ids_[std::size_t(2 * i + 1)] = views_.Names[i]->FID;
    }
  }
  void TearDown() override {
    render::PANXClose();
    render::PANXLua = nullptr;
    render::SetPANXCanvas(nullptr);
  }
  std::vector<std::string> Items(int list = 0) const {
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < views_.Names[list]->GetItemCount(); ++i) out.push_back(views_.Names[list]->GetItemData(i));
    return out;
  }
  std::string Shown(int box = 0) const { return foundation_text(views_.TextBox[box]->GetText()); }
  static std::string foundation_text(const std::u16string& s) { return foundation::utf16_to_utf8(s); }

  DroppingLua lua_;
  render::TPANX_RecordingCanvas canvas_{600};
  FixedFont font_;
  net::TIRCViews views_;
  std::array<std::int32_t, 4> ids_{};
};

}  // namespace net_test
