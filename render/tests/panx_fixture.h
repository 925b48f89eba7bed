// A PANX desktop for tests: recording Lua host, fake clock, recording
// canvas and a collector of SError reports.
#pragma once

#include "render/panx.h"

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

}  // namespace render::testing
