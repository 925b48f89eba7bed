// A PANX desktop for tests: recording Lua host, fake clock, recording
// canvas and a collector of SError reports; a desktop on a real Lua 5.1
// state; a desktop drawn on Mesa through the OpenGL canvas.
#pragma once

#include "render/panx.h"
#include "render/panx_lua.h"
#include "render/tests/gl_test_context.h"

extern "C" {
#include <lua.h>
}

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace render::testing {

// Keeps every text handed to Lua; a subclass may act on a text.
class RecordingLua : public TPANX_LuaHost {
 public:
  void ToLua(const std::string& text) override {
    Texts.push_back(text);
    OnText(text);
  }
  virtual void OnText(const std::string&) {}
  std::string SafeString_UTF8(std::u16string_view text) override { return TPANX_LuaHost::SafeString_UTF8(text); }
  // The texts that start with prefix.
  std::vector<std::string> With(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& t : Texts)
      if (t.rfind(prefix, 0) == 0) out.push_back(t);
    return out;
  }
  std::vector<std::string> Texts;
};

class FakeClock : public TPANX_Clock {
 public:
  std::uint32_t TickCount() override { return Now; }
  std::uint32_t DoubleClickTime() override { return 500; }
  double FrameTime() override { return Frame; }
  std::uint32_t Now = 10000;
  double Frame = 1.0 / 60;
};

// Reports that reached SError ("type: message").
extern std::vector<std::string> Errors;

class PanxTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A registered element of type 0 under the parent id, at x, y with size w, h.
  TPANX_Element* Make(std::int32_t parent, double x, double y, double w, double h);

  RecordingLua* lua_ = nullptr;
  RecordingLua default_lua_;
  FakeClock clock_;
  TPANX_RecordingCanvas canvas_{600};
  TPANX_Desktop* desk_ = nullptr;
};

// show(v): a value as text, tables with their keys sorted, numbers with
// four significant digits.
extern const char kShowLua[];

// A Lua state that defines show() each time it is opened (restarts too).
class ShowLuaState : public TPANX_LuaState {
 public:
  void Open() override;
};

// The desktop with a real Lua state as its Lua host; Lua errors are kept
// in lua_errors_.
template <class State = ShowLuaState>
class PanxLuaTest : public PanxTest {
 protected:
  void SetUp() override {
    PanxTest::SetUp();
    state_.ErrorCallback = [this](const std::string& m) { lua_errors_.push_back(m); };
    state_.Open();
    PANXLua = &state_;
  }
  void TearDown() override {
    PanxTest::TearDown();
    PANXStartHost = nullptr;
    state_.Close();
  }
  // Runs a script; a Lua error fails the test.
  bool Run(const std::string& text) {
    std::string error;
    const bool ok = state_.Run(text, &error);
    EXPECT_TRUE(ok) << error << "\n in: " << text;
    return ok;
  }
  // show() of a Lua expression; a Lua error fails the test and is the answer.
  std::string Eval(const std::string& expr) {
    std::string error;
    if (!state_.Run("__result = show(" + expr + ")", &error)) {
      ADD_FAILURE() << error << "\n in: " << expr;
      return "error: " + error;
    }
    lua_State* L = state_.State();
    lua_getglobal(L, "__result");
    const char* text = lua_tostring(L, -1);
    std::string r = text ? text : "?";
    lua_pop(L, 1);
    return r;
  }

  State state_;
  std::vector<std::string> lua_errors_;
};

// A 64x64 desktop with a black background drawn by the test renderer.
class PanxGLTest : public GLSuite {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Clears to white and draws the desktop as a client frame does.
  static void Frame();
  // The pixel at (x, y) from the window's top-left corner.
  static Rgba At(int x, int y) { return ReadPixel(x, 63 - y); }
};

}  // namespace render::testing
