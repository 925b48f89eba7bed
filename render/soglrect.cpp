/*
 * Collects changed areas as one inclusive rectangle in two globals and sends that part of the
 * picture to a texture. Whether anything is pending is told by validOGLRect and not by the
 * coordinates, since a clear leaves the whole view in OGLRect.
 */
#include "render/soglrect.h"

#include "render/ogl_texture.h"

#include <algorithm>

namespace render {

TOGLRectBounds OGLRect;
bool validOGLRect = false;

void AddOGLRect(const TOGLRectBounds& R) {
  if (validOGLRect) {
    OGLRect.Left = std::min(OGLRect.Left, R.Left);
    OGLRect.Top = std::min(OGLRect.Top, R.Top);
    OGLRect.Right = std::max(OGLRect.Right, R.Right);
    OGLRect.Bottom = std::max(OGLRect.Bottom, R.Bottom);
  } else {
    // Not a union: after a clear the old bounds span the whole view, and the result could not be
    // smaller.
    OGLRect = R;
  }
  validOGLRect = true;
}

void ClearOGLRect(std::int32_t ViewWidth, std::int32_t ViewHeight) {
  OGLRect = {0, 0, ViewWidth - 1, ViewHeight - 1};
  validOGLRect = false;
}

void FixOGLRect(std::int32_t ViewWidth, std::int32_t ViewHeight) {
  OGLRect.Left = std::max(OGLRect.Left, 0);
  OGLRect.Top = std::max(OGLRect.Top, 0);
  OGLRect.Right = std::min(OGLRect.Right, ViewWidth - 1);
  OGLRect.Bottom = std::min(OGLRect.Bottom, ViewHeight - 1);
}

bool UploadOGLRect(TOGL_Texture& Texture, const std::uint16_t* Pixels, std::int32_t ViewWidth,
                   std::int32_t ViewHeight, bool Flip) {
  if (!validOGLRect) return false;
  FixOGLRect(ViewWidth, ViewHeight);
  // Both edges are inclusive: Left 10 and Right 19 give 10 columns. A rectangle outside the view
  // leaves the clip with Right below Left, which max turns into 0.
  const std::int32_t w = std::max(0, OGLRect.Right - OGLRect.Left + 1);
  const std::int32_t h = std::max(0, OGLRect.Bottom - OGLRect.Top + 1);
  if (w > 0 && h > 0)
    Texture.UpdatePart(Pixels, ViewWidth, ViewHeight, OGLRect.Left, OGLRect.Top, w, h, GL_RGB,
                       GL_UNSIGNED_SHORT_5_6_5, Flip);
  ClearOGLRect(ViewWidth, ViewHeight);
  return true;
}

}  // namespace render
