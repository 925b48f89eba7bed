/*
 * Brings up the renderer on an offscreen window for drawing tests and reads pixels back for
 * comparison. OpenTestRenderer installs the content loader first, then creates the window,
 * initialises the renderer and enters 2D quad mode, while message boxes are collected in
 * InitMessages. CloseTestRenderer frees the renderer and clears the loader hook.
 */
#include "render/tests/gl_test_context.h"

#include "render/shader.h"
#include "testing/gl_driver.h"

#include <cstdlib>
#include <fstream>
#include <memory>

namespace render::testing {

foundation::TKQStream ContentLoader(std::string_view path, bool) {
  std::string host = std::string(ZARN_SOURCE_DIR) + "/content/data1/";
  for (char c : path) host += c == '\\' ? '/' : c;
  auto f = std::make_unique<std::ifstream>(host, std::ios::binary);
  if (!f->is_open()) return nullptr;
  return f;
}

std::vector<std::string> InitMessages;

namespace {
void record_message(std::string_view caption, std::string_view text) {
  InitMessages.push_back(std::string(caption) + ": " + std::string(text));
}
}  // namespace

bool OpenTestRenderer(std::string& error, int width, int height) {
  InitMessages.clear();
  const TMessageBoxProc saved_box = RenderMessageBox;
  RenderMessageBox = &record_message;
  // The destructor puts the old message box handler back on each return path, including the
  // failures.
  struct Restore {
    TMessageBoxProc box;
    ~Restore() { RenderMessageBox = box; }
  } restore{saved_box};
  // The last argument of 0 keeps a driver already chosen in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  foundation::CustomFileLoader = &ContentLoader;
  TOGL* ogl = CreateOpenGL(0.1, 40000, 45);
  foundation::TWindowHandle handle = 0;
  if (!ogl->CreateWindow(0, 0, width, height, 0, "render tests", handle)) {
    error = "no window with an OpenGL context";
    FreeOpenGL();
    return false;
  }
  zarn_testing::keep_gl_driver_loaded();
  TPixelFormatDescriptor pfd;
  SetPFD(37, 32, 16, pfd, 0);
  try {
    ogl->Init(handle, pfd, 0, width, height);
  } catch (const std::exception& ex) {
    // The reason is copied out before the renderer is freed, and no half-initialised renderer
    // stays behind.
    error = ex.what();
    FreeOpenGL();
    return false;
  }
  ogl->QuadBegin2D(0, 0);
  return true;
}

void CloseTestRenderer() {
  // The renderer goes first, while the loader hook is still in place.
  FreeOpenGL();
  foundation::CustomFileLoader = nullptr;
}

Rgba ReadPixel(int x, int y) {
  std::uint8_t px[4] = {0, 0, 0, 0};
  // Waits until the drawing commands issued so far are complete.
  platform::gl::Finish();
  platform::gl::ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  return {px[0], px[1], px[2], px[3]};
}

bool Near(const Rgba& got, const Rgba& want, int tolerance) {
  // The channels are subtracted as int, so 250 against 255 gives -5 and 5 instead of wrapping, and
  // passes at tolerance 5.
  auto close = [tolerance](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
  return close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b);
}

std::string ToString(const Rgba& c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a) + ")";
}

}  // namespace render::testing
