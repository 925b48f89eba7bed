#include "render/ogl.h"

namespace render {

TOGL* OGL = nullptr;

void TOGL::KillWindow(foundation::TWindowHandle window) {
  if (window == 0) return;
}

void SetBPPEnd() {}

}  // namespace render
