// A small OpenGL window of the renderer on SDL's offscreen driver, for the
// tests that draw through a real context.
#pragma once

#include <cstdlib>
#include <string_view>

#include "render/ogl.h"
#include "testing/gl_driver.h"

namespace frontend::gl_test {

// The renderer with a window of 64 x 64 and its context made, or nullptr
// (the renderer freed again) when no window opens; `handle` names it.
inline render::TOGL* open_gl_window(const char* title, foundation::TWindowHandle& handle) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);  // no display needed
  render::RenderMessageBox = [](std::string_view, std::string_view) {};
  render::TOGL* ogl = render::CreateOpenGL(0.1, 40000, 45);
  handle = 0;
  if (!ogl->CreateWindow(0, 0, 64, 64, 0, title, handle)) {
    render::FreeOpenGL();
    return nullptr;
  }
  zarn_testing::keep_gl_driver_loaded();
  render::TPixelFormatDescriptor pfd;
  render::SetPFD(37, 32, 16, pfd, 0);
  ogl->Init(handle, pfd, 0, 64, 64);
  return ogl;
}

}  // namespace frontend::gl_test
