#include "render/tests/panx_fixture.h"

#include "foundation/serrorhelper.h"

namespace render::testing {

std::vector<std::string> Errors;

namespace {
void collect(const std::string& type, const std::string& message) { Errors.push_back(type + ": " + message); }
}  // namespace

void PanxTest::SetUp() {
  Errors.clear();
  foundation::SetSErrorCallback(&collect);
  if (!lua_) lua_ = &default_lua_;
  PANXLua = lua_;
  SetPANXClock(&clock_);
  SetPANXCanvas(&canvas_);
  PANXStartHost = nullptr;
  PANXStart(800, 600, false);
  desk_ = PANXDesktop;
  lua_->Texts.clear();
}

void PanxTest::TearDown() {
  PANXClose();
  PANXLua = nullptr;
  SetPANXClock(nullptr);
  SetPANXCanvas(nullptr);
  foundation::SetSErrorCallback(nullptr);
  ScissorStack.Clear(true);
}

TPANX_Element* PanxTest::Make(std::int32_t parent, double x, double y, double w, double h) {
  TPANX_Element* e = PANX_Registry.CreateElement(TYPE_ELEMENT, parent);
  e->FX = x;
  e->FY = y;
  e->FW = w;
  e->FH = h;
  return e;
}

}  // namespace render::testing
