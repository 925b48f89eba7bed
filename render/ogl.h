// The OpenGL window object and the display mode.
//
// The front-end's window start-up creates TOGL with the window and its
// context; shutdown destroys the window and frees the object, then restores
// the display mode that a full-screen window changed.  No window is created
// and the display mode is never changed.
#pragma once

#include "foundation/pglobal.h"

namespace render {

class TOGL {
 public:
  virtual ~TOGL() = default;
  // Destroys the window when the handle is not 0; nothing otherwise.
  virtual void KillWindow(foundation::TWindowHandle window);
};

// The OpenGL window object, or none before the window exists.
extern TOGL* OGL;

// Restores the display mode when WindowFullScreen is set; nothing otherwise.
void SetBPPEnd();

}  // namespace render
