#include "render/soglrect.h"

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

}  // namespace render
