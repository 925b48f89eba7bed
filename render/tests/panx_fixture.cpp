/*
 * Starts a desktop before each test and closes it afterwards. The Lua host, clock and canvas are
 * globals pointing into the fixture object, so they are set before PANXStart and cleared after
 * PANXClose, while the object still lives.
 */
#include "render/tests/panx_fixture.h"

#include "foundation/serrorhelper.h"
#include "platform/gl.h"

namespace render::testing {

std::vector<std::string> Errors;

namespace {
void collect(const std::string& type, const std::string& message) { Errors.push_back(type + ": " + message); }
}  // namespace

void PanxTest::SetUp() {
  Errors.clear();
  foundation::SetSErrorCallback(&collect);
  // A derived fixture may point lua_ at its own recorder before it calls this SetUp.
  if (!lua_) lua_ = &default_lua_;
  PANXLua = lua_;
  SetPANXClock(&clock_);
  SetPANXCanvas(&canvas_);
  PANXStartHost = nullptr;
  PANXStart(800, 600, false);
  desk_ = PANXDesktop;
  // Drops the texts sent during the start, so a test sees just those it causes.
  lua_->Texts.clear();
}

void PanxTest::TearDown() {
  PANXClose();
  PANXLua = nullptr;
  SetPANXClock(nullptr);
  SetPANXCanvas(nullptr);
  foundation::SetSErrorCallback(nullptr);
  // The stack is shared between tests; entries left by one would otherwise clip the next one's
  // drawing.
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

// Keys are sorted as text, so 10 comes before 2. A numeric key is not found under its text form
// and is looked up again through tonumber: {b=1, [2]=true} gives "{2=true,b=1}".
const char kShowLua[] = R"(
function show(v)
  if type(v) == "table" then
    local keys = {}
    for k in pairs(v) do keys[#keys + 1] = tostring(k) end
    table.sort(keys)
    local parts = {}
    for _, k in ipairs(keys) do
      local val = v[k]
      if val == nil then val = v[tonumber(k)] end
      parts[#parts + 1] = k .. "=" .. show(val)
    end
    return "{" .. table.concat(parts, ",") .. "}"
  elseif type(v) == "number" then
    return string.format("%.4g", v)
  end
  return tostring(v)
end
)";

void ShowLuaState::Open() {
  TPANX_LuaState::Open();
  Run(kShowLua);
}

void PanxGLTest::SetUp() {
  GLSuite::SetUp();
  // A skip in the base SetUp does not leave this function, and the desktop must not start without
  // a GL context.
  if (IsSkipped()) return;
  PANXStart(64, 64, false);
  PANXDesktop->FColour = {0, 0, 0, 1};
}

void PanxGLTest::TearDown() {
  // gtest runs TearDown after a skipped SetUp too, when no desktop was started.
  if (ok_) PANXClose();
}

void PanxGLTest::Frame() {
  namespace gl = platform::gl;
  // White differs from the black desktop, so a black pixel proves that the desktop was drawn
  // there.
  gl::ClearColor(1, 1, 1, 1);
  OGL->BeginFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  OGL->QuadBegin2D(0, 0);
  gl::Enable(GL_BLEND);  // the standing state of a client frame
  PANXDesktop->Draw();
  gl::Finish();
}

}  // namespace render::testing
