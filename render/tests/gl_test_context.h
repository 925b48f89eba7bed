// A hidden 64x64 render window with a current context for the draw tests
// (SDL's offscreen driver on Mesa), the renderer made by CreateOpenGL and
// the data-file hook reading the project's content/data1 folder.
#pragma once

#include <gtest/gtest.h>

#include "foundation/sfilehandler.h"
#include "render/ogl.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace render::testing {

// Opens game paths below content/data1 of the source tree.
foundation::TKQStream ContentLoader(std::string_view path, bool localize);

// Makes the window, the renderer (Init and QuadBegin2D done) and installs
// ContentLoader; false with the reason when no context can be made.
bool OpenTestRenderer(std::string& error, int width = 64, int height = 64);
void CloseTestRenderer();
// The message boxes of the last OpenTestRenderer ("caption: text").
extern std::vector<std::string> InitMessages;

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
};
// One pixel of the back buffer, from the bottom-left corner.
Rgba ReadPixel(int x, int y);
// Whether every channel is within tolerance of the expected value.
bool Near(const Rgba& got, const Rgba& want, int tolerance);
std::string ToString(const Rgba& c);

// A suite that draws: the window and renderer are made once for the suite,
// and each test is skipped when no context could be made.  A derived SetUp
// calls GLSuite::SetUp() first and returns when IsSkipped().
class GLSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    ok_ = OpenTestRenderer(error);
    error_ = error;
  }
  static void TearDownTestSuite() { CloseTestRenderer(); }
  void SetUp() override {
    if (!ok_) GTEST_SKIP() << "no OpenGL context: " << error_;
  }

  static inline bool ok_ = false;
  static inline std::string error_;
};

}  // namespace render::testing
