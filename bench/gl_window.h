// A hidden window with the renderer for the drawing benchmarks: SDL's
// offscreen driver on the software GL, made once per program and kept.
#pragma once

#include "foundation/sfilehandler.h"
#include "render/ogl.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

namespace bench {

// A game path opened below the host folder (which ends in '/').
inline foundation::TKQStream OpenBelow(std::string host, std::string_view path) {
  for (char c : path) host += c == '\\' ? '/' : c;
  auto f = std::make_unique<std::ifstream>(host, std::ios::binary);
  if (!f->is_open()) return nullptr;
  return f;
}

// Game paths from content/data1 of the source tree (the shaders among them).
inline foundation::TKQStream ContentLoader(std::string_view path, bool) {
  return OpenBelow(std::string(ZARN_SOURCE_DIR) + "/content/data1/", path);
}

// Makes the window of width x height and the renderer (Init and
// QuadBegin2D done) with loader as the data-file hook; true when it stands
// already.  False when no context can be made.
inline bool OpenGLWindow(int width, int height, foundation::TFileLoaderProc loader = &ContentLoader) {
  if (render::OGL && render::OGL->IsCreated()) return true;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  foundation::CustomFileLoader = loader;
  render::RenderMessageBox = [](std::string_view, std::string_view) {};
  render::TOGL* ogl = render::CreateOpenGL(0.1, 40000, 45);
  foundation::TWindowHandle handle = 0;
  if (!ogl->CreateWindow(0, 0, width, height, 0, "bench", handle)) return false;
  render::TPixelFormatDescriptor pfd;
  render::SetPFD(37, 32, 16, pfd, 0);
  try {
    ogl->Init(handle, pfd, 0, width, height);
  } catch (const std::exception&) {
    return false;
  }
  ogl->QuadBegin2D(0, 0);
  return true;
}

}  // namespace bench
