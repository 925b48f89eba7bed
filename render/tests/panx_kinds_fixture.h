// A fixed-pitch font that records what it draws, and a fixture that makes
// element kinds through the registry with it.
#pragma once

#include "render/font_system.h"
#include "render/panx_kinds.h"
#include "render/tests/panx_fixture.h"

#include <sstream>
#include <string>
#include <vector>

namespace render::testing {

// Every character 8 pixels wide (plus the gap), lines StepH pixels high.
class FakeFont : public TOGL_Font_Base {
 public:
  explicit FakeFont(std::uint16_t step_h = 18) {
    FStepH = step_h;
    FStepW = 8;
    FFontName = "fake";
  }
  struct Drawn {
    std::u16string Text;
    float X, Y;
    std::array<float, 4> Colour;
  };
  std::int32_t CharW(std::uint16_t) const override { return 8; }
  std::int32_t CharH(std::uint16_t) const override { return FStepH; }
  // The gap counts after each character, the last included: "abc" with gap 1 is 3 x 9 = 27 wide.
  std::int32_t TextWidth(std::u16string_view text, std::uint16_t gap) override {
    return std::int32_t(text.size()) * (8 + gap);
  }
  // Rounds to the nearest character edge: with no gap, width 11 gives (11 + 4) / 8 = 1 and width
  // 12 gives 2. The result stays between 0 and the text's length.
  std::int32_t TextIndex(std::u16string_view text, std::int32_t width, std::uint16_t gap) override {
    if (width <= 0) return 0;
    return std::min<std::int32_t>(std::int32_t(text.size()), (width + (8 + gap) / 2) / (8 + gap));
  }
  std::int32_t DrawChar(std::uint16_t, float, float) override { return 8; }
  // Stores the colour of the latest SetFontShader call, so a colour set after the text does not
  // show in its record.
  std::int32_t DrawText(std::u16string_view text, float x, float y) override {
    Texts.push_back({std::u16string(text), x, y, Colour});
    return TextWidth(text, FCharGap);
  }
  void SetFontShader(float r, float g, float b, float a) override { Colour = {r, g, b, a}; }

  std::array<float, 4> Colour{};
  std::vector<Drawn> Texts;
};

class KindsTest : public PanxTest {
 protected:
  void SetUp() override {
    PanxTest::SetUp();
    // A transparent desktop adds no quad, so the recorded ones come from the elements under test.
    desk_->FColour.A = 0;
  }
  // The type must be one the registry knows. A T that does not match the made kind fails the test
  // and gives null. Elements just borrow font_, which lives until after TearDown has closed the
  // desktop.
  template <class T>
  T* MakeKind(std::int32_t type, std::int32_t parent, double x, double y, double w, double h) {
    TPANX_Element* e = PANX_Registry.CreateElement(type, parent);
    e->FX = x;
    e->FY = y;
    e->FW = w;
    e->FH = h;
    e->FFont.Font = &font_;
    auto* k = dynamic_cast<T*>(e);
    EXPECT_NE(k, nullptr) << "type " << type;
    return k;
  }
  // Empties both recorders before drawing, so the result holds one frame. The reference is to the
  // canvas's own list, which the next call overwrites; copy it to compare frames.
  const std::vector<TPANX_QuadRecord>& Frame() {
    canvas_.Clear();
    font_.Texts.clear();
    desk_->Draw();
    return canvas_.Quads;
  }
  // Fills the fields directly, so no image file is read.
  static void GiveTexture(TPANX_Texture& t, std::uint32_t id, std::int32_t w, std::int32_t h) {
    t.Filename = "fake.png";
    t.ID = id;
    t.Width = w;
    t.Height = h;
  }
  // "x,y,w,h" from the window's top-left (canvas height 600).
  static std::string Rect(const TPANX_QuadRecord& q) {
    std::ostringstream s;
    // The canvas counts y upwards from the bottom edge: Y 440 with height 60 becomes 600 - 440 -
    // 60 = 100 from the top.
    s << q.X << "," << 600 - q.Y - q.H << "," << q.W << "," << q.H;
    return s.str();
  }
  static std::string Tex(const TPANX_QuadRecord& q) {
    std::ostringstream s;
    s << q.TX << "," << q.TY << "," << q.TW << "," << q.TH;
    return s.str();
  }
  static std::vector<std::string> Rects(const std::vector<TPANX_QuadRecord>& qs) {
    std::vector<std::string> out;
    for (const auto& q : qs) out.push_back(Rect(q));
    return out;
  }
  // Presses and releases the left button at a window position.
  void Click(std::int32_t x, std::int32_t y, std::uint8_t button = 0) {
    desk_->MouseDown(button, x, y);
    desk_->MouseUp(button, x, y);
  }

  FakeFont font_;
};

}  // namespace render::testing
