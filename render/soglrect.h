// The pending screen-update rectangle of the game view (module SOGLRect).
//
// Between two uploads of the map picture the game window collects the
// union of the changed rectangles here (inclusive Left, Top, Right, Bottom
// in map-view pixels); the upload then sends only that part of the layer
// to the view's texture.  The view size is the map view's picture size,
// which the caller passes in.
#pragma once

#include <cstdint>

namespace render {

struct TOGLRectBounds {
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TOGLRectBounds&) const = default;
};

extern TOGLRectBounds OGLRect;
extern bool validOGLRect;

// Grows OGLRect to the union with R (or takes R while none is pending).
void AddOGLRect(const TOGLRectBounds& R);
// The whole view, with nothing pending.
void ClearOGLRect(std::int32_t ViewWidth, std::int32_t ViewHeight);
// Cuts OGLRect to the view.
void FixOGLRect(std::int32_t ViewWidth, std::int32_t ViewHeight);

class TOGL_Texture;

// The view texture's upload of what changed: when a rectangle is pending
// it is cut to the view (FixOGLRect), that part of the view's picture
// (ViewWidth x ViewHeight 5-6-5 words, rows packed) goes into the texture
// at its place (rows turned upside down with Flip) and the rectangle is
// cleared (ClearOGLRect).  False when nothing was pending.
bool UploadOGLRect(TOGL_Texture& Texture, const std::uint16_t* Pixels, std::int32_t ViewWidth,
                   std::int32_t ViewHeight, bool Flip);

}  // namespace render
