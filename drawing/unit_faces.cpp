#include "drawing/unit_faces.h"

#include <algorithm>
#include <cmath>

namespace drawing {

pictures::TXichtPortret* random_face(std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool,
                                     std::int32_t, std::int32_t) {
  return nullptr;
}

pictures::TXichtPortret* face_from_gallery(const std::string&, std::int32_t, std::int32_t,
                                           std::int32_t, bool, std::int32_t, std::int32_t) {
  return nullptr;
}

void face_background_iface(pictures::TXichtPortret*, bool, std::int32_t) {}

void face_critter_iface(pictures::TXichtPortret*, std::int32_t, std::int32_t) {}

void GenUnitFace(world::TKQUnit&) {}

std::uint32_t UnitFaceTexture(const TFaceList*) { return 0; }

void FacesFitInRect(std::int32_t count, std::int32_t width, std::int32_t height, std::int32_t& rows,
                    std::int32_t& cols, std::int32_t& face_h, std::int32_t& face_w, std::int32_t frame_h,
                    std::int32_t frame_w, std::int32_t max_h, std::int32_t max_w) {
  rows = cols = face_h = face_w = 0;
  if (max_w <= 0 || max_h <= 0) return;
  const double aspect = double(max_h) / double(max_w);
  std::int32_t best = 0;
  for (std::int32_t d = 1; d <= count; ++d) {
    const std::int32_t a = (count + d - 1) / d;
    std::int32_t fw = width / d - frame_w;
    if (fw <= 0) continue;
    fw = std::min(fw, max_w);
    std::int32_t fh = std::int32_t(std::nearbyint(aspect * fw));
    const std::int32_t avail = std::min(height / a - frame_h, max_h);
    if (fh >= avail) {
      fw = std::int32_t(double(max_w) / double(max_h) * avail);
      fh = std::int32_t(std::nearbyint(aspect * fw));
    }
    if (fw >= best) {
      best = fw;
      face_w = fw, face_h = fh, cols = d, rows = a;
    }
  }
}

}  // namespace drawing
